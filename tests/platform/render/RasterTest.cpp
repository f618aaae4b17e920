// The software rasteriser on small frames with guard pixels around them: the blend against
// the blend equation, tinting, clipping at every edge, flipped and scaled pictures, turned
// quads and shared edges, and the threaded frame (with its filtered copies) against the
// single-threaded raster.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "platform/render/Raster.h"
#include "platform/render/RasterFrame.h"

using namespace Goldrift;

namespace {

constexpr uint32_t kGuard = 0x5a5a5a5au;
constexpr uint32_t kGround = 0xff102030u;
const std::array<int, 6> kQuad = {0, 1, 3, 1, 2, 3}; // the draw list's split

int Channel(uint32_t p, int shift) { return int(p >> shift & 0xffu); }

// A frame of w x h pixels inside a border of guard pixels that nothing may touch.
struct Frame {
    static constexpr int kBorder = 3;
    int w, h, stride;
    std::vector<uint32_t> pixels;
    Frame(int width, int height)
        : w(width),
          h(height),
          stride(width + 2 * kBorder),
          pixels(size_t(stride) * size_t(height + 2 * kBorder), kGuard) {
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) At(x, y) = kGround;
    }
    uint32_t& At(int x, int y) { return pixels[size_t(y + kBorder) * size_t(stride) + size_t(x + kBorder)]; }
    RasterTarget Target() { return {&At(0, 0), w, h, stride}; }
    bool GuardsIntact() {
        for (int y = -kBorder; y < h + kBorder; ++y)
            for (int x = -kBorder; x < w + kBorder; ++x)
                if ((x < 0 || y < 0 || x >= w || y >= h) && At(x, y) != kGuard) return false;
        return true;
    }
};

// Corners bottom-left, top-left, top-right, bottom-right, as the draw list gives them.
std::array<Vertex, 4> Quad(float x0, float y0, float x1, float y1, uint32_t argb = 0xffffffffu, float u0 = 0,
                           float v0 = 0, float u1 = 1, float v1 = 1) {
    auto vertex = [&](float x, float y, float u, float v) {
        Vertex p;
        p.x = x;
        p.y = y;
        p.u = u;
        p.v = v;
        p.a = uint8_t(argb >> 24);
        p.r = uint8_t(argb >> 16);
        p.g = uint8_t(argb >> 8);
        p.b = uint8_t(argb);
        return p;
    };
    return {vertex(x0, y1, u0, v1), vertex(x0, y0, u0, v0), vertex(x1, y0, u1, v0), vertex(x1, y1, u1, v1)};
}

void DrawQuad(Raster& r, const RasterTexture* t, const std::array<Vertex, 4>& q) { r.Draw(t, q, kQuad); }

} // namespace

TEST(RasterBlend, FollowsTheBlendEquationRoundedToNearest) {
    // dst = src * a + dst * (1 - a), alpha a + dstA * (1 - a): SDL's blend mode BLEND.
    const uint32_t dsts[] = {0xff000000u, 0xffffffffu, 0xff804020u, 0xff10e0c0u, 0x80406080u};
    const uint32_t srcs[] = {0x01ffffffu, 0x40ff0000u, 0x80123456u, 0xc0ffffffu, 0xfe00ff00u};
    for (uint32_t d : dsts) {
        for (uint32_t s : srcs) {
            const uint32_t out = BlendArgb(d, s);
            const double a = double(s >> 24) / 255.0;
            for (int shift : {16, 8, 0}) {
                const double want = Channel(s, shift) * a + Channel(d, shift) * (1 - a);
                EXPECT_NEAR(Channel(out, shift), want, 0.5001) << std::hex << d << " " << s << " shift " << shift;
            }
            const double wantA = 255 * a + Channel(d, 24) * (1 - a);
            EXPECT_NEAR(Channel(out, 24), wantA, 0.5001) << std::hex << d << " " << s;
            if (d >> 24 == 255) {
                EXPECT_EQ(out >> 24, 255u) << "an opaque frame stays opaque";
            }
        }
    }
}

