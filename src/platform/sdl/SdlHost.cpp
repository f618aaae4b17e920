#include "platform/sdl/SdlHost.h"

#include <array>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <unistd.h>
#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include "platform/Log.h"
#include "platform/audio/RecordingAudio.h"
#include "platform/sdl/SdlInternal.h"

namespace Goldrift {

namespace {

class SdlDevice final : public IDevice {
public:
    // `openLinks` false (pictures drawn offscreen): a link is checked and logged, not opened,
    // so a script that presses RATE US in `goldrift shot` starts no browser.
    SdlDevice(const IRenderer& renderer, bool openLinks) : renderer_(renderer), openLinks_(openLinks) {}
    glm::ivec2 ScreenSize() const override {
        glm::ivec2 s(0);
        renderer_.OutputSize(s.x, s.y);
        return s;
    }
    DeviceType Type() const override {
#ifdef __EMSCRIPTEN__
        // A page on a touch screen is played in the hand.
        if (EM_ASM_INT({ return navigator.maxTouchPoints > 0 ? 1 : 0; })) return DeviceType::Handheld;
#endif
        std::string_view p = SDL_GetPlatform();
        if (p == "Android" || p == "iOS" || SDL_IsTablet()) return DeviceType::Handheld;
        return DeviceType::Desktop;
    }
    NetworkReachability Reachability() const override {
#ifdef __EMSCRIPTEN__
        // What the browser knows: online or not (a page sees no network interfaces).
        return EM_ASM_INT({ return navigator.onLine ? 1 : 0; }) ? NetworkReachability::ReachableViaLocalAreaNetwork
                                                                : NetworkReachability::NotReachable;
#else
        return HostNetworkReachability();
#endif
    }
    RuntimePlatform Platform() const override {
        std::string_view p = SDL_GetPlatform();
        if (p == "Linux") return RuntimePlatform::LinuxPlayer;
        if (p == "Windows") return RuntimePlatform::WindowsPlayer;
        if (p == "Mac OS X") return RuntimePlatform::OSXPlayer;
        if (p == "Android") return RuntimePlatform::Android;
        if (p == "iOS") return RuntimePlatform::IPhonePlayer;
        if (p == "Emscripten") return RuntimePlatform::WebGLPlayer;
        return RuntimePlatform::Unknown;
    }
    bool OpenUrl(std::string_view url) override {
#ifdef __EMSCRIPTEN__
        // The page opens links in a new tab (the game's own tab keeps playing).
        if (!IsOpenableUrl(url)) return false;
        const std::string text(url);
        EM_ASM({ window.open(UTF8ToString($0), "_blank", "noopener"); }, text.c_str());
        return true;
#endif
        if (openLinks_) return OpenUrlWithSystemOpener(url);
        if (!IsOpenableUrl(url)) return false;
        Log::Write("link not opened offscreen: " + std::string(url));
        return true;
    }

private:
    const IRenderer& renderer_;
    bool openLinks_;
};

class SdlHostImpl final : public SdlHost {
public:
    // Members are destroyed only after this body, which would be after SDL_Quit, so the objects
    // that use SDL are reset by hand first. The device refers to the renderer and goes before it;
    // the SDL renderer draws into the surface or window and goes before those. The null checks
    // matter because Init can stop at any stage.
    ~SdlHostImpl() override {
        device_.reset();
        renderer_.reset();
        sdlAudio_.reset();
        if (sdlRenderer_) SDL_DestroyRenderer(sdlRenderer_);
        if (surface_) SDL_FreeSurface(surface_);
        if (window_) SDL_DestroyWindow(window_);
        TTF_Quit();
        IMG_Quit();
        SDL_Quit();
    }

