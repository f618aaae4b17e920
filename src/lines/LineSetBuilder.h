#pragma once
// Puts a machine's line set into its scene: the LinesController under the spin controller's
// object and, for authored lines, one child object per line with its numbered tap button
// beside the reel window. Generated lines are made by the controller itself at its start.
#include <vector>

#include <glm/vec2.hpp>

#include "engine/machine/MachineFile.h"
#include "engine/reels/ReelWindow.h"
#include "lines/LinesController.h"
#include "platform/render/Sprite.h"

namespace Goldrift {
class Engine;
class SceneObject;
} // namespace Goldrift

namespace Zorvan {

// The pictures and sizes of a line set. Sizes are fractions of the distance between two
// window rows, so one look fits every machine layout.
struct LineSetLook {
    Goldrift::SpritePtr dotSprite;       // none: art/common/line_dot.svg
    Goldrift::MaterialRef dotMaterial;   // none: a fading dot material
    Goldrift::SpritePtr buttonNormal;    // none: art/common/line_button.svg
    Goldrift::SpritePtr buttonPressed;   // none: art/common/line_button_pressed.svg
    float dotSize = 0.11f;               // dot diameter
    float dotSpacing = 0.085f;           // authored lines' dot distance: close enough to read as one path
    float buttonSize = 0.46f;            // button diameter (LineButtonLayout.h)
    float uprightSideButtonSize = 0.42f; // upright screens, a column a side: the width goes to the reels
    glm::vec2 frame{0.0f};               // the reel frame's world size around the window, 0: none
    int dotSortingLayerID = 0;
    int dotSortingOrder = 40; // above the tiles (which draw at about 0 to 10)
    int buttonSortingOrder = 20;
};

// The colour of line `number`'s dots: a ring of distinct, bright colours.
Goldrift::Color LineColor(int number);

// Builds the line set of `file` under `parent` over `reels` (in order; their window points
// must be scene objects). Returns the controller; its lines are prepared when it starts.
LinesController& BuildLineSet(Goldrift::Engine& engine, Goldrift::SceneObject& parent, const MachineFile& file,
                              const std::vector<ReelWindow*>& reels, const LineSetLook& look = {});

} // namespace Zorvan
