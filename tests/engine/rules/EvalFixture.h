#pragma once
// A 3x5 test machine whose windows are written as text, one string per row from the top:
// A B C D are substitutable symbols, N one the wild may not replace, W the wild, S the
// scatter, J the jackpot symbol and '.' a filler that no pay-table entry names.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/machine/MachineDef.h"
#include "engine/machine/Settings.h"
#include "engine/reels/SymbolGrid.h"
#include "slot/WinController.h"
#include "support/PayTableEntries.h"

namespace evaltest {

using namespace Zorvan;

enum Sym : int { A = 0, B = 1, C = 2, D = 3, N = 4, F = 5, W = 7, S = 8, J = 9 };
constexpr int _ = -1; // "any"

inline int SymbolOf(char c) {
    switch (c) {
    case 'A': return A;
    case 'B': return B;
    case 'C': return C;
    case 'D': return D;
    case 'N': return N;
    case 'W': return W;
    case 'S': return S;
    case 'J': return J;
    default: return F;
    }
}

using testsupport::Entry;
using testsupport::Scatter;

class EvalFixture : public ::testing::Test {
protected:
    EvalFixture() {
        for (int i = 0; i < 10; ++i) {
            SlotIcon icon(SpriteRef{"art/s" + std::to_string(i) + ".svg", "s" + std::to_string(i)}, {});
            icon.useWildSubstitute = (i != N);
            machine.slotIcons.push_back(icon);
        }
        machine.wild_id = W;
        machine.scatter_id = S;
    }

    // Lines: 1 the middle row, 2 the top row, 3 the bottom row, 4 a V (top, middle, bottom,
    // middle, top).
    void Build() {
        machine.BuildFullPayTable();
        const std::vector<std::vector<int>> rows{{2, 2, 2, 2, 2}, {1, 1, 1, 1, 1}, {3, 3, 3, 3, 3}, {1, 2, 3, 2, 1}};
        lines.clear();
        for (size_t k = 0; k < rows.size(); ++k)
            lines.push_back(std::make_unique<LineBehavior>(static_cast<int>(k + 1), grid.LinePoints(rows[k])));
        std::vector<LineBehavior*> ptrs;
        for (auto& l : lines) {
            l->IsSelected(true);
            ptrs.push_back(l.get());
        }
        wc = std::make_unique<WinController>(machine, settings, grid.Reels(), ptrs);
    }

    // Lays out the window: three rows of five symbols, top row first.
    void Show(const std::vector<std::string>& rows) {
        for (int row = 0; row < 3; ++row)
            for (int reel = 0; reel < 5; ++reel) grid.Tile(reel, row)->iconID = SymbolOf(rows[row][reel]);
    }

    void Evaluate(const std::vector<std::string>& rows) {
        Show(rows);
        wc->SearchWinSymbols();
    }

    LineBehavior& Line(int number) { return *lines[number - 1]; }

    SlotMachineDef machine;
    SlotControllerSettings settings;
    SymbolGrid grid{3, 3, 3, 3, 3};
    std::vector<std::unique_ptr<LineBehavior>> lines;
    std::unique_ptr<WinController> wc;
};

} // namespace evaltest