    bool Init(const SdlHostOptions& o, std::string& error) {
        if (!o.window && !std::getenv("SDL_VIDEODRIVER")) setenv("SDL_VIDEODRIVER", "offscreen", 0);
        if (SDL_Init(SDL_INIT_EVENTS) != 0) {
            error = SDL_GetError();
            return false;
        }
        if (o.window) {
            if (!StartWindowVideo(error)) return false;
        } else if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            // Offscreen drawing needs no video driver; key names and events still work.
        }
        IMG_Init(IMG_INIT_PNG);
        if (TTF_Init() != 0) {
            error = std::string("cannot start fonts: ") + TTF_GetError();
            return false;
        }
        if (o.window) {
            SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
#ifdef __EMSCRIPTEN__
            // The page's canvas: sized by the page's style, drawn at the device's pixel ratio
            // (SDL follows the style on every resize); keys only while the canvas has focus.
            SDL_SetHint(SDL_HINT_EMSCRIPTEN_KEYBOARD_ELEMENT, "#canvas");
#endif
            window_ = SDL_CreateWindow(o.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, o.width,
                                       o.height, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
            if (!window_) {
                error = std::string("cannot open a window: ") + SDL_GetError();
                return false;
            }
            sdlRenderer_ =
                SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | (o.vsync ? SDL_RENDERER_PRESENTVSYNC : 0));
            if (!sdlRenderer_) sdlRenderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
        } else {
            // A plain memory surface and the software renderer: the same pixels on every machine.
            surface_ = SDL_CreateRGBSurfaceWithFormat(0, o.width, o.height, 32, SDL_PIXELFORMAT_ARGB8888);
            if (!surface_) {
                error = std::string("cannot make a surface: ") + SDL_GetError();
                return false;
            }
            sdlRenderer_ = SDL_CreateSoftwareRenderer(surface_);
        }
        if (!sdlRenderer_) {
            error = std::string("cannot make a renderer: ") + SDL_GetError();
            return false;
        }
        std::vector<std::string> fontDirs = o.fontDirs;
        // Where Debian's packages put the faces, for a game run from its source tree.
        for (const char* dir : {"/usr/share/fonts/opentype/league-spartan", "/usr/share/fonts/truetype/lato",
                                "/usr/share/fonts/truetype/dejavu"})
            fontDirs.push_back(dir);
        renderer_ = std::make_unique<SdlRenderer>(sdlRenderer_, std::move(fontDirs), surface_);
        if (o.audioCapture) {
            // A recording never plays out loud: SDL's dummy driver, or the disk one if asked.
            const char* driver = SDL_getenv("SDL_AUDIODRIVER");
            if (!driver || (std::string(driver) != "disk" && std::string(driver) != "dummy"))
                SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
        }
        if (o.audio || o.audioCapture) {
            sdlAudio_ = std::make_unique<SdlAudio>(o.audioCapture);
            if (!sdlAudio_->Ok()) sdlAudio_.reset();
        }
        if (!sdlAudio_) fallbackAudio_ = std::make_unique<RecordingAudio>();
        device_ = std::make_unique<SdlDevice>(*renderer_, o.window);
        fingers_.fill(kNoFinger);
        return true;
    }

