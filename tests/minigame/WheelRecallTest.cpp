// A fortune wheel cut short is paid once at the next start, never twice: a spin that starts
// the wheel owes it from its pay-out on; the drawn prize is on disk before the wheel turns;
// the payment removes the record. Cut at any moment (the spin's reels, the pop-up, the turn,
// the 3 s with the result), the game starts again on the same SQLite file and the store ends
// as after the same spin played through.
#include <gmock/gmock.h>

#include "minigame/WheelFixture.h"
#include "slot/RecallFixture.h"
#include "slot/SlotEvents.h"

namespace wheeltest {
namespace {

using machinetest::GameRun;
using machinetest::ReadStore;
using machinetest::Stored;
using Zorvan::PendingWheel;

// The fixture's lemons pay 30 coins at line bet 1 and start the wheel, which lands on
// sector 2 (300 coins).
constexpr int kLineWins = 30;
constexpr int kPrize = 300;

struct WheelRun : GameRun {
    WheelRun(const std::string& file, const Zorvan::MachineFile& machine)
        : GameRun(file, Settings(), machine,
                  [&machine](GameRun& run) { BuildFortuneWheel(*run.engine, machine, *run.scene.events); }),
          launcher(engine->FindObjectOfType<MiniGameInstantiator>()) {}
    static Zorvan::SlotPlayerSettings Settings() {
        Zorvan::SlotPlayerSettings s;
        s.saveData = true;
        return s;
    }
    WheelController* Wheel() const {
        Goldrift::SceneObject* w = launcher ? launcher->MiniGame() : nullptr;
        return w ? w->GetComponent<WheelController>() : nullptr;
    }
    bool Owed() { return engine->Prefs().HasKey(PendingWheel::kKey); }

