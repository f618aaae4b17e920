// The wheel's spin and result on the real template: the angles of a spin (wind-up, main
// spin with its overshoot, settle), the drawn sector paid, the extra turn for the sector
// already under the pointer, the clamped settings, the highlight, the hub button and the
// sounds through the sound master's settings.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

#include "minigame/WheelFixture.h"
#include "platform/anim/AnimationPlayer.h"
#include "platform/host/GameHost.h"

namespace wheeltest {
namespace {

// The coins start at -1, which no callback in these tests reports, so a spin that never reports
// can be told from one that reports 0 coins.
struct Result {
    int calls = 0, coins = -1;
    bool bigWin = false;
};

// Runs a spin from `curr` onto a drawn `rand`, recording the reel's lowest and highest turn.
struct SpinTrace {
    // All four are reel angles in degrees as ReelAngle() gives them. The tests compare differences
    // from start, so the reel need not begin at 0.
    double start = 0, low = 0, high = 0, end = 0;
    Result result;
};

// Steps the engine through the whole spin and returns the trace. The callback writes into the
// local trace, so `seconds` has to outlast the spin, which takes 1.4 s with the default settings.
SpinTrace Spin(WheelWorld& w, WheelController& wheel, int rand, float seconds = 3.0f) {
    SpinTrace t;
    t.start = t.low = t.high = wheel.ReelAngle();
    // The drawn sector must be in place before the start, because StartSpin takes its target from
    // it; a later change does not reach the running spin.
    wheel.rand = rand;
    wheel.StartSpin([&t](int coins, bool big) {
        ++t.result.calls;
        t.result.coins = coins;
        t.result.bigWin = big;
    });
    // Sixty frames make a second, so the default of 3.0 gives 180 samples. The extremes have to be
    // taken on each frame, since the wind-up and the overshoot are gone by the end.
    for (int i = 0; i < int(seconds * 60.0f); ++i) {
        w.Frames(1);
        t.low = std::min(t.low, wheel.ReelAngle());
        t.high = std::max(t.high, wheel.ReelAngle());
    }
    t.end = wheel.ReelAngle();
    return t;
}

TEST(Wheel, EightSectorsFromSixToTwoTurnFiveHundredFortyDegreesWithWindUpAndOvershoot) {
    WheelWorld w;
    WheelController& wheel = w.Wheel();
    ASSERT_EQ(wheel.sectorsCount, 8);
    EXPECT_FLOAT_EQ(wheel.sectorAngleDeg, 45.0f);
    wheel.currSector = 6;
    // From sector 6 forward to 2 is 4 sectors past the wrap at 8: 4 * 45 = 180 degrees, plus one
    // full turn of 360 makes 540.
    const SpinTrace t = Spin(w, wheel, 2);
    EXPECT_NEAR(t.low - t.start, -5.0, 1e-3);         // the wind-up
    EXPECT_NEAR(t.high - t.start, 540.0 + 5.0, 1e-3); // the overshoot
    EXPECT_NEAR(t.end - t.start, 540.0, 1e-3);
    EXPECT_EQ(wheel.currSector, 2);
    EXPECT_EQ(t.result.calls, 1);
    EXPECT_EQ(t.result.coins, 300);
    EXPECT_FALSE(t.result.bigWin);
    EXPECT_FALSE(wheel.Spinning());
}

// One case: the sector the wheel believes it is on, the one drawn, the full turns asked for, and
// the net turn in degrees once the reel has settled.
struct NetTurn {
    int curr, rand, multiplier;
    double net;
};

class WheelNetTurn : public ::testing::TestWithParam<NetTurn> {};

// The expected turn is ((rand - curr) mod 8) * 45 degrees plus 360 for each full turn, with at
// least one full turn, and 360 more when both sectors are the same.
TEST_P(WheelNetTurn, TurnsToTheDrawnSectorPlusTheFullTurns) {
    const NetTurn c = GetParam();
    WheelWorld w;
    WheelSettings s = EightSectors();
    s.spinSpeedMultiplier = c.multiplier;
    WheelController& wheel = w.Wheel(s);
    wheel.spinSpeedMultiplier = c.multiplier; // as the scene may set it, unclamped
    wheel.currSector = c.curr;
    const SpinTrace t = Spin(w, wheel, c.rand);
    EXPECT_NEAR(t.end - t.start, c.net, 1e-3);
    EXPECT_EQ(wheel.currSector, c.rand);
    EXPECT_EQ(t.result.coins, 100 * (c.rand + 1));
    // Setting currSector changes only the number and leaves the reel where it was built. With any
    // start but 0 the picture is therefore offset from the number, and the position check below
    // would not hold.
    if (c.curr != 0) return;
    // From the wheel as built, the reel shows the sector it reports: it stands under the pointer.
    const glm::vec3 centre = wheel.Reel->transform().Position();
    const glm::vec3 won = wheel.sectors[size_t(c.rand)]->transform().Position() - centre;
    EXPECT_NEAR(won.x, 0.0f, 1e-3f);
    // The x check alone would also pass for a sector straight below the centre; a positive y puts
    // it at the top.
    EXPECT_GT(won.y, 0.0f);
}

// For example, 0 to 5 with two turns is 5 * 45 + 720 = 945, and 7 to 0 is one sector over the
// wrap, 45 + 360 = 405.
INSTANTIATE_TEST_SUITE_P(Cases, WheelNetTurn,
                         ::testing::Values(NetTurn{6, 2, 1, 540.0},
                                           // the sector under the pointer again: one extra full turn
                                           NetTurn{3, 3, 1, 720.0}, NetTurn{0, 0, 2, 1080.0}, NetTurn{0, 5, 2, 945.0},
                                           NetTurn{7, 0, 1, 405.0},
                                           // no full turn in the scene is raised to one
                                           NetTurn{0, 1, 0, 405.0}));

// The second call is dropped, not queued: its callback never runs and its drawn sector is not
// taken, even after the first spin has ended.
TEST(Wheel, SecondStartSpinDuringASpinChangesNothing) {
    WheelWorld w;
    WheelController& wheel = w.Wheel();
    int first = 0, second = 0;
    wheel.rand = 4;
    wheel.StartSpin([&](int, bool) { ++first; });
    w.Seconds(0.5f);
    const double angle = wheel.ReelAngle();
    wheel.rand = 1;
    wheel.StartSpin([&](int, bool) { ++second; });
    EXPECT_EQ(wheel.nextSector, 4);
    // No frame runs between the two readings, so the angles can be compared exactly: any
    // difference would come from the second StartSpin itself.
    EXPECT_DOUBLE_EQ(wheel.ReelAngle(), angle);
    w.Seconds(2.0f);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 0);
    EXPECT_EQ(wheel.currSector, 4);
}

// In test mode the drawn 3 is ignored. The position 12 is cut to 7, the last of eight sectors, and
// the cut value is written back to simPos.
TEST(Wheel, TestModeLandsOnSimPosClampedToTheLastSector) {
    WheelWorld w;
    WheelSettings s = EightSectors();
    s.simulate = true;
    WheelController& wheel = w.Wheel(s);
    wheel.simPos = 12; // as the scene may set it
    const SpinTrace t = Spin(w, wheel, 3);
    EXPECT_EQ(wheel.simPos, 7);
    EXPECT_EQ(wheel.currSector, 7);
    EXPECT_EQ(t.result.coins, 800);
    EXPECT_TRUE(t.result.bigWin);
}

// Each field is set outside its range, so the result shows the bound itself. The main spin's time
// stops at 0.1 and not at 0, unlike the wind-up angle and the settle time.
TEST(Wheel, ValidateHoldsTheSettingsBounds) {
    WheelSettings s = EightSectors();
    s.inRotTime = 3;
    s.inRotAngle = -4;
    s.mainRotTime = 0;
    s.outRotTime = -1;
    s.outRotAngle = 40;
    s.spinStartDelay = -2;
    s.spinSpeedMultiplier = 0;
    s.lightBlinkCount = -3;
    s.simPos = -5;
    s.Validate();
    EXPECT_FLOAT_EQ(s.inRotTime, 1.0f);
    EXPECT_FLOAT_EQ(s.inRotAngle, 0.0f);
    EXPECT_FLOAT_EQ(s.mainRotTime, 0.1f);
    EXPECT_FLOAT_EQ(s.outRotTime, 0.0f);
    EXPECT_FLOAT_EQ(s.outRotAngle, 10.0f);
    EXPECT_FLOAT_EQ(s.spinStartDelay, 0.0f);
    EXPECT_EQ(s.spinSpeedMultiplier, 1);
    EXPECT_EQ(s.lightBlinkCount, 0);
    EXPECT_EQ(s.simPos, 0);
}

TEST(Wheel, SpinTakesWindUpMainSpinAndSettleTimes) {
    WheelWorld w;
    WheelSettings s = EightSectors();
    s.spinStartDelay = 0.3f;
    s.mainRotTime = 2.0f;
    WheelController& wheel = w.Wheel(s);
    int calls = 0;
    wheel.StartSpin([&](int, bool) { ++calls; });
    w.Seconds(0.28f);
    EXPECT_DOUBLE_EQ(wheel.ReelAngle(), 0.0); // still waiting to start
    // The whole spin is 0.3 + 0.2 + 2.0 + 0.2 = 2.7 s. Less the 0.28 s already run and a margin of
    // 0.05, this stops at about 2.65 s; the next step passes the end.
    w.Seconds(0.3f + 0.2f + 2.0f + 0.2f - 0.28f - 0.05f);
    EXPECT_EQ(calls, 0);
    w.Seconds(0.1f);
    EXPECT_EQ(calls, 1);
}

// An empty wheel still calls back once, with 0 coins, so a caller waiting for the result is not
// left hanging. It makes the single full turn without the extra one for an unchanged sector.
TEST(Wheel, ReportsNothingForAWheelWithoutSectorsButStillTurnsWholeTurns) {
    WheelWorld w;
    WheelController& wheel = w.Wheel(WheelSettings{});
    const SpinTrace t = Spin(w, wheel, 0);
    EXPECT_EQ(t.result.calls, 1);
    EXPECT_EQ(t.result.coins, 0);
    EXPECT_NEAR(t.end - t.start, 360.0, 1e-3);
}

TEST(Wheel, LabelsShowThePrizesGroupedWithCommas) {
    EXPECT_EQ(FormatN0(0), "0");
    EXPECT_EQ(FormatN0(999), "999");
    EXPECT_EQ(FormatN0(1000), "1,000");
    EXPECT_EQ(FormatN0(2500000), "2,500,000");
    EXPECT_EQ(FormatN0(10000000), "10,000,000");
    EXPECT_EQ(FormatN0(-12345), "-12,345");

    WheelWorld w;
    WheelSettings s = EightSectors();
    s.sectors[3].coins = 2500000;
    WheelController& wheel = w.Wheel(s);
    Sector* sector = wheel.sectors[3].Get();
    ASSERT_NE(sector, nullptr);
    ASSERT_TRUE(sector->textMesh);
    EXPECT_EQ(sector->textMesh->text, "2,500,000");
    // The sector raises a negative prize to 0 and rewrites its label at once, with no frame
    // needed. FormatN0 itself keeps the minus sign, as checked above.
    sector->SetCoins(-7);
    EXPECT_EQ(sector->Coins(), 0);
    EXPECT_EQ(sector->textMesh->text, "0");
}

TEST(Wheel, HighlightBlinksItsCountAfterTheSpinAndAStartCancelsIt) {
    WheelWorld w;
    WheelController& wheel = w.Wheel();
    Goldrift::SpriteRenderer* light = wheel.sectorLight.Get();
    ASSERT_NE(light, nullptr);
    Spin(w, wheel, 1, 1.5f); // 1.4 s of spin, then the light
    int peaks = 0;
    bool lit = false;
    for (int i = 0; i < 4 * 60; ++i) {
        w.Frames(1);
        // Frames may fall just beside the exact peak, hence 0.99 instead of 1. Only the change
        // from unlit to lit is counted, so a peak lasting several frames counts once.
        const bool now = light->color.a > 0.99f;
        peaks += now && !lit;
        lit = now;
    }
    EXPECT_EQ(peaks, wheel.lightBlinkCount);
    EXPECT_FALSE(wheel.lightTS.has_value());

    // A new spin cuts a running highlight off and leaves it dark.
    Spin(w, wheel, 3, 1.6f);
    // The spin is over at 1.4 s and the trace stops at 1.6 s, so the highlight is still running
    // when the next start comes.
    EXPECT_TRUE(wheel.lightTS.has_value());
    wheel.StartSpin();
    EXPECT_FALSE(wheel.lightTS.has_value());
    EXPECT_FLOAT_EQ(light->color.a, 0.0f);
}

TEST(Wheel, HubTapSpinsTheWheelOnceAndNotWhileItSpins) {
    WheelWorld w;
    WheelController& wheel = w.Wheel();
    w.Seconds(0.3f); // the template's hub spins its wheel
    ASSERT_TRUE(w.Tap(kWheelSpinButton));
    EXPECT_TRUE(wheel.Spinning());
    EXPECT_FALSE(wheel.spinButton->interactable);
    // No sector is set here, so the target is whatever the wheel drew. Keeping it shows that the
    // second tap neither draws again nor changes where the spin ends.
    const int target = wheel.nextSector;
    w.Tap(kWheelSpinButton);
    EXPECT_EQ(wheel.nextSector, target);
    w.Seconds(1.5f);
    EXPECT_FALSE(wheel.Spinning());
    EXPECT_EQ(wheel.currSector, target);
    EXPECT_TRUE(wheel.spinButton->interactable);
    // A touch (finger 0) works as well as the mouse.
    const glm::vec2 at = Goldrift::ScreenPointOf(w.engine, wheel.spinButton->sceneObject());
    w.Down(at.x, at.y, 0);
    // Press and release each get a frame of their own, so the engine sees the finger down before
    // it sees it lifted.
    w.Frames(1);
    w.Up(at.x, at.y, 0);
    w.Frames(1);
    EXPECT_TRUE(wheel.Spinning());
}

TEST(Wheel, ThePointerFlapsOnlyDuringTheMainSpin) {
    WheelWorld w;
    WheelController& wheel = w.Wheel();
    Goldrift::AnimationPlayer* pointer = wheel.pointerAnimator.Get();
    ASSERT_NE(pointer, nullptr);
    EXPECT_FALSE(pointer->Enabled());
    wheel.StartSpin();
    // The main spin runs from 0.2 s to 1.2 s, so 0.6 s is well inside it. The later check, at 1.6
    // s, comes after the settle has finished.
    w.Seconds(0.6f);
    EXPECT_TRUE(pointer->Enabled());
    EXPECT_GT(pointer->speed, 0.0f);
    // The animation's speed follows the size of the reel's speed without its sign.
    EXPECT_NEAR(std::abs(wheel.angleSpeed), pointer->speed, 1e-4f);
    w.Seconds(1.0f);
    EXPECT_FALSE(pointer->Enabled());
    EXPECT_FLOAT_EQ(pointer->speed, 0.0f);
    EXPECT_NEAR(pointer->transform().localEulerAngles().z, 0.0f, 1e-3f);
}

// ---- sound ----

TEST(WheelSound, SpinLoopHitAndTicksAtTheSoundMastersVolume) {
    WheelWorld w;
    auto& master = w.engine.CreateObject("SoundMaster").AddComponent<FakeSoundMaster>();
    master.volume = 0.4f;
    WheelController& wheel = w.Wheel();
    wheel.StartSpin();
    w.Seconds(0.1f);
    ASSERT_FALSE(w.audio.Played().empty());
    EXPECT_EQ(w.audio.Played()[0].clip, "wheel_spin");
    EXPECT_TRUE(w.audio.Played()[0].loop);
    EXPECT_FLOAT_EQ(w.audio.Played()[0].volume, 0.4f);
    w.Seconds(1.5f);
    EXPECT_GE(w.PlayCount("wheel_tick"), 3u); // one per passing peg while the tick is not still sounding
    EXPECT_EQ(w.PlayCount("wheel_hit"), 1u);
    // The hit being last also means that no tick sounds after the wheel has stopped.
    EXPECT_EQ(w.Played().back(), "wheel_hit");
    EXPECT_GE(w.audio.StopCount(), 1u); // the loop stops before the hit
}

// With sound off the clips are not started at all, which is stricter than playing them at volume
// 0.
TEST(WheelSound, NothingIsHeardWithSoundOff) {
    WheelWorld w;
    w.engine.CreateObject("SoundMaster").AddComponent<FakeSoundMaster>().soundOn = false;
    WheelController& wheel = w.Wheel();
    wheel.StartSpin();
    w.Seconds(2.0f);
    EXPECT_TRUE(w.audio.Played().empty());
}

TEST(WheelSound, WithoutSoundMasterEverythingPlaysAtFullVolume) {
    WheelWorld w;
    WheelController& wheel = w.Wheel();
    wheel.StartSpin();
    w.Seconds(2.0f);
    // These counts come first because the loop below would pass without checking anything if no
    // clip had been played.
    ASSERT_EQ(w.PlayCount("wheel_spin"), 1u);
    ASSERT_EQ(w.PlayCount("wheel_hit"), 1u);
    for (const auto& p : w.audio.Played()) EXPECT_FLOAT_EQ(p.volume, 1.0f) << p.clip;
}

} // namespace
} // namespace wheeltest
