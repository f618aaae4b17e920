// The report, simulate and validate commands, run as a user runs them.
#include <gtest/gtest.h>

#include <sched.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/GoldriftRun.h"
#include "support/TestStore.h"
#include "support/ToolsFixture.h"

namespace {

using nlohmann::json;
using toolstest::RunGoldrift;

// The shipped machine that most tests here run. Its path is absolute and set at build time, so the
// working directory does not matter. Tests that need a different machine parse this file, change
// the JSON and write the result elsewhere; the shipped file itself is only read, because other
// tests compare their figures with it.
const std::string kFruit = std::string(GOLDRIFT_SOURCE_DIR) + "/data/machines/fruit_fiesta.json";

TEST(ReportCommand, PrintsBothTablesAndTheTwoTotals) {
    const auto r = RunGoldrift("report " + kFruit);
    ASSERT_EQ(r.exitCode, 0);
    EXPECT_NE(r.out.find("reel / icon"), std::string::npos);
    // Rows of the pay table, not pay lines; shares with four significant digits.
    EXPECT_NE(r.out.find("\npay-table row "), std::string::npos);
    // The leading newline ties the text to the start of a line, so the same words further along a
    // row do not count.
    EXPECT_NE(r.out.find("\nrow 1 "), std::string::npos);
    EXPECT_EQ(r.out.find("Payline #"), std::string::npos);
    // The pattern spells out four significant digits: a cell is 0, 0.dddd, 0.0dddd or 0.00dddd. A
    // symbol on one of 27 stops has the share 1/27 and prints as 0.03704, which fits the third
    // form. A value with its trailing zeros cut, such as 0.5, would fail, and so would a row with
    // any other text before its end.
    EXPECT_TRUE(std::regex_search(r.out, std::regex("\nreel #1( +(0|0\\.[0-9]{4}|0\\.0[0-9]{4}|0\\.00[0-9]{4}))+\n")))
        << r.out;
    EXPECT_NE(r.out.find("\nsum (without free spins) % = "), std::string::npos);
    EXPECT_NE(r.out.find("\nsum (with free spins) % = "), std::string::npos);
    // The search is case-sensitive. The plain report does hold "full cycle" in small letters, in
    // its line with the exact return, so only the capitalised text has to be absent.
    EXPECT_EQ(r.out.find("Full cycle"), std::string::npos);
}

// The sum with free spins is shown where free spins add to the other.
TEST(ReportCommand, TheSumWithFreeSpinsOnlyWhereItDiffers) {
    const std::string lines = std::string(GOLDRIFT_SOURCE_DIR) + "/tests/app/lines_machine.json";
    const struct {
        std::string machine;
        bool shown;
    } cases[] = {{kFruit, true}, {lines, false}};
    for (const auto& c : cases) {
        const auto r = RunGoldrift("report " + c.machine);
        ASSERT_EQ(r.exitCode, 0) << c.machine;
        EXPECT_NE(r.out.find("\nsum (without free spins) % = "), std::string::npos) << c.machine;
        // Comparing "was it found" with the expected flag checks both directions in one line: the
        // first machine must print the second sum, the other must leave it out.
        EXPECT_EQ(r.out.find("\nsum (with free spins) % = ") != std::string::npos, c.shown) << c.machine;
    }
}

TEST(ReportCommand, JsonHoldsTheTablesWithEmptyCellsAsNull) {
    const auto r = RunGoldrift("report " + kFruit + " --json");
    ASSERT_EQ(r.exitCode, 0);
    const json j = json::parse(r.out);
    ASSERT_TRUE(j["probabilityTable"].is_array());
    EXPECT_EQ(j["probabilityTable"].size(), 4u); // header and three reels
    EXPECT_EQ(j["probabilityTable"][0][0], "reel / icon");
    EXPECT_EQ(j["payTable"][0][4], "Payout");
    EXPECT_EQ(j["payTable"][1][0], "row 1");
    EXPECT_TRUE(j["sumPayOut"].is_number());
    // Equality is allowed because free spins may add nothing to a machine's sum; they must not
    // lower it.
    EXPECT_GE(j["sumPayoutFreeSpins"].get<double>(), j["sumPayOut"].get<double>());
    // The exact block belongs to --exact alone, so a caller can tell from its presence which kind
    // of report was made.
    EXPECT_FALSE(j.contains("exact"));
    // A machine whose symbols have no picture shows empty cells nowhere; the cell type of
    // the table is nonetheless string or null only.
    for (const auto& row : j["payTable"])
        for (const auto& cell : row) EXPECT_TRUE(cell.is_string() || cell.is_null());
}

TEST(ReportCommand, ExactAddsTheFullCycleFigures) {
    const auto r = RunGoldrift("report " + kFruit + " --exact --json --threads 2");
    ASSERT_EQ(r.exitCode, 0);
    const json e = json::parse(r.out)["exact"];
    // A full cycle plays each combination of stops once: three reels of 27 stops give 27 * 27 * 27
    // = 19683.
    EXPECT_EQ(e["combinations"], 27u * 27u * 27u);
    for (const char* key :
         {"rtp", "freeSpinsPerSpin", "rtpWithFreeSpins", "hitFrequency", "standardDeviation", "maxWin"})
        EXPECT_TRUE(e[key].is_number()) << key;
    for (const char* tier : {"mini", "maxi", "mega"}) EXPECT_TRUE(e["jackpotProbability"][tier].is_number()) << tier;
    // This has to stop the test on failure, since index 5 is read below and the sum is meant to
    // cover the whole distribution.
    ASSERT_EQ(e["distribution"].size(), 6u);
    double spins = 0;
    for (const auto& range : e["distribution"]) spins += range["spins"].get<double>();
    // The shares are percentages, and the ranges together must cover each spin exactly once. The
    // small tolerance is for the rounding of the added doubles.
    EXPECT_NEAR(spins, 100.0, 1e-9);
    // The last range has no upper end, which the JSON gives as null instead of a large number.
    EXPECT_TRUE(e["distribution"][5]["to"].is_null());
}

TEST(ReportCommand, SumsSayTheyAreAnEstimateAndTheExactReturnFollows) {
    const auto text = RunGoldrift("report " + kFruit);
    ASSERT_EQ(text.exitCode, 0);
    EXPECT_NE(text.out.find("\nsum (without free spins) % = "), std::string::npos);
    const size_t estimate = text.out.find(" (estimate)\n");
    const size_t exact = text.out.find("exact return (full cycle, line bet 1, every feature) % = ");
    // Both positions are asserted before they are compared. npos is the largest size_t, so a
    // missing exact line would otherwise still count as coming after the estimate.
    ASSERT_NE(estimate, std::string::npos);
    ASSERT_NE(exact, std::string::npos);
    EXPECT_LT(estimate, exact);

    const json j = json::parse(RunGoldrift("report " + kFruit + " --json").out);
    EXPECT_EQ(j["sumsAreEstimate"], true);
    EXPECT_TRUE(j["estimateNote"].is_string());
    // The exact return is in the JSON even without --exact; that option adds the detailed block,
    // not this single figure.
    ASSERT_TRUE(j["exactReturn"].is_number());
    // The shipped tuning: 95 to 96% with every feature, the estimate well off it.
    EXPECT_NEAR(j["exactReturn"].get<double>(), 95.73, 0.01);
    // The same cycle at the lowest and the highest line bet. Features that pay a multiple of the
    // bet must keep their share, while fixed prizes must shrink by the ratio of the bets.
    const json one = json::parse(RunGoldrift("report " + kFruit + " --exact --json").out)["exact"];
    const json e = json::parse(RunGoldrift("report " + kFruit + " --exact --json --line-bet 20").out)["exact"];
    EXPECT_EQ(e["lineBet"], 20);
    // All nine lines are played, so line bet 20 costs 180 coins a spin against 9 at line bet 1.
    EXPECT_EQ(e["totalBet"], 9 * 20);
    // The wheel's prizes do not grow with the bet: a twentieth of their share at line bet 1.
    EXPECT_GT(one["features"]["wheel"].get<double>(), 1.0);
    EXPECT_NEAR(e["features"]["wheel"].get<double>(), one["features"]["wheel"].get<double>() / 20, 1e-9);
    EXPECT_NEAR(e["features"]["lines"].get<double>(), one["features"]["lines"].get<double>(), 1e-9);
    // The return falls from about 95.73 at line bet 1 to 90.40 here, because prizes that stay the
    // same are now measured against a bet twenty times as large.
    EXPECT_NEAR(e["return"].get<double>(), 90.40, 0.01);
    // One above the highest line bet of 20. It is refused as a misuse with exit code 2, not
    // lowered to 20.
    EXPECT_EQ(RunGoldrift("report " + kFruit + " --line-bet 21").exitCode, 2);
}

TEST(SimulateCommand, CiStopsAtTheFirstChunkNarrowEnough) {
    const auto r = RunGoldrift("simulate " + kFruit + " --spins 10000000 --seed 2 --threads 3 --ci 1.5 --json");
    ASSERT_EQ(r.exitCode, 0);
    const json j = json::parse(r.out);
    EXPECT_EQ(j["reachedTarget"], true);
    EXPECT_LT(j["ci95"].get<double>(), 1.5);
    // Fewer spins than asked for shows that the width ended the run and not the spin limit.
    EXPECT_LT(j["spins"].get<uint64_t>(), 10000000u);
    // The width is looked at only between chunks of 65536 spins, so a run that stops early has
    // played whole chunks. The limit itself is no multiple: 10000000 leaves 38528 after 152
    // chunks.
    EXPECT_EQ(j["spins"].get<uint64_t>() % 65536, 0u);
    // The chunk before was not yet narrow enough.
    const json& trace = j["trace"];
    // Two entries are needed before the last but one can be read; with fewer, the unsigned
    // subtraction below would wrap round to a huge index.
    ASSERT_GE(trace.size(), 2u);
    EXPECT_GE(trace[trace.size() - 2]["ci95"].get<double>(), 1.5);
}

// Exit code 1 stands for a command that was well formed but could not do its work; a command line
// that is itself wrong gives 2.
TEST(ReportCommand, MissingMachineFails) { EXPECT_EQ(RunGoldrift("report /nonexistent/machine.json").exitCode, 1); }

TEST(SimulateCommand, JsonHasTheFiguresAndRepeatsForTheSameSeed) {
    const std::string args = "simulate " + kFruit + " --spins 20000 --seed 3 --threads 2 --json";
    // The same command is run twice as separate processes, so nothing held in memory can make the
    // second result agree with the first.
    const auto a = RunGoldrift(args), b = RunGoldrift(args);
    ASSERT_EQ(a.exitCode, 0);
    json ja = json::parse(a.out), jb = json::parse(b.out);
    for (const char* key : {"spins", "freeSpinsPlayed", "totalBet", "totalWon", "rtp", "rtpBase", "hitFrequency",
                            "jackpots", "ci95", "seed", "threads", "spinsPerSecond"})
        EXPECT_TRUE(ja.contains(key)) << key;
    EXPECT_EQ(ja["spins"], 20000u);
    EXPECT_EQ(ja["seed"], 3u);
    EXPECT_EQ(ja["threads"], 2);
    EXPECT_EQ(ja["totalBet"], 20000 * 9); // nine lines at line bet 1
    // These two keys measure the clock and differ from run to run. They are removed from both
    // results, so that the comparison below can demand equality of all the rest.
    for (auto* j : {&ja, &jb}) {
        j->erase("seconds");
        j->erase("spinsPerSecond");
    }
    EXPECT_EQ(ja, jb);
}

// The return at every line bet the player can choose, as the full cycle at that bet gives
// it; the wheel and the pool pay the same coins at any bet, so their share falls. The table
// comes from one cycle where the bets follow from it (the shipped machine, a small one with a
// wheel and a pool), else from a cycle per bet (free spins that grow with the bet).
TEST(ReportCommand, ReturnAtEachBetIsTheFullCycleAtThatBet) {
    std::ifstream gameFile(std::string(GOLDRIFT_SOURCE_DIR) + "/data/game.json");
    // The highest bet comes from the game file, so the expected size of the table follows the
    // shipped settings; 20 is used when the key is absent.
    const int maxLineBet = json::parse(gameFile)["player"].value("maxLineBet", 20);
    testsupport::TempDir dir;
    std::ifstream bonusFile(std::string(GOLDRIFT_SOURCE_DIR) + "/tests/app/bonus_machine.json");
    const json bonus = json::parse(bonusFile);
    json pooled = bonus;
    // Cherries three in a row on every reel, so that seven of them can show for the pool.
    pooled["reels"][0]["symbOrder"] = {0, 0, 0, 1, 3, 4, 2, 1, 4, 3};
    // With three of the symbol on each of these reels at most nine can show, and the count of
    // seven is reached by 3 + 3 + 1 or 3 + 2 + 2.
    pooled["reels"][1]["symbOrder"] = {0, 0, 0, 2, 1, 4, 3, 1, 2, 4};
    pooled["reels"][2]["symbOrder"] = {0, 0, 0, 3, 4, 1, 2, 1, 3, 4};
    pooled["jp_symbol_id"] = 0;
    pooled["controller"]["useMiniJacPot"] = true;
    pooled["controller"]["miniJackPotCount"] = 7;
    pooled["controller"]["jackPotIncValue"] = 3;
    // With this off, free spins pay the same at any bet, so the pooled machine's table can follow
    // from one cycle. The growing machine keeps the default and so covers the other way of making
    // the table.
    pooled["controller"]["useLineBetFreeSpinMultiplier"] = false;
    const std::string pooledFile = dir.File("pooled.json"), growingFile = dir.File("growing.json");
    // The stream is a temporary, closed at the end of the statement. The file is therefore
    // complete on disk before the program is started to read it.
    std::ofstream(pooledFile) << pooled.dump();
    std::ofstream(growingFile) << bonus.dump(); // free spins times the line bet, as by default
    // The written machines lie outside the data folder, so the folder is named to give them the
    // game file's settings, among them the highest line bet.
    const std::string data = " --data " + std::string(GOLDRIFT_SOURCE_DIR) + "/data";
    for (const std::string& machine : {kFruit, pooledFile, growingFile}) {
        SCOPED_TRACE(machine);
        const json j = json::parse(RunGoldrift("report " + machine + data + " --exact --json --threads 2").out);
        const json& bets = j["returnAtEachBet"];
        ASSERT_EQ(bets.size(), static_cast<size_t>(maxLineBet));
        // The number of lines is worked out from the bets, not assumed, since the machines may
        // differ: for the shipped one, 9 / 1 = 9.
        const int lines = j["exact"]["totalBet"].get<int>() / j["exact"]["lineBet"].get<int>();
        // Each bet checked costs a cycle of its own, so only three are taken: 2, the middle and
        // the highest. With a highest bet of 20 these are 2, (20 + 1) / 2 = 10 and 20.
        for (int b : {2, (maxLineBet + 1) / 2, maxLineBet}) {
            SCOPED_TRACE(b);
            const json e = json::parse(
                RunGoldrift("report " + machine + data + " --exact --json --threads 2 --line-bet " + std::to_string(b))
                    .out)["exact"];
            // Rows start at line bet 1, so the row for bet b has index b - 1.
            const json& row = bets[static_cast<size_t>(b - 1)];
            EXPECT_EQ(row["lineBet"], b);
            EXPECT_EQ(row["lines"], lines);
            EXPECT_EQ(row["totalBet"], e["totalBet"]);
            // Equality, not nearness: the table must hold the very number that a separate cycle at
            // this bet gives, even where it was derived from the cycle at another bet.
            EXPECT_EQ(row["return"], e["return"]);
            EXPECT_EQ(row["features"], e["features"]);
        }
        // Adds the shares of the prizes paid in a fixed number of coins, the wheel and the three
        // pools. They are the ones that must fall as the bet rises.
        auto fixedCoins = [](const json& row) {
            const json& f = row["features"];
            return f["wheel"].get<double>() + f["jackpots"]["mini"].get<double>() +
                   f["jackpots"]["maxi"].get<double>() + f["jackpots"]["mega"].get<double>();
        };
        // Without some fixed prize the next check would compare zero with zero and pass for any
        // table.
        ASSERT_GT(fixedCoins(bets.front()), 0);
        // The tolerance is as large as the expected value. A share of 4 at line bet 1 should come
        // to 0.2 at line bet 20, and anything from 0 to 0.4 passes; the exact values are checked
        // by the loop above.
        EXPECT_NEAR(fixedCoins(bets.back()), fixedCoins(bets.front()) / maxLineBet,
                    fixedCoins(bets.front()) / maxLineBet);
        // Each number of lines at the first bet; all lines is the row of the bets' table.
        const json& counts = j["returnAtEachLineCount"];
        // One row for each number of lines from 1 up to all of them, which the next line checks
        // through index k holding k + 1.
        ASSERT_EQ(counts.size(), static_cast<size_t>(lines));
        for (size_t k = 0; k < counts.size(); ++k) EXPECT_EQ(counts[k]["lines"], k + 1);
        EXPECT_EQ(counts.back()["return"], bets[0]["return"]);
    }
    const json pool = json::parse(RunGoldrift("report " + pooledFile + data + " --exact --json").out);
    // Shows that the changed reels really do fill the mini pool. If they never did, the checks
    // above would pass without having covered a jackpot.
    EXPECT_GT(pool["returnAtEachBet"][0]["features"]["jackpots"]["mini"].get<double>(), 0);

    const auto text = RunGoldrift("report " + kFruit + " --exact");
    // The heading names the number of lines, so the expected text is built from the JSON of the
    // same report and follows the machine if its lines change.
    const int fruitLines = static_cast<int>(
        json::parse(RunGoldrift("report " + kFruit + " --exact --json").out)["returnAtEachLineCount"].size());
    EXPECT_NE(text.out.find("\nReturn at each line bet, all " + std::to_string(fruitLines) + " lines"),
              std::string::npos)
        << text.out;
    EXPECT_NE(text.out.find("\nReturn at each number of lines, line bet 1"), std::string::npos);
}

// Two machines side by side: each column is that machine's own full cycle.
TEST(ReportCommand, CompareSetsTwoMachinesSideBySide) {
    testsupport::TempDir dir;
    std::ifstream in(kFruit);
    json m = json::parse(in);
    // Doubling and adding 5 alters any pay of zero or more, even a zero, which becomes 5; a pay of
    // 10 becomes 25.
    m["payTable"][0]["pay"] = m["payTable"][0]["pay"].get<int>() * 2 + 5;
    const std::string changed = dir.File("changed.json");
    std::ofstream(changed) << m.dump();
    const std::string data = " --data " + std::string(GOLDRIFT_SOURCE_DIR) + "/data";
    const json before = json::parse(RunGoldrift("report " + kFruit + " --exact --json").out)["exact"];
    const json after = json::parse(RunGoldrift("report " + changed + data + " --exact --json").out)["exact"];
    // The two machines must differ in their return, or a comparison that printed one machine in
    // both columns would go unnoticed.
    ASSERT_NE(before["return"], after["return"]);

    const auto r = RunGoldrift("report --compare " + kFruit + " " + changed + data + " --json");
    ASSERT_EQ(r.exitCode, 0);
    const json j = json::parse(r.out);
    std::map<std::string, json> rows;
    // Rows are looked up by key, so their order in the output is free to change.
    for (const json& row : j["figures"]) rows[row["key"]] = row;
    const struct {
        const char* key;
        json old, now;
    } cases[] = {
        {"return", before["return"], after["return"]},
        {"lines", before["features"]["lines"], after["features"]["lines"]},
        {"wheel", before["features"]["wheel"], after["features"]["wheel"]},
        {"freeSpins", before["features"]["freeSpins"], after["features"]["freeSpins"]},
        {"hitFrequency", before["hitFrequency"], after["hitFrequency"]},
        {"standardDeviation", before["standardDeviation"], after["standardDeviation"]},
        {"maxWin", before["maxWin"], after["maxWin"]},
        {"maxWinOdds", before["maxWinOdds"], after["maxWinOdds"]},
        {"wheelOdds", 1.0 / before["wheelProbability"].get<double>(), 1.0 / after["wheelProbability"].get<double>()},
        {"freeSpinsOdds", before["spinsPerFreeSpinTrigger"], after["spinsPerFreeSpinTrigger"]},
    };
    // Expected values come from two separate reports, so the comparison is measured against the
    // ordinary command. Odds are "one in so many": a probability of 0.01 is expected as 100. The
    // difference is new minus old, so a gain is positive.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        // Checked first because operator[] on the map would add an empty row for a missing key,
        // and the failure would then read as a wrong value.
        ASSERT_TRUE(rows.count(c.key));
        EXPECT_EQ(rows[c.key]["old"], c.old);
        EXPECT_EQ(rows[c.key]["new"], c.now);
        EXPECT_DOUBLE_EQ(rows[c.key]["difference"].get<double>(), c.now.get<double>() - c.old.get<double>());
    }
    EXPECT_TRUE(rows["megaOdds"]["old"].is_null()); // a pool the machine never pays
    // With no odds on either side there is nothing to subtract, so the difference is null too and
    // not 0, which would read as "unchanged".
    EXPECT_TRUE(rows["megaOdds"]["difference"].is_null());

