#include "platform/render/Raster.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace Goldrift {

namespace {

constexpr uint32_t kWhite = 0xffffffffu;
constexpr float kSameEdge = 1.0f / 64.0f; // pixels: corners this close share an edge
constexpr float kSameUv = 1.0e-4f;        // texture coordinates this close are one
constexpr double kSameScale = 1.0e-3;     // texels a pixel this close to 1: drawn at its own size
constexpr int kSubBits = 8;               // fixed-point positions: 1/256 pixel
constexpr int64_t kSub = int64_t(1) << kSubBits;
constexpr int64_t kHalf = kSub / 2;
constexpr float kFarthest = 1 << 20; // pixels; positions beyond are clamped

// One pixel of a draw: the texel (already tinted) over the frame.
inline void Put(uint32_t& dst, uint32_t src) {
    const uint32_t a = src >> 24;
    if (a == 0) return;
    dst = a == 255 ? src : BlendArgb(dst, src);
}

inline uint32_t VertexArgb(const Vertex& v) { return PackArgb(v.r, v.g, v.b, v.a); }

int64_t FloorDiv(int64_t n, int64_t d) {
    int64_t q = n / d;
    if ((n % d != 0) && ((n < 0) != (d < 0))) --q;
    return q;
}
int64_t CeilDiv(int64_t n, int64_t d) { return -FloorDiv(-n, d); }

// The texel under coordinate `at` (in texels), kept inside 0..size-1.
int Texel(double at, int size) {
    if (!(at > 0)) return 0; // NaN too
    if (at >= double(size - 1)) return size - 1;
    return int(at);
}

// `at` split into its whole part (rounded down) and the fraction in 256ths.
void Split(double at, int& whole, uint16_t& fraction) {
    at = std::clamp(at, -1.0e9, 1.0e9);
    whole = int(at);
    if (double(whole) > at) --whole;
    fraction = uint16_t((at - whole) * 256 + 0.5);
}

// Between two texels by `f` / 256 of the way, channel by channel.
inline uint32_t LerpArgb(uint32_t a, uint32_t b, uint32_t f) {
    const uint32_t g = 256u - f;
    const uint32_t rb = ((a & 0x00ff00ffu) * g + (b & 0x00ff00ffu) * f) >> 8 & 0x00ff00ffu;
    const uint32_t ag = ((a >> 8 & 0x00ff00ffu) * g + (b >> 8 & 0x00ff00ffu) * f) & 0xff00ff00u;
    return rb | ag;
}

// Two pixels' channels side by side, 16 bits each: the filters work on both at once (the
// compiler turns these into SSE2 or NEON instructions).
using Channels = uint16_t __attribute__((vector_size(16)));
using Bytes = uint8_t __attribute__((vector_size(8)));

inline Channels Widen(const uint32_t* two) {
    Bytes b;
    std::memcpy(&b, two, sizeof b);
    return __builtin_convertvector(b, Channels);
}

// Texels `n` of row `upper` towards row `lower` by `f` / 256 of the way, into `out`: the
// vertical half of the filter, two pixels at a time.
void LerpRows(uint32_t* out, const uint32_t* upper, const uint32_t* lower, int n, uint32_t f) {
    const Channels fv = Channels{} + uint16_t(f);
    const Channels gv = Channels{} + uint16_t(256 - f);
    int i = 0;
    for (; i + 2 <= n; i += 2) {
        const Bytes mixed = __builtin_convertvector((Widen(upper + i) * gv + Widen(lower + i) * fv) >> 8, Bytes);
        std::memcpy(out + i, &mixed, sizeof mixed);
    }
    for (; i < n; ++i) out[i] = LerpArgb(upper[i], lower[i], f);
}

// The horizontal half: each pixel between the texel of its column and the next, two pixels
// at a time; `spread` holds each pixel's weight four times (once a channel).
void LerpColumns(uint32_t* out, const uint32_t* texels, const int* columns, const int* nextColumns,
                 const uint16_t* spread, int n) {
    int i = 0;
    for (; i + 2 <= n; i += 2) {
        const uint32_t near[2] = {texels[columns[i]], texels[columns[i + 1]]};
        const uint32_t next[2] = {texels[nextColumns[i]], texels[nextColumns[i + 1]]};
        Channels fx;
        std::memcpy(&fx, spread + 4 * i, sizeof fx);
        const Bytes mixed = __builtin_convertvector((Widen(near) * (256 - fx) + Widen(next) * fx) >> 8, Bytes);
        std::memcpy(out + i, &mixed, sizeof mixed);
    }
    if (i < n) out[i] = LerpArgb(texels[columns[i]], texels[nextColumns[i]], spread[4 * i]);
}

// Two pixels `src` (straight alpha, not both opaque nor both transparent) over `dst` by the
// blend equation, as BlendArgb does one: x / 255 rounded is (x + 128 + ((x + 128) >> 8)) >> 8.
inline void BlendTwo(uint32_t* dst, const uint32_t* src) {
    const Channels s = Widen(src);
    const Channels a = __builtin_shufflevector(s, s, 3, 3, 3, 3, 7, 7, 7, 7);
    const Channels toWhite = {0, 0, 0, 255, 0, 0, 0, 255}; // the frame's alpha blends towards 255
    const Channels x = (Widen(dst) * (255 - a) + (s | toWhite) * a) + 128;
    const Bytes out = __builtin_convertvector((x + (x >> 8)) >> 8, Bytes);
    std::memcpy(dst, &out, sizeof out);
}

// Source pixels `src` (straight alpha) over `dst`, two at a time: both transparent are
// skipped, both opaque copied, the rest blended.
void CompositeRow(uint32_t* dst, const uint32_t* src, int n) {
    int i = 0;
    for (; i + 2 <= n; i += 2) {
        const uint32_t p = src[i], q = src[i + 1];
        if ((p | q) < 0x01000000u) continue;
        if ((p & q) >= 0xff000000u) {
            dst[i] = p;
            dst[i + 1] = q;
        } else {
            BlendTwo(dst + i, src + i);
        }
    }
    if (i < n) Put(dst[i], src[i]);
}

// One colour (straight alpha, neither opaque nor transparent) over `n` pixels of `dst`, two at
// a time: its share of each channel is worked out once, not per pixel.
void BlendColorRow(uint32_t* dst, uint32_t color, int n) {
    const uint32_t pair[2] = {color, color};
    const Channels s = Widen(pair);
    const Channels a = Channels{} + uint16_t(color >> 24);
    const Channels toWhite = {0, 0, 0, 255, 0, 0, 0, 255};
    const Channels share = (s | toWhite) * a + 128;
    const Channels keep = 255 - a;
    int i = 0;
    for (; i + 2 <= n; i += 2) {
        const Channels x = Widen(dst + i) * keep + share;
        const Bytes out = __builtin_convertvector((x + (x >> 8)) >> 8, Bytes);
        std::memcpy(dst + i, &out, sizeof out);
    }
    if (i < n) dst[i] = BlendArgb(dst[i], color);
}

} // namespace

