#pragma once
// The scene parts the win show needs from a machine scene: the star particle template put on
// winning tiles, and the two targets of the jump animation (above and below the reel window).
#include <glm/vec2.hpp>

namespace Goldrift {
class Engine;
}

namespace Zorvan {

class SlotController;

// Makes the star template and the jump targets for a reel window of `windowSize` centred on
// the controller's object, and hands them to the controller (particlesStars, topJumpTarget,
// bottomJumpTarget). `tileSize` scales the stars.
void AddWinShowParts(Goldrift::Engine& engine, SlotController& controller, glm::vec2 windowSize, float tileSize);

}  // namespace Zorvan
