// goldrift tune as an author runs it: the file it writes passes validate and reports the
// figures tune printed; a target out of reach writes nothing and says why; a seed gives one file.
#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <sstream>

#include <nlohmann/json.hpp>

#include "support/GoldriftRun.h"
#include "support/TempDir.h"

namespace {

using testsupport::RunGoldrift;
using testsupport::TempDir;

const std::string kMachine = std::string(GOLDRIFT_SOURCE_DIR) + "/tests/engine/payout/tune_machine.json";

std::string Slurp(const std::string& file) {
    std::ifstream in(file);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The number after `label` on the line that starts with it (the last column: the tuned machine).
double Printed(const std::string& out, const std::string& pattern) {
    std::smatch m;
    if (!std::regex_search(out, m, std::regex(pattern))) {
        ADD_FAILURE() << "no match for " << pattern << " in\n" << out;
        return 0;
    }
    return std::stod(m[1].str());
}

TEST(TuneCommand, WritesAValidMachineWhoseReportIsWhatTunePrinted) {
    TempDir dir;
    const std::string out = dir.File("tuned.json");
    const auto r = RunGoldrift("tune '" + kMachine + "' --rtp 75 --hit 43 --seed 3 --out '" + out + "'");
    ASSERT_EQ(r.code, 0) << r.errors;
    EXPECT_NE(r.errors.find("step 1 "), std::string::npos) << r.errors; // progress on stderr
    EXPECT_NE(r.output.find("changes:\n  reel "), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("wrote " + out), std::string::npos) << r.output;

    EXPECT_EQ(RunGoldrift("validate '" + out + "'").code, 0);
    const auto report = RunGoldrift("report '" + out + "' --exact --json");
    ASSERT_EQ(report.code, 0) << report.errors;
    const auto exact = nlohmann::json::parse(report.output)["exact"];
    const auto& features = exact["features"];
    const std::pair<const char*, double> printed[] = {
        {R"(\n    total +([0-9.]+) %)", features["total"].get<double>()},
        {R"(\n    lines +([0-9.]+) %)", features["lines"].get<double>()},
        {R"(\n    free spins +([0-9.]+) %)", features["freeSpins"].get<double>()},
        {R"(\n  return +[0-9.]+ % +([0-9.]+) %)", exact["return"].get<double>()},
        {R"(\n  hit frequency +[0-9.]+ % +([0-9.]+) %)", exact["hitFrequency"].get<double>()},
        {R"(\n  standard deviation +[0-9.]+ +([0-9.]+))", exact["standardDeviation"].get<double>()},
    };
    for (const auto& [pattern, value] : printed) EXPECT_NEAR(Printed(r.output, pattern), value, 0.00005) << pattern;
    EXPECT_NEAR(exact["return"].get<double>(), 75, 0.05);
    EXPECT_NEAR(exact["hitFrequency"].get<double>(), 43, 1);
}

TEST(TuneCommand, RefusesATargetOutOfReachAndWritesNothing) {
    TempDir dir;
    const std::string out = dir.File("tuned.json");
    const auto r = RunGoldrift("tune '" + kMachine + "' --rtp 400 --out '" + out + "'");
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(r.errors.find("cannot reach the target: the closest machine found returns"), std::string::npos)
        << r.errors;
    EXPECT_EQ(r.output, "");
    EXPECT_FALSE(std::filesystem::exists(out));
}

TEST(TuneCommand, TheSameSeedWritesTheSameFile) {
    TempDir dir;
    std::string files[2];
    for (int k = 0; k < 2; ++k) {
        const std::string out = dir.File("tuned" + std::to_string(k) + ".json");
        const auto r = RunGoldrift("tune '" + kMachine + "' --rtp 80 --pays round --seed 7 --threads " +
                                   std::to_string(k + 1) + " --out '" + out + "'");
        ASSERT_EQ(r.code, 0) << r.errors;
        files[k] = Slurp(out);
    }
    EXPECT_EQ(files[0], files[1]);
    EXPECT_NE(files[0], Slurp(kMachine));
}

TEST(TuneCommand, CtrlCWritesTheBestMachineSoFar) {
    TempDir dir;
    const std::string out = dir.File("tuned.json"), err = dir.File("err.txt");
    // Frost & Gems to a return out of reach takes many steps; SIGINT comes once the first step is
    // printed (a fixed delay could land before the search starts on a loaded machine).
    const std::string command = "'" + std::string(GOLDRIFT_EXE) + "' tune '" + std::string(GOLDRIFT_SOURCE_DIR) +
                                "/data/machines/frost.json' --rtp 150 --out '" + out + "' >/dev/null 2>'" + err +
                                "' & pid=$!; i=0; while [ $i -lt 1200 ] && ! grep -q '^step ' '" + err +
                                "' 2>/dev/null; do sleep 0.05; i=$((i+1)); done; kill -INT $pid; wait $pid";
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 130) << Slurp(err);
    EXPECT_NE(Slurp(err).find("interrupted: wrote the best machine so far to " + out), std::string::npos) << Slurp(err);
    EXPECT_EQ(RunGoldrift("validate '" + out + "'").code, 0);
}

} // namespace
