#pragma once
// The money rules of one spin, in one place: what a spin costs, and once the window has been
// evaluated, what it pays (jackpot pool, line and scatter coins with their multipliers and
// line-bet scaling), how many free spins it adds, how the jackpot pools stand afterwards and
// how much level progress it brings. The rule book (SpinEvaluator.h, which the game's spin
// calls) and the simulator both settle with these functions (inline: the simulator calls
// them millions of times a second); they read and change nothing but their arguments.
// docs/payout.md shows how the spin routine applies the results.
#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>

#include "engine/machine/MachineDef.h"
#include "engine/machine/Settings.h"
#include "engine/rules/JackPotPools.h"

namespace Zorvan {

// The totals of one spin's wins (EvaluateSpin's, which WinController's HasAnyWinn and
// getters report).
struct SpinWin {
    bool anyWin = false;     // HasAnyWinn: a line, scatter or jackpot win
    bool lineWin = false;    // some line won
    bool scatterWin = false; // the scatters won
    JackPotType jackPot = JackPotType::None;
    int coins = 0;         // GetWinCoins: line and scatter pays summed
    int payMultiplier = 1; // GetPayMultiplier
    int freeSpins = 0;     // GetWinSpins
    int winningLines = 0;  // GetWinLinesCount

    bool operator==(const SpinWin&) const = default;
};

// The player's values a spin's pay-out depends on (SlotPlayer's LineBet, pools, MinWin).
struct SpinPlayerValues {
    int lineBet = 1;
    JackPotPools pools;      // MiniJackPot, MaxiJackPot, MegaJackPot before the spin pays
    JackPotPools poolStarts; // MiniJackPotStart, ... : the base of Percent growth
    int minWin = 5000;       // MinWin: smallest big win
};

// What one spin brings, to be applied to the player in the spin routine's order.
struct SpinPayout {
    JackPotType jackPotPaid = JackPotType::None; // tier paid; None also when its pool was empty
    int jackPotCoins = 0;                        // the pool paid out (never multiplied)
    int winCoins = 0;                            // line and scatter coins: sum x multiplier (x line bet)
    bool bigWin = false;                         // winCoins > 0 and at least MinWin
    int freeSpinsWon = 0;                        // free spins to add (x line bet when so configured)
    JackPotPools pools;                          // the pools after the pay-out and this spin's growth
    float levelProgress = 0.0f;                  // level progress to add (percent of a level)

    // Everything credited: jackpot plus win coins, kept within the int range.
    int Coins() const;
};

namespace SpinRulesDetail {
inline int ClampInt(int64_t v) { return static_cast<int>(std::clamp<int64_t>(v, INT_MIN, INT_MAX)); }
// a x b, stopping at the ends of the range instead of wrapping.
inline int64_t SatMul(int64_t a, int64_t b) {
    int64_t r = 0;
    if (__builtin_mul_overflow(a, b, &r)) return (a < 0) != (b < 0) ? INT64_MIN : INT64_MAX;
    return r;
}
} // namespace SpinRulesDetail

inline int SpinPayout::Coins() const { return SpinRulesDetail::ClampInt(int64_t{jackPotCoins} + winCoins); }

// How a spin request is paid for.
enum class SpinCharge {
    NoLines,  // refused: "Please select a any line."
    NoCredit, // refused: "You don't have enough credit."
    FreeSpin, // one free spin is used
    Bet,      // the total bet is taken from the coins
};

// A free spin is used before coins; without a selected line nothing is charged at all.
inline SpinCharge ChooseCharge(int selectedLines, int freeSpins, int coins, int totalBet) {
    if (selectedLines <= 0) return SpinCharge::NoLines;
    if (freeSpins > 0) return SpinCharge::FreeSpin;
    if (coins < totalBet) return SpinCharge::NoCredit;
    return SpinCharge::Bet;
}

// Line and scatter coins of a win: coins x multiplier, x line bet when useLineBetMultiplier
// is on; kept within the int range.
inline int WinCoins(int coins, int payMultiplier, int lineBet, const SlotControllerSettings& settings) {
    using namespace SpinRulesDetail;
    int64_t won = SatMul(coins, payMultiplier);
    if (settings.useLineBetMultiplier) won = SatMul(won, lineBet);
    return ClampInt(won);
}

// Each enabled pool grows by jackPotIncValue (Const) or by trunc(start x value / 100) in
// single precision (Percent); the result stays within the int range.
inline JackPotPools GrowJackPotPools(const JackPotPools& pools, const JackPotPools& starts,
                                     const SlotControllerSettings& settings) {
    JackPotPools grown = pools;
    auto grow = [&](bool on, JackPotType type) {
        if (!on) return;
        int64_t step = settings.jackPotIncValue;
        if (settings.jackPotIncType == JackPotIncType::Percent)
            step = static_cast<int64_t>(
                std::trunc(static_cast<float>(starts[type]) * static_cast<float>(settings.jackPotIncValue) / 100.0f));
        // A pool never drops below 0 (the player's setter clamps it the same way).
        grown[type] = std::max(SpinRulesDetail::ClampInt(int64_t{grown[type]} + step), 0);
    };
    grow(settings.useMiniJacPot, JackPotType::Mini);
    grow(settings.useMaxiJacPot, JackPotType::Maxi);
    grow(settings.useMegaJacPot, JackPotType::Mega);
    return grown;
}

// The pay-out of one evaluated spin, with or without a win.
inline SpinPayout SettleSpin(const SpinWin& win, const SpinPlayerValues& player,
                             const SlotControllerSettings& settings) {
    SpinPayout out;
    JackPotPools pools = player.pools;
    if (!win.anyWin) {
        out.pools = GrowJackPotPools(pools, player.poolStarts, settings);
        out.levelProgress = settings.loseSpinLevelProgress;
        return out;
    }
    if (win.jackPot != JackPotType::None && pools[win.jackPot] > 0) {
        out.jackPotPaid = win.jackPot;
        out.jackPotCoins = pools[win.jackPot];
        pools[win.jackPot] = 0; // the pool restarts from 0, not from its start value
    }
    out.winCoins = WinCoins(win.coins, win.payMultiplier, player.lineBet, settings);
    out.bigWin = out.winCoins > 0 && out.winCoins >= player.minWin;
    int64_t spins = win.freeSpins;
    if (settings.useLineBetFreeSpinMultiplier) spins = SpinRulesDetail::SatMul(spins, player.lineBet);
    out.freeSpinsWon = SpinRulesDetail::ClampInt(spins);
    out.pools = GrowJackPotPools(pools, player.poolStarts, settings);
    float progress = settings.winSpinLevelProgress * static_cast<float>(win.winningLines);
    if (settings.useLineBetProgressMultiplier) progress *= static_cast<float>(player.lineBet);
    out.levelProgress = progress;
    return out;
}

} // namespace Zorvan
