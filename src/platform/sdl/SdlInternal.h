#pragma once
// Backend classes shared by the files of this folder. Includes SDL: never include it
// from outside src/platform/sdl.
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_mixer.h>
#include <SDL_ttf.h>

#include <array>
#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "platform/audio/Audio.h"
#include "platform/render/RasterFrame.h"
#include "platform/render/Renderer.h"

namespace Goldrift {

// Draws with SDL_RenderGeometry on a hardware renderer. On a software one it draws the
// frame itself with Raster (SDL's software triangles go through a temporary surface each,
// several times slower) into the offscreen `target` surface when there is one (32-bit
// ARGB), or into a frame of its own that EndFrame copies to the window in one piece; up to
// eight threads draw it (GOLDRIFT_RASTER_THREADS=N says how many).
class SdlRenderer final : public IRenderer {
public:
    SdlRenderer(SDL_Renderer* renderer, std::vector<std::string> fontDirs, SDL_Surface* target = nullptr);
    ~SdlRenderer() override;
    SdlRenderer(const SdlRenderer&) = delete;
    SdlRenderer& operator=(const SdlRenderer&) = delete;

    void OutputSize(int& width, int& height) const override;
    Texture LoadImage(std::string_view path, int width, int height) override;
    Texture CreateText(const TextRequest& request) override;
    void DestroyTexture(TextureId id) override;
    void BeginFrame(Color clear) override;
    void SetClip(const PixelRect* rect) override;
    void Draw(TextureId texture, std::span<const Vertex> vertices, std::span<const int> indices) override;
    void EndFrame() override;
    bool ReadPixels(ImageRgba& out) override;
    // True when this renderer draws the frames itself (SDL's renderer is a software one).
    bool DrawsItself() const { return software_; }

private:
    struct TextureEntry {
        SDL_Texture* sdl = nullptr; // hardware renderer
        int width = 0, height = 0;
        std::vector<uint32_t> pixels; // software: 0xAARRGGBB, rows packed
        bool opaque = false;          // software: every pixel's alpha is 255
    };
    Texture Adopt(SDL_Surface* surface);
    bool CopyPixels(SDL_Surface* surface, TextureEntry& entry);
    void FreeEntry(TextureEntry& entry);
    TTF_Font* Font(std::string_view name, FontRole role, int pixelSize, bool bold, int ring);
    std::string FontPath(std::string_view name, FontRole role, bool bold) const;
    void Complain(const std::string& what);

    SDL_Renderer* renderer_;
    std::vector<std::string> fontDirs_;
    std::map<TextureId, TextureEntry> textures_;
    // Entries of destroyed textures, reused for new ones: text that changes every frame makes
    // and destroys a texture each time, and should not cost a heap allocation for it.
    std::vector<decltype(textures_)::node_type> spareTextures_;
    TextureId next_ = 1;
    std::map<std::string, SDL_Point, std::less<>> svgSizes_;
    std::map<std::tuple<std::string, FontRole, int, bool, int>, TTF_Font*> fonts_; // ring: outline width
    std::vector<uint32_t> lookBuffer_; // an outlined text's finish, before it goes to its surface
    std::set<std::string, std::less<>> complained_;
    std::string textBuffer_;
    // The software path: the frame drawn on, and where it goes.
    bool software_ = false;
    SDL_Surface* target_ = nullptr;       // the offscreen surface drawn on directly, or nullptr
    std::vector<uint32_t> frame_;         // the frame when there is no target surface
    SDL_Texture* frameTexture_ = nullptr; // streaming copy of frame_ for the window
    int frameWidth_ = 0, frameHeight_ = 0;
    bool framed_ = false; // a frame has begun
    std::unique_ptr<RasterFrame> raster_;
};

class SdlAudio final : public IAudio {
public:
    // Opens the default device; Ok() tells whether that worked. `capture`: mix in small
    // blocks that the caller paces and records (goldrift shot --audio).
    explicit SdlAudio(bool capture = false);
    ~SdlAudio() override;
    SdlAudio(const SdlAudio&) = delete;
    SdlAudio& operator=(const SdlAudio&) = delete;
    bool Ok() const { return open_; }
    // Pauses every channel where it is, or resumes them.
    void Pause(bool paused);

    using IAudio::CreateClip;
    using IAudio::Play;
    AudioClip LoadClip(std::string_view path) override;
    AudioClip CreateClip(std::string_view name, std::span<const float> samples, int rate, int channels) override;
    VoiceId Play(const AudioClip& clip, float volume, bool loop, float pan) override;
    void Stop(VoiceId voice) override;
    void SetVolume(VoiceId voice, float volume) override;
    bool IsPlaying(VoiceId voice) const override;

    // Capture: the device stays paused except while Advance lets it mix `seconds` more.
    bool Capturing() const { return capture_ && deviceId_ != 0; }
    bool Advance(double seconds);
    // What was mixed so far, exactly `frames` frames (cut, or padded with silence).
    std::vector<int16_t> Captured(size_t frames);
    int Rate() const { return rate_; }
    int Channels() const { return channels_; }

    // A channel's gain, moved sample by sample towards its target (the mixer's own fades
    // run on the wall clock and click in recordings stepped frame by frame).
    struct Gain {
        std::atomic<float> target{1.0f};
        std::atomic<float> slew{1.0f}; // largest change a sample
        std::atomic<bool> reset{true}; // jump to the target (a new play)
        std::atomic<bool> stopping{false};
        std::atomic<bool> silent{false}; // stopping and faded out: may be halted
        std::atomic<float> left{1.0f};   // the play's pan (PanGainsOf), set before it starts
        std::atomic<float> right{1.0f};
        float gain = 1.0f; // the audio thread's
        int channels = 2;
    };

private:
    struct Clip {
        Mix_Chunk* chunk = nullptr;
        std::vector<uint8_t> pcm; // owned samples of generated clips
    };
    bool Current(VoiceId voice, int& channel) const;
    // Halts the channels whose stop has faded out.
    void Sweep() const;
    static void PostMix(void* self, Uint8* stream, int len);

    bool open_ = false;
    bool capture_ = false;
    SDL_AudioDeviceID deviceId_ = 0;
    int rate_ = 44100, channels_ = 2;
    std::vector<Clip> clips_; // index = id - 1
    std::map<std::string, AudioClip, std::less<>> files_;
    std::vector<uint32_t> serials_; // per mixer channel: the play it carries
    uint32_t nextSerial_ = 1;
    std::array<Gain, 32> gains_;
    std::mutex captureLock_;
    std::vector<int16_t> captured_;
    std::atomic<size_t> capturedFrames_{0};
    size_t wantedFrames_ = 0;
    double wantedSeconds_ = 0;
};

} // namespace Goldrift
