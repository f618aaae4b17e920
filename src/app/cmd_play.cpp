#include <algorithm>
#include <chrono>
#include <cstdio>
#include <utility>

#include <fmt/format.h>

#include "app/Commands.h"
#include "app/Scenes.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Prefs.h"
#include "platform/host/GameHost.h"
#include "platform/sdl/SdlHost.h"
#include "ui/windows/GuiController.h"

namespace Goldrift::App {

namespace {
// Taken while the program starts (before main): the start-up time runs from here.
const auto kStarted = std::chrono::steady_clock::now();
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
    services.prefs = OpenSqlitePrefs(args.prefsFile.empty() ? DefaultPrefsPath() : args.prefsFile);
    Engine engine{std::move(services)};
    RegisterAllScenes(engine, GameContext{dataDir});
    GameHost host(engine, sdl->Renderer(), sdl->Audio(), sdl->Device(), dataDir);
    if (!OpenScene(engine, std::to_string(args.scene), error)) {
        std::fprintf(stderr, "goldrift: %s\n", error.c_str());
        return 1;
    }

    bool quit = false;
    SdlHost::EventSink sink;
    sink.pointer = [&](const PointerInput& e) { host.Pointer(e); };
    sink.key = [&](const KeyInput& e) {
        // Escape closes the window on top (the game does that); with no window open it quits.
        const Zorvan::GuiController* gui = Zorvan::GuiController::Instance();
        if (e.down && e.key.View() == "escape" && (!gui || gui->HasNoPopUp())) quit = true;
        if (e.down && e.key.View() == "f11") sdl->ToggleFullscreen();
        host.Key(e);
    };
    double last = sdl->Seconds();
    bool first = true;
    while (!quit) {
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
    }
    return 0;
}

} // namespace Goldrift::App