    const auto text = RunGoldrift("report --compare " + kFruit + " " + changed + data);
    // The difference column must carry its sign, plus as well as minus, while the two value
    // columns stand without one.
    EXPECT_TRUE(
        std::regex_search(text.out, std::regex("\n  return, every feature %[ ]+[0-9.]+[ ]+[0-9.]+[ ]+[+-][0-9.]+\n")))
        << text.out;
    const std::string page = dir.File("compare.html");
    const auto html =
        RunGoldrift("report --compare " + kFruit + " " + changed + data + " --html " + page + " --spins 20000");
    // With --html the page goes to the file and the output is this one line, so the whole text is
    // compared and the table may not be printed besides.
    EXPECT_EQ(html.out, "wrote " + page + "\n");
    std::ifstream pageIn(page);
    const std::string sheet{std::istreambuf_iterator<char>(pageIn), std::istreambuf_iterator<char>()};
    EXPECT_NE(sheet.find("<table id=\"compare\">"), std::string::npos);
    EXPECT_NE(sheet.find("<tr data-key=\"return\">"), std::string::npos);

    // Both forms are misuse: --compare needs two machines, and it cannot be combined with a
    // machine given on its own.
    EXPECT_EQ(RunGoldrift("report --compare " + kFruit).exitCode, 2);
    EXPECT_EQ(RunGoldrift("report " + kFruit + " --compare " + kFruit + " " + changed).exitCode, 2);
}