void Raster::SetBand(int band, int bands, int rows) {
    bands_ = std::max(1, bands);
    band_ = std::clamp(band, 0, bands_ - 1);
    bandRows_ = std::max(1, rows);
}

bool Raster::HasRows(int from, int to) const {
    bool any = false;
    ForRuns(from, to, [&](int, int) { any = true; });
    return any;
}

void Raster::SetTarget(const RasterTarget& target) {
    target_ = target;
    clip_ = {0, 0, target.width, target.height};
    if (columns_.size() < size_t(std::max(0, target.width))) {
        columns_.resize(size_t(target.width));
        nextColumns_.resize(size_t(target.width));
        weights_.resize(size_t(target.width));
        row_.resize(size_t(target.width));
        spread_.resize(4 * size_t(target.width));
    }
}

void Raster::Clear(uint32_t argb) {
    ForRows(0, target_.height, [&](int y) {
        uint32_t* row = target_.pixels + size_t(y) * size_t(target_.stride);
        std::fill(row, row + target_.width, argb);
    });
}

void Raster::SetClip(const PixelRect* rect) {
    clip_ = {0, 0, target_.width, target_.height};
    if (!rect) return;
    const int x0 = std::clamp(rect->x, 0, target_.width), y0 = std::clamp(rect->y, 0, target_.height);
    const int x1 = std::clamp(rect->x + std::max(0, rect->w), x0, target_.width);
    const int y1 = std::clamp(rect->y + std::max(0, rect->h), y0, target_.height);
    clip_ = {x0, y0, x1 - x0, y1 - y0};
}

