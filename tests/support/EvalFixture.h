#pragma once
// A 3x5 test machine whose windows are written as text, one string per row from the top:
// A B C D are substitutable symbols, N one the wild may not replace, W the wild, S the
// scatter, J the jackpot symbol and '.' a filler that no pay-table entry names. The rule
// book evaluates the window laid out from the text (EvalFixture::Evaluate).
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/machine/MachineDef.h"
#include "engine/machine/MachineLines.h"
#include "engine/machine/Settings.h"
#include "engine/rules/SpinEvaluator.h"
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

// Lines: 1 the middle row, 2 the top row, 3 the bottom row, 4 a V (top, middle, bottom,
// middle, top).
inline const std::vector<LineRows> kLines{{2, 2, 2, 2, 2}, {1, 1, 1, 1, 1}, {3, 3, 3, 3, 3}, {1, 2, 3, 2, 1}};
inline const std::vector<int> kReelRows{3, 3, 3, 3, 3};

// The window of three rows of five symbols, top row first.
inline SpinWindow WindowOf(const std::vector<std::string>& rows) {
    SpinWindow window(kReelRows);
    for (int row = 0; row < 3; ++row)
        for (int reel = 0; reel < 5; ++reel) window.Set(reel, row, SymbolOf(rows[row][reel]));
    return window;
}

// The points of `rows` showing `symbol`, reels in order, each reel from the top.
inline std::vector<WindowCell> CellsOf(const std::vector<std::string>& rows, char symbol) {
    std::vector<WindowCell> cells;
    for (int reel = 0; reel < 5; ++reel)
        for (int row = 0; row < 3; ++row)
            if (rows[row][reel] == symbol) cells.push_back({reel, row});
    return cells;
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

    // The rules over the machine as it stands: full pay table built, indexed (as the game
    // evaluates) unless `indexed` is false.
    void Build(bool indexed = true) {
        machine.BuildFullPayTable();
        rules = MachineRules{};
        rules.def = &machine;
        rules.settings = settings;
        rules.reelRows = kReelRows;
        rules.lines = kLines;
        if (indexed) rules.IndexPayTable();
    }

    // The rule book on the window of `rows`, every line in play unless `selection` says.
    SpinResult Evaluate(const std::vector<std::string>& rows, const LineSelection& selection = LineSelection::All(4)) {
        return EvaluateWindow(rules, WindowOf(rows), selection);
    }

    SlotMachineDef machine;
    SlotControllerSettings settings;
    MachineRules rules;
};

} // namespace evaltest
