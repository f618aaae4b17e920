#pragma once
// The one rule by which every screen of the game fits its canvases to the screen: a landscape
// screen is laid out on a design area of at least 1280x720, an upright one on at least
// 720x1280. The canvas matches the side that keeps the other side at least its design length,
// so nothing designed for the reference ever leaves the screen; the spare room goes to the
// longer side, where the screens' arrangements spread out.
#include <glm/vec2.hpp>

namespace Goldrift {
class Canvas;
}

namespace Zorvan {

struct ScreenFit {
    bool portrait = false;
    glm::vec2 reference{1280.0f, 720.0f}; // the canvas's reference resolution
    float match = 1.0f;                   // the canvas's matchWidthOrHeight
    glm::vec2 design{1280.0f, 720.0f};    // the design area the screen shows
};

constexpr glm::vec2 kLandscapeDesign{1280.0f, 720.0f};
constexpr glm::vec2 kPortraitDesign{720.0f, 1280.0f};

// The least side, in design pixels, of anything a thumb presses: 44 points where the screen's
// short side counts 390 points, and every phone shape (16:9 and longer) gets a short side of
// 720 design pixels.
constexpr float kTouchSide = 82.0f;

// The fit for a screen of `screen` pixels (a side below 1 counts as 1).
ScreenFit FitScreen(glm::ivec2 screen);

// Gives `canvas` the fit's reference and match and lays it out for `screen` now.
void FitCanvas(Goldrift::Canvas& canvas, glm::ivec2 screen);

} // namespace Zorvan

#include "platform/Component.h"

namespace Zorvan {

// Keeps the canvas on its own object fitted by FitScreen whenever the screen size changes
// (screens whose arrangement does not change with the shape: the loading screen).
class ScreenFitter : public Goldrift::ComponentT<ScreenFitter> {
public:
    void Awake() override;
    void LateUpdate() override;

private:
    void Fit();
    glm::ivec2 fitted_{0, 0};
};

} // namespace Zorvan
