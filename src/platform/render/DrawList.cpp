#include "platform/render/DrawList.h"

#include <algorithm>

namespace Goldrift {

DrawList::DrawList(IRenderer& renderer) : renderer_(renderer) {
    items_.reserve(1024);
    order_.reserve(1024);
    quadVertices_.reserve(4096);
    batchVertices_.reserve(4096);
    batchIndices_.reserve(6144);
    clips_.reserve(16);
}

void DrawList::Clear() {
    items_.clear();
    quadVertices_.clear();
    clips_.clear();
}

int DrawList::AddClip(const PixelRect& rect) {
    clips_.push_back(rect);
    return int(clips_.size()) - 1;
}

void DrawList::Quad(TextureId texture, const glm::vec2 (&corners)[4], const glm::vec2 (&uv)[4], Color color,
                    const SortKey& key, int clip) {
    if (color.a <= 0.0f) return;
    Vertex v;
    v.r = ColorByte(color.r);
    v.g = ColorByte(color.g);
    v.b = ColorByte(color.b);
    v.a = ColorByte(color.a);
    uint32_t first = uint32_t(quadVertices_.size());
    for (int i = 0; i < 4; ++i) {
        v.x = corners[i].x;
        v.y = corners[i].y;
        v.u = uv[i].x;
        v.v = uv[i].y;
        quadVertices_.push_back(v);
    }
    items_.push_back(Item{key, uint32_t(items_.size()), texture, clip, first});
}

void DrawList::Draw(Color clear) {
    order_.resize(items_.size());
    for (uint32_t i = 0; i < order_.size(); ++i) order_[i] = i;
    std::sort(order_.begin(), order_.end(), [&](uint32_t ia, uint32_t ib) {
        const Item& a = items_[ia];
        const Item& b = items_[ib];
        if (a.key.group != b.key.group) return a.key.group < b.key.group;
        if (a.key.layer != b.key.layer) return a.key.layer < b.key.layer;
        if (a.key.order != b.key.order) return a.key.order < b.key.order;
        if (a.key.depth != b.key.depth) return a.key.depth > b.key.depth;
        // World quads that tie on every key have no order of their own: grouping them by
        // texture lets them share a batch. Interface quads keep their hierarchy order.
        if (a.key.group == 0 && a.texture != b.texture) return a.texture < b.texture;
        return a.seq < b.seq;
    });

    renderer_.BeginFrame(clear);
    batches_ = 0;
    TextureId texture = 0;
    int clip = -1;
    auto flush = [&] {
        if (batchVertices_.empty()) return;
        renderer_.SetClip(clip >= 0 ? &clips_[size_t(clip)] : nullptr);
        renderer_.Draw(texture, batchVertices_, batchIndices_);
        ++batches_;
        batchVertices_.clear();
        batchIndices_.clear();
    };
    for (uint32_t i : order_) {
        const Item& it = items_[i];
        if (it.texture != texture || it.clip != clip) {
            flush();
            texture = it.texture;
            clip = it.clip;
        }
        int base = int(batchVertices_.size());
        batchVertices_.insert(batchVertices_.end(), quadVertices_.begin() + it.firstVertex,
                              quadVertices_.begin() + it.firstVertex + 4);
        // Split along the other diagonal: SDL 2.26's software renderer turns the (0 1 2)(0 2 3)
        // pair into a scaled blit that crashes for some large textures drawn big; as plain
        // triangles the same quad draws the same pixels.
        for (int k : {0, 1, 3, 1, 2, 3}) batchIndices_.push_back(base + k);
    }
    flush();
    renderer_.SetClip(nullptr);
    renderer_.EndFrame();
}

} // namespace Goldrift
