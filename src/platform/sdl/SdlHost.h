#pragma once
// The SDL side of the game: video (a window, or an offscreen software surface), the
// renderer, SDL_mixer audio, fonts, and SDL events turned into the game's own input events.
// No SDL type appears here; everything SDL stays in the .cpp files of this folder.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Device.h"
#include "platform/audio/Audio.h"
#include "platform/input/Input.h"
#include "platform/render/Renderer.h"

namespace Goldrift {

struct SdlHostOptions {
    int width = 1280, height = 720;
    bool window = false; // false: draw into an offscreen surface (shot, benchmarks)
    std::string title = "Goldrift";
    bool vsync = true;                 // window only
    bool audio = true;                 // false: record sounds instead of opening a device
    bool audioCapture = false;         // mix the sound frame by frame for AdvanceAudio (SDL's dummy driver)
    std::vector<std::string> fontDirs; // searched for fonts named without a folder
};

class SdlHost {
public:
    // Starts SDL. Null with `error` filled when no renderer can be made; a missing audio
    // device or video driver for offscreen use is logged and not fatal.
    static std::unique_ptr<SdlHost> Create(const SdlHostOptions& options, std::string& error);
    virtual ~SdlHost() = default;

    virtual IRenderer& Renderer() = 0;
    virtual IAudio& Audio() = 0;
    virtual IDevice& Device() = 0;
    // Whether sounds reach a real device (false: the recording fallback is in use).
    virtual bool AudioDevice() const = 0;
    // With audioCapture: lets the mixer run `seconds` further (false when it cannot), and
    // the interleaved 16-bit samples mixed so far, exactly `seconds` long.
    virtual bool AdvanceAudio(double seconds) = 0;
    virtual std::vector<int16_t> CapturedAudio(double seconds, int& rate, int& channels) = 0;

    struct EventSink {
        std::function<void(const PointerInput&)> pointer;
        std::function<void(const KeyInput&)> key;
    };
    // Handles the pending window-system events; false once the user asked to quit.
    virtual bool PollEvents(const EventSink& sink) = 0;
    // Holds every sound where it is (the page is hidden), or lets them go on.
    virtual void PauseAudio(bool paused) = 0;
    // Switches the window between full screen (at the desktop's size) and windowed.
    virtual void ToggleFullscreen() = 0;
    // Seconds since SDL started (the real frame clock of `play`).
    virtual double Seconds() const = 0;
    // Hides the window and pauses the sound device at once: what the player sees and hears
    // of the game ends here, before anything is put away.
    virtual void Leave() = 0;
};

// True when SDL knows a key by this name ("space", "escape", "F1", "a").
bool IsKnownKeyName(std::string_view name);

// Counts SDL's own heap allocations from now on (benchmarks: allocations per frame).
void CountSdlAllocations();
uint64_t SdlAllocationCount();

// PNG files through SDL_image. SavePng writes atomically (temporary file, then rename).
bool SavePng(const ImageRgba& image, const std::string& path, std::string& error);
bool LoadPng(const std::string& path, ImageRgba& image, std::string& error);

} // namespace Goldrift
