// Free spins won and not yet played when the run ends are played out at the next start: at
// the bet and lines of the spin that won them, each one drawn, settled and paid in a step of
// its own, free spins they win included. Cut at any moment of a session of free spins, the
// store ends as after the session played through, and a second start pays nothing more.
#include <gmock/gmock.h>

#include "slot/RecallFixture.h"

namespace machinetest {
namespace {

constexpr int kFreeSpinsWon = 2 * 3; // the scatters' 2 free spins at line bet 3

class FreeSpinsRecall : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override {
        settings.saveData = true;
        settings.autoPlayFreeSpins = true;
        machine = TestMachine();
    }
    // A player of 500 coins at line bet 3 wins six free spins with the scatters; every free
    // spin then loses (the reels stop on plums, as the draws of the recall below do).
    void Play(GameRun& run) {
        run.player().SetCoinsCount(500);
        run.player().SetLineBet(3);
        run.player().SetMiniJackPotCount(10);
        run.player().SetMaxiJackPotCount(100);
        run.player().SetMegaJackPotCount(1000);
        StopAt(run.c(), kScatters);
        run.c().SpinPress();
        StopAt(run.c(), kLose);
    }
    static bool Done(GameRun& run) { return !run.c().SpinRoutineRunning() && run.player().FreeSpins() == 0; }
    static bool At(GameRun& run, std::string_view phase) {
        SlotController& c = run.c();
        if (phase == "award") return run.engine->Prefs().HasKey(OwedFreeSpins::kKey);
        if (phase == "second") return run.player().FreeSpins() == kFreeSpinsWon - 2 && c.slotsRunned;
        if (phase == "last") return run.player().FreeSpins() == 0 && c.slotsRunned && c.spinCount > 1;
        return Done(run); // "after"
    }
    // A start of the game on `file` (the lobby's, say) whose draws all stop on plums.
    RecallOutcome Restart(const std::string& file) {
        auto prefs = Goldrift::OpenSqlitePrefs(file);
        SlotPlayer player(prefs.get(), settings);
        player.Start();
        ScriptedRandom plums({kLose});
        return FinishPendingSpin(
            player, [this](std::string_view name) { return name == machine.name ? &machine : nullptr; }, &plums);
    }

