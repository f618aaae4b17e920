// The lamp ring of the real wheel template: its modes, the cap of five random lamps, a lamp
// that is already lit, a mode change in the middle of a chase, and the ring's layout.
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "minigame/WheelFixture.h"

namespace wheeltest {
namespace {

struct Ring : WheelWorld {
    LampsController* lamps = nullptr;
    Ring() {
        WheelController& wheel = Wheel();
        lamps = wheel.lampsController.Get();
        Frames(1); // the ring builds its overlays when it starts
    }
    int Lit() const {
        int n = 0;
        for (const auto& l : lamps->lampsOn) n += l->sceneObject().ActiveSelf() && l->color.a > 0.0f;
        return n;
    }
    int Count() const { return static_cast<int>(lamps->lampsOn.size()); }
};

TEST(Lamps, OneLitOverlayPerLampAboveIt) {
    Ring r;
    ASSERT_NE(r.lamps, nullptr);
    ASSERT_EQ(r.Count(), 16);
    const Goldrift::SpriteRenderer* overlay = r.lamps->lampsOn[0].Get();
    const auto* lamp = overlay->sceneObject().Parent()->GetComponent<Goldrift::SpriteRenderer>();
    ASSERT_NE(lamp, nullptr);
    EXPECT_EQ(overlay->sortingOrder, lamp->sortingOrder + 1);
    EXPECT_EQ(overlay->sceneObject().name, "LampsOn");
    EXPECT_EQ(overlay->sprite, r.lamps->lampOn);
}

TEST(Lamps, RandomModeNeverLightsMoreThanFiveAndReachesEveryLamp) {
    Ring r;
    ASSERT_EQ(r.lamps->lampFlash, LampsFlash::Random);
    std::set<int> seen;
    int most = 0;
    for (int f = 0; f < 60 * 60; ++f) {
        r.Frames(1);
        EXPECT_LE(r.lamps->enabledCount, LampsController::kMaxRandomLamps);
        most = std::max(most, r.lamps->enabledCount);
        for (int i = 0; i < r.Count(); ++i)
            if (r.lamps->lampsOn[size_t(i)]->sceneObject().ActiveSelf()) seen.insert(i);
    }
    EXPECT_EQ(most, LampsController::kMaxRandomLamps);
    EXPECT_EQ(int(seen.size()), r.Count()); // the last lamp too
}

TEST(Lamps, EnablingALitLampCallsBackAtOnceAndChangesNothing) {
    Ring r;
    r.lamps->lampFlash = LampsFlash::NoneDisabled;
    r.Seconds(0.2f);
    ASSERT_EQ(r.Lit(), 0);
    int done = 0;
    r.lamps->EnableLamp(3, 1.0f, [&] { ++done; });
    EXPECT_EQ(done, 0);
    EXPECT_EQ(r.lamps->enabledCount, 1);
    r.lamps->EnableLamp(3, 1.0f, [&] { ++done; });
    EXPECT_EQ(done, 1);
    EXPECT_EQ(r.lamps->enabledCount, 1);
    r.lamps->EnableLamp(r.Count(), 1.0f, [&] { ++done; }); // no such lamp
    EXPECT_EQ(done, 2);
    r.Seconds(1.3f);
    EXPECT_EQ(done, 3);
    EXPECT_EQ(r.lamps->enabledCount, 0);
    EXPECT_EQ(r.Lit(), 0);
}

TEST(Lamps, AFlashFadesInLightsAndFadesOut) {
    Ring r;
    r.lamps->lampFlash = LampsFlash::NoneDisabled;
    r.Seconds(0.2f);
    r.lamps->EnableLamp(0, 1.0f);
    const Goldrift::SpriteRenderer* lamp = r.lamps->lampsOn[0].Get();
    r.Seconds(0.06f); // half the fade-in (a tenth of 1.2 s)
    EXPECT_GT(lamp->color.a, 0.3f);
    EXPECT_LT(lamp->color.a, 0.7f);
    r.Seconds(0.5f);
    EXPECT_GE(lamp->color.a, 1.0f);
    r.Seconds(0.7f);
    EXPECT_FALSE(lamp->sceneObject().ActiveSelf());
}

TEST(Lamps, AllOnAndAllOffModesHold) {
    Ring r;
    r.lamps->lampFlash = LampsFlash::NoneEnabled;
    r.Seconds(0.5f);
    EXPECT_EQ(r.Lit(), r.Count());
    r.Seconds(2.0f);
    EXPECT_EQ(r.Lit(), r.Count());
    r.lamps->lampFlash = LampsFlash::NoneDisabled;
    r.Seconds(0.2f);
    EXPECT_EQ(r.Lit(), 0);
    r.Seconds(2.0f);
    EXPECT_EQ(r.Lit(), 0);
}

TEST(Lamps, ASequenceFinishesBeforeAllTakeOverAfterADarkPause) {
    Ring r;
    r.lamps->lampFlash = LampsFlash::Sequence;
    r.Seconds(0.1f);
    // The chase runs lamp by lamp: never all at once.
    int most = 0;
    for (int f = 0; f < 30; ++f) {
        r.Frames(1);
        most = std::max(most, r.Lit());
    }
    EXPECT_LT(most, r.Count());
    r.lamps->lampFlash = LampsFlash::All; // mid-chase
    // The chase goes on to its last lamp before the ring changes mode.
    bool lastLit = false;
    while (r.lamps->lampFlashOld == LampsFlash::Sequence) {
        r.Frames(1);
        lastLit = lastLit || r.lamps->lampsOn.back()->sceneObject().ActiveSelf();
    }
    EXPECT_TRUE(lastLit);
    // Then all together, each flash of All 1.2 s long, once every 1.5 s.
    r.Frames(2);
    EXPECT_EQ(r.Lit(), r.Count());
    r.Seconds(1.3f);
    EXPECT_EQ(r.Lit(), 0);
    r.Seconds(0.3f);
    EXPECT_EQ(r.Lit(), r.Count());
}

TEST(Lamps, TheWheelSwitchesModesAtShowSpinAndEnd) {
    WheelWorld w;
    WheelController& wheel = w.Wheel();
    LampsController* lamps = wheel.lampsController.Get();
    EXPECT_EQ(lamps->lampFlash, wheel.lampsFlashAtStart);
    wheel.StartSpin();
    EXPECT_EQ(lamps->lampFlash, wheel.lampsFlashDuringSpin);
    w.Seconds(1.25f);
    EXPECT_EQ(lamps->lampFlash, wheel.lampsFlashEnd);
}

TEST(Lamps, TheRingSitsHalfASectorAfterEachSectorOnItsCircle) {
    WheelWorld w;
    WheelController& wheel = w.Wheel();
    const Goldrift::SceneObject& ring = wheel.lampsController->sceneObject();
    auto* layout = ring.GetComponent<LampsPositions>();
    ASSERT_NE(layout, nullptr);
    const size_t n = ring.Children().size();
    for (size_t i = 0; i < n; ++i) {
        const glm::vec3 p = ring.Children()[i]->transform().localPosition();
        const float a = (90.0f - 180.0f / float(n) - float(i) * 360.0f / float(n)) * 0.0174532924f;
        EXPECT_NEAR(p.x, layout->dist * std::cos(a), 1e-4f);
        EXPECT_NEAR(p.y, layout->dist * std::sin(a), 1e-4f);
    }
    // The sectors: sector 0 at the top, the others clockwise.
    const float d = wheel.Reel->GetComponent<SetTextPosition>()->dist;
    const glm::vec3 s0 = wheel.sectors[0]->transform().localPosition();
    const glm::vec3 s2 = wheel.sectors[2]->transform().localPosition();
    EXPECT_NEAR(s0.x, 0.0f, 1e-4f);
    EXPECT_NEAR(s0.y, d, 1e-4f);
    EXPECT_NEAR(s2.x, d, 1e-4f); // a quarter turn clockwise
    EXPECT_NEAR(s2.y, 0.0f, 1e-4f);
}

} // namespace
} // namespace wheeltest
