/*
 * Estimates texture sizes from the request alone and files a record of each texture under a rising
 * id, where Find can look it up until it is destroyed. Draw copies the clip state left by the last
 * SetClip into its record, so a clip has to be set before the draws it covers, and BeginFrame
 * resets both the log and the clip.
 */
#include "platform/render/NullRenderer.h"

#include <algorithm>
#include <cmath>

namespace Goldrift {

Texture NullRenderer::LoadImage(std::string_view path, int width, int height) {
    // Without a decoder the natural size is unknown; a square of the asked size stands in.
    int w = width > 0 ? width : (height > 0 ? height : 64);
    // A missing side copies the other: 0 x 32 becomes 32 x 32, and 0 x 0 becomes 64 x 64.
    int h = height > 0 ? height : w;
    TextureId id = next_++;
    textures_[id] = TextureRecord{std::string(path), w, h, false};
    return {id, w, h};
}

Texture NullRenderer::CreateText(const TextRequest& request) {
    if (request.text.empty()) return {};
    // A rough monospace estimate: enough for layout to place the label sensibly.
    int lines = 1, longest = 0, current = 0;
    for (char c : request.text) {
        if (c == '\n') {
            ++lines;
            longest = std::max(longest, current);
            current = 0;
        } else if ((static_cast<unsigned char>(c) & 0xC0) != 0x80)
            ++current; // count code points
    }
    // The last line has no line break after it, so it is measured here.
    longest = std::max(longest, current);
    int w = std::max(1, int(std::ceil(longest * request.pixelSize * 0.6f)));
    if (request.wrapWidth > 0 && w > request.wrapWidth) {
        // Counts the extra lines from the widest line only: a width of 250 wrapped at 100 adds 2
        // lines, while exactly 200 adds 1.
        lines += (w - 1) / request.wrapWidth;
        w = request.wrapWidth;
    }
    int h = int(std::ceil(lines * request.pixelSize * 1.2f));
    TextureId id = next_++;
    textures_[id] = TextureRecord{std::string(request.text), w, h, true};
    return {id, w, h};
}

void NullRenderer::BeginFrame(Color clear) {
    clear_ = clear;
    draws_.clear();
    drawCount_ = 0;
    clipped_ = false;
}

void NullRenderer::SetClip(const PixelRect* rect) {
    clipped_ = rect != nullptr;
    if (rect) clip_ = *rect;
}

void NullRenderer::Draw(TextureId texture, std::span<const Vertex> vertices, std::span<const int> indices) {
    // Counted before the recording check, so DrawCount works with recording off.
    ++drawCount_;
    if (!recording_) return;
    draws_.push_back(
        DrawCall{texture, {vertices.begin(), vertices.end()}, {indices.begin(), indices.end()}, clipped_, clip_});
}

const NullRenderer::TextureRecord* NullRenderer::Find(TextureId id) const {
    auto it = textures_.find(id);
    return it == textures_.end() ? nullptr : &it->second;
}

} // namespace Goldrift
