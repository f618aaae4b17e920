#pragma once
// One frame's draws for Raster, recorded as they come and drawn at Finish by a small fixed
// pool of threads: the frame's rows are dealt out in bands of 16, thread k drawing bands
// k, k + n, k + 2n, ... of every draw in order, so each pixel sees exactly the draws one
// thread would give it, in the same order: the picture does not depend on the threads.
// Recording copies the vertices and indices into storage that is kept, and the threads wait
// on a condition between frames: a steady frame allocates nothing.
// A picture drawn at another size than its own in two frames running (a background, a
// panel, a symbol standing still) is filtered once into a copy of the drawn size, which later
// frames draw as it stands: the same pixels, without filtering them again every frame. The
// copies live in a fixed set of entries whose storage is reused, within a budget of pixels.
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <span>
#include <thread>
#include <vector>

#include "platform/render/Raster.h"

namespace Goldrift {

class RasterFrame {
public:
    // `threads` drawing threads in all (the caller's own one included), at least 1.
    explicit RasterFrame(int threads);
    ~RasterFrame();
    RasterFrame(const RasterFrame&) = delete;
    RasterFrame& operator=(const RasterFrame&) = delete;

    // A frame into `target`, cleared to `clear`. Forgets what was recorded and not drawn.
    void Begin(const RasterTarget& target, uint32_t clear);
    void SetClip(const PixelRect* rect);
    // Records a draw. `texture`'s pixels must stay as they are until Finish.
    void Draw(const RasterTexture* texture, std::span<const Vertex> vertices, std::span<const int> indices);
    // Draws what was recorded since Begin or the last Finish; returns when it is all drawn.
    void Finish();
    bool Pending() const { return !commands_.empty(); }
    // A texture's pixels are going away (or will hold another picture): its copies are dropped.
    void Forget(const uint32_t* pixels);
    // Filtered copies drawn in the last frame, and pixels held by copies.
    size_t CopiesDrawn() const { return copiesDrawn_; }
    size_t CopyPixels() const;
    int Threads() const { return int(rasters_.size()); }
    const RasterTarget& Target() const { return target_; }

    // Rectangles and triangles drawn so far (by the first thread, which sees every draw).
    size_t RectCount() const { return rasters_[0].RectCount(); }
    size_t TriangleCount() const { return rasters_[0].TriangleCount(); }
    void ResetCounts() {
        for (Raster& r : rasters_) r.ResetCounts();
    }

private:
    struct Command {
        enum Kind : uint8_t { Clear, Clip, Draw } kind = Draw;
        bool hasClip = false;
        bool textured = false;
        uint32_t argb = 0;
        PixelRect clip;
        RasterTexture texture;
        size_t firstVertex = 0, vertexCount = 0, firstIndex = 0, indexCount = 0;
    };
    // A filtered copy: which texture and quad it is of, when it was last asked for.
    struct Copy {
        const uint32_t* source = nullptr;
        int tw = 0, th = 0;
        Raster::ScaledQuad quad;
        uint64_t seen = 0; // the frame it was last asked for
        bool built = false;
        std::vector<uint32_t> pixels;
    };
    void Record(const RasterTexture* texture, std::span<const Vertex> vertices, std::span<const int> indices);
    // The built copy for this quad, building it when it was asked for in the last frame too.
    const Copy* CopyFor(const RasterTexture& texture, std::span<const Vertex> vertices, const int* six);
    PixelRect Frame() const { return {0, 0, target_.width, target_.height}; }
    void Run(int thread);
    void Work(int thread);

    RasterTarget target_;
    std::vector<Raster> rasters_; // one a thread
    std::vector<Command> commands_;
    std::vector<Vertex> vertices_;
    std::vector<int> indices_;
    std::vector<Copy> copies_;
    uint64_t frame_ = 0;
    size_t builtThisFrame_ = 0, copiesDrawn_ = 0;

    std::vector<std::thread> workers_;
    std::mutex lock_;
    std::condition_variable start_, done_;
    uint64_t generation_ = 0; // frames handed to the workers
    int running_ = 0;         // workers still drawing the current one
    bool stop_ = false;
};

} // namespace Goldrift
