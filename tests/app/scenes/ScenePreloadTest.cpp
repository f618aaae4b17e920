// The game's real scenes on the real frame host (headless renderer, 1920x1080, the SQLite store
// in a temporary folder): a machine opened from the lobby through the loading screen has loaded
// every picture it draws by its first drawn frame (the one after its build, when its objects
// have started), so its spins, its win shows and the windows they open read no picture file
// inside a frame.
#include <gtest/gtest.h>

#include <string>

#include "app/Scenes.h"
#include "engine/reels/SlotGroupBehavior.h"
#include "platform/Device.h"
#include "platform/Prefs.h"
#include "platform/audio/RecordingAudio.h"
#include "platform/headless/HeadlessEngine.h"
#include "platform/host/GameHost.h"
#include "platform/render/NullRenderer.h"
#include "slot/SlotController.h"
#include "support/TempDir.h"
#include "ui/loading/SceneLoader.h"

namespace {

using namespace Goldrift;

struct Game {
    testsupport::TempDir dir;
    HeadlessEngine engine{HeadlessOptions{7, OpenSqlitePrefs(dir.File("prefs.db"))}};
    HeadlessDevice device;
    RecordingAudio audio{&engine.Clock()};
    NullRenderer renderer{1920, 1080};
    std::string data = App::DataDir("");
    GameHost host{engine, renderer, audio, device, data};

    Game() {
        device.screen = {1920, 1080};
        App::RegisterAllScenes(engine, App::GameContext{data});
    }
    size_t Loads() { return host.Scene().Cache().LoadCount(); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) host.Frame(HeadlessEngine::kFrameStep);
    }
    Zorvan::SlotController& Controller() { return *Zorvan::SlotController::Instance(engine); }
    // One spin with every reel stopping at `stop`, played to its end (its show and windows too).
    void Spin(int stop) {
        for (Zorvan::SlotGroupBehavior* reel : Controller().slotGroupsBeh) {
            reel->simulate = true;
            reel->simPos = stop;
        }
        Controller().SpinPress();
        Frames(2);
        for (int i = 0; i < 60 * 40 && Controller().SpinRoutineRunning(); ++i) Frames(1);
    }
};

class ScenePreload : public ::testing::TestWithParam<int> {};

TEST_P(ScenePreload, AMachineOpenedFromTheLobbyLoadsNoPictureInsideALaterFrame) {
    const int scene = GetParam();
    Game game;
    std::string error;
    ASSERT_TRUE(App::OpenScene(game.engine, "0", error)) << error;
    game.Frames(60);
    const size_t lobby = game.Loads();
    EXPECT_GT(lobby, 0u);

    Zorvan::LoadSceneThroughLoader(game.engine, scene);
    for (int i = 0; i < 600 && game.engine.Scenes().ActiveSceneIndex() != scene; ++i) game.Frames(1);
    ASSERT_EQ(game.engine.Scenes().ActiveSceneIndex(), scene);
    game.Frames(1);
    const size_t opened = game.Loads();
    EXPECT_GT(opened, lobby) << "the machine's pictures come with the frame that built it";

    game.Frames(240); // the loading screen fades out; the machine's intro plays
    // Every symbol comes round on the reels; every stop alike gives wins with their show.
    for (int stop = 0; stop < 12; ++stop) game.Spin(stop);
    EXPECT_EQ(game.Loads(), opened) << "pictures were loaded after the machine's first frame";
}

INSTANTIATE_TEST_SUITE_P(EveryMachine, ScenePreload, ::testing::Values(1, 2, 3));

} // namespace
