#pragma once
// Keeps a machine in view on every screen shape. It sits on the main camera and, whenever the
// screen size changes, lays the line buttons out for the screen's shape (`arrange`) and chooses
// the camera's height so that the machine (its reel window with the line buttons around it) fits both the width of the
// screen the HUD leaves free at its sides and the band of its height that the HUD leaves free, centred in that band;
// and it scales the theme's background so it covers the whole screen, without bands at the sides on wide phones or
// above and below on tall ones.
#include <functional>

#include <glm/vec2.hpp>

#include "platform/Component.h"
#include "platform/Handle.h"

namespace Goldrift {
class Camera;
}

namespace Zorvan {

class MachineView : public Goldrift::ComponentT<MachineView> {
public:
    glm::vec2 content{1.0f};               // world size that must show, centred on the world origin
    float hudBottom = 0.19f;               // share of the screen height the HUD covers below
    float hudTop = 0.09f;                  // and above
    float hudSide = 0.0f;                  // share of the screen width kept free at each side
    Goldrift::ObjectHandle background;     // scaled to cover the screen; may be absent
    glm::vec2 backgroundSize{16.0f, 9.0f}; // the background's world size as built (scale 1)
    // Lays the machine out for an upright (true) or a lying screen and returns its `content`;
    // absent: `content` stays as set.
    std::function<glm::vec2(bool upright)> arrange;

    // The machine's `content` for `screen`, laid out for that screen's shape first.
    glm::vec2 ContentFor(glm::ivec2 screen);

    // The camera's half height that fits `content` on a screen of `screen` pixels.
    float FittingSize(glm::ivec2 screen) const;
    // Applies the fit for `screen` to the camera on this object and to the background.
    void Fit(glm::ivec2 screen);

    void Start() override;
    void LateUpdate() override;

private:
    glm::ivec2 fitted_{0, 0};
};

} // namespace Zorvan