// The simulator's threads are the cores it may run on; the help says so, and its other defaults.
TEST(SimulateCommand, DefaultsToTheCoresItMayUseAndSaysItsDefaults) {
    const auto pinned = RunGoldrift("simulate " + kFruit + " --spins 70000 --seed 3 --json");
    ASSERT_EQ(pinned.exitCode, 0);
    // This helper is another one than the unqualified RunGoldrift: it returns code, output and
    // errors, with stderr kept apart, where the unqualified one returns exitCode and out.
    const auto two = testsupport::RunGoldrift("simulate " + kFruit + " --spins 70000 --seed 3 --json --threads 2");
    cpu_set_t set;
    CPU_ZERO(&set);
    // The affinity mask tells which cores this process may use, which can be fewer than the
    // computer has, as in a container. The program started from here inherits the mask, so both
    // must count the same cores.
    ASSERT_EQ(sched_getaffinity(0, sizeof set, &set), 0);
    EXPECT_EQ(json::parse(pinned.out)["threads"], CPU_COUNT(&set));
    // taskset is not installed everywhere, so this part runs only where the shell finds it. It
    // pins the program to core 0, and the default must then be one thread even on a computer with
    // many cores.
    if (std::system("command -v taskset >/dev/null") == 0) {
        const std::string cmd = "taskset -c 0 '" + std::string(GOLDRIFT_EXE) + "' simulate " + kFruit +
                                " --spins 70000 --seed 3 --json > shots/taskset.json 2>/dev/null";
        ASSERT_EQ(std::system(cmd.c_str()), 0);
        std::ifstream in("shots/taskset.json");
        const json one = json::parse(in);
        EXPECT_EQ(one["threads"], 1);
        EXPECT_EQ(one["rtp"], json::parse(two.output)["rtp"]); // the same figures on any number of threads
    }
    const std::string help = testsupport::RunGoldrift("simulate --help").output;
    for (const std::string option : {"--threads INT", "--line-bet INT"}) {
        // Two spaces before and one after tie the search to the option column, so a mention of the
        // option inside some description is not taken for its own line.
        const size_t at = help.find("  " + option + " ");
        ASSERT_NE(at, std::string::npos) << option;
        // Only the rest of that one line is searched, so the default of a later option cannot
        // stand in for a missing one.
        EXPECT_NE(help.substr(at, help.find('\n', at) - at).find("(default "), std::string::npos) << help;
    }
    EXPECT_NE(help.find("(default " + std::to_string(CPU_COUNT(&set)) + ")"), std::string::npos) << help;
}

