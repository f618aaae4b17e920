// The drum keeps the data contract: a reel spun to order position r shows symbOrder[r] in
// its bottom window point and the next strip entries above, read through the window points'
// point queries, for every position of every reel of the shipped machines.
#include <numeric>
#include <random>

#include "engine/reels/RayCaster.h"
#include "platform/Log.h"
#include "support/TestMachine.h"

namespace machinetest {
namespace {

std::string WindowText(const SlotGroupBehavior& reel) {
    std::string s;
    for (const RayCaster* rc : reel.RayCasters()) {
        const SlotSymbol* tile = rc->GetSymbol();
        s += tile ? std::to_string(tile->iconID) : "-";
        s += ' ';
    }
    return s;
}

std::string PredictedText(const SlotGroupBehavior& reel, int r) {
    std::string s;
    const int rows = static_cast<int>(reel.RayCasters().size());
    for (int row = 0; row < rows; ++row) s += std::to_string(Predicted(*reel.symbOrder, rows, r, row)) + ' ';
    return s;
}

class ReelGeometry : public MachineTest, public ::testing::WithParamInterface<std::string> {};

// Every position of every reel, visited in a shuffled order (so the drum comes from
// everywhere, the same position twice included), with a short main spin that turns more
// than one tile per frame.
TEST_P(ReelGeometry, EveryStopShowsTheStripFromThatPosition) {
    SlotController& c = Build(GetParam(), [](MachineFile& m) {
        m.controller.mainRotateTime = 0.6f;
        m.controller.mainRotateTimeRandomize = 0;
    });
    std::mt19937 shuffle(7);
    for (SlotGroupBehavior* reel : c.slotGroupsBeh) {
        ASSERT_EQ(PredictedText(*reel, reel->currOrderPosition), WindowText(*reel)) << "before the first spin";
        const int length = static_cast<int>(reel->symbOrder->size());
        std::vector<int> order(static_cast<size_t>(length));
        std::iota(order.begin(), order.end(), 0);
        std::shuffle(order.begin(), order.end(), shuffle);
        order.push_back(order.back());
        for (int r : order) {
            bool stopped = false;
            reel->NextRotateCylinderEase(EaseAnim::EaseLinear, EaseAnim::EaseLinear, EaseAnim::EaseLinear,
                                         c.settings.mainRotateTime, 0.0f, c.settings.inRotTime, c.settings.outRotTime,
                                         c.settings.inRotAngle, c.settings.outRotAngle, r,
                                         [&stopped] { stopped = true; });
            const double started = engine->Clock().time;
            ASSERT_TRUE(RunUntil([&] { return stopped; }, 5.0)) << reel->sceneObject().name << " to " << r;
            // Wind-up, main spin and settle all take their time.
            EXPECT_GE(engine->Clock().time - started,
                      c.settings.inRotTime + c.settings.mainRotateTime + c.settings.outRotTime - 0.05);
            EXPECT_EQ(reel->currOrderPosition, r);
            EXPECT_EQ(PredictedText(*reel, r), WindowText(*reel)) << reel->sceneObject().name << " at " << r;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Machines, ReelGeometry, ::testing::ValuesIn(MachineFiles()));

} // namespace
} // namespace machinetest

namespace machinetest {
namespace {

class Reel : public MachineTest {
protected:
    SlotController& BuildTest(const std::function<void(MachineFile&)>& edit = {}) {
        machine = TestMachine();
        if (edit) edit(machine);
        scene = BuildMachineScene(*engine, machine, playerSettings);
        engine->RunFrames(1);
        return *scene.controller;
    }
    SlotGroupBehavior& First() { return *scene.controller->slotGroupsBeh[0]; }
    // Starts a spin of `reel` towards `r` with the controller's motion; `stopped` is set when
    // it rests.
    void Start(SlotGroupBehavior& reel, int r, bool& stopped) {
        const SlotController& c = *scene.controller;
        reel.NextRotateCylinderEase(EaseAnim::EaseLinear, EaseAnim::EaseLinear, EaseAnim::EaseLinear,
                                    c.settings.mainRotateTime, 0.0f, c.settings.inRotTime, c.settings.outRotTime,
                                    c.settings.inRotAngle, c.settings.outRotAngle, r, [&stopped] { stopped = true; });
    }
};

TEST_F(Reel, TheSamePositionCostsAWholeStripAndSpeedAddsWholeStrips) {
    SlotController& c = BuildTest();
    SlotGroupBehavior& reel = First();
    const float strip = reel.anglePerTileDeg * static_cast<float>(reel.symbOrder->size());
    EXPECT_FLOAT_EQ(reel.GetAngleToNextSymb(reel.currOrderPosition), strip);
    EXPECT_FLOAT_EQ(reel.GetAngleToNextSymb(4), 4 * reel.anglePerTileDeg);
    // The drum turns by the distance plus spinSpeedMultiplier whole strips (0, 1 and 2 here).
    for (int speed : {0, 1, 2}) {
        reel.spinSpeedMultiplier = speed;
        const int from = reel.currOrderPosition;
        const double before = reel.DrumAngle();
        bool stopped = false;
        Start(reel, (from + 5) % 15, stopped);
        ASSERT_TRUE(RunUntil([&] { return stopped; }));
        double turned = std::fmod(before - reel.DrumAngle() + 3600.0, 360.0);
        EXPECT_NEAR(turned, std::fmod(5 * reel.anglePerTileDeg + speed * strip, 360.0), 1e-3) << speed;
    }
    (void)c;
}

TEST_F(Reel, SimulateStopsAtSimPosWhateverIsAsked) {
    BuildTest([](MachineFile& m) {
        m.reels[0].simulate = true;
        m.reels[0].simPos = 7;
    });
    SlotGroupBehavior& reel = First();
    for (int asked : {0, 3, 11}) {
        bool stopped = false;
        Start(reel, asked, stopped);
        ASSERT_TRUE(RunUntil([&] { return stopped; }));
        EXPECT_EQ(reel.currOrderPosition, 7);
        EXPECT_EQ(PredictedText(reel, 7), WindowText(reel));
    }
}

TEST_F(Reel, WithoutATargetTheDrumTurnsUntilSetNextOrder) {
    BuildTest([](MachineFile& m) {
        m.reels[0].simulate = true;
        m.reels[0].simPos = -1;
    });
    SlotGroupBehavior& reel = First();
    bool stopped = false;
    Start(reel, 4, stopped);
    engine->RunSeconds(10.0);
    EXPECT_FALSE(stopped);
    EXPECT_TRUE(reel.IsSpinning());
    reel.SetNextOrder(9);
    reel.SetNextOrder(2); // a target is there now: ignored
    ASSERT_TRUE(RunUntil([&] { return stopped; }));
    EXPECT_EQ(reel.currOrderPosition, 9);
    EXPECT_EQ(PredictedText(reel, 9), WindowText(reel));
}

TEST_F(Reel, SetNextOrderDuringASpinToATargetChangesNothing) {
    BuildTest();
    SlotGroupBehavior& reel = First();
    bool stopped = false;
    Start(reel, 6, stopped);
    engine->RunFrames(10);
    reel.SetNextOrder(1);
    ASSERT_TRUE(RunUntil([&] { return stopped; }));
    EXPECT_EQ(reel.currOrderPosition, 6);
}

TEST_F(Reel, LongFramesStillShowTheRightWindow) {
    BuildTest();
    SlotGroupBehavior& reel = First();
    // At 0.5 s a frame the main rotation (0.5 s, 28 to 30 tiles here) takes a frame or two.
    for (float dt : {0.1f, 0.5f}) {
        for (int r : {13, 11, 9, 9}) {
            bool stopped = false;
            Start(reel, r, stopped);
            ASSERT_TRUE(RunUntil([&] { return stopped; }, 30.0, dt));
            EXPECT_EQ(PredictedText(reel, r), WindowText(reel)) << r << " at " << dt << " s a frame";
        }
    }
}

TEST_F(Reel, DisablingAReelStopsItWithoutItsCallback) {
    BuildTest();
    SlotGroupBehavior& reel = First();
    bool stopped = false;
    Start(reel, 5, stopped);
    engine->RunFrames(30);
    const double angle = reel.DrumAngle();
    reel.SetEnabled(false);
    engine->RunSeconds(3.0);
    EXPECT_FALSE(stopped);
    EXPECT_FALSE(reel.IsSpinning());
    EXPECT_EQ(reel.DrumAngle(), angle);
}

TEST_F(Reel, BaseLinkOutsideTheDrumIsLoggedAndKeepsTheStartAngle) {
    Goldrift::Log::Capture log;
    BuildTest([](MachineFile& m) { m.reels[0].baseLink = true; });
    SlotGroupBehavior& reel = First();
    EXPECT_EQ(log.Count("Base Rc position out of reel radius"), 0u);
    // The bottom point already lies at tile 0's row, so the drum is built as without the link.
    EXPECT_EQ(PredictedText(reel, 0), WindowText(reel));

    Goldrift::SceneObject& point = reel.rayCasters.back()->sceneObject();
    point.transform().SetLocalPosition({0.0f, -100.0f, 0.0f});
    reel.CreateSlotCylinder(scene.controller->machine.slotIcons, 30, scene.tileTemplate);
    EXPECT_EQ(log.Count("Base Rc position out of reel radius"), 1u);
}

TEST_F(Reel, HitShareAndScatterTilesOfAReel) {
    BuildTest();
    SlotGroupBehavior& reel = First();
    *reel.symbOrder = {0, 0, 1, 2};
    const std::vector<SlotIcon> four(4);
    EXPECT_EQ(reel.GetReelSymbHitPropabilities(four), (std::vector<float>{0.5f, 0.25f, 0.25f, 0.0f}));
    EXPECT_TRUE(reel.GetReelSymbHitPropabilities({}).empty());

    // At stop 9 the window shows three sevens: all of them, top to bottom.
    SlotGroupBehavior& second = *scene.controller->slotGroupsBeh[1];
    bool stopped = false;
    Start(second, 9, stopped);
    ASSERT_TRUE(RunUntil([&] { return stopped; }));
    std::vector<SlotSymbol*> found;
    EXPECT_TRUE(second.HasSymbolInAnyRayCaster(5, found));
    ASSERT_EQ(found.size(), 3u);
    for (size_t i = 0; i < found.size(); ++i) EXPECT_EQ(found[i], second.RayCasters()[i]->GetSymbol());
    EXPECT_FALSE(second.HasSymbolInAnyRayCaster(4, found));
    EXPECT_TRUE(found.empty());
}

} // namespace
} // namespace machinetest

namespace machinetest {
namespace {

// A quick stop lands the reel on its target from any moment of the spin (waiting for its
// start, winding up, turning, settling back), calls the completion once, and leaves the drum
// so that the next full spin shows the right window too.
class QuickStopReel : public MachineTest, public ::testing::WithParamInterface<std::string> {};

TEST_P(QuickStopReel, FromAnyMomentTheWindowShowsTheTarget) {
    SlotController& c = Build(GetParam());
    const SlotControllerSettings& s = c.settings;
    const float mainTime = s.mainRotateTime;
    // Seconds after the start: before the wind-up ends, early and late in the main turn,
    // in the settle step.
    const float moments[] = {0.0f, 0.5f * s.inRotTime, s.inRotTime + 0.1f * mainTime, s.inRotTime + 0.9f * mainTime,
                             s.inRotTime + mainTime + 0.5f * s.outRotTime};
    for (SlotGroupBehavior* reel : c.slotGroupsBeh) {
        reel->spinStartDelay = 0.0f;
        reel->addRotateTime = 0.0f;
        const int length = static_cast<int>(reel->symbOrder->size());
        int target = 0;
        for (float at : moments) {
            target = (target + 7) % length;
            int calls = 0;
            reel->NextRotateCylinderEase(EaseAnim::EaseLinear, EaseAnim::EaseLinear, EaseAnim::EaseLinear, mainTime,
                                         0.0f, s.inRotTime, s.outRotTime, s.inRotAngle, s.outRotAngle, target,
                                         [&calls] { ++calls; });
            engine->RunFrames(static_cast<int>(at / HeadlessEngine::kFrameStep));
            ASSERT_TRUE(reel->IsSpinning()) << at;
            reel->QuickStop();
            EXPECT_FALSE(reel->IsSpinning());
            EXPECT_EQ(calls, 1) << at;
            engine->RunFrames(30); // nothing of the cut spin turns on
            EXPECT_EQ(calls, 1) << at;
            EXPECT_EQ(reel->currOrderPosition, target);
            EXPECT_EQ(PredictedText(*reel, target), WindowText(*reel)) << reel->sceneObject().name << " at " << at;
        }
        // A full spin after the quick stops still lands right.
        target = (target + 5) % length;
        bool stopped = false;
        reel->NextRotateCylinderEase(EaseAnim::EaseLinear, EaseAnim::EaseLinear, EaseAnim::EaseLinear, mainTime, 0.0f,
                                     s.inRotTime, s.outRotTime, s.inRotAngle, s.outRotAngle, target,
                                     [&stopped] { stopped = true; });
        ASSERT_TRUE(RunUntil([&] { return stopped; }, 10.0));
        EXPECT_EQ(PredictedText(*reel, target), WindowText(*reel)) << reel->sceneObject().name << " after";
    }
}

INSTANTIATE_TEST_SUITE_P(Machines, QuickStopReel, ::testing::ValuesIn(MachineFiles()));

// Turbo halves every time of the spin.
TEST_F(Reel, TimeScaleShortensTheSpin) {
    auto spinTime = [&](float scale, bool quick) {
        SlotGroupBehavior& reel = First();
        reel.timeScale = scale;
        bool stopped = false;
        Start(reel, (reel.currOrderPosition + 3) % static_cast<int>(reel.symbOrder->size()), stopped);
        const double t0 = engine->Clock().time;
        if (quick) {
            engine->RunFrames(2);
            reel.QuickStop();
        }
        EXPECT_TRUE(RunUntil([&] { return stopped; }, 20.0));
        return engine->Clock().time - t0;
    };
    SlotController& c = BuildTest([](MachineFile& m) { m.controller.mainRotateTimeRandomize = 10; });
    const double full = spinTime(1.0f, false);
    const double turbo = spinTime(0.5f, false);
    EXPECT_NEAR(turbo, 0.5 * full, 0.1 * full) << full;
    EXPECT_GT(full, c.settings.inRotTime + c.settings.mainRotateTime * 0.85);
}

TEST_F(Reel, AQuickStopTakesTheRandomDrawsOfAFullSpin) {
    // Two engines with one seed, one after the other: one reel spin each, one of them cut
    // short in its wind-up, before its main turn has drawn its time.
    auto drawAfter = [](bool quick) {
        Goldrift::HeadlessOptions options;
        options.seed = 42;
        HeadlessEngine e(std::move(options));
        MachineFile m = TestMachine();
        m.controller.mainRotateTimeRandomize = 10;
        MachineScene built = BuildMachineScene(e, m, SlotPlayerSettings{});
        e.RunFrames(1);
        SlotGroupBehavior& reel = *built.controller->slotGroupsBeh[0];
        bool stopped = false;
        reel.NextRotateCylinderEase(EaseAnim::EaseLinear, EaseAnim::EaseLinear, EaseAnim::EaseLinear, 2.0f, 0.1f, 0.3f,
                                    0.3f, 5.0f, 5.0f, 4, [&stopped] { stopped = true; });
        e.RunFrames(2);
        if (quick) reel.QuickStop();
        e.RunFrames(600);
        EXPECT_TRUE(stopped);
        return e.Random().Range(0, 1 << 30);
    };
    EXPECT_EQ(drawAfter(true), drawAfter(false));
}

} // namespace
} // namespace machinetest