    // Video for a window a player can see. Left to itself SDL probes every driver it has,
    // and with no display it settles on its offscreen one: the game then runs in a window
    // nobody sees, for ever. So only the drivers whose display is named in the environment
    // are tried, each on its own (SDL 2 takes one name at a time), unless SDL_VIDEODRIVER
    // picks one.
    static bool StartWindowVideo(std::string& error) {
#ifdef __EMSCRIPTEN__
        // The browser's canvas is the only display there is.
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) return true;
        error = std::string("cannot start video: ") + SDL_GetError();
        return false;
#endif
        const char* chosen = std::getenv("SDL_VIDEODRIVER");
        if (chosen && *chosen) {
            if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) return true;
            error = std::string("cannot start video (SDL_VIDEODRIVER=") + chosen + "): " + SDL_GetError();
            return false;
        }
        auto set = [](const char* name) {
            const char* v = std::getenv(name);
            return v && *v;
        };
        // Wayland's default socket needs no WAYLAND_DISPLAY.
        const char* runtime = std::getenv("XDG_RUNTIME_DIR");
        std::error_code ec;
        const bool wayland =
            set("WAYLAND_DISPLAY") ||
            (runtime && *runtime && std::filesystem::exists(std::filesystem::path(runtime) / "wayland-0", ec));
        std::vector<std::pair<const char*, std::string>> drivers; // SDL's own order, with the display
        if (set("DISPLAY")) drivers.emplace_back("x11", std::string("DISPLAY=") + std::getenv("DISPLAY"));
        if (wayland) drivers.emplace_back("wayland", "Wayland");
        if (drivers.empty()) {
            error =
                "no display to open the game's window on (DISPLAY and WAYLAND_DISPLAY are not set); "
                "`goldrift shot` draws the game without one";
            return false;
        }
        std::string tried;
        for (const auto& [driver, display] : drivers) {
            SDL_SetHint(SDL_HINT_VIDEODRIVER, driver);
            if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) return true;
            tried += (tried.empty() ? "" : ", ") + display + " (" + SDL_GetError() + ")";
        }
        error = "cannot open the game's window: no display answers at " + tried;
        return false;
    }

    IRenderer& Renderer() override { return *renderer_; }
    void Leave() override {
        if (window_) SDL_HideWindow(window_);
        SDL_PauseAudio(1);
        SDL_PumpEvents(); // the window system hears of it now
    }
    IAudio& Audio() override { return sdlAudio_ ? static_cast<IAudio&>(*sdlAudio_) : *fallbackAudio_; }
    IDevice& Device() override { return *device_; }
    bool AudioDevice() const override { return sdlAudio_ != nullptr; }
    bool AdvanceAudio(double seconds) override { return sdlAudio_ && sdlAudio_->Advance(seconds); }
    std::vector<int16_t> CapturedAudio(double seconds, int& rate, int& channels) override {
        if (!sdlAudio_ || !sdlAudio_->Capturing()) return {};
        rate = sdlAudio_->Rate();
        channels = sdlAudio_->Channels();
        return sdlAudio_->Captured(size_t(std::llround(seconds * rate)));
    }
    void PauseAudio(bool paused) override {
        if (sdlAudio_) sdlAudio_->Pause(paused);
    }
    void ToggleFullscreen() override {
        if (!window_) return;
        const bool full = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
        SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
    }
    double Seconds() const override {
        return double(SDL_GetPerformanceCounter()) / double(SDL_GetPerformanceFrequency());
    }

    // Drains the whole queue, even after a quit request, so events queued behind it still reach
    // the sink. Either callback may be empty; its events are then dropped.
    bool PollEvents(const EventSink& sink) override {
        SDL_Event e;
        bool running = true;
        while (SDL_PollEvent(&e)) {
            switch (e.type) {
            case SDL_QUIT: running = false; break;
            case SDL_KEYDOWN:
            case SDL_KEYUP:
                // Holding a key makes SDL send repeated key-downs; only the first press and the
                // release pass.
                if (!e.key.repeat && sink.key)
                    sink.key(KeyInput{KeyName(SDL_GetKeyName(e.key.keysym.sym)), e.type == SDL_KEYDOWN});
                break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP:
                // Touches come as finger events; SDL's mouse copies of them are dropped.
                if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || !sink.pointer) break;
                sink.pointer(PointerInput{e.type == SDL_MOUSEBUTTONDOWN ? PointerPhase::Down : PointerPhase::Up,
                                          kMousePointerId, WindowPoint(float(e.button.x), float(e.button.y))});
                break;
            case SDL_MOUSEMOTION:
                if (e.motion.which == SDL_TOUCH_MOUSEID || !sink.pointer) break;
                sink.pointer(PointerInput{PointerPhase::Move, kMousePointerId,
                                          WindowPoint(float(e.motion.x), float(e.motion.y))});
                break;
            case SDL_FINGERDOWN:
            case SDL_FINGERMOTION:
            case SDL_FINGERUP: {
                if (!sink.pointer) break;
                // Only a touch-down may claim a slot. Motion or release of a finger that never got
                // one, such as an eleventh, gives -1 and is skipped.
                int id = FingerIndex(e.tfinger.fingerId, e.type == SDL_FINGERDOWN);
                if (id < 0) break;
                int w = 0, h = 0;
                renderer_->OutputSize(w, h);
                // Finger positions are fractions of the window from its top-left corner, so they
                // scale straight to output pixels: on a 720-pixel-high output, y 0.25 becomes 720
                // - 180 = 540.
                glm::vec2 p(e.tfinger.x * float(w), float(h) - e.tfinger.y * float(h));
                PointerPhase phase = e.type == SDL_FINGERDOWN ? PointerPhase::Down
                                     : e.type == SDL_FINGERUP ? PointerPhase::Up
                                                              : PointerPhase::Move;
                // The slot is freed before the callback runs, but `id` still names the finger that
                // was lifted.
                if (e.type == SDL_FINGERUP) fingers_[size_t(id)] = kNoFinger;
                sink.pointer(PointerInput{phase, id, p});
                break;
            }
            default: break;
            }
        }
        return running;
    }