TEST(RasterBlend, RowsBlendEachPixelAsOne) {
    // A row drawn at its own size, pixels taken in pairs: every pairing of transparent,
    // half-transparent and opaque texels over varied ground, each pixel as BlendArgb has it.
    const uint32_t texels[] = {0x00ffffffu, 0x40ff0000u, 0x80123456u, 0xffc0a080u, 0xfe00ff00u, 0x01ffffffu,
                               0x00000000u, 0xffffffffu, 0xc0ffffffu, 0x00abcdefu, 0xff000000u, 0x80808080u};
    constexpr int n = int(std::size(texels));
    const RasterTexture t{texels, n, 1};
    for (int pass = 0; pass < 2; ++pass) { // the row from 0 and from 1: pairs fall differently
        Frame f(n + 1, 1);
        uint32_t ground[n + 1];
        for (int x = 0; x <= n; ++x) f.At(x, 0) = ground[x] = 0xff000000u | uint32_t(x * 0x2b1d47u);
        Raster r;
        r.SetTarget(f.Target());
        DrawQuad(r, &t, Quad(float(pass), 0, float(pass + n), 1));
        for (int i = 0; i < n; ++i)
            EXPECT_EQ(f.At(pass + i, 0), BlendArgb(ground[pass + i], texels[i])) << "pass " << pass << " texel " << i;
        EXPECT_TRUE(f.GuardsIntact());
    }
}

TEST(RasterBlend, TintsTexelsAndSkipsTransparentOnes) {
    struct Case {
        uint32_t texel, tint, want;
    } cases[] = {
        {0xffffffffu, 0xffc86432u, 0xffc86432u}, // white takes the tint
        {0xff8040ffu, 0xffff8000u, 0xff802000u}, // channel by channel, /255 rounded down
        {0xff808080u, 0x80ffffffu, BlendArgb(kGround, 0x80808080u)},
        {0x00ffffffu, 0xffffffffu, kGround}, // transparent: the ground stays
        {0xffffffffu, 0x00ffffffu, kGround}, // a transparent tint too
    };
    for (const Case& c : cases) {
        Frame f(1, 1);
        Raster r;
        r.SetTarget(f.Target());
        const RasterTexture t{&c.texel, 1, 1};
        DrawQuad(r, &t, Quad(0, 0, 1, 1, c.tint));
        EXPECT_EQ(f.At(0, 0), c.want) << std::hex << c.texel << " x " << c.tint;
    }
}

TEST(RasterClip, PaintsExactlyTheQuadWithinClipAndFrame) {
    constexpr int W = 12, H = 9;
    struct Case {
        float x0, y0, x1, y1;
        bool clipped;
        PixelRect clip;
    } cases[] = {
        {2, 2, 6, 5, false, {}},
        {-5, 3, 4, 6, false, {}}, // off the left edge
        {8, 1, 30, 4, false, {}},
        {3, -10, 7, 2, false, {}}, // right, top
        {1, 6, 5, 40, false, {}},
        {-20, -20, 40, 40, false, {}}, // bottom, all round
        {0, 0, W, H, false, {}},
        {0, 0, W, H, true, {3, 2, 4, 5}},
        {0, 0, W, H, true, {-4, -4, 6, 6}},
        {0, 0, W, H, true, {8, 5, 20, 20}}, // clip past edges
        {2.7f, 1.2f, 9.9f, 7.5f, true, {4, 0, 3, 9}},
        {1, 1, 5, 5, true, {6, 6, 0, 0}},
    };
    for (const Case& c : cases) {
        for (bool textured : {false, true}) {
            Frame f(W, H);
            Raster r;
            r.SetTarget(f.Target());
            if (c.clipped) r.SetClip(&c.clip);
            const uint32_t red = 0xffff0000u;
            const RasterTexture t{&red, 1, 1};
            DrawQuad(r, textured ? &t : nullptr, Quad(c.x0, c.y0, c.x1, c.y1, 0xffff0000u));
            EXPECT_TRUE(f.GuardsIntact()) << c.x0 << "," << c.y0 << " " << c.x1 << "," << c.y1;
            // Corners snap down to whole pixels; the clip cuts what is left.
            int x0 = int(std::floor(c.x0)), y0 = int(std::floor(c.y0)), x1 = int(std::floor(c.x1)),
                y1 = int(std::floor(c.y1));
            if (c.clipped) {
                x0 = std::max(x0, c.clip.x);
                y0 = std::max(y0, c.clip.y);
                x1 = std::min(x1, c.clip.x + c.clip.w);
                y1 = std::min(y1, c.clip.y + c.clip.h);
            }
            for (int y = 0; y < H; ++y)
                for (int x = 0; x < W; ++x) {
                    const bool in = x >= x0 && x < x1 && y >= y0 && y < y1;
                    ASSERT_EQ(f.At(x, y), in ? red : kGround)
                        << "pixel " << x << "," << y << " of quad " << c.x0 << "," << c.y0 << " " << c.x1 << "," << c.y1
                        << (textured ? " textured" : " plain");
                }
        }
    }
}

