// Every number of the HUD fits its box at any value the store can hold: a balance, a line bet
// or a total bet of ten digits is drawn smaller, never past its box, and stays a plain
// integer; a short number keeps its size.
#include <gtest/gtest.h>

#include <climits>

#include "support/HudFixture.h"

namespace machinetest {
namespace {

// The x range, in screen pixels, that the drawn quad of the text texture `text` covers.
std::pair<float, float> DrawnSpan(const Goldrift::NullRenderer& renderer, const std::string& text) {
    for (const auto& d : renderer.Draws()) {
        const auto* t = renderer.Find(d.texture);
        if (!t || t->source != text) continue;
        float lo = 1e9f, hi = -1e9f;
        for (const auto& v : d.vertices) lo = std::min(lo, v.x), hi = std::max(hi, v.x);
        return {lo, hi};
    }
    return {0.0f, -1.0f};
}

TEST(HudNumbers, TheLargestBalanceFitsItsBoxAndASmallOneKeepsItsSize) {
    struct Case {
        int coins;
        bool smaller; // drawn below its font size
    };
    for (const Case c : {Case{INT_MAX, true}, Case{2147483638, true}, Case{20000, false}}) {
        SCOPED_TRACE(c.coins);
        for (glm::ivec2 size : {glm::ivec2(1280, 720), glm::ivec2(720, 1560), glm::ivec2(2520, 1080)}) {
            SCOPED_TRACE(::testing::Message() << size.x << "x" << size.y);
            HudWorld w;
            w.Resize(size.x, size.y);
            w.Player().SetCoinsCount(c.coins);
            w.Frames(3);
            const std::string shown = HudWorld::TextOf(w.hud->BalanceSumText);
            ASSERT_EQ(shown, std::to_string(c.coins)); // a plain integer
            const auto box = w.hud->BalanceSumText->GetComponent<Goldrift::RectTransform>()->GetWorldCorners();
            const float boxLo = std::min(box[0].x, box[2].x), boxHi = std::max(box[0].x, box[2].x);
            const auto [lo, hi] = DrawnSpan(w.renderer, shown);
            ASSERT_LE(lo, hi) << "not drawn";
            EXPECT_GE(lo, boxLo - 0.5f);
            EXPECT_LE(hi, boxHi + 0.5f);
            // The font size the text would have unfitted, in screen pixels.
            const float scale =
                (boxHi - boxLo) / w.hud->BalanceSumText->GetComponent<Goldrift::RectTransform>()->rect().width;
            const float natural = float(shown.size()) * std::round(30.0f * scale) * 0.6f;
            if (c.smaller)
                EXPECT_LT(hi - lo, natural - 1.0f);
            else
                EXPECT_NEAR(hi - lo, std::ceil(natural), 1.0f);
        }
    }
}

} // namespace
} // namespace machinetest
