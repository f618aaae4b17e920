// Need: a missing scene part logs where it was needed and what it was; a present one is
// handed back without a word.
#include <gtest/gtest.h>

#include <source_location>
#include <string>
#include <vector>

#include "platform/Log.h"

using namespace Goldrift;

namespace {

struct Part {
    int value = 0;
};

class Needing : public ::testing::Test {
protected:
    Needing() { Log::SetEcho(false); }
    ~Needing() override { Log::SetEcho(true); }
    Log::Capture log;
};

TEST_F(Needing, AMissingPartLogsTheFileBelowTheTreeTheLineAndTheName) {
    const Part* none = nullptr;
    const unsigned line = std::source_location::current().line() + 1;
    EXPECT_EQ(Need(none, "Hud.controller"), nullptr);
    EXPECT_EQ(log.Lines(), std::vector<std::string>{"tests/platform/NeedTest.cpp:" + std::to_string(line) +
                                                    ": missing Hud.controller"});
}

TEST_F(Needing, APresentPartIsHandedBackWithoutALine) {
    Part part;
    EXPECT_EQ(Need(&part, "Hud.player"), &part);
    EXPECT_TRUE(log.Lines().empty());
}

} // namespace
