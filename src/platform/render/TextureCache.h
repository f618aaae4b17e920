#pragma once
// Textures made on demand and kept while they are drawn. Images are keyed by path and a
// size step, so an SVG is rasterised near the size it is drawn at (crisp) without being
// redone for every small change of scale; text textures are keyed by everything that
// shapes them and live until their text stops being drawn. Nothing is allocated on a hit,
// nor for a new text while one that is no longer drawn left its entry behind.
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/render/Renderer.h"

namespace Goldrift {

class TextureCache {
public:
    // Relative image paths are taken from `assetRoot` (the data folder).
    TextureCache(IRenderer& renderer, std::string assetRoot);
    ~TextureCache();
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    // `path` drawn at about `width` x `height` pixels; vector images are rasterised at the
    // next size step at or above it (at most 2048 pixels on a side).
    Texture Image(std::string_view path, int width, int height);
    // The same for a picture whose size is changing (a window scaling open): the smallest
    // texture of `path` already made at or above that size step serves, scaled down, so the
    // animation does not make a texture at every step; only without one is it loaded.
    Texture ImageAtLeast(std::string_view path, int width, int height);
    // White text as the request describes it.
    Texture Text(const TextRequest& request);
    // Ends a frame: text textures not used during the last `keepFrames` frames are freed.
    void EndFrame(int keepFrames = 2);

    // The size step at or above `pixels`: powers of two divided in four (16, 19, 23, 27, 32, ...).
    static int SizeStep(int pixels);
    size_t ImageCount() const { return images_.size(); }
    // Pictures loaded from their files so far (failed loads too).
    size_t LoadCount() const { return loads_; }
    size_t TextCount() const { return texts_.size(); }

private:
    struct ImageKey {
        std::string path;
        int step;
    };
    struct ImageView {
        std::string_view path;
        int step;
    };
    struct ImageLess {
        using is_transparent = void;
        template <class A, class B> bool operator()(const A& a, const B& b) const {
            if (a.step != b.step) return a.step < b.step;
            return std::string_view(a.path) < std::string_view(b.path);
        }
    };
    struct TextKey {
        std::string font, text;
        int pixelSize, wrapWidth, align;
        bool bold;
        FontRole role;
        TextEffect effect;
    };
    struct TextView {
        std::string_view font, text;
        int pixelSize, wrapWidth, align;
        bool bold;
        FontRole role;
        TextEffect effect;
    };
    struct TextLess {
        using is_transparent = void;
        template <class A, class B> bool operator()(const A& a, const B& b) const {
            auto ta = std::tie(a.pixelSize, a.wrapWidth, a.align, a.bold, a.role, a.effect);
            auto tb = std::tie(b.pixelSize, b.wrapWidth, b.align, b.bold, b.role, b.effect);
            if (ta != tb) return ta < tb;
            int c = std::string_view(a.text).compare(std::string_view(b.text));
            if (c != 0) return c < 0;
            return std::string_view(a.font) < std::string_view(b.font);
        }
    };
    struct TextEntry {
        Texture texture;
        uint64_t lastFrame = 0;
    };

    IRenderer& renderer_;
    std::string root_;
    std::map<ImageKey, Texture, ImageLess> images_;
    std::map<TextKey, TextEntry, TextLess> texts_;
    // Entries of texts no longer drawn, kept to hold the next new texts: a label that changes
    // every frame (a win counting up) then costs no heap allocation.
    std::vector<decltype(texts_)::node_type> spareTexts_;
    uint64_t frame_ = 0;
    size_t loads_ = 0;
};

} // namespace Goldrift
