#pragma once
// The drawing interface the scene renderer talks to: textures by path and pixel size, text
// textures, batches of textured coloured triangles in screen pixels, clear, read back.
// The SDL backend draws; the headless one records what it was asked to draw.
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "platform/render/Color.h"

namespace Goldrift {

using TextureId = uint32_t; // 0: no texture (draw the vertex colours alone)

struct Texture {
    TextureId id = 0;
    int width = 0, height = 0; // pixels
    explicit operator bool() const { return id != 0; }
};

// One vertex in screen pixels (origin top-left, y down), byte colour, texture coordinates
// in 0..1. Laid out like the SDL backend's vertex so a batch passes through uncopied.
struct Vertex {
    float x = 0, y = 0;
    uint8_t r = 255, g = 255, b = 255, a = 255;
    float u = 0, v = 0;
};

// A pixel rectangle, origin top-left.
struct PixelRect {
    int x = 0, y = 0, w = 0, h = 0;
    friend bool operator==(const PixelRect&, const PixelRect&) = default;
};

// Horizontal alignment of wrapped text lines.
enum class TextAlign { Left, Center, Right };

// The face a text is set in when it names no font: Body for what is read (messages, hints,
// tables), Display for titles, banners, numbers, captions and buttons.
enum class FontRole : uint8_t { Body, Display };

// How the glyphs are finished. Plain: white, tinted by the vertex colour. Outline: white
// inside a black ring about a fourteenth of the size wide (the tint leaves the ring black), for
// numbers standing on pictures. Logo: the title's own colours (a gold gradient with a shine
// across its upper half, a dark brown ring), drawn with a white tint.
enum class TextEffect : uint8_t { Plain, Outline, Logo };

// What a text texture is made of. `font` is a font file path or name (empty: the role's face).
struct TextRequest {
    std::string_view font;
    int pixelSize = 16;
    std::string_view text; // UTF-8; '\n' breaks lines
    int wrapWidth = 0;     // pixels; 0: break only at '\n'
    TextAlign align = TextAlign::Left;
    bool bold = false;
    FontRole role = FontRole::Body;
    TextEffect effect = TextEffect::Plain;
};

// RGBA pixels, 8 bits a channel, top row first.
struct ImageRgba {
    int width = 0, height = 0;
    std::vector<uint8_t> pixels;
    const uint8_t* At(int x, int y) const { return &pixels[(size_t(y) * size_t(width) + size_t(x)) * 4]; }
};

class IRenderer {
public:
    virtual ~IRenderer() = default;
    // Size of the surface drawn on, in pixels.
    virtual void OutputSize(int& width, int& height) const = 0;
    // A new texture from an image file: SVG rasterised at width x height (keeping its
    // aspect, fitted to cover the box; 0 for its own size), PNG at its own size. An empty
    // texture when the file cannot be read (logged once per path).
    virtual Texture LoadImage(std::string_view path, int width, int height) = 0;
    // A new texture with white text on transparent ground; tint it with vertex colours.
    // An empty texture for empty text or a font that cannot be opened.
    virtual Texture CreateText(const TextRequest& request) = 0;
    virtual void DestroyTexture(TextureId id) = 0;

    // Starts a frame cleared to `clear`.
    virtual void BeginFrame(Color clear) = 0;
    // Clips following draws to `rect`; nullptr draws everywhere.
    virtual void SetClip(const PixelRect* rect) = 0;
    // Draws indexed triangles with one texture (0: untextured).
    virtual void Draw(TextureId texture, std::span<const Vertex> vertices, std::span<const int> indices) = 0;
    // Shows the frame (a window presents; offscreen surfaces keep it for ReadPixels).
    virtual void EndFrame() = 0;
    // The pixels of the last finished frame; false when this backend has none.
    virtual bool ReadPixels(ImageRgba& out) = 0;
};

} // namespace Goldrift
