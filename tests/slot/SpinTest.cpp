// The spin controller on the headless engine: spins to chosen stops and what they pay (coins,
// free spins, the three pools, level progress, the calls to the HUD, windows and sound), the
// refusals, auto-play, free spins that play themselves, requests while the reels turn, and a
// player that goes away in the middle of a spin.
#include <gmock/gmock.h>
#include <tuple>
#include "support/TestMachine.h"

#include "platform/Log.h"

namespace machinetest {
namespace {

class Spin : public MachineTest {
protected:
    void SetUp() override {
        MachineTest::SetUp();
        playerSettings.saveData = true;
        machine = TestMachine();
        scene = BuildMachineScene(*engine, machine, playerSettings);
        parts = &engine->CreateObject("Parts").AddComponent<RecordingParts>();
        c().menuController = parts;
        c().guiController = parts;
        c().soundController = parts;
        engine->RunFrames(1);
        parts->calls.clear();
    }
    SlotController& c() { return *scene.controller; }

    // Requests a spin to `stop` the way the spin button does and runs until every spin it
    // leads to (auto-play, free spins) is over.
    void SpinTo(int stop) {
        StopAt(c(), stop);
        c().SpinPress();
        ASSERT_TRUE(RunUntil([&] { return !c().SpinRoutineRunning(); }, 120.0));
    }
    void SetPools(int mini, int maxi, int mega) {
        Player().SetMiniJackPotCount(mini);
        Player().SetMaxiJackPotCount(maxi);
        Player().SetMegaJackPotCount(mega);
    }
    // The calls after the reels stopped.
    std::vector<std::string> CallsAfterStop() const {
        const auto stop = std::find(parts->calls.begin(), parts->calls.end(), "StopLoopClip");
        return {stop == parts->calls.end() ? stop : stop + 1, parts->calls.end()};
    }

