/*
 * Runs a small two-scene game in a headless engine and checks what scene loading does to objects,
 * lifecycle events and load progress. RegisterScenes sets up both scenes, whose Recorder
 * components write their lifecycle calls into a Journal that the tests read back with Of. Loads
 * asked for between frames take effect at once, those asked for inside a frame wait for its end,
 * and asynchronous ones advance with RunFrames. The scene lambdas keep a pointer to the Journal,
 * so each test declares it before the engine and it is destroyed later.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "support/SceneTestSupport.h"

using namespace Goldrift;
using namespace SceneTest;
using V = std::vector<std::string>;

namespace {

// Two scenes: the lobby makes "lobby" and a persistent "player"; the machine makes "reels".
void RegisterScenes(Engine& engine, Journal* j) {
    engine.Scenes().RegisterScene(0, "Lobby", [j](Engine& e) {
        e.CreateObject("lobby").AddComponent<Recorder>("lobby", j);
        // The player outlives the lobby, so without this check loading the lobby again would add
        // another one, and the first test would count 3 Recorders instead of 2.
        if (!e.Find("player")) {
            auto& player = e.CreateObject("player");
            player.AddComponent<Recorder>("player", j);
            e.CreateObject("wallet", &player);
            e.DontDestroyOnLoad(player);
        }
    });
    engine.Scenes().RegisterScene(1, "Machine 3x5",
                                  [j](Engine& e) { e.CreateObject("reels").AddComponent<Recorder>("reels", j); });
}

} // namespace

TEST(Scenes, ASwitchKeepsOnlyDontDestroyOnLoadObjects) {
    Journal j;
    HeadlessEngine engine;
    RegisterScenes(engine, &j);
    engine.CreateObject("before any scene");
    engine.Scenes().LoadScene(0);
    EXPECT_EQ(engine.Scenes().ActiveSceneIndex(), 0);
    EXPECT_EQ(engine.Scenes().ActiveSceneName(), "Lobby");
    EXPECT_EQ(engine.Find("before any scene"), nullptr);
    ObjectHandle player = engine.Find("player")->Handle();
    ObjectHandle lobby = engine.Find("lobby")->Handle();
    engine.RunFrames(1);

    engine.Scenes().LoadScene(1);
    EXPECT_FALSE(lobby);
    EXPECT_TRUE(player);
    EXPECT_NE(engine.Find("wallet"), nullptr) << "children of a kept root stay too";
    EXPECT_NE(engine.Find("reels"), nullptr);
    EXPECT_EQ(Of(j, "lobby").back(), "OnDestroy");
    // No OnDisable and no second Awake: the switch leaves the lifecycle of a kept object
    // untouched.
    EXPECT_EQ(Of(j, "player"), (V{"Awake", "OnEnable", "Start", "Update", "LateUpdate"}));

    engine.Scenes().LoadScene(0);
    EXPECT_EQ(engine.FindObjectsOfType<Recorder>().size(), 2u) << "the lobby does not make a second player";
}

TEST(Scenes, LoadSceneInsideAFrameSwitchesAtItsEnd) {
    Journal j;
    HeadlessEngine engine;
    RegisterScenes(engine, &j);
    engine.Scenes().LoadScene(0);
    engine.RunFrames(1);
    auto* lobby = engine.Find("lobby")->GetComponent<Recorder>();
    bool asked = false;
    lobby->onUpdate = [&](Recorder& self) {
        if (asked) return;
        asked = true;
        self.engine().Scenes().LoadScene(1);
        EXPECT_EQ(self.engine().Scenes().ActiveSceneIndex(), 0) << "not yet";
    };
    j.clear();
    engine.RunFrames(1);
    EXPECT_EQ(engine.Scenes().ActiveSceneIndex(), 1);
    // LateUpdate still reaches the old scene after the request. The reels are made once the
    // frame's updates are over, so they are awake and enabled but have no Start yet.
    EXPECT_EQ(Of(j, "lobby"), (V{"Update", "LateUpdate", "OnDisable", "OnDestroy"}));
    EXPECT_EQ(Of(j, "reels"), (V{"Awake", "OnEnable"}));
}

TEST(Scenes, AsyncLoadingTakesFramesAndCanBeHeldAt90Percent) {
    Journal j;
    HeadlessEngine engine;
    RegisterScenes(engine, &j);
    engine.Scenes().LoadScene(0);
    engine.Scenes().SetLoadFrames(4);
    auto op = engine.Scenes().LoadSceneAsync(1);
    op->allowSceneActivation = false;
    std::vector<float> progress;
    for (int i = 0; i < 6; ++i) {
        engine.RunFrames(1);
        progress.push_back(op->progress);
    }
    // After frame n of 4 the progress is 0.9 * n / 4, so 0.225 for the first; from the fourth on
    // it stays at 0.9 while activation is held.
    EXPECT_THAT(progress, ::testing::Pointwise(::testing::FloatNear(1e-6f), {0.225f, 0.45f, 0.675f, 0.9f, 0.9f, 0.9f}));
    EXPECT_FALSE(op->isDone);
    EXPECT_EQ(engine.Scenes().ActiveSceneIndex(), 0);
    EXPECT_NE(engine.Find("lobby"), nullptr);

    op->allowSceneActivation = true;
    engine.RunFrames(1);
    EXPECT_TRUE(op->isDone);
    EXPECT_FLOAT_EQ(op->progress, 1.0f);
    EXPECT_EQ(engine.Scenes().ActiveSceneIndex(), 1);
    EXPECT_EQ(engine.Find("lobby"), nullptr);
    EXPECT_TRUE(op->error.empty());
}

// A loaded scene reports 0.9 itself, whatever the number of frames: a loader that waits for
// ">= 0.9" must not wait for ever on 0.9f * 6 / 6 falling just short of it.
TEST(Scenes, AFinishedLoadReportsExactlyNinetyPercent) {
    for (int frames : {3, 6, 7, 10, 240}) {
        SCOPED_TRACE(frames);
        Journal j;
        HeadlessEngine engine;
        RegisterScenes(engine, &j);
        engine.Scenes().LoadScene(0);
        engine.Scenes().SetLoadFrames(frames);
        auto op = engine.Scenes().LoadSceneAsync(1);
        // Activation is held so that progress cannot jump to 1.0, which would satisfy the check
        // even if the load itself stopped just short of 0.9.
        op->allowSceneActivation = false;
        engine.RunFrames(frames);
        EXPECT_GE(op->progress, 0.9f);
        EXPECT_FALSE(op->isDone);
    }
}

TEST(Scenes, AsyncLoadsQueueAndALoaderThatSurvivesSeesTheSwitch) {
    Journal j;
    HeadlessEngine engine;
    RegisterScenes(engine, &j);
    engine.Scenes().LoadScene(0);
    engine.Scenes().SetLoadFrames(2);
    auto first = engine.Scenes().LoadSceneAsync(1);
    auto second = engine.Scenes().LoadSceneAsync(0);
    // Loads run one after the other: these two frames go to the first, and the second starts from
    // 0 and needs two more.
    engine.RunFrames(2);
    EXPECT_TRUE(first->isDone);
    EXPECT_FALSE(second->isDone);
    EXPECT_FLOAT_EQ(second->progress, 0.0f);
    engine.RunFrames(2);
    EXPECT_TRUE(second->isDone);
    EXPECT_EQ(engine.Scenes().ActiveSceneName(), "Lobby");
}

TEST(Scenes, UnknownScenesAreReportedAndChangeNothing) {
    Log::SetEcho(false);
    Log::Capture captured;
    Journal j;
    HeadlessEngine engine;
    RegisterScenes(engine, &j);
    engine.Scenes().LoadScene(0);
    engine.Scenes().LoadScene(7);
    // An unknown scene still yields an operation, done before a frame has run, so code waiting on
    // isDone does not hang; the error text tells it from a success.
    auto op = engine.Scenes().LoadSceneAsync(9);
    EXPECT_TRUE(op->isDone);
    EXPECT_EQ(op->error, "Scene 9 is not registered");
    EXPECT_EQ(engine.Scenes().ActiveSceneIndex(), 0);
    EXPECT_TRUE(captured.Has("Scene 7 is not registered"));
    EXPECT_TRUE(captured.Has("Scene 9 is not registered"));
    // Echo is a static setting that outlasts this test, so it is put back; a failed EXPECT does
    // not return early and cannot skip this line.
    Log::SetEcho(true);
}

TEST(Scenes, ScenesAreFoundByName) {
    Journal j;
    HeadlessEngine engine;
    RegisterScenes(engine, &j);
    engine.Scenes().LoadScene(1);
    SceneInfo machine = engine.Scenes().SceneByName("Machine 3x5");
    EXPECT_EQ(machine.buildIndex, 1);
    EXPECT_TRUE(machine.isLoaded);
    SceneInfo lobby = engine.Scenes().SceneByName("Lobby");
    EXPECT_EQ(lobby.buildIndex, 0);
    EXPECT_FALSE(lobby.isLoaded);
    EXPECT_FALSE(engine.Scenes().SceneByName("Nowhere").IsValid());
}
