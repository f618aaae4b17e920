/*
 * Checks local time text, the scaled frame clock, the seeded random source and log captures with
 * small fixed inputs, each test on objects of its own; only the log test touches shared state, the
 * echo switch, and turns it back on at its end.
 */
#include <gtest/gtest.h>

#include "platform/Clock.h"
#include "platform/Log.h"
#include "platform/Random.h"

using namespace Goldrift;

TEST(LocalTimeText, RoundTripsThePersistedForm) {
    auto t = MakeLocalTime(2026, 2, 28, 23, 59, 7);
    ASSERT_TRUE(t);
    EXPECT_EQ(FormatLocalTime(*t), "02/28/2026 23:59:07");
    EXPECT_EQ(ParseLocalTime("02/28/2026 23:59:07"), t);
}

TEST(LocalTimeText, RejectsMalformedOrImpossibleDates) {
    // One fault per string: nothing at all, a one-digit month, 30 February, month 13, hour 24, a
    // letter in the seconds, dashes for slashes.
    for (const char* bad : {"", "2/28/2026 23:59:07", "02/30/2026 10:00:00", "13/01/2026 10:00:00",
                            "01/01/2026 24:00:00", "01/01/2026 10:00:0x", "01-01-2026 10:00:00"}) {
        EXPECT_FALSE(ParseLocalTime(bad)) << bad;
    }
}

TEST(FrameClock, ScalesGameTimeButNotRealTime) {
    FrameClock c;
    // At half speed two steps of 0.1 s give 0.05 s of game time each, 0.1 in all, while unscaled
    // time reaches 0.2.
    c.timeScale = 0.5f;
    c.Advance(0.1f);
    c.Advance(0.1f);
    EXPECT_FLOAT_EQ(c.deltaTime, 0.05f);
    EXPECT_NEAR(c.time, 0.1, 1e-6);
    EXPECT_NEAR(c.unscaledTime, 0.2, 1e-6);
    EXPECT_EQ(c.frameCount, 2u);
}

TEST(StdRandom, SeededSourcesRepeatAndStayInRange) {
    StdRandom a(42), b(42);
    for (int i = 0; i < 1000; ++i) {
        int x = a.Range(3, 9);
        EXPECT_EQ(x, b.Range(3, 9));
        EXPECT_GE(x, 3);
        EXPECT_LT(x, 9);
        float f = a.Range(-1.0f, 1.0f);
        EXPECT_EQ(f, b.Range(-1.0f, 1.0f));
        EXPECT_GE(f, -1.0f);
        EXPECT_LE(f, 1.0f);
    }
    // The upper int bound is excluded, so 5 to 6 can only give 5; an empty range gives its lower
    // bound.
    EXPECT_EQ(a.Range(5, 5), 5);
    EXPECT_EQ(a.Range(5, 6), 5);
}

TEST(Log, CapturesSeeEveryLineWhileTheyLive) {
    Log::SetEcho(false);
    Log::Capture outer;
    {
        Log::Capture inner;
        Log::Write("first");
        EXPECT_TRUE(inner.Has("first"));
    }
    Log::Write("second");
    EXPECT_EQ(outer.Lines().size(), 2u);
    EXPECT_TRUE(outer.HasPart("sec"));
    Log::SetEcho(true);
}
