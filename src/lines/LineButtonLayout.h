#pragma once
// Where a line set's numbered buttons stand around the reel window, for the shape of the
// screen. Lying screens have them down both sides of the window, in one column a side when
// a column holds them at full size, else in two; upright screens have them in a row above
// the window and a row below when a column a side would make them smaller than full size
// (the width is what an upright screen lacks). Each button keeps its win amount's plate
// beside it, toward the reels.
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "platform/Component.h"
#include "platform/Handle.h"

namespace Zorvan {

class LineButtonLayout : public Goldrift::ComponentT<LineButtonLayout> {
public:
    struct Button {
        Goldrift::ObjectHandle button; // its pictures are made at `madeSize`, and scaled
        Goldrift::ObjectHandle amount; // the win amount's plate
    };
    std::vector<Button> buttons; // line 1 first; the first half goes left (or above)
    glm::vec3 pointsMin{0.0f};   // the window points' extent (their centres)
    glm::vec3 pointsMax{0.0f};
    float rowStep = 1.0f;          // distance between two rows of a reel
    glm::vec2 frame{0.0f};         // the reel frame's size, centred on the window's centre; 0: the points' extent
    float fullSize = 0.46f;        // the buttons' diameter, in world units
    float uprightSideSize = 0.42f; // upright, in a column a side: smaller, the width goes to the reels
    float madeSize = 0.46f;        // the size the buttons' pictures and colliders are made at
    float columnPitch = 1.12f;     // between neighbouring buttons, in diameters

    // Places every button for an upright or a lying screen and returns the half size of the
    // machine with its buttons: the frame and as far as the buttons reach.
    glm::vec2 Arrange(bool upright);
    bool upright() const { return upright_; }

private:
    bool upright_ = false;
};

} // namespace Zorvan