    RecordingParts* parts = nullptr;
};

// What one spin from 500 coins, no free spins and pools 10/100/1000 ends with.
struct PayCase {
    const char* name;
    int stop;
    int lineBet;
    int minWin;
    int coins; // afterwards
    int mini, maxi, mega;
    float progress;
    std::vector<std::string> calls; // the pay-out's calls to HUD, windows and sound, in order
};

class Payout : public Spin, public ::testing::WithParamInterface<PayCase> {};

TEST_P(Payout, SpinPaysByTheRules) {
    const PayCase& p = GetParam();
    Player().SetCoinsCount(500);
    Player().SetLineBet(p.lineBet);
    Player().minWin = p.minWin;
    SetPools(10, 100, 1000);
    // The pays below are for all 3 lines.
    ASSERT_EQ(Player().SelectedLinesCount(), 3);
    Goldrift::Log::Capture log;
    SpinTo(p.stop);

    EXPECT_EQ(Player().Coins(), p.coins);
    EXPECT_EQ(Player().FreeSpins(), 0);
    EXPECT_EQ(Player().MiniJackPot(), p.mini);
    EXPECT_EQ(Player().MaxiJackPot(), p.maxi);
    EXPECT_EQ(Player().MegaJackPot(), p.mega);
    EXPECT_FLOAT_EQ(Player().LevelProgress(), p.progress);
    EXPECT_EQ(CallsAfterStop(), p.calls);
    EXPECT_TRUE(log.Has("Spins count from game start: 1"));
    // The stored values are the player's.
    EXPECT_EQ(engine->Prefs().GetInt("zv_slot_coins"), p.coins);
    EXPECT_EQ(engine->Prefs().GetInt("zv_slot_maxijackpot"), p.maxi);
}

INSTANTIATE_TEST_SUITE_P(
    Stops, Payout,
    ::testing::Values(
        // (5 + 10) x (2 x 1) x line bet 3: the multipliers apply to the sum.
        PayCase{"TwoLinesMultipliedOnTheSum",
                kLineWins,
                3,
                5000,
                500 - 9 + 90,
                15,
                105,
                1005,
                2 * 2 * 3,
                {"SetWinInfo 90", "Sound WinCoins 0", "Controls on"}},
        PayCase{"BigWinAtExactlyMinWin",
                kLineWins,
                3,
                90,
                500 - 9 + 90,
                15,
                105,
                1005,
                12,
                {"SetWinInfo 90", "Sound BigWin 0", "BigWin '' 90", "Controls on"}},
        PayCase{"OneCoinBelowMinWinIsNoBigWin",
                kLineWins,
                3,
                91,
                581,
                15,
                105,
                1005,
                12,
                {"SetWinInfo 90", "Sound WinCoins 0", "Controls on"}},
        // The maxi pool is paid and grows again from 0 in the same spin; no line pays.
        PayCase{"MaxiJackPotPaidAndRegrown",
                kSevens,
                1,
                5000,
                500 - 3 + 100,
                15,
                5,
                1005,
                0,
                {"Sound MaxiJackPot 0.3", "SetWinInfo 100", "Jackpot 2 100 0", "SetWinInfo 100", "Controls on"}},
        PayCase{"LosingSpin", kLose, 1, 5000, 497, 15, 105, 1005, 0.5f, {"Sound Loose 0", "Controls on"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Spin, AnEmptyJackPotPoolPaysNothingAndShowsNothing) {
    Player().SetCoinsCount(500);
    SetPools(10, 0, 1000);
    SpinTo(kSevens);
    EXPECT_EQ(Player().Coins(), 497);
    EXPECT_EQ(Player().MaxiJackPot(), 5);
    EXPECT_TRUE(parts->Starting("Jackpot").empty());
    EXPECT_TRUE(parts->Starting("Sound MaxiJackPot").empty());
}

// Seconds from the reels' stop to the end of the pay-out (input back on) for a maxi jackpot.
TEST_F(Spin, AJackPotBannerHoldsThePayOutForItsTier) {
    for (const auto& [pool, autoPlay, atLeast, below] :
         {std::tuple{0, false, 0.0, 0.5}, std::tuple{100, false, 2.0, 2.5}, std::tuple{100, true, 5.0, 5.5}}) {
        SetPools(10, pool, 1000);
        Player().SetAutoSpinsCount(1);
        c().SetAutoPlay(autoPlay);
        StopAt(c(), kSevens);
        c().SpinPress();
        ASSERT_TRUE(RunUntil([&] {
            return std::none_of(c().slotGroupsBeh.begin(), c().slotGroupsBeh.end(),
                                [](const SlotGroupBehavior* r) { return r->IsSpinning(); });
        }));
        const double stopped = engine->Clock().time;
        ASSERT_TRUE(RunUntil([&] { return !c().slotsRunned; }));
        const double waited = engine->Clock().time - stopped;
        EXPECT_GE(waited, atLeast) << "pool " << pool << (autoPlay ? " auto" : "");
        EXPECT_LT(waited, below) << "pool " << pool << (autoPlay ? " auto" : "");
        ASSERT_TRUE(RunUntil([&] { return !c().SpinRoutineRunning(); }, 120.0));
    }
    EXPECT_EQ(parts->Starting("Jackpot"), (std::vector<std::string>{"Jackpot 2 100 0", "Jackpot 2 100 5"}));
}

TEST_F(Spin, TheFirstSpinStartsWithTheWholeSequence) {
    Player().SetCoinsCount(500);
    SpinTo(kLose);
    const std::vector<std::string> start(parts->calls.begin(), parts->calls.begin() + 5);
    // The spin button stays live while the reels turn: a tap stops them.
    EXPECT_EQ(start, (std::vector<std::string>{"SetWinInfo 0", "Controls off spin on", "StopAllClip off",
                                               "Sound Rotation 0 loop", "StopLoopClip"}));
}

TEST_F(Spin, ScatterFreeSpinsScaleWithTheLineBetAndPlayThemselves) {
    Player().SetCoinsCount(500);
    Player().SetLineBet(2);
    Goldrift::Log::Capture log;
    StopAt(c(), kScatters);
    c().SpinPress();
    // The reels have their stop for this spin; every later spin loses.
    StopAt(c(), kLose);
    ASSERT_TRUE(RunUntil([&] { return !c().SpinRoutineRunning(); }, 120.0));

    // 2 free spins x line bet 2, played one after another without a press; coins are
    // charged for the first spin only; the scatter pay is 4 x line bet 2.
    EXPECT_EQ(log.Count("Spins count from game start: 5"), 1u);
    EXPECT_FALSE(log.HasPart("Spins count from game start: 6"));
    EXPECT_EQ(Player().FreeSpins(), 0);
    EXPECT_EQ(Player().Coins(), 500 - 6 + 8);
    EXPECT_TRUE(parts->Has("Sound WinFreeSpin 1.5"));
    // While free spins are pending only the spin button takes input; afterwards all of it.
    EXPECT_TRUE(parts->Has("Controls off spin on"));
    EXPECT_EQ(parts->calls.back(), "Controls on");
    EXPECT_FLOAT_EQ(Player().LevelProgress(), 4 * 0.5f);
}

TEST_F(Spin, AFreeSpinIsUsedBeforeCoinsEvenWithoutCoins) {
    Player().SetCoinsCount(0);
    Player().SetFreeSpinsCount(1);
    SpinTo(kLose);
    EXPECT_EQ(Player().FreeSpins(), 0);
    EXPECT_EQ(Player().Coins(), 0);
    EXPECT_TRUE(parts->Starting("Message").empty());
}

struct RefusalCase {
    const char* name;
    int coins, freeSpins, lines;
    const char* message;
};

class Refusal : public Spin, public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(Refusal, IsAMessageAndEndsAutoPlay) {
    const RefusalCase& r = GetParam();
    Player().SetCoinsCount(r.coins);
    Player().SetFreeSpinsCount(r.freeSpins);
    Player().SetSelectedLinesCount(r.lines);
    c().SetAutoPlay(true);
    Goldrift::Log::Capture log;
    StopAt(c(), kLose);
    c().SpinPress();
    engine->RunSeconds(3.0);

    EXPECT_EQ(parts->calls, (std::vector<std::string>{std::string("Message '' '") + r.message + "' 1.5", "ResetAuto"}));
    EXPECT_FALSE(c().auto_);
    EXPECT_FALSE(log.HasPart("Spins count"));
    EXPECT_EQ(Player().Coins(), r.coins);
    EXPECT_EQ(Player().FreeSpins(), r.freeSpins);
}

INSTANTIATE_TEST_SUITE_P(Requests, Refusal,
                         ::testing::Values(RefusalCase{"NoLineEvenWithFreeSpins", 500, 3, 0,
                                                       "Please select a any line."},
                                           RefusalCase{"NoLineNoCoins", 0, 0, 0, "Please select a any line."},
                                           RefusalCase{"TotalBetNotCovered", 2, 0, 3, "You don't have enough credit."}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Spin, AutoPlayRunsExactlyItsCountOfChargedSpins) {
    Player().SetCoinsCount(500);
    Player().SetAutoSpinsCount(3);
    c().SetAutoPlay(true);
    Goldrift::Log::Capture log;
    SpinTo(kLose);
    EXPECT_EQ(Player().Coins(), 500 - 3 * 3);
    EXPECT_TRUE(log.Has("Spins count from game start: 3"));
    EXPECT_FALSE(log.HasPart("Spins count from game start: 4"));
    // The request after the last one finds no spin left: the button goes back to single.
    EXPECT_EQ(parts->Count("ResetAuto"), 1u);
    EXPECT_EQ(parts->calls.back(), "ResetAuto");
    EXPECT_FALSE(c().auto_);
    // During auto-play the spin button stays live so that a tap can stop it.
    EXPECT_EQ(parts->Count("Controls off spin on"), 3u);
}

TEST_F(Spin, ARequestWhileTheReelsTurnIsIgnored) {
    Player().SetCoinsCount(500);
    Goldrift::Log::Capture log;
    StopAt(c(), kLose);
    c().SpinPress();
    engine->RunFrames(20);
    ASSERT_TRUE(c().slotsRunned);
    c().SpinPress();
    c().RunSlots();
    ASSERT_TRUE(RunUntil([&] { return !c().SpinRoutineRunning(); }));
    EXPECT_EQ(Player().Coins(), 497);
    EXPECT_EQ(log.Count("Spins count from game start: 1"), 1u);
    EXPECT_FALSE(log.HasPart("Spins count from game start: 2"));
}

TEST_F(Spin, PaymentWaitsWhileAWindowIsOpen) {
    Player().SetCoinsCount(500);
    parts->popUpOpen = true;
    StopAt(c(), kLineWins);
    c().SpinPress();
    engine->RunSeconds(5.0);
    // The reels have stopped; nothing is paid while the window stays open.
    EXPECT_TRUE(parts->Has("StopLoopClip"));
    EXPECT_EQ(Player().Coins(), 497);
    parts->popUpOpen = false;
    ASSERT_TRUE(RunUntil([&] { return !c().SpinRoutineRunning(); }));
    EXPECT_EQ(Player().Coins(), 497 + 30);
}

// The player goes away `seconds` after a spin request (500 coins, pools 10/100/1000).
struct GoneCase {
    const char* name;
    int stop;
    bool popUp; // a window stays open after the reels stop
    double seconds;
    int storedCoins;                // what the player had stored when it went
    std::vector<std::string> calls; // after the reels stopped
};

class PlayerGone : public Spin, public ::testing::WithParamInterface<GoneCase> {};

// The spin ends where it is, saying why: nothing more is paid or shown, and no spin counts as
// running.
TEST_P(PlayerGone, EndsTheSpinWhereItIs) {
    const GoneCase& g = GetParam();
    Player().SetCoinsCount(500);
    SetPools(10, 100, 1000);
    parts->popUpOpen = g.popUp;
    StopAt(c(), g.stop);
    c().SpinPress();
    engine->RunSeconds(g.seconds);
    ASSERT_TRUE(c().slotsRunned);
    Goldrift::Log::Capture log;
    engine->Destroy(Player().sceneObject());
    engine->RunFrames(1); // gone at the end of this frame
    parts->popUpOpen = false;
    ASSERT_TRUE(RunUntil([&] { return !c().SpinRoutineRunning(); }));
    EXPECT_FALSE(c().slotsRunned);
    EXPECT_EQ(CallsAfterStop(), g.calls);
    EXPECT_EQ(engine->Prefs().GetInt("zv_slot_coins"), g.storedCoins);
    EXPECT_THAT(log.Lines(), ::testing::ElementsAre(::testing::MatchesRegex(
                                 "src/slot/SlotController\\.cpp:[0-9]+: missing SlotController\\.player")));
}

INSTANTIATE_TEST_SUITE_P(Moments, PlayerGone,
                         ::testing::Values(GoneCase{"WhileTheReelsTurn", kLineWins, false, 0.5, 497, {}},
                                           GoneCase{"WhileAWindowHoldsThePayment", kLineWins, true, 3.0, 497, {}},
                                           GoneCase{"DuringTheJackPotBanner",
                                                    kSevens,
                                                    false,
                                                    2.0,
                                                    597,
                                                    {"Sound MaxiJackPot 0.3", "SetWinInfo 100", "Jackpot 2 100 0"}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Spin, DebugPredictionNamesTheWindowOfEveryReel) {
    c().settings.debugPredictSymbols = true;
    Goldrift::Log::Capture log;
    SpinTo(kLineWins);
    EXPECT_EQ(log.Count("------- Reel: 0 ------- (down up)"), 1u);
    EXPECT_EQ(log.Count("------- Reel: 2 ------- (down up)"), 1u);
    // Simulated stops are the reels' own; the prediction prints the drawn stops, three
    // points per reel.
    size_t predictions = 0;
    for (const auto& line : log.Lines()) predictions += line.rfind("NextSymb ID: ", 0) == 0;
    EXPECT_EQ(predictions, 9u);
}

} // namespace
} // namespace machinetest

namespace machinetest {
namespace {

// Machines as scenes of one game: the player carries over, each scene has its own
// controller, and leaving in the middle of a spin or a win show is safe.
TEST_F(MachineTest, SwitchingMachinesKeepsThePlayerAndDropsTheSpin) {
    playerSettings.saveData = true;
    const MachineFile test = TestMachine();
    const MachineFile fruit = LoadMachine("fruit_fiesta.json");
    engine->Scenes().RegisterScene(1, "test", [&](Goldrift::Engine& e) { BuildMachineScene(e, test, playerSettings); });
    engine->Scenes().RegisterScene(2, "fruit",
                                   [&](Goldrift::Engine& e) { BuildMachineScene(e, fruit, playerSettings); });

    engine->Scenes().LoadScene(1);
    engine->RunFrames(1);
    SlotController* first = SlotController::Instance(*engine);
    ASSERT_NE(first, nullptr);
    StopAt(*first, kLineWins);
    first->SpinPress();
    engine->RunSeconds(0.5);
    const int coins = Player().Coins();

    // Away in the middle of the spin, and back to it in the middle of its win show.
    engine->Scenes().LoadScene(2);
    engine->RunFrames(2);
    SlotController* second = SlotController::Instance(*engine);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->sceneObject().name, "Fruit Fiesta");
    EXPECT_EQ(Player().Coins(), coins);
    second->SpinPress();
    ASSERT_TRUE(RunUntil([&] { return !second->SpinRoutineRunning(); }, 120.0));

    engine->Scenes().LoadScene(1);
    engine->RunFrames(1);
    SlotController* third = SlotController::Instance(*engine);
    StopAt(*third, kLineWins);
    third->SpinPress();
    ASSERT_TRUE(RunUntil([&] { return !third->slotsRunned; }));
    engine->Scenes().LoadScene(2);
    engine->RunSeconds(1.0);
    EXPECT_EQ(SlotController::Instance(*engine)->sceneObject().name, "Fruit Fiesta");
    EXPECT_EQ(engine->FindObjectsOfType<SlotController>().size(), 1u);
    EXPECT_EQ(engine->FindObjectsOfType<SlotPlayer>().size(), 1u);
}

} // namespace
} // namespace machinetest

namespace machinetest {
namespace {

// An auto-play run of three spins, all to the same stop, under its stop conditions.
struct AutoStopCase {
    const char* name;
    SlotController::AutoPlayLimits limits;
    int stop;
    uint32_t spins;     // played before auto-play ended
    const char* reason; // in the log line, or null when the run played all its spins
};

class AutoPlayStop : public Spin, public ::testing::WithParamInterface<AutoStopCase> {};

TEST_P(AutoPlayStop, EndsTheRunAfterTheSpinThatMeetsACondition) {
    const AutoStopCase& a = GetParam();
    Player().SetCoinsCount(500);
    StopAt(c(), a.stop);
    Goldrift::Log::Capture log;
    c().StartAutoPlay(3, a.limits);
    ASSERT_TRUE(RunUntil([&] { return !c().SpinRoutineRunning() && !c().slotsRunned; }, 120.0));
    EXPECT_EQ(c().spinCount, a.spins);
    EXPECT_FALSE(c().auto_);
    EXPECT_EQ(Player().AutoSpinCount(), 3);
    if (a.reason)
        EXPECT_TRUE(log.Has(std::string("Auto-play stopped: ") + a.reason)) << a.name;
    else
        EXPECT_FALSE(log.HasPart("Auto-play stopped")) << a.name;
}

// kLineWins pays 30 at line bet 1; kSevens the maxi pool; a spin costs 3.
INSTANTIATE_TEST_SUITE_P(
    Limits, AutoPlayStop,
    ::testing::Values(AutoStopCase{"NoConditions", {}, kLineWins, 3, nullptr},
                      AutoStopCase{"AWinAboveTheLimit", {.winAbove = 29}, kLineWins, 1, "a win above its limit"},
                      AutoStopCase{"AWinOfExactlyTheLimitGoesOn", {.winAbove = 30}, kLineWins, 3, nullptr},
                      AutoStopCase{"AJackpotIsAFeature", {.onFeature = true}, kSevens, 1, "a feature"},
                      AutoStopCase{"AJackpotWithoutTheFeatureStop", {.winAbove = 100000}, kSevens, 3, nullptr},
                      AutoStopCase{"TheLossLimitReached", {.lossLimit = 6}, kLose, 2, "the loss limit"},
                      AutoStopCase{"NoLossWhileWinning", {.lossLimit = 6}, kLineWins, 3, nullptr}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace machinetest
