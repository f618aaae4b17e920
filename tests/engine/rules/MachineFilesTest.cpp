// Every machine of data/machines: each entry of its full pay table, laid out along each of
// its lines, is found by the rule book on the points of that line.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/machine/MachineLines.h"
#include "engine/machine/MachineLoader.h"
#include "engine/rules/SpinEvaluator.h"
#include "support/ShippedMachines.h"

namespace {

using namespace Zorvan;
namespace fs = std::filesystem;

class MachineFiles : public ::testing::TestWithParam<std::string> {};

TEST_P(MachineFiles, EveryEntryWinsOnEveryLine) {
    auto loaded = LoadMachineFile(GetParam());
    ASSERT_TRUE(loaded.value) << (loaded.report.errors.empty() ? "" : loaded.report.errors[0].ToString());
    const MachineFile& m = *loaded.value;
    const MachineRules rules = MachineRules::FromMachine(m);
    ASSERT_FALSE(rules.lines.empty());
    ASSERT_FALSE(m.def.payTableFull.empty());
    const int reels = static_cast<int>(rules.reelRows.size());
    for (const LineRows& line : rules.lines) {
        ASSERT_EQ(line.size(), rules.reelRows.size());
        for (int reel = 0; reel < reels; ++reel) {
            ASSERT_GE(line[reel], 1) << "every line crosses a point of every reel";
            ASSERT_LE(line[reel], rules.reelRows[reel]);
        }
    }

    // Points the entry leaves open show the scatter (or symbol 0); the entry matches whatever
    // they show, though another entry may pay the line more.
    const int filler = m.def.useScatter ? m.def.scatter_id : 0;
    std::vector<int> shown(reels);
    for (size_t l = 0; l < rules.lines.size(); ++l) {
        const LineRows& line = rules.lines[l];
        const LineSelection selection{{static_cast<int>(l + 1)}};
        for (const PayLine& entry : m.def.payTableFull) {
            ASSERT_TRUE(entry.line);
            ASSERT_EQ(entry.line->size(), line.size());
            SpinWindow window(rules.reelRows);
            for (int reel = 0; reel < reels; ++reel)
                for (int row = 0; row < rules.reelRows[reel]; ++row) window.Set(reel, row, filler);
            for (int reel = 0; reel < reels; ++reel)
                if ((*entry.line)[reel] >= 0) window.Set(reel, line[reel] - 1, (*entry.line)[reel]);
            for (int reel = 0; reel < reels; ++reel) shown[reel] = window.At(reel, line[reel] - 1);

            const std::vector<const PayLine*> single{&entry};
            ASSERT_EQ(BestLineEntry(single, shown), &entry) << "line " << l + 1 << " entry " << entry.ToString({});

            const SpinResult result = EvaluateWindow(rules, window, selection);
            ASSERT_EQ(result.lines.size(), 1u) << "line " << l + 1 << " entry " << entry.ToString({});
            const LineWin& win = result.lines[0];
            EXPECT_EQ(win.number, static_cast<int>(l + 1));
            EXPECT_EQ(win.entry, BestLineEntry(m.def.payTableFull, shown));
            // The win names the points of its own pattern, each showing the pattern's symbol.
            for (const WindowCell& cell : win.cells) {
                ASSERT_EQ(cell.row, line[cell.reel] - 1);
                EXPECT_EQ(window.At(cell.reel, cell.row), (*win.entry->line)[cell.reel]);
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Data, MachineFiles, ::testing::ValuesIn(testsupport::ShippedMachinePaths()),
                         [](const auto& info) { return fs::path(info.param).stem().string(); });

} // namespace
