#include "app/Scenes.h"

#include <charconv>
#include <cstdlib>
#include <filesystem>

#include <memory>
#include <vector>

#include <fmt/format.h>

#include "app/SceneServices.h"
#include "app/SceneSound.h"
#include "engine/machine/MachineLoader.h"
#include "engine/reels/SlotGroupBehavior.h"
#include "engine/reels/SlotSymbol.h"
#include "minigame/WheelTemplate.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/host/SceneRenderer.h"
#include "platform/render/Camera.h"
#include "platform/showcase/Showcase.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "player/SlotPlayer.h"
#include "slot/MachineScene.h"
#include "slot/SpinRecall.h"
#include "sound/SoundBank.h"
#include "sound/SoundMasterController.h"
#include "ui/hud/SlotHudBuilder.h"
#include "ui/loading/SceneLoader.h"
#include "ui/lobby/LobbyBuilder.h"
#include "ui/menus/StoredSoundSettings.h"
#include "ui/windows/GuiController.h"

namespace Goldrift::App {
namespace {

// The game's machines by name, for finishing a spin that an earlier run cut short.
Zorvan::MachineFinder MachinesOf(std::shared_ptr<const Zorvan::GameData> game) {
    return [game](std::string_view name) -> const Zorvan::MachineFile* {
        for (const Zorvan::MachineFile& m : game->machines)
            if (m.name == name) return &m;
        return nullptr;
    };
}

// The lobby is the game's first screen: a spin that an earlier run charged and did not pay
// in full, a wheel it left unpaid and the free spins it left are finished here, as soon as
// the player has loaded its values and before the player plays on, and told in a window.
class LobbyRecall final : public ComponentT<LobbyRecall> {
public:
    explicit LobbyRecall(Zorvan::MachineFinder machines) : machines_(std::move(machines)) {}

    void Update() override {
        Zorvan::SlotPlayer* player = Zorvan::SlotPlayer::Instance(engine());
        if (done_ || !player || !player->Loaded()) return;
        done_ = true;
        Zorvan::GuiController* gui = Zorvan::GuiController::Instance(engine());
        // A session that saves nothing (another game has the file, or it could not be read) says so.
        if (const IPrefs* store = player->SaveStore(); store && gui && !store->NotSavedReason().empty())
            gui->ShowMessage("", store->NotSavedReason(), 6.0f, nullptr);
        const Zorvan::RecallOutcome recall = Zorvan::FinishPendingSpin(*player, machines_, &engine().Random());
        if (!recall.Tells()) return;
        if (gui)
            gui->ShowMessage("", Zorvan::RecallMessage(recall), Zorvan::RecallMessageTime(recall), nullptr);
        else
            Log::Write(Zorvan::RecallMessage(recall));
    }

private:
    Zorvan::MachineFinder machines_;
    bool done_ = false;
};

// Every symbol's pictures as a reel's tiles will show them (all tiles of a machine have one
// size), and as the jump show's copy of a tile grows to twice its size, for the host to load
// with the scene: a symbol's first turn on the reels or its first win then reads no file. The
// reels make their tiles when they start, so the list is made then.
void ListTilePictures(Engine& engine, Zorvan::SlotController& controller) {
    ScenePreload& preload = ScenePreloadOf(engine);
    preload.later.clear();
    preload.listLater = [machine = Handle<Zorvan::SlotController>(&controller)](ScenePreload& p) {
        const Zorvan::SlotController* c = machine.Get();
        if (!c) return;
        const bool jumps = c->settings.winShowType == Zorvan::WinShowType::JumpSymbols;
        for (const Zorvan::SlotGroupBehavior* reel : c->slotGroupsBeh) {
            if (reel->slotSymbols.empty()) continue;
            const Zorvan::SlotSymbol* tile = reel->slotSymbols.front();
            for (const Zorvan::SlotIcon& icon : c->machine.slotIcons) {
                for (const SpritePtr& picture : {icon.iconRender, icon.addIconRender})
                    if (picture) p.later.push_back({tile->sR, picture});
                if (jumps && icon.iconRender) p.later.push_back({tile->sR, icon.iconRender, 2.0f});
            }
        }
    };
}

// The windows that open by themselves during play (wins, jackpots, levels, messages) and the
// stars of a win, as copies of their templates will show them. Menus opened by a tap load then.
void ListPlayPictures(Engine& engine, const Zorvan::SlotController& controller, const Zorvan::GuiController& gui) {
    ScenePreload& preload = ScenePreloadOf(engine);
    preload.copies.clear();
    const Canvas* popup = gui.popup.Get();
    const ObjectHandle layer = popup ? popup->sceneObject().Handle() : ObjectHandle{};
    for (const ObjectHandle& templ :
         {gui.BigWinTemplate, gui.BigDealTemplate, gui.MiniJackpotTemplate, gui.MaxiJackpotTemplate,
          gui.MegaJackpotTemplate, gui.LevelXPWindowTemplate, gui.LevelUpCongratulationTemplate,
          gui.MessageWindowTemplate, gui.NoCreditTemplate})
        if (templ) preload.copies.push_back({templ, layer});
    if (controller.particlesStars) preload.copies.push_back({controller.particlesStars, {}});
}

// The busy screen's retry: every kStoreRetrySeconds one attempt that does not wait on the
// lock; once the store is read, the scene asked for opens.
class StoreWait final : public ComponentT<StoreWait> {
public:
    StoreWait(int target, Handle<Text> reason) : target_(target), reason_(reason) {}

