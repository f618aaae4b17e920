// Runs shared by processes (a build with -DGOLDRIFT_MPI=ON): three processes under mpirun
// give the figures of one process, bit for bit.
#include <gtest/gtest.h>

#include <cstdlib>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include "support/ToolsFixture.h"

namespace {

using nlohmann::json;
using toolstest::RunGoldrift;

// The figures of a run without what depends on the clock.
json Figures(const std::string& out) {
    json j = json::parse(out);
    for (json* o : {&j, j.contains("exact") ? &j["exact"] : nullptr})
        if (o)
            for (const char* key : {"seconds", "spinsPerSecond", "combinationsPerSecond", "threads"}) o->erase(key);
    return j;
}

class Processes : public testing::TestWithParam<const char*> {
protected:
    void SetUp() override {
#ifndef GOLDRIFT_MPI
        GTEST_SKIP() << "built without GOLDRIFT_MPI";
#endif
        if (geteuid() == 0) {
            setenv("OMPI_ALLOW_RUN_AS_ROOT", "1", 1);
            setenv("OMPI_ALLOW_RUN_AS_ROOT_CONFIRM", "1", 1);
        }
    }
};

TEST_P(Processes, ThreeGiveTheFiguresOfOne) {
    const std::string args = GetParam();
    const auto one = RunGoldrift(args);
    ASSERT_EQ(one.exitCode, 0) << args;
    const std::string command =
        "mpirun --oversubscribe -np 3 " + std::string(GOLDRIFT_EXE) + " " + args + " 2>/dev/null";
    FILE* pipe = popen(command.c_str(), "r");
    ASSERT_TRUE(pipe);
    std::string out;
    char buf[4096];
    for (size_t n; (n = fread(buf, 1, sizeof buf, pipe)) > 0;) out.append(buf, n);
    ASSERT_EQ(pclose(pipe), 0) << command;
    EXPECT_EQ(Figures(out), Figures(one.out)) << args;
}

// A short last chunk, a --ci stop, and two full cycles.
INSTANTIATE_TEST_SUITE_P(
    Runs, Processes,
    testing::Values("simulate " GOLDRIFT_SOURCE_DIR "/data/machines/pharaoh.json --spins 200000 --seed 9 --json",
                    "simulate " GOLDRIFT_SOURCE_DIR
                    "/data/machines/fruit_fiesta.json --spins 5000000 --seed 3 --ci 2 --json",
                    "report " GOLDRIFT_SOURCE_DIR "/data/machines/fruit_fiesta.json --exact --json --threads 1",
                    "report " GOLDRIFT_SOURCE_DIR "/data/machines/pharaoh.json --exact --json --threads 1"));

} // namespace