// The part of the command line that follows the machine's path. One value makes one test case of
// the suite below.
struct BadArgs {
    const char* args;
};

// Has no state of its own; it only ties the parameter type to the suite, so each bad argument is
// run and reported as a separate test.
class SimulateArguments : public ::testing::TestWithParam<BadArgs> {};

TEST_P(SimulateArguments, AreRefused) {
    // The code must be exactly 2, the one for misuse. A run that got as far as a failure of its
    // own would end with 1 and fail here.
    EXPECT_EQ(RunGoldrift("simulate " + kFruit + " " + GetParam().args).exitCode, 2);
}

// A machine of ways has no pay lines to choose from, so --lines is refused even with a number that
// would suit a machine of lines. Whether it fits depends on the machine file, and the message
// comes from the simulate command.
TEST(SimulateCommand, LinesAreRefusedOnAMachineOfWays) {
    const auto r = testsupport::RunGoldrift("simulate " + std::string(GOLDRIFT_SOURCE_DIR) +
                                            "/data/machines/frost.json --spins 10 --lines 5");
    EXPECT_EQ(r.code, 2);
    EXPECT_NE(r.errors.find("goldrift simulate: --lines: "), std::string::npos) << r.errors;
    EXPECT_NE(r.errors.find("ways"), std::string::npos) << r.errors;
}

