#include "platform/render/RasterFrame.h"

#include <algorithm>

namespace Goldrift {

namespace {
constexpr int kBandRows = 16;
}

RasterFrame::RasterFrame(int threads) : rasters_(size_t(std::clamp(threads, 1, 64))) {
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

void RasterFrame::Draw(const RasterTexture* texture, std::span<const Vertex> vertices, std::span<const int> indices) {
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