    testsupport::TempDir dir;
    SlotPlayerSettings settings;
    MachineFile machine;
};

TEST_P(FreeSpinsRecall, ACutSessionEndsAsIfPlayedThrough) {
    const std::string whole = dir.File("whole.db");
    {
        GameRun run(whole, settings, machine);
        Play(run);
        ASSERT_TRUE(run.RunUntil([&] { return Done(run); }));
        EXPECT_EQ(run.c().spinCount, 1u + kFreeSpinsWon);
    }
    const Stored expected = ReadStore(whole);
    EXPECT_FALSE(expected.pending);
    EXPECT_EQ(expected.owedFreeSpins, 0);

    const std::string file = dir.File("cut.db");
    int left = 0; // the free spins the player had when the run ended
    {
        GameRun run(file, settings, machine);
        Play(run);
        ASSERT_TRUE(run.RunUntil([&] { return At(run, GetParam()); })) << GetParam();
        left = run.player().FreeSpins();
    }
    const Stored cut = ReadStore(file);
    EXPECT_EQ(cut.owedFreeSpins, left) << "the record holds the free spins the player had";

    const RecallOutcome first = Restart(file);
    EXPECT_EQ(first.freeSpinsPlayed, left);
    EXPECT_EQ(first.freeSpinsWon, 0);
    EXPECT_TRUE(first.saved);
    EXPECT_EQ(ReadStore(file), expected);
    if (left > 0) {
        EXPECT_THAT(RecallMessage(first),
                    ::testing::EndsWith(fmt::format("Your {} free spins were played: they won 0 coins.", left)));
    }

    const RecallOutcome second = Restart(file);
    EXPECT_FALSE(second.found);
    EXPECT_EQ(ReadStore(file), expected);
}

INSTANTIATE_TEST_SUITE_P(Cuts, FreeSpinsRecall, ::testing::Values("award", "second", "last", "after"),
                         [](const auto& info) { return std::string(info.param); });

// Free spins left, played out with chosen draws: what they pay, and the free spins they win.
struct LeftCase {
    const char* name;
    int count, lineBet;
    std::vector<int> draws; // each reel's stop in turn
    int played, coins, stillOwed;
    int level = 0;
    float progress = 0; // half a point a losing spin, 2 a winning line times the line bet
    const char* scatterHook = nullptr;
};
void PrintTo(const LeftCase& c, std::ostream* os) { *os << c.name; }

class FreeSpinsLeft : public ::testing::TestWithParam<LeftCase> {};

TEST_P(FreeSpinsLeft, ArePlayedAtTheBetThatWonThem) {
    const LeftCase& p = GetParam();
    testsupport::TempDir dir;
    MachineFile machine = TestMachine();
    if (p.scatterHook) machine.def.scatterPayTable[0].WinEvent = std::make_shared<EventList>(p.scatterHook);
    SlotPlayerSettings settings;
    settings.saveData = true;
    auto prefs = Goldrift::OpenSqlitePrefs(dir.File("prefs.db"));
    prefs->SetInt("zv_slot_coins", 500);
    prefs->SetInt("zv_slot_minijackpot", 10);
    prefs->SetString(OwedFreeSpins::kKey, OwedFreeSpins{machine.name, p.lineBet, {1, 2, 3}, p.count}.ToText());
    SlotPlayer player(prefs.get(), settings);
    player.Start();
    ASSERT_EQ(player.LineBet(), 1); // a new run's bet: the recorded one is used
    ScriptedRandom draws(p.draws);
    const RecallOutcome out = FinishPendingSpin(
        player, [&](std::string_view name) { return name == machine.name ? &machine : nullptr; }, &draws);
    EXPECT_EQ(out.freeSpinsPlayed, p.played);
    EXPECT_EQ(out.freeSpinsWon, p.coins);
    EXPECT_EQ(prefs->GetInt("zv_slot_coins"), 500 + p.coins);
    // Every free spin played grows the pools once.
    EXPECT_EQ(prefs->GetInt("zv_slot_minijackpot"), 10 + 5 * p.played);
    std::string error;
    const auto owed = OwedFreeSpins::Parse(prefs->GetString(OwedFreeSpins::kKey), error);
    EXPECT_EQ(owed ? owed->count : 0, p.stillOwed);
    EXPECT_EQ(player.FreeSpins(), 0);
    EXPECT_EQ(prefs->GetInt("zv_slot_level"), p.level);
    EXPECT_FLOAT_EQ(prefs->GetFloat("zv_slot_level_progress"), p.progress);
}

INSTANTIATE_TEST_SUITE_P(
    Draws, FreeSpinsLeft,
    ::testing::Values(
        LeftCase{"Losing", 4, 3, {kLose}, 4, 0, 0, 0, 2.0f},
        // (5 + 10) coins, x 2 by the cherries, x the line bet of 3: 90 a spin
        LeftCase{"LineWinsAtTheRecordedBet", 2, 3, {kLineWins}, 2, 2 * 90, 0, 0, 24.0f},
        // The first wins 4 coins and 2 free spins more, played too.
        LeftCase{"FreeSpinsWinMore", 1, 1, {kScatters, kScatters, kScatters, kLose}, 3, 4, 0, 0, 1.0f},
        // The scatters' event adds a level, as it does in play.
        LeftCase{"TheScattersLevelHook", 1, 1, {kScatters, kScatters, kScatters, kLose}, 3, 4, 0, 1, 1.0f, "Scatter_3"},
        // Every spin wins two more: one start plays its bound, the rest wait.
        LeftCase{"EndlessFreeSpinsStopAtTheBound",
                 1,
                 1,
                 {kScatters},
                 kMaxRecalledFreeSpins,
                 4 * kMaxRecalledFreeSpins,
                 1 + kMaxRecalledFreeSpins}),
    [](const auto& info) { return std::string(info.param.name); });

// Records of free spins or a wheel that cannot be finished are dropped with a log line.
TEST(RecallRecords, FreeSpinsOrAWheelThatCannotBeFinishedAreDropped) {
    const MachineFile machine = TestMachine();
    const std::vector<std::tuple<std::string_view, std::string, std::string>> cases = {
        {OwedFreeSpins::kKey, "lots", "Dropped the record of free spins left: it cannot be read (not a JSON object)."},
        {OwedFreeSpins::kKey, OwedFreeSpins{"Gone Machine", 1, {1}, 3}.ToText(),
         "Dropped the record of free spins left on 'Gone Machine': the game has no such machine."},
        {OwedFreeSpins::kKey, OwedFreeSpins{machine.name, 1, {9}, 3}.ToText(),
         "Dropped the record of free spins left on 'Test Machine': line 9 does not exist."},
        {OwedFreeSpins::kKey, OwedFreeSpins{machine.name, 1000000000, {1}, 3}.ToText(),
         "Dropped the record of free spins left on 'Test Machine': line bet 1000000000 is not one of the game's line "
         "bets (1 to 20)."},
        {PendingWheel::kKey, R"({"machine":"x","sector":-7,"coins":5})",
         "Dropped the record of a fortune wheel: it cannot be read (sector missing or out of range)."},
        // Not drawn yet, and the machine has no wheel to draw it with.
        {PendingWheel::kKey, PendingWheel{machine.name}.ToText(),
         "Dropped the record of a fortune wheel of 'Test Machine': the game has no such wheel."},
    };
    for (const auto& [key, text, line] : cases) {
        testsupport::TempDir dir;
        auto prefs = Goldrift::OpenSqlitePrefs(dir.File("prefs.db"));
        prefs->SetInt("zv_slot_coins", 500);
        prefs->SetString(key, text);
        SlotPlayerSettings settings;
        settings.saveData = true;
        SlotPlayer player(prefs.get(), settings);
        player.Start();
        Goldrift::Log::Capture log;
        const RecallOutcome out =
            FinishPendingSpin(player, [&](std::string_view name) { return name == machine.name ? &machine : nullptr; });
        EXPECT_TRUE(out.found) << text;
        EXPECT_FALSE(out.Tells()) << text;
        EXPECT_TRUE(log.Has(line)) << text;
        EXPECT_EQ(prefs->GetInt("zv_slot_coins"), 500) << text;
        EXPECT_FALSE(prefs->HasKey(key)) << text;
    }
}

} // namespace
} // namespace machinetest
