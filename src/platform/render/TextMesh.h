#pragma once
// A text label in the world: drawn through the object's transform like a sprite, with
// its line height in world units, so it turns and scales with what it sits on.
#include <string>

#include "platform/Component.h"
#include "platform/render/Color.h"
#include "platform/render/Renderer.h"

namespace Goldrift {

// Where the text block sits relative to its object's position.
enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

// Fraction of the block's size (x from the left, y from the bottom) at the anchor point.
inline float AnchorX(TextAnchor a) { return float(int(a) % 3) * 0.5f; }
inline float AnchorY(TextAnchor a) { return 1.0f - float(int(a) / 3) * 0.5f; }

class TextMesh final : public ComponentT<TextMesh> {
public:
    std::string text;
    std::string font;        // font file or name; empty: the role's face
    float lineHeight = 0.5f; // world units of one line at scale 1
    TextAnchor anchor = TextAnchor::MiddleCenter;
    TextAlign alignment = TextAlign::Center;
    Color color;
    bool bold = false;
    FontRole role = FontRole::Body;
    TextEffect effect = TextEffect::Plain;
    int sortingLayerID = 0;
    int sortingOrder = 0;

    void OnEnable() override;
    void OnDisable() override;
};

} // namespace Goldrift
