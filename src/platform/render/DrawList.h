#pragma once
// One frame's quads, collected in any order, drawn back to front. Items sort by group
// (world first, then each user-interface canvas), sorting layer, order in layer, distance
// (farther first), then for world quads the texture, and the order they were added; consecutive quads that share a
// texture and clip go to the renderer as one batch. Storage is reused: a steady frame allocates nothing.
#include <cstdint>
#include <vector>

#include <glm/vec2.hpp>

#include "platform/render/Renderer.h"

namespace Goldrift {

struct SortKey {
    int group = 0;   // 0: the world; canvases above it
    int layer = 0;   // sorting layer position (world) or canvas order
    int order = 0;   // order in layer
    float depth = 0; // distance from the camera: farther draws first
};

class DrawList {
public:
    explicit DrawList(IRenderer& renderer);
    // Forgets the last frame's items.
    void Clear();
    // Adds a quad. Corners and texture coordinates go bottom-left, top-left, top-right,
    // bottom-right; positions in drawing-surface pixels. `clip` is a value from AddClip, or -1.
    void Quad(TextureId texture, const glm::vec2 (&corners)[4], const glm::vec2 (&uv)[4], Color color,
              const SortKey& key, int clip = -1);
    // Registers a clip rectangle for later quads; returns its index.
    int AddClip(const PixelRect& rect);
    const PixelRect& ClipRect(int clip) const { return clips_[size_t(clip)]; }
    // Sorts and draws everything between BeginFrame(clear) and EndFrame().
    void Draw(Color clear);

    size_t QuadCount() const { return items_.size(); }
    size_t BatchCount() const { return batches_; }

private:
    struct Item {
        SortKey key;
        uint32_t seq;
        TextureId texture;
        int clip;
        uint32_t firstVertex;
    };

    IRenderer& renderer_;
    std::vector<Item> items_;
    std::vector<uint32_t> order_;
    std::vector<Vertex> quadVertices_;
    std::vector<Vertex> batchVertices_;
    std::vector<int> batchIndices_;
    std::vector<PixelRect> clips_;
    size_t batches_ = 0;
};

} // namespace Goldrift
