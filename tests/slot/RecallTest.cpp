// A spin cut short at any moment is finished at the next start: the run is dropped at a
// phase of the spin (the process ends there; every durable step so far is in the file), the
// game starts again on the same SQLite file, and the store ends exactly as after the same
// spin played through, with one message and no second charge.
#include <gmock/gmock.h>

#include <optional>

#include <fmt/ranges.h>

#include "slot/RecallFixture.h"

namespace machinetest {
namespace {

struct StopCase {
    const char* name;
    int stop;
    int minWin;                        // 90 makes the line wins a big win
    const char* phase;                 // where the run ends
    int won;                           // the coins the message names
    bool holdsBanner = false;          // a big-win banner stays open (the payments after it wait)
    const char* scatterHook = nullptr; // the scatters' event
};

void PrintTo(const StopCase& c, std::ostream* os) { *os << c.name; }

class Recall : public ::testing::TestWithParam<StopCase> {
protected:
    void SetUp() override {
        settings.saveData = true;
        settings.autoPlayFreeSpins = false;
        machine = TestMachine();
    }
    // A player of 500 coins, line bet 3, pools 10/100/1000, spinning to the case's stop.
    void StartSpin(GameRun& run) {
        const StopCase& p = GetParam();
        run.player().SetCoinsCount(500);
        run.player().SetLineBet(3);
        run.player().minWin = p.minWin;
        run.player().SetMiniJackPotCount(10);
        run.player().SetMaxiJackPotCount(100);
        run.player().SetMegaJackPotCount(1000);
        StopAt(run.c(), p.stop);
        run.c().SpinPress();
    }
    // True when `run` has reached `phase`.
    static bool At(GameRun& run, std::string_view phase) {
        SlotController& c = run.c();
        const bool turning = std::any_of(c.slotGroupsBeh.begin(), c.slotGroupsBeh.end(),
                                         [](const SlotGroupBehavior* r) { return r->IsSpinning(); });
        if (phase == "charge") return true;
        if (phase == "reels") return turning;
        if (phase == "jackpot") return !run.parts->Starting("Jackpot").empty();
        if (phase == "bigwin") return !run.parts->Starting("BigWin").empty();
        if (phase == "show") return c.SpinRoutineRunning() && !c.slotsRunned;
        return !c.SpinRoutineRunning(); // "after"
    }

