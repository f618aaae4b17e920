// The exact figures of the full cycle: against a count made by hand on a machine of twelve
// combinations, and against the game's evaluation of every combination of larger ones.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/payout/FullCycle.h"
#include "support/ToolsFixture.h"

namespace {

using namespace Zorvan;
using toolstest::Entry;
using toolstest::Scatter;
using toolstest::TinyMachine;

constexpr int _ = -1;
enum : int { A = 0, B = 1, S = 2 };

// Three one-row reels and one line: reel 1 A B S, reel 2 A S, reel 3 A B.
// A A A pays 10, A A any pays 2 with multiplier 3, B any any gives one free spin and no
// coins, two scatters pay 4. The mini jackpot takes three A.
TinyMachine HandCounted() {
    TinyMachine m(3);
    m.def.useScatter = true;
    m.def.scatter_id = S;
    m.def.jp_symbol_id = A;
    m.def.payTable = {Entry({A, A, A}, 10), Entry({A, A, _}, 2, 0, 3), Entry({B, _, _}, 0, 1)};
    m.def.scatterPayTable = {Scatter(2, 4)};
    m.strips = {{A, B, S}, {A, S}, {A, B}};
    m.rows = {1, 1, 1};
    m.lines = {{1, 1, 1}};
    m.settings.useMiniJacPot = true;
    m.settings.miniJackPotCount = 3;
    return m;
}

TEST(FullCycle, MatchesTheCountByHand) {
    // The twelve windows and what each pays:
    //   A A A 10 (mini jackpot) | A A B 2x3 = 6 | A S A 0 | A S B 0
    //   B A A, B A B, B S A, B S B: 0 coins, 1 free spin each (line wins)
    //   S A A 0 | S A B 0 | S S A 4 (scatter) | S S B 4 (scatter)
    // Sum 24 over 12 spins of 1 coin; squares 100 + 36 + 16 + 16 = 168.
    TinyMachine m = HandCounted();
    const FastEval eval(m.Setup());
    const ExactFigures f = RunFullCycle(eval, 2);
    EXPECT_EQ(f.combinations, 12u);
    EXPECT_EQ(f.totalBet, 1);
    EXPECT_DOUBLE_EQ(f.rtp, 200.0);
    EXPECT_DOUBLE_EQ(f.freeSpinsPerSpin, 4.0 / 12.0);
    ASSERT_TRUE(f.rtpWithFreeSpins);
    EXPECT_DOUBLE_EQ(*f.rtpWithFreeSpins, 300.0); // 200 / (1 - 1/3)
    EXPECT_DOUBLE_EQ(f.hitFrequency, 8.0 / 12.0 * 100.0);
    EXPECT_DOUBLE_EQ(f.standardDeviation, std::sqrt(168.0 / 12.0 - 4.0)); // in total bets of 1
    EXPECT_DOUBLE_EQ(f.maxWin, 10.0);
    EXPECT_DOUBLE_EQ(f.jackPotProbability[0], 1.0 / 12.0);
    EXPECT_EQ(f.jackPotProbability[1], 0.0);

    ASSERT_EQ(f.distribution.size(), 6u);
    const double spins[6] = {8, 0, 2, 2, 0, 0};
    const double won[6] = {0, 0, 8, 16, 0, 0};
    for (int i = 0; i < 6; ++i) {
        EXPECT_DOUBLE_EQ(f.distribution[i].spins, spins[i] / 12.0 * 100.0) << f.distribution[i].label;
        EXPECT_DOUBLE_EQ(f.distribution[i].rtp, won[i] / 24.0 * 100.0) << f.distribution[i].label;
    }
    EXPECT_EQ(f.distribution[0].label, "0");
    EXPECT_EQ(f.distribution[2].label, "1-5");
    EXPECT_FALSE(f.distribution[5].to.has_value());
}

TEST(FullCycle, NoFreeSpinFigureWhenFreeSpinsNeverEnd) {
    TinyMachine m = HandCounted();
    m.def.payTable[2].freeSpins = 3; // four windows of twelve bring 3 each: one per spin
    const ExactFigures f = RunFullCycle(FastEval(m.Setup()), 1);
    EXPECT_DOUBLE_EQ(f.freeSpinsPerSpin, 1.0);
    EXPECT_FALSE(f.rtpWithFreeSpins.has_value());
}

void ExpectSameFigures(const ExactFigures& a, const ExactFigures& b) {
    EXPECT_EQ(a.combinations, b.combinations);
    EXPECT_EQ(a.rtp, b.rtp);
    EXPECT_EQ(a.freeSpinsPerSpin, b.freeSpinsPerSpin);
    EXPECT_EQ(a.rtpWithFreeSpins, b.rtpWithFreeSpins);
    EXPECT_EQ(a.hitFrequency, b.hitFrequency);
    EXPECT_EQ(a.standardDeviation, b.standardDeviation);
    EXPECT_EQ(a.maxWin, b.maxWin);
    EXPECT_EQ(a.jackPotProbability, b.jackPotProbability);
    ASSERT_EQ(a.distribution.size(), b.distribution.size());
    for (size_t i = 0; i < a.distribution.size(); ++i) {
        EXPECT_EQ(a.distribution[i].spins, b.distribution[i].spins) << i;
        EXPECT_EQ(a.distribution[i].rtp, b.distribution[i].rtp) << i;
    }
}

class LargerMachine : public ::testing::TestWithParam<int> {};

TEST_P(LargerMachine, EqualsTheGameEvaluatingEveryCombination) {
    TinyMachine m = toolstest::ThreeReels(GetParam());
    const EvalSetup setup = m.Setup();
    FullCycleTally byGame(static_cast<int>(setup.lines.size()), setup.settings);
    toolstest::ForEveryCombination(
        setup, [&](const std::vector<int>& stops) { byGame.Add(toolstest::RuleBook(setup, stops).win); });
    const ExactFigures expected = byGame.Figures();
    ASSERT_EQ(expected.combinations, 9u * 11u * 10u);
    ASSERT_GT(expected.rtp, 0);
    ASSERT_GT(expected.jackPotProbability[0], 0);

    const FastEval eval(setup);
    ExpectSameFigures(RunFullCycle(eval, 1), expected);
    // However the work is split, the sums are the same.
    ExpectSameFigures(RunFullCycle(eval, 3), expected);
}

// Jackpot symbol 3, and the most frequent symbol (where the remaining reels cannot be
// counted in bulk by their scatter and jackpot counts).
INSTANTIATE_TEST_SUITE_P(JackPotModes, LargerMachine, ::testing::Values(3, -1));

TEST(FullCycle, ReportsProgressUpToTheEnd) {
    TinyMachine m = toolstest::ThreeReels(3);
    const FastEval eval(m.Setup());
    double last = -1;
    bool monotonic = true;
    RunFullCycle(eval, 2, [&](double done) {
        monotonic = monotonic && done >= last;
        last = done;
    });
    EXPECT_TRUE(monotonic);
    EXPECT_EQ(last, 1.0);
}

} // namespace
