#include "ui/windows/CoinShower.h"

#include <cstdint>

#include "platform/Engine.h"
#include "platform/render/Sprite.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "tween/SimpleTween.h"

namespace Zorvan {

namespace {
// A fixed scatter in [0, 1) for the coin `i`: the rain looks loose without drawing on the
// game's random source, whose draws decide the reels.
float Scatter(int i, int salt) {
    uint32_t h = static_cast<uint32_t>(i) * 2654435761u ^ static_cast<uint32_t>(salt) * 40503u;
    h ^= h >> 15;
    h *= 2246822519u;
    h ^= h >> 13;
    return static_cast<float>(h % 10000u) / 10000.0f;
}
} // namespace

void CoinShower::Awake() {
    const Goldrift::RectTransform* area = GetComponent<Goldrift::RectTransform>();
    if (!area || count <= 0) return;
    const glm::vec2 size = area->sizeDelta;
    const Goldrift::SpritePtr coin = Goldrift::MakeSprite(coinArt, coinSize / 100.0f);
    for (int i = 0; i < count; ++i) {
        Goldrift::SceneObject& o = engine().CreateObject("Coin", &sceneObject());
        auto& rect = o.AddComponent<Goldrift::RectTransform>();
        // Lanes across the width, a little jitter so the rain does not look like a grid.
        const float lane = (static_cast<float>(i) + 0.5f) / static_cast<float>(count);
        const float x = (lane - 0.5f) * size.x + (Scatter(i, 1) - 0.5f) * 0.6f * size.x / static_cast<float>(count);
        const float top = 0.5f * size.y + coinSize.y, bottom = -0.5f * size.y - coinSize.y;
        rect.Set({0.5f, 0.5f}, {0.5f, 0.5f}, {x, top}, coinSize);
        auto& image = o.AddComponent<Goldrift::Image>();
        image.sprite = coin;
        image.raycastTarget = false;
        const Goldrift::Handle<Goldrift::RectTransform> moving(&rect);
        const float seconds = fallSeconds * (0.67f + 0.33f * Scatter(i, 2));
        SimpleTween::Value(&sceneObject(), top, bottom, seconds)
            .SetDelay(fallSeconds * Scatter(i, 3))
            .SetEase(EaseAnim::EaseInQuad)
            .SetOnUpdate([moving, x](float y) {
                if (Goldrift::RectTransform* r = moving.Get()) r->SetAnchoredPosition({x, y});
            })
            .SetCycled();
    }
}

} // namespace Zorvan
