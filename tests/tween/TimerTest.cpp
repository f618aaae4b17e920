// Wall-clock countdowns across simulated restarts (one store, a fresh timer, a clock moved
// forward) and game-time countdowns.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "platform/Log.h"
#include "support/TestStore.h"
#include "tween/GlobalTimer.h"

using namespace Zorvan;
using namespace std::chrono_literals;
using Goldrift::LocalTicks;
using Goldrift::LocalTime;
using Goldrift::ManualWallClock;

namespace {

// The result is dereferenced at once, so the arguments must form a real date and time.
LocalTime At(int month, int day, int h, int m, int s) { return *Goldrift::MakeLocalTime(2026, month, day, h, m, s); }

// The fields start at -1 so that one the timer did not write can't pass for a real zero.
struct Dhms {
    int d = -1, h = -1, m = -1;
    float s = -1;
    bool operator==(const Dhms&) const = default;
};
// Lets gtest print a readable value when a comparison fails.
std::ostream& operator<<(std::ostream& os, const Dhms& v) {
    return os << v.d << "d " << v.h << "h " << v.m << "m " << v.s << "s";
}

class GlobalTimerTest : public ::testing::Test {
protected:
    GlobalTimerTest() { Goldrift::Log::SetEcho(false); }
    ~GlobalTimerTest() override { Goldrift::Log::SetEcho(true); }

    // The game is closed and started again: the store file is reopened.
    void Reopen() {
        // Releases the old store before the same file is opened. Assigning alone would open the
        // second store while the first still had the file.
        store.reset();
        store = Goldrift::OpenSqlitePrefs(dir.File("prefs.db"));
    }

    // A new timer on the store, recording what it reports.
    std::unique_ptr<GlobalTimer> Launch(float days, float hours, float minutes, float seconds, bool removeOld = false) {
        // The timer works on the store object given here, so it must not be updated once Reopen
        // has replaced that object. The tests end their earlier timers first.
        auto t = std::make_unique<GlobalTimer>(*store, clock, "dealTimer", days, hours, minutes, seconds, removeOld);
        t->OnTimePassed = [this] { events.push_back("passed"); };
        t->OnTickRestDaysHourMinSec = [this](int d, int h, int m, float s) {
            rest = {d, h, m, s};
            events.push_back(fmt::format("rest {}:{}:{}:{}", d, h, m, s));
        };
        return t;
    }