    testsupport::TempDir dir;
    SlotPlayerSettings settings;
    MachineFile machine;
};

TEST_P(Recall, AnInterruptedSpinEndsAsIfPlayedThrough) {
    const StopCase& p = GetParam();
    if (p.scatterHook) machine.def.scatterPayTable[0].WinEvent = std::make_shared<EventList>(p.scatterHook);
    // The spin played through, on a store of its own, and the next start, which plays out
    // the free spins the spin won (the player left them unplayed).
    const std::string whole = dir.File("whole.db");
    int freeSpinsWon = 0;
    {
        GameRun run(whole, settings, machine);
        StartSpin(run);
        ASSERT_TRUE(run.RunUntil([&] { return !run.c().SpinRoutineRunning(); }));
        freeSpinsWon = run.player().FreeSpins();
    }
    EXPECT_EQ(ReadStore(whole).owedFreeSpins, freeSpinsWon);
    std::string freeSpinsTold; // what that start says of them
    {
        GameRun run(whole, settings, machine);
        const auto messages = run.parts->Starting("Message");
        ASSERT_EQ(messages.size(), freeSpinsWon > 0 ? 1u : 0u);
        if (freeSpinsWon > 0) {
            freeSpinsTold = messages[0].substr(std::string("Message '' '").size());
            freeSpinsTold = freeSpinsTold.substr(0, freeSpinsTold.rfind("' 4"));
            EXPECT_THAT(freeSpinsTold,
                        ::testing::StartsWith(fmt::format("Your {} free spins were played", freeSpinsWon)));
        }
    }
    const Stored expected = ReadStore(whole);
    ASSERT_FALSE(expected.pending);
    ASSERT_EQ(expected.owedFreeSpins, 0);

    const std::string file = dir.File("cut.db");
    {
        GameRun run(file, settings, machine);
        run.parts->hold = p.holdsBanner;
        StartSpin(run);
        ASSERT_TRUE(run.RunUntil([&] { return At(run, p.phase); })) << p.phase;
        // The run ends here, in the middle of its frame loop.
    }
    for (int restart = 0; restart < 2; ++restart) {
        Goldrift::Log::Capture log;
        GameRun run(file, settings, machine);
        const auto messages = run.parts->Starting("Message");
        // The win show starts once the last payment is made: from there on nothing is owed
        // but the free spins won.
        const bool owed = std::string_view(p.phase) != "show" && std::string_view(p.phase) != "after";
        std::vector<std::string> told;
        if (owed) told.push_back(fmt::format("Your last spin was finished: you won {} coins.", p.won));
        if (!freeSpinsTold.empty()) told.push_back(freeSpinsTold);
        if (restart == 0 && !told.empty()) {
            // Each sentence more shows 2 s longer.
            EXPECT_EQ(messages, (std::vector<std::string>{fmt::format("Message '' '{}' {}", fmt::join(told, " "),
                                                                      4 + 2 * (told.size() - 1))}));
        } else {
            EXPECT_THAT(messages, ::testing::IsEmpty()) << "restart " << restart;
        }
        // Nothing turns, nothing is charged: the spin is paid, not played again; the free
        // spins were played out, not carried into this machine.
        EXPECT_FALSE(run.c().slotsRunned);
        EXPECT_FALSE(log.HasPart("Spins count"));
        EXPECT_EQ(run.player().FreeSpins(), 0);
        run.engine.reset();
        EXPECT_EQ(ReadStore(file), expected) << "restart " << restart;
    }
}

INSTANTIATE_TEST_SUITE_P(Phases, Recall,
                         ::testing::Values(StopCase{"LoseAfterTheCharge", kLose, 5000, "charge", 0},
                                           StopCase{"LoseWhileTheReelsTurn", kLose, 5000, "reels", 0},
                                           StopCase{"LoseAfterIt", kLose, 5000, "after", 0},
                                           StopCase{"LinesAfterTheCharge", kLineWins, 5000, "charge", 90},
                                           StopCase{"LinesWhileTheReelsTurn", kLineWins, 5000, "reels", 90},
                                           StopCase{"BigWinDuringItsBanner", kLineWins, 90, "bigwin", 90, true},
                                           StopCase{"LinesInTheWinShow", kLineWins, 5000, "show", 90},
                                           StopCase{"LinesAfterIt", kLineWins, 5000, "after", 90},
                                           StopCase{"JackPotWhileTheReelsTurn", kSevens, 5000, "reels", 100},
                                           StopCase{"JackPotDuringItsBanner", kSevens, 5000, "jackpot", 100},
                                           StopCase{"JackPotInTheWinShow", kSevens, 5000, "show", 100},
                                           StopCase{"ScattersWhileTheReelsTurn", kScatters, 5000, "reels", 12},
                                           StopCase{"ScattersInTheWinShow", kScatters, 5000, "show", 12},
                                           // Their event adds a level's worth of progress.
                                           StopCase{"ScattersWithALevelHookWhileTheReelsTurn", kScatters, 5000, "reels",
                                                    12, false, "Scatter_3"}),
                         [](const auto& info) { return std::string(info.param.name); });

class RecallRecord : public Recall {};

// The record written with the charge names the stops the reels then turn to, drawn at random.
TEST_F(RecallRecord, TheReelsTurnToTheRecordedStops) {
    const std::string file = dir.File("prefs.db");
    GameRun run(file, settings, machine);
    run.player().SetCoinsCount(500);
    run.c().SpinPress();
    std::string error;
    const auto record = PendingSpin::Parse(run.engine->Prefs().GetString(PendingSpin::kKey), error);
    ASSERT_TRUE(record) << error;
    EXPECT_EQ(record->machine, "Test Machine");
    EXPECT_EQ(record->lineBet, 1);
    EXPECT_EQ(record->lines, (std::vector<int>{1, 2, 3}));
    EXPECT_FALSE(record->freeSpin);
    EXPECT_EQ(record->paid, PendingSpin::Nothing);
    // The charge is in the file with it.
    EXPECT_EQ(ReadStore(file).coins, 497);
    ASSERT_TRUE(run.RunUntil([&] { return !run.c().SpinRoutineRunning(); }));
    std::vector<int> stops;
    for (const SlotGroupBehavior* reel : run.c().slotGroupsBeh) stops.push_back(reel->currOrderPosition);
    EXPECT_EQ(stops, record->stops);
    EXPECT_FALSE(run.engine->Prefs().HasKey(PendingSpin::kKey));
}

// A record that cannot be finished is dropped with a log line; nothing is paid or shown.
TEST_F(RecallRecord, ARecordThatCannotBeFinishedIsDropped) {
    const std::string good = PendingSpin{"Test Machine", 1, {1, 2, 3}, {0, 0, 0}, false, 0, 0}.ToText();
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"lots", "Dropped the record of an interrupted spin: it cannot be read (not a JSON object)."},
        {R"({"machine":"Test Machine","lineBet":-3,"lines":[1],"stops":[0,0,0],"free":false,"paid":0,"won":0})",
         "Dropped the record of an interrupted spin: it cannot be read (lineBet missing or out of range)."},
        {PendingSpin{"Gone Machine", 1, {1}, {0, 0, 0}, false, 0, 0}.ToText(),
         "Dropped the record of an interrupted spin of 'Gone Machine': the game has no such machine."},
        {PendingSpin{"Test Machine", 1, {1}, {0, 99, 0}, false, 0, 0}.ToText(),
         "Dropped the record of an interrupted spin of 'Test Machine': stop 99 is off reel 2."},
        {PendingSpin{"Test Machine", 1, {7}, {0, 0, 0}, false, 0, 0}.ToText(),
         "Dropped the record of an interrupted spin of 'Test Machine': line 7 does not exist."},
        // Forged: a line bet far beyond the game's would pay the stops at that bet.
        {PendingSpin{"Test Machine", 1000000000, {1, 2, 3}, {kLineWins, kLineWins, kLineWins}, false, 0, 0}.ToText(),
         "Dropped the record of an interrupted spin of 'Test Machine': line bet 1000000000 is not one of the "
         "game's line bets (1 to 20)."},
        {PendingSpin{"Test Machine", 21, {1}, {0, 0, 0}, false, 0, 0}.ToText(),
         "Dropped the record of an interrupted spin of 'Test Machine': line bet 21 is not one of the game's line "
         "bets (1 to 20)."},
    };
    ASSERT_TRUE(PendingSpin::Parse(good, *std::make_unique<std::string>()));
    for (const auto& [text, line] : cases) {
        const std::string file = dir.File("prefs.db");
        {
            auto prefs = Goldrift::OpenSqlitePrefs(file);
            prefs->SetInt("zv_slot_coins", 500);
            prefs->SetString(PendingSpin::kKey, text);
        }
        Goldrift::Log::Capture log;
        {
            GameRun run(file, settings, machine);
            EXPECT_THAT(run.parts->Starting("Message"), ::testing::IsEmpty()) << text;
        }
        EXPECT_TRUE(log.Has(line)) << text;
        const Stored after = ReadStore(file);
        EXPECT_EQ(after.coins, 500) << text;
        EXPECT_FALSE(after.pending) << text;
    }
}

