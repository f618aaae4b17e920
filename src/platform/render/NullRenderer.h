#pragma once
// The headless renderer: draws nothing, but hands out texture ids with plausible sizes and
// keeps the last frame's draw calls so tests can check geometry without a display.
#include <map>
#include <string>

#include "platform/render/Renderer.h"

namespace Goldrift {

class NullRenderer final : public IRenderer {
public:
    struct DrawCall {
        TextureId texture = 0;
        std::vector<Vertex> vertices;
        std::vector<int> indices;
        bool clipped = false;
        PixelRect clip;
    };
    struct TextureRecord {
        std::string source; // file path, or the text for text textures
        int width = 0, height = 0;
        bool text = false;
    };

    NullRenderer(int width, int height) : width_(width), height_(height) {}
    void Resize(int width, int height) {
        width_ = width;
        height_ = height;
    }
    // When off, draw calls are counted but not kept (benchmarks).
    void SetRecording(bool on) { recording_ = on; }

    void OutputSize(int& width, int& height) const override {
        width = width_;
        height = height_;
    }
    Texture LoadImage(std::string_view path, int width, int height) override;
    Texture CreateText(const TextRequest& request) override;
    void DestroyTexture(TextureId id) override { textures_.erase(id); }
    void BeginFrame(Color clear) override;
    void SetClip(const PixelRect* rect) override;
    void Draw(TextureId texture, std::span<const Vertex> vertices, std::span<const int> indices) override;
    void EndFrame() override {}
    bool ReadPixels(ImageRgba&) override { return false; }

    const std::vector<DrawCall>& Draws() const { return draws_; }
    size_t DrawCount() const { return drawCount_; }
    Color LastClear() const { return clear_; }
    const std::map<TextureId, TextureRecord>& Textures() const { return textures_; }
    const TextureRecord* Find(TextureId id) const;

private:
    int width_, height_;
    bool recording_ = true;
    TextureId next_ = 1;
    std::map<TextureId, TextureRecord> textures_;
    std::vector<DrawCall> draws_;
    size_t drawCount_ = 0;
    Color clear_;
    bool clipped_ = false;
    PixelRect clip_;
};

} // namespace Goldrift