// Each case is just outside a bound: zero for spins, line bet and threads, line bet 21 where 20 is
// the highest, 10 lines on a machine of nine, and a negative width.
INSTANTIATE_TEST_SUITE_P(Bad, SimulateArguments,
                         ::testing::Values(BadArgs{"--spins 0"}, BadArgs{"--spins 10 --line-bet 0"},
                                           BadArgs{"--spins 10 --line-bet 21"}, BadArgs{"--spins 10 --lines 10"},
                                           BadArgs{"--spins 10 --threads 0"}, BadArgs{"--spins 10 --ci -1"}));

// Counts have bounds, checked on the value as typed: a sign or a digit too many never turns
// into a run that does not end. Every misuse is one line on stderr and exit code 2.
TEST(CommandLine, AMisuseIsOneLineOnStderrAndANonZeroExit) {
    // Several values sit right beyond a limit: 10000000001 is one spin too many, and seed
    // 18446744073709551616 is 2 to the power 64, one more than 64 bits hold. The spin count of
    // twenty nines does not fit in 64 bits either, so it must be refused before it is cut down to
    // a number that looks valid.
    const struct {
        std::string args;
        std::string line;
    } cases[] = {
        {"simulate " + kFruit + " --spins -5", "goldrift: --spins: Value -5 not in range 1 to 10000000000\n"},
        {"simulate " + kFruit + " --spins 99999999999999999999",
         "goldrift: --spins: Value 99999999999999999999 not in range 1 to 10000000000\n"},
        {"simulate " + kFruit + " --spins 10000000001",
         "goldrift: --spins: Value 10000000001 not in range 1 to 10000000000\n"},
        {"report " + kFruit + " --html shots/never.html --spins -5",
         "goldrift: --spins: Value -5 not in range 1 to 10000000000\n"},
        {"report " + kFruit + " --html shots/never.html --spins 99999999999999",
         "goldrift: --spins: Value 99999999999999 not in range 1 to 10000000000\n"},
        {"simulate " + kFruit + " --spins 10 --ci nan",
         "goldrift simulate: --ci: a half-width of 0 to 100 percentage points\n"},
        {"simulate " + kFruit + " --spins 10 --lines 0", "goldrift: --lines: Value 0 not in range 1 to 100000\n"},
        {"simulate " + kFruit + " --spins 10 --seed 18446744073709551616",
         "goldrift: --seed: a seed is a whole number of 0 to 18446744073709551615, not 18446744073709551616\n"},
        {"simulate " + kFruit + " --spins 10 --seed -1",
         "goldrift: --seed: a seed is a whole number of 0 to 18446744073709551615, not -1\n"},
        // A file to write into a folder that is not there fails before the job, not after it.
        {"shot --scene 0 --out shots/no-folder/never.png",
         "goldrift: --out: the folder shots/no-folder does not exist\n"},
        {"report " + kFruit + " --exact --html shots/no-folder/never.html",
         "goldrift: --html: the folder shots/no-folder does not exist\n"},
        {"simulate " + kFruit + " --spins 10 --threads 99999",
         "goldrift: --threads: Value 99999 not in range 1 to 1024\n"},
        {"report --exact --threads -1 " + kFruit, "goldrift: --threads: Value -1 not in range 0 to 1024\n"},
        {"shot --scene 0 --out shots/never.png --frames 100000001",
         "goldrift: --frames: Value 100000001 not in range 0 to 100000000\n"},
        {"simulate " + kFruit, "goldrift: --spins is required\n"},
        {"simulate " + kFruit + " --spins ten", "goldrift: --spins: Value ten not in range 1 to 10000000000\n"},
        {"spin", "goldrift: The following argument was not expected: spin\n"},
    };
    for (const auto& c : cases) {
        const auto run = testsupport::RunGoldrift(c.args);
        EXPECT_EQ(run.code, 2) << c.args;
        // The whole of stderr is compared, so a second line, a usage text or a missing newline
        // would fail as well.
        EXPECT_EQ(run.errors, c.line) << c.args;
    }
    // These names appear as output in several cases above. That neither exists shows the refusal
    // came before any file was opened for writing.
    EXPECT_FALSE(std::filesystem::exists("shots/never.png"));
    EXPECT_FALSE(std::filesystem::exists("shots/never.html"));
}