// A player whose values are not loaded yet holds 0 coins: paying into it would overwrite the
// stored balance, so the record waits.
TEST_F(RecallRecord, NothingIsFinishedBeforeThePlayerHasLoadedItsValues) {
    const std::string file = dir.File("prefs.db");
    auto prefs = Goldrift::OpenSqlitePrefs(file);
    prefs->SetInt("zv_slot_coins", 500);
    const std::string record =
        PendingSpin{"Test Machine", 3, {1, 2, 3}, {kLineWins, kLineWins, kLineWins}, false, 0, 0}.ToText();
    prefs->SetString(PendingSpin::kKey, record);
    SlotPlayer player(prefs.get(), settings);
    const MachineFinder find = [this](std::string_view name) { return name == machine.name ? &machine : nullptr; };
    EXPECT_FALSE(FinishPendingSpin(player, find).found);
    EXPECT_EQ(prefs->GetInt("zv_slot_coins"), 500);
    EXPECT_EQ(prefs->GetString(PendingSpin::kKey), record);

    player.Start();
    const RecallOutcome done = FinishPendingSpin(player, find);
    EXPECT_TRUE(done.finished);
    EXPECT_EQ(done.won, 90);
    EXPECT_EQ(prefs->GetInt("zv_slot_coins"), 590);
    EXPECT_FALSE(prefs->HasKey(PendingSpin::kKey));
}

} // namespace
} // namespace machinetest