    void Update() override {
        waited_ += engine().Clock().unscaledDeltaTime;
        if (waited_ < kStoreRetrySeconds || !engine().HasPrefs()) return;
        waited_ = 0.0f;
        IPrefs& store = engine().Prefs();
        if (store.TryRead()) {
            engine().Scenes().LoadScene(target_);
            return;
        }
        if (Text* text = reason_.Get()) text->text = store.NotSavedReason();
    }

private:
    int target_;
    Handle<Text> reason_;
    float waited_ = 0.0f;
};

// A screen of centred lines over a plain colour, with nothing to press: the busy-store and
// broken-data screens. `line` adds one text across the screen at height `y` from the middle.
struct MessageScreen {
    MessageScreen(Engine& engine, const char* name, Color background) : engine(engine) {
        SceneObject& cam = engine.CreateObject("Main Camera");
        cam.transform().SetLocalPosition({0, 0, -10});
        cam.AddComponent<Camera>().backgroundColor = background;
        root = &engine.CreateObject(name);
        root->AddComponent<Canvas>().referenceResolution = {1280, 720};
    }
    Text& line(const char* name, float y, float height, int size, Color color, const std::string& text) const {
        SceneObject& o = engine.CreateObject(name, root);
        o.AddComponent<RectTransform>().Set({0, 0.5f}, {1, 0.5f}, {0, y}, {-120, height});
        Text& t = o.AddComponent<Text>();
        t.text = text;
        t.fontSize = size;
        t.bold = size > 30;
        t.role = t.bold ? FontRole::Display : FontRole::Body;
        t.color = color;
        t.alignment = TextAnchor::MiddleCenter;
        t.raycastTarget = false;
        return t;
    }
    Engine& engine;
    SceneObject* root = nullptr;
};

void BuildStoreBusy(Engine& engine, int target) {
    const MessageScreen screen(engine, "StoreBusyScreen", Color::Hex(0x10121e));
    screen.line("StoreBusyCaption", 150, 60, 44, Color::Hex(0xffd860), "Your saved game is busy");
    const std::string reason = engine.HasPrefs() ? engine.Prefs().NotSavedReason() : std::string();
    Text& why = screen.line("StoreBusyReason", 0, 200, 26, Color::White(), reason);
    screen.line("StoreBusyHelp", -170, 80, 22, Color::Hex(0xc8b890),
                "Your coins are safe: nothing is shown or saved until the game can read them. "
                "It opens by itself as soon as it can; closing the window ends it.");
    engine.CreateObject("StoreWait").AddComponent<StoreWait>(target, Handle<Text>(&why));
}

} // namespace

std::string RegisterGameScenes(Engine& engine, const GameContext& context) {
    auto loaded = Zorvan::LoadGame(context.dataDir + "/game.json", context.dataDir);
    if (!loaded.value) {
        const std::vector<Zorvan::LoadIssue>& errors = loaded.report.errors;
        // The rest stay in the debug log; `goldrift validate` lists them all.
        for (size_t i = 1; i < errors.size(); ++i) Log::Debug(errors[i].ToString());
        if (errors.empty()) return "the game's data cannot be read from " + context.dataDir;
        return errors.size() == 1 ? errors.front().ToString()
                                  : fmt::format("{} (and {} more: goldrift validate lists them)",
                                                errors.front().ToString(), errors.size() - 1);
    }
    auto game = std::make_shared<const Zorvan::GameData>(std::move(*loaded.value));
    SceneManager& scenes = engine.Scenes();
    // Every scene's sound, after its build: whatever a scene made gets its sounds.
    auto bank = std::make_shared<Zorvan::SoundBank>(context.dataDir, Zorvan::DefaultSoundDir(context.dataDir));
    scenes.SetAfterBuild([game, bank](Engine& e, int index) { AttachSceneSound(e, *game, *bank, index); });
    // The settings window finds the scene's sound controls: the sound master once the scene
    // has one, else the stored settings alone. SceneServices adds the store, the social
    // account and the banner to every scene.
    scenes.RegisterScene(0, "lobby", [game](Engine& e) {
        Zorvan::BuildLobby(e, *game);
        Zorvan::EnsureSoundControls(e, game->game.sound);
        SceneServices(e, *game);
        e.CreateObject("LobbyRecall").AddComponent<LobbyRecall>(MachinesOf(game));
    });
    for (size_t k = 0; k < game->machines.size(); ++k) {
        const std::string name = game->machines[k].name;
        scenes.RegisterScene(int(k) + 1, name, [game, bank, k](Engine& e) {
            const Zorvan::MachineFile& machine = game->machines[k];
            Zorvan::EnsureSceneLoader(e);
            Zorvan::MachineScene scene = Zorvan::BuildMachineScene(e, machine, game->game.player);
            // A spin interrupted on any machine of the game is finished wherever play resumes.
            scene.controller->findMachine = MachinesOf(game);
            Zorvan::MenuSettings menus;
            menus.links = game->game.links;
            menus.freeCoins = game->game.freeCoins;
            Zorvan::GuiController& gui = Zorvan::BuildSlotWindows(e, machine, menus);
            Zorvan::BuildSlotHud(e, *scene.controller, scene.lines, machine, &gui);
            // A machine's pictures are loaded before its first frame, under the loading screen.
            // (The lobby, the game's first screen, draws first and loads as it draws: it starts sooner.)
            ListTilePictures(e, *scene.controller);
            ListPlayPictures(e, *scene.controller, gui);
            ScenePreloadOf(e).due = true;
            const Zorvan::WheelClips& sounds = EnsureSoundMaster(e, *game, *bank, int(k) + 1).wheelClips;
            Zorvan::EnsureSoundControls(e, game->game.sound);
            ZorvanFW::BuildFortuneWheel(e, machine, *scene.events,
                                        {sounds.spinLoop, sounds.sectorHit, sounds.pointerTick});
            SceneServices(e, *game);
        });
    }
    return {};
}

std::string RegisterAllScenes(Engine& engine, const GameContext& context) {
    std::string error = RegisterGameScenes(engine, context);
    SceneManager& scenes = engine.Scenes();
    scenes.RegisterScene(kShowcaseSceneIndex, kShowcaseSceneName, [](Engine& e) { BuildShowcase(e); });
    if (!error.empty()) scenes.RegisterScene(0, kDataErrorSceneName, [error](Engine& e) { BuildDataError(e, error); });
    return error;
}

void BuildDataError(Engine& engine, const std::string& problem) {
    const MessageScreen screen(engine, "DataErrorScreen", Color::Hex(0x200c10));
    screen.line("DataErrorCaption", 150, 60, 44, Color::Hex(0xffd860), "The game cannot start: a data file is broken");
    screen.line("DataErrorProblem", 0, 200, 26, Color::White(), problem);
    screen.line("DataErrorHelp", -170, 80, 22, Color::Hex(0xc8b890),
                "Mend the file (goldrift validate FILE lists every problem), then start the game again. "
                "Escape or closing the window ends it.");
}

bool OpenScene(Engine& engine, const std::string& scene, std::string& error) {
    SceneManager& scenes = engine.Scenes();
    int index = -1;
    auto [p, ec] = std::from_chars(scene.data(), scene.data() + scene.size(), index);
    if (ec != std::errc() || p != scene.data() + scene.size()) index = scenes.SceneByName(scene).buildIndex;
    if (index < 0 || !scenes.HasScene(index)) {
        std::string known;
        for (const SceneInfo& info : scenes.Scenes()) {
            known += known.empty() ? "" : ", ";
            // The showcase is opened by its name; its number is the platform's own.
            known +=
                info.buildIndex == kShowcaseSceneIndex ? info.name : fmt::format("{} {}", info.buildIndex, info.name);
        }
        error = "no scene '" + scene + "' (the scenes: " + known + ")";
        return false;
    }
    // The player's values are not known yet: the game waits for them instead of showing defaults.
    if (index != kShowcaseSceneIndex && engine.HasPrefs() && engine.Prefs().Unread()) {
        scenes.RegisterScene(kStoreBusySceneIndex, kStoreBusySceneName,
                             [index](Engine& e) { BuildStoreBusy(e, index); });
        index = kStoreBusySceneIndex;
    }
    scenes.LoadScene(index);
    return true;
}

std::string DataDir(const std::string& given) {
    if (!given.empty()) return given;
    if (const char* env = std::getenv("GOLDRIFT_DATA"); env && *env) return env;
    // An installed game keeps its data beside itself: PREFIX/bin/goldrift, PREFIX/share/goldrift/data.
    std::error_code ec;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        const std::filesystem::path installed = exe.parent_path().parent_path() / "share" / "goldrift" / "data";
        if (std::filesystem::is_regular_file(installed / "game.json", ec)) return installed.lexically_normal().string();
    }
    return std::string(GOLDRIFT_SOURCE_DIR) + "/data";
}

bool ParseSize(const std::string& text, int& width, int& height, std::string& error) {
    // Width and height stay untouched here and on failure, so the caller's defaults survive.
    if (text.empty()) return true;
    auto x = text.find('x');
    int w = 0, h = 0;
    bool ok = x != std::string::npos;
    if (ok) {
        auto [p1, e1] = std::from_chars(text.data(), text.data() + x, w);
        auto [p2, e2] = std::from_chars(text.data() + x + 1, text.data() + text.size(), h);
        // Both parses must end exactly at their boundary: "1280x720" passes, but "1280x720p"
        // leaves a character over and "x720" has no width.
        ok = e1 == std::errc() && e2 == std::errc() && p1 == text.data() + x && p2 == text.data() + text.size();
    }
    if (!ok || w < 16 || h < 16 || w > 8192 || h > 8192) {
        error = "bad size '" + text + "' (expected WxH, for example 1280x720)";
        return false;
    }
    width = w;
    height = h;
    return true;
}

} // namespace Goldrift::App
