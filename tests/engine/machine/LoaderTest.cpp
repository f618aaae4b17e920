/*
 * Checks the machine and game file loaders from both sides: shipped data has to load without
 * complaint, and damaged data has to be refused with an error at the JSON path of its fault. The
 * fault cases take BaseMachine() as JSON, change it, dump it to text and pass it to the loader
 * with a DataFolder holding the images it names. A load returns an optional value and a report;
 * errors withhold the value, warnings do not. Two tests also run the built program's validate
 * command through the shell, so the executable has to exist first. Each test that writes files
 * makes its own DataFolder, so none depends on another's files or order.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <set>

#include <nlohmann/json.hpp>

#include "engine/machine/MachineLoader.h"
#include "engine/rules/RNG.h"
#include "support/TempDir.h"

using namespace Zorvan;
namespace fs = std::filesystem;
using nlohmann::json;

namespace {

const fs::path kData = fs::path(GOLDRIFT_SOURCE_DIR) / "data";

// Lists the shipped machine files by name. A directory_iterator gives no fixed order, so the sort
// keeps the ShippedMachine parameters stable and, in SurvivesMutatedFiles, lets the same random
// damage fall on the same file in each run. It is called while googletest registers the tests,
// before any test body, and a missing folder throws there.
std::vector<std::string> ShippedMachines() {
    std::vector<std::string> files;
    for (const auto& e : fs::directory_iterator(kData / "machines"))
        if (e.path().extension() == ".json") files.push_back(e.path().filename().string());
    std::sort(files.begin(), files.end());
    return files;
}

// Turns a report into one line per issue for failure messages, errors first and warnings marked as
// such. A report without issues gives an empty string.
std::string Text(const LoadReport& report) {
    std::string s;
    for (const auto& e : report.errors) s += e.ToString() + "\n";
    for (const auto& w : report.warnings) s += "warning: " + w.ToString() + "\n";
    return s;
}

// A throwaway data folder: data/machines/ and two symbol images.
class DataFolder {
public:
    // root_ is declared last but is still constructed before this body runs, so Data() can be used
    // here.
    DataFolder() {
        fs::create_directories(Data() / "machines");
        fs::create_directories(Data() / "art");
        // An image that is not on disk is an error (the "missing image" case), so the three files
        // BaseMachine() names have to exist before any load.
        for (const char* name : {"a.svg", "b.svg", "c.svg"})
            std::ofstream(Data() / "art" / name) << "<svg width=\"8\" height=\"8\"/>";
    }
    fs::path Data() const { return root_.Path() / "data"; }
    // Writes a file below the data folder, making the parent folders it needs, and returns its
    // full path for the loader. The text is written as it stands, so broken content can be stored
    // too.
    std::string Write(const std::string& relative, const std::string& text) const {
        const fs::path p = Data() / relative;
        fs::create_directories(p.parent_path());
        // The unnamed stream is destroyed at the end of this statement, which flushes and closes
        // the file, so a load straight afterwards reads the whole text.
        std::ofstream(p) << text;
        return p.string();
    }

private:
    testsupport::TempDir root_;
};

// A small sound 3x3 machine; cases below break one thing in it at a time.
json BaseMachine() {
    // Later expectations rest on these numbers: three symbols make 0..2 the valid ids, the wild is
    // 2, three lines multiply a pay by 3, and the strips decide how many jackpot symbols can show.
    // Some keys are left out on purpose of checking defaults: the second symbol has no name, two
    // reels have no spinStartDelay and no pay entry has a payMult. A change here shifts messages
    // and warnings expected further down.
    return json::parse(R"({
      "name": "Tiny", "layout": "3x3",
      "slotIcons": [ {"name": "A", "image": "art/a.svg"}, {"image": "art/b.svg", "addImage": "art/c.svg"},
                     {"name": "W", "image": "art/c.svg", "useWildSubstitute": false} ],
      "reels": [ {"symbOrder": [0, 1, 2, 0, 1], "rows": 3}, {"symbOrder": [1, 0, 2, 1], "rows": 3},
                 {"symbOrder": [2, 0, 1, 0], "rows": 3, "spinStartDelay": 0.2} ],
      "payTable": [ {"line": [0, 0, 0], "pay": 10}, {"line": [1, 1, 1], "pay": 5, "freeSpins": 2} ],
      "useWild": true, "wild_id": 2,
      "lines": [[2, 2, 2], [1, 1, 1], [3, 3, 3]],
      "controller": {"useLineBetMultiplier": false, "jackPotIncType": "Percent", "winShowType": "Zoom"}
    })");
}

} // namespace

class ShippedMachine : public testing::TestWithParam<std::string> {};

// Holds shipped files to a stricter rule than the loader does: a warning alone would still give a
// value, but fails here. The load gets no data folder, so the loader has to work it out from the
// file's own place, which the dataDir check confirms.
TEST_P(ShippedMachine, LoadsWithoutErrorsOrWarnings) {
    const auto loaded = LoadMachineFile((kData / "machines" / GetParam()).string());
    EXPECT_TRUE(loaded.report.errors.empty() && loaded.report.warnings.empty()) << Text(loaded.report);
    // An ASSERT and not an EXPECT, because the next line dereferences the optional.
    ASSERT_TRUE(loaded.value);
    const MachineFile& m = *loaded.value;
    EXPECT_EQ(m.reels.size(), static_cast<size_t>(m.reelsCount));
    EXPECT_GE(m.def.payTableFull.size(), m.def.payTable.size());
    // canonical() resolves dots and links, so two spellings of the same folder compare equal.
    EXPECT_EQ(fs::canonical(m.dataDir), fs::canonical(kData));
    for (const auto& icon : m.def.slotIcons) {
        // Sprite paths stay relative to the data folder after loading, so they are joined to it
        // before looking on disk.
        EXPECT_TRUE(fs::is_regular_file(kData / icon.iconSprite.path)) << icon.iconSprite.path;
        EXPECT_FALSE(icon.iconSprite.name.empty());
    }
}

// The file's stem becomes the test name. Googletest accepts only letters, digits and underscores
// there and wants each name once, so a machine file with a dash in its name would stop the run at
// registration.
INSTANTIATE_TEST_SUITE_P(Data, ShippedMachine, testing::ValuesIn(ShippedMachines()),
                         [](const auto& info) { return fs::path(info.param).stem().string(); });

// LoadGame() reads the game file together with the machines it lists, so one report covers them
// all. The three layouts pin the order of that list, and a reordered game.json fails here.
TEST(ShippedGame, ListsThreeLoadableMachinesInSceneOrder) {
    const auto loaded = LoadGame((kData / "game.json").string());
    ASSERT_TRUE(loaded.value) << Text(loaded.report);
    EXPECT_TRUE(loaded.report.warnings.empty()) << Text(loaded.report);
    const auto& data = *loaded.value;
    ASSERT_EQ(data.machines.size(), 3u);
    EXPECT_EQ(data.machines[0].layout, "3x3");
    EXPECT_EQ(data.machines[1].layout, "3x5");
    EXPECT_EQ(data.machines[2].layout, "4x5");
    EXPECT_TRUE(data.machines[2].createAllPossibleLines);
    EXPECT_TRUE(data.game.player.saveData);
    EXPECT_FALSE(data.game.store.consumable.empty());
    EXPECT_TRUE(data.game.store.appKey.empty()) << "deployment keys are not shipped in the data";
    const int cheapest = data.game.player.defCoinsCount;
    for (const auto& m : data.machines) {
        // With all ways created there is no line list to count, so the number is written out: 4
        // rows on 5 reels give 4^5 = 1024. It fits the 4x5 layout only and has to change if a
        // machine of another layout turns the option on.
        const size_t lines = m.createAllPossibleLines ? 1024 : m.lines.size();
        EXPECT_LE(static_cast<int>(lines), cheapest / 10) << m.name << ": a new player affords ten spins on all lines";
    }
}

// Covers keys that are given, keys that are left out and values the loader derives. The text is
// loaded from memory: "tiny.json" only names the source in the report, and the folder argument is
// where the images are looked up.
TEST(MachineLoader, ReadsEveryKeyOntoItsField) {
    DataFolder folder;
    const auto loaded = LoadMachineText(BaseMachine().dump(), "tiny.json", folder.Data().string());
    ASSERT_TRUE(loaded.value) << Text(loaded.report);
    const MachineFile& m = *loaded.value;
    EXPECT_EQ(m.rows, 3);
    EXPECT_EQ(m.reelsCount, 3);
    EXPECT_EQ(m.def.slotIcons[1].iconSprite.name, "b") << "without a name the image's base name is shown";
    EXPECT_EQ(m.def.slotIcons[1].addIconSprite.path, "art/c.svg");
    EXPECT_EQ(m.def.slotIcons[0].iconSprite.name, "A");
    EXPECT_FALSE(m.def.slotIcons[2].useWildSubstitute);
    EXPECT_FLOAT_EQ(m.reels[2].spinStartDelay, 0.2f);
    EXPECT_FLOAT_EQ(m.reels[0].spinStartDelay, 0.0f);
    EXPECT_EQ(m.def.payTable[1].freeSpins, 2);
    EXPECT_EQ(m.def.payTable[1].payMult, 1);
    // An entry without an event still has a LineEvent object to call; its hook name is just empty.
    EXPECT_TRUE(m.def.payTable[0].LineEvent->Hook().empty());
    EXPECT_FALSE(m.controller.useLineBetMultiplier);
    EXPECT_TRUE(m.controller.useLineBetFreeSpinMultiplier) << "absent keys keep their defaults";
    EXPECT_EQ(m.controller.jackPotIncType, JackPotIncType::Percent);
    EXPECT_EQ(m.controller.winShowType, WinShowType::Zoom);
    EXPECT_EQ(m.controller.miniJackPotCount, 7);
    // Symbol ids start at 0, so the -1 left by an absent key cannot be mistaken for a symbol.
    EXPECT_EQ(m.def.jp_symbol_id, -1);
    // 0 0 0 and 1 1 1 each gain their wild variants (0 W W, 0 0 W, 0 W 0, ...).
    EXPECT_EQ(m.def.payTableFull.size(), 8u);

    const auto reels = m.ReelsData();
    ASSERT_EQ(reels.size(), 3u);
    EXPECT_EQ(reels[1].symbOrder, m.reels[1].symbOrder) << "the generator shares the reels' strips";
    RNG rng(RNGType::MersenneTwister, reels, nullptr);
    // Refresh() comes before the first read. The bound 5 is the length of the first reel's strip,
    // whose symbols are only 0..2, so the value is checked as a place on the strip and not as a
    // symbol id.
    rng.Refresh();
    EXPECT_LT(rng.GetRandSymbols()[0], 5);
}

// Three separate faults in one file show that the loader carries on after the first. The file goes
// to disk here because the command line run below has to read the same one.
TEST(MachineLoader, ReportsAllFaultsOfAFileByJsonPath) {
    DataFolder folder;
    json m = BaseMachine();
    m["reels"][0]["symbOrder"][2] = 7; // no symbol 7
    m["payTable"][1]["line"] = {1, 1}; // one entry short
    m["reels"][2].erase("symbOrder");  // a reel without its strip
    // The machines/ folder matters: neither the load nor the command is told the data folder, so
    // both depend on the file's place in it.
    const std::string file = folder.Write("machines/bad.json", m.dump(2));

    const auto loaded = LoadMachineFile(file);
    EXPECT_FALSE(loaded.value);
    // A set makes the comparison independent of the order of reports. Since it is compared as a
    // whole, a follow-on error at any other path fails the test as well.
    std::set<std::string> paths;
    for (const auto& e : loaded.report.errors) {
        // Errors carry the file path exactly as it was passed in, which lets the command's output
        // be matched against them below.
        EXPECT_EQ(e.file, file);
        paths.insert(e.path);
    }
    // A key left out is reported at its own path.
    EXPECT_EQ(paths, (std::set<std::string>{"reels[0].symbOrder[2]", "payTable[1].line", "reels[2].symbOrder"}))
        << Text(loaded.report);

    // The command line says the same, one problem per line, and fails.
    const std::string command = std::string(GOLDRIFT_EXE) + " validate " + file + " 2>&1";
    // popen() reads only standard output, so the command ends in 2>&1 to bring the error stream
    // into the same text.
    FILE* pipe = popen(command.c_str(), "r");
    ASSERT_TRUE(pipe);
    std::string output;
    // A line longer than the buffer arrives in pieces, but they are joined in order, so the
    // searches below see it whole.
    char buffer[512];
    while (fgets(buffer, sizeof buffer, pipe)) output += buffer;
    // pclose() waits for the program to end and returns a wait status, not the exit code, so
    // WEXITSTATUS has to take the code out of it.
    const int status = pclose(pipe);
    EXPECT_EQ(WEXITSTATUS(status), 1) << output;
    // The added line break checks that each error ends its own line, with nothing printed after
    // it.
    for (const auto& e : loaded.report.errors) EXPECT_NE(output.find(e.ToString() + "\n"), std::string::npos) << output;
    EXPECT_NE(output.find(file + ": reels[0].symbOrder[2]: symbol id 7"), std::string::npos) << output;
}

// Passes a game file and a machine file in one call, so the command has to tell the two kinds
// apart, and looks for an OK line for each.
TEST(MachineLoader, ValidateCommandPassesTheShippedData) {
    const std::string command = std::string(GOLDRIFT_EXE) + " validate " + (kData / "game.json").string() + " " +
                                (kData / "machines/pharaoh.json").string() + " 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    ASSERT_TRUE(pipe);
    std::string output;
    char buffer[512];
    while (fgets(buffer, sizeof buffer, pipe)) output += buffer;
    EXPECT_EQ(WEXITSTATUS(pclose(pipe)), 0) << output;
    EXPECT_NE(output.find("game.json: OK"), std::string::npos) << output;
    EXPECT_NE(output.find("pharaoh.json: OK"), std::string::npos) << output;
}

// One way to break the base machine. The edit runs on a fresh copy, so cases cannot affect each
// other; the path has to match exactly, while the message needs only to contain the given part, so
// wording around it may change.
struct FaultCase {
    const char* what;
    std::function<void(json&)> edit;
    const char* path;
    const char* message; // part of the message
};

class MachineFault : public testing::TestWithParam<FaultCase> {};

// Asks for at least one error with the right path and message, not for exactly one, since a single
// edit may lead to further errors. Any error has to withhold the value.
TEST_P(MachineFault, IsReportedAtItsPath) {
    DataFolder folder;
    json m = BaseMachine();
    GetParam().edit(m);
    const auto loaded = LoadMachineText(m.dump(), "m.json", folder.Data().string());
    EXPECT_FALSE(loaded.value);
    bool found = false;
    for (const auto& e : loaded.report.errors)
        found = found || (e.path == GetParam().path && e.message.find(GetParam().message) != std::string::npos);
    EXPECT_TRUE(found) << GetParam().what << "\n" << Text(loaded.report);
}

// Several expected texts follow from the 3x3 base machine. A drum needs twice the rows, so 4 tiles
// are refused with "at least 6". The largest int as a pay gives 2147483647 x 3 lines = 6442450941,
// too big for 32 bits, so the message also shows that the product is formed in a wider type. A
// payMult of 400000 gives 10 x 400000 x 3 = 12000000, over the limit of 10000000.
INSTANTIATE_TEST_SUITE_P(
    Cases, MachineFault,
    testing::Values(
        FaultCase{"misspelt key", [](json& m) { m["payTabel"] = json::array(); }, "payTabel",
                  "did you mean 'payTable'"},
        FaultCase{"wrong type", [](json& m) { m["useWild"] = "yes"; }, "useWild", "expected true or false"},
        FaultCase{"unknown layout", [](json& m) { m["layout"] = "3x4"; }, "layout", "expected one of 3x3, 3x5, 4x5"},
        FaultCase{"reel count", [](json& m) { m["reels"].erase(2); }, "reels", "layout 3x3 needs 3"},
        FaultCase{"rows", [](json& m) { m["reels"][1]["rows"] = 4; }, "reels[1].rows", "layout 3x3 has 3"},
        FaultCase{"empty strip", [](json& m) { m["reels"][1]["symbOrder"] = json::array(); }, "reels[1].symbOrder",
                  "empty"},
        FaultCase{"line point", [](json& m) { m["lines"][2][1] = 4; }, "lines[2][1]", "not in 0..3"},
        FaultCase{"line length",
                  [](json& m) {
                      // Two points for three reels: a line has to name one point per reel.
                      m["lines"][0] = {1, 1};
                  },
                  "lines[0]", "3 reels"},
        FaultCase{"line crossing nothing",
                  [](json& m) {
                      // 0 is a legal point, as the allowed range 0..3 shows, but it crosses no
                      // row; only a line made of nothing but zeros is refused.
                      m["lines"][0] = {0, 0, 0};
                  },
                  "lines[0]", "no window point"},
        FaultCase{"no lines", [](json& m) { m.erase("lines"); }, "lines", "createAllPossibleLines"},
        FaultCase{"pattern id", [](json& m) { m["payTable"][0]["line"][1] = -2; }, "payTable[0].line[1]", "-1 for any"},
        FaultCase{"wild id", [](json& m) { m["wild_id"] = 3; }, "wild_id", "0..2"},
        FaultCase{"scatter id", [](json& m) { m["useScatter"] = true, m["scatter_id"] = -1; }, "scatter_id", "0..2"},
        FaultCase{"jackpot id", [](json& m) { m["jp_symbol_id"] = 12; }, "jp_symbol_id", "most frequent"},
        FaultCase{"parent path", [](json& m) { m["slotIcons"][0]["image"] = "art/../../x.svg"; }, "slotIcons[0].image",
                  "leaves the data folder"},
        FaultCase{"absolute path", [](json& m) { m["slotIcons"][1]["addImage"] = "/etc/passwd"; },
                  "slotIcons[1].addImage", "absolute"},
        FaultCase{"missing image", [](json& m) { m["slotIcons"][0]["image"] = "art/none.svg"; }, "slotIcons[0].image",
                  "not found"},
        FaultCase{"image required", [](json& m) { m["slotIcons"][0].erase("image"); }, "slotIcons[0].image",
                  "missing required key 'image'"},
        FaultCase{"enum name", [](json& m) { m["controller"]["jackPotIncType"] = "Often"; },
                  "controller.jackPotIncType", "Const, Percent"},
        FaultCase{"ease name", [](json& m) { m["controller"]["mainRotateType"] = "Bouncy"; },
                  "controller.mainRotateType", "EaseOutBack"},
        FaultCase{"hook name", [](json& m) { m["payTable"][0]["event"] = "Fireworks"; }, "payTable[0].event",
                  "StartFortuneWheel"},
        FaultCase{"wheel hook without wheel", [](json& m) { m["payTable"][0]["event"] = "StartFortuneWheel"; },
                  "payTable[0].event", "needs a wheel"},
        FaultCase{"too large", [](json& m) { m["payTable"][0]["pay"] = 5000000000LL; }, "payTable[0].pay", "32-bit"},
        FaultCase{"fraction for an integer", [](json& m) { m["payTable"][0]["pay"] = 2.5; }, "payTable[0].pay",
                  "expected an integer"},
        FaultCase{"negative pay", [](json& m) { m["payTable"][0]["pay"] = -3; }, "payTable[0].pay", "negative"},
        FaultCase{"scatter count", [](json& m) { m["scatterPayTable"] = json::parse(R"([{"scattersCount": 0}])"); },
                  "scatterPayTable[0].scattersCount", "at least 1"},
        FaultCase{"tiny drum", [](json& m) { m["controller"]["slotTilesCount"] = 4; }, "controller.slotTilesCount",
                  "at least 6"},
        FaultCase{"not an object", [](json& m) { m["reels"][0] = 3; }, "reels[0]", "expected an object"},
        FaultCase{"wheel sector type", [](json& m) { m["wheel"] = json::parse(R"({"sectors": [{"coins": "x"}]})"); },
                  "wheel.sectors[0].coins", "expected an integer"},
        FaultCase{"pay that overflows a win", [](json& m) { m["payTable"][0]["pay"] = 2147483647; }, "payTable[0].pay",
                  "could pay 6442450941 coins"},
        FaultCase{"multiplier that overflows a win", [](json& m) { m["payTable"][0]["payMult"] = 400000; },
                  "payTable[0].payMult", "(10 x payMult 400000 x 3 lines)"},
        FaultCase{"ways multiply the pay",
                  [](json& m) {
                      // Three rows on three reels make 3^3 = 27 ways, and 400000 x 27 = 10800000
                      // is over the limit. On the three lines the same pay would come to 1200000
                      // and pass, so this case fails only if the ways are counted.
                      m["createAllPossibleLines"] = true;
                      // Ways take the place of the line list; the "no lines" case shows that
                      // leaving it out is an error without this option.
                      m.erase("lines");
                      m["payTable"][0]["pay"] = 400000;
                  },
                  "payTable[0].pay", "x 27 ways"},
        FaultCase{"scatter pay that overflows",
                  [](json& m) { m["scatterPayTable"] = json::parse(R"([{"scattersCount": 3, "pay": 20000000}])"); },
                  "scatterPayTable[0].pay", "at most 10000000"},
        FaultCase{"pattern that pays on every spin",
                  [](json& m) {
                      // -1 stands for any symbol, so a pattern of nothing else would match
                      // whatever the reels show.
                      m["payTable"][1]["line"] = {-1, -1, -1};
                  },
                  "payTable[1].line", "every spin"},
        FaultCase{"endless start delay", [](json& m) { m["reels"][2]["spinStartDelay"] = 1e30; },
                  "reels[2].spinStartDelay", "within 0..60 s"},
        FaultCase{"negative start delay", [](json& m) { m["reels"][0]["spinStartDelay"] = -5; },
                  "reels[0].spinStartDelay", "within 0..60 s"},
        FaultCase{"negative rotation time", [](json& m) { m["controller"]["inRotTime"] = -0.1; },
                  "controller.inRotTime", "within 0..60 s"},
        FaultCase{"negative main rotation", [](json& m) { m["controller"]["mainRotateTime"] = -1; },
                  "controller.mainRotateTime", "within 0..60 s"},
        FaultCase{"absurd wheel time",
                  [](json& m) { m["wheel"] = json::parse(R"({"mainRotTime": 3600, "sectors": [{"coins": 5}]})"); },
                  "wheel.mainRotTime", "within 0..60 s"},
        FaultCase{"negative hit lifetime",
                  [](json& m) { m["wheel"] = json::parse(R"({"sectors": [{"coins": 5, "destroyTime": -2}]})"); },
                  "wheel.sectors[0].destroyTime", "within 0..60 s"},
        FaultCase{"odds band of an unknown feature",
                  [](json& m) {
                      // The double braces matter: nlohmann::json turns a list of pairs that each
                      // start with a string into an object, so this is {"whel": [10, 20]} and not
                      // a nested array.
                      m["featureOdds"] = {{"whel", {10, 20}}};
                  },
                  "featureOdds.whel", "did you mean 'wheel'"},
        FaultCase{"odds band upside down",
                  [](json& m) {
                      m["featureOdds"] = {{"freeSpins", {200, 100}}};
                  },
                  "featureOdds.freeSpins", "1 <= FROM <= TO"},
        FaultCase{"odds band below one spin",
                  [](json& m) {
                      m["featureOdds"] = {{"mini", {0.5, 10}}};
                  },
                  "featureOdds.mini", "1 <= FROM <= TO"},
        FaultCase{"odds band of one number",
                  [](json& m) {
                      // The inner braces give an array with one element, not the bare number 10,
                      // so the case tests the length of the band.
                      m["featureOdds"] = {{"mini", {10}}};
                  },
                  "featureOdds.mini", "expected [from, to]"},
        FaultCase{"wild that is the scatter",
                  [](json& m) {
                      // 2 is the base machine's wild_id. The id is a valid symbol, so only the
                      // clash between the two roles can be at fault.
                      m["useScatter"] = true, m["scatter_id"] = 2;
                      m["scatterPayTable"] = json::parse(R"([{"scattersCount": 3, "pay": 5}])");
                  },
                  "scatter_id", "is the wild too"}),
    [](const auto& info) {
        // Test names may hold only letters, digits and underscores, so "wrong type" becomes
        // wrong_type. Two cases whose texts differ only in punctuation would end up with the same
        // name, which googletest refuses.
        std::string name = info.param.what;
        // The cast is needed because isalnum() is undefined for negative values, which a plain
        // char can hold.
        for (char& c : name)
            if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
        return name;
    });

// The bound is on what one entry pays in one spin: pay x payMult x the lines it can pay on.
TEST(MachineLoader, AnEntryPaysAtMostTenMillionPerCoinInOneSpin) {
    DataFolder folder;
    // Both sides of the limit with payMult 1 and three lines: 3333333 x 3 = 9999999 loads, 3333334
    // x 3 = 10000002 is refused.
    for (const auto& [pay, ok] : {std::pair{3333333, true}, std::pair{3333334, false}}) {
        json m = BaseMachine(); // three lines
        m["payTable"][0]["pay"] = pay;
        const auto loaded = LoadMachineText(m.dump(), "m.json", folder.Data().string());
        EXPECT_EQ(loaded.report.Ok(), ok) << pay << "\n" << Text(loaded.report);
    }
    json m = BaseMachine(); // the same bound where the multiplier makes it
    // The pay is 10 here, so 10 x 333333 x 3 = 9999990 still fits, and one more on the multiplier
    // gives 10000020.
    m["payTable"][0]["payMult"] = 333333;
    EXPECT_TRUE(LoadMachineText(m.dump(), "m.json", folder.Data().string()).report.Ok());
    m["payTable"][0]["payMult"] = 333334;
    EXPECT_FALSE(LoadMachineText(m.dump(), "m.json", folder.Data().string()).report.Ok());
}

// A key given twice is found while parsing, at its JSON path, in either kind of file.
TEST(MachineLoader, ADuplicateKeyIsAnErrorAtItsPath) {
    DataFolder folder;
    // A json object holds each key once, so duplicates have to be made in the text. The searches
    // below rely on how dump() writes it: no spaces, and keys in alphabetical order, which puts
    // "rows" directly before "spinStartDelay". Only the third reel has that delay, so the match
    // falls on reels[2].
    const std::string base = BaseMachine().dump();
    struct Case {
        std::string from, to; // the first `from` of the machine text becomes `to`
        std::string path;
    } cases[] = {
        {R"("name":"Tiny")", R"("name":"Tiny","name":"Other")", "name"},
        {R"("pay":5)", R"("pay":5,"pay":50000)", "payTable[1].pay"},
        {R"("rows":3,"spinStartDelay")", R"("rows":3,"rows":3,"spinStartDelay")", "reels[2].rows"},
        {R"("jackPotIncType")", R"("winShowType":"Zoom","jackPotIncType")", "controller.winShowType"},
    };
    for (const auto& c : cases) {
        std::string text = base;
        const size_t at = text.find(c.from);
        // Guards the replacement: if BaseMachine() changes so that the text is no longer found,
        // the case stops with the missing text instead of an exception from replace().
        ASSERT_NE(at, std::string::npos) << c.from;
        text.replace(at, c.from.size(), c.to);
        const auto loaded = LoadMachineText(text, "m.json", folder.Data().string());
        EXPECT_FALSE(loaded.value);
        // Exactly one error: the repeated key is the only complaint, even where its second value
        // differs from the first. In the winShowType case the two stand apart with other keys
        // between them, so a comparison of neighbours would not do.
        ASSERT_EQ(loaded.report.errors.size(), 1u) << Text(loaded.report);
        EXPECT_EQ(loaded.report.errors[0].ToString(),
                  "m.json: " + c.path + ": duplicate key: given more than once in its object");
    }
    // The same key in two different objects is no duplicate; nor in nested arrays' objects.
    EXPECT_TRUE(LoadMachineText(base, "m.json", folder.Data().string()).value) << base;

    // The listed machine has to exist and load, or its own errors would join the one expected from
    // the game file.
    folder.Write("machines/tiny.json", base);
    const auto game = LoadGameText(R"({"machines": ["machines/tiny.json"], "player": {"maxLineBet": 5},
                                       "lobby": {"dealTimerHours": 1, "dealTimerHours": 2}})",
                                   "game.json", folder.Data().string());
    ASSERT_EQ(game.report.errors.size(), 1u) << Text(game.report);
    EXPECT_EQ(game.report.errors[0].path, "lobby.dealTimerHours");
}

// Each edit leaves a machine that can still be played, so the value has to be there and the
// warnings have to name the spots. Two of the values are also corrected during the load, which the
// checks on the loaded machine show.
TEST(MachineLoader, WarnsAboutPlayableButSuspiciousData) {
    DataFolder folder;
    json m = BaseMachine();
    m["controller"]["miniJackPotCount"] = 3;                            // the game raises it to 7
    m["controller"]["useMiniJacPot"] = true;                            // 7 of one symbol in a 3x3 window: reachable
    m["controller"]["useMegaJacPot"] = true;                            // 10 in 9 points: never
    // Becomes slotIcons[3]; the strips use only ids 0..2.
    m["slotIcons"].push_back(json::parse(R"({"image": "art/a.svg"})")); // on no strip
    // A payMult of 0 is raised to 1 with a warning at its own path. The table draws a second
    // warning at "scatterPayTable"; the base machine does not set useScatter.
    m["scatterPayTable"] = json::parse(R"([{"scattersCount": 3, "payMult": 0}])");
    const auto loaded = LoadMachineText(m.dump(), "m.json", folder.Data().string());
    ASSERT_TRUE(loaded.value) << Text(loaded.report);
    EXPECT_EQ(loaded.value->controller.miniJackPotCount, 7);
    EXPECT_EQ(loaded.value->def.scatterPayTable[0].payMult, 1);
    // Several warnings at one path count once here, so this compares where warnings appear, not
    // how many there are.
    std::set<std::string> paths;
    for (const auto& w : loaded.report.warnings) paths.insert(w.path);
    EXPECT_EQ(paths, (std::set<std::string>{"controller.miniJackPotCount", "controller.megaJackPotCount",
                                            "slotIcons[3]", "scatterPayTable[0].payMult", "scatterPayTable"}))
        << Text(loaded.report);
}

// The limit of 5 comes from reading each strip as a loop, three rows at a time. The first strip, 0
// 1 2 0 1, shows 0 1 0 across its end, which is two zeros; the second has a single zero; the
// third, 2 0 1 0, shows 0 1 0, again two. 2 + 1 + 2 = 5. Without the wrap the first strip would
// give one and the total would be 4.
TEST(MachineLoader, CountsTheJackpotSymbolsTheStripsCanShow) {
    DataFolder folder;
    json m = BaseMachine();
    m["jp_symbol_id"] = 0;
    m["controller"]["useMaxiJacPot"] = true; // 9 zeros: no strip has three in a row
    const auto loaded = LoadMachineText(m.dump(), "m.json", folder.Data().string());
    ASSERT_EQ(loaded.report.warnings.size(), 1u) << Text(loaded.report);
    EXPECT_EQ(loaded.report.warnings[0].path, "controller.maxiJackPotCount");
    EXPECT_NE(loaded.report.warnings[0].message.find("the strips show at most 5"), std::string::npos);
}

TEST(MachineLoader, ALinkOutOfTheDataFolderIsRefused) {
    DataFolder folder;
    // The target is a proper SVG next to the data folder, so its place is the only thing wrong
    // with it.
    const fs::path outside = folder.Data().parent_path() / "secret.svg";
    std::ofstream(outside) << "<svg width=\"8\" height=\"8\"/>";
    fs::create_symlink(outside, folder.Data() / "art/link.svg");
    json m = BaseMachine();
    // The path itself has no ".." and is not absolute, so the checks on its spelling pass; the
    // link has to be resolved to notice where it leads.
    m["slotIcons"][0]["image"] = "art/link.svg";
    const auto loaded = LoadMachineText(m.dump(), "m.json", folder.Data().string());
    ASSERT_EQ(loaded.report.errors.size(), 1u) << Text(loaded.report);
    EXPECT_EQ(loaded.report.errors[0].path, "slotIcons[0].image");
    EXPECT_NE(loaded.report.errors[0].message.find("through a link"), std::string::npos);
}

// Text that does not parse, and valid JSON that is not an object, both give one error. No key can
// be named for them, so the path is "$", the whole document.
TEST(MachineLoader, UnreadableFilesAreReportedNotThrown) {
    DataFolder folder;
    const struct {
        std::string text, message;
    } cases[] = {{"", "invalid JSON"},
                 {"{\"name\": ", "invalid JSON"},
                 {"[1, 2]", "expected a JSON object"},
                 {"\"x\"", "expected a JSON object"},
                 {"{} trailing", "invalid JSON"}};
    for (const auto& c : cases) {
        const auto loaded = LoadMachineText(c.text, "m.json", folder.Data().string());
        ASSERT_EQ(loaded.report.errors.size(), 1u) << c.text;
        EXPECT_EQ(loaded.report.errors[0].path, "$");
        EXPECT_NE(loaded.report.errors[0].message.find(c.message), std::string::npos)
            << loaded.report.errors[0].message;
    }
    // A missing file goes through the report as well, and DetectFileKind() answers Unknown for it
    // instead of throwing.
    const auto missing = LoadMachineFile((folder.Data() / "machines/none.json").string());
    ASSERT_EQ(missing.report.errors.size(), 1u);
    EXPECT_EQ(missing.report.errors[0].message, "file not found");
    EXPECT_EQ(DetectFileKind((folder.Data() / "machines/none.json").string()), DataFileKind::Unknown);
}

TEST(MachineLoader, DataFolderIsTheParentOfTheMachinesFolder) {
    DataFolder folder;
    const std::string file = folder.Write("machines/tiny.json", BaseMachine().dump());
    // For a machine file the machines folder is stepped over: data/machines/tiny.json gives data.
    // A folder passed as third argument wins and comes back unchanged.
    EXPECT_EQ(fs::path(DataFolderFor(file, DataFileKind::Machine)), folder.Data());
    EXPECT_EQ(DataFolderFor(file, DataFileKind::Machine, "/elsewhere"), "/elsewhere");
    // For a game file it is the folder the file lies in. This test never writes game.json, so the
    // answer comes from the path alone.
    EXPECT_EQ(fs::path(DataFolderFor((folder.Data() / "game.json").string(), DataFileKind::Game)), folder.Data());
    EXPECT_TRUE(LoadMachineFile(file).value);
    EXPECT_EQ(DetectFileKind(file), DataFileKind::Machine);
}

TEST(GameLoader, ChecksMachinePathsLinksAndProducts) {
    DataFolder folder;
    folder.Write("machines/tiny.json", BaseMachine().dump());
    json bad = BaseMachine();
    bad["layout"] = "9x9";
    folder.Write("machines/broken.json", bad.dump());
    // The J in the raw string's delimiter is needed: the text contains a closing bracket followed
    // by a quote, in alert(1), which would end a plain R"( literal early. The entries mix good and
    // bad on purpose, and the exact set of errors below proves that the first product and the
    // https link raise none.
    json g = json::parse(R"J({
      "title": "T", "machines": ["machines/tiny.json", "../outside.json", "machines/broken.json", "machines/none.json"],
      "player": {"defCoinsCount": 1000, "defLineBet": 50},
      "links": {"SUPPORT_URL": "javascript:alert(1)", "IOS_RATE_URL": "https://example.org/rate"},
      "store": {"consumable": [{"kProductID": "p1", "image": "art/a.svg", "addCoins": 10},
                               {"kProductID": "p1", "thingPrice": -1}]},
      "sound": {"bkgMusic": "sound/none.ogg", "volume": 3}
    })J");
    const std::string file = folder.Write("game.json", g.dump());
    EXPECT_EQ(DetectFileKind(file), DataFileKind::Game);
    const auto loaded = LoadGame(file);
    EXPECT_FALSE(loaded.value);
    std::set<std::string> errors, warnings;
    // Only the file name is kept, because the temporary folder differs from run to run. It also
    // shows that a fault inside a listed machine is reported under that machine's file, not under
    // game.json.
    for (const auto& e : loaded.report.errors) errors.insert(fs::path(e.file).filename().string() + ":" + e.path);
    for (const auto& w : loaded.report.warnings) warnings.insert(w.path);
    EXPECT_EQ(errors, (std::set<std::string>{"game.json:machines[1]", "game.json:machines[3]",
                                             "game.json:links.SUPPORT_URL", "game.json:store.consumable[1].kProductID",
                                             "game.json:store.consumable[1].thingPrice", "game.json:sound.bkgMusic",
                                             "game.json:sound.volume", "broken.json:layout"}))
        << Text(loaded.report);
    EXPECT_TRUE(warnings.contains("player.defLineBet")) << "the line bet is pulled into 1..maxLineBet";
    EXPECT_FALSE(warnings.contains("sound.volume")) << "a volume outside 0..1 is an error now, not pulled in";
}

// Mutated copies of the shipped files: whatever the input, loading reports and returns.
TEST(MachineLoader, SurvivesMutatedFiles) {
    DataFolder folder;
    // A fixed seed makes a failing round repeatable. Numbers are taken with % and not through a
    // distribution, since the standard fixes the output of mt19937 but not that of the
    // distributions.
    std::mt19937 gen(20240611);
    const std::vector<json> replacements{nullptr,
                                         true,
                                         -1,
                                         0,
                                         2147483647,
                                         -2147483648LL,
                                         1e300,
                                         "x",
                                         "..",
                                         "/etc/passwd",
                                         json::array(),
                                         json::object(),
                                         json::array({-1, 99}),
                                         1.5};
    size_t loaded = 0, rejected = 0;
    for (const auto& name : ShippedMachines()) {
        std::ifstream in(kData / "machines" / name);
        const std::string original((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        const json parsed = json::parse(original);
        // flatten() gives one object that maps a JSON pointer to each leaf value, so picking a
        // random entry reaches any depth of the file.
        const json flat = parsed.flatten();
        for (int round = 0; round < 150; ++round) {
            std::string text;
            if (round % 3 == 0) {
                // Byte damage: delete, duplicate or overwrite a few characters.
                text = original;
                // Three edits take away at most 24 bytes in all, so the text of a shipped file
                // does not run empty and the % by its size stays valid.
                for (int k = 0; k < 3; ++k) {
                    const size_t at = gen() % text.size();
                    switch (gen() % 3) {
                    case 0: text.erase(at, 1 + gen() % 8); break;
                    case 1: text.insert(at, text.substr(at, 1 + gen() % 30)); break;
                    // The 21 characters are JSON's punctuation and the parts of numbers, so the
                    // damage tends to hit the structure. The count has to follow the literal if it
                    // changes.
                    default: text[at] = "{}[],:\"-0123456789eE."[gen() % 21]; break;
                    }
                }
            } else {
                // Value damage: replace or drop values at random JSON pointers.
                json f = flat;
                // One to four edits, by round: round 4 makes one, round 7 makes four.
                for (int k = 0; k < 1 + round % 4; ++k) {
                    auto it = f.begin();
                    std::advance(it, gen() % f.size());
                    if (gen() % 5 == 0)
                        f.erase(it);
                    else
                        *it = replacements[gen() % replacements.size()];
                }
                // unflatten() throws when the remaining pointers contradict each other, and also
                // when a value is an array or object, since it takes only primitive values. Such a
                // round is skipped and counts neither as loaded nor as rejected.
                try {
                    text = f.unflatten().dump();
                } catch (const json::exception&) {
                    continue; // a flattened key that no longer unflattens
                }
            }
            const auto result = LoadMachineText(text, name, kData.string());
            // The rule callers rely on: there is a value exactly when the report has no errors. An
            // exception from the load would fail the test as well.
            EXPECT_EQ(result.value.has_value(), result.report.Ok());
            for (const auto& e : result.report.errors) EXPECT_FALSE(e.path.empty());
            (result.value ? loaded : rejected)++;
        }
    }
    // Shows that the damage did reach the loader; how many copies still load is left open.
    EXPECT_GT(rejected, 0u);
}

// The win tiers climb: megaWin above minWin, epicWin above megaWin; a file that breaks the
// order is refused at the first key out of order, saying what it must be above.
TEST(GameLoader, WinTierThresholdsMustClimb) {
    // The machine file is the same sound one for each case, so an error can only come from the
    // player block spliced into the game text.
    DataFolder folder;
    folder.Write("machines/tiny.json", BaseMachine().dump());
    struct Case {
        const char* player;
        const char* error; // "" when the file loads
    };
    // Equal thresholds are refused, so the order is strict. Thresholds left out take part with
    // their defaults: a minWin of 30000 clashes with the default megaWin of 25000. The -5 case
    // gives only the range error, although -5 is not above megaWin either.
    const Case cases[] = {
        {R"({"minWin": 100, "megaWin": 101, "epicWin": 102})", ""},
        {R"({"minWin": 100})", ""}, // the defaults 25000 and 100000 climb from it
        {R"({"minWin": 100, "megaWin": 100})",
         "game.json: player.megaWin: 100 is not above minWin (100): MEGA WIN starts above BIG WIN"},
        {R"({"minWin": 30000})",
         "game.json: player.megaWin: 25000 is not above minWin (30000): MEGA WIN starts above BIG WIN"},
        {R"({"megaWin": 30000, "epicWin": 30000})",
         "game.json: player.epicWin: 30000 is not above megaWin (30000): EPIC WIN starts above MEGA WIN"},
        {R"({"epicWin": -5})", "game.json: player.epicWin: -5: must be 1 to 1000000000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.player);
        const auto game =
            LoadGameText(std::string(R"({"machines": ["machines/tiny.json"], "player": )") + c.player + "}",
                         "game.json", folder.Data().string());
        // An empty expected text marks a file that has to load; the remaining checks are for
        // refused ones.
        if (*c.error == '\0') {
            EXPECT_TRUE(game.value) << Text(game.report);
            continue;
        }
        EXPECT_FALSE(game.value);
        ASSERT_EQ(game.report.errors.size(), 1u) << Text(game.report);
        EXPECT_EQ(game.report.errors[0].ToString(), c.error);
    }
}