TEST(RasterPicture, CopiesAtItsOwnSizeFlipsAndFiltersWhenScaled) {
    const uint32_t A = 0xffff0000u, B = 0xff0000ffu, C = 0xff00ff00u, D = 0xffffffffu;
    const uint32_t texels[4] = {A, B, C, D}; // 2 x 2: A B over C D
    const RasterTexture t{texels, 2, 2};
    struct Case {
        float u0, v0, u1, v1;
        uint32_t want[4]; // the 2 x 2 pixels drawn, row by row
    } cases[] = {
        {0, 0, 1, 1, {A, B, C, D}},
        {1, 0, 0, 1, {B, A, D, C}}, // flipped across
        {0, 1, 1, 0, {C, D, A, B}}, // flipped upside down
        {1, 1, 0, 0, {D, C, B, A}},
    };
    for (const Case& c : cases) {
        Frame f(4, 4);
        Raster r;
        r.SetTarget(f.Target());
        DrawQuad(r, &t, Quad(1.4f, 1.9f, 3.4f, 3.9f, 0xffffffffu, c.u0, c.v0, c.u1, c.v1)); // snaps to 1..3
        const uint32_t got[4] = {f.At(1, 1), f.At(2, 1), f.At(1, 2), f.At(2, 2)};
        for (int i = 0; i < 4; ++i) EXPECT_EQ(got[i], c.want[i]) << "uv " << c.u0 << "," << c.v0 << " pixel " << i;
        EXPECT_EQ(f.At(0, 0), kGround);
        EXPECT_EQ(f.At(3, 3), kGround);
    }
    // Black to white across two texels, drawn four pixels wide: the ends keep the texels,
    // the middle pixels are a quarter and three quarters of the way.
    const uint32_t ramp[2] = {0xff000000u, 0xffffffffu};
    const RasterTexture rt{ramp, 2, 1};
    Frame f(4, 1);
    Raster r;
    r.SetTarget(f.Target());
    DrawQuad(r, &rt, Quad(0, 0, 4, 1));
    const int want[4] = {0, 64, 191, 255};
    for (int x = 0; x < 4; ++x) EXPECT_NEAR(Channel(f.At(x, 0), 8), want[x], 1) << "pixel " << x;
}

TEST(RasterPicture, ScaledPicturesFollowTheFourTexelFilter) {
    // A 7 x 5 picture of varied, partly transparent texels drawn at a table of sizes: each
    // axis at its own size takes its texel, a scaled one is filtered between the two nearest
    // texels. Every pixel is checked against that filter worked out in floating point.
    constexpr int tw = 7, th = 5;
    uint32_t texels[tw * th];
    for (int i = 0; i < tw * th; ++i) {
        const uint32_t alpha = i % 5 == 0 ? 0u : i % 3 == 0 ? 0x80u : 0xffu;
        texels[i] = alpha << 24 | uint32_t(i * 0x3a71c5u & 0xffffffu);
    }
    const RasterTexture t{texels, tw, th};
    auto texel = [&](int x, int y, int shift) {
        return double(Channel(texels[std::clamp(y, 0, th - 1) * tw + std::clamp(x, 0, tw - 1)], shift));
    };
    const int sizes[][2] = {{7, 5}, {7, 9}, {7, 3}, {12, 5}, {4, 5}, {12, 9}, {5, 3}, {13, 4}, {3, 11}};
    for (const auto& size : sizes) {
        const int w = size[0], h = size[1];
        Frame f(w, h);
        Raster r;
        r.SetTarget(f.Target());
        DrawQuad(r, &t, Quad(0, 0, float(w), float(h)));
        EXPECT_TRUE(f.GuardsIntact());
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                // Texel coordinates of the pixel centre, texel centres at whole numbers.
                const double u = (x + 0.5) * tw / w - 0.5, v = (y + 0.5) * th / h - 0.5;
                const int x0 = w == tw ? x : int(std::floor(u)), y0 = h == th ? y : int(std::floor(v));
                const double fx = w == tw ? 0 : u - x0, fy = h == th ? 0 : v - y0;
                uint32_t want = 0;
                for (int shift = 0; shift < 32; shift += 8) {
                    const double top = texel(x0, y0, shift) * (1 - fx) + texel(x0 + 1, y0, shift) * fx;
                    const double bottom = texel(x0, y0 + 1, shift) * (1 - fx) + texel(x0 + 1, y0 + 1, shift) * fx;
                    want |= uint32_t(std::lround(top * (1 - fy) + bottom * fy)) << shift;
                }
                const uint32_t got = f.At(x, y);
                if (want >> 24 == 0) continue; // a nearly transparent texel may go either way
                const uint32_t expected = BlendArgb(kGround, want);
                for (int shift = 0; shift < 32; shift += 8)
                    EXPECT_NEAR(Channel(got, shift), Channel(expected, shift), 3)
                        << w << "x" << h << " pixel " << x << "," << y << " shift " << shift;
            }
        }
    }
}

