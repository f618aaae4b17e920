#pragma once
// A small software rasteriser for the renderer's batches: textured, coloured triangles in
// screen pixels drawn into a 32-bit frame (0xAARRGGBB), blended the way SDL's software
// renderer blends (texel times vertex colour, then the BLEND equation).
// A quad that shows as an axis-aligned rectangle (images, text, reel tiles turned about X
// under an orthographic camera) takes a fast path of column tables: its corners snap down to
// whole pixels as SDL placed them, and a picture drawn at another size than its own is
// filtered between its four nearest texels (as SDL's scaled copies were) one axis at a time,
// rows then columns, an axis at its own size taking its texels as they are. Anything else
// (a turning wheel or coin) goes through a triangle path with exact fixed-point edges and the
// nearest texel: a pixel is covered when its centre is inside, left and top edges in, so two
// triangles sharing an edge never blend a pixel twice. Storage is reused: a steady frame allocates nothing.
#include <algorithm>
#include <cstdint>
#include <span>
#include <vector>

#include "platform/render/Renderer.h"

namespace Goldrift {

// Pixels to draw into (not owned): `stride` pixels from one row to the next.
struct RasterTarget {
    uint32_t* pixels = nullptr;
    int width = 0, height = 0, stride = 0;
};

// A texture's pixels (not owned), 0xAARRGGBB, straight alpha, rows packed. `opaque`: every
// texel's alpha is 255, so that under a white tint its rows are copied as they stand.
struct RasterTexture {
    const uint32_t* pixels = nullptr;
    int width = 0, height = 0;
    bool opaque = false;
};

// 0xAARRGGBB of a vertex colour.
constexpr uint32_t PackArgb(uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
    return uint32_t(a) << 24 | uint32_t(r) << 16 | uint32_t(g) << 8 | uint32_t(b);
}

// A texel times a colour, channel by channel, each product divided by 255 (rounded down).
constexpr uint32_t ModulateArgb(uint32_t texel, uint32_t color) {
    uint32_t out = 0;
    for (int shift = 0; shift < 32; shift += 8)
        out |= ((texel >> shift & 0xffu) * (color >> shift & 0xffu) / 255u) << shift;
    return out;
}

// `src` (straight alpha) over `dst` by the blend equation of SDL's BLEND mode, each channel
// (s * a + d * (255 - a)) / 255 rounded to nearest; the frame's alpha moves towards 255 the
// same way, so an opaque frame stays opaque. No channel borrows from its neighbour.
constexpr uint32_t BlendArgb(uint32_t dst, uint32_t src) {
    const uint32_t a = src >> 24;
    const uint32_t keep = 255u - a;
    const uint32_t s = src | 0xff000000u; // alpha lane blends towards 255
    // Two channels a lane pair; x / 255 rounded is (x + 128 + ((x + 128) >> 8)) >> 8.
    uint32_t rb = (dst & 0x00ff00ffu) * keep + (s & 0x00ff00ffu) * a + 0x00800080u;
    rb = (rb + (rb >> 8 & 0x00ff00ffu)) >> 8 & 0x00ff00ffu;
    uint32_t ag = (dst >> 8 & 0x00ff00ffu) * keep + (s >> 8 & 0x00ff00ffu) * a + 0x00800080u;
    ag = (ag + (ag >> 8 & 0x00ff00ffu)) & 0xff00ff00u;
    return rb | ag;
}

class Raster {
public:
    // Draws into `target` from now on, clipped to all of it.
    void SetTarget(const RasterTarget& target);
    const RasterTarget& Target() const { return target_; }
    // Fills the whole target (the clip does not apply).
    void Clear(uint32_t argb);
    // Clips following draws to `rect` (within the target); nullptr: the whole target.
    void SetClip(const PixelRect* rect);
    // Draws indexed triangles (every three indices one; empty indices: the vertices in
    // threes). `texture` nullptr: the vertex colours alone. Indices outside the vertices
    // are skipped.
    void Draw(const RasterTexture* texture, std::span<const Vertex> vertices, std::span<const int> indices);

    // Draws only rows of band `band` of `bands`: rows y with (y / rows) % bands == band, so
    // that several rasters (one a thread) share a frame without touching each other's
    // pixels. One band (the default) draws every row.
    void SetBand(int band, int bands, int rows);