void Raster::Draw(const RasterTexture* texture, std::span<const Vertex> vertices, std::span<const int> indices) {
    if (!target_.pixels || clip_.w <= 0 || clip_.h <= 0) return;
    if (texture && (!texture->pixels || texture->width <= 0 || texture->height <= 0)) return;
    const int count = int(vertices.size());
    auto valid = [&](const int* at, int n) {
        for (int i = 0; i < n; ++i)
            if (at[i] < 0 || at[i] >= count) return false;
        return true;
    };
    if (indices.empty()) {
        for (int i = 0; i + 3 <= count; i += 3) Triangle(texture, vertices[i], vertices[i + 1], vertices[i + 2]);
        return;
    }
    size_t i = 0;
    for (; i + 6 <= indices.size(); i += 6) {
        const int* six = indices.data() + i;
        if (valid(six, 6) && TryRect(texture, vertices, six)) continue;
        for (int t = 0; t < 6; t += 3)
            if (valid(six + t, 3)) Triangle(texture, vertices[six[t]], vertices[six[t + 1]], vertices[six[t + 2]]);
    }
    for (; i + 3 <= indices.size(); i += 3) {
        const int* three = indices.data() + i;
        if (valid(three, 3)) Triangle(texture, vertices[three[0]], vertices[three[1]], vertices[three[2]]);
    }
}

// TryRect in steps: MatchRect finds the rectangle, SnapRect its pixels, then FillRect (no
// texture) or SampleColumns and CompositeRect draw it. The steps are forced inline: one
// call of TryRect a quad, as before the split.

// Two triangles that make one rectangle: its four corners by side and its one colour.
struct Raster::RectQuad {
    const Vertex* left = nullptr;
    const Vertex* right = nullptr;
    const Vertex* top = nullptr;
    const Vertex* bottom = nullptr;
    uint32_t color = 0;
    bool finite = true; // false: a corner or coordinate is not finite, nothing to draw
};

// Whether the six indices are two triangles of one axis-aligned rectangle of one colour
// whose u follows x alone and v follows y alone; if so, `quad` is that rectangle.
[[gnu::always_inline]] inline bool Raster::MatchRect(std::span<const Vertex> vertices, const int* six, RectQuad& quad) {
    // The two triangles must share exactly two corners, and those must be opposite corners
    // of a rectangle whose other two corners are the triangles' remaining ones.
    int shared[2], sharedCount = 0, other2 = -1;
    for (int k = 3; k < 6; ++k) {
        const bool inFirst = six[k] == six[0] || six[k] == six[1] || six[k] == six[2];
        if (inFirst && sharedCount < 2)
            shared[sharedCount++] = six[k];
        else if (!inFirst)
            other2 = six[k];
        else
            return false;
    }
    if (sharedCount != 2 || other2 < 0 || shared[0] == shared[1]) return false;
    int other1 = -1;
    for (int k = 0; k < 3; ++k)
        if (six[k] != shared[0] && six[k] != shared[1]) other1 = six[k];
    if (other1 < 0 || other1 == other2) return false;
    const Vertex& s0 = vertices[size_t(shared[0])];
    const Vertex& s1 = vertices[size_t(shared[1])];
    const Vertex& o1 = vertices[size_t(other1)];
    const Vertex& o2 = vertices[size_t(other2)];
    const uint32_t color = VertexArgb(s0);
    if (VertexArgb(s1) != color || VertexArgb(o1) != color || VertexArgb(o2) != color) return false;
    auto near = [](float a, float b, float eps) { return std::fabs(a - b) <= eps; };
    if (near(s0.x, s1.x, kSameEdge) || near(s0.y, s1.y, kSameEdge)) return false;
    // Each other corner takes its x from one shared corner and its y from the other, and
    // with them that corner's u and v, so that u follows x alone and v follows y alone.
    auto corner = [&](const Vertex& o, const Vertex& xFrom, const Vertex& yFrom) {
        return near(o.x, xFrom.x, kSameEdge) && near(o.y, yFrom.y, kSameEdge) && near(o.u, xFrom.u, kSameUv) &&
               near(o.v, yFrom.v, kSameUv);
    };
    const bool fits = (corner(o1, s0, s1) && corner(o2, s1, s0)) || (corner(o1, s1, s0) && corner(o2, s0, s1));
    if (!fits) return false;
    quad.color = color;
    quad.finite = std::isfinite(s0.x + s0.y + s1.x + s1.y + s0.u + s0.v + s1.u + s1.v);
    const bool s0Left = s0.x < s1.x, s0Top = s0.y < s1.y;
    quad.left = s0Left ? &s0 : &s1;
    quad.right = s0Left ? &s1 : &s0;
    quad.top = s0Top ? &s0 : &s1;
    quad.bottom = s0Top ? &s1 : &s0;
    return true;
}

