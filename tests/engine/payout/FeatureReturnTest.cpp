// The return feature by feature: a machine of twelve windows counted by hand, the simulator
// against it, the level bar's reward rate, chunks that give the same figures on any number of
// threads (the shipped machines' tuning: ShippedFiguresTest.cpp).
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <memory>
#include <optional>

#include "engine/machine/EventList.h"
#include "engine/payout/FullCycle.h"
#include "engine/payout/Simulator.h"
#include "support/ToolsFixture.h"

namespace {

using namespace Zorvan;
using toolstest::Entry;
using toolstest::Scatter;
using toolstest::TinyMachine;

constexpr int _ = -1;
enum : int { A = 0, B = 1, S = 2 };

// Three one-row reels A B | A B | A B S and one line. A A A pays 10, starts the wheel and
// (three A) wins the mini jackpot; B B any pays 2; A B any gives a free spin; one scatter
// pays 3. The wheel has sectors of 2 and 4 coins; the mini pool grows 2 coins a spin.
// Every spin that wins with a line, and every spin without win, moves the level bar 50%.
TinyMachine HandCounted() {
    TinyMachine m(3);
    m.def.useScatter = true;
    m.def.scatter_id = S;
    m.def.jp_symbol_id = A;
    m.def.payTable = {Entry({A, A, A}, 10), Entry({B, B, _}, 2), Entry({A, B, _}, 0, 1)};
    m.def.payTable[0].LineEvent = std::make_shared<EventList>("StartFortuneWheel");
    m.def.scatterPayTable = {Scatter(1, 3)};
    m.strips = {{A, B}, {A, B}, {A, B, S}};
    m.rows = {1, 1, 1};
    m.lines = {{1, 1, 1}};
    m.settings.useMiniJacPot = true;
    m.settings.miniJackPotCount = 3;
    m.settings.jackPotIncValue = 2;
    m.settings.loseSpinLevelProgress = 50;
    m.settings.winSpinLevelProgress = 50;
    return m;
}

CycleSetup HandSetup() {
    CycleSetup c;
    c.wheel.coins = {2, 4};
    c.player.miniStart = 0;
    c.player.levelUpReward = 10;
    return c;
}

TEST(FeatureReturn, MatchesTheCountByHand) {
    // Twelve windows of one coin each:
    //   lines: A A A 10 (1 window), B B x 2 (3 windows): 16 coins
    //   scatter: the four windows ending in S: 12 coins
    //   wheel: 1 window in 12 at a mean prize of 3
    //   free spins: A B x, 3 windows: 1/4 a spin, so a paid spin brings 1/3 free spin
    //   mini pool: 2 coins a spin, 4/3 spins per paid spin
    TinyMachine m = HandCounted();
    const FastEval eval(m.Setup());
    const ExactFigures f = RunFullCycle(eval, 2, HandSetup());
    ASSERT_EQ(f.combinations, 12u);
    const FeatureReturn& r = f.features;
    EXPECT_DOUBLE_EQ(r.lines, 16.0 / 12 * 100);
    EXPECT_DOUBLE_EQ(r.scatters, 12.0 / 12 * 100);
    EXPECT_DOUBLE_EQ(f.wheelProbability, 1.0 / 12);
    EXPECT_DOUBLE_EQ(r.wheel, 3.0 / 12 * 100);
    EXPECT_NEAR(r.freeSpins, (16.0 + 12.0 + 3.0) / 12 * 100 / 3, 1e-9);
    EXPECT_NEAR(r.jackPots[0], 2.0 * 4 / 3 * 100, 1e-9);
    EXPECT_EQ(r.jackPots[1], 0.0); // no maxi pool
    EXPECT_NEAR(r.total, r.lines + r.scatters + r.wheel + r.freeSpins + r.jackPots[0], 1e-9);
    ASSERT_TRUE(f.returnTotal);
    ASSERT_TRUE(f.spinsPerFreeSpinTrigger);
    EXPECT_DOUBLE_EQ(*f.spinsPerFreeSpinTrigger, 4.0);
    // Max win: A A A with the 4-coin sector, 10 + 4 (scatter-free window), 1 in 24.
    EXPECT_DOUBLE_EQ(f.maxWin, 14.0);
    EXPECT_DOUBLE_EQ(f.maxWinOdds, 24.0);
    // Level bar: ten windows of twelve move it 50% (seven line wins, three without win), the
    // two scatter-only wins (A A S, B A S) leave it: a level every 2.4 spins, 10 coins each,
    // 4/3 spins per paid spin.
    EXPECT_NEAR(r.levelRewardCoins, 10.0 / 2.4 * 4 / 3, 1e-9);
    // Deviation with the wheel: E[X^2] over the windows, A A A as 12 or 14, B B A and B B B
    // 2, B B S 5, A A S, A B S and B A S 3.
    const double square = ((144.0 + 196.0) / 2 + 2 * 4 + 25 + 3 * 9) / 12;
    const double mean = 31.0 / 12;
    EXPECT_NEAR(f.standardDeviation, std::sqrt(square - mean * mean), 1e-9);
}

TEST(FeatureReturn, WheelAndPoolsDoNotGrowWithTheLineBet) {
    TinyMachine m = HandCounted();
    m.settings.useLineBetFreeSpinMultiplier = false; // else free spins would never end at line bet 5
    const FastEval eval(m.Setup());
    CycleSetup five = HandSetup();
    five.lineBet = 5;
    const ExactFigures one = RunFullCycle(eval, 1, HandSetup()), at5 = RunFullCycle(eval, 1, five);
    EXPECT_EQ(at5.totalBet, 5);
    EXPECT_NEAR(at5.features.lines, one.features.lines, 1e-9);
    EXPECT_NEAR(at5.features.wheel, one.features.wheel / 5, 1e-9);
    EXPECT_NEAR(at5.features.jackPots[0], one.features.jackPots[0] / 5, 1e-9);
}

void ExpectSameFeatures(const FeatureReturn& a, const FeatureReturn& b) {
    EXPECT_DOUBLE_EQ(a.lines, b.lines);
    EXPECT_DOUBLE_EQ(a.scatters, b.scatters);
    EXPECT_DOUBLE_EQ(a.wheel, b.wheel);
    for (int i = 0; i < 3; ++i) EXPECT_DOUBLE_EQ(a.jackPots[i], b.jackPots[i]) << "pool " << i;
    EXPECT_DOUBLE_EQ(a.freeSpins, b.freeSpins);
    EXPECT_DOUBLE_EQ(a.total, b.total);
    EXPECT_DOUBLE_EQ(a.levelRewardCoins, b.levelRewardCoins);
}

// One cycle's tally gives the features of the cycle at any other line bet: pays that scale
// or not, Const and Percent pools, level progress with and without the line bet, a cycle at
// another bet than 1 to start from, and a machine of several lines with multipliers.
TEST(FeatureReturn, OneCycleGivesEveryOtherLineBet) {
    struct Case {
        const char* name;
        TinyMachine machine;
        int from;
        void (*change)(TinyMachine&, CycleSetup&);
    };
    Case cases[] = {
        {"wheel, pool, bar by the bet", HandCounted(), 1, [](TinyMachine&, CycleSetup&) {}},
        {"pays not by the bet", HandCounted(), 1,
         [](TinyMachine& m, CycleSetup&) { m.settings.useLineBetMultiplier = false; }},
        {"percent pool, bar not by the bet, from 3", HandCounted(), 3,
         [](TinyMachine& m, CycleSetup& c) {
             m.settings.jackPotIncType = JackPotIncType::Percent;
             m.settings.jackPotIncValue = 3;
             m.settings.useLineBetProgressMultiplier = false;
             c.player.miniStart = 1001;
         }},
        {"lines, multipliers, three pools, from 2", toolstest::ThreeReels(3), 2,
         [](TinyMachine& m, CycleSetup& c) {
             m.settings.loseSpinLevelProgress = 7;
             m.settings.winSpinLevelProgress = 3.5f;
             c.player.levelUpReward = 250;
         }},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.name);
        CycleSetup setup = HandSetup();
        c.machine.settings.useLineBetFreeSpinMultiplier = false;
        c.change(c.machine, setup);
        const FastEval eval(c.machine.Setup());
        setup.lineBet = c.from;
        const FullCycleTally tally = RunFullCycleTally(eval, 2, setup);
        for (int bet : {1, 2, 7, 20}) {
            SCOPED_TRACE(bet);
            CycleSetup at = setup;
            at.lineBet = bet;
            const ExactFigures cycle = RunFullCycle(eval, 2, at);
            const std::optional<FeatureReturn> f = tally.FeaturesAtLineBet(bet);
            ASSERT_TRUE(f);
            ExpectSameFeatures(*f, cycle.features);
            ASSERT_TRUE(cycle.returnTotal);
        }
    }
}

