#pragma once
// The pieces screens built in code are made of: a rectangle placed by its centre, a label, a
// picture and a flat-coloured image, none of which catches the pointer.
#include <string>

#include <glm/vec2.hpp>

#include "platform/render/Color.h"
#include "platform/render/Renderer.h"

namespace Goldrift {
class Engine;
class Image;
class RectTransform;
class SceneObject;
class Text;
} // namespace Goldrift

namespace Zorvan::UiPieces {

// A rectangle of `size` whose centre stands `at` from the `anchor` point of its parent.
Goldrift::RectTransform& Rect(Goldrift::Engine& e, const std::string& name, Goldrift::SceneObject& parent, glm::vec2 at,
                              glm::vec2 size, glm::vec2 anchor = {0.5f, 0.5f});
// A centred label on one line (it may run past its rectangle rather than wrap): a caption,
// title, number or button in the display face, or with `Body` a line to read in the body face.
Goldrift::Text& Label(Goldrift::Engine& e, const std::string& name, Goldrift::SceneObject& parent, glm::vec2 at,
                      glm::vec2 size, int fontSize, Goldrift::Color color, const std::string& text = {},
                      Goldrift::FontRole role = Goldrift::FontRole::Display);
// Draws `label` as the game's logo (its own gold gradient, ring and shine): returns it.
Goldrift::Text& Logo(Goldrift::Text& label);
// The picture `art` (a data-folder path) stretched over the rectangle.
Goldrift::Image& Picture(Goldrift::Engine& e, const std::string& name, Goldrift::SceneObject& parent, glm::vec2 at,
                         glm::vec2 size, const std::string& art);
Goldrift::Image& Flat(Goldrift::Engine& e, const std::string& name, Goldrift::SceneObject& parent, glm::vec2 at,
                      glm::vec2 size, Goldrift::Color color);

} // namespace Zorvan::UiPieces