// A rectangle's corners snapped down to whole pixels (x0 .. y1) and the pixels of it inside
// the clip (px0 <= x < px1, py0 <= y < py1).
struct Raster::RectPixels {
    float x0, x1, y0, y1;
    int px0, px1, py0, py1;
    bool Empty() const { return px0 >= px1 || py0 >= py1; }
};

// Corners snap down to whole pixels, as SDL's software renderer places them: a picture
// covers the same pixels it always did, and interface edges stay crisp.
[[gnu::always_inline]] inline Raster::RectPixels Raster::SnapRect(const RectQuad& quad, const PixelRect& clip) {
    RectPixels r{};
    r.x0 = std::floor(std::clamp(quad.left->x, -kFarthest, kFarthest));
    r.x1 = std::floor(std::clamp(quad.right->x, -kFarthest, kFarthest));
    r.y0 = std::floor(std::clamp(quad.top->y, -kFarthest, kFarthest));
    r.y1 = std::floor(std::clamp(quad.bottom->y, -kFarthest, kFarthest));
    r.px0 = std::max(clip.x, int(r.x0));
    r.px1 = std::min(clip.x + clip.w, int(r.x1));
    r.py0 = std::max(clip.y, int(r.y0));
    r.py1 = std::min(clip.y + clip.h, int(r.y1));
    return r;
}

// How a textured rectangle reads its picture: texture coordinates (in texels) at the first
// pixel centre and their step a pixel, which axes are filtered, the texel columns read and
// whether a row of texels is the source row as it stands.
struct Raster::RectSampling {
    double du, dv, u0, v0;
    bool scaleX, scaleY;
    int first, last; // texel columns the rectangle reads
    bool straight;
};

[[gnu::always_inline]] inline void Raster::FillRect(uint32_t color, const RectPixels& r) {
    const int n = r.px1 - r.px0;
    if (color >> 24 == 0) return;
    ForRows(r.py0, r.py1, [&](int y) {
        uint32_t* dst = target_.pixels + size_t(y) * size_t(target_.stride) + size_t(r.px0);
        if (color >> 24 == 255)
            std::fill(dst, dst + n, color);
        else
            BlendColorRow(dst, color, n);
    });
}

[[gnu::always_inline]] inline Raster::RectSampling Raster::SampleColumns(const RasterTexture& texture,
                                                                         const RectQuad& quad, const RectPixels& r) {
    // Texture coordinates (in texels) at each pixel centre: u by column, v by row. A picture
    // drawn at another size than its own is filtered between its four nearest texels, as
    // SDL's scaled copies are; at its own size each pixel takes its texel.
    const Vertex &left = *quad.left, &right = *quad.right, &top = *quad.top, &bottom = *quad.bottom;
    const int tw = texture.width, th = texture.height;
    const int n = r.px1 - r.px0;
    RectSampling s{};
    s.du = (double(right.u) - double(left.u)) * tw / (double(r.x1) - double(r.x0));
    s.dv = (double(bottom.v) - double(top.v)) * th / (double(r.y1) - double(r.y0));
    s.u0 = double(left.u) * tw + (double(r.px0) + 0.5 - double(r.x0)) * s.du;
    s.v0 = double(top.v) * th + (double(r.py0) + 0.5 - double(r.y0)) * s.dv;
    // Each axis on its own: an axis at the picture's own size takes each pixel's texel (a
    // reel tile keeps its width while its height changes as it turns), a scaled one is
    // filtered between the two nearest texels; rows are filtered first, then columns.
    s.scaleX = std::fabs(std::fabs(s.du) - 1.0) > kSameScale;
    s.scaleY = std::fabs(std::fabs(s.dv) - 1.0) > kSameScale;
    s.first = tw;
    s.last = 0;
    for (int i = 0; i < n; ++i) {
        if (s.scaleX) {
            int whole = 0;
            Split(s.u0 + i * s.du - 0.5, whole, weights_[size_t(i)]);
            columns_[size_t(i)] = std::clamp(whole, 0, tw - 1);
            nextColumns_[size_t(i)] = std::clamp(whole + 1, 0, tw - 1);
            std::fill_n(spread_.data() + 4 * size_t(i), 4, weights_[size_t(i)]);
        } else {
            columns_[size_t(i)] = nextColumns_[size_t(i)] = Texel(s.u0 + i * s.du, tw);
        }
        s.first = std::min(s.first, columns_[size_t(i)]);
        s.last = std::max(s.last, nextColumns_[size_t(i)]);
    }
    // Columns in order one texel apart: the texel row is the source row as it stands.
    s.straight = !s.scaleX && columns_[size_t(n - 1)] - columns_[0] == n - 1;
    return s;
}

