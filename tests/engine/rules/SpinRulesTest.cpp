// The pay-out rules of one spin: charge, multipliers, line-bet scaling, jackpot pools and
// level progress.
#include <gtest/gtest.h>

#include <climits>

#include "engine/rules/SpinRules.h"

namespace {

using namespace Zorvan;

// Hand-made spin results and player values go through SettleSpin, ChooseCharge and
// GrowJackPotPools, and the returned values are compared with worked numbers. LineWin and Player
// fill the two inputs of SettleSpin, and the settings are built in each test that needs them, so
// no state passes between tests. Several tests settle the same win twice with one switch turned
// off, so the difference between the two results shows what that switch scales.
SpinWin LineWin(int coins, int mult, int freeSpins = 0, int lines = 1) {
    SpinWin w;
    w.anyWin = true;
    w.lineWin = lines > 0;
    w.coins = coins;
    w.payMultiplier = mult;
    w.freeSpins = freeSpins;
    w.winningLines = lines;
    return w;
}

// The default pools equal their start values. A test that must tell the current pool from its
// start value passes its own pools.
SpinPlayerValues Player(int lineBet, JackPotPools pools = {10, 20, 1000}) {
    SpinPlayerValues p;
    p.lineBet = lineBet;
    p.pools = pools;
    p.poolStarts = {10, 20, 1000};
    p.minWin = 100;
    return p;
}

struct ChargeCase {
    int lines, freeSpins, coins, totalBet;
    SpinCharge expected;
};

class Charge : public ::testing::TestWithParam<ChargeCase> {};

TEST_P(Charge, FreeSpinBeforeCoinsAndNothingWithoutLines) {
    const ChargeCase& c = GetParam();
    EXPECT_EQ(ChooseCharge(c.lines, c.freeSpins, c.coins, c.totalBet), c.expected);
}

// No lines refuses the spin even with five free spins and 1000 coins. A free spin is used with no
// coins at all. Credit equal to the bet is enough: 30 of 30 is a bet, 29 of 30 is not.
INSTANTIATE_TEST_SUITE_P(Requests, Charge,
                         ::testing::Values(ChargeCase{0, 5, 1000, 10, SpinCharge::NoLines},
                                           ChargeCase{3, 2, 0, 30, SpinCharge::FreeSpin},
                                           ChargeCase{3, 0, 29, 30, SpinCharge::NoCredit},
                                           ChargeCase{3, 0, 30, 30, SpinCharge::Bet}));

TEST(SettleSpin, MultiplierAppliesToTheSumThenTheLineBet) {
    // Lines paying 5 and 10 with multipliers 2 and 1, line bet 3.
    SlotControllerSettings s;
    // 15 * 2 * 3 = 90. Multiplying each line by its own multiplier first would give (5 * 2 + 10 *
    // 1) * 3 = 60.
    EXPECT_EQ(SettleSpin(LineWin(15, 2, 0, 2), Player(3), s).winCoins, 90);
    s.useLineBetMultiplier = false;
    EXPECT_EQ(SettleSpin(LineWin(15, 2, 0, 2), Player(3), s).winCoins, 30);
}

TEST(SettleSpin, FreeSpinsScaleWithTheLineBetWhenSet) {
    SpinWin scatter;
    scatter.anyWin = scatter.scatterWin = true;
    scatter.freeSpins = 5;
    SlotControllerSettings s;
    EXPECT_EQ(SettleSpin(scatter, Player(2), s).freeSpinsWon, 10);
    s.useLineBetFreeSpinMultiplier = false;
    EXPECT_EQ(SettleSpin(scatter, Player(2), s).freeSpinsWon, 5);
}

TEST(SettleSpin, BigWinFromMinWinOn) {
    SlotControllerSettings s;
    EXPECT_TRUE(SettleSpin(LineWin(100, 1), Player(1), s).bigWin); // exactly MinWin
    EXPECT_FALSE(SettleSpin(LineWin(99, 1), Player(1), s).bigWin);
    SpinPlayerValues zeroMin = Player(1);
    zeroMin.minWin = 0;
    // Zero coins do reach a minimum of zero, so the comparison alone would report a big win here.
    EXPECT_FALSE(SettleSpin(LineWin(0, 1), zeroMin, s).bigWin); // no coins, no big win
}

TEST(SettleSpin, JackpotPaysThePoolWhichRestartsFromZeroPlusThisSpinsGrowth) {
    SlotControllerSettings s;
    s.useMiniJacPot = s.useMaxiJacPot = s.useMegaJacPot = true;
    s.jackPotIncValue = 3;
    SpinWin w;
    w.anyWin = true;
    w.jackPot = JackPotType::Maxi;
    const SpinPayout p = SettleSpin(w, Player(5, {10, 40, 1000}), s);
    EXPECT_EQ(p.jackPotPaid, JackPotType::Maxi);
    EXPECT_EQ(p.jackPotCoins, 40); // never multiplied by line bet or multiplier
    // The paid maxi pool goes from 40 to 0 and then grows by 3; it does not return to its start
    // value of 20. The other two pools grow by the same 3 in the same spin.
    EXPECT_EQ(p.pools, (JackPotPools{13, 3, 1003}));
    EXPECT_EQ(p.Coins(), 40);
}

TEST(SettleSpin, EmptyPoolPaysNothing) {
    SlotControllerSettings s;
    s.useMegaJacPot = true;
    SpinWin w;
    w.anyWin = true;
    w.jackPot = JackPotType::Mega;
    const SpinPayout p = SettleSpin(w, Player(1, {10, 20, 0}), s);
    EXPECT_EQ(p.jackPotPaid, JackPotType::None);
    EXPECT_EQ(p.jackPotCoins, 0);
    // The jackpot is not reported as paid, yet the pool still grows by the default step of 1. It
    // is not refilled to its start value of 1000.
    EXPECT_EQ(p.pools.mega, 1);
}

struct GrowthCase {
    JackPotIncType type;
    int value;
    JackPotPools expected;
};

class PoolGrowth : public ::testing::TestWithParam<GrowthCase> {};

TEST_P(PoolGrowth, ByConstOrPercentOfTheStartValue) {
    SlotControllerSettings s;
    s.useMiniJacPot = s.useMegaJacPot = true; // maxi stays
    s.jackPotIncType = GetParam().type;
    s.jackPotIncValue = GetParam().value;
    // All pools stand at 5, away from their start values, so a percentage taken of the current
    // pool would give a different mega result.
    EXPECT_EQ(GrowJackPotPools({5, 5, 5}, {10, 20, 1000}, s), GetParam().expected);
}

// At 15 percent, mini gains 1.5 cut to 1 and goes from 5 to 6, while mega gains 150 and reaches
// 155. Maxi would gain 3 if its switch were on.
INSTANTIATE_TEST_SUITE_P(Types, PoolGrowth,
                         ::testing::Values(GrowthCase{JackPotIncType::Const, 2, {7, 5, 7}},
                                           // 1% of 1000 is 10; 1% of 10 truncates to 0.
                                           GrowthCase{JackPotIncType::Percent, 1, {5, 5, 15}},
                                           GrowthCase{JackPotIncType::Percent, 15, {6, 5, 155}}));

TEST(SettleSpin, NoWinGrowsThePoolsAndAddsTheLoseProgressUnscaled) {
    SlotControllerSettings s;
    s.useMiniJacPot = true;
    s.loseSpinLevelProgress = 0.5f;
    // A line bet of 7 would turn 0.5 into 3.5 if lost spins were scaled like won ones.
    const SpinPayout p = SettleSpin(SpinWin{}, Player(7), s);
    EXPECT_EQ(p.Coins(), 0);
    EXPECT_EQ(p.freeSpinsWon, 0);
    EXPECT_EQ(p.pools.mini, 11);
    EXPECT_FLOAT_EQ(p.levelProgress, 0.5f);
}

TEST(SettleSpin, WinProgressPerWinningLineTimesLineBet) {
    SlotControllerSettings s;
    s.winSpinLevelProgress = 2.0f;
    // 2.0 for each of 3 winning lines, times line bet 4, is 24; without the line bet it is 6.
    EXPECT_FLOAT_EQ(SettleSpin(LineWin(10, 1, 0, 3), Player(4), s).levelProgress, 24.0f);
    s.useLineBetProgressMultiplier = false;
    EXPECT_FLOAT_EQ(SettleSpin(LineWin(10, 1, 0, 3), Player(4), s).levelProgress, 6.0f);
    // A scatter-only win has no winning line and brings no progress.
    SpinWin scatter;
    scatter.anyWin = scatter.scatterWin = true;
    EXPECT_FLOAT_EQ(SettleSpin(scatter, Player(4), s).levelProgress, 0.0f);
}

TEST(SettleSpin, HugeWinsStopAtTheIntRangeInsteadOfTurningNegative) {
    SlotControllerSettings s;
    s.useMegaJacPot = true;
    s.jackPotIncValue = 5;
    EXPECT_EQ(SettleSpin(LineWin(INT_MAX / 2, 3), Player(20), s).winCoins, INT_MAX);
    EXPECT_EQ(SettleSpin(LineWin(0, 1, INT_MAX), Player(20), s).freeSpinsWon, INT_MAX);
    // Constant growth does not need the start values, so they are left empty. The step of 5 would
    // pass the limit by 4.
    EXPECT_EQ(GrowJackPotPools({0, 0, INT_MAX - 1}, {}, s).mega, INT_MAX);
    // Each part fits an int, but their sum does not, so Coins() has to limit the addition as well.
    SpinPayout both;
    both.jackPotCoins = INT_MAX;
    both.winCoins = 10;
    EXPECT_EQ(both.Coins(), INT_MAX);
}

} // namespace
