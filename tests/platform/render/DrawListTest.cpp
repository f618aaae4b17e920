/*
 * Checks drawing helpers against NullRenderer, whose recorded draws and textures can be inspected
 * afterwards. Quads are queued in a DrawList, and Draw hands them over sorted and merged into
 * batches. The cache tests cover size steps and lifetimes counted in EndFrame calls; the view test
 * covers both y directions.
 */
#include <gtest/gtest.h>

#include "platform/render/DrawList.h"
#include "platform/render/NullRenderer.h"
#include "platform/render/TextureCache.h"
#include "platform/render/View.h"

using namespace Goldrift;

namespace {
void Square(DrawList& list, TextureId tex, float x, const SortKey& key, float alpha = 1.0f) {
    glm::vec2 c[4] = {{x, 10}, {x, 0}, {x + 10, 0}, {x + 10, 10}};
    glm::vec2 uv[4] = {{0, 1}, {0, 0}, {1, 0}, {1, 1}};
    list.Quad(tex, c, uv, Color{1, 1, 1, alpha}, key);
}
} // namespace

TEST(DrawList, DrawsBackToFrontByGroupLayerOrderDepthThenArrival) {
    NullRenderer r(100, 100);
    DrawList list(r);
    // Each quad gets its own texture so every one is its own batch and the order shows.
    Square(list, 1, 0, {1, 0, 0, 0});     // user interface: above the whole world
    Square(list, 2, 10, {0, 2, 0, 0});    // higher layer
    Square(list, 3, 20, {0, 1, 5, 0});    // same layer, higher order
    Square(list, 4, 30, {0, 1, 0, 1.0f}); // near
    Square(list, 5, 40, {0, 1, 0, 9.0f}); // far: drawn before the near one
    Square(list, 6, 50, {0, 1, 0, 1.0f}); // same key as 4: arrival decides
    list.Draw(Color::Black());
    std::vector<TextureId> drawn;
    for (auto& d : r.Draws()) drawn.push_back(d.texture);
    // Group 0 comes first. In its layer 1, order 0, depth 9 precedes the two at depth 1, then come
    // order 5, layer 2 and last group 1.
    EXPECT_EQ(drawn, (std::vector<TextureId>{5, 4, 6, 3, 2, 1}));
}

TEST(DrawList, MergesNeighboursWithOneTextureAndDropsInvisibleQuads) {
    NullRenderer r(100, 100);
    DrawList list(r);
    for (int i = 0; i < 5; ++i) Square(list, 7, float(i * 10), {});
    // With alpha 0 it adds neither vertices nor to QuadCount.
    Square(list, 7, 60, {}, 0.0f);
    list.Draw(Color::Black());
    ASSERT_EQ(r.Draws().size(), 1u);
    // Five quads of 4 vertices and 6 indices each.
    EXPECT_EQ(r.Draws()[0].vertices.size(), 20u);
    EXPECT_EQ(r.Draws()[0].indices.size(), 30u);
    EXPECT_EQ(list.QuadCount(), 5u);
}

TEST(DrawList, ClipRectanglesSplitBatchesAndReachTheRenderer) {
    NullRenderer r(100, 100);
    DrawList list(r);
    int clip = list.AddClip({5, 5, 20, 20});
    glm::vec2 c[4] = {{0, 10}, {0, 0}, {10, 0}, {10, 10}};
    glm::vec2 uv[4] = {};
    // Texture and key are the same for both quads, so only the clip can keep them from merging.
    list.Quad(1, c, uv, Color::White(), {}, clip);
    list.Quad(1, c, uv, Color::White(), {});
    list.Draw(Color::Black());
    ASSERT_EQ(r.Draws().size(), 2u);
    EXPECT_TRUE(r.Draws()[0].clipped);
    EXPECT_EQ(r.Draws()[0].clip, (PixelRect{5, 5, 20, 20}));
    EXPECT_FALSE(r.Draws()[1].clipped);
}

TEST(TextureCache, SizeStepsGrowByAboutAFifthAndCoverTheRequest) {
    int prev = TextureCache::SizeStep(1);
    EXPECT_EQ(prev, 16);
    for (int px = 2; px <= 3000; ++px) {
        int s = TextureCache::SizeStep(px);
        // The request is covered only up to 2048; larger ones need not get their full size.
        EXPECT_GE(s, std::min(px, 2048)) << px;
        EXPECT_GE(s, prev) << px;
        // For 100 pixels the step may be at most 121. The floor of 16 excuses tiny requests.
        EXPECT_LE(s, std::max(16, int(px * 1.2f) + 1)) << px;
        prev = s;
    }
}

TEST(TextureCache, ReusesImagesPerSizeStepAndFreesTextThatIsNoLongerDrawn) {
    NullRenderer r(100, 100);
    {
        TextureCache cache(r, "/data");
        Texture a = cache.Image("art/a.svg", 100, 50);
        EXPECT_EQ(cache.Image("art/a.svg", 98, 49).id, a.id); // same step
        EXPECT_NE(cache.Image("art/a.svg", 300, 150).id, a.id);
        ASSERT_TRUE(r.Find(a.id));
        EXPECT_EQ(r.Find(a.id)->source, "/data/art/a.svg");
        EXPECT_GE(r.Find(a.id)->width, 100);

        TextRequest hello{"", 20, "hello"};
        Texture t = cache.Text(hello);
        cache.EndFrame();
        EXPECT_EQ(cache.Text(hello).id, t.id);
        cache.EndFrame();
        // The EndFrame before this one closed the frame that used the text, so this ends its first
        // unused frame. One such frame must not free it; after two more it has to be gone.
        cache.EndFrame();
        EXPECT_EQ(cache.TextCount(), 1u);
        cache.EndFrame();
        cache.EndFrame();
        EXPECT_EQ(cache.TextCount(), 0u);
        EXPECT_FALSE(r.Find(t.id));
    }
    EXPECT_TRUE(r.Textures().empty()); // the cache frees all it made
}

TEST(OrthoView, ConvertsBetweenWorldAndScreenBothWays) {
    OrthoView v;
    v.position = {2, 1, -10};
    v.orthographicSize = 5;
    v.width = 1600;
    // The orthographic size is half the visible height: 1000 / (2 * 5).
    v.height = 1000; // 100 pixels a unit
    EXPECT_NEAR(v.WorldToScreen({2, 1, 0}).x, 800, 1e-3);
    EXPECT_NEAR(v.WorldToScreen({2, 1, 0}).y, 500, 1e-3);
    EXPECT_NEAR(v.WorldToScreen({2, 1, 0}).z, 10, 1e-3);
    // One unit right and two below the centre: 800 + 100 and 500 - 200, with y counted upwards.
    glm::vec3 s = v.WorldToScreen({3, -1, 0});
    EXPECT_NEAR(s.x, 900, 1e-3);
    EXPECT_NEAR(s.y, 300, 1e-3);
    glm::vec3 w = v.ScreenToWorld({900, 300, 10});
    EXPECT_NEAR(w.x, 3, 1e-4);
    EXPECT_NEAR(w.y, -1, 1e-4);
    EXPECT_NEAR(w.z, 0, 1e-4);
    // The surface matrix flips y: the top of the screen is pixel row 0.
    glm::vec4 p = v.PixelsFromWorld() * glm::vec4(3, -1, 0, 1);
    EXPECT_NEAR(p.x, 900, 1e-3);
    EXPECT_NEAR(p.y, 700, 1e-3);
}