    // A quad of six indices that is one rectangle: its size in pixels once snapped, the part
    // of it inside a clip (from ox, oy within it, w x h: the pixels px0, py0 on), its texture
    // coordinates by side and its corners.
    struct ScaledQuad {
        int fullW = 0, fullH = 0, ox = 0, oy = 0, w = 0, h = 0, px0 = 0, py0 = 0;
        float left = 0, right = 0, top = 0, bottom = 0; // u of the left and right sides, v of the top and bottom
        float x0 = 0, x1 = 0, y0 = 0, y1 = 0;           // the corners' positions (unsnapped)
    };
    // True when the quad is one rectangle of one colour with pixels inside `clip` (`out` says
    // which, `color` its colour).
    static bool RectOf(std::span<const Vertex> vertices, const int* six, const PixelRect& clip, ScaledQuad& out,
                       uint32_t& color);
    // True when the quad is such a rectangle drawn at another size than the texture's.
    static bool ScaledRect(const RasterTexture& texture, std::span<const Vertex> vertices, const int* six,
                           const PixelRect& clip, ScaledQuad& out);
    // The part inside `clip` of the rectangle's picture as a draw filters it, before its tint,
    // into `out` (w x h of ScaledRect, rows packed): drawn at its own size over those pixels,
    // the copy gives the pixels the quad gives, without filtering again.
    void FilterRect(const RasterTexture& texture, std::span<const Vertex> vertices, const int* six,
                    const PixelRect& clip, uint32_t* out);

    // How the last Draw calls went, for benchmarks: quads drawn as rectangles, triangles.
    size_t RectCount() const { return rects_; }
    size_t TriangleCount() const { return triangles_; }
    void ResetCounts() { rects_ = triangles_ = 0; }

private:
    // Draws two triangles of six indices as one rectangle when they are one; false if not.
    bool TryRect(const RasterTexture* texture, std::span<const Vertex> vertices, const int* six);
    // TryRect's steps (Raster.cpp): whether the six indices are one rectangle, its pixels,
    // then an untextured one filled, or a textured one's texel columns and its rows.
    struct RectQuad;
    struct RectPixels;
    struct RectSampling;
    static bool MatchRect(std::span<const Vertex> vertices, const int* six, RectQuad& quad);
    static RectPixels SnapRect(const RectQuad& quad, const PixelRect& clip);
    void FillRect(uint32_t color, const RectPixels& pixels);
    RectSampling SampleColumns(const RasterTexture& texture, const RectQuad& quad, const RectPixels& pixels);
    const uint32_t* SourceRow(const RasterTexture& texture, const RectPixels& pixels, const RectSampling& sampling,
                              int y);
    void CompositeRect(const RasterTexture& texture, uint32_t color, const RectPixels& pixels,
                       const RectSampling& sampling);
    void Triangle(const RasterTexture* texture, const Vertex& a, const Vertex& b, const Vertex& c);
    // Calls fn(first, end) for each run of this band's rows in [from, to), 0 <= from.
    template <class F> void ForRuns(int from, int to, F&& fn) const {
        if (bands_ == 1) {
            if (from < to) fn(from, to);
            return;
        }
        const int period = bandRows_ * bands_;
        for (int start = from / period * period + band_ * bandRows_; start < to; start += period) {
            const int lo = std::max(start, from), hi = std::min(start + bandRows_, to);
            if (lo < hi) fn(lo, hi);
        }
    }
    template <class F> void ForRows(int from, int to, F&& fn) const {
        ForRuns(from, to, [&](int lo, int hi) {
            for (int y = lo; y < hi; ++y) fn(y);
        });
    }
    bool HasRows(int from, int to) const;

    RasterTarget target_;
    PixelRect clip_;
    int band_ = 0, bands_ = 1, bandRows_ = 1;
    // Of each pixel column of a rectangle: its texel column, the next one and the weight
    // between them (filtered pictures).
    std::vector<int> columns_, nextColumns_;
    std::vector<uint16_t> weights_, spread_; // spread_: each weight four times, once a channel
    // A rectangle's row of texels filtered vertically (indexed by texel column), and its
    // source pixels filtered horizontally (by pixel column).
    std::vector<uint32_t> mixed_, row_;
    size_t rects_ = 0, triangles_ = 0;
};

} // namespace Goldrift