// Where a bet's sums do not follow from one cycle's, it has none: free spins that grow with
// the bet, and a win that the int range stops at that bet (but not below it).
TEST(FeatureReturn, ABetThatOneCycleCannotGiveHasNoFeatures) {
    TinyMachine grows = HandCounted();
    const FastEval growsEval(grows.Setup());
    const FullCycleTally freeSpins = RunFullCycleTally(growsEval, 1, HandSetup());
    EXPECT_FALSE(freeSpins.FeaturesAtLineBet(2));
    ASSERT_TRUE(freeSpins.FeaturesAtLineBet(1));
    ExpectSameFeatures(*freeSpins.FeaturesAtLineBet(1), RunFullCycle(growsEval, 1, HandSetup()).features);

    // A A A pays 200,000,000 coins and the wheel at most 4: at line bet 10 the spin wins
    // 2,000,000,004, at 11 it would be above the int range.
    TinyMachine big = HandCounted();
    big.settings.useLineBetFreeSpinMultiplier = false;
    big.def.payTable[0].pay = 200'000'000;
    const FastEval bigEval(big.Setup());
    const FullCycleTally tally = RunFullCycleTally(bigEval, 1, HandSetup());
    CycleSetup ten = HandSetup();
    ten.lineBet = 10;
    ASSERT_TRUE(tally.FeaturesAtLineBet(10));
    ExpectSameFeatures(*tally.FeaturesAtLineBet(10), RunFullCycle(bigEval, 1, ten).features);
    for (int bet : {11, 20}) EXPECT_FALSE(tally.FeaturesAtLineBet(bet)) << bet;
    // From the high bet back down: that cycle's wins were already stopped at the range.
    CycleSetup twenty = HandSetup();
    twenty.lineBet = 20;
    EXPECT_FALSE(RunFullCycleTally(bigEval, 1, twenty).FeaturesAtLineBet(1));
}