private:
    static constexpr SDL_FingerID kNoFinger = -1;

    // Window coordinates (top-left origin, window units) to screen pixels (bottom-left origin).
    glm::vec2 WindowPoint(float x, float y) const {
        int w = 0, h = 0, ww = 0, wh = 0;
        renderer_->OutputSize(w, h);
        if (window_) SDL_GetWindowSize(window_, &ww, &wh);
        float sx = ww > 0 ? float(w) / float(ww) : 1.0f, sy = wh > 0 ? float(h) / float(wh) : 1.0f;
        return {x * sx, float(h) - y * sy};
    }

    // Small, stable pointer ids for SDL's arbitrary finger ids.
    int FingerIndex(SDL_FingerID finger, bool allocate) {
        for (size_t i = 0; i < fingers_.size(); ++i)
            if (fingers_[i] == finger) return int(i);
        if (!allocate) return -1;
        for (size_t i = 0; i < fingers_.size(); ++i) {
            if (fingers_[i] == kNoFinger) {
                fingers_[i] = finger;
                return int(i);
            }
        }
        return -1;
    }

    SDL_Window* window_ = nullptr;
    // Set only when there is no window; it holds the pixels that the software renderer draws.
    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* sdlRenderer_ = nullptr;
    std::unique_ptr<SdlRenderer> renderer_;
    std::unique_ptr<SdlAudio> sdlAudio_;
    std::unique_ptr<RecordingAudio> fallbackAudio_;
    std::unique_ptr<SdlDevice> device_;
    std::array<SDL_FingerID, 10> fingers_{};
};

} // namespace

std::unique_ptr<SdlHost> SdlHost::Create(const SdlHostOptions& options, std::string& error) {
    auto host = std::make_unique<SdlHostImpl>();
    // On failure the host is destroyed on return, which releases whatever Init had already made.
    if (!host->Init(options, error)) return nullptr;
    return host;
}

namespace {
// SDL's own allocation functions, saved so that the counting ones can forward to them. The count
// is atomic because SDL also allocates on threads of its own, such as the audio thread.
struct SdlMemory {
    SDL_malloc_func malloc = nullptr;
    SDL_calloc_func calloc = nullptr;
    SDL_realloc_func realloc = nullptr;
    SDL_free_func free = nullptr;
    std::atomic<uint64_t> count{0};
};
// SDL takes plain function pointers, so the lambdas below cannot capture anything and reach the
// shared state through this function.
SdlMemory& Memory() {
    static SdlMemory m;
    return m;
}
} // namespace

