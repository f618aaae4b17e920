// The finish of outlined and logo text from the two coverage masks SDL_ttf gives: what a pixel
// of the fill, of the ring alone and of neither becomes, and the logo's gradient.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "platform/render/TextLook.h"

using namespace Goldrift;

namespace {

uint32_t Alpha(uint32_t p) { return p >> 24; }
int Brightness(uint32_t p) { return int(p >> 16 & 0xff) + int(p >> 8 & 0xff) + int(p & 0xff); }

// A fill of `w` x `h` fully covered from row `top` on, centred in a ring mask two pixels wider
// on each side and covered everywhere but its outermost pixels.
struct Masks {
    int w, h;
    std::vector<uint32_t> fill, ring, out;
    Masks(int width, int height, int top) : w(width), h(height) {
        fill.assign(size_t(w * h), 0u);
        for (int y = top; y < h; ++y)
            for (int x = 0; x < w; ++x) fill[size_t(y * w + x)] = 0xffffffffu;
        ring.assign(size_t((w + 4) * (h + 4)), 0u);
        for (int y = 1; y < h + 3; ++y)
            for (int x = 1; x < w + 3; ++x) ring[size_t(y * (w + 4) + x)] = 0xffffffffu;
        out.assign(ring.size(), 0x12345678u);
    }
    void Compose(TextEffect effect) {
        ComposeTextLook(effect, {fill.data(), w, h, w}, {ring.data(), w + 4, h + 4, w + 4}, out.data());
    }
    uint32_t At(int x, int y) const { return out[size_t(y * (w + 4) + x)]; } // in the ring's frame
};

} // namespace

TEST(TextLook, RingsTheFillAndLeavesTheRestClear) {
    struct Case {
        TextEffect effect;
        uint32_t inside; // a covered fill pixel (the logo's is checked by its gradient below)
        uint32_t ring;   // a pixel of the ring alone
    };
    for (const Case& c :
         {Case{TextEffect::Outline, 0xffffffffu, 0xff000000u}, Case{TextEffect::Logo, 0, 0xff2a1000u}}) {
        Masks m(6, 8, 0);
        m.Compose(c.effect);
        if (c.inside) {
            EXPECT_EQ(m.At(4, 5), c.inside);
        }
        EXPECT_EQ(Alpha(m.At(4, 5)), 255u);
        EXPECT_EQ(m.At(1, 5), c.ring);
        EXPECT_EQ(m.At(0, 0), 0u) << "outside both masks stays transparent";
        EXPECT_EQ(m.At(9, 11), 0u);
    }
}

TEST(TextLook, HalfCoveredEdgesBlendFillOverRing) {
    Masks m(4, 4, 0);
    m.fill[0] = 0x80ffffffu; // half a fill pixel over a covered ring pixel
    m.Compose(TextEffect::Outline);
    const uint32_t edge = m.At(2, 2);
    EXPECT_EQ(Alpha(edge), 255u);
    EXPECT_NEAR(int(edge & 0xff), 128, 1) << "half white over black";
}

TEST(TextLook, TheLogoRunsFromPaleGoldToDeepOrangeOverTheGlyphsOwnRows) {
    Masks m(6, 20, 4); // the glyphs cover rows 4..19 of the line
    m.Compose(TextEffect::Logo);
    const uint32_t top = m.At(4, 2 + 4), foot = m.At(4, 2 + 19);
    EXPECT_GT(Brightness(top), Brightness(foot) + 200);
    EXPECT_GT(int(top >> 16 & 0xff), int(top & 0xff)) << "gold, not grey";
    // The shine: a sharp step down at the middle of the glyphs.
    int sharpest = 0;
    for (int y = 4; y < 19; ++y) sharpest = std::max(sharpest, Brightness(m.At(4, 2 + y)) - Brightness(m.At(4, 3 + y)));
    EXPECT_GT(sharpest, 100);
}

TEST(TextLook, RingWidthGrowsWithTheSizeAndPlainHasNone) {
    EXPECT_EQ(TextRingWidth(TextEffect::Plain, 80), 0);
    EXPECT_EQ(TextRingWidth(TextEffect::Outline, 8), 1);
    EXPECT_EQ(TextRingWidth(TextEffect::Outline, 70), 5);
    EXPECT_GT(TextRingWidth(TextEffect::Logo, 96), TextRingWidth(TextEffect::Outline, 96));
}
