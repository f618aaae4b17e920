#include "platform/render/RasterFrame.h"

#include <algorithm>
#include <cmath>

namespace Goldrift {

namespace {
constexpr int kBandRows = 16;
constexpr size_t kCopies = 96;                 // filtered copies kept at most
constexpr size_t kMinCopyPixels = 32 * 32;     // smaller pictures filter cheaply enough
constexpr size_t kMaxCopyPixels = 2560 * 2560; // larger ones are not copied
constexpr size_t kCopyBudget = 4u << 20;       // pixels all copies may hold (16 MB)
constexpr size_t kBuildBudget = 3u << 20;      // pixels filtered into copies in one frame

// The same picture: the same full size, the same part of it, the same texture coordinates.
bool SameQuad(const Raster::ScaledQuad& a, const Raster::ScaledQuad& b) {
    return a.fullW == b.fullW && a.fullH == b.fullH && a.ox == b.ox && a.oy == b.oy && a.w == b.w && a.h == b.h &&
           a.left == b.left && a.right == b.right && a.top == b.top && a.bottom == b.bottom;
}
} // namespace

RasterFrame::RasterFrame(int threads) : rasters_(size_t(std::clamp(threads, 1, 64))), copies_(kCopies) {
    const int n = int(rasters_.size());
    for (int i = 0; i < n; ++i) rasters_[size_t(i)].SetBand(i, n, kBandRows);
    commands_.reserve(512);
    vertices_.reserve(4096);
    indices_.reserve(6144);
    workers_.reserve(size_t(n - 1));
    for (int i = 1; i < n; ++i) workers_.emplace_back([this, i] { Work(i); });
}

RasterFrame::~RasterFrame() {
    {
        std::lock_guard<std::mutex> hold(lock_);
        stop_ = true;
    }
    start_.notify_all();
    for (std::thread& t : workers_) t.join();
}

void RasterFrame::Begin(const RasterTarget& target, uint32_t clear) {
    target_ = target;
    ++frame_;
    builtThisFrame_ = copiesDrawn_ = 0;
    commands_.clear();
    vertices_.clear();
    indices_.clear();
    for (Raster& r : rasters_) r.SetTarget(target);
    Command c;
    c.kind = Command::Clear;
    c.argb = clear;
    commands_.push_back(c);
}

void RasterFrame::SetClip(const PixelRect* rect) {
    Command c;
    c.kind = Command::Clip;
    c.hasClip = rect != nullptr;
    if (rect) c.clip = *rect;
    commands_.push_back(c);
}

void RasterFrame::Record(const RasterTexture* texture, std::span<const Vertex> vertices, std::span<const int> indices) {
    Command c;
    c.kind = Command::Draw;
    c.textured = texture != nullptr;
    if (texture) c.texture = *texture;
    c.firstVertex = vertices_.size();
    c.vertexCount = vertices.size();
    c.firstIndex = indices_.size();
    c.indexCount = indices.size();
    vertices_.insert(vertices_.end(), vertices.begin(), vertices.end());
    indices_.insert(indices_.end(), indices.begin(), indices.end());
    commands_.push_back(c);
}

void RasterFrame::Draw(const RasterTexture* texture, std::span<const Vertex> vertices, std::span<const int> indices) {
    if (!texture || !texture->pixels || indices.size() % 6 != 0) return Record(texture, vertices, indices);
    // An opaque picture over the whole frame as its first draw: the clear would be drawn over.
    Raster::ScaledQuad whole;
    uint32_t color = 0;
    const bool first = std::all_of(commands_.begin(), commands_.end(), [](const Command& c) {
        return c.kind == Command::Clear || (c.kind == Command::Clip && !c.hasClip);
    });
    if (first && commands_[0].kind == Command::Clear && texture->opaque && indices.size() == 6 &&
        Raster::RectOf(vertices, indices.data(), Frame(), whole, color) && color == 0xffffffffu &&
        whole.w == target_.width && whole.h == target_.height)
        commands_[0].kind = Command::Clip; // with no clip: a step that changes nothing
    // Quads with a copy are drawn from it, each on its own; the others keep their batch.
    size_t run = 0;
    for (size_t q = 0; q < indices.size(); q += 6) {
        const int* six = indices.data() + q;
        const Copy* copy = CopyFor(*texture, vertices, six);
        if (!copy) continue;
        if (q > run) Record(texture, vertices, indices.subspan(run, q - run));
        run = q + 6;
        // The copy's pixels exactly, its whole picture over them, the quad's colour; the
        // indices keep which corners the two triangles share.
        Vertex corners[4];
        int local[6], used[4], count = 0;
        const Raster::ScaledQuad& cq = copy->quad;
        for (int k = 0; k < 6; ++k) {
            int at = 0;
            while (at < count && used[at] != six[k]) ++at;
            if (at == count) {
                used[count] = six[k];
                Vertex v = vertices[size_t(six[k])];
                const bool left = std::fabs(v.x - cq.x0) <= std::fabs(v.x - cq.x1);
                const bool top = std::fabs(v.y - cq.y0) <= std::fabs(v.y - cq.y1);
                v.x = float(left ? cq.px0 : cq.px0 + cq.w);
                v.y = float(top ? cq.py0 : cq.py0 + cq.h);
                v.u = left ? 0.0f : 1.0f;
                v.v = top ? 0.0f : 1.0f;
                corners[count++] = v;
            }
            local[k] = at;
        }
        const RasterTexture picture{copy->pixels.data(), copy->quad.w, copy->quad.h, texture->opaque};
        Record(&picture, std::span<const Vertex>(corners, size_t(count)), std::span<const int>(local, 6));
        ++copiesDrawn_;
    }
    if (run < indices.size()) Record(texture, vertices, indices.subspan(run));
}

const RasterFrame::Copy* RasterFrame::CopyFor(const RasterTexture& texture, std::span<const Vertex> vertices,
                                              const int* six) {
    Raster::ScaledQuad quad;
    if (!Raster::ScaledRect(texture, vertices, six, Frame(), quad)) return nullptr;
    const size_t area = size_t(quad.w) * size_t(quad.h);
    if (area < kMinCopyPixels || area > kMaxCopyPixels) return nullptr;
    // A new picture takes the entry of a candidate longest unasked for, else of a copy not
    // drawn in the last two frames: a copy in use is never pushed out by passing pictures (a
    // symbol pulsing in the win show is a new size every frame).
    Copy* found = nullptr;
    Copy* spare = nullptr;
    auto better = [&](const Copy& c) {
        if (c.seen + (c.built ? 2 : 0) >= frame_) return false;
        if (!spare) return true;
        if (spare->built != c.built) return spare->built;
        return c.seen < spare->seen;
    };
    for (Copy& c : copies_) {
        if (c.source == texture.pixels && c.tw == texture.width && c.th == texture.height && SameQuad(c.quad, quad)) {
            found = &c;
            break;
        }
        if (better(c)) spare = &c;
    }
    if (!found) {
        if (!spare) return nullptr;
        spare->source = texture.pixels;
        spare->tw = texture.width;
        spare->th = texture.height;
        spare->quad = quad;
        spare->built = false;
        spare->seen = frame_;
        return nullptr;
    }
    const bool twice = found->seen + 1 >= frame_;
    found->seen = frame_;
    found->quad = quad; // where it stands now
    if (found->built) return found;
    if (!twice || builtThisFrame_ + area > kBuildBudget) return nullptr;
    // Storage a dropped copy left that is large enough serves before any new, within the budget.
    if (found->pixels.capacity() < area)
        for (Copy& c : copies_)
            if (!c.built && c.pixels.capacity() >= area) {
                found->pixels.swap(c.pixels);
                break;
            }
    auto held = [&] { return CopyPixels() + (area > found->pixels.capacity() ? area - found->pixels.capacity() : 0); };
    if (held() > kCopyBudget) {
        for (Copy& c : copies_)
            if (!c.built && &c != found) std::vector<uint32_t>().swap(c.pixels);
        if (held() > kCopyBudget) return nullptr;
    }
    // Filtered on this thread while the drawing threads wait for the frame.
    found->pixels.resize(area);
    rasters_[0].FilterRect(texture, vertices, six, Frame(), found->pixels.data());
    found->built = true;
    builtThisFrame_ += area;
    return found;
}

size_t RasterFrame::CopyPixels() const {
    size_t n = 0;
    for (const Copy& c : copies_) n += c.pixels.capacity();
    return n;
}

void RasterFrame::Forget(const uint32_t* pixels) {
    for (Copy& c : copies_)
        if (c.source == pixels) {
            c.source = nullptr;
            c.built = false;
        }
}

void RasterFrame::Run(int thread) {
    Raster& r = rasters_[size_t(thread)];
    for (const Command& c : commands_) {
        switch (c.kind) {
        case Command::Clear: r.Clear(c.argb); break;
        case Command::Clip: r.SetClip(c.hasClip ? &c.clip : nullptr); break;
        case Command::Draw:
            r.Draw(c.textured ? &c.texture : nullptr,
                   std::span<const Vertex>(vertices_.data() + c.firstVertex, c.vertexCount),
                   std::span<const int>(indices_.data() + c.firstIndex, c.indexCount));
            break;
        }
    }
}

void RasterFrame::Finish() {
    if (commands_.empty()) return;
    if (!workers_.empty()) {
        {
            std::lock_guard<std::mutex> hold(lock_);
            running_ = int(workers_.size());
            ++generation_;
        }
        start_.notify_all();
    }
    Run(0);
    if (!workers_.empty()) {
        std::unique_lock<std::mutex> hold(lock_);
        done_.wait(hold, [this] { return running_ == 0; });
    }
    commands_.clear();
    vertices_.clear();
    indices_.clear();
}

void RasterFrame::Work(int thread) {
    uint64_t seen = 0;
    for (;;) {
        {
            std::unique_lock<std::mutex> hold(lock_);
            start_.wait(hold, [&] { return stop_ || generation_ != seen; });
            if (stop_) return;
            seen = generation_;
        }
        Run(thread);
        bool last = false;
        {
            std::lock_guard<std::mutex> hold(lock_);
            last = --running_ == 0;
        }
        if (last) done_.notify_one();
    }
}

} // namespace Goldrift
