// The free coins on the real store in a temporary file: a bonus pays once per period, a clock
// turned back never makes it ready again, a run that dies inside the collect pays it once
// in all, and the daily streak climbs day by day and starts again after a missed day.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <stdexcept>
#include <string>

#include "platform/Clock.h"
#include "platform/Prefs.h"
#include "player/FreeCoins.h"
#include "player/SlotPlayer.h"
#include "support/TempDir.h"

namespace {

using namespace Zorvan;
using std::chrono::hours;
using std::chrono::minutes;

// Passes every call on to a store, and dies (throws) at the write of `dieAt`, as a run
// killed in the middle of a step would stop there.
class DyingPrefs : public Goldrift::IPrefs {
public:
    DyingPrefs(Goldrift::IPrefs& inner, std::string dieAt) : inner_(inner), dieAt_(std::move(dieAt)) {}
    bool HasKey(std::string_view key) const override { return inner_.HasKey(key); }
    int GetInt(std::string_view key, int def) const override { return inner_.GetInt(key, def); }
    float GetFloat(std::string_view key, float def) const override { return inner_.GetFloat(key, def); }
    std::string GetString(std::string_view key, std::string_view def) const override {
        return inner_.GetString(key, def);
    }
    void SetInt(std::string_view key, int value) override {
        Die(key);
        inner_.SetInt(key, value);
    }
    void SetFloat(std::string_view key, float value) override {
        Die(key);
        inner_.SetFloat(key, value);
    }
    void SetString(std::string_view key, std::string_view value) override {
        Die(key);
        inner_.SetString(key, value);
    }
    void DeleteKey(std::string_view key) override { inner_.DeleteKey(key); }
    void DeleteAll() override { inner_.DeleteAll(); }
    bool Atomically(const std::function<void()>& writes) override { return inner_.Atomically(writes); }

private:
    void Die(std::string_view key) {
        if (armed && key == dieAt_) throw std::runtime_error("killed");
    }

public:
    bool armed = false; // after the run's start

private:
    Goldrift::IPrefs& inner_;
    std::string dieAt_;
};

class FreeCoinsTest : public ::testing::Test {
protected:
    FreeCoinsTest() {
        player.saveData = true;
        player.defCoinsCount = 100;
    }

    // A new run of the game on the same file, optionally through a store that dies at a key.
    void Run(const std::string& dieAt = {}) {
        bonus.reset();
        sp.reset();
        dying.reset();
        store.reset();
        store = Goldrift::OpenSqlitePrefs(dir.File("prefs.db"));
        Goldrift::IPrefs* use = store.get();
        if (!dieAt.empty()) use = (dying = std::make_unique<DyingPrefs>(*store, dieAt)).get();
        sp = std::make_unique<SlotPlayer>(use, player);
        sp->Start();
        bonus = std::make_unique<FreeCoins>(*sp, clock, settings);
        if (dying) dying->armed = true;
    }