// The row of source pixels a rectangle reads at frame row `y`, before its tint: the texel
// row as it stands, or filtered vertically and horizontally into reused buffers.
[[gnu::always_inline]] inline const uint32_t* Raster::SourceRow(const RasterTexture& texture, const RectPixels& r,
                                                                const RectSampling& s, int y) {
    const int tw = texture.width, th = texture.height;
    const int n = r.px1 - r.px0;
    const uint32_t* texels = nullptr; // the row of texels, filtered vertically when scaled
    if (s.scaleY) {
        int whole = 0;
        uint16_t fy = 0;
        Split(s.v0 + (y - r.py0) * s.dv - 0.5, whole, fy);
        const int up = std::clamp(whole, 0, th - 1), down = std::clamp(whole + 1, 0, th - 1);
        texels = texture.pixels + size_t(up) * size_t(tw);
        if (fy != 0 && up != down) {
            LerpRows(mixed_.data() + s.first, texels + s.first, texture.pixels + size_t(down) * size_t(tw) + s.first,
                     s.last - s.first + 1, fy);
            texels = mixed_.data();
        }
    } else {
        texels = texture.pixels + size_t(Texel(s.v0 + (y - r.py0) * s.dv, th)) * size_t(tw);
    }
    if (s.straight) return texels + columns_[0];
    if (s.scaleX)
        LerpColumns(row_.data(), texels, columns_.data(), nextColumns_.data(), spread_.data(), n);
    else
        for (int i = 0; i < n; ++i) row_[size_t(i)] = texels[columns_[size_t(i)]];
    return row_.data();
}

[[gnu::always_inline]] inline void Raster::CompositeRect(const RasterTexture& texture, uint32_t color,
                                                         const RectPixels& r, const RectSampling& s) {
    const int n = r.px1 - r.px0;
    if (mixed_.size() < size_t(texture.width)) mixed_.resize(size_t(texture.width));
    ForRows(r.py0, r.py1, [&](int y) {
        uint32_t* dst = target_.pixels + size_t(y) * size_t(target_.stride) + size_t(r.px0);
        const uint32_t* src = SourceRow(texture, r, s, y);
        if (texture.opaque && color == kWhite) {
            std::memcpy(dst, src, size_t(n) * 4);
            return;
        }
        if (color != kWhite) {
            for (int i = 0; i < n; ++i) row_[size_t(i)] = ModulateArgb(src[i], color);
            src = row_.data();
        }
        CompositeRow(dst, src, n);
    });
}

bool Raster::RectOf(std::span<const Vertex> vertices, const int* six, const PixelRect& clip, ScaledQuad& out,
                    uint32_t& color) {
    for (int k = 0; k < 6; ++k)
        if (six[k] < 0 || size_t(six[k]) >= vertices.size()) return false;
    RectQuad quad;
    if (!MatchRect(vertices, six, quad) || !quad.finite) return false;
    color = quad.color;
    const RectPixels r = SnapRect(quad, clip);
    if (r.Empty()) return false;
    out.fullW = int(r.x1 - r.x0);
    out.fullH = int(r.y1 - r.y0);
    out.ox = r.px0 - int(r.x0);
    out.oy = r.py0 - int(r.y0);
    out.w = r.px1 - r.px0;
    out.h = r.py1 - r.py0;
    out.px0 = r.px0;
    out.py0 = r.py0;
    out.left = quad.left->u;
    out.right = quad.right->u;
    out.top = quad.top->v;
    out.bottom = quad.bottom->v;
    out.x0 = quad.left->x;
    out.x1 = quad.right->x;
    out.y0 = quad.top->y;
    out.y1 = quad.bottom->y;
    return true;
}

