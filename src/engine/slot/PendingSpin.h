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
    // The record written by ToText; nullopt with `error` for anything else.
    static std::optional<PendingSpin> Parse(std::string_view text, std::string& error);
    bool operator==(const PendingSpin&) const = default;
};

} // namespace Zorvan
