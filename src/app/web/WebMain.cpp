// The game in a browser page: the lobby and machines of the desktop game on the SDL backend,
// drawn into the page's canvas at the device's pixel ratio, one frame per animation frame of
// the page, with the player's store kept in the browser. web/page.js is the page's side.
#include <emscripten.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>

#include <fmt/format.h>

#include "app/Scenes.h"
#include "app/ScriptActions.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/host/GameHost.h"
#include "platform/host/ShownObjects.h"
#include "platform/sdl/SdlHost.h"
#include "platform/web/WebPage.h"
#include "player/SlotPlayer.h"
#include "slot/PendingSpin.h"
#include "slot/SlotController.h"
#include "ui/hud/SlotMenuController.h"

namespace {

using namespace Goldrift;

constexpr const char* kDataDir = "/data"; // where the page's data package unpacks

// Everything the page's frames and hooks reach, made once and kept for the page's life.
struct WebGame {
    std::unique_ptr<SdlHost> sdl;
    std::unique_ptr<Engine> engine;
    std::unique_ptr<GameHost> host;
    SdlHost::EventSink sink;
    double last = 0;
    bool drawn = false;
    bool hidden = false;
    std::string objects; // the last objects() answer, read by the page
    std::string player;  // the last player() answer
    std::string hookError;
    uint64_t frames = 0;
};

void Frame(void* arg) {
    auto& game = *static_cast<WebGame*>(arg);
    game.sdl->PollEvents(game.sink);
    const double now = game.sdl->Seconds();
    // Real time, but a long gap (the tab was in the background) counts as a short frame.
    const float dt = float(std::clamp(now - game.last, 0.0, 0.1));
    game.last = now;
    game.host->Frame(dt);
    ++game.frames;
    if (!game.drawn) {
        game.drawn = true;
        Web::FirstFrameShown();
    }
}

} // namespace

extern "C" {

// The shown objects as the shot script's `objects` step writes them, in canvas pixels (the
// page turns them into CSS pixels).
EMSCRIPTEN_KEEPALIVE const char* goldrift_web_objects(void* arg) {
    auto& game = *static_cast<WebGame*>(arg);
    game.objects = ShownObjectsJson(ShownObjects(*game.engine, game.host->ScreenSize()));
    return game.objects.c_str();
}

// The player's coins; -1 before there is a player.
EMSCRIPTEN_KEEPALIVE int goldrift_web_balance(void* arg) {
    const Zorvan::SlotPlayer* player = Zorvan::SlotPlayer::Instance(*static_cast<WebGame*>(arg)->engine);
    return player ? player->Coins() : -1;
}

// The player and the machine's spin as JSON: coins, total bet, level, free spins, whether a
// spin runs, whether auto-play is on, the spins the machine has started, the win the HUD shows for the last spin (with
// the bonus wheel's prize), and the record of the spin being paid (the store's, null between spins).
EMSCRIPTEN_KEEPALIVE const char* goldrift_web_player(void* arg) {
    auto& game = *static_cast<WebGame*>(arg);
    const Zorvan::SlotPlayer* player = Zorvan::SlotPlayer::Instance(*game.engine);
    const Zorvan::SlotController* slot = Zorvan::SlotController::Instance(*game.engine);
    if (!player) return "null";
    IPrefs& prefs = game.engine->Prefs();
    const std::string pending = prefs.GetString(Zorvan::PendingSpin::kKey);
    const auto* hud = slot ? dynamic_cast<const Zorvan::SlotMenuController*>(slot->SMenu()) : nullptr;
    game.player = fmt::format(
        R"({{"coins":{},"totalBet":{},"level":{},"freeSpins":{},"spinning":{},"autoPlay":{},"spins":{},)"
        R"("win":{},"pending":{}}})",
        player->Coins(), player->TotalBet(), player->Level(), player->FreeSpins(), slot && slot->SpinRoutineRunning(),
        slot && slot->auto_, slot ? slot->spinCount : 0, hud ? hud->winCoins : 0, pending.empty() ? "null" : pending);
    return game.player.c_str();
}

// The page was hidden (another tab, the phone locked) or shown again: the frames stop with
// the page's animation frames, and the sound is held until it shows again.
EMSCRIPTEN_KEEPALIVE void goldrift_web_visibility(void* arg, int hidden) {
    auto& game = *static_cast<WebGame*>(arg);
    if (game.hidden == (hidden != 0)) return;
    game.hidden = hidden != 0;
    game.sdl->PauseAudio(game.hidden);
    if (game.hidden) {
        emscripten_pause_main_loop();
    } else {
        game.last = game.sdl->Seconds();
        emscripten_resume_main_loop();
    }
}

// Runs the machine hook `name` as a winning pay-table entry does (the shot script's `hook`
// step, for tests and pictures: "StartFortuneWheel" brings up the wheel); "" when it ran,
// else what was wrong.
EMSCRIPTEN_KEEPALIVE const char* goldrift_web_hook(void* arg, const char* name) {
    auto& game = *static_cast<WebGame*>(arg);
    std::string error;
    game.hookError = App::RunScriptHook(*game.engine, name, error) ? "" : error;
    return game.hookError.c_str();
}

// Frames the game has stepped since the page started.
EMSCRIPTEN_KEEPALIVE double goldrift_web_frames(void* arg) { return double(static_cast<WebGame*>(arg)->frames); }

} // extern "C"

int main() {
    // The console shows what went wrong, not the game's running commentary.
    Log::SetLevel(LogLevel::Warning);
    auto* game = new WebGame; // lives as long as the page
    std::string error;
    SdlHostOptions options;
    options.window = true;
    options.title = "GOLDRIFT";
    options.vsync = false; // the page's animation frames pace the frames already
    options.fontDirs = {std::string(kDataDir) + "/fonts"};
    game->sdl = SdlHost::Create(options, error);
    if (!game->sdl) {
        Log::Error("cannot start: " + error);
        return 1;
    }
    if (!Web::StorageAvailable())
        Log::Warning("The browser keeps no storage for this page: the coins last for this visit only");
    EngineServices services;
    services.prefs = Web::OpenBrowserPrefs(std::string(Web::kStoreDir) + "/prefs.db");
    game->engine = std::make_unique<Engine>(std::move(services));
    App::RegisterAllScenes(*game->engine, App::GameContext{kDataDir});
    game->host = std::make_unique<GameHost>(*game->engine, game->sdl->Renderer(), game->sdl->Audio(),
                                            game->sdl->Device(), kDataDir);
    if (!App::OpenScene(*game->engine, "0", error)) {
        Log::Error(error);
        return 1;
    }
    game->sink.pointer = [game](const PointerInput& e) { game->host->Pointer(e); };
    game->sink.key = [game](const KeyInput& e) { game->host->Key(e); };
    game->last = game->sdl->Seconds();
    Web::AttachGame(game);
    // Frames on the page's animation frames (0: the browser's own rate); main returns and
    // the page keeps running.
    emscripten_set_main_loop_arg(Frame, game, 0, false);
    return 0;
}
