#pragma once
// User-interface rectangles. A rectangle sits in its parent's rectangle through anchors (a
// box of the parent, 0..1 from its bottom-left), a pivot (the point of the rectangle that
// the object's transform stands on, 0..1) and a size delta (what the rectangle adds to the
// anchor box). The anchored position is where the pivot stands relative to the anchors; it
// is read from and written to the object's local position, so moving the transform moves
// the rectangle. Coordinates are canvas pixels; a canvas's world is the screen in pixels
// (origin bottom-left).
#include <array>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "platform/Component.h"

namespace Goldrift {

// A rectangle in a rectangle's own local space.
struct LocalRect {
    float x = 0, y = 0, width = 0, height = 0;
    glm::vec2 Min() const { return {x, y}; }
    glm::vec2 Max() const { return {x + width, y + height}; }
    glm::vec2 Center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    bool Contains(glm::vec2 p) const { return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height; }
};

class RectTransform final : public ComponentT<RectTransform> {
public:
    glm::vec2 anchorMin{0.5f, 0.5f};
    glm::vec2 anchorMax{0.5f, 0.5f};
    glm::vec2 pivot{0.5f, 0.5f};
    glm::vec2 sizeDelta{100.0f, 100.0f};

    // The rectangle around the pivot, in local space.
    LocalRect rect() const;
    glm::vec2 anchoredPosition() const;
    void SetAnchoredPosition(glm::vec2 p);
    // Places the rectangle by its anchors, position, size and pivot in one call.
    void Set(glm::vec2 anchorMinIn, glm::vec2 anchorMaxIn, glm::vec2 anchoredPos, glm::vec2 size,
             glm::vec2 pivotIn = {0.5f, 0.5f});
    // Stretches over the whole parent with `inset` pixels on each side.
    void Fill(float inset = 0.0f);
    // Bottom-left, top-left, top-right, bottom-right, in world (screen pixel) space.
    std::array<glm::vec3, 4> GetWorldCorners() const;
    // Whether the screen point lies inside the rectangle (through its world transform).
    bool ContainsScreenPoint(glm::vec2 screen) const;

    // The parent's rectangle, or null at a root.
    RectTransform* ParentRect() const;

private:
    glm::vec2 AnchorReference() const;
};

} // namespace Goldrift
