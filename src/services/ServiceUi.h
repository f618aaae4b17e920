#pragma once
// Small interface helpers of the service layers' own screens (the purchase confirmation,
// the house banner): a canvas that keeps its design area at least 1280x720 (720x1280
// upright) on every screen, as the game's screens do, and labels and buttons.
#include <string>

#include <glm/vec2.hpp>

#include "platform/Component.h"
#include "platform/render/Color.h"

namespace Goldrift {
class Canvas;
class Engine;
class SceneObject;
} // namespace Goldrift

namespace Zorvan {

// On the canvas's object: picks the design resolution and match for each screen size.
class FitCanvas : public Goldrift::ComponentT<FitCanvas> {
public:
    void Start() override { Fit(); }
    void LateUpdate() override { Fit(); }
    void Fit();

private:
    glm::ivec2 fitted_{0, 0};
};

// Design resolutions and match for `screen` (what FitCanvas sets).
void FitCanvasTo(Goldrift::Canvas& canvas, glm::ivec2 screen);

// A root canvas drawn at `sortingOrder`, fitted to the screen.
Goldrift::SceneObject& MakeFittedCanvas(Goldrift::Engine& engine, const std::string& name, int sortingOrder);
// A centred label filling its parent.
Goldrift::SceneObject& MakeLabel(Goldrift::Engine& engine, Goldrift::SceneObject& parent, const std::string& name,
                                 const std::string& text, int fontSize, Goldrift::Color color);
// A button with the game's button art and a label, centred at `at` in its parent.
Goldrift::SceneObject& MakeTextButton(Goldrift::Engine& engine, Goldrift::SceneObject& parent, const std::string& name,
                                      const std::string& label, glm::vec2 at, glm::vec2 size);

} // namespace Zorvan
