/*
 * Builds interface pieces in code: each of Rect, Label, Picture and Flat makes one named object
 * under a parent and returns a component of it for further changes. Rect does the placing, and the
 * other three go through it with its default centre anchor. Logo makes nothing and only restyles a
 * label it is given.
 */
#include "ui/widgets/UiPieces.h"

#include "platform/Engine.h"
#include "platform/render/Sprite.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"

namespace Zorvan::UiPieces {

using Goldrift::Engine;
using Goldrift::SceneObject;

Goldrift::RectTransform& Rect(Engine& e, const std::string& name, SceneObject& parent, glm::vec2 at, glm::vec2 size,
                              glm::vec2 anchor) {
    SceneObject& o = e.CreateObject(name, &parent);
    auto& rect = o.AddComponent<Goldrift::RectTransform>();
    // Both anchors are the same point, so `size` is the rectangle's own size and does not stretch
    // with the parent.
    rect.Set(anchor, anchor, at, size);
    return rect;
}

Goldrift::Text& Label(Engine& e, const std::string& name, SceneObject& parent, glm::vec2 at, glm::vec2 size,
                      int fontSize, Goldrift::Color color, const std::string& text, Goldrift::FontRole role) {
    auto& label = Rect(e, name, parent, at, size).sceneObject().AddComponent<Goldrift::Text>();
    label.text = text;
    label.fontSize = fontSize;
    label.color = color;
    label.role = role;
    // Bold goes with the display face only; a `Body` line stays regular.
    label.bold = role == Goldrift::FontRole::Display;
    label.alignment = Goldrift::TextAnchor::MiddleCenter;
    label.horizontalOverflow = Goldrift::HorizontalWrapMode::Overflow;
    label.raycastTarget = false;
    return label;
}

Goldrift::Text& Logo(Goldrift::Text& label) {
    label.role = Goldrift::FontRole::Display;
    label.bold = true;
    label.effect = Goldrift::TextEffect::Logo;
    label.color = Goldrift::Color::White().WithAlpha(label.color.a); // the logo brings its own colours
    return label;
}

Goldrift::Image& Picture(Engine& e, const std::string& name, SceneObject& parent, glm::vec2 at, glm::vec2 size,
                         const std::string& art) {
    auto& image = Rect(e, name, parent, at, size).sceneObject().AddComponent<Goldrift::Image>();
    // The sprite is asked for at a hundredth of the rectangle: 200 by 50 gives 2 by 0.5.
    image.sprite = Goldrift::MakeSprite(art, size / 100.0f);
    image.raycastTarget = false;
    return image;
}

Goldrift::Image& Flat(Engine& e, const std::string& name, SceneObject& parent, glm::vec2 at, glm::vec2 size,
                      Goldrift::Color color) {
    auto& image = Rect(e, name, parent, at, size).sceneObject().AddComponent<Goldrift::Image>();
    image.color = color;
    image.raycastTarget = false;
    return image;
}

} // namespace Zorvan::UiPieces
