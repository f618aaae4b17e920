#pragma once
// The money rules of one spin, in one place: what a spin costs, and once the window has been
// evaluated, what it pays (jackpot pool, line and scatter coins with their multipliers and
// line-bet scaling), how many free spins it adds, how the jackpot pools stand afterwards and
// how much level progress it brings. The spin routine of the game and the simulator both
// call these functions; they read and change nothing but their arguments. docs/payout.md
// shows how the spin routine applies the results.
#include "engine/MachineDef.h"
#include "engine/Settings.h"

namespace Zorvan {

// What the win evaluation reported for one spin: WinController's HasAnyWinn and totals.
struct SpinWin {
    bool anyWin = false;          // HasAnyWinn: a line, scatter or jackpot win
    bool lineWin = false;         // some line won
    bool scatterWin = false;      // the scatters won
    JackPotType jackPot = JackPotType::None;
    int coins = 0;                // GetWinCoins: line and scatter pays summed
    int payMultiplier = 1;        // GetPayMultiplier
    int freeSpins = 0;            // GetWinSpins
    int winningLines = 0;         // GetWinLinesCount

    bool operator==(const SpinWin&) const = default;
};

// The three progressive pools (current values, or their start values).
struct JackPotPools {
    int mini = 0;
    int maxi = 0;
    int mega = 0;

    int& operator[](JackPotType type);
    int operator[](JackPotType type) const;
    bool operator==(const JackPotPools&) const = default;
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
    int jackPotCoins = 0;   // the pool paid out (never multiplied)
    int winCoins = 0;       // line and scatter coins: sum x multiplier (x line bet)
    bool bigWin = false;    // winCoins > 0 and at least MinWin
    int freeSpinsWon = 0;   // free spins to add (x line bet when so configured)
    JackPotPools pools;     // the pools after the pay-out and this spin's growth
    float levelProgress = 0.0f; // level progress to add (percent of a level)

    // Everything credited: jackpot plus win coins, kept within the int range.
    int Coins() const;
};

// How a spin request is paid for.
enum class SpinCharge {
    NoLines,    // refused: "Please select a any line."
    NoCredit,   // refused: "You don't have enough credit."
    FreeSpin,   // one free spin is used
    Bet,        // the total bet is taken from the coins
};

// A free spin is used before coins; without a selected line nothing is charged at all.
SpinCharge ChooseCharge(int selectedLines, int freeSpins, int coins, int totalBet);

// Line and scatter coins of a win: coins x multiplier, x line bet when useLineBetMultiplier
// is on; kept within the int range.
int WinCoins(int coins, int payMultiplier, int lineBet, const SlotControllerSettings& settings);

// Each enabled pool grows by jackPotIncValue (Const) or by trunc(start x value / 100) in
// single precision (Percent); the result stays within the int range.
JackPotPools GrowJackPotPools(const JackPotPools& pools, const JackPotPools& starts,
                              const SlotControllerSettings& settings);

// The pay-out of one evaluated spin, with or without a win.
SpinPayout SettleSpin(const SpinWin& win, const SpinPlayerValues& player, const SlotControllerSettings& settings);

} // namespace Zorvan
