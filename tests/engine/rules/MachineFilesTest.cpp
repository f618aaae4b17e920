// Every machine of data/machines: each entry of its full pay table, laid out along each of
// its lines, is found by the evaluation on the tiles of that line.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>

#include "engine/machine/MachineLoader.h"
#include "engine/reels/SymbolGrid.h"
#include "slot/WinController.h"
#include "support/ShippedMachines.h"

namespace {

using namespace Zorvan;
namespace fs = std::filesystem;

class MachineFiles : public ::testing::TestWithParam<std::string> {};

TEST_P(MachineFiles, EveryEntryWinsOnEveryLine) {
    auto loaded = LoadMachineFile(GetParam());
    ASSERT_TRUE(loaded.value) << (loaded.report.errors.empty() ? "" : loaded.report.errors[0].ToString());
    const MachineFile& m = *loaded.value;

    std::vector<int> rows;
    for (const auto& reel : m.reels) rows.push_back(reel.rows);
    SymbolGrid grid(rows);
    // Authored lines; for a machine that generates every line, the straight rows.
    std::vector<std::vector<int>> lineRows = m.lines;
    if (m.createAllPossibleLines)
        for (int r = 1; r <= m.rows; ++r) lineRows.push_back(std::vector<int>(m.reels.size(), r));
    ASSERT_FALSE(lineRows.empty());

    std::vector<std::unique_ptr<LineBehavior>> lines;
    std::vector<LineBehavior*> ptrs;
    for (const auto& r : lineRows) {
        lines.push_back(std::make_unique<LineBehavior>(static_cast<int>(lines.size() + 1), grid.LinePoints(r)));
        for (RayCaster* point : lines.back()->rayCasters) ASSERT_NE(point, nullptr);
        ptrs.push_back(lines.back().get());
    }
    WinController wc(m.def, m.controller, grid.Reels(), ptrs);
    ASSERT_FALSE(m.def.payTableFull.empty());

    // Tiles the entry leaves open show the scatter (or symbol 0); the entry matches whatever
    // they show, though another entry may pay the line more.
    const int filler = m.def.useScatter ? m.def.scatter_id : 0;
    for (size_t l = 0; l < lines.size(); ++l) {
        LineBehavior& line = *lines[l];
        for (const PayLine& entry : m.def.payTableFull) {
            std::vector<std::vector<int>> window(m.reels.size());
            for (size_t reel = 0; reel < m.reels.size(); ++reel) window[reel].assign(rows[reel], filler);
            for (size_t reel = 0; reel < entry.line->size(); ++reel)
                if ((*entry.line)[reel] >= 0) window[reel][lineRows[l][reel] - 1] = (*entry.line)[reel];
            grid.SetSymbols(window);

            auto single = line.GetPayLineWin(&entry);
            ASSERT_TRUE(single) << "line " << line.number << " entry " << entry.ToString({});
            for (SlotSymbol* tile : single->Symbols()) ASSERT_NE(tile, nullptr);

            line.IsSelected(true);
            wc.ResetLineWinning();
            wc.SearchWinSymbols();
            EXPECT_TRUE(line.IsWinningLine()) << "line " << line.number << " entry " << entry.ToString({});
            line.IsSelected(false);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Data, MachineFiles, ::testing::ValuesIn(testsupport::ShippedMachinePaths()),
                         [](const auto& info) { return fs::path(info.param).stem().string(); });

} // namespace
