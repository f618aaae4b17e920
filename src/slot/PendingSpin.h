#pragma once
// The record of a spin that has been charged and not yet fully paid, kept in the preference
// store under "zv_slot_pending" so that a spin cut short by a crash, a kill or a power cut is
// finished at the next start instead of lost. The charge and the record are one durable
// step; each payment moves `paid` on in the same step as its coins; the last one removes it.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Zorvan {

struct PendingSpin {
    static constexpr std::string_view kKey = "zv_slot_pending"; // string: the record as JSON

    // How far the pay-out got, in the spin routine's order; each stage includes the ones before.
    enum Paid : int {
        Nothing = 0,   // charged; the reels turn, nothing paid yet
        JackPot = 1,   // the jackpot pool (if any) credited and emptied
        WinCoins = 2,  // line and scatter coins credited
        FreeSpins = 3, // free spins added and the pools grown; only level progress is left
    };

    std::string machine;    // the machine's name
    int lineBet = 1;        // coins per line at the charge
    std::vector<int> lines; // the selected line numbers (1-based)
    std::vector<int> stops; // every reel's stop, in reel order
    bool freeSpin = false;  // paid with a free spin, not with coins
    int paid = Nothing;
    int won = 0; // coins the payments so far have credited

    std::string ToText() const;
    // The same text written into `out`, whose storage is reused: rewriting the record at every
    // payment allocates nothing once `out` has held a record as long.
    void ToText(std::string& out) const;
    // The record written by ToText; nullopt with `error` for anything else.
    static std::optional<PendingSpin> Parse(std::string_view text, std::string& error);
    bool operator==(const PendingSpin&) const = default;
};

// Free spins won and not yet played, kept under "zv_slot_freespins": written in the step that
// awards them and in the step that charges each one, so that a run cut short leaves exactly
// the free spins its player still had. The next start plays them out (SpinRecall.h) at the
// line bet and lines of the spin that won them.
struct OwedFreeSpins {
    static constexpr std::string_view kKey = "zv_slot_freespins"; // string: the record as JSON

    std::string machine;    // the machine they were won on
    int lineBet = 1;        // coins per line of the spin that won them
    std::vector<int> lines; // its selected line numbers (1-based)
    int count = 0;          // free spins left to play

    std::string ToText() const;
    static std::optional<OwedFreeSpins> Parse(std::string_view text, std::string& error);
    bool operator==(const OwedFreeSpins&) const = default;
};

// A fortune wheel a spin has launched and not yet paid, kept under "zv_slot_wheel": written
// (not drawn yet) in the pay-out step of the spin that launches it, with its drawn sector and
// prize in one step before it turns, and removed in the step that pays the prize.
struct PendingWheel {
    static constexpr std::string_view kKey = "zv_slot_wheel"; // string: the record as JSON
    static constexpr int kNotDrawn = -1;

    std::string machine;    // the machine whose wheel it is
    int sector = kNotDrawn; // the sector it lands on, once drawn
    int coins = 0;          // that sector's prize, once drawn

    std::string ToText() const;
    static std::optional<PendingWheel> Parse(std::string_view text, std::string& error);
    bool operator==(const PendingWheel&) const = default;
};

} // namespace Zorvan
