#pragma once
// Small interface helpers of the service layers' own screens (the purchase confirmation,
// the house banner): a canvas fitted to every screen as the game's screens are
// (ui/loading/ScreenFit.h), labels and buttons.
#include <string>

#include <glm/vec2.hpp>

#include "platform/render/Color.h"

namespace Goldrift {
class Canvas;
class Engine;
class SceneObject;
} // namespace Goldrift

namespace Zorvan {

// A root canvas drawn at `sortingOrder`, fitted to the screen now and whenever it changes.
Goldrift::SceneObject& MakeFittedCanvas(Goldrift::Engine& engine, const std::string& name, int sortingOrder);
// A centred label filling its parent.
Goldrift::SceneObject& MakeLabel(Goldrift::Engine& engine, Goldrift::SceneObject& parent, const std::string& name,
                                 const std::string& text, int fontSize, Goldrift::Color color);
// A button with the game's button art and a label, centred at `at` in its parent.
Goldrift::SceneObject& MakeTextButton(Goldrift::Engine& engine, Goldrift::SceneObject& parent, const std::string& name,
                                      const std::string& label, glm::vec2 at, glm::vec2 size);

} // namespace Zorvan
