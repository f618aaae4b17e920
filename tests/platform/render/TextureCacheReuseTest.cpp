// A label whose text changes every frame (a win counting up) makes a texture per frame; the
// cache's bookkeeping for it must cost no heap allocation once the first entries have been
// left behind, and a reused entry must be found again by its new text only.
#include <gtest/gtest.h>

#include <string>

#include "platform/render/TextureCache.h"

#include "support/CountingNew.h"

using namespace Goldrift;

namespace {

// Hands out texture ids and counts the live ones, allocating nothing itself.
class CountingRenderer final : public IRenderer {
public:
    int live = 0;
    TextureId next = 1;
    void OutputSize(int& width, int& height) const override { width = height = 100; }
    Texture LoadImage(std::string_view, int width, int height) override { return Make(width, height); }
    Texture CreateText(const TextRequest& r) override { return Make(int(r.text.size()) * 10, r.pixelSize); }
    void DestroyTexture(TextureId) override { --live; }
    void BeginFrame(Color) override {}
    void SetClip(const PixelRect*) override {}
    void Draw(TextureId, std::span<const Vertex>, std::span<const int>) override {}
    void EndFrame() override {}
    bool ReadPixels(ImageRgba&) override { return false; }

private:
    Texture Make(int w, int h) {
        ++live;
        return {next++, w, h};
    }
};

TextRequest Label(const std::string& text, int px = 24) {
    TextRequest r;
    r.text = text;
    r.pixelSize = px;
    return r;
}

} // namespace

TEST(TextureCache, ATextChangingEveryFrameAllocatesNothingOnceWarm) {
    CountingRenderer r;
    TextureCache cache(r, "/data");
    std::string text;
    text.reserve(32);
    auto frame = [&](int coins) {
        text = "WIN " + std::to_string(coins); // short: no allocation of its own
        cache.Text(Label(text));
        cache.Text(Label("BALANCE"));
        cache.EndFrame();
    };
    for (int i = 0; i < 10; ++i) frame(i);
    testsupport::countingnew::allocations = 0;
    testsupport::countingnew::counting = true;
    for (int i = 10; i < 300; ++i) frame(i * 7);
    testsupport::countingnew::counting = false;
    EXPECT_EQ(testsupport::countingnew::allocations, 0u);
    // Old counts are freed: what is alive is what was drawn in the last frames.
    EXPECT_LE(cache.TextCount(), 3u);
    EXPECT_EQ(size_t(r.live), cache.TextCount());
}

TEST(TextureCache, AReusedEntryAnswersToItsNewTextOnly) {
    CountingRenderer r;
    TextureCache cache(r, "/data");
    Texture first = cache.Text(Label("WIN 100", 30));
    cache.EndFrame();
    cache.EndFrame();
    cache.EndFrame(); // "WIN 100" is freed; its entry is kept for the next text
    Texture second = cache.Text(Label("WIN 2500", 18));
    EXPECT_NE(second.id, first.id);
    // The same request is a hit on the reused entry; the old text and size are not.
    EXPECT_EQ(cache.Text(Label("WIN 2500", 18)).id, second.id);
    EXPECT_NE(cache.Text(Label("WIN 2500", 30)).id, second.id);
    EXPECT_NE(cache.Text(Label("WIN 100", 30)).id, second.id);
    EXPECT_EQ(cache.TextCount(), 3u);
    EXPECT_EQ(r.live, 3);
}
