#pragma once
// The exact figures of a machine over its full cycle: every combination of stops, with all
// lines in play and line bet 1, evaluated by the game's rules (through FastEval's tables).
// Combinations past a reel where no line can win any more are counted together by their
// scatter and jackpot counts, which is exact and much faster than visiting each one.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/payout/FastEval.h"
#include "engine/payout/WorkerThreads.h"

namespace Zorvan {

// One row of the win distribution: wins from `from` (exclusive, except for the zero row)
// up to `to` total bets (inclusive; none for the open end).
struct WinRange {
    std::string label;
    double from = 0;
    std::optional<double> to;
    double spins = 0; // percent of all spins
    double rtp = 0;   // percent of the return
};

struct ExactFigures {
    uint64_t combinations = 0;
    int totalBet = 0;                           // coins per spin: every line at line bet 1
    double rtp = 0;                             // percent of the total bet, lines and scatters
    double freeSpinsPerSpin = 0;                // free spins won per spin
    std::optional<double> rtpWithFreeSpins;     // rtp / (1 - freeSpinsPerSpin), when that is below 1
    double hitFrequency = 0;                    // percent of spins with a line or scatter win
    double standardDeviation = 0;               // of the win per spin, in total bets
    double maxWin = 0;                          // largest win of one combination, in total bets
    std::array<double, 3> jackPotProbability{}; // mini, maxi, mega per spin
    std::vector<WinRange> distribution;
    double seconds = 0;
    int threads = 0;
};

// Integer sums over evaluated combinations; identical however the work was split.
class FullCycleTally {
public:
    FullCycleTally(int totalBet, const SlotControllerSettings& settings);
    // Counts `n` combinations that all evaluate to `win`.
    void Add(const SpinWin& win, uint64_t n = 1);
    void Merge(const FullCycleTally& other);
    ExactFigures Figures() const;

private:
    static constexpr int kRanges = 6;
    int totalBet_;
    const SlotControllerSettings* settings_;
    uint64_t combinations_ = 0;
    uint64_t sumWin_ = 0;
    unsigned __int128 sumWin2_ = 0;
    uint64_t sumFreeSpins_ = 0;
    uint64_t hits_ = 0;
    std::array<uint64_t, 3> jackPots_{};
    uint64_t maxWin_ = 0;
    std::array<uint64_t, kRanges> rangeSpins_{};
    std::array<uint64_t, kRanges> rangeWin_{};
};

// The full cycle of `eval`'s machine on `threads` threads (0: one per core).
ExactFigures RunFullCycle(const FastEval& eval, int threads, const ProgressFn& progress = {});

} // namespace Zorvan