TEST(FeatureReturn, SimulatorPlaysTheSameFeatures) {
    TinyMachine m = HandCounted();
    const FastEval eval(m.Setup());
    const ExactFigures exact = RunFullCycle(eval, 1, HandSetup());
    SimOptions o;
    o.spins = 200000;
    o.seed = 11;
    o.threads = 2;
    o.wheel = HandSetup().wheel;
    o.player = HandSetup().player;
    const SimResult sim = Simulate(eval, o);
    const FeatureReturn& s = sim.features;
    const FeatureReturn& e = exact.features;
    EXPECT_NEAR(s.lines, e.lines, 1.5);
    EXPECT_NEAR(s.scatters, e.scatters, 1.0);
    EXPECT_NEAR(s.wheel, e.wheel, 0.5);
    EXPECT_NEAR(s.freeSpins, e.freeSpins, 2.0);
    EXPECT_NEAR(s.jackPots[0], e.jackPots[0], 1.0);
    EXPECT_NEAR(s.total, e.total, 4 * sim.ci95 / 1.96);
    EXPECT_NEAR(s.levelRewardCoins, e.levelRewardCoins, 0.1);
    EXPECT_NEAR(static_cast<double>(sim.wheels) / (sim.spins + sim.freeSpinsPlayed), 1.0 / 12, 0.003);
}