TEST(RasterTriangles, TurnedQuadCoversItsAreaAndSharedEdgesBlendOnce) {
    constexpr int N = 40;
    for (float angle : {0.3f, 0.785398f, 1.2f}) {
        Frame f(N, N);
        Raster r;
        r.SetTarget(f.Target());
        // A 20 x 20 square turned about a pixel centre, half transparent: a pixel
        // blended twice (on the diagonal both triangles share) would come out darker.
        const float c = N / 2.0f + 0.5f, h = 10, cs = std::cos(angle), sn = std::sin(angle);
        std::array<Vertex, 4> q = Quad(0, 0, 1, 1, 0x80ffffffu);
        const float dxs[4] = {-h, -h, h, h}, dys[4] = {h, -h, -h, h};
        for (int i = 0; i < 4; ++i) {
            q[size_t(i)].x = c + dxs[i] * cs - dys[i] * sn;
            q[size_t(i)].y = c + dxs[i] * sn + dys[i] * cs;
        }
        DrawQuad(r, nullptr, q);
        EXPECT_TRUE(f.GuardsIntact());
        const uint32_t once = BlendArgb(kGround, 0x80ffffffu);
        int covered = 0;
        for (int y = 0; y < N; ++y)
            for (int x = 0; x < N; ++x) {
                const uint32_t p = f.At(x, y);
                if (p == kGround) continue;
                ASSERT_EQ(p, once) << "pixel " << x << "," << y << " at angle " << angle;
                ++covered;
            }
        EXPECT_NEAR(covered, 400, 25) << "angle " << angle; // the edges cross pixel centres
        EXPECT_EQ(f.At(N / 2, N / 2), once);
        EXPECT_EQ(f.At(0, 0), kGround);
    }
}

TEST(RasterTriangles, OffTheFrameAndDegenerateOnesWriteNothingOutside) {
    Frame f(8, 8);
    Raster r;
    r.SetTarget(f.Target());
    const uint32_t white = 0xffffffffu;
    const RasterTexture t{&white, 1, 1};
    Vertex v[3];
    const float shapes[][6] = {
        {-50, -50, 60, 4, 3, 70},        // huge, over every edge
        {2, 2, 2, 2, 2, 2},              // a point
        {1, 1, 5, 5, 9, 9},              // a line
        {1e30f, 0, 0, 1e30f, 5, 5},      // far away
        {-1e9f, -1e9f, 1e9f, 0, 0, 1e9f} // covering everything from far away
    };
    for (const auto& s : shapes) {
        for (int i = 0; i < 3; ++i) {
            v[i].x = s[2 * i];
            v[i].y = s[2 * i + 1];
            v[i].u = float(i) * 3.5f - 2; // outside 0..1: clamped
            v[i].v = 0.5f;
        }
        r.Draw(&t, v, {});
        EXPECT_TRUE(f.GuardsIntact()) << s[0] << "," << s[1];
    }
    EXPECT_EQ(f.At(0, 0), white);
    EXPECT_EQ(f.At(7, 7), white);
}

