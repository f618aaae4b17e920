// The payout report: symbol shares per reel, the pay table with each pattern's payout
// percentage, and the two totals it logs.
#include <gtest/gtest.h>

#include <fmt/format.h>

#include "engine/payout/PayoutReport.h"
#include "platform/Log.h"
#include "support/ToolsFixture.h"

namespace {

using namespace Zorvan;
using toolstest::Entry;

constexpr int _ = -1; // any

// Four symbols; reel strips as given.
SlotMachineReport Machine(std::vector<std::vector<int>> strips, int symbols = 4) {
    SlotMachineReport m;
    for (int i = 0; i < symbols; ++i)
        m.slotIcons.emplace_back(SpriteRef{"art/s.svg", "s" + std::to_string(i)}, SpriteRef{});
    // Each strip moves into a shared vector of its own, so no two reels share symbols.
    for (auto& s : strips) m.reelsData.emplace_back(std::make_shared<std::vector<int>>(std::move(s)));
    return m;
}

TEST(ProbabilityTable, RowsAreTheSymbolSharesOfEachReel) {
    const SlotMachineReport m = Machine({{1, 2, 3, 0}, {0, 0, 1, 2}});
    const ReportTable t = m.CreatePropabilityTable();
    ASSERT_EQ(t.size(), 3u);    // header + reels
    ASSERT_EQ(t[0].size(), 5u); // label + symbols
    EXPECT_EQ(t[0][0], "reel / icon");
    EXPECT_EQ(t[0][1], "s0");
    EXPECT_EQ(t[0][4], "s3");
    // Reel 2 holds s0 twice in four places, hence 0.5. Shares are fractions printed without
    // trailing zeros, and a symbol missing from the strip still gets its "0" cell.
    const std::vector<ReportCell> row2{"reel #2", "0.5", "0.25", "0.25", "0"};
    EXPECT_EQ(t[2], row2);
}

TEST(IconNames, AnyFirstOnRequestAndIdsForMissingImages) {
    SlotMachineReport m = Machine({{0}}, 3);
    // Without a sprite there is no name to print, so the icon's index stands in and later columns
    // keep their place.
    m.slotIcons[1].iconSprite = SpriteRef{};
    EXPECT_EQ(m.GetIconNames(true), (std::vector<std::string>{"any", "s0", "1", "s2"}));
    EXPECT_EQ(m.GetIconNames(false), (std::vector<std::string>{"s0", "1", "s2"}));
    // With no symbols the result is an empty optional, not a list holding only "any".
    EXPECT_FALSE(Machine({{0}}, 0).GetIconNames(true).has_value());
}

// The probability is a fraction from 0 to 1; the test scales it to percent itself.
struct ProbabilityCase {
    std::vector<int> pattern;
    float probability;
};

class PatternProbability : public ::testing::TestWithParam<ProbabilityCase> {};

TEST_P(PatternProbability, IsTheProductOfTheReelShares) {
    // Shares: reel 1 s0 1/2, s1 1/4; reel 2 s0 1/4, s2 3/4; reel 3 s3 1.
    const SlotMachineReport m = Machine({{0, 0, 1, 2}, {2, 0, 2, 2}, {3, 3}});
    // Pay 8 keeps the coin factor visible: {0, 0, 3} has 1/2 x 1/4 x 1 = 0.125, so its payout is
    // 0.125 x 100 x 8 = 100 percent.
    const PayLine p = Entry(GetParam().pattern, 8);
    EXPECT_FLOAT_EQ(p.GetProbability(&m), GetParam().probability);
    EXPECT_FLOAT_EQ(p.GetPayOutProb(&m), GetParam().probability * 100.0f * 8.0f);
}

// "Any" counts as a factor of 1 and a symbol absent from its reel as 0. A pattern must have
// exactly one place per reel: even a surplus "any" makes the result 0.
INSTANTIATE_TEST_SUITE_P(Patterns, PatternProbability,
                         ::testing::Values(ProbabilityCase{{_, _, _}, 1.0f}, // "any" everywhere
                                           ProbabilityCase{{0, _, _}, 0.5f},
                                           ProbabilityCase{{_, 2, _}, 0.75f}, // leading "any"
                                           ProbabilityCase{{0, 0, 3}, 0.125f}, ProbabilityCase{{1, 2, 3}, 0.1875f},
                                           ProbabilityCase{{3, _, _}, 0.0f},      // not on the strip
                                           ProbabilityCase{{0, 0}, 0.0f},         // too short
                                           ProbabilityCase{{0, 0, 3, _}, 0.0f})); // too long

TEST(PatternProbability, NeedsAMachine) {
    EXPECT_EQ(Entry({_, _, _}, 1).GetProbability(nullptr), 0.0f);
    PayLine noPattern = Entry({_, _, _}, 1);
    // A pay line whose pattern pointer is empty has probability 0, the same answer as for a null
    // machine.
    noPattern.line.reset();
    const SlotMachineReport m = Machine({{0}, {0}, {0}});
    EXPECT_EQ(noPattern.GetProbability(&m), 0.0f);
}

TEST(PayTable, ListsEveryPatternWithItsPayoutAndLogsTheTotals) {
    SlotMachineReport m = Machine({{0, 0, 1, 2}, {2, 0, 2, 2}, {3, 3}});
    m.payTable = {Entry({0, _, _}, 2), Entry({1, 2, 3}, 10, 4), Entry({_, _, _}, 1)};
    // The capture has to exist before CreatePayTable runs, because the totals are logged during
    // that call.
    Goldrift::Log::Capture log;
    // Starting at -1 shows that both output sums are overwritten rather than added to.
    float sum = -1, sumFree = -1;
    const ReportTable t = m.CreatePayTable(sum, sumFree);

    ASSERT_EQ(t.size(), 4u);
    ASSERT_EQ(t[0].size(), 6u); // label, 3 reels, pay, payout
    const std::vector<ReportCell> header{"PayLine / reel", "reel #1", "reel #2", "reel #3", "Payout", "Payout, %"};
    EXPECT_EQ(t[0], header);
    // s0 fills half of reel 1, so 0.5 x 100 x 2 = 100. The payout cell has six decimals, unlike
    // the short form of the shares.
    const std::vector<ReportCell> row1{"Payline #1", "s0", "any", "any", "2", "100.000000"};
    EXPECT_EQ(t[1], row1);
    const std::vector<ReportCell> row2{"Payline #2", "s1", "s2", "s3", "10", "187.500000"};
    EXPECT_EQ(t[2], row2);
    EXPECT_EQ(t[3][5], "100.000000"); // "any" only: 100 x pay

    // 100 + 187.5 + 100; free spins: 387.5 x 0.1875 x 4 more.
    EXPECT_FLOAT_EQ(sum, 387.5f);
    // Only the second pattern brings free spins: 0.1875 x 4 = 0.75 per spin, which adds 290.625 to
    // 387.5 and gives 678.125.
    EXPECT_FLOAT_EQ(sumFree, 387.5f + 387.5f * 0.1875f * 4.0f);
    EXPECT_TRUE(log.Has("sum (without free spins) % = 387.5"));
    EXPECT_TRUE(log.Has("sum (with free spins) % = " + FloatText(sumFree)));
}

TEST(PayTable, ListsEveryWildVariantAsItsOwnRow) {
    // The wild s3 is on reels 2 and 3 but not on reel 1, so a variant with s3 in first place would
    // have probability 0 and add nothing to the sum.
    SlotMachineReport m = Machine({{0, 1}, {0, 3}, {0, 3}});
    m.useWild = true;
    m.wild_id = 3;
    m.payTable = {Entry({0, 0, 0}, 5)};
    float sum = 0, sumFree = 0;
    const ReportTable t = m.CreatePayTable(sum, sumFree);
    // The test fills only payTable; CreatePayTable expands it into payTableFull, and the report's
    // rows follow that expanded table, plus one header row.
    ASSERT_EQ(m.payTableFull.size(), 4u); // s0 s0 s0 and its three wild variants
    ASSERT_EQ(t.size(), 5u);
    EXPECT_EQ(t[2][0], "Payline #2");
    EXPECT_EQ(t[2][2], "s3");
    EXPECT_EQ(t[2][3], "s3");
    EXPECT_EQ(t[4][0], "Payline #4");
    // Each variant counts on its own: 4 patterns of 1/8 each, pay 5.
    EXPECT_FLOAT_EQ(sum, 4 * 0.125f * 100.0f * 5.0f);
}

TEST(PayTable, PatternOfAnotherLengthContributesNothing) {
    SlotMachineReport m = Machine({{0}, {0}, {0}});
    // Both entries pay 50 so that a wrong match would show in the sums: the first is one reel
    // short, the second asks for symbol 9 where only 0 to 3 exist.
    m.payTable = {Entry({0, 0}, 50), Entry({9, _, _}, 50)};
    float sum = -1, sumFree = -1;
    const ReportTable t = m.CreatePayTable(sum, sumFree);
    EXPECT_EQ(sum, 0.0f);
    EXPECT_EQ(sumFree, 0.0f);
    // A pattern that can't match still gets its row and a zero payout, so row numbers stay in step
    // with the pay table.
    EXPECT_EQ(t[1][5], "0.000000");
    EXPECT_FALSE(t[1][3].has_value()); // the short pattern leaves its third reel cell empty
    EXPECT_EQ(t[2][1], "failed");      // a symbol the machine does not have
}

TEST(SetRow, WritesWithinTheTableOnly) {
    ReportTable t(2, std::vector<ReportCell>(3));
    // The last two arguments are the first column and the row. Writing starts at column 1, so
    // column 0 stays empty and only two of the three values fit.
    SlotMachineReport::SetRow(t, std::vector<float>{0.5f, 2.0f, 7.0f}, 1, 1);
    EXPECT_EQ(t[1], (std::vector<ReportCell>{std::nullopt, "0.5", "2"})); // 7 falls past the end
    SlotMachineReport::SetRow(t, std::vector<int>{4}, 0, 2);              // no row 2
    SlotMachineReport::SetRow(t, std::vector<int>{4}, 0, -1);
    // Row 0 is still empty, so neither the row past the end nor the negative one was redirected
    // into it.
    EXPECT_EQ(t[0], (std::vector<ReportCell>(3)));
    SlotMachineReport::SetRow(t, std::vector<std::string>{"a", "b"}, 0, 0);
    // A list shorter than the row leaves the remaining cells as they were.
    EXPECT_EQ(t[0], (std::vector<ReportCell>{"a", "b", std::nullopt}));
}

} // namespace