    MiniGameInstantiator* launcher;
};

class WheelRecall : public ::testing::TestWithParam<const char*> {
protected:
    void Play(WheelRun& run) {
        run.player().SetCoinsCount(500);
        machinetest::StopAt(run.c(), machinetest::kLineWins);
        run.c().SpinPress();
    }
    static bool At(WheelRun& run, std::string_view phase) {
        WheelController* wheel = run.Wheel();
        if (phase == "reels") return run.c().slotsRunned && !wheel;
        if (phase == "popup") return wheel && !wheel->Spinning() && run.Owed();
        if (phase == "turning") return wheel && wheel->Spinning();
        if (phase == "result") return wheel && !wheel->Spinning() && !run.Owed();
        return !run.c().SpinRoutineRunning(); // "after"
    }
    testsupport::TempDir dir;
    Zorvan::MachineFile machine = WheelMachine();
};

TEST_P(WheelRecall, ACutShortWheelIsPaidOnce) {
    const std::string phase = GetParam();
    const std::string whole = dir.File("whole.db");
    {
        WheelRun run(whole, machine);
        Play(run);
        ASSERT_TRUE(run.RunUntil([&] { return !run.c().SpinRoutineRunning(); }));
    }
    const Stored expected = ReadStore(whole);
    EXPECT_EQ(expected.coins, 500 - 3 + kLineWins + kPrize);
    EXPECT_FALSE(expected.wheel);

    const std::string file = dir.File("cut.db");
    {
        WheelRun run(file, machine);
        Play(run);
        ASSERT_TRUE(run.RunUntil([&] { return At(run, phase); })) << phase;
    }
    for (int restart = 0; restart < 2; ++restart) {
        WheelRun run(file, machine);
        const auto messages = run.parts->Starting("Message");
        std::vector<std::string> told;
        if (phase == "reels") told.push_back(fmt::format("Your last spin was finished: you won {} coins.", kLineWins));
        if (phase == "reels" || phase == "popup" || phase == "turning")
            told.push_back(fmt::format("Your fortune wheel paid {} coins.", kPrize));
        if (restart == 0 && !told.empty()) {
            EXPECT_EQ(messages, (std::vector<std::string>{fmt::format("Message '' '{}' {}", fmt::join(told, " "),
                                                                      4 + 2 * (told.size() - 1))}));
        } else {
            EXPECT_THAT(messages, ::testing::IsEmpty()) << "restart " << restart;
        }
        EXPECT_EQ(run.Wheel(), nullptr) << "the wheel is paid, not shown again";
        run.engine.reset();
        EXPECT_EQ(ReadStore(file), expected) << "restart " << restart;
    }
}

INSTANTIATE_TEST_SUITE_P(Cuts, WheelRecall, ::testing::Values("reels", "popup", "turning", "result", "after"),
                         [](const auto& info) { return std::string(info.param); });

// The record names the sector the wheel then lands on.
TEST(WheelRecord, TheDrawnPrizeIsOnDiskBeforeTheWheelTurns) {
    testsupport::TempDir dir;
    Zorvan::MachineFile machine = WheelMachine();
    machine.wheel->simulate = false;
    WheelRun run(dir.File("prefs.db"), machine);
    run.scene.events->StartFortuneWheel();
    ASSERT_TRUE(run.RunUntil([&] { return run.Wheel() && run.Wheel()->Spinning(); }));
    std::string error;
    const auto record = PendingWheel::Parse(run.engine->Prefs().GetString(PendingWheel::kKey), error);
    ASSERT_TRUE(record) << error;
    const int before = run.player().Coins();
    ASSERT_TRUE(run.RunUntil([&] { return !run.Wheel()->Spinning(); }));
    EXPECT_EQ(run.Wheel()->currSector, record->sector);
    EXPECT_EQ(record->coins, machine.wheel->sectors[size_t(record->sector)].coins);
    EXPECT_EQ(run.player().Coins(), before + record->coins);
    EXPECT_FALSE(run.Owed());
}

// Two launches in quick succession: only the second wheel pays, once, whenever the run is cut.
TEST(WheelRecord, TwoQuickLaunchesAndARestartPayOnePrize) {
    for (const char* cut : {"second turning", "second paid"}) {
        testsupport::TempDir dir;
        const std::string file = dir.File("prefs.db");
        const Zorvan::MachineFile machine = WheelMachine();
        {
            WheelRun run(file, machine);
            run.player().SetCoinsCount(500);
            run.scene.events->StartFortuneWheel();
            run.engine->RunSeconds(0.7); // the first wheel turns
            ASSERT_TRUE(run.Wheel() && run.Wheel()->Spinning());
            run.scene.events->StartFortuneWheel();
            const bool paid = std::string_view(cut) == "second paid";
            ASSERT_TRUE(run.RunUntil([&] {
                return run.Wheel() && (paid ? !run.Wheel()->Spinning() && !run.Owed() : run.Wheel()->Spinning());
            }));
        }
        { WheelRun again(file, machine); }
        EXPECT_EQ(ReadStore(file).coins, 500 + kPrize) << cut;
        EXPECT_FALSE(ReadStore(file).wheel) << cut;
    }
}

// A wheel left unpaid: its recorded prize when it had turned, else one drawn now with the
// wheel's odds (the machine's wheel no longer lands on a test sector here).
TEST(WheelRecord, AnUnpaidWheelPaysItsRecordOrADrawOfItsOwn) {
    Zorvan::MachineFile machine = WheelMachine();
    machine.wheel->simulate = false;
    const std::vector<std::pair<PendingWheel, int>> cases = {
        {PendingWheel{machine.name, 2, 300}, 300},                     // turned: the recorded prize
        {PendingWheel{machine.name, PendingWheel::kNotDrawn, 0}, 600}, // not turned: drawn, sector 5
    };
    for (const auto& [record, paid] : cases) {
        testsupport::TempDir dir;
        auto prefs = Goldrift::OpenSqlitePrefs(dir.File("prefs.db"));
        prefs->SetInt("zv_slot_coins", 500);
        prefs->SetString(PendingWheel::kKey, record.ToText());
        Zorvan::SlotPlayer player(prefs.get(), WheelRun::Settings());
        player.Start();
        machinetest::ScriptedRandom draws({5});
        const Zorvan::RecallOutcome out = Zorvan::FinishPendingSpin(
            player, [&](std::string_view name) { return name == machine.name ? &machine : nullptr; }, &draws);
        EXPECT_TRUE(out.wheelPaid);
        EXPECT_EQ(out.wheelWon, paid);
        EXPECT_EQ(prefs->GetInt("zv_slot_coins"), 500 + paid);
        EXPECT_FALSE(prefs->HasKey(PendingWheel::kKey));
        EXPECT_EQ(Zorvan::RecallMessage(out), fmt::format("Your fortune wheel paid {} coins.", paid));
    }
}

} // namespace
} // namespace wheeltest
