#pragma once
// Colours as four floats in 0..1 (red, green, blue, alpha), the form scene data and tweens
// use; converted to bytes only when vertices are written.
#include <algorithm>
#include <cstdint>

namespace Goldrift {

struct Color {
    float r = 1.0f, g = 1.0f, b = 1.0f, a = 1.0f;

    friend Color operator*(const Color& x, const Color& y) { return {x.r * y.r, x.g * y.g, x.b * y.b, x.a * y.a}; }
    friend bool operator==(const Color&, const Color&) = default;
    Color WithAlpha(float alpha) const { return {r, g, b, alpha}; }

    static constexpr Color White() { return {1, 1, 1, 1}; }
    static constexpr Color Black() { return {0, 0, 0, 1}; }
    static constexpr Color Clear() { return {0, 0, 0, 0}; }
    // From 0xRRGGBB and an alpha.
    static constexpr Color Hex(uint32_t rgb, float alpha = 1.0f) {
        return {float((rgb >> 16) & 0xff) / 255.0f, float((rgb >> 8) & 0xff) / 255.0f, float(rgb & 0xff) / 255.0f,
                alpha};
    }
};

// One colour channel as a byte, clamped and rounded.
inline uint8_t ColorByte(float c) { return static_cast<uint8_t>(std::clamp(c, 0.0f, 1.0f) * 255.0f + 0.5f); }

} // namespace Goldrift