    // Declared before the store, so the folder is there when the file is opened and is removed
    // only after the store has closed.
    testsupport::TempDir dir;
    std::unique_ptr<Goldrift::IPrefs> store = Goldrift::OpenSqlitePrefs(dir.File("prefs.db"));
    ManualWallClock clock{At(12, 17, 10, 0, 0)};
    std::vector<std::string> events;
    Dhms rest;
    Goldrift::Log::Capture log;
};

// Making the timer writes its name and its length, one day = 86400 s, but no start. The clock
// moves on before the first Update, and the stored start is that later time.
TEST_F(GlobalTimerTest, ANewTimerStoresItsKeysAndTakesItsStartAtTheFirstUpdate) {
    auto t = Launch(1, 0, 0, 0);
    EXPECT_EQ(store->GetString("dealTimer"), "dealTimer");
    EXPECT_EQ(store->GetString("dealTimer_initTime"), "86400");
    EXPECT_FALSE(store->HasKey("dealTimer_startTick"));
    EXPECT_TRUE(log.Has("GlobalTimer dealTimer: old lost"));
    EXPECT_EQ(t->InitTime(), 86400.0);

    clock.Set(At(12, 17, 17, 44, 2));
    t->Update();
    EXPECT_EQ(store->GetString("dealTimer_startTick"), "12/17/2026 17:44:02");
    EXPECT_EQ(store->GetString("dealTimer_lastTick"), "12/17/2026 17:44:02");
    EXPECT_TRUE(events.empty()); // no second has passed yet
}

// Ten steps of 250 ms make 2.5 s and two ticks, at 1 s and 2 s. The first leaves 3600 - 1 = 3599
// s, which reads 59:59. The last stored tick is the one at 10:00:02, not the time of the last
// Update.
TEST_F(GlobalTimerTest, TicksAtMostOncePerSecondAndStoresEachTick) {
    auto t = Launch(0, 1, 0, 0);
    t->Update();
    for (int i = 0; i < 10; ++i) {
        clock.AdvancePrecise(250ms);
        t->Update();
    }
    EXPECT_EQ(events, (std::vector<std::string>{"rest 0:0:59:59", "rest 0:0:59:58"}));
    EXPECT_EQ(store->GetString("dealTimer_lastTick"), "12/17/2026 10:00:02");
}

// The period started at 10:00:00 on the 17th and ends at 10:00:00 on the 18th, whether or not the
// game runs in between. The inner block ends the first timer before its store is replaced.
TEST_F(GlobalTimerTest, ContinuesAcrossARestartAndEndsWithPassedBeforeTheFinalTick) {
    {
        auto t = Launch(1, 0, 0, 0);
        t->Update(); // start taken at 12/17 10:00:00
        clock.Set(At(12, 17, 22, 30, 0));
        t->Update();
    }
    // The game is closed; it starts again just before the day is over.
    Reopen();
    clock.Set(At(12, 18, 9, 59, 59));
    events.clear();
    auto t = Launch(1, 0, 0, 0);
    EXPECT_TRUE(log.Has("GlobalTimer dealTimer: continue"));
    t->Update();
    EXPECT_EQ(rest, (Dhms{0, 0, 0, 1.0f}));
    clock.AdvancePrecise(500ms);
    // Only half a second since the last tick, so nothing is reported.
    t->Update();
    EXPECT_FALSE(t->IsTimePassed());
    clock.Set(At(12, 18, 10, 0, 0));
    t->Update();
    EXPECT_TRUE(t->IsTimePassed());
    EXPECT_EQ(events, (std::vector<std::string>{"rest 0:0:0:1", "passed", "rest 0:0:0:0"}));
    clock.Advance(10s);
    t->Update(); // a run-out timer does nothing until restarted
    EXPECT_EQ(events.size(), 3u);
}

TEST_F(GlobalTimerTest, APeriodThatRanOutWhileClosedEndsOnTheFirstUpdate) {
    // Stands for a whole earlier run of the game: the timer takes and stores its start, then goes
    // away at the end of the statement, before the store is reopened.
    Launch(0, 0, 30, 0)->Update();
    Reopen();
    clock.Set(At(12, 20, 8, 0, 0));
    events.clear();
    auto t = Launch(0, 0, 30, 0);
    t->Update();
    EXPECT_EQ(events, (std::vector<std::string>{"passed", "rest 0:0:0:0"}));
    Dhms passed;
    t->PassedTime(passed.d, passed.h, passed.m, passed.s);
    EXPECT_EQ(passed, (Dhms{0, 0, 30, 0})); // held to the period
}

// The old start is dropped while the timer is made, and the new length of two hours = 7200 s is
// stored in place of the day. The new period counts from the next Update, at 20:00.
TEST_F(GlobalTimerTest, RemoveOldDiscardsARunningPeriod) {
    Launch(1, 0, 0, 0)->Update();
    Reopen();
    clock.Set(At(12, 17, 20, 0, 0));
    auto t = Launch(0, 2, 0, 0, /*removeOld=*/true);
    EXPECT_TRUE(log.Has("GlobalTimer dealTimer: remove old"));
    EXPECT_FALSE(store->HasKey("dealTimer_startTick"));
    EXPECT_EQ(store->GetString("dealTimer_initTime"), "7200");
    t->Update();
    EXPECT_EQ(store->GetString("dealTimer_startTick"), "12/17/2026 20:00:00");
}

// The start of 10:00:00 is kept and the length becomes 7200 s. At 11:00:01, 3601 s are gone and
// 3599 are left, which reads 59:59.
TEST_F(GlobalTimerTest, AContinuedPeriodTakesNewSpansForThisRunOnly) {
    Launch(1, 0, 0, 0)->Update();
    Reopen();
    clock.Set(At(12, 17, 11, 0, 0));
    auto t = Launch(0, 2, 0, 0);
    EXPECT_EQ(t->InitTime(), 7200.0);
    EXPECT_EQ(store->GetString("dealTimer_initTime"), "86400"); // not written back
    clock.Advance(1s);
    t->Update();
    EXPECT_EQ(rest, (Dhms{0, 0, 59, 59})); // ends two hours after the stored start

    // Zero spans continue with the stored length.
    auto again = Launch(0, 0, 0, 0);
    EXPECT_EQ(again->InitTime(), 86400.0);
}

// All four keys are needed to continue. The clock is moved to 15:00 so that a new start can be
// told from the old one at 10:00.
TEST_F(GlobalTimerTest, AnyMissingKeyStartsANewPeriod) {
    for (const char* key : {"dealTimer", "dealTimer_lastTick", "dealTimer_startTick", "dealTimer_initTime"}) {
        store->DeleteAll();
        clock.Set(At(12, 17, 10, 0, 0));
        Launch(1, 0, 0, 0)->Update();
        store->DeleteKey(key);
        Reopen();
        clock.Set(At(12, 17, 15, 0, 0));
        auto t = Launch(1, 0, 0, 0);
        t->Update();
        EXPECT_EQ(store->GetString("dealTimer_startTick"), "12/17/2026 15:00:00") << key;
    }
}

// The texts fail in different ways: numbers out of range, no time of day, plain words and the
// wrong separators. In each case the unreadable start is replaced by the present time, so a full
// day is left although the clock stands two days later.
TEST_F(GlobalTimerTest, MalformedStoredDatesRestartThePeriodAtLoading) {
    for (const char* bad : {"13/45/2026 99:00:00", "12/17/2026", "yesterday", "12-17-2026 10:00:00"}) {
        store->DeleteAll();
        log.Clear();
        clock.Set(At(12, 17, 10, 0, 0));
        Launch(1, 0, 0, 0)->Update();
        store->SetString("dealTimer_startTick", bad);
        Reopen();
        clock.Set(At(12, 19, 12, 0, 0)); // long past the stored period
        events.clear();
        auto t = Launch(1, 0, 0, 0);
        EXPECT_TRUE(log.Has(std::string(bad) + "--> Bad Format")) << bad;
        t->Update();
        EXPECT_FALSE(t->IsTimePassed()) << bad;
        Dhms left;
        t->RestTime(left.d, left.h, left.m, left.s);
        EXPECT_EQ(left, (Dhms{1, 0, 0, 0})) << bad;
    }
}

// The zero spans matter here, since other spans would override the stored length. A length that
// can't be read counts as 0, so the period is over at the first Update. 1e999 is beyond the range
// of a double and is refused like the words.
TEST_F(GlobalTimerTest, UnreadableStoredLengthWithZeroSpansGivesAnEmptyPeriod) {
    Launch(1, 0, 0, 0)->Update();
    for (const char* bad : {"a day", "", "nan", "1e999"}) {
        store->SetString("dealTimer_initTime", bad);
        log.Clear();
        events.clear();
        auto t = Launch(0, 0, 0, 0);
        EXPECT_TRUE(log.Has("try parse error")) << bad;
        EXPECT_EQ(t->InitTime(), 0.0) << bad;
        t->Update();
        EXPECT_TRUE(t->IsTimePassed()) << bad;
    }
}

// The new start is 10:00:15, ten seconds of the period plus five idle ones, and the idle time is
// not counted. Three seconds later 10 - 3 = 7 are left.
TEST_F(GlobalTimerTest, RestartBeginsANewPeriodAtTheNextUpdate) {
    auto t = Launch(0, 0, 0, 10);
    t->Update();
    clock.Advance(10s);
    t->Update();
    ASSERT_TRUE(t->IsTimePassed());
    clock.Advance(5s);
    t->Restart();
    EXPECT_TRUE(log.Has("restart"));
    EXPECT_FALSE(t->IsTimePassed());
    t->Update();
    EXPECT_EQ(store->GetString("dealTimer_startTick"), "12/17/2026 10:00:15");
    clock.Advance(3s);
    t->Update();
    EXPECT_EQ(rest, (Dhms{0, 0, 0, 7}));
}

// Minutes are split off before the seconds are rounded, and rounding does not carry: 59.6 s reads
// 0 min 60 s. The half of 59.5 is rounded by itself, to the even 0, which leaves 59. Code that
// shows these numbers must be ready for a 60.
TEST_F(GlobalTimerTest, SecondsRoundUpPastHalfASecondAndMayReadSixty) {
    struct Case {
        int millis;
        Dhms passed;
    } cases[] = {
        {59'600, {0, 0, 0, 60}},                               // 59 s + 600 ms
        {59'500, {0, 0, 0, 59}},                               // an exact half rounds to even
        {59'501, {0, 0, 0, 60}},    {3'723'400, {0, 1, 2, 3}}, // 1 h 2 min 3.4 s
        {90'061'000, {1, 1, 1, 1}},                            // a day and a bit
    };
    for (const auto& c : cases) {
        store->DeleteAll();
        clock.Set(At(12, 17, 10, 0, 0));
        auto t = Launch(2, 0, 0, 0);
        t->Update();
        clock.AdvancePrecise(std::chrono::milliseconds(c.millis));
        t->Update();
        Dhms passed;
        t->PassedTime(passed.d, passed.h, passed.m, passed.s);
        EXPECT_EQ(passed, c.passed) << c.millis;
    }
}

// At 9:00 and 9:30 the clock is behind the last tick at 10:00, so nothing is reported. At 10:30
// half of the hour is gone, and a single tick covers the whole gap.
TEST_F(GlobalTimerTest, AClockSetBackPausesTicksUntilItCatchesUp) {
    auto t = Launch(0, 1, 0, 0);
    t->Update();
    clock.Set(At(12, 17, 9, 0, 0));
    t->Update();
    clock.Advance(30min); // still before the last tick: nothing happens
    t->Update();
    EXPECT_TRUE(events.empty());
    clock.Set(At(12, 17, 10, 30, 0));
    t->Update();
    EXPECT_EQ(events, (std::vector<std::string>{"rest 0:0:30:0"}));
}

// The stored form puts the month first. A format is handed out for dates only; for other types the
// result is null, so callers must check it before use.
TEST(GlobalTimerText, ParsesTheStoredFormAndSpans) {
    Goldrift::Log::SetEcho(false);
    ManualWallClock clock{At(1, 2, 3, 4, 5)};
    EXPECT_EQ(GlobalTimer::DTFromSring("12/17/2026 17:44:02", clock), LocalTicks{At(12, 17, 17, 44, 2)});
    EXPECT_EQ(GlobalTimer::DTFromSring("", clock), LocalTicks{At(1, 2, 3, 4, 5)});
    // One day and one second: 86400 + 1.
    EXPECT_EQ(GlobalTimer::GetTimeSpanSeconds("12/17/2026 17:44:02", "12/18/2026 17:44:03", clock), 86401.0);
    EXPECT_EQ(CustomProvider("").GetFormat(FormatType::DateTime)->pattern, "MM/dd/yyyy HH:mm:ss");
    EXPECT_EQ(CustomProvider("").GetFormat(FormatType::Number), nullptr);
    Goldrift::Log::SetEcho(true);
}

// An unknown culture is no error when the provider is made. It shows only later, as a null format.
TEST(GlobalTimerText, AProviderMadeFromACultureKeepsItsName) {
    Goldrift::Log::SetEcho(false);
    EXPECT_EQ(CustomProvider(CultureInfo{""}).GetFormat(FormatType::DateTime)->pattern, "MM/dd/yyyy HH:mm:ss");
    const CustomProvider german(CultureInfo{"de-DE"});
    EXPECT_EQ(german.cultureName, "de-DE");
    EXPECT_EQ(german.GetFormat(FormatType::DateTime), nullptr); // not a culture this game knows
    Goldrift::Log::SetEcho(true);
}

// ---- SessionTimer ----

struct SessionLog {
    // Both callbacks hold the address of this object, so it must not be copied or moved and must
    // be alive whenever the timer is updated.
    explicit SessionLog(SessionTimer& t) {
        t.OnTickPassedSeconds = [this](float s) { ticks.push_back(s); };
        t.OnTimePassed = [this] { ++passed; };
    }
    std::vector<float> ticks;
    int passed = 0;
};

// Update takes the present time, not the time since the last call. From 5 to 6.5 is 1.5 s, which
// ticks as 1; at 7 it is 2 s, a new whole second, although only half a second has gone by since
// the last call.
TEST(SessionTimer, CountsFedGameTimeAndTicksWithWholeSeconds) {
    SessionTimer t(10);
    SessionLog seen(t);
    t.Start();
    t.Update(5);
    EXPECT_TRUE(seen.ticks.empty()); // the first call only takes the time
    t.Update(6.5f);
    EXPECT_EQ(seen.ticks, (std::vector<float>{1}));
    t.Update(7);
    EXPECT_EQ(seen.ticks, (std::vector<float>{1, 2}));
}

// An Update while paused adds nothing but still moves the time that the next one counts from. So
// 32 adds 32 - 30 = 2 s, the call at 50 is skipped over, and 51 adds one more. That makes 3 s of
// 60, with 57 left.
TEST(SessionTimer, DoesNotCountBeforeStartOrWhilePaused) {
    SessionTimer t(0, 1, 0); // one minute
    SessionLog seen(t);
    t.Update(0);
    t.Update(30);
    EXPECT_TRUE(seen.ticks.empty());
    t.Start();
    t.Update(32);
    t.Pause();
    t.Update(50);
    t.Start();
    t.Update(51);
    EXPECT_EQ(seen.ticks, (std::vector<float>{2, 3}));
    int d, h, m;
    float s;
    t.RestTime(d, h, m, s);
    EXPECT_EQ(s, 57.0f);
}

// The step to 3 goes past the 2 s period and ends it. Start can't revive it, yet the Update at 10
// still moves the reference time, so after Restart the Update at 11 counts a single second.
TEST(SessionTimer, EndsOnceAndOnlyRestartCountsAgain) {
    SessionTimer t(0, 0, 0, 2);
    SessionLog seen(t);
    t.Start();
    t.Update(0);
    t.Update(3);
    EXPECT_TRUE(t.IsTimePassed());
    EXPECT_EQ(seen.passed, 1);
    t.Start(); // the period has run out: stays paused
    t.Update(10);
    EXPECT_EQ(seen.passed, 1);
    t.Restart();
    t.Update(11);
    EXPECT_FALSE(t.IsTimePassed());
    EXPECT_EQ(seen.ticks.back(), 1.0f);
}

// One argument is a length in seconds; several are days, hours, minutes and seconds.
TEST(SessionTimer, SplitsSpansIntoDaysHoursMinutesSeconds) {
    Goldrift::Log::SetEcho(false);
    Goldrift::Log::Capture log;
    SessionTimer t(1, 2, 3, 4.5f);
    EXPECT_EQ(t.InitTime(), 86400 + 7200 + 180 + 4.5f);
    SessionTimer one(90);
    EXPECT_TRUE(log.Has("SessionTimer: 90"));
    one.Start();
    EXPECT_TRUE(log.Has("start timer, istaimepassed False : 0"));
    Goldrift::Log::SetEcho(true);
    one.Update(0);
    one.Update(75.5f);
    // Of the 75.5 s only whole seconds are shown: 75 passed is 1 min 15 s, and 90 - 75 leaves 15
    // s, so the two readings add up to the full length.
    int d, h, m;
    float s;
    one.PassedTime(d, h, m, s);
    EXPECT_EQ((std::vector<float>{float(d), float(h), float(m), s}), (std::vector<float>{0, 0, 1, 15}));
    one.RestTime(d, h, m, s);
    EXPECT_EQ((std::vector<float>{float(d), float(h), float(m), s}), (std::vector<float>{0, 0, 0, 15}));
    // A negative length is taken as an empty period.
    EXPECT_EQ(SessionTimer(-5).InitTime(), 0.0f);
}

} // namespace
