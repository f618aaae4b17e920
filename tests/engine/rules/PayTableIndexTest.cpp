// The line match over the candidates a PayTableIndex gives chooses, for every line the
// symbols can make, exactly the entry the whole table chooses: the same entry (ties in pay
// and free spins included, so the table's order is kept).
#include <gtest/gtest.h>

#include <random>

#include "engine/machine/MachineLines.h"
#include "engine/machine/PayTableIndex.h"
#include "engine/rules/SpinEvaluator.h"

namespace {

using namespace Zorvan;

// A random table over `symbols` ids: mostly patterns of one id a reel (some -1, a few ids
// beyond the symbols), a few of the wrong length, pays drawn from a small set so that ties
// are common.
std::vector<PayLine> RandomTable(std::mt19937& gen, int reels, int symbols, int entries) {
    std::vector<PayLine> table;
    for (int e = 0; e < entries; ++e) {
        const int length = gen() % 10 == 0 ? reels + 1 - static_cast<int>(gen() % 3) : reels;
        auto line = std::make_shared<std::vector<int>>();
        for (int d = 0; d < length; ++d) {
            const unsigned roll = gen() % 10;
            line->push_back(roll < 4 ? -1 : roll == 9 ? symbols + 1 : static_cast<int>(gen() % symbols));
        }
        table.emplace_back(line, static_cast<int>(gen() % 4), static_cast<int>(gen() % 3));
    }
    return table;
}

TEST(PayTableIndex, TheCandidatesChooseWhatTheWholeTableChooses) {
    constexpr int kReels = 4, kSymbols = 5;
    std::mt19937 gen(20270101);
    std::vector<const PayLine*> candidates;
    size_t wins = 0, lines = 0;
    for (int round = 0; round < 6; ++round) {
        const std::vector<PayLine> table = RandomTable(gen, kReels, kSymbols, round == 0 ? 3 : 40 * round);
        const PayTableIndex index(table, kReels, kSymbols);
        // Every line of symbols, -1 standing for a reel the line crosses no point on.
        std::vector<int> shown(kReels, -1);
        for (bool more = true; more; ++lines) {
            const PayLine* whole = BestLineEntry(table, shown);
            index.Candidates(shown, candidates);
            ASSERT_EQ(BestLineEntry(candidates, shown), whole) << "round " << round << ", line " << lines;
            wins += whole != nullptr;
            EXPECT_LE(candidates.size(), table.size());
            int d = 0;
            while (d < kReels && ++shown[d] == kSymbols) shown[d++] = -1;
            more = d < kReels;
        }
    }
    EXPECT_GT(wins, lines / 4) << "the tables pay often enough to compare";
}

// The rule book gives the same result with the index as with the whole table, and the
// index's scratch storage may be the caller's.
TEST(PayTableIndex, TheRuleBookFindsTheSameWinsWithAndWithoutIt) {
    constexpr int kReels = 4, kSymbols = 5;
    std::mt19937 gen(7);
    SlotMachineDef def;
    for (int i = 0; i < kSymbols; ++i) def.slotIcons.emplace_back(SpriteRef{"art/s.svg", "s"}, SpriteRef{});
    def.payTable = RandomTable(gen, kReels, kSymbols, 150);
    def.BuildFullPayTable();
    MachineRules indexed;
    indexed.def = &def;
    indexed.reelRows = {2, 1, 3, 2};
    indexed.lines = AllPointCombinations(indexed.reelRows);
    indexed.lines.push_back({0, 1, 0, 2});
    indexed.IndexPayTable();
    ASSERT_TRUE(indexed.index);
    MachineRules whole = indexed;
    whole.index = nullptr;
    const LineSelection all = LineSelection::All(static_cast<int>(indexed.lines.size()));
    int wins = 0;
    for (int w = 0; w < 400; ++w) {
        SpinWindow window(indexed.reelRows);
        for (int reel = 0; reel < kReels; ++reel)
            for (int row = 0; row < indexed.reelRows[reel]; ++row)
                window.Set(reel, row, static_cast<int>(gen() % kSymbols));
        const SpinResult a = EvaluateWindow(indexed, window, all), b = EvaluateWindow(whole, window, all);
        ASSERT_EQ(a.win, b.win) << "window " << w;
        ASSERT_EQ(a.lines.size(), b.lines.size());
        for (size_t k = 0; k < a.lines.size(); ++k) {
            EXPECT_EQ(a.lines[k].number, b.lines[k].number);
            EXPECT_EQ(a.lines[k].entry, b.lines[k].entry) << "window " << w << ", line " << a.lines[k].number;
            EXPECT_EQ(a.lines[k].cells, b.lines[k].cells);
        }
        wins += a.win.lineWin;
    }
    EXPECT_GT(wins, 100);

    std::vector<const PayLine*> mine, shared;
    std::vector<uint64_t> scratch;
    const std::vector<int> shown{0, -1, 2, 1};
    indexed.index->Candidates(shown, mine, scratch);
    indexed.index->Candidates(shown, shared);
    EXPECT_EQ(mine, shared);
}

TEST(PayTableIndex, OnlyEntriesThatCanMatchOnEveryReelAreCandidates) {
    auto entry = [](std::vector<int> line) { return PayLine(std::make_shared<std::vector<int>>(line), 1, 0); };
    const std::vector<PayLine> table{entry({0, 0, 0}), entry({0, -1, -1}), entry({1, 1, 1}),
                                     entry({0, 0}),    entry({-1, -1, 2}), entry({0, 7, 0})};
    const PayTableIndex index(table, 3, 3);
    std::vector<const PayLine*> got;
    index.Candidates(std::vector<int>{0, 0, 0}, got);
    EXPECT_EQ(got, (std::vector<const PayLine*>{&table[0], &table[1]}));
    index.Candidates(std::vector<int>{0, 3, 2}, got); // reel 1 crosses no point
    EXPECT_EQ(got, (std::vector<const PayLine*>{&table[1], &table[4]}));
    index.Candidates(std::vector<int>{0, 0}, got); // not a line of this machine
    EXPECT_TRUE(got.empty());
}

} // namespace
