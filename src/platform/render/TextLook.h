#pragma once
// The finish of an outlined or logo text (TextEffect), made from two renderings of its glyphs:
// the fill, and a ring round their contours. Plain C++, so the look is tested without SDL.
#include <cstdint>

#include "platform/render/Renderer.h"

namespace Goldrift {

// Pixels 0xAARRGGBB, rows `stride` pixels apart.
struct ArgbView {
    const uint32_t* pixels = nullptr;
    int width = 0, height = 0, stride = 0;
};

// How wide the ring round the glyphs is at `pixelSize` (0 for Plain): about a fourteenth of
// the size for outlined numbers, a twelfth for the logo, at least one pixel.
int TextRingWidth(TextEffect effect, int pixelSize);

// Writes the finished text into `out` (ring.width x ring.height, packed rows): the fill's
// coverage (its alpha) centred over the ring's. Outline: white over black. Logo: a gradient
// from pale gold at the top of the glyphs to deep orange at their foot, the upper half
// lighter with a sharp edge at the middle (the shine), over a dark brown ring.
void ComposeTextLook(TextEffect effect, ArgbView fill, ArgbView ring, uint32_t* out);

} // namespace Goldrift
