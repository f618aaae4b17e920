#pragma once
// User-interface graphics: images (a sprite or a flat colour, optionally filled part-way,
// as progress bars are) and text labels. Both have a colour whose alpha the window faders
// animate, and can catch the pointer.
#include <string>

#include "platform/Component.h"
#include "platform/render/Color.h"
#include "platform/render/Renderer.h"
#include "platform/render/Sprite.h"
#include "platform/render/TextMesh.h"

namespace Goldrift {

class Graphic : public Component {
public:
    Color color;
    bool raycastTarget = true;
    // The button transition's tint, multiplied into the colour when drawn.
    Color tint;
    Color DrawColor() const { return color * tint; }
};

enum class ImageType { Simple, Filled };
enum class FillMethod { Horizontal, Vertical };

class Image final : public ComponentT<Image, Graphic> {
public:
    SpritePtr sprite; // none: a flat rectangle of the colour
    ImageType type = ImageType::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;
    int fillOrigin = 0; // 0: from the left (bottom); 1: from the right (top)
    float fillAmount = 1.0f;
    bool preserveAspect = false;
    MaterialRef material;

    // Sizes the rectangle to the sprite's native size (its world size x 100).
    void SetNativeSize();
};

enum class HorizontalWrapMode { Wrap, Overflow };

class Text final : public ComponentT<Text, Graphic> {
public:
    std::string text;
    std::string font;  // font file or name; empty: the role's face
    int fontSize = 24; // canvas pixels
    bool bold = false;
    FontRole role = FontRole::Body;
    TextEffect effect = TextEffect::Plain;
    TextAnchor alignment = TextAnchor::UpperLeft;
    HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
    // A line wider than its rectangle is drawn at a smaller size that fits it (a number as
    // long as the store can hold in a box made for the usual ones).
    bool fitWidth = false;
    MaterialRef material;
};

} // namespace Goldrift
