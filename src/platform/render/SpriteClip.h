#pragma once
// A clip rectangle for world sprites: a sprite renderer whose `clip` names one draws only
// inside the screen bounds of this rectangle (`size` centred on the object, in its XY
// plane). A reel window uses it so the drum's tiles show only through the window.
#include <glm/vec2.hpp>

#include "platform/Component.h"

namespace Goldrift {

class SpriteClip final : public ComponentT<SpriteClip> {
public:
    glm::vec2 size{1.0f, 1.0f};
    SpriteClip() = default;
    explicit SpriteClip(glm::vec2 s) : size(s) {}
};

} // namespace Goldrift
