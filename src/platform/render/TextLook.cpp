/*
 * Colours glyphs pixel by pixel from two coverage images, of which only the alpha is read. The
 * ring width is worked out apart from the composing, which takes the ring image as given and
 * derives the centring from the two sizes. Composing first finds the rows the fill covers, then
 * lays the fill over the ring and packs straight, not premultiplied, ARGB.
 */
#include "platform/render/TextLook.h"

#include <algorithm>
#include <cmath>

namespace Goldrift {

namespace {

struct Rgb {
    float r, g, b;
};

Rgb Mix(Rgb a, Rgb b, float t) { return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t}; }

constexpr Rgb kShineTop{255, 248, 196}, kShineFoot{255, 206, 64}; // upper half
constexpr Rgb kBodyTop{238, 150, 20}, kBodyFoot{150, 62, 6};      // lower half
constexpr Rgb kLogoRing{42, 16, 0};

// The logo's colour at `t` (0 at the glyphs' top row, 1 at their foot).
Rgb LogoColor(float t) {
    constexpr float kEdge = 0.52f;
    // Each part runs its own gradient from 0 to 1, and the colours do not meet at the edge: green
    // falls from about 206 to 150 there, which makes the sharp line.
    return t < kEdge ? Mix(kShineTop, kShineFoot, t / kEdge) : Mix(kBodyTop, kBodyFoot, (t - kEdge) / (1.0f - kEdge));
}

uint32_t Pack(Rgb c, float a) {
    auto byte = [](float v) { return uint32_t(std::clamp(std::lround(v), 0L, 255L)); };
    return byte(a * 255.0f) << 24 | byte(c.r) << 16 | byte(c.g) << 8 | byte(c.b);
}

} // namespace

int TextRingWidth(TextEffect effect, int pixelSize) {
    switch (effect) {
    case TextEffect::Plain: return 0;
    // Size 28 gives 2 pixels; size 5 rounds to 0 and is raised to 1.
    case TextEffect::Outline: return std::max(1, int(std::lround(pixelSize / 14.0)));
    case TextEffect::Logo: return std::max(1, int(std::lround(pixelSize / 12.0)));
    }
    return 0;
}

void ComposeTextLook(TextEffect effect, ArgbView fill, ArgbView ring, uint32_t* out) {
    // An odd difference rounds down: a ring 13 wide round a fill of 10 puts the fill at column 1.
    const int dx = (ring.width - fill.width) / 2, dy = (ring.height - fill.height) / 2;
    auto fillAlpha = [&](int x, int y) -> float {
        x -= dx, y -= dy;
        if (x < 0 || y < 0 || x >= fill.width || y >= fill.height) return 0.0f;
        return float(fill.pixels[size_t(y) * size_t(fill.stride) + size_t(x)] >> 24) / 255.0f;
    };
    // The gradient runs over the rows the glyphs cover, not the line's whole height.
    int top = ring.height, foot = -1;
    for (int y = 0; y < fill.height; ++y) {
        const uint32_t* row = fill.pixels + size_t(y) * size_t(fill.stride);
        if (std::any_of(row, row + fill.width, [](uint32_t p) { return (p >> 24) != 0; })) {
            top = std::min(top, y + dy);
            foot = y + dy;
        }
    }
    // At least 1, so a single covered row, or none at all, does not divide by zero.
    const float span = float(std::max(1, foot - top));
    const Rgb ringColor = effect == TextEffect::Logo ? kLogoRing : Rgb{0, 0, 0};
    for (int y = 0; y < ring.height; ++y) {
        const Rgb fillColor =
            effect == TextEffect::Logo ? LogoColor(std::clamp(float(y - top) / span, 0.0f, 1.0f)) : Rgb{255, 255, 255};
        const uint32_t* ringRow = ring.pixels + size_t(y) * size_t(ring.stride);
        uint32_t* to = out + size_t(y) * size_t(ring.width);
        for (int x = 0; x < ring.width; ++x) {
            const float f = fillAlpha(x, y), r = float(ringRow[x] >> 24) / 255.0f;
            // The ring shows only where the fill leaves room: f = 0.5 over r = 1 gives a = 1 and
            // an even mix of both colours. Dividing by `a` keeps soft outer edges from darkening,
            // and the zero test guards that division.
            const float under = r * (1.0f - f), a = f + under;
            to[x] = a <= 0.0f ? 0u : Pack(Mix(ringColor, fillColor, f / a), a);
        }
    }
}

} // namespace Goldrift
