// The par sheet: one page that loads nothing and runs nothing, whose feature table says what
// the JSON of the same run says.
#include <gtest/gtest.h>

#include <filesystem>

#include <fstream>
#include <map>
#include <regex>
#include <sstream>

#include <nlohmann/json.hpp>

#include "support/TestStore.h"
#include "support/ToolsFixture.h"

namespace {

using nlohmann::json;
using toolstest::RunGoldrift;

const std::string kFruit = std::string(GOLDRIFT_SOURCE_DIR) + "/data/machines/fruit_fiesta.json";

std::string ReadAll(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST(ParSheet, IsOneSelfContainedPageWhoseFiguresMatchTheJson) {
    testsupport::TempDir dir;
    const std::string page = dir.File("par.html");
    const auto r = RunGoldrift("report " + kFruit + " --html " + page + " --json --spins 200000 --seed 4 --threads 2");
    ASSERT_EQ(r.exitCode, 0);
    const json j = json::parse(r.out);
    const std::string html = ReadAll(page);
    ASSERT_FALSE(html.empty());

    // Nothing from elsewhere, no script: every picture is inline SVG or a data: image.
    EXPECT_EQ(html.find("<script"), std::string::npos);
    EXPECT_EQ(html.find("http://"), std::string::npos);
    EXPECT_EQ(html.find("https://"), std::string::npos);
    const std::regex source(R"re((?:src|href)="([^"]*)")re");
    for (auto it = std::sregex_iterator(html.begin(), html.end(), source); it != std::sregex_iterator(); ++it)
        EXPECT_EQ((*it)[1].str().rfind("data:", 0), 0u) << (*it)[1].str().substr(0, 40);
    // Every part of the sheet is there: nine symbols drawn from their art, the strips, the
    // pay table, nine line pictures, the feature table and both charts.
    auto count = [&](const std::string& what) {
        size_t n = 0;
        for (size_t at = html.find(what); at != std::string::npos; at = html.find(what, at + 1)) ++n;
        return n;
    };
    EXPECT_GE(count("data:image/svg+xml;base64,"), 9u);
    for (const char* id : {"id=\"strips\"", "id=\"paytable\"", "id=\"features\"", "id=\"figures\"",
                           "id=\"distribution\"", "id=\"convergence\""})
        EXPECT_EQ(count(id), 1u) << id;
    EXPECT_EQ(count("<svg class=\"line\""), 9u);
    EXPECT_EQ(count("<td>wheel</td>"), 2u); // the two entries that start the wheel, in the author's word
    EXPECT_EQ(count("StartFortuneWheel"), 0u);

    // The feature table against the JSON, row by row: exact and simulated columns.
    const std::regex row(R"re(<tr data-key="(\w+)"><td>[^<]*</td><td>([-0-9.]*)</td><td>([-0-9.]*)</td></tr>)re");
    std::map<std::string, std::pair<double, double>> rows;
    for (auto it = std::sregex_iterator(html.begin(), html.end(), row); it != std::sregex_iterator(); ++it)
        rows[(*it)[1]] = {std::stod((*it)[2]), std::stod((*it)[3])};
    const json& exact = j["exact"]["features"];
    const json& simulated = j["simulated"]["features"];
    auto pick = [](const json& f, const std::string& key) {
        return f.contains(key) ? f[key].get<double>() : f["jackpots"][key].get<double>();
    };
    for (const char* key : {"lines", "scatters", "wheel", "mini", "freeSpins", "total"}) {
        ASSERT_TRUE(rows.count(key)) << key;
        EXPECT_NEAR(rows[key].first, pick(exact, key), 5e-5) << key;
        EXPECT_NEAR(rows[key].second, pick(simulated, key), 5e-5) << key;
    }
    EXPECT_FALSE(rows.count("maxi")); // Fruit Fiesta has the mini pool only
    EXPECT_FALSE(rows.count("mega"));
    EXPECT_EQ(j["simulated"]["spins"], 200000u);

    // The return at each line bet, row for row the JSON's.
    const size_t bets = html.find("<table id=\"bets\">");
    ASSERT_NE(bets, std::string::npos);
    const std::string betTable = html.substr(bets, html.find("</table>", bets) - bets);
    const std::regex betRow(R"re(<tr><td>(\d+)</td><td>(\d+)</td><td>(\d+)</td><td>([0-9.]+)</td>)re");
    size_t k = 0;
    for (auto it = std::sregex_iterator(betTable.begin(), betTable.end(), betRow); it != std::sregex_iterator();
         ++it, ++k) {
        ASSERT_LT(k, j["returnAtEachBet"].size());
        const json& b = j["returnAtEachBet"][k];
        EXPECT_EQ(std::stoi((*it)[2]), b["lineBet"].get<int>());
        EXPECT_NEAR(std::stod((*it)[4]), b["return"].get<double>(), 5e-5);
    }
    EXPECT_EQ(k, j["returnAtEachBet"].size());

    // The chart's caption starts inside it and ends well before its right edge (10 px text,
    // under 6.5 px a character in the sheet's font).
    const std::regex caption(
        R"re(<svg id="distribution" width="(\d+)"[^]*?<text x="(\d+)"[^>]*>(win in total bets[^<]*)</text>)re");
    std::smatch c;
    ASSERT_TRUE(std::regex_search(html, c, caption));
    EXPECT_LE(std::stod(c[2]) + 6.5 * static_cast<double>(c[3].length()), std::stod(c[1]));
}

TEST(ParSheet, TheFileWrittenIsAllThatIsSaid) {
    testsupport::TempDir dir;
    const std::string page = dir.File("par.html");
    const auto r = RunGoldrift("report " + kFruit + " --html " + page + " --spins 20000");
    ASSERT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.out, "wrote " + page + "\n");
}

// A folder that is not there is refused before the job (a misuse, 2); a file that cannot be
// written when the sheet is done fails (1).
TEST(ParSheet, AnUnwritableFileFails) {
    EXPECT_EQ(RunGoldrift("report " + kFruit + " --html /nonexistent/dir/par.html --spins 1000").exitCode, 2);
    std::filesystem::create_directories("shots/par-folder.html");
    EXPECT_EQ(RunGoldrift("report " + kFruit + " --html shots/par-folder.html --spins 1000").exitCode, 1);
}

} // namespace
