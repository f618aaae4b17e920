#pragma once
// The game as its scenes build it: the lobby (scene 0) and the shipped machines (scenes 1..3)
// from data/game.json, on the headless engine run by the real frame host with a real
// preference store in a temporary folder; taps and keys by name, and the check that the
// controls of a screen or of one open window lie on the screen and apart.
#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/machine/MachineLoader.h"
#include "platform/Prefs.h"
#include "platform/host/GameHost.h"
#include "platform/host/ShownObjects.h"
#include "platform/input/Input.h"
#include "platform/ui/Button.h"
#include "platform/ui/Graphic.h"
#include "slot/MachineScene.h"
#include "support/HudFixture.h"
#include "support/SceneFixture.h"
#include "support/TempDir.h"
#include "ui/hud/SlotHudBuilder.h"
#include "ui/loading/SceneLoader.h"
#include "ui/lobby/LobbyBuilder.h"
#include "ui/lobby/LobbyMenuController.h"
#include "ui/windows/GuiController.h"

namespace lobbytest {

inline std::shared_ptr<const Zorvan::GameData> ShippedGame() {
    const std::string data = std::string(GOLDRIFT_SOURCE_DIR) + "/data";
    auto loaded = Zorvan::LoadGame(data + "/game.json", data);
    EXPECT_TRUE(loaded.value);
    return std::make_shared<const Zorvan::GameData>(std::move(*loaded.value));
}

struct GameWorld : Goldrift::Testing::SceneFixture {
    std::shared_ptr<const Zorvan::GameData> game = ShippedGame();
    std::string prefsFile;

    // A game on the store `file` (a fresh one in `dir` when empty), opened in scene `scene`.
    explicit GameWorld(const testsupport::TempDir& dir, int scene = 0, const std::string& file = "prefs.db")
        : prefsFile(dir.File(file)) {
        engine.SetPrefs(Goldrift::OpenSqlitePrefs(prefsFile));
        auto game = this->game;
        engine.Scenes().RegisterScene(0, "lobby", [game](Goldrift::Engine& e) { Zorvan::BuildLobby(e, *game); });
        for (size_t k = 0; k < game->machines.size(); ++k)
            engine.Scenes().RegisterScene(int(k) + 1, game->machines[k].name, [game, k](Goldrift::Engine& e) {
                const Zorvan::MachineFile& m = game->machines[k];
                Zorvan::EnsureSceneLoader(e);
                Zorvan::MachineScene s = Zorvan::BuildMachineScene(e, m, game->game.player);
                Zorvan::MenuSettings menus;
                menus.links = game->game.links;
                Zorvan::GuiController& gui = Zorvan::BuildSlotWindows(e, m, menus);
                Zorvan::BuildSlotHud(e, *s.controller, s.lines, m, &gui);
            });
        if (scene < 0) return; // the test opens it
        engine.Scenes().LoadScene(scene);
        Frames(2);
    }
    // `seconds` of wall-clock time pass, then a frame.
    void Wall(int seconds) {
        engine.ManualClock().Advance(std::chrono::seconds(seconds));
        Frames(1);
    }

    Zorvan::GuiController& Gui() { return *Zorvan::GuiController::Instance(engine); }
    Zorvan::LobbyMenuController* Lobby() { return Zorvan::LobbyMenuController::Instance(engine); }
    Goldrift::SceneObject* Find(const std::string& name) { return Goldrift::FindActiveObject(engine, name); }
    std::string TextOf(const std::string& name) {
        Goldrift::SceneObject* o = Find(name);
        const Goldrift::Text* t = o ? o->GetComponent<Goldrift::Text>() : nullptr;
        return t ? t->text : "(none)";
    }
    // Taps `name` and lets a window's opening animation end.
    void Press(const std::string& name, float settle = 0.4f) {
        ASSERT_TRUE(Tap(name)) << name;
        Seconds(settle);
    }
    void Key(const char* name) {
        host.Key({Goldrift::KeyName(name), true});
        Frames(1);
        host.Key({Goldrift::KeyName(name), false});
        Frames(1);
    }
    // The window open on top (its root object), or null.
    Goldrift::SceneObject* TopWindow() {
        auto& list = Gui().PopupsList;
        for (auto it = list.rbegin(); it != list.rend(); ++it)
            if (auto* w = it->Get()) return &w->sceneObject();
        return nullptr;
    }
};

// What is wrong with the controls of the window `window` on a `screen` of pixels: each lies on
// the screen and no two overlap (the screen's own controls below it are covered by its backdrop).
inline std::vector<std::string> WindowProblems(Goldrift::Engine& engine, Goldrift::SceneObject& window,
                                               glm::ivec2 screen) {
    // The window's buttons by name, counted; a window shown over another lists after it, so
    // for each name the last entries are this window's.
    std::map<std::string, int> names;
    for (const Goldrift::Button* b : window.GetComponentsInChildren<Goldrift::Button>()) ++names[b->sceneObject().name];
    const auto all = Goldrift::ShownObjects(engine, screen);
    std::vector<Goldrift::ShownObject> mine;
    for (auto it = all.rbegin(); it != all.rend(); ++it) {
        auto n = names.find(it->name);
        if (n == names.end() || n->second == 0) continue;
        --n->second;
        mine.push_back(*it);
    }
    return machinetest::LayoutProblems(mine, screen);
}

// The window on top of `w` fits a screen of `screen` pixels.
inline void ExpectTopWindowFits(GameWorld& w, glm::ivec2 screen) {
    Goldrift::SceneObject* top = w.TopWindow();
    ASSERT_NE(top, nullptr) << "no window is open";
    for (const std::string& p : WindowProblems(w.engine, *top, screen)) ADD_FAILURE() << p;
}

struct Shape {
    int w, h;
};
inline const Shape kShapes[] = {{2520, 1080}, {2400, 1080}, {1280, 720}, {1920, 1080},
                                {1024, 768},  {1080, 1920}, {720, 1560}, {768, 1024}};

} // namespace lobbytest
