// Two games in one process, each on its own headless engine, frame host and SQLite store: each
// has its own player, window manager, sound master, loader, spin controller and tween host,
// found through its own engine, and what one game does never reaches the other. Within one
// engine a second part of a kind keeps its class's rule.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/Scenes.h"
#include "platform/Device.h"
#include "platform/Prefs.h"
#include "platform/audio/RecordingAudio.h"
#include "platform/headless/HeadlessEngine.h"
#include "platform/host/GameHost.h"
#include "platform/render/NullRenderer.h"
#include "player/SlotPlayer.h"
#include "services/Purchaser.h"
#include "slot/SlotController.h"
#include "slot/SlotEvents.h"
#include "sound/SoundMasterController.h"
#include "support/TempDir.h"
#include "tween/SimpleTween.h"
#include "ui/loading/SceneLoader.h"
#include "ui/lobby/LobbyMenuController.h"
#include "ui/windows/GuiController.h"

namespace {

using namespace Goldrift;

struct Game {
    testsupport::TempDir dir;
    HeadlessEngine engine{HeadlessOptions{7, OpenSqlitePrefs(dir.File("prefs.db"))}};
    HeadlessDevice device;
    RecordingAudio audio{&engine.Clock()};
    NullRenderer renderer{1280, 720};
    std::string data = App::DataDir("");
    GameHost host{engine, renderer, audio, device, data};

    explicit Game(const std::string& scene) {
        device.screen = {1280, 720};
        App::RegisterAllScenes(engine, App::GameContext{data});
        std::string error;
        EXPECT_TRUE(App::OpenScene(engine, scene, error)) << error;
        Frames(30);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) host.Frame(HeadlessEngine::kFrameStep);
    }
    Zorvan::SlotPlayer* Player() { return Zorvan::SlotPlayer::Instance(engine); }
    Zorvan::SlotController* Controller() { return Zorvan::SlotController::Instance(engine); }
};

// The game's parts `game` reaches through its engine, each of them living in that engine.
void ExpectOwnParts(Game& game) {
    const Component* parts[] = {
        Zorvan::SlotPlayer::Instance(game.engine),
        Zorvan::GuiController::Instance(game.engine),
        Zorvan::SoundMasterController::Instance(game.engine),
        Zorvan::SceneLoader::Instance(game.engine),
        Zorvan::SlotController::Instance(game.engine),
        Zorvan::SimpleTween::Instance(game.engine),
    };
    const char* names[] = {"player", "window manager", "sound master", "loader", "spin controller", "tween host"};
    for (size_t i = 0; i < std::size(parts); ++i) {
        ASSERT_NE(parts[i], nullptr) << names[i];
        EXPECT_EQ(&parts[i]->engine(), &game.engine) << names[i];
        EXPECT_FALSE(parts[i]->sceneObject().IsDestroying()) << names[i];
    }
}

TEST(TwoGames, EachEngineKeepsItsOwnPartsAndOneGamesPlayReachesOnlyItsOwnPlayer) {
    auto first = std::make_unique<Game>("1");
    Game second("2");
    ExpectOwnParts(*first);
    ExpectOwnParts(second);
    EXPECT_NE(first->Player(), second.Player());

    const int secondCoins = second.Player()->Coins();
    const int secondStored = second.engine.Prefs().GetInt(Zorvan::SlotPlayer::saveCoinsKey, -1);
    first->Player()->AddCoins(1234);
    first->Controller()->SpinPress();
    first->Frames(2);
    ASSERT_TRUE(first->Controller()->SpinRoutineRunning());
    EXPECT_FALSE(second.Controller()->SpinRoutineRunning());
    second.Frames(2);
    EXPECT_EQ(second.Player()->Coins(), secondCoins);
    EXPECT_EQ(second.engine.Prefs().GetInt(Zorvan::SlotPlayer::saveCoinsKey, -1), secondStored);

    // The first game goes; the second keeps its parts and plays on.
    first.reset();
    ExpectOwnParts(second);
    second.Player()->AddCoins(5);
    second.Frames(1);
    EXPECT_EQ(second.Player()->Coins(), secondCoins + 5);
}

// Within one engine each of these parts keeps the rule it always had for a second one: the
// first stays and a later one removes its own object, but for the machine hooks, where the
// one woken last takes over.
struct SecondPart {
    const char* name;
    bool laterTakesOver;
    // Adds the part to `object`; the engine's part of that type now.
    Component& (*add)(SceneObject& object);
    const Component* (*instance)(const Engine& engine);
};

template <class T> SecondPart Part(const char* name, bool laterTakesOver = false) {
    return {name, laterTakesOver, [](SceneObject& o) -> Component& { return o.AddComponent<T>(); },
            [](const Engine& e) -> const Component* { return T::Instance(e); }};
}

TEST(OneGame, ASecondPartOfAKindKeepsTheRuleOfItsClass) {
    const SecondPart parts[] = {
        Part<Zorvan::SlotPlayer>("player"),
        Part<Zorvan::GuiController>("window manager"),
        Part<Zorvan::SoundMasterController>("sound master"),
        Part<Zorvan::SceneLoader>("loader"),
        Part<Zorvan::LobbyMenuController>("lobby"),
        Part<Zorvan::Purchaser>("shop"),
        Part<Zorvan::SlotEvents>("machine hooks", /*laterTakesOver=*/true),
    };
    for (const SecondPart& part : parts) {
        SCOPED_TRACE(part.name);
        testsupport::TempDir dir;
        HeadlessEngine engine{HeadlessOptions{7, OpenSqlitePrefs(dir.File("prefs.db"))}};
        Component& first = part.add(engine.CreateObject("first"));
        SceneObject& secondObject = engine.CreateObject("second");
        Component& second = part.add(secondObject);
        ObjectHandle secondHandle = secondObject.Handle();
        engine.RunFrames(2);
        if (part.laterTakesOver) {
            EXPECT_EQ(part.instance(engine), &second);
            EXPECT_TRUE(secondHandle);
        } else {
            EXPECT_EQ(part.instance(engine), &first);
            EXPECT_FALSE(secondHandle) << "the later one kept its object";
        }
        engine.Destroy(part.laterTakesOver ? second : first);
        engine.RunFrames(1);
        EXPECT_EQ(part.instance(engine), nullptr) << "a destroyed part is still found";
    }
}

} // namespace