void CountSdlAllocations() {
    SdlMemory& m = Memory();
    // A second call would save the counting functions as the originals, and each allocation would
    // then call itself without end.
    if (m.malloc) return;
    SDL_GetMemoryFunctions(&m.malloc, &m.calloc, &m.realloc, &m.free);
    // The counting functions hand everything to the original ones, so memory taken before
    // counting started is freed the same way.
    SDL_SetMemoryFunctions(
        [](size_t n) {
            ++Memory().count;
            return Memory().malloc(n);
        },
        [](size_t a, size_t b) {
            ++Memory().count;
            return Memory().calloc(a, b);
        },
        [](void* p, size_t n) {
            // A resize counts as an allocation too; frees are not counted.
            ++Memory().count;
            return Memory().realloc(p, n);
        },
        [](void* p) { Memory().free(p); });
}

// A running total that is never reset, and 0 until counting starts; the cost of a frame is the
// difference between two readings.
uint64_t SdlAllocationCount() { return Memory().count.load(); }

bool IsKnownKeyName(std::string_view name) {
    // The copy supplies the terminating zero that SDL needs and a string_view may lack.
    std::string n(name);
    return !n.empty() && SDL_GetKeyFromName(n.c_str()) != SDLK_UNKNOWN;
}

bool SavePng(const ImageRgba& image, const std::string& path, std::string& error) {
    if (image.width <= 0 || image.height <= 0) {
        error = "empty image";
        return false;
    }
    // The surface borrows the image's pixels instead of copying them, so they must hold width *
    // height * 4 bytes, with no padding between rows, and outlive it. The cast only satisfies
    // SDL's signature; saving just reads them.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(image.pixels.data()), image.width,
                                                        image.height, 32, image.width * 4, SDL_PIXELFORMAT_RGBA32);
    if (!s) {
        error = SDL_GetError();
        return false;
    }
    // The temporary file sits beside the target, so the rename stays within one file system and
    // readers see either the old file or the complete new one. Process 4242 writes shot.png as
    // shot.png.4242.tmp first.
    std::string tmp =
        path + "." + std::to_string(getpid()) + ".tmp"; // one per writer: parallel runs may write the same file
    bool ok = IMG_SavePNG(s, tmp.c_str()) == 0;
    // The message is fetched before the surface is freed, as later SDL calls may replace it.
    if (!ok) error = IMG_GetError();
    SDL_FreeSurface(s);
    if (!ok) {
        std::remove(tmp.c_str());
        return false;
    }
    std::error_code ec;
    std::filesystem::rename(tmp, path, ec);
    if (ec) {
        error = ec.message();
        std::remove(tmp.c_str());
        return false;
    }
    return true;
}

// `image` is left untouched unless both decoding and conversion succeed.
bool LoadPng(const std::string& path, ImageRgba& image, std::string& error) {
    SDL_Surface* s = IMG_Load(path.c_str());
    if (!s) {
        error = IMG_GetError();
        return false;
    }
    // The file may be palette, grey or RGB; converting gives four bytes per pixel in R, G, B, A
    // order, the layout SavePng also uses.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(s);
    if (!rgba) {
        error = SDL_GetError();
        return false;
    }
    image.width = rgba->w;
    image.height = rgba->h;
    image.pixels.resize(size_t(rgba->w) * size_t(rgba->h) * 4);
    SDL_LockSurface(rgba);
    for (int y = 0; y < rgba->h; ++y) {
        // Rows are copied one at a time because a surface row may be padded: its pitch can exceed
        // width * 4, while the image's rows are tightly packed.
        std::memcpy(&image.pixels[size_t(y) * size_t(rgba->w) * 4],
                    static_cast<uint8_t*>(rgba->pixels) + size_t(y) * size_t(rgba->pitch), size_t(rgba->w) * 4);
    }
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    return true;
}

} // namespace Goldrift
