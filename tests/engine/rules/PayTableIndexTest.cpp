// The line match over the candidates a PayTableIndex gives chooses, for every line the
// symbols can make, exactly the entry the whole table chooses: the same win, from the same
// entry (ties in pay and free spins included, so the table's order is kept).
#include <gtest/gtest.h>

#include <random>

#include "engine/machine/PayTableIndex.h"
#include "engine/reels/SymbolGrid.h"
#include "lines/LineBehavior.h"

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
    const std::vector<int> oneRow(kReels, 1);
    SymbolGrid grid(oneRow);
    std::vector<RayCaster*> points;
    for (int d = 0; d < kReels; ++d) points.push_back(grid.Point(d, 0));
    LineBehavior line(1, points);
    std::vector<const PayLine*> candidates;
    size_t wins = 0, lines = 0;
    for (int round = 0; round < 6; ++round) {
        const std::vector<PayLine> table = RandomTable(gen, kReels, kSymbols, round == 0 ? 3 : 40 * round);
        const PayTableIndex index(table, kReels, kSymbols);
        // Every line of symbols, kSymbols standing for a reel the line crosses no point on.
        std::vector<int> shown(kReels, 0);
        for (bool more = true; more; ++lines) {
            for (int d = 0; d < kReels; ++d) {
                line.rayCasters[d] = shown[d] == kSymbols ? nullptr : points[d];
                if (shown[d] < kSymbols) grid.Tile(d, 0)->iconID = shown[d];
            }
            line.FindWin(table);
            const std::optional<WinData> whole = line.win;
            index.Candidates(shown, candidates);
            line.FindWin(candidates);
            ASSERT_EQ(whole.has_value(), line.win.has_value()) << "round " << round << ", line " << lines;
            if (whole) {
                ++wins;
                EXPECT_EQ(whole->WinEvent(), line.win->WinEvent()) << "the same entry";
                EXPECT_EQ(whole->Symbols(), line.win->Symbols());
            }
            EXPECT_LE(candidates.size(), table.size());
            int d = 0;
            while (d < kReels && ++shown[d] > kSymbols) shown[d++] = 0;
            more = d < kReels;
        }
    }
    EXPECT_GT(wins, lines / 4) << "the tables pay often enough to compare";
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