bool Raster::ScaledRect(const RasterTexture& texture, std::span<const Vertex> vertices, const int* six,
                        const PixelRect& clip, ScaledQuad& out) {
    uint32_t color = 0;
    if (!RectOf(vertices, six, clip, out, color)) return false;
    const double du = (double(out.right) - double(out.left)) * texture.width / double(out.fullW);
    const double dv = (double(out.bottom) - double(out.top)) * texture.height / double(out.fullH);
    return std::fabs(std::fabs(du) - 1.0) > kSameScale || std::fabs(std::fabs(dv) - 1.0) > kSameScale;
}

void Raster::FilterRect(const RasterTexture& texture, std::span<const Vertex> vertices, const int* six,
                        const PixelRect& clip, uint32_t* out) {
    RectQuad quad;
    if (!MatchRect(vertices, six, quad)) return;
    const RectPixels r = SnapRect(quad, clip);
    const int n = r.px1 - r.px0;
    if (n <= 0) return;
    if (columns_.size() < size_t(n)) {
        columns_.resize(size_t(n));
        nextColumns_.resize(size_t(n));
        weights_.resize(size_t(n));
        row_.resize(size_t(n));
        spread_.resize(4 * size_t(n));
    }
    if (mixed_.size() < size_t(texture.width)) mixed_.resize(size_t(texture.width));
    const RectSampling s = SampleColumns(texture, quad, r);
    for (int y = r.py0; y < r.py1; ++y)
        std::memcpy(out + size_t(y - r.py0) * size_t(n), SourceRow(texture, r, s, y), size_t(n) * 4);
}

bool Raster::TryRect(const RasterTexture* texture, std::span<const Vertex> vertices, const int* six) {
    RectQuad quad;
    if (!MatchRect(vertices, six, quad)) return false;
    if (!quad.finite) return true; // a rectangle, with nothing to draw
    const RectPixels pixels = SnapRect(quad, clip_);
    ++rects_;
    if (pixels.Empty()) return true;
    if (!texture) {
        FillRect(quad.color, pixels);
        return true;
    }
    if (!HasRows(pixels.py0, pixels.py1)) return true;
    CompositeRect(*texture, quad.color, pixels, SampleColumns(*texture, quad, pixels));
    return true;
}

