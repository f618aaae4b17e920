// The player's rules: start-up loading, persistence, clamping, events and the operations
// built on the setters.
#include <climits>
#include <cmath>
#include <functional>

#include <sqlite3.h>

#include "PlayerFixture.h"

namespace playertest {
namespace {

// Runs SlotPlayer on a real SQLite file and compares its values, its events and its writes, the
// last two as exact ordered lists. A test fills in `settings` or plants rows through `backing`,
// which the write log does not see, then calls StartPlayer, and often Forget, so that the lists
// hold only what the tested calls did. A restart is Reopen followed by a new StartPlayer. Three
// tables feed parameterised tests for clamping, level progress and the jackpot tiers.
TEST_F(PlayerFixture, FirstStartGivesTheDefaultsAndAnnouncesThem) {
    auto p = StartPlayer();
    // Start-up goes through the same change checks as play: progress and free spins stay at 0 and
    // raise nothing. The total bet is 0 because no line is selected yet, but it is announced with
    // the line bet.
    EXPECT_EQ(events, (Log{"Coins 500", "Level 0 0 nouse", "LineBet 1", "TotalBet 0", "AutoSpins 1", "Mini 10",
                           "Maxi 20", "Mega 1000"}));
    // The line bet was announced but has no row, since it is not kept. Progress is missing because
    // 0 was no change.
    EXPECT_EQ(store->writes, (Log{"zv_slot_coins=500", "zv_slot_level=0", "zv_slot_autospins=1",
                                  "zv_slot_minijackpot=10", "zv_slot_maxijackpot=20", "zv_slot_megajackpot=1000"}));
    EXPECT_EQ(p->LevelProgress(), 0.0f);
    EXPECT_EQ(p->FreeSpins(), 0);
    EXPECT_EQ(p->SelectedLinesCount(), 0);
}

TEST_F(PlayerFixture, PersistedValuesCarryOverFreeSpinsAndLineBetDoNot) {
    // Defaults that differ from the 9 and 8 set below, so a value reset at start can be told from
    // one carried over.
    settings.defFreeSpins = 2;
    settings.defLineBet = 3;
    {
        auto p = StartPlayer();
        p->SetCoinsCount(1234);
        p->SetLevel(3);
        p->SetLevelProgress(42.5f);
        p->SetAutoSpinsCount(7);
        p->SetMiniJackPotCount(11);
        p->SetMaxiJackPotCount(22);
        p->SetMegaJackPotCount(1001);
        p->SetFreeSpinsCount(9);
        p->SetLineBet(8);
        p->SetSelectedLinesCount(5);
    }
    // The first player was given a raw pointer to `store`, so its scope has to end before Reopen
    // replaces that object.
    Reopen();
    // Without this, events[1] below would come from the first run.
    Forget();
    auto p = StartPlayer();
    EXPECT_EQ(p->Coins(), 1234);
    EXPECT_EQ(p->Level(), 3);
    EXPECT_EQ(p->LevelProgress(), 42.5f);
    EXPECT_EQ(p->AutoSpinCount(), 7);
    EXPECT_EQ(p->MiniJackPot(), 11);
    EXPECT_EQ(p->MaxiJackPot(), 22);
    EXPECT_EQ(p->MegaJackPot(), 1001);
    EXPECT_EQ(p->FreeSpins(), 2);
    EXPECT_EQ(p->LineBet(), 3);
    EXPECT_EQ(p->SelectedLinesCount(), 0);
    // The loaded level comes without a reward.
    EXPECT_EQ(events[1], "Level 3 0 nouse");
}

TEST_F(PlayerFixture, WithSaveDataOffNothingIsReadOrWritten) {
    // Planted through `backing` to keep the write log empty. The values are far from the defaults,
    // so reading any of them would show.
    backing->SetInt("zv_slot_coins", 99999);
    backing->SetInt("zv_slot_level", 40);
    backing->SetFloat("zv_slot_level_progress", 50.0f);
    settings.saveData = false;
    auto p = StartPlayer();
    EXPECT_EQ(p->Coins(), 500);
    EXPECT_EQ(p->Level(), 0);
    EXPECT_EQ(p->LevelProgress(), 0.0f);
    p->AddCoins(10);
    p->AddLevelProgress(150.0f);
    p->SetAutoSpinsCount(5);
    p->SetMegaJackPotCount(5);
    EXPECT_TRUE(store->writes.empty());
    // The login bonus flag is kept anyway.
    p->AddFbCoins();
    // Only the flag is written; the coins the bonus adds are not stored while saveData is off.
    EXPECT_EQ(store->writes, (Log{"zv_slot_fbcoins=1"}));
}

// Stored values are clamped like any other; a wrongly typed key reads as a missing one.
TEST_F(PlayerFixture, DamagedStoredValuesAreClampedOnLoad) {
    backing->SetInt("zv_slot_coins", -50);
    backing->SetInt("zv_slot_level", -4);
    backing->SetInt("zv_slot_autospins", 0);
    // Text where a number belongs loads as the start value 1000, not as 0.
    backing->SetString("zv_slot_megajackpot", "lots");
    // A present but negative number is clamped to 0; it does not fall back to the start value 10,
    // as a missing key would.
    backing->SetInt("zv_slot_minijackpot", -1);
    auto p = StartPlayer();
    EXPECT_EQ(p->Coins(), 0);
    EXPECT_EQ(p->Level(), 0);
    // The fallback of -1 tells a stored 0 from a missing row.
    EXPECT_EQ(backing->GetInt("zv_slot_level", -1), 0); // written back at once
    EXPECT_EQ(p->AutoSpinCount(), 1);
    EXPECT_EQ(p->MegaJackPot(), 1000);
    EXPECT_EQ(p->MiniJackPot(), 0);
}

// What the player's rules change on load is written back: the file says what the game shows,
// and the next start reads the same (a kept 130 % would raise the level at every start).
TEST_F(PlayerFixture, ClampedValuesAreWrittenBackOnLoad) {
    backing->SetInt("zv_slot_coins", -500);
    backing->SetInt("zv_slot_autospins", 100000);
    backing->SetInt("zv_slot_maxijackpot", -7);
    // Two whole levels and 50 over: level 0 becomes 2, the 50 is dropped and 0 is written back.
    backing->SetFloat("zv_slot_level_progress", 250.0f);
    backing->SetInt("zv_slot_minijackpot", 40); // within its rules
    auto p = StartPlayer();
    EXPECT_EQ(p->Coins(), 0);
    EXPECT_EQ(backing->GetInt("zv_slot_coins", -1), 0);
    // Compared with the player, not with a fixed number: file and game must agree on whatever the
    // maximum allows.
    EXPECT_EQ(backing->GetInt("zv_slot_autospins", -1), p->AutoSpinCount());
    EXPECT_EQ(backing->GetInt("zv_slot_maxijackpot", -1), 0);
    EXPECT_EQ(backing->GetFloat("zv_slot_level_progress", -1.0f), 0.0f);
    EXPECT_EQ(p->Level(), 2);
    EXPECT_EQ(backing->GetInt("zv_slot_minijackpot", -1), 40);
    p.reset();
    Reopen();
    auto again = StartPlayer();
    EXPECT_EQ(again->Level(), 2) << "the level is raised once, not at every start";
    EXPECT_EQ(again->Coins(), 0);
}

// A balance of 'lots' is no balance: the store drops the row and the new player's coins apply.
TEST_F(PlayerFixture, ATamperedBalanceGivesTheNewPlayersCoins) {
    // The row has to exist first: an UPDATE that matches no row still returns SQLITE_OK, and the
    // test would then pass without any damaged value.
    backing->SetInt("zv_slot_coins", 5);
    backing.reset();
    store.reset();
    {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(dir.File("prefs.db").c_str(), &db), SQLITE_OK);
        ASSERT_EQ(
            sqlite3_exec(db, "UPDATE prefs SET value = 'lots' WHERE key = 'zv_slot_coins'", nullptr, nullptr, nullptr),
            SQLITE_OK);
        sqlite3_close(db);
    }
    Reopen();
    auto p = StartPlayer();
    EXPECT_EQ(p->Coins(), settings.defCoinsCount);
    EXPECT_EQ(backing->GetInt("zv_slot_coins", -1), settings.defCoinsCount);
}

// Progress that is no number loads as 0; infinity used to grant endless levels.
TEST_F(PlayerFixture, ProgressThatIsNoFiniteNumberLoadsAsZero) {
    // Each turn plants both rows again, because the start before it has written progress 0 back
    // over the bad value.
    for (float stored : {NAN, INFINITY, -INFINITY}) {
        backing->SetInt("zv_slot_level", 4);
        backing->SetFloat("zv_slot_level_progress", stored);
        auto p = StartPlayer();
        EXPECT_EQ(p->Level(), 4) << stored;
        EXPECT_EQ(p->LevelProgress(), 0.0f) << stored;
        EXPECT_EQ(backing->GetFloat("zv_slot_level_progress", -1.0f), 0.0f) << stored;
    }
}

TEST_F(PlayerFixture, StoredProgressOfAWholeLevelRaisesTheLevelOnLoad) {
    backing->SetInt("zv_slot_level", 2);
    backing->SetFloat("zv_slot_level_progress", 130.0f);
    auto p = StartPlayer();
    EXPECT_EQ(p->Level(), 3);
    EXPECT_EQ(p->LevelProgress(), 0.0f);
    // The stored level is loaded first and comes without a reward. Only then does the progress
    // load, and its 130 raises 2 to 3. In the other order the stored level would replace the
    // raised one.
    EXPECT_EQ(events[1], "Level 2 0 nouse");
    // One level gained at the default reward of 3000 a level. A raise on load is offered like one
    // in play.
    EXPECT_EQ(events[2], "Level 3 3000 use");
}

// --- setters ---

struct ClampCase {
    // Becomes the last part of the test's name, so it must be unique in the table and hold only
    // letters, digits and underscores.
    const char* name;
    // The one call under test, made on a freshly started player.
    std::function<void(SlotPlayer&)> op;
    // Reads back the value that `op` should have clamped.
    std::function<int(const SlotPlayer&)> read;
    int expected;
};

// Joins the store fixture to the table: every row runs with its own folder, store and player.
class Clamps : public PlayerFixture, public ::testing::WithParamInterface<ClampCase> {};

TEST_P(Clamps, KeepTheValueInItsRange) {
    auto p = StartPlayer(); // 500 coins, line bet 1, 1 auto spin, pools 10/20/1000
    GetParam().op(*p);
    EXPECT_EQ(GetParam().read(*p), GetParam().expected);
}

// The readers are shared by the rows below, so a row names the value it checks without repeating a
// lambda.
const auto kCoins = [](const SlotPlayer& p) { return p.Coins(); };
const auto kLevel = [](const SlotPlayer& p) { return p.Level(); };
const auto kFree = [](const SlotPlayer& p) { return p.FreeSpins(); };
const auto kBet = [](const SlotPlayer& p) { return p.LineBet(); };
const auto kAuto = [](const SlotPlayer& p) { return p.AutoSpinCount(); };
const auto kMini = [](const SlotPlayer& p) { return p.MiniJackPot(); };
const auto kMaxi = [](const SlotPlayer& p) { return p.MaxiJackPot(); };
const auto kMega = [](const SlotPlayer& p) { return p.MegaJackPot(); };

// The rows are worked out from the start values in the test body. 500 + INT_MAX does not fit an
// int and stays at INT_MAX; 1 + 1000 auto spins stop at 100; a line bet of 25 stops at 20; 10 - 11
// in the mini pool gives 0. Line bet and auto spins have a floor of 1, the other values one of 0.
INSTANTIATE_TEST_SUITE_P(
    Setters, Clamps,
    ::testing::Values(ClampCase{"NegativeCoins", [](SlotPlayer& p) { p.SetCoinsCount(-5); }, kCoins, 0},
                      ClampCase{"SpendingMoreThanThereIs", [](SlotPlayer& p) { p.AddCoins(-1000); }, kCoins, 0},
                      ClampCase{"CoinsStopAtTheTopInsteadOfWrapping", [](SlotPlayer& p) { p.AddCoins(INT_MAX); },
                                kCoins, INT_MAX},
                      ClampCase{"NegativeLevel", [](SlotPlayer& p) { p.SetLevel(-1); }, kLevel, 0},
                      ClampCase{"AddLevel", [](SlotPlayer& p) { p.AddLevel(4); }, kLevel, 4},
                      ClampCase{"NegativeFreeSpins", [](SlotPlayer& p) { p.AddFreeSpins(-3); }, kFree, 0},
                      ClampCase{"LineBetZero", [](SlotPlayer& p) { p.SetLineBet(0); }, kBet, 1},
                      ClampCase{"LineBetAboveTheMaximum", [](SlotPlayer& p) { p.SetLineBet(25); }, kBet, 20},
                      ClampCase{"AddLineBetBelowOne", [](SlotPlayer& p) { p.AddLineBet(-100); }, kBet, 1},
                      ClampCase{"MaxLineBet", [](SlotPlayer& p) { p.SetMaxLineBet(); }, kBet, 20},
                      ClampCase{"AutoSpinsZero", [](SlotPlayer& p) { p.SetAutoSpinsCount(0); }, kAuto, 1},
                      ClampCase{"AutoSpinsAboveTheMaximum", [](SlotPlayer& p) { p.AddAutoSpins(1000); }, kAuto, 100},
                      ClampCase{"NegativeMini", [](SlotPlayer& p) { p.AddMiniJackPot(-11); }, kMini, 0},
                      ClampCase{"AddMaxi", [](SlotPlayer& p) { p.AddMaxiJackPot(5); }, kMaxi, 25},
                      ClampCase{"NegativeMega", [](SlotPlayer& p) { p.SetMegaJackPotCount(-1); }, kMega, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PlayerFixture, SameValueAgainChangesNothingVisible) {
    auto p = StartPlayer();
    // Drops what the start itself announced and wrote, which would otherwise fail the two empty
    // checks.
    Forget();
    p->SetCoinsCount(500);
    p->SetLevel(0);
    p->SetLevelProgress(0.0f);
    p->SetLineBet(1);
    p->SetAutoSpinsCount(1);
    p->SetMegaJackPotCount(1000);
    // The value is clamped before it is compared: -2 becomes 0, which is already the count, so no
    // event is raised.
    p->SetFreeSpinsCount(-2);
    EXPECT_TRUE(events.empty());
    EXPECT_TRUE(store->writes.empty());
}

TEST_F(PlayerFixture, ChangesArePersistedUnderTheirKeysWithTheirTypes) {
    auto p = StartPlayer();
    Forget();
    p->AddCoins(-100);
    p->SetLevel(2);
    p->SetLevelProgress(12.25f);
    p->SetAutoSpinsCount(50);
    p->AddMiniJackPot(1);
    p->AddMaxiJackPot(1);
    p->AddMegaJackPot(1);
    p->SetFreeSpinsCount(4);
    p->SetLineBet(2);
    p->SetSelectedLinesCount(9);
    // Raising the level from 0 to 2 also records the reward owed, 2 x 3000, straight after the
    // level. Free spins, line bet and selected lines changed too but leave no row.
    EXPECT_EQ(store->writes, (Log{"zv_slot_coins=400", "zv_slot_level=2", "zv_slot_level_reward=6000",
                                  "zv_slot_level_progress=12.25", "zv_slot_autospins=50", "zv_slot_minijackpot=11",
                                  "zv_slot_maxijackpot=21", "zv_slot_megajackpot=1001"}));
    // Read back as a float to show the stored type. 12.25 has an exact binary form, so plain
    // equality holds.
    EXPECT_EQ(backing->GetFloat("zv_slot_level_progress"), 12.25f);
}

// --- level progress ---

struct ProgressCase {
    // Used as the test name suffix, under the same rules as in ClampCase.
    const char* name;
    float amount; // set on a player at level 2 with progress 10
    // The level expected afterwards, counted from the starting level 2.
    int level;
    float progress;
    // Everything announced by the one call, in order; the set-up calls are forgotten before it.
    Log events;
};

// Runs the same body once for each amount, on a new store every time.
class LevelProgress : public PlayerFixture, public ::testing::WithParamInterface<ProgressCase> {};

TEST_P(LevelProgress, WholeHundredsAreLevels) {
    auto p = StartPlayer();
    p->SetLevel(2);
    // A start other than 0 makes a fall to 0 visible as an event. It also shows that the setter
    // replaces and does not add: 10 + 99.9 would have crossed a level.
    p->SetLevelProgress(10.0f);
    Forget();
    p->SetLevelProgress(GetParam().amount);
    EXPECT_EQ(p->Level(), GetParam().level);
    EXPECT_EQ(p->LevelProgress(), GetParam().progress);
    EXPECT_EQ(events, GetParam().events);
}

// The level gain is the number of whole hundreds, so 250 gives 2 levels, 2 + 2 = 4, with a reward
// of 2 x 3000 = 6000, and the 50 left over is lost. The level is announced before the progress
// that was reset. A negative amount or NaN becomes 0 and leaves the level alone.
INSTANTIATE_TEST_SUITE_P(
    Amounts, LevelProgress,
    ::testing::Values(ProgressCase{"JustBelowALevel", 99.9f, 2, 99.9f, {"Progress 99.9"}},
                      ProgressCase{"OneLevel", 100.0f, 3, 0.0f, {"Level 3 3000 use", "Progress 0"}},
                      ProgressCase{"RemainderIsDropped", 199.9f, 3, 0.0f, {"Level 3 3000 use", "Progress 0"}},
                      ProgressCase{"TwoLevels", 250.0f, 4, 0.0f, {"Level 4 6000 use", "Progress 0"}},
                      ProgressCase{"Negative", -5.0f, 2, 0.0f, {"Progress 0"}},
                      ProgressCase{"NotANumber", std::numeric_limits<float>::quiet_NaN(), 2, 0.0f, {"Progress 0"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PlayerFixture, AddedProgressCrossingAHundredRaisesTheLevel) {
    auto p = StartPlayer();
    p->SetLevelProgress(95.0f);
    // 95 + 7.5 = 102.5 is one level; the 2.5 above the hundred is not carried over.
    p->AddLevelProgress(7.5f);
    EXPECT_EQ(p->Level(), 1);
    EXPECT_EQ(p->LevelProgress(), 0.0f);
}

TEST_F(PlayerFixture, LevelDropAnnouncesNoReward) {
    settings.useLevelRevard = false;
    auto p = StartPlayer();
    p->SetLevel(5);
    Forget();
    p->SetLevel(2);
    // Losing three levels gives a reward of 0, not -9000. The `nouse` comes from the setting
    // turned off above: with it on, a drop is announced as 0 with `use`, as the reset to default
    // data shows.
    EXPECT_EQ(events, (Log{"Level 2 0 nouse"}));
}

// A level listener may pay the reward at once; the payment nests inside the level change.
TEST_F(PlayerFixture, ListenerThatPaysTheRewardNestsInsideTheChange) {
    auto p = StartPlayer();
    // This listener is added after the recorder, which StartPlayer attached first, so the log
    // shows the level before the coins it pays.
    const Goldrift::Subscription pays = p->ChangeLevelEvent.AddListener([&p](int, int reward, bool use) {
        if (use && reward > 0) p->AddCoins(reward);
    });
    Forget();
    p->AddLevelProgress(230.0f);
    EXPECT_EQ(p->Coins(), 500 + 6000);
    // 230 is two levels, so 6000 is paid on top of 500. Progress was 0 and ends at 0, which is no
    // change and raises no event.
    EXPECT_EQ(events, (Log{"Level 2 6000 use", "Coins 6500"}));
}

// --- bets and lines ---

TEST_F(PlayerFixture, LineBetAnnouncesTheTotalBetAfterIt) {
    auto p = StartPlayer();
    p->SetSelectedLinesCount(9);
    Forget();
    p->SetLineBet(3);
    // 3 x 9 lines = 27. The total bet is not set by itself; it follows from line bet and lines and
    // is announced after either of them.
    EXPECT_EQ(events, (Log{"LineBet 3", "TotalBet 27"}));
    EXPECT_EQ(p->TotalBet(), 27);
}

TEST_F(PlayerFixture, SelectedLinesAreAnnouncedEvenWhenUnchanged) {
    auto p = StartPlayer();
    p->SetSelectedLinesCount(4);
    Forget();
    p->SetSelectedLinesCount(4);
    // Unlike the other setters, this one announces an equal value as well, and the total bet, 4
    // lines x 1, with it.
    EXPECT_EQ(events, (Log{"Lines 4", "TotalBet 4"}));
    EXPECT_TRUE(store->writes.empty());
    EXPECT_TRUE(p->AnyLineSelected());
    p->SetSelectedLinesCount(0);
    EXPECT_FALSE(p->AnyLineSelected());
}

TEST_F(PlayerFixture, BetIsChargedOnlyWhenTheCoinsCoverIt) {
    auto p = StartPlayer();
    p->SetSelectedLinesCount(10);
    p->SetLineBet(5);
    // One coin short of the bet of 10 x 5 = 50.
    p->SetCoinsCount(49);
    EXPECT_FALSE(p->HasMoneyForBet());
    EXPECT_FALSE(p->ApplyBet());
    // A refused bet takes nothing. Going by the clamp alone, 49 - 50 would have emptied the
    // balance.
    EXPECT_EQ(p->Coins(), 49);
    // A balance equal to the bet is enough and goes to exactly 0.
    p->SetCoinsCount(50);
    EXPECT_TRUE(p->ApplyBet());
    EXPECT_EQ(p->Coins(), 0);
}

TEST_F(PlayerFixture, FreeSpinIsUsedOnlyWhenThereIsOne) {
    auto p = StartPlayer();
    p->SetFreeSpinsCount(1);
    EXPECT_TRUE(p->HasFreeSpin());
    EXPECT_TRUE(p->ApllyFreeSpin());
    EXPECT_EQ(p->FreeSpins(), 0);
    // With none left the call reports false and the count stays at 0.
    EXPECT_FALSE(p->ApllyFreeSpin());
    EXPECT_EQ(p->FreeSpins(), 0);
    p->SetFreeSpinsCount(5);
    settings.defFreeSpins = 0;
    // Spins left over from the session before are dropped: 5 goes back to the default of 0.
    p->ResetPrevSession();
    EXPECT_EQ(p->FreeSpins(), 0);
}

TEST_F(PlayerFixture, TotalBetStaysWithinTheIntRange) {
    // Raised from 20, since a line bet clamped there would give only 20 million, well inside an
    // int.
    settings.maxLineBet = 1000000;
    auto p = StartPlayer();
    p->SetLineBet(1000000);
    p->SetSelectedLinesCount(1000000);
    // The product is 10^12, far above INT_MAX (2147483647), so it stops there.
    EXPECT_EQ(p->TotalBet(), INT_MAX);
    // 500 coins do not cover it. Cut down to 32 bits, the product would be -727379968, a bet that
    // any balance seems to cover.
    EXPECT_FALSE(p->ApplyBet());
}

// --- bonus and reset ---

TEST_F(PlayerFixture, LoginBonusIsPaidOncePerInstallation) {
    auto p = StartPlayer();
    p->AddFbCoins();
    // The second call finds the flag set and pays nothing: 500 + 100 stays 600.
    p->AddFbCoins();
    EXPECT_EQ(p->Coins(), 600);
    {
        // Another run of the game on the same file.
        auto file = Goldrift::OpenSqlitePrefs(dir.File("prefs.db"));
        // Loads the 600 coins and the set flag from the file. `file` is declared first, so it
        // outlives the player that uses it.
        SlotPlayer again(file.get(), settings);
        again.Start();
        again.AddFbCoins();
        EXPECT_EQ(again.Coins(), 600);
    }
    // A reset clears the flag along with the coins, so the bonus can be paid once more: 500 + 100.
    p->SetDefaultData();
    EXPECT_EQ(p->Coins(), 500);
    p->AddFbCoins();
    EXPECT_EQ(p->Coins(), 600);
}

TEST_F(PlayerFixture, DefaultDataResetsThePlayerInOrder) {
    settings.defLineBet = 2;
    auto p = StartPlayer();
    p->SetCoinsCount(7);
    p->SetLineBet(9);
    p->SetLevel(4);
    p->SetLevelProgress(50.0f);
    p->SetAutoSpinsCount(30);
    // The pools are moved off their start values so that the reset has a change to announce for
    // each of them.
    p->SetMiniJackPotCount(0);
    p->SetMaxiJackPotCount(0);
    p->SetMegaJackPotCount(0);
    p->SetSelectedLinesCount(3);
    Forget();
    p->SetDefaultData();
    // The selected lines are not reset, so the total bet is 2 x 3 = 6. The level falls from 4 to 0
    // with no reward, though the event still says that rewards are in use.
    EXPECT_EQ(events, (Log{"Coins 500", "LineBet 2", "TotalBet 6", "Level 0 0 use", "Progress 0", "AutoSpins 1",
                           "Mini 10", "Maxi 20", "Mega 1000"}));
    // The second write, right after the coins: the bonus flag is stored as 0, not deleted.
    EXPECT_EQ(store->writes[1], "zv_slot_fbcoins=0");
}

TEST_F(PlayerFixture, ValidateBoundsTheDefaultsAgainstTheBoundedMaxima) {
    // The order of bounding matters: the maximum 0 is raised to 1 first, and the default 5 is then
    // cut to that 1. Bounded by the raw maximum, the default could not end at a valid bet.
    settings.maxLineBet = 0;
    settings.defLineBet = 5;
    settings.maxAutoSpins = -3;
    settings.defAutoSpins = 0;
    settings.defCoinsCount = -10;
    auto p = StartPlayer();
    EXPECT_EQ(p->maxLineBet, 1);
    EXPECT_EQ(p->defLineBet, 1);
    EXPECT_EQ(p->maxAutoSpins, 1);
    EXPECT_EQ(p->defAutoSpins, 1);
    EXPECT_EQ(p->Coins(), 0);
}

TEST_F(PlayerFixture, DerivedValuesFollowTheConfiguration) {
    settings.minWin = 777;
    settings.autoPlayFreeSpins = false;
    // Away from the defaults 10, 20 and 1000, so a getter that ignored the configuration would
    // fail.
    settings.miniStart = 1;
    settings.maxiStart = 2;
    settings.megaStart = 3;
    auto p = StartPlayer();
    EXPECT_EQ(p->MinWin(), 777);
    EXPECT_FALSE(p->AutoPlayFreeSpins());
    EXPECT_EQ(p->MiniJackPotStart(), 1);
    EXPECT_EQ(p->MaxiJackPotStart(), 2);
    EXPECT_EQ(p->MegaJackPotStart(), 3);
    EXPECT_TRUE(p->SaveData());
}

// --- the pools by tier ---

// Each tier's pool through the indexed operations: its own key, its own event, its own start
// value, and the same pool the named operations read.
struct TierCase {
    const char* name;
    JackPotType type;
    const char* key;
    // The name RecordEvents writes for this pool, not a name known to the player.
    const char* event;
    // The tier's own getter, as a member pointer, to compare with the indexed one.
    int (SlotPlayer::*named)() const;
};

// Runs the body for one tier at a time, so a mix-up fails under the name of the tier concerned.
class Tiers : public PlayerFixture, public ::testing::WithParamInterface<TierCase> {};

TEST_P(Tiers, EachTierHasItsOwnKeyEventAndStart) {
    const TierCase& c = GetParam();
    // Three different starts, so reading the pool of another tier cannot give the right number by
    // chance.
    settings.miniStart = 3;
    settings.maxiStart = 30;
    settings.megaStart = 300;
    auto p = StartPlayer();
    EXPECT_EQ(SlotPlayer::JackPotKey(c.type), c.key);
    EXPECT_EQ(p->JackPot(c.type), p->JackPotStart(c.type));
    EXPECT_EQ(p->JackPotStarts()[c.type], p->JackPotStart(c.type));
    Forget();
    p->AddJackPot(c.type, 4);
    const int grown = p->JackPotStart(c.type) + 4;
    // Exactly one write and one event: for Mini, 3 + 4 = 7 under its own key, with the other two
    // pools left alone.
    EXPECT_EQ(store->writes, (Log{std::string(c.key) + "=" + std::to_string(grown)}));
    EXPECT_EQ(events, (Log{std::string(c.event) + " " + std::to_string(grown)}));
    // The outer parentheses are required, because a call binds tighter than the member pointer
    // operator.
    EXPECT_EQ((*p.*c.named)(), grown);
    EXPECT_EQ(p->JackPots()[c.type], grown);

    // No pool can hold -1, so hearing 0 proves that the event was raised.
    int heard = -1;
    const Goldrift::Subscription s = p->JackPotEvent(c.type).AddListener([&](int v) { heard = v; });
    p->SetJackPot(c.type, -8);
    EXPECT_EQ(heard, 0);
    // Reads the rows without a player. The -1 stands in for a missing row, so the 0 here is really
    // stored.
    EXPECT_EQ(SlotPlayer::StoredJackPots(*backing, -1)[c.type], 0);

    p.reset(); // the subscription outlives the player: it lets go of nothing
    Reopen();
    // With the row gone, the static read gives the caller's fallback, while a starting player
    // takes the tier's start value and not the 0 stored before.
    backing->DeleteKey(c.key);
    EXPECT_EQ(SlotPlayer::StoredJackPots(*backing, -1)[c.type], -1);
    auto reloaded = StartPlayer();
    EXPECT_EQ(reloaded->JackPot(c.type), reloaded->JackPotStart(c.type));
}

// The keys are written out here, not taken from SlotPlayer: changing one would lose the pool saved
// under it, and the comparison with JackPotKey then fails.
INSTANTIATE_TEST_SUITE_P(Pools, Tiers,
                         ::testing::Values(TierCase{.name = "Mini",
                                                    .type = JackPotType::Mini,
                                                    .key = "zv_slot_minijackpot",
                                                    .event = "Mini",
                                                    .named = &SlotPlayer::MiniJackPot},
                                           TierCase{.name = "Maxi",
                                                    .type = JackPotType::Maxi,
                                                    .key = "zv_slot_maxijackpot",
                                                    .event = "Maxi",
                                                    .named = &SlotPlayer::MaxiJackPot},
                                           TierCase{.name = "Mega",
                                                    .type = JackPotType::Mega,
                                                    .key = "zv_slot_megajackpot",
                                                    .event = "Mega",
                                                    .named = &SlotPlayer::MegaJackPot}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PlayerFixture, SettingAllPoolsAnnouncesTheChangedOnesMiniFirst) {
    auto p = StartPlayer();
    Forget();
    p->SetJackPots({.mini = 11, .maxi = 20, .mega = 1001});
    // Maxi is set to the 20 it already holds and stays silent.
    EXPECT_EQ(events, (Log{"Mini 11", "Mega 1001"}));
    EXPECT_EQ(p->JackPots(), (JackPotPools{.mini = 11, .maxi = 20, .mega = 1001}));
}

// None names no pool: nothing reads, writes or announces one in its name.
TEST_F(PlayerFixture, TheTierNoneHasNoPool) {
    auto p = StartPlayer();
    Forget();
    int heard = 0;
    const Goldrift::Subscription s = p->JackPotEvent(JackPotType::None).AddListener([&](int) { ++heard; });
    p->SetJackPot(JackPotType::None, 77);
    p->AddJackPot(JackPotType::None, 5);
    p->LoadJackPot(JackPotType::None);
    EXPECT_EQ(p->JackPot(JackPotType::None), 0);
    EXPECT_EQ(p->JackPotStart(JackPotType::None), 0);
    EXPECT_TRUE(SlotPlayer::JackPotKey(JackPotType::None).empty());
    // The 77 and the 5 ended up in no pool; all three still hold their start values.
    EXPECT_EQ(p->JackPots(), (JackPotPools{.mini = 10, .maxi = 20, .mega = 1000}));
    EXPECT_TRUE(events.empty());
    EXPECT_TRUE(store->writes.empty());
    // Changes all three pools at once, to show that none of them is announced through the event of
    // None.
    p->SetJackPots({.mini = 1, .maxi = 2, .mega = 3});
    EXPECT_EQ(heard, 0);
}

// Turbo is a choice kept across runs under its own key; a stored value other than 1 (a
// hand-edited file) reads as off.
TEST_F(PlayerFixture, TurboIsKeptAcrossRunsAndAnnouncedAtStart) {
    {
        auto p = StartPlayer();
        EXPECT_FALSE(p->Turbo());
        bool heard = true;
        auto listening = p->ChangeTurboEvent.AddListener([&heard](bool on) { heard = on; });
        p->SetTurbo(true);
        EXPECT_TRUE(heard);
        EXPECT_EQ(backing->GetInt(SlotPlayer::saveTurboKey, -1), 1);
    }
    Reopen();
    // Built by hand because StartPlayer has already called Start when it returns, and the recorder
    // does not listen to turbo. The listener has to be in place before Start to hear the loaded
    // value.
    auto again = std::make_unique<SlotPlayer>(store.get(), settings);
    std::vector<bool> announced;
    auto listening = again->ChangeTurboEvent.AddListener([&announced](bool on) { announced.push_back(on); });
    again->Start();
    EXPECT_TRUE(again->Turbo());
    // Announced once, with the loaded value; an off announced before it would make the list
    // longer.
    EXPECT_EQ(announced, std::vector<bool>{true});
    again->SetTurbo(false);
    EXPECT_EQ(backing->GetInt(SlotPlayer::saveTurboKey, -1), 0);

    // A test for non-zero would take 7 as on.
    backing->SetInt(SlotPlayer::saveTurboKey, 7);
    Reopen();
    EXPECT_FALSE(StartPlayer()->Turbo());
}

} // namespace
} // namespace playertest