    testsupport::TempDir dir;
    Goldrift::ManualWallClock clock{*Goldrift::MakeLocalTime(2027, 1, 4, 12, 0, 0)};
    SlotPlayerSettings player;
    FreeCoinSettings settings; // every 3 hours 500 + 50 a level; daily 1000 ... 10000
    std::unique_ptr<Goldrift::IPrefs> store;
    std::unique_ptr<DyingPrefs> dying;
    std::unique_ptr<SlotPlayer> sp;
    std::unique_ptr<FreeCoins> bonus;
};

TEST_F(FreeCoinsTest, TheHourlyBonusPaysOncePerPeriodAcrossRestarts) {
    Run();
    sp->SetLevel(4);
    const int coins = sp->Coins();
    ASSERT_TRUE(bonus->Ready(FreeCoinBonus::Hourly)); // a new player's first bonus is ready
    EXPECT_EQ(bonus->Collect(FreeCoinBonus::Hourly), 500 + 4 * 50);
    EXPECT_EQ(bonus->Collect(FreeCoinBonus::Hourly), 0);
    EXPECT_EQ(sp->Coins(), coins + 700);
    clock.Advance(hours{2} + minutes{59});
    Run();
    EXPECT_EQ(sp->Coins(), coins + 700);
    EXPECT_FALSE(bonus->Ready(FreeCoinBonus::Hourly));
    EXPECT_EQ(BonusTimeString(bonus->Rest(FreeCoinBonus::Hourly)), "00:01:00");
    EXPECT_EQ(bonus->Collect(FreeCoinBonus::Hourly), 0);
    clock.Advance(minutes{1});
    EXPECT_EQ(bonus->Collect(FreeCoinBonus::Hourly), 700);
    EXPECT_EQ(sp->Coins(), coins + 1400);
}

TEST_F(FreeCoinsTest, AClockTurnedBackNeverMakesABonusReady) {
    Run();
    ASSERT_GT(bonus->Collect(FreeCoinBonus::Hourly), 0);
    ASSERT_GT(bonus->Collect(FreeCoinBonus::Daily), 0);
    const int coins = sp->Coins();
    for (const auto back : {hours{1}, hours{30}, hours{24 * 400}}) {
        SCOPED_TRACE(back.count());
        clock.Set(*Goldrift::MakeLocalTime(2027, 1, 4, 12, 0, 0) - back);
        Run();
        for (FreeCoinBonus b : {FreeCoinBonus::Hourly, FreeCoinBonus::Daily}) {
            EXPECT_FALSE(bonus->Ready(b));
            EXPECT_GT(bonus->Rest(b), hours{3});
            EXPECT_EQ(bonus->Collect(b), 0);
        }
        EXPECT_EQ(sp->Coins(), coins);
    }
    // Once the clock has passed the last collect by the period, the bonus is ready again.
    clock.Set(*Goldrift::MakeLocalTime(2027, 1, 4, 15, 0, 0));
    Run();
    EXPECT_TRUE(bonus->Ready(FreeCoinBonus::Hourly));
    EXPECT_FALSE(bonus->Ready(FreeCoinBonus::Daily));
}

TEST_F(FreeCoinsTest, ARunKilledInsideTheCollectPaysItExactlyOnceAtTheNextStart) {
    // The run dies at the coins' write or at the record's, whichever the step reaches.
    for (std::string_view key :
         {SlotPlayer::saveCoinsKey, FreeCoins::saveHourlyKey, FreeCoins::saveDailyKey, FreeCoins::saveDailyStreakKey}) {
        SCOPED_TRACE(key);
        const FreeCoinBonus kind = key == FreeCoins::saveHourlyKey ? FreeCoinBonus::Hourly : FreeCoinBonus::Daily;
        bonus.reset();
        sp.reset();
        dying.reset();
        store.reset();
        std::filesystem::remove(dir.File("prefs.db"));
        Run(std::string(key));
        const int coins = sp->Coins();
        EXPECT_THROW(bonus->Collect(kind), std::runtime_error);
        Run();
        EXPECT_EQ(sp->Coins(), coins); // nothing of the cut step reached the file
        ASSERT_TRUE(bonus->Ready(kind));
        const int paid = bonus->Collect(kind);
        EXPECT_GT(paid, 0);
        Run();
        EXPECT_EQ(sp->Coins(), coins + paid);
        EXPECT_FALSE(bonus->Ready(kind));
        EXPECT_EQ(bonus->Collect(kind), 0);
    }
}

TEST_F(FreeCoinsTest, TheDailyStreakClimbsDayByDayAndAMissedDayStartsItAgain) {
    struct Step {
        int hoursLater; // after the step before
        int day;        // the day the collect pays
    };
    const Step steps[] = {
        {0, 1},  {24, 2}, {30, 3}, {47, 4}, {24, 5}, {24, 6}, {24, 7}, // within the 48 hours each time
        {24, 1},                                                       // a week done: day 1 again
        {24, 2}, {49, 1},                                              // a day missed
        {24, 2},
    };
    Run();
    int coins = sp->Coins();
    for (const Step& s : steps) {
        SCOPED_TRACE(testing::Message() << s.hoursLater << " h later, day " << s.day);
        clock.Advance(hours{s.hoursLater});
        Run(); // each day a new run: the streak lives in the store
        ASSERT_TRUE(bonus->Ready(FreeCoinBonus::Daily));
        EXPECT_EQ(bonus->NextDailyDay(), s.day);
        EXPECT_EQ(bonus->Streak(), s.day == 1 ? (s.hoursLater == 24 ? 7 : 0) : s.day - 1);
        const int paid = bonus->Collect(FreeCoinBonus::Daily);
        EXPECT_EQ(paid, settings.dailyCoins[s.day - 1]);
        EXPECT_EQ(bonus->Streak(), s.day);
        coins += paid;
        EXPECT_EQ(sp->Coins(), coins);
        clock.Advance(hours{23});
        EXPECT_FALSE(bonus->Ready(FreeCoinBonus::Daily)); // not twice the same day
        clock.Advance(hours{-23});
    }
}

} // namespace