void Raster::Triangle(const RasterTexture* texture, const Vertex& a, const Vertex& b, const Vertex& c) {
    const Vertex* p[3] = {&a, &b, &c};
    int64_t X[3], Y[3];
    for (int i = 0; i < 3; ++i) {
        if (!std::isfinite(p[i]->x) || !std::isfinite(p[i]->y) || !std::isfinite(p[i]->u) || !std::isfinite(p[i]->v))
            return;
        X[i] = std::llround(double(std::clamp(p[i]->x, -kFarthest, kFarthest)) * double(kSub));
        Y[i] = std::llround(double(std::clamp(p[i]->y, -kFarthest, kFarthest)) * double(kSub));
    }
    int64_t area = (X[1] - X[0]) * (Y[2] - Y[0]) - (Y[1] - Y[0]) * (X[2] - X[0]);
    if (area == 0) return;
    if (area < 0) {
        std::swap(p[1], p[2]);
        std::swap(X[1], X[2]);
        std::swap(Y[1], Y[2]);
        area = -area;
    }
    ++triangles_;
    const int64_t minY = std::min({Y[0], Y[1], Y[2]}), maxY = std::max({Y[0], Y[1], Y[2]});
    const int64_t minX = std::min({X[0], X[1], X[2]}), maxX = std::max({X[0], X[1], X[2]});
    const int py0 = int(std::max<int64_t>(clip_.y, FloorDiv(minY, kSub)));
    const int py1 = int(std::min<int64_t>(clip_.y + clip_.h, CeilDiv(maxY, kSub) + 1));
    const int clipX0 = int(std::max<int64_t>(clip_.x, FloorDiv(minX, kSub)));
    const int clipX1 = int(std::min<int64_t>(clip_.x + clip_.w, CeilDiv(maxX, kSub) + 1));
    if (py0 >= py1 || clipX0 >= clipX1) return;

    // Edge i runs from corner i to corner i+1; inside is where every edge function is
    // positive. A centre exactly on an edge belongs to the triangle when the edge is a left
    // or top one, so a pixel on an edge two triangles share is drawn by one of them.
    struct Edge {
        int64_t dx, dy, px, py, least;
    } edges[3];
    for (int i = 0; i < 3; ++i) {
        const int j = (i + 1) % 3;
        Edge& e = edges[i];
        e.dx = X[j] - X[i];
        e.dy = Y[j] - Y[i];
        e.px = X[i];
        e.py = Y[i];
        const bool leftOrTop = e.dy < 0 || (e.dy == 0 && e.dx > 0);
        e.least = leftOrTop ? 0 : 1;
    }

    // Attributes as planes over the pixel: texel coordinates and, when the corners differ,
    // the colour channels.
    const double fx[3] = {double(X[0]) / kSub, double(X[1]) / kSub, double(X[2]) / kSub};
    const double fy[3] = {double(Y[0]) / kSub, double(Y[1]) / kSub, double(Y[2]) / kSub};
    const double det = (fx[1] - fx[0]) * (fy[2] - fy[0]) - (fx[2] - fx[0]) * (fy[1] - fy[0]);
    struct Plane {
        double at0 = 0, ddx = 0, ddy = 0;
        double At(double x, double y) const { return at0 + ddx * x + ddy * y; }
    };
    auto plane = [&](double f0, double f1, double f2) {
        Plane pl;
        pl.ddx = ((f1 - f0) * (fy[2] - fy[0]) - (f2 - f0) * (fy[1] - fy[0])) / det;
        pl.ddy = ((f2 - f0) * (fx[1] - fx[0]) - (f1 - f0) * (fx[2] - fx[0])) / det;
        pl.at0 = f0 - pl.ddx * fx[0] - pl.ddy * fy[0];
        return pl;
    };
    const int tw = texture ? texture->width : 1, th = texture ? texture->height : 1;
    const Plane pu = plane(double(p[0]->u) * tw, double(p[1]->u) * tw, double(p[2]->u) * tw);
    const Plane pv = plane(double(p[0]->v) * th, double(p[1]->v) * th, double(p[2]->v) * th);
    const uint32_t color = VertexArgb(*p[0]);
    const bool flat = VertexArgb(*p[1]) == color && VertexArgb(*p[2]) == color;
    Plane pc[4];
    if (!flat) {
        const uint8_t Vertex::*channel[4] = {&Vertex::r, &Vertex::g, &Vertex::b, &Vertex::a};
        for (int k = 0; k < 4; ++k)
            pc[k] = plane(double(p[0]->*channel[k]), double(p[1]->*channel[k]), double(p[2]->*channel[k]));
    }

    ForRows(py0, py1, [&](int y) {
        const int64_t cy = int64_t(y) * kSub + kHalf;
        int64_t from = clipX0, to = clipX1 - 1;
        for (const Edge& e : edges) {
            // dx * (cy - py) - dy * (cx - px) >= least, solved for the centre cx.
            const int64_t k = e.dx * (cy - e.py) + e.dy * e.px;
            const int64_t a = -e.dy;
            const int64_t need = e.least - k;
            if (a > 0) {
                from = std::max(from, CeilDiv(CeilDiv(need, a) - kHalf, kSub));
            } else if (a < 0) {
                to = std::min(to, FloorDiv(FloorDiv(need, a) - kHalf, kSub));
            } else if (need > 0) {
                from = to + 1;
            }
        }
        if (from > to) return;
        uint32_t* row = target_.pixels + size_t(y) * size_t(target_.stride);
        const double yc = double(y) + 0.5;
        double tu = pu.At(double(from) + 0.5, yc), tv = pv.At(double(from) + 0.5, yc);
        for (int64_t x = from; x <= to; ++x, tu += pu.ddx, tv += pv.ddx) {
            const double xc = double(x) + 0.5;
            uint32_t tint = color;
            if (!flat) {
                uint8_t ch[4];
                for (int k = 0; k < 4; ++k) ch[k] = uint8_t(std::clamp(std::lround(pc[k].At(xc, yc)), 0L, 255L));
                tint = PackArgb(ch[0], ch[1], ch[2], ch[3]);
            }
            uint32_t src = tint;
            if (texture) {
                const uint32_t t = texture->pixels[size_t(Texel(tv, th)) * size_t(tw) + size_t(Texel(tu, tw))];
                if (t < 0x01000000u) continue; // a transparent texel stays so under any tint
                src = tint == kWhite ? t : ModulateArgb(t, tint);
            }
            Put(row[x], src);
        }
    });
}

} // namespace Goldrift
