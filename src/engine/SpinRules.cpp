/*
 * Turns an evaluated spin into coins, free spins, pool values and level progress, and picks how a
 * spin request is charged. SettleSpin runs the pay-out: on a win it empties the jackpot pool that
 * was hit, scales coins and free spins, then has GrowJackPotPools raise the enabled pools.
 * Products and sums are formed in 64 bits and narrowed by ClampInt, so large values stop at the
 * int limits. No state is kept between calls.
 */
#include "engine/SpinRules.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>

namespace Zorvan {

namespace {

int ClampInt(int64_t v) {
    if (v > INT_MAX) return INT_MAX;
    if (v < INT_MIN) return INT_MIN;
    return static_cast<int>(v);
}

// a x b, stopping at the ends of the int range instead of wrapping.
int64_t SatMul(int64_t a, int64_t b) {
    int64_t r = 0;
    // On overflow r holds a wrapped product, so the limit is chosen from the operands' signs.
    if (__builtin_mul_overflow(a, b, &r)) return (a < 0) != (b < 0) ? INT64_MIN : INT64_MAX;
    return r;
}

} // namespace

int& JackPotPools::operator[](JackPotType type) {
    switch (type) {
    case JackPotType::Mini: return mini;
    case JackPotType::Maxi: return maxi;
    default: return mega;
    }
}

int JackPotPools::operator[](JackPotType type) const { return const_cast<JackPotPools&>(*this)[type]; }

int SpinPayout::Coins() const { return ClampInt(int64_t{jackPotCoins} + winCoins); }

SpinCharge ChooseCharge(int selectedLines, int freeSpins, int coins, int totalBet) {
    if (selectedLines <= 0) return SpinCharge::NoLines;
    if (freeSpins > 0) return SpinCharge::FreeSpin;
    if (coins < totalBet) return SpinCharge::NoCredit;
    return SpinCharge::Bet;
}

int WinCoins(int coins, int payMultiplier, int lineBet, const SlotControllerSettings& settings) {
    int64_t won = SatMul(coins, payMultiplier);
    if (settings.useLineBetMultiplier) won = SatMul(won, lineBet);
    return ClampInt(won);
}

JackPotPools GrowJackPotPools(const JackPotPools& pools, const JackPotPools& starts,
                              const SlotControllerSettings& settings) {
    JackPotPools grown = pools;
    auto grow = [&](bool on, JackPotType type) {
        if (!on) return;
        int64_t step = settings.jackPotIncValue;
        // The step is a share of the start value, so growth does not compound: start 1000 at 3
        // percent adds 30, while start 20 gives 0.6, which truncates to 0.
        if (settings.jackPotIncType == JackPotIncType::Percent)
            step = static_cast<int64_t>(std::trunc(static_cast<float>(starts[type]) *
                                                   static_cast<float>(settings.jackPotIncValue) / 100.0f));
        // A pool never drops below 0 (the player's setter clamps it the same way).
        grown[type] = std::max(ClampInt(int64_t{grown[type]} + step), 0);
    };
    grow(settings.useMiniJacPot, JackPotType::Mini);
    grow(settings.useMaxiJacPot, JackPotType::Maxi);
    grow(settings.useMegaJacPot, JackPotType::Mega);
    return grown;
}

SpinPayout SettleSpin(const SpinWin& win, const SpinPlayerValues& player, const SlotControllerSettings& settings) {
    SpinPayout out;
    JackPotPools pools = player.pools;
    if (!win.anyWin) {
        out.pools = GrowJackPotPools(pools, player.poolStarts, settings);
        out.levelProgress = settings.loseSpinLevelProgress;
        return out;
    }

    // None has to be ruled out first, because the pool lookup falls through to mega for it.
    if (win.jackPot != JackPotType::None && pools[win.jackPot] > 0) {
        out.jackPotPaid = win.jackPot;
        out.jackPotCoins = pools[win.jackPot];
        pools[win.jackPot] = 0; // the pool restarts from 0, not from its start value
    }
    out.winCoins = WinCoins(win.coins, win.payMultiplier, player.lineBet, settings);
    // Jackpot coins do not count here, and the zero test keeps a win without line or scatter coins
    // from being big when minWin is 0.
    out.bigWin = out.winCoins > 0 && out.winCoins >= player.minWin;

    int64_t spins = win.freeSpins;
    if (settings.useLineBetFreeSpinMultiplier) spins = SatMul(spins, player.lineBet);
    out.freeSpinsWon = ClampInt(spins);

    // Growth follows the pay-out: with a Const step of 5, an enabled mega pool of 1200 pays 1200
    // and ends at 5.
    out.pools = GrowJackPotPools(pools, player.poolStarts, settings);
    float progress = settings.winSpinLevelProgress * static_cast<float>(win.winningLines);
    if (settings.useLineBetProgressMultiplier) progress *= static_cast<float>(player.lineBet);
    out.levelProgress = progress;
    return out;
}

} // namespace Zorvan
