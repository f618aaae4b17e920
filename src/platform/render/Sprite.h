#pragma once
// Sprites, materials and sorting layers: the assets a sprite renderer draws with.
#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <glm/vec2.hpp>

namespace Goldrift {

// A picture file (SVG or PNG, relative to the data folder) with its size in world units
// at scale 1 and the pivot the renderer's object stands on (0..1 of the size, from the
// bottom-left). User-interface images use `size` x 100 as their native size.
struct Sprite {
    std::string path;
    glm::vec2 size{1.0f, 1.0f};
    glm::vec2 pivot{0.5f, 0.5f};
    std::string name; // for logs and tests; the file name when not given
};
using SpritePtr = std::shared_ptr<const Sprite>;

SpritePtr MakeSprite(std::string path, glm::vec2 size = {1.0f, 1.0f}, glm::vec2 pivot = {0.5f, 0.5f});

// Named float properties, as material property blocks carry them. Small and flat: a few
// entries, looked up by a linear scan.
class FloatProperties {
public:
    void SetFloat(std::string_view name, float value);
    // `def` when the property is not set.
    float GetFloat(std::string_view name, float def = 0.0f) const;
    bool HasFloat(std::string_view name) const;
    void Clear() { values_.clear(); }
    bool IsEmpty() const { return values_.empty(); }

private:
    std::vector<std::pair<std::string, float>> values_;
};

// Per-renderer overrides of material properties.
class MaterialPropertyBlock : public FloatProperties {};

// A shared drawing style. The sprite shader reads these floats:
//   "_FadeEnable" 1: the alpha pulses (the pay-line dots while they flash)
//   "_FadePeriod" seconds of one pulse (default 0.8)
//   "_FadeMin"    lowest alpha factor of the pulse (default 0.15)
class Material : public FloatProperties {
public:
    explicit Material(std::string name = "Sprites-Default") : name(std::move(name)) {}
    std::string name;
};
using MaterialRef = std::shared_ptr<Material>;

// The alpha factor of the fade pulse at `time` seconds for a material and an override block.
float FadePulse(const Material* material, const MaterialPropertyBlock* block, double time);

// The project's sorting layers, back to front. Ids are stable values stored in scene data.
struct SortingLayer {
    int id;
    std::string_view name;

    static constexpr size_t kCount = 7;
    static const std::array<SortingLayer, kCount>& All();
    // Position of layer `id` in the drawing order; 0 (the first layer) for unknown ids.
    static int Value(int id);
    static bool IsValid(int id);
    // The id of a layer by name; the first layer's id for unknown names.
    static int NameToID(std::string_view name);
};

} // namespace Goldrift
