// The log's levels decide what is printed, never what a capture sees.
#include <gtest/gtest.h>

#include "platform/Log.h"

using namespace Goldrift;

namespace {

TEST(LogLevels, CapturesSeeEveryLevelWhateverIsPrinted) {
    // The level belongs to the whole process, so it is saved here and put back on the last line;
    // tests that run later would otherwise inherit Error.
    const LogLevel was = Log::Level();
    Log::SetLevel(LogLevel::Error);
    testing::internal::CaptureStderr();
    {
        Log::Capture log;
        Log::Debug("a debug line");
        Log::Write("an info line");
        Log::Warning("a warning");
        Log::Error("an error");
        EXPECT_EQ(log.Lines(), (std::vector<std::string>{"a debug line", "an info line", "a warning", "an error"}));
        EXPECT_EQ(log.Levels(),
                  (std::vector<LogLevel>{LogLevel::Debug, LogLevel::Info, LogLevel::Warning, LogLevel::Error}));
    }
    // Four lines were logged and one was printed: the level filters what goes to stderr, while the
    // capture above held all four.
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "an error\n");
    Log::SetLevel(was);
}

TEST(LogLevels, APrintedLevelPrintsTheMoreUrgentOnes) {
    const LogLevel was = Log::Level();
    Log::SetLevel(LogLevel::Warning);
    EXPECT_TRUE(Log::Prints(LogLevel::Error));
    EXPECT_TRUE(Log::Prints(LogLevel::Warning));
    EXPECT_FALSE(Log::Prints(LogLevel::Info));
    // Echo overrides the level: Error, which passed a moment ago, is now refused. Both settings
    // are restored below.
    Log::SetEcho(false);
    EXPECT_FALSE(Log::Prints(LogLevel::Error));
    Log::SetEcho(true);
    Log::SetLevel(was);
}

TEST(LogLevels, NamesReadInAnyCase) {
    EXPECT_EQ(Log::ParseLevel("Warn"), LogLevel::Warning);
    EXPECT_EQ(Log::ParseLevel("DEBUG"), LogLevel::Debug);
    // An unknown name gives no level instead of some fallback, so the caller must decide.
    EXPECT_EQ(Log::ParseLevel("verbose"), std::nullopt);
    EXPECT_EQ(Log::ParseLevel(""), std::nullopt);
}

} // namespace