TEST(FeatureReturn, ChunksGiveTheSameFiguresOnAnyNumberOfThreads) {
    TinyMachine m = toolstest::ThreeReels(3);
    const FastEval eval(m.Setup());
    SimOptions o;
    o.spins = 3 * kSimChunk + 1234; // a short last chunk
    o.seed = 77;
    o.player.miniStart = 50;
    o.threads = 1;
    const SimResult one = Simulate(eval, o);
    for (int threads : {2, 5}) {
        o.threads = threads;
        const SimResult r = Simulate(eval, o);
        EXPECT_EQ(r.totalWon, one.totalWon) << threads;
        EXPECT_EQ(r.jackPotWon, one.jackPotWon) << threads;
        EXPECT_EQ(r.jackPots, one.jackPots) << threads;
        EXPECT_EQ(r.freeSpinsPlayed, one.freeSpinsPlayed) << threads;
        EXPECT_EQ(r.ci95, one.ci95) << threads;
        EXPECT_EQ(r.features.levelRewardCoins, one.features.levelRewardCoins) << threads;
    }
    EXPECT_EQ(one.chunks, 4u);
    EXPECT_EQ(one.spins, o.spins);
}

TEST(FeatureReturn, PartsOfTheCycleAddUpToTheWhole) {
    // What processes do: each walks every third work item, the packed tallies are added.
    TinyMachine m = toolstest::ThreeReels(-1);
    const FastEval eval(m.Setup());
    const ExactFigures whole = RunFullCycle(eval, 2, HandSetup());
    CycleSetup part = HandSetup();
    part.parts = 3;
    FullCycleTally merged = RunFullCycleTally(eval, 1, part).Empty();
    for (part.part = 0; part.part < 3; ++part.part) merged.MergePacked(RunFullCycleTally(eval, 2, part).Pack());
    const ExactFigures f = merged.Figures();
    EXPECT_EQ(f.combinations, whole.combinations);
    EXPECT_EQ(f.features.total, whole.features.total);
    EXPECT_EQ(f.features.levelRewardCoins, whole.features.levelRewardCoins);
    EXPECT_EQ(f.standardDeviation, whole.standardDeviation);
    EXPECT_EQ(f.maxWinOdds, whole.maxWinOdds);
    EXPECT_EQ(f.jackPotProbability, whole.jackPotProbability);
    ASSERT_EQ(f.distribution.size(), whole.distribution.size());
    for (size_t i = 0; i < f.distribution.size(); ++i) EXPECT_EQ(f.distribution[i].spins, whole.distribution[i].spins);
}

TEST(FeatureReturn, AStopRequestEndsTheRunWithTheChunksDone) {
    TinyMachine m = toolstest::ThreeReels(3);
    const FastEval eval(m.Setup());
    std::atomic<bool> cancel{true};
    SimOptions o;
    o.spins = 100 * kSimChunk;
    o.seed = 1;
    o.cancel = &cancel;
    const SimResult r = Simulate(eval, o);
    EXPECT_TRUE(r.cancelled);
    EXPECT_LT(r.spins, o.spins);
    EXPECT_EQ(r.spins % kSimChunk, 0u);
}

TEST(LevelReward, FollowsTheBarStepByStep) {
    // 60% a spin: the second spin reaches 120, pays one level and drops the 20 above it.
    EXPECT_DOUBLE_EQ(LevelRewardPerSpin({{60, 1.0, false}}, 100), 50.0);
    // 250% a spin: two levels a spin, the half level dropped.
    EXPECT_DOUBLE_EQ(LevelRewardPerSpin({{250, 1.0, false}}, 10), 20.0);
    // A hook adds a level after its step: half the spins level up at once, the others
    // move the bar 50%.
    const double rate = LevelRewardPerSpin({{50, 0.5, false}, {0, 0.5, true}}, 1);
    // From 0: hook (1 level, 1 spin) or 50 then (hook: 1 level; 50: 1 level) -> levels 1,
    // spins 1 + 0.5 * 1 = 1.5.
    EXPECT_NEAR(rate, 1.0 / 1.5, 1e-12);
    EXPECT_EQ(LevelRewardPerSpin({{0, 1.0, false}}, 100), 0.0);
}

} // namespace