TEST(RasterFrameTest, ThreadsDrawTheSamePictureAsOne) {
    constexpr int W = 97, H = 71;
    std::vector<uint32_t> texels(size_t(13 * 11));
    for (size_t i = 0; i < texels.size(); ++i) texels[i] = uint32_t(i * 2654435761u) | (i % 3 ? 0x80000000u : 0u);
    const RasterTexture t{texels.data(), 13, 11};
    std::vector<Vertex> vertices;
    std::vector<int> indices;
    srand(7);
    for (int k = 0; k < 40; ++k) {
        const float x = float(rand() % 120 - 10), y = float(rand() % 90 - 10);
        auto q = Quad(x, y, x + float(rand() % 60 + 1) + 0.3f, y + float(rand() % 50 + 1) + 0.6f,
                      0xff000000u | uint32_t(rand()) | (k % 2 ? 0x00ffffffu : 0u));
        if (k % 5 == 0) q[2].x += 7; // not a rectangle: two triangles
        const int base = int(vertices.size());
        vertices.insert(vertices.end(), q.begin(), q.end());
        for (int i : kQuad) indices.push_back(base + i);
    }
    const PixelRect clip{5, 7, 80, 50};
    auto draw = [&](auto& r) {
        r.Draw(&t, std::span<const Vertex>(vertices).first(80), std::span<const int>(indices).first(120));
        r.SetClip(&clip);
        r.Draw(&t, std::span<const Vertex>(vertices).subspan(80), std::span<const int>(indices).subspan(120));
        r.Draw(nullptr, std::span<const Vertex>(vertices).first(8), std::span<const int>(indices).first(12));
    };
    Frame one(W, H);
    Raster single;
    single.SetTarget(one.Target());
    single.Clear(kGround);
    // Indices in the second half count from its own first vertex.
    for (size_t i = 120; i < indices.size(); ++i) indices[i] -= 80;
    draw(single);
    for (int threads : {1, 3, 4}) {
        Frame many(W, H);
        RasterFrame frame(threads);
        frame.Begin(many.Target(), kGround);
        draw(frame);
        frame.Finish();
        EXPECT_TRUE(many.GuardsIntact());
        EXPECT_EQ(many.pixels, one.pixels) << threads << " threads";
    }
}

TEST(RasterFrameTest, PicturesStandingStillAreDrawnFromFilteredCopiesWithTheSamePixels) {
    constexpr int W = 97, H = 71;
    std::vector<uint32_t> ground(size_t(20 * 16)), texels(size_t(40 * 30));
    for (size_t i = 0; i < ground.size(); ++i) ground[i] = uint32_t(i * 2246822519u) | 0xff000000u;
    for (size_t i = 0; i < texels.size(); ++i) texels[i] = uint32_t(i * 2654435761u) | (i % 3 ? 0x80000000u : 0u);
    const RasterTexture back{ground.data(), 20, 16, true};
    const RasterTexture t{texels.data(), 40, 30};
    // An opaque picture over the whole frame (and past it), then scaled ones: tinted, flipped,
    // part off the frame, one at its own size, one not a rectangle.
    const std::vector<std::array<Vertex, 4>> quads = {Quad(-3.5f, -2.2f, 101.0f, 75.0f),
                                                      Quad(10.3f, 5.6f, 67.4f, 46.1f, 0xc0ff8040u),
                                                      Quad(60.0f, 30.0f, 118.0f, 90.0f, 0xffffffffu, 1, 0, 0, 1),
                                                      Quad(3, 40, 43, 70), Quad(-20.0f, 30.0f, 40.0f, 80.0f)};
    auto draw = [&](auto& r) {
        r.Draw(&back, quads[0], kQuad);
        for (size_t k = 1; k < quads.size(); ++k) r.Draw(&t, quads[k], kQuad);
        auto turned = Quad(20, 20, 50, 40);
        turned[2].x += 9;
        r.Draw(&t, turned, kQuad);
    };
    auto reference = [&] {
        Frame f(W, H);
        Raster single;
        single.SetTarget(f.Target());
        single.Clear(kGround);
        draw(single);
        return f.pixels;
    };
    for (int threads : {1, 3}) {
        RasterFrame frame(threads);
        for (int n = 1; n <= 4; ++n) {
            if (n == 4) { // the texture's storage holds another picture now
                for (uint32_t& p : texels) p = ~p;
                frame.Forget(texels.data());
            }
            Frame f(W, H);
            frame.Begin(f.Target(), kGround);
            draw(frame);
            frame.Finish();
            EXPECT_TRUE(f.GuardsIntact());
            EXPECT_EQ(f.pixels, reference()) << threads << " threads, frame " << n;
            // Copies are made on a picture's second frame: the background and three scaled ones.
            EXPECT_EQ(frame.CopiesDrawn(), n == 1 || n == 4 ? size_t(n == 4) : size_t(4)) << "frame " << n;
        }
        for (uint32_t& p : texels) p = ~p;
    }
}