// A script that cannot mean what it says is refused with its line, and no picture is written.
TEST(CommandLine, AShotScriptThatCannotRunIsRefused) {
    // One case hands a folder to --script, so a real one has to be there; otherwise the message
    // would be about a missing file.
    std::filesystem::create_directories("shots/script-folder");
    const struct {
        const char* script; // "": the script is a folder
        std::string line;
    } cases[] = {
        {"", "goldrift shot: cannot read script shots/script-folder: not a file\n"},
        {"wait 1e30\n", "goldrift shot: shots/bad-script.txt: line 1: wait needs seconds (a number of 0 to 86400)\n"},
        {"wait 86400.5\n",
         "goldrift shot: shots/bad-script.txt: line 1: wait needs seconds (a number of 0 to 86400)\n"},
        {"frames 100000001\n", "goldrift shot: shots/bad-script.txt: line 1: frames needs a count of 0 to 100000000\n"},
        {"tap 1280 10\n",
         "goldrift shot: shots/bad-script.txt: line 1: the point 1280 10 is off the 1280x720 screen\n"},
        {"wait 0.1\npress 10 -1\n",
         "goldrift shot: shots/bad-script.txt: line 2: the point 10 -1 is off the 1280x720 screen\n"},
    };
    for (const auto& c : cases) {
        // Opening the stream empties the file, so each case starts from its own script alone and
        // not from what the case before left there.
        std::ofstream("shots/bad-script.txt") << c.script;
        const std::string script = *c.script ? "shots/bad-script.txt" : "shots/script-folder";
        const auto run =
            testsupport::RunGoldrift("shot --scene 0 --size 1280x720 --out shots/never.png --script " + script);
        // The command line is in order and only what the script holds is wrong, hence exit code 1
        // and not 2.
        EXPECT_EQ(run.code, 1) << c.script;
        EXPECT_EQ(run.errors, c.line) << c.script;
        EXPECT_FALSE(std::filesystem::exists("shots/never.png")) << c.script;
    }
}

// An unknown scene is one line naming the scenes there are, and the game leaves as it always
// does: under the sanitizers nothing of the opened window is reported as leaked.
TEST(CommandLine, PlayingASceneThatIsNotThereSaysSoAndLeaksNothing) {
    const auto run = testsupport::RunGoldrift("play --scene 99 --prefs shots/scene99.db");
    EXPECT_EQ(run.code, 1);
    EXPECT_NE(run.errors.find("99"), std::string::npos) << run.errors;
    // Under the address sanitizer a leak report goes to stderr at exit, so its name there would
    // give a leak away. In a build without it this check holds trivially.
    EXPECT_EQ(run.errors.find("LeakSanitizer"), std::string::npos) << run.errors;
}

// `help` is --help, for the whole program and for each command; the option column holds only
// the option and its value, and what CLI11 would crowd in there (the option it needs, a
// range) closes the description.
TEST(CommandLine, HelpIsTheSameAsTheHelpOptionAndReadsInTwoColumns) {
    // The empty name stands for the program as a whole, run as "help" and as "--help".
    for (const std::string command : {"", "shot", "simulate", "report", "play"}) {
        SCOPED_TRACE(command);
        const auto asked = testsupport::RunGoldrift("help " + command);
        const auto option = testsupport::RunGoldrift(command + " --help");
        EXPECT_EQ(asked.code, 0) << asked.errors;
        EXPECT_EQ(asked.errors, "");
        EXPECT_EQ(asked.output, option.output);
        // CLI11 writes "Needs:" into the option column by default; its absence shows that the
        // program's own layout is in use.
        EXPECT_EQ(asked.output.find("Needs:"), std::string::npos) << asked.output;
    }
    const std::string top = testsupport::RunGoldrift("help").output;
    // The spacing is part of the check: the description must start in the same column as for the
    // other options, with the range and the needed option at its end.
    EXPECT_NE(top.find("  --seed UINT                 random seed of a recorded session (0 to 18446744073709551615) "
                       "(needs --record)\n"),
              std::string::npos)
        << top;
    EXPECT_NE(top.find("  help "), std::string::npos) << "the command is listed";
    EXPECT_NE(testsupport::RunGoldrift("help shot")
                  .output.find("  --frames INT                frames to step before the shot (0 to 100000000)\n"),
              std::string::npos);
    // An unknown name must be refused as misuse instead of falling back to the general help, which
    // would hide the typing error.
    const auto unknown = testsupport::RunGoldrift("help spin");
    EXPECT_EQ(unknown.code, 2);
    EXPECT_EQ(unknown.errors, "goldrift: no command 'spin' (goldrift help lists them)\n");
}

