// The Monte Carlo simulator: repeatable, on target against the exact figures, and playing
// the pay-out rules (line bet, free spins, jackpot pools) as the game does.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/payout/FullCycle.h"
#include "engine/payout/Simulator.h"
#include "support/ToolsFixture.h"

namespace {

using namespace Zorvan;
using toolstest::Entry;
using toolstest::TinyMachine;

TinyMachine NoJackPots() {
    TinyMachine m = toolstest::ThreeReels(3);
    m.settings.useMiniJacPot = m.settings.useMaxiJacPot = m.settings.useMegaJacPot = false;
    return m;
}

SimOptions Options(uint64_t spins, uint64_t seed, int threads = 1) {
    SimOptions o;
    o.spins = spins;
    o.seed = seed;
    o.threads = threads;
    return o;
}

TEST(Simulator, SameSeedAndThreadsGiveTheSameFigures) {
    TinyMachine m = toolstest::ThreeReels(3);
    const FastEval eval(m.Setup());
    const SimResult a = Simulate(eval, Options(30000, 5, 3));
    const SimResult b = Simulate(eval, Options(30000, 5, 3));
    EXPECT_EQ(a.totalWon, b.totalWon);
    EXPECT_EQ(a.freeSpinsPlayed, b.freeSpinsPlayed);
    EXPECT_EQ(a.jackPots, b.jackPots);
    EXPECT_EQ(a.rtp, b.rtp);
    EXPECT_EQ(a.ci95, b.ci95);
    EXPECT_EQ(a.spins, 30000u);
    EXPECT_EQ(a.threads, 3);
    EXPECT_EQ(a.seed, 5u);
    EXPECT_NE(Simulate(eval, Options(30000, 6, 3)).totalWon, a.totalWon);
}

TEST(Simulator, ReturnIsWithinFourStandardErrorsOfTheExactReturnWithFreeSpins) {
    TinyMachine m = NoJackPots();
    const FastEval eval(m.Setup());
    const ExactFigures exact = RunFullCycle(eval, 2);
    ASSERT_TRUE(exact.rtpWithFreeSpins);
    ASSERT_GT(exact.freeSpinsPerSpin, 0.05); // free spins matter here
    const SimResult sim = Simulate(eval, Options(200000, 20240601, 2));
    ASSERT_GT(sim.freeSpinsPlayed, 10000u);
    EXPECT_EQ(sim.jackPotWon, 0);
    EXPECT_EQ(sim.rtp, sim.rtpBase);
    const double standardError = sim.ci95 / 1.96;
    ASSERT_GT(standardError, 0);
    EXPECT_LT(std::abs(sim.rtp - *exact.rtpWithFreeSpins), 4 * standardError)
        << "simulated " << sim.rtp << " exact " << *exact.rtpWithFreeSpins << " se " << standardError;
    // Hits are counted over every spin played; each is a fresh window.
    EXPECT_LT(std::abs(sim.hitFrequency - exact.hitFrequency), 1.0);
}

TEST(Simulator, LineBetScalesCoinsAndOptionallyFreeSpins) {
    TinyMachine m = NoJackPots();
    m.settings.useLineBetFreeSpinMultiplier = false;
    const FastEval eval(m.Setup());
    SimOptions one = Options(20000, 9), three = Options(20000, 9);
    three.lineBet = 3;
    const SimResult r1 = Simulate(eval, one), r3 = Simulate(eval, three);
    // The same windows: every pay three times as high, the same free spins.
    EXPECT_EQ(r3.totalBet, 3 * r1.totalBet);
    EXPECT_EQ(r1.totalBet, 20000 * 7); // seven lines, free spins cost nothing
    EXPECT_EQ(r3.totalWon, 3 * r1.totalWon);
    EXPECT_EQ(r3.freeSpinsPlayed, r1.freeSpinsPlayed);
    EXPECT_EQ(r3.rtp, r1.rtp);

    m.settings.useLineBetFreeSpinMultiplier = true;
    const FastEval scaled(m.Setup());
    EXPECT_GT(Simulate(scaled, three).freeSpinsPlayed, 2 * r1.freeSpinsPlayed);
}

TEST(Simulator, PaysThePoolAndRegrowsItInTheSameSpin) {
    // Every window is A A A: ten coins on the line and the mini jackpot.
    TinyMachine m(2);
    m.def.jp_symbol_id = 0;
    m.def.payTable = {Entry({0, 0, 0}, 10)};
    m.strips = {{0}, {0}, {0}};
    m.rows = {1, 1, 1};
    m.lines = {{1, 1, 1}};
    m.settings.useMiniJacPot = true;
    m.settings.miniJackPotCount = 3;
    m.settings.jackPotIncValue = 2;
    const FastEval eval(m.Setup());
    SimOptions o = Options(100, 1);
    o.player.miniStart = 10;
    const SimResult r = Simulate(eval, o);
    EXPECT_EQ(r.jackPots[0], 100u);
    // The start value once, then each spin what the spin before put back.
    EXPECT_EQ(r.jackPotWon, 10 + 99 * 2);
    EXPECT_EQ(r.totalWon, 100 * 10 + r.jackPotWon);
    EXPECT_DOUBLE_EQ(r.rtpBase, 1000.0);
}

TEST(Simulator, EndsFreeSpinChainsThatNeverEndAtTheCap) {
    // Every window pays one more free spin than it uses.
    TinyMachine m(2);
    m.def.payTable = {Entry({0, -1, -1}, 1, 2)};
    m.strips = {{0}, {0, 1}, {1}};
    m.rows = {1, 1, 1};
    m.lines = {{1, 1, 1}};
    const FastEval eval(m.Setup());
    ASSERT_GE(eval.ExpectedFreeSpins(), 1.0);
    SimOptions o = Options(50, 3);
    o.freeSpinCap = 40;
    const SimResult r = Simulate(eval, o);
    EXPECT_EQ(r.cappedChains, 50u);
    EXPECT_EQ(r.freeSpinCap, 40u);
    EXPECT_EQ(r.freeSpinsPlayed, 50u * 40u);
    EXPECT_EQ(r.totalBet, 50);
}

TEST(SimRandom, DrawsEveryValueBelowTheBoundAboutEquallyOften) {
    SimRandom rng(42);
    std::vector<int> counts(6, 0);
    for (int i = 0; i < 60000; ++i) {
        const uint64_t v = rng.Below(6);
        ASSERT_LT(v, 6u);
        ++counts[v];
    }
    for (int c : counts) EXPECT_NEAR(c, 10000, 400);
    EXPECT_EQ(rng.Below(1), 0u);
}

} // namespace
