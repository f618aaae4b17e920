// The wheel in a machine: the launcher's pop-up, its start half a second later, the payment
// at the end of the spin and the removal three seconds after it; the mended faults (a second
// launch cancels everything pending for the first, the hub before the start spins with the
// same payment, nothing spins or pays again after the payment); a winning line that starts
// the wheel, which the spin waits for; one wheel per spin however many of its wins bind it,
// through a run of auto-played spins too; and the wheel between the HUD's bars on every screen.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "minigame/WheelFixture.h"
#include "slot/SlotEvents.h"
#include "support/HudFixture.h"
#include "ui/hud/HudLayout.h"

namespace wheeltest {
namespace {

using machinetest::HudWorld;

// The fixture machine, changed by `edit` first.
Zorvan::MachineFile Edited(Zorvan::MachineFile machine, const std::function<void(Zorvan::MachineFile&)>& edit) {
    if (edit) edit(machine);
    return machine;
}

struct MachineWithWheel : HudWorld {
    MiniGameInstantiator* launcher = nullptr;
    explicit MachineWithWheel(const std::function<void(Zorvan::MachineFile&)>& edit = {})
        : HudWorld(Edited(WheelMachine(), edit)) {
        launcher = BuildFortuneWheel(engine, machine, *scene.events);
        Frames(1);
    }
    Zorvan::SlotEvents& Events() { return *scene.events; }
    WheelController* Wheel() {
        Goldrift::SceneObject* w = launcher->MiniGame();
        return w ? w->GetComponent<WheelController>() : nullptr;
    }
    float Scale() { return launcher->MiniGame()->transform().localScale().x; }
    int Coins() { return Player().Coins(); }
};

// The fixture's wheel lands on sector 2 (300 coins); its spin takes 1.4 s.
constexpr int kPrize = 300;
constexpr float kSpin = 0.2f + 1.0f + 0.2f;

TEST(Launcher, PopsUpStartsAfterHalfASecondPaysAndGoesThreeSecondsLater) {
    MachineWithWheel m;
    const int before = m.Coins();
    m.Events().StartFortuneWheel();
    ASSERT_NE(m.launcher->MiniGame(), nullptr);
    EXPECT_TRUE(m.Events().MiniGameStarted());
    EXPECT_FLOAT_EQ(m.Scale(), 0.0f);
    float highest = 0.0f;
    for (int i = 0; i < 15; ++i) {
        m.Frames(1);
        highest = std::max(highest, m.Scale());
    }
    EXPECT_GT(highest, 1.05f); // the pop-up overshoots and settles
    EXPECT_FLOAT_EQ(m.Scale(), 1.0f);
    m.Seconds(0.5f - 0.25f - 0.05f);
    EXPECT_FALSE(m.Wheel()->Spinning());
    m.Seconds(0.1f);
    EXPECT_TRUE(m.Wheel()->Spinning());
    EXPECT_EQ(m.Coins(), before);
    m.Seconds(kSpin);
    EXPECT_EQ(m.Coins(), before + kPrize);
    EXPECT_EQ(m.Events().MiniGameWin(), kPrize);
    EXPECT_NE(Goldrift::FindActiveObject(m.engine, kPrizeText), nullptr);
    m.Seconds(2.8f);
    EXPECT_TRUE(m.Events().MiniGameStarted());
    m.Seconds(0.4f);
    EXPECT_FALSE(m.Events().MiniGameStarted());
    EXPECT_EQ(m.launcher->MiniGame(), nullptr);
    EXPECT_EQ(m.Coins(), before + kPrize);
}

TEST(Launcher, WithoutAutoStartTheHubSpinsWithThePayment) {
    MachineWithWheel m;
    const int before = m.Coins();
    m.Events().autoStartMiniGame = false;
    m.Events().StartFortuneWheel();
    m.Seconds(1.0f);
    EXPECT_FALSE(m.Wheel()->Spinning());
    ASSERT_TRUE(m.Tap(kWheelSpinButton));
    EXPECT_TRUE(m.Wheel()->Spinning());
    m.Seconds(kSpin + 0.1f);
    EXPECT_EQ(m.Coins(), before + kPrize);
    m.Seconds(3.1f);
    EXPECT_FALSE(m.Events().MiniGameStarted());
}

TEST(Launcher, TwoQuickLaunchesShowOnlyTheSecondWheelWhichPaysOnce) {
    MachineWithWheel m;
    const int before = m.Coins();
    m.Events().StartFortuneWheel();
    m.Seconds(0.3f);
    Goldrift::ObjectHandle first = m.launcher->MiniGame()->Handle();
    m.Events().StartFortuneWheel();
    EXPECT_FALSE(first); // gone at once
    Goldrift::ObjectHandle second = m.launcher->MiniGame()->Handle();
    // The first launch's pop-up no longer drives the new wheel: it grows from 0 on its own.
    m.Frames(1);
    EXPECT_LT(m.Scale(), 0.3f);
    // Nor does the first launch's start: 0.5 s after the first the second still waits.
    m.Seconds(0.3f);
    EXPECT_FALSE(m.Wheel()->Spinning());
    m.Seconds(0.25f);
    EXPECT_TRUE(m.Wheel()->Spinning());
    m.Seconds(kSpin);
    EXPECT_EQ(m.Coins(), before + kPrize);
    // Removed 3 s after its own payment, not at the first launch's time.
    m.Seconds(2.8f);
    EXPECT_TRUE(second);
    m.Seconds(0.4f);
    EXPECT_FALSE(second);
    EXPECT_EQ(m.Coins(), before + kPrize);
}

TEST(Launcher, TwoLaunchesInOneFramePayOnce) {
    MachineWithWheel m;
    const int before = m.Coins();
    m.Events().StartFortuneWheel();
    m.Events().StartFortuneWheel();
    m.Seconds(0.5f + kSpin + 3.5f);
    EXPECT_EQ(m.Coins(), before + kPrize);
    EXPECT_FALSE(m.Events().MiniGameStarted());
}

TEST(Launcher, HubTapBeforeTheAutomaticStartSpinsTheSamePaidSpinOnce) {
    MachineWithWheel m;
    const int before = m.Coins();
    m.Events().StartFortuneWheel();
    m.Seconds(0.3f);
    ASSERT_TRUE(m.Tap(kWheelSpinButton)); // 0.33 s: before the automatic start
    EXPECT_TRUE(m.Wheel()->Spinning());
    m.Seconds(kSpin + 0.1f);
    EXPECT_EQ(m.Coins(), before + kPrize);
    // Paid: the wheel is removed 3 s later and the machine goes on.
    m.Seconds(3.1f);
    EXPECT_FALSE(m.Events().MiniGameStarted());
    EXPECT_EQ(m.Coins(), before + kPrize);
}

TEST(Launcher, AfterThePaymentTheHubAndTheHintAreOff) {
    MachineWithWheel m;
    const int before = m.Coins();
    m.Events().StartFortuneWheel();
    m.Seconds(0.5f + kSpin + 0.1f);
    ASSERT_EQ(m.Coins(), before + kPrize);
    WheelController* wheel = m.Wheel();
    EXPECT_FALSE(wheel->spinButton->interactable);
    EXPECT_FALSE(wheel->arrowBeviour->tS.has_value());
    // A tap during the 3 s result neither spins nor pays again.
    m.Tap(kWheelSpinButton);
    EXPECT_FALSE(wheel->Spinning());
    m.Seconds(3.2f);
    EXPECT_EQ(m.Coins(), before + kPrize);
    EXPECT_FALSE(m.Events().MiniGameStarted());
}

TEST(Launcher, EachLaunchTakesTheSoundMastersClips) {
    MachineWithWheel m;
    WheelClips clips;
    clips.spin = m.audio.CreateClip("wheel_spin", std::vector<float>(4410, 0.0f), 44100);
    clips.hit = m.audio.CreateClip("wheel_hit", std::vector<float>(4410, 0.0f), 44100);
    clips.tick = m.audio.CreateClip("wheel_tick", std::vector<float>(441, 0.0f), 44100);
    m.launcher->clipSource = [&clips] { return clips; };
    m.Events().StartFortuneWheel();
    m.Seconds(0.5f + kSpin + 0.1f);
    std::vector<std::string> played;
    for (const auto& p : m.audio.Played()) played.emplace_back(p.clip);
    ASSERT_FALSE(played.empty());
    EXPECT_EQ(std::count(played.begin(), played.end(), "wheel_spin"), 1);
    EXPECT_EQ(std::count(played.begin(), played.end(), "wheel_hit"), 1);
    EXPECT_GE(std::count(played.begin(), played.end(), "wheel_tick"), 1);
}

TEST(Launcher, WithoutATemplateCreateShowsNothing) {
    MachineWithWheel m;
    m.launcher->fortuneWheelTemplate = {};
    m.launcher->Create(true);
    EXPECT_EQ(m.launcher->MiniGame(), nullptr);
    EXPECT_FALSE(m.Events().MiniGameStarted());
}

TEST(Launcher, AMachineWithoutWheelDataGetsNoLauncher) {
    HudWorld plain; // the test machine has no wheel
    EXPECT_EQ(BuildFortuneWheel(plain.engine, plain.machine, *plain.scene.events), nullptr);
    plain.scene.events->StartFortuneWheel();
    EXPECT_FALSE(plain.scene.events->MiniGameStarted());
}

TEST(MachineWheel, AWinningLineStartsTheWheelAndTheSpinWaitsForItsPrize) {
    MachineWithWheel m;
    machinetest::StopAt(m.c(), machinetest::kLineWins); // lemons on the middle line start the wheel
    const int before = m.Coins();
    const int bet = m.Player().TotalBet();
    m.c().SpinPress();
    m.Seconds(2.0f); // the reels stop, the lines pay, the wheel comes up
    ASSERT_TRUE(m.Events().MiniGameStarted());
    constexpr int kLineWins = (5 + 10) * 2; // the cherries and the lemons, doubled by the cherries
    EXPECT_EQ(m.Coins(), before - bet + kLineWins);
    EXPECT_TRUE(m.c().slotsRunned); // the spin waits
    m.Seconds(3.0f);
    EXPECT_EQ(m.Coins(), before - bet + kLineWins + kPrize);
    EXPECT_TRUE(m.c().slotsRunned);
    m.Seconds(3.5f);
    EXPECT_FALSE(m.Events().MiniGameStarted());
    EXPECT_FALSE(m.c().slotsRunned);
    EXPECT_EQ(m.Coins(), before - bet + kLineWins + kPrize);
    m.Seconds(1.0f);
    EXPECT_EQ(HudWorld::TextOf(m.hud->InfoText), std::to_string(kLineWins + kPrize));
    // The next spin starts with an empty prize tally.
    machinetest::StopAt(m.c(), machinetest::kLose);
    m.c().SpinPress();
    m.Seconds(2.0f);
    EXPECT_EQ(m.Events().MiniGameWin(), 0);
    EXPECT_FALSE(m.Events().MiniGameStarted());
}

// Several wins of one spin that bind the wheel: the spin shows one wheel and is paid one prize,
// and the win show's rounds after it start none.
struct ManyBindings {
    const char* name;
    std::function<void(Zorvan::MachineFile&)> edit;
    int stop;
    int lineWins; // at line bet 1
};
void PrintTo(const ManyBindings& c, std::ostream* os) { *os << c.name; }

Zorvan::EventListPtr WheelHook() { return std::make_shared<Zorvan::EventList>("StartFortuneWheel"); }

// The fixture made a ways machine (27 ways on 3x3) where three plums pay 1 and start the wheel.
void PlumWays(Zorvan::MachineFile& m) {
    m.createAllPossibleLines = true;
    Zorvan::PayLine plums(std::make_shared<std::vector<int>>(std::vector<int>{3, 3, 3}), 1, 0);
    plums.LineEvent = WheelHook();
    m.def.payTable.push_back(plums);
}

class OneWheelPerSpin : public ::testing::TestWithParam<ManyBindings> {};

TEST_P(OneWheelPerSpin, SeveralWinsBindingTheWheelShowOneWheelAndPayOnePrize) {
    const ManyBindings& c = GetParam();
    MachineWithWheel m(c.edit);
    machinetest::StopAt(m.c(), c.stop);
    const int before = m.Coins();
    const int bet = m.Player().TotalBet();
    ASSERT_EQ(m.Player().LineBet(), 1);
    m.c().SpinPress();
    m.Seconds(2.0f);
    ASSERT_TRUE(m.Events().MiniGameStarted());
    EXPECT_EQ(m.launcher->Launches(), 1);
    m.Seconds(6.5f); // the wheel spins, pays and goes
    EXPECT_FALSE(m.c().slotsRunned);
    EXPECT_EQ(m.Coins(), before - bet + c.lineWins + kPrize);
    m.Seconds(1.0f);
    EXPECT_EQ(HudWorld::TextOf(m.hud->InfoText), std::to_string(c.lineWins + kPrize));
    // The win show goes round its lines again every 10 s: no wheel comes back.
    m.Seconds(12.0f);
    EXPECT_EQ(m.launcher->Launches(), 1);
    EXPECT_FALSE(m.Events().MiniGameStarted());
    EXPECT_EQ(m.Coins(), before - bet + c.lineWins + kPrize);
    // Outside a spin (a script's hook) the wheel starts again.
    m.Events().StartFortuneWheel();
    EXPECT_EQ(m.launcher->Launches(), 2);
}

INSTANTIATE_TEST_SUITE_P(Cases, OneWheelPerSpin,
                         ::testing::Values(
                             // The cherries of the top line bind the wheel too: two winning lines bind it.
                             ManyBindings{"TwoLines",
                                          [](Zorvan::MachineFile& m) { m.def.payTable[0].LineEvent = WheelHook(); },
                                          machinetest::kLineWins, (5 + 10) * 2},
                             // Plums everywhere: all 27 ways win and bind it.
                             ManyBindings{"AllWays", PlumWays, machinetest::kLose, 27}),
                         [](const auto& info) { return std::string(info.param.name); });

// Auto-play through spins that bind the wheel many times over, once, or not at all: one wheel
// for each spin that binds it, each prize paid once, and the chained spins go on after it.
TEST(MachineWheel, AutoPlayShowsOneWheelPerSpinThatBindsIt) {
    MachineWithWheel m(PlumWays);
    struct Spin {
        int stop;
        int lineWins;
        int wheels;
    };
    // Plums everywhere (27 ways), sevens (nothing), cherries and lemons (the lemon way binds),
    // a bell under two plums on every reel (8 ways).
    const std::vector<Spin> spins = {{machinetest::kLose, 27, 1},
                                     {machinetest::kSevens, 0, 0},
                                     {machinetest::kLineWins, (5 + 10) * 2, 1},
                                     {machinetest::kScatters, 8, 1}};
    int lineWins = 0, wheels = 0;
    for (const Spin& s : spins) {
        lineWins += s.lineWins;
        wheels += s.wheels;
    }
    const int before = m.Coins();
    const int bet = m.Player().TotalBet();
    ASSERT_EQ(m.Player().LineBet(), 1);
    m.Player().SetAutoSpinsCount(static_cast<int>(spins.size()));
    m.c().SetAutoPlay(true);
    // Each spin takes its stop at its charge: the next one is set as soon as a spin has begun.
    std::vector<int> launchesBySpin(spins.size() + 1, 0);
    unsigned seen = m.c().spinCount;
    int launches = 0;
    machinetest::StopAt(m.c(), spins[0].stop);
    m.c().SpinPress();
    auto runOver = [&] { return m.c().spinCount == spins.size() && !m.c().SpinRoutineRunning(); };
    // Until the run is over, then two seconds more: no further spin, no further wheel.
    for (int frame = 0, after = 0; frame < 60 * 150 && after < 120; ++frame) {
        if (frame > 0) m.Frames(1);
        if (runOver()) ++after;
        if (m.c().spinCount != seen) {
            seen = m.c().spinCount;
            if (seen < spins.size()) machinetest::StopAt(m.c(), spins[seen].stop);
        }
        if (m.launcher->Launches() != launches) {
            launchesBySpin[std::min<size_t>(seen, spins.size())] += m.launcher->Launches() - launches;
            launches = m.launcher->Launches();
        }
    }
    EXPECT_TRUE(runOver());
    EXPECT_EQ(m.c().spinCount, spins.size());
    for (size_t i = 0; i < spins.size(); ++i) EXPECT_EQ(launchesBySpin[i + 1], spins[i].wheels) << "spin " << i + 1;
    EXPECT_EQ(launches, wheels);
    EXPECT_FALSE(m.c().slotsRunned);
    EXPECT_EQ(m.Coins(), before - static_cast<int>(spins.size()) * bet + lineWins + wheels * kPrize);
}

// The wheel's extent on the screen lies between the HUD's bars and inside the screen's sides.
class WheelLayout : public ::testing::TestWithParam<glm::ivec2> {};

TEST_P(WheelLayout, TheWheelStandsBetweenTheHudBars) {
    const glm::ivec2 screen = GetParam();
    MachineWithWheel m;
    m.Resize(screen.x, screen.y);
    m.Frames(2);
    m.Events().StartFortuneWheel();
    m.Seconds(0.4f);
    Goldrift::Camera* camera = Goldrift::Camera::Main(m.engine);
    auto* layout = m.engine.FindObjectOfType<Zorvan::HudLayout>();
    ASSERT_TRUE(camera && layout);
    const Goldrift::Transform& wheel = m.launcher->MiniGame()->transform();
    auto toScreen = [&](float x, float y) { return camera->WorldToScreenPoint(wheel.TransformPoint({x, y, 0.0f})); };
    const glm::vec3 top = toScreen(0.0f, WheelView::kTop), bottom = toScreen(0.0f, -WheelView::kBottom);
    const glm::vec3 left = toScreen(-WheelView::kHalfWidth, 0.0f), right = toScreen(WheelView::kHalfWidth, 0.0f);
    const float h = float(screen.y);
    EXPECT_LE(top.y, h * (1.0f - layout->TopShare()) + 0.5f);
    EXPECT_GE(bottom.y, h * layout->BottomShare() - 0.5f);
    EXPECT_GE(left.x, -0.5f);
    EXPECT_LE(right.x, float(screen.x) + 0.5f);
    // And it is not left small: it fills most of the band or of the width.
    const float band = h * (1.0f - layout->TopShare() - layout->BottomShare());
    EXPECT_TRUE(top.y - bottom.y > 0.9f * band || right.x - left.x > 0.9f * float(screen.x))
        << "wheel " << top.y - bottom.y << " of band " << band;
}

INSTANTIATE_TEST_SUITE_P(Screens, WheelLayout,
                         ::testing::Values(glm::ivec2{1280, 720}, glm::ivec2{2400, 1080}, glm::ivec2{1024, 768},
                                           glm::ivec2{1080, 1920}, glm::ivec2{720, 1600}));

} // namespace
} // namespace wheeltest