// The README's synopsis of each command names every option its help lists (--verbose,
// which every command takes, is told once beside them).
TEST(CommandLine, TheReadmesSynopsisNamesEveryOption) {
    std::ifstream in(std::string(GOLDRIFT_SOURCE_DIR) + "/README.md");
    const std::string readme{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    EXPECT_NE(readme.find("Every command takes `--verbose`"), std::string::npos);
    for (const std::string command : {"play", "shot", "replay", "sounds", "validate", "report", "simulate"}) {
        SCOPED_TRACE(command);
        // play may be left out on the command line, so the README shows it in brackets. The four
        // leading spaces pick the indented synopsis and not a mention of the command in the text.
        const std::string head = command == "play" ? "    goldrift [play]" : "    goldrift " + command;
        const size_t at = readme.find(head);
        ASSERT_NE(at, std::string::npos);
        // The synopsis is taken as this single line, so options named further down in the README
        // do not count.
        const std::string synopsis = readme.substr(at, readme.find('\n', at) - at);
        std::istringstream help(testsupport::RunGoldrift("help " + command).output);
        for (std::string line; std::getline(help, line);) {
            // Option lines start with two spaces and two dashes; headings, descriptions and the
            // lines of commands are passed over.
            if (!line.starts_with("  --")) continue;
            // Takes the text from the third character to the next space: "  --seed UINT  random
            // seed" gives "--seed".
            const std::string option = line.substr(2, line.find(' ', 2) - 2);
            // --quit-after is passed over as well, so the README need not name it.
            if (option == "--verbose" || option == "--quit-after") continue;
            EXPECT_NE(synopsis.find(option), std::string::npos) << option << " is not in: " << synopsis;
        }
    }
}

TEST(ValidateCommand, RefusesFreeSpinsThatNeverEnd) {
    std::ifstream in(kFruit);
    json m = json::parse(in);
    // Two Cherries from reel 1 win 20 free spins: more than one per spin.
    ASSERT_EQ(m["payTable"][0]["line"], json::parse("[0, 0, -1]"));
    // What counts is the free spins won per spin on average. At 20 each, a win that comes more
    // than 0.05 times per spin already gives more than one, and each free spin then leads on
    // average to more than one other.
    m["payTable"][0]["freeSpins"] = 20;
    // A data folder of its own, with the machine's pictures (links out of it are refused).
    testsupport::TempDir dir;
    std::filesystem::create_directories(dir.File("machines"));
    std::filesystem::create_directories(dir.File("art"));
    // The parent folder art has to exist first, which is why it is created above. The pictures
    // must be there so that the free spins are left as the reason for the failure.
    std::filesystem::copy(std::string(GOLDRIFT_SOURCE_DIR) + "/data/art/fruit", dir.File("art/fruit"));
    const std::string file = dir.File("machines/endless.json");
    std::ofstream(file) << m.dump();
    const auto r = RunGoldrift("validate " + file);
    EXPECT_EQ(r.exitCode, 1) << r.out;
    EXPECT_NE(r.out.find("endless.json: $: free spins never end on average"), std::string::npos) << r.out;
    // The unchanged machine must pass without a warning, which shows that the message above comes
    // from the one changed value.
    EXPECT_EQ(RunGoldrift("validate " + kFruit).out.find("warning"), std::string::npos);
}

// A copy of the shipped data folder with one machine more, written by the test.
class DataCopy : public ::testing::Test {
protected:
    // Runs before each test with a new folder, so a test may add and change files without touching
    // the shipped data or another test's copy. The copy has to be recursive because pictures,
    // sounds and machines lie in subfolders.
    void SetUp() override {
        std::filesystem::copy(std::string(GOLDRIFT_SOURCE_DIR) + "/data", dir_.File("data"),
                              std::filesystem::copy_options::recursive);
    }
    // Writes the machine among the copied ones, where validate finds the rest of the data folder
    // around it, and returns the path for the command line. An existing file of that name is
    // replaced, and the file is closed before the path is returned.
    std::string Write(const std::string& name, const json& machine) {
        const std::string file = dir_.File("data/machines/" + name);
        std::ofstream(file) << machine.dump();
        return file;
    }
    // Parses the shipped file anew on each call, so a caller can change its copy freely and the
    // next one starts from the original values.
    static json Fruit() {
        std::ifstream in(kFruit);
        return json::parse(in);
    }
    testsupport::TempDir dir_;
};

// A machine of a theme of its own needs the theme's background and music, which its own
// file does not name: validate says so.
TEST_F(DataCopy, ValidateNamesTheThemesBackgroundAndMusic) {
    json m = Fruit();
    std::filesystem::copy(dir_.File("data/art/fruit"), dir_.File("data/art/orchard"));
    // Moves each picture to the new folder, so art/fruit/cherry.svg becomes
    // art/orchard/cherry.svg. The copied pictures are found there, which leaves the theme's
    // background and music as what is missing. Icons may lack either key, hence the check before
    // the change.
    for (auto& icon : m["slotIcons"])
        for (const char* key : {"image", "addImage"})
            if (icon.contains(key))
                icon[key] = std::regex_replace(icon[key].get<std::string>(), std::regex("^art/fruit/"), "art/orchard/");
    const std::string file = Write("orchard.json", m);
    const auto r = RunGoldrift("validate " + file);
    EXPECT_EQ(r.exitCode, 1) << r.out;
    EXPECT_NE(r.out.find("background picture art/common/background_orchard.svg"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("music recipe sound/music_orchard.json"), std::string::npos) << r.out;

    // Supplies just the two files named in the messages. That validate then ends with 0 proves
    // they were the only things wanting.
    std::filesystem::copy(dir_.File("data/art/common/background_fruit.svg"),
                          dir_.File("data/art/common/background_orchard.svg"));
    std::filesystem::copy(dir_.File("data/sound/music_fruit.json"), dir_.File("data/sound/music_orchard.json"));
    const auto fixed = RunGoldrift("validate " + file);
    EXPECT_EQ(fixed.exitCode, 0) << fixed.out;
    EXPECT_EQ(RunGoldrift("validate " + dir_.File("data/game.json")).exitCode, 0);
}

// A key left out is one error, not one for every value that would have depended on it.
TEST_F(DataCopy, AMissingKeyIsOneErrorNotACascade) {
    const struct {
        const char* erase;
        const char* error;
    } cases[] = {{"reels", ": reels: missing required key 'reels'"},
                 {"layout", ": layout: missing required key 'layout'"},
                 {"lines", ": lines: no pay lines"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.erase);
        json m = Fruit();
        m.erase(c.erase);
        // In this case the reels are taken out too, so the machine lacks two keys. That is allowed
        // for by the limit on the number of lines below.
        if (std::string(c.erase) == "layout") m.erase("reels");
        const auto r = RunGoldrift("validate " + Write(std::string("no_") + c.erase + ".json", m));
        EXPECT_EQ(r.exitCode, 1);
        std::istringstream lines(r.out);
        int count = 0;
        for (std::string line; std::getline(lines, line);) {
            ++count;
            // These two messages are typical follow-ups: they speak of values worked out from the
            // missing key and would bury the real cause.
            EXPECT_EQ(line.find("window point"), std::string::npos) << line;
            EXPECT_EQ(line.find("never won"), std::string::npos) << line;
        }
        EXPECT_NE(r.out.find(c.error), std::string::npos) << r.out;
        // Each line of the output is counted, so the limit covers everything printed, not only
        // errors.
        EXPECT_LE(count, 3) << r.out;
    }
}

// A machine file from anywhere: a shipped machine copied alone into a folder with no art.
class MachineAlone : public ::testing::Test {
protected:
    // The copy stands by itself in an otherwise empty folder, with no game file and no art around
    // it.
    void SetUp() override { std::filesystem::copy(kFruit, file_); }

    // The figures without the keys that time the run.
    static json Figures(const std::string& out) {
        // Works on the top level and on the exact block alike. Asking for "exact" where there is
        // none adds it as null, and erasing a key from null would throw, hence the check for an
        // object. Both sides of a comparison pass through here, so the added null is on both.
        json j = json::parse(out);
        for (json* part : {&j, &j["exact"]})
            if (part->is_object())
                for (const char* key : {"seconds", "spinsPerSecond", "combinationsPerSecond"}) part->erase(key);
        return j;
    }

    // Must stay above file_, which is built from it: members are initialised in the order they are
    // declared.
    testsupport::TempDir dir_;
    const std::string file_ = dir_.File("fruit_fiesta.json");
};

TEST_F(MachineAlone, ReportAndSimulateNeedNoArt) {
    const std::string data = " --data " + std::string(GOLDRIFT_SOURCE_DIR) + "/data";
    for (const std::string args : {" --exact --json --threads 2", " --json"}) {
        const auto alone = RunGoldrift("report " + file_ + args);
        ASSERT_EQ(alone.exitCode, 0) << args;
        json figures = Figures(alone.out), shipped = Figures(RunGoldrift("report " + kFruit + args).out);
        // With --data the figures are those of the shipped machine; without it only the game
        // file's settings (level rewards, jackpot seeds) fall back to the player's defaults.
        EXPECT_EQ(Figures(RunGoldrift("report " + file_ + args + data).out), shipped) << args;
        // What comes from the game file is taken out of both reports, since the machine standing
        // alone uses default settings there. Everything else has to agree exactly.
        for (json* j : {&figures, &shipped}) {
            // Without --exact the block is null and has no keys to erase.
            if ((*j)["exact"].is_object()) {
                (*j)["exact"]["features"].erase("levelRewardCoinsPerSpin");
                (*j)["exact"].erase("jackpotSeed");
            }
            // If a report lacks one of the tables, asking for it yields null, and a loop over null
            // does nothing. Both reports are treated the same way, so they stay comparable.
            for (const char* table : {"returnAtEachBet", "returnAtEachLineCount"})
                for (json& row : (*j)[table]) row["features"].erase("levelRewardCoinsPerSpin");
        }
        EXPECT_EQ(figures, shipped) << args;
    }
    const std::string sim = " --spins 20000 --seed 3 --json";
    const auto alone = RunGoldrift("simulate " + file_ + sim);
    ASSERT_EQ(alone.exitCode, 0);
    const json shipped = Figures(RunGoldrift("simulate " + kFruit + sim).out);
    // Without a data folder only the share of the pay lines is compared, as it depends on the
    // machine and the seed. With the folder named, the next check asks for all figures to be
    // equal.
    EXPECT_EQ(json::parse(alone.out)["features"]["lines"], shipped["features"]["lines"]);
    EXPECT_EQ(Figures(RunGoldrift("simulate " + file_ + sim + data).out), shipped);
    const auto note = testsupport::RunGoldrift("simulate " + file_ + sim);
    // The note goes to stderr, so the JSON on stdout can still be parsed.
    EXPECT_NE(note.errors.find("game.json: not found; the player's defaults apply"), std::string::npos) << note.errors;

    // The par sheet draws the symbols as labelled boxes.
    const std::string page = dir_.File("par.html");
    ASSERT_EQ(RunGoldrift("report " + file_ + " --html " + page + " --spins 20000").exitCode, 0);
    std::ifstream in(page);
    const std::string html((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // No picture may be embedded, because there is none to read; the symbol's name stands in its
    // place as text.
    EXPECT_EQ(html.find("data:image/svg+xml"), std::string::npos);
    EXPECT_NE(html.find(">Cherry</text>"), std::string::npos);
}

TEST_F(MachineAlone, PicturesAreRequiredWhereADataFolderIsNamedOrHoldsTheGame) {
    // A folder that is named but holds nothing. Naming it states that the pictures should be
    // there, so their absence becomes an error.
    testsupport::TempDir empty;
    const std::string data = std::string(GOLDRIFT_SOURCE_DIR) + "/data";
    // A data folder of its own: machines/ beside a game file, no art.
    testsupport::TempDir game;
    std::filesystem::create_directories(game.File("machines"));
    // An empty object is enough: that the game file is there beside machines/ makes this a data
    // folder, whatever its settings.
    std::ofstream(game.File("game.json")) << "{}";
    const std::string inside = game.File("machines/fruit_fiesta.json");
    std::filesystem::copy(kFruit, inside);
    // Must outlive the cases below, which keep a pointer into it through c_str() and no copy.
    const std::string missing = "'art/fruit/cherry.svg' not found in the data folder";
    struct Case {
        std::string args;
        int exitCode;
        const char* line; // expected on stdout ("" for none)
        bool warnings;
    };
    // The same machine gives three results. Standing alone, missing pictures are a warning and the
    // file is OK; with a named folder or inside one that holds the game, they are an error; with
    // the full data folder nothing is reported. report and simulate follow the same rule for named
    // folders.
    const std::vector<Case> cases{
        {"validate " + file_, 0, ": OK", true},
        {"validate " + file_ + " --data " + empty.Path().string(), 1, missing.c_str(), false},
        {"validate " + file_ + " --data " + data, 0, ": OK", false},
        {"validate " + inside, 1, missing.c_str(), false},
        {"report " + file_ + " --data " + empty.Path().string(), 1, "", false},
        {"simulate " + file_ + " --spins 1000 --data " + empty.Path().string(), 1, "", false},
        {"simulate " + file_ + " --spins 1000 --data " + data, 0, "", false},
    };
    for (const auto& c : cases) {
        const auto r = RunGoldrift(c.args);
        EXPECT_EQ(r.exitCode, c.exitCode) << c.args << "\n" << r.out;
        if (*c.line) {
            EXPECT_NE(r.out.find(c.line), std::string::npos) << c.args << "\n" << r.out;
        }
        // Missing pictures only warned about are one line for their folder.
        EXPECT_EQ(r.out.find(": art/fruit/: warning: 18 files not found in the data folder") != std::string::npos,
                  c.warnings)
            << c.args << "\n"
            << r.out;
        // The warning for the folder replaces those for single files, so no picture may be named
        // in a warning of its own. The error for a single picture has other words before it and is
        // not matched.
        EXPECT_EQ(r.out.find("warning: " + missing), std::string::npos) << c.args << "\n" << r.out;
    }
}

TEST_F(MachineAlone, APathThatLeavesTheDataFolderIsStillAnError) {
    std::ifstream in(kFruit);
    json m = json::parse(in);
    m["slotIcons"][0]["image"] = "/etc/passwd";
    // One step down into art and two up ends outside the data folder, so counting the steps
    // matters and not only how the path begins.
    m["slotIcons"][1]["image"] = "art/../../x.svg";
    // SetUp has already put the shipped machine here; it is emptied and written over with the
    // changed one.
    std::ofstream(file_, std::ios::trunc) << m.dump();
    const auto r = RunGoldrift("validate " + file_);
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.out.find("slotIcons[0].image: '/etc/passwd' is an absolute path"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("slotIcons[1].image: 'art/../../x.svg' leaves the data folder"), std::string::npos) << r.out;
    // report does without pictures that are missing, but a path that leads out of the folder stops
    // it too.
    EXPECT_EQ(RunGoldrift("report " + file_).exitCode, 1);
}

} // namespace
