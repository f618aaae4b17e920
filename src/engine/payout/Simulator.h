#pragma once
// Monte Carlo play of a machine: paid spins with the game's rules (charge, evaluation,
// multipliers, line-bet scaling, free spins played at no charge, jackpot pools paid and
// grown), without animation and never refused for credit. Each thread plays its share of
// the paid spins as a player of its own, from its own seed, so a seed and a thread count
// always give the same figures.
#include <array>
#include <cstdint>

#include "engine/machine/GameSettings.h"
#include "engine/payout/FastEval.h"
#include "engine/payout/WorkerThreads.h"

namespace Zorvan {

struct SimOptions {
    uint64_t spins = 0; // paid spins
    uint64_t seed = 0;
    int threads = 1;
    int lineBet = 1;
    // A chain of free spins ends after this many; the spins still pending are dropped and
    // the chain is counted as capped. Keeps machines whose free spins never end from hanging.
    uint64_t freeSpinCap = 1000;
    SlotPlayerSettings player; // pool start values and MinWin
};

struct SimResult {
    uint64_t spins = 0; // paid spins
    uint64_t freeSpinsPlayed = 0;
    int lines = 0;
    int lineBet = 1;
    int64_t totalBet = 0;
    int64_t totalWon = 0; // everything credited, jackpots included
    int64_t jackPotWon = 0;
    double rtp = 0;                     // percent of totalBet, jackpots included
    double rtpBase = 0;                 // jackpots excluded
    double hitFrequency = 0;            // percent of all spins played with a line or scatter win
    std::array<uint64_t, 3> jackPots{}; // mini, maxi, mega tiers won
    uint64_t bigWins = 0;
    double ci95 = 0; // half-width of the 95% confidence interval of rtp
    uint64_t seed = 0;
    int threads = 1;
    uint64_t freeSpinCap = 0;
    uint64_t cappedChains = 0;
    double seconds = 0;
    double spinsPerSecond = 0; // paid spins per second of wall time
};

// Plays options.spins paid spins of `eval`'s machine (all its lines in play).
SimResult Simulate(const FastEval& eval, const SimOptions& options, const ProgressFn& progress = {});

// A small fast generator for the simulator (xoshiro256**, seeded through splitmix64).
class SimRandom {
public:
    explicit SimRandom(uint64_t seed);
    uint64_t Next();
    // A uniform value in [0, n) for n >= 1, without bias.
    uint64_t Below(uint64_t n);

private:
    uint64_t s_[4];
};

} // namespace Zorvan
