/*
 * Builds sprites, stores named floats, works out the fade factor and maps sorting layer ids to
 * drawing positions. FadePulse reads its settings through FloatProperties, first from the override
 * block and then from the material. The layer lookups all scan the one table in All, whose row
 * order is the drawing order.
 */
#include "platform/render/Sprite.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace Goldrift {

SpritePtr MakeSprite(std::string path, glm::vec2 size, glm::vec2 pivot) {
    auto s = std::make_shared<Sprite>();
    auto slash = path.find_last_of('/');
    // "art/coin.png" is named "coin.png". The name is taken before the path is moved from below.
    s->name = slash == std::string::npos ? path : path.substr(slash + 1);
    s->path = std::move(path);
    s->size = size;
    s->pivot = pivot;
    return s;
}

void FloatProperties::SetFloat(std::string_view name, float value) {
    for (auto& [k, v] : values_) {
        if (k == name) {
            v = value;
            return;
        }
    }
    values_.emplace_back(std::string(name), value);
}

float FloatProperties::GetFloat(std::string_view name, float def) const {
    for (const auto& [k, v] : values_)
        if (k == name) return v;
    return def;
}

bool FloatProperties::HasFloat(std::string_view name) const {
    return std::any_of(values_.begin(), values_.end(), [&](const auto& p) { return p.first == name; });
}

float FadePulse(const Material* material, const MaterialPropertyBlock* block, double time) {
    auto get = [&](std::string_view name, float def) {
        if (block && block->HasFloat(name)) return block->GetFloat(name);
        return material ? material->GetFloat(name, def) : def;
    };
    // An unset property reads as 0, so materials do not pulse unless asked to.
    if (get("_FadeEnable", 0.0f) < 0.5f) return 1.0f;
    // The floor keeps the period above zero for the division below.
    float period = std::max(0.05f, get("_FadePeriod", 0.8f));
    float low = std::clamp(get("_FadeMin", 0.15f), 0.0f, 1.0f);
    // Time 1.0 with period 0.8 gives phase 0.25 and wave 0.5; with the default low of 0.15 the
    // factor is 0.575.
    double phase = std::fmod(time, double(period)) / period;
    float wave = 0.5f + 0.5f * float(std::cos(phase * 2.0 * std::numbers::pi)); // 1 at the start of a pulse
    return low + (1.0f - low) * wave;
}

const std::array<SortingLayer, SortingLayer::kCount>& SortingLayer::All() {
    static constexpr std::array<SortingLayer, kCount> layers{{
        {0, "Default"},
        {1, "Reels"},
        {2, "Symbols"},
        {3, "Lines"},
        {4, "Effects"},
        {5, "Foreground"},
        {6, "Overlay"},
    }};
    return layers;
}

int SortingLayer::Value(int id) {
    const auto& all = All();
    // Returns the row, not the id, so rows can be reordered without changing stored ids.
    for (size_t i = 0; i < all.size(); ++i)
        if (all[i].id == id) return int(i);
    return 0;
}

bool SortingLayer::IsValid(int id) {
    const auto& all = All();
    return std::any_of(all.begin(), all.end(), [&](const SortingLayer& l) { return l.id == id; });
}

int SortingLayer::NameToID(std::string_view name) {
    for (const SortingLayer& l : All())
        if (l.name == name) return l.id;
    return All()[0].id;
}

} // namespace Goldrift
