// The sound of the real machine scenes on the recording backend: each reel's stop sounds from
// its own place between the speakers, the first reel on the left, the last on the right.
#include <gtest/gtest.h>

#include <string>
#include <vector>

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

    Game() {
        device.screen = {1280, 720};
        App::RegisterAllScenes(engine, App::GameContext{data});
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) host.Frame(HeadlessEngine::kFrameStep);
    }
    // The pans of the reel stops played so far, in the order they sounded.
    std::vector<float> ReelStopPans() const {
        std::vector<float> pans;
        for (const auto& p : audio.Played())
            if (p.clip.ends_with("reel_stop.wav")) pans.push_back(p.pan);
        return pans;
    }
};

class ReelStopPan : public ::testing::TestWithParam<int> {};

TEST_P(ReelStopPan, EachReelStopsFromItsOwnPlaceLeftToRight) {
    Game game;
    std::string error;
    ASSERT_TRUE(App::OpenScene(game.engine, std::to_string(GetParam()), error)) << error;
    game.Frames(240);
    auto& slot = *Zorvan::SlotController::Instance(game.engine);
    const size_t reels = slot.slotGroupsBeh.size();
    ASSERT_GE(reels, 3u);
    for (int spin = 0; spin < 2; ++spin) {
        slot.SpinPress();
        game.Frames(2);
        for (int i = 0; i < 60 * 40 && slot.SpinRoutineRunning(); ++i) game.Frames(1);
    }
    const std::vector<float> pans = game.ReelStopPans();
    ASSERT_EQ(pans.size(), 2 * reels);
    for (size_t spin = 0; spin < 2; ++spin) {
        const float* p = &pans[spin * reels];
        EXPECT_NEAR(p[0], -0.6f, 1e-5f) << "the first reel on the left";
        EXPECT_NEAR(p[reels - 1], 0.6f, 1e-5f) << "the last on the right";
        for (size_t r = 1; r < reels; ++r) EXPECT_NEAR(p[r] - p[r - 1], 1.2f / float(reels - 1), 1e-5f) << r;
    }
}

INSTANTIATE_TEST_SUITE_P(EveryMachine, ReelStopPan, ::testing::Values(1, 2, 3));

} // namespace
