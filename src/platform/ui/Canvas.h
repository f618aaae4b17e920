#pragma once
// The user-interface layer over the world. A canvas on a root object covers the screen:
// its rectangle is the screen divided by a scale that fits a design resolution (matching
// its width, its height, or a blend), and everything under it is laid out in those design
// pixels. Canvases draw above the world, in their sorting order, children over parents.
#include <glm/vec2.hpp>

#include "platform/Component.h"

namespace Goldrift {

class Canvas final : public ComponentT<Canvas> {
public:
    glm::vec2 referenceResolution{1280.0f, 720.0f};
    float matchWidthOrHeight = 0.5f; // 0: match width, 1: match height (blended in log space)
    int sortingOrder = 0;

    // Design pixels to screen pixels for a screen of this size.
    float ScaleFactor(glm::ivec2 screen) const;
    // Sizes and places the canvas's own rectangle and transform for `screen`; the children
    // keep their anchored positions when the screen size changes.
    void Layout(glm::ivec2 screen);
    float CurrentScale() const { return scale_; }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    glm::ivec2 laidOut_{0, 0};
    float scale_ = 1.0f;
};

// Clips the drawing and the pointer hits of everything under it to its rectangle.
class RectMask final : public ComponentT<RectMask> {};

} // namespace Goldrift
