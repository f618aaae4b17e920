#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <thread>
#include <utility>

#include <fmt/format.h>

#include "app/Commands.h"
#include "app/Recorded.h"
#include "app/Scenes.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Prefs.h"
#include "platform/Services.h"
#include "platform/host/GameHost.h"
#include "platform/host/InputRecording.h"
#include "platform/sdl/SdlHost.h"

namespace Goldrift::App {

namespace {
// Taken while the program starts (before main): the start-up time runs from here.
const auto kStarted = std::chrono::steady_clock::now();

// Ends the process as soon as the game is left. The window goes and the sound stops first;
// then nothing is put away: every write of the store is durable when it returns, and a spin
// in flight is finished at the next start, so tearing down the scenes, the renderer's
// textures and the sound device (which kept a closed window on the screen, and the process
// running, the longer the more a sound server takes to let go) would save nothing.
[[noreturn]] void LeaveNow(SdlHost& sdl, int code) {
    sdl.Leave();
    std::fflush(nullptr);
    std::_Exit(code);
}
} // namespace

int Play(const PlayArgs& args) {
    std::string error;
    SdlHostOptions options;
    if (!ParseSize(args.size, options.width, options.height, error)) {
        std::fprintf(stderr, "goldrift: %s\n", error.c_str());
        return 1;
    }
    options.window = true;
    std::string dataDir = DataDir(args.dataDir);
    options.fontDirs = {dataDir + "/fonts"};
    auto sdl = SdlHost::Create(options, error);
    if (!sdl) {
        std::fprintf(stderr, "goldrift: %s\n", error.c_str());
        return 1;
    }
    EngineServices services;
    // --record: a fresh throwaway store unless --prefs names one, the seed and the wall clock
    // written down, and frames of a fixed step, so that `goldrift replay` repeats the session.
    const bool recording = !args.record.empty();
    std::optional<TempPrefs> temp;
    Recording header;
    ManualWallClock* clock = nullptr;
    if (recording) {
        header.seed = args.seed ? *args.seed : uint64_t(std::chrono::steady_clock::now().time_since_epoch().count());
        header.clockStart = std::chrono::floor<std::chrono::seconds>(SystemWallClock().Now());
        header.width = sdl->Device().ScreenSize().x;
        header.height = sdl->Device().ScreenSize().y;
        header.scene = std::to_string(args.scene);
        header.freshStore = args.prefsFile.empty();
        clock = &UseRecordedServices(services, header);
        if (header.freshStore) temp.emplace("goldrift-record");
    }
    const std::string prefsPath = !args.prefsFile.empty() ? args.prefsFile : temp ? temp->Path() : DefaultPrefsPath();
    services.prefs = OpenSqlitePrefs(prefsPath, PrefsAccess::OneGame);
    Engine engine{std::move(services)};
    // Broken data: the line on stderr and the error screen in the window, whatever scene was asked for.
    const std::string broken = RegisterAllScenes(engine, GameContext{dataDir});
    if (!broken.empty()) std::fprintf(stderr, "goldrift: %s\n", broken.c_str());
    GameHost host(engine, sdl->Renderer(), sdl->Audio(), sdl->Device(), dataDir);
    // From here on the game leaves as it always does (LeaveNow): a window and a sound device
    // once opened are not taken down piece by piece, not even to say a scene is unknown.
    if (!OpenScene(engine, broken.empty() ? std::to_string(args.scene) : "0", error)) {
        std::fprintf(stderr, "goldrift: %s\n", error.c_str());
        LeaveNow(*sdl, 1);
    }

    std::ofstream recordFile;
    std::optional<InputRecorder> recorder;
    if (recording) {
        recordFile.open(args.record, std::ios::binary | std::ios::trunc);
        if (!recordFile) {
            std::fprintf(stderr, "goldrift: cannot write %s\n", args.record.c_str());
            LeaveNow(*sdl, 1);
        }
        recorder.emplace(recordFile, header);
        host.Record(&*recorder);
        host.DrawEveryFrame(false);
    }

    bool quit = false;
    SdlHost::EventSink sink;
    sink.pointer = [&](const PointerInput& e) { host.Pointer(e); };
    sink.key = [&](const KeyInput& e) {
        // Escape is the game's (a phone's Back): it closes windows and goes back; the game is
        // left by the main menu's EXIT or by closing the window. The error screen of broken
        // data has nothing to go back to: there it ends the game.
        if (e.down && e.key.View() == "escape" && !broken.empty()) quit = true;
        // A recording keeps one screen size: full screen would move every later press.
        if (e.down && e.key.View() == "f11" && !recording) sdl->ToggleFullscreen();
        host.Key(e);
    };
    if (recording) {
        // Fixed steps of the recording's frame time, as many as real time has run.
        const float step = header.FrameStep();
        double last = sdl->Seconds(), owed = 0;
        while (!quit && !QuitRequested(engine) && sdl->PollEvents(sink)) {
            const double now = sdl->Seconds();
            owed = std::min(owed + std::clamp(now - last, 0.0, 0.1), 4.0 * step);
            last = now;
            bool stepped = false;
            for (; owed >= step; owed -= step, stepped = true) {
                host.Frame(step);
                SyncClock(*clock, header, recorder->Frames());
            }
            if (stepped)
                host.Draw();
            else
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            const glm::ivec2 screen = host.ScreenSize();
            if (screen.x != header.width || screen.y != header.height) {
                std::fprintf(stderr, "goldrift: the window changed size while recording; the replay keeps %dx%d\n",
                             header.width, header.height);
                header.width = screen.x, header.height = screen.y;
            }
        }
        if (!recorder->Finish()) {
            std::fprintf(stderr, "goldrift: the recording %s could not be written whole\n", args.record.c_str());
            return 1;
        }
        recordFile.close();
        temp.reset(); // the throwaway store goes with the game
        LeaveNow(*sdl, recordFile ? 0 : 1);
    }
    double last = sdl->Seconds();
    bool first = true;
    int frames = 0;
    while (!quit && !QuitRequested(engine)) {
        if (!sdl->PollEvents(sink)) break;
        double now = sdl->Seconds();
        // Real time, but a stall (a dragged window, a debugger) counts as a short frame.
        float dt = float(std::clamp(now - last, 0.0, 0.1));
        last = now;
        host.Frame(dt);
        if (std::exchange(first, false)) {
            const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - kStarted;
            Log::Debug(fmt::format("Start-up: the first frame is shown {:.0f} ms after start", took.count()));
        }
        if (++frames == args.quitAfterFrames) break;
    }
    LeaveNow(*sdl, broken.empty() ? 0 : 1);
}

} // namespace Goldrift::App
