#pragma once
// Monte Carlo play of a machine: paid spins with the game's rules (charge, evaluation,
// multipliers, line-bet scaling, free spins played at no charge, jackpot pools paid and
// grown, the fortune wheel, the level bar), without animation and never refused for credit.
//
// The paid spins are cut into fixed chunks of kSimChunk, each played from a seed of its own
// that follows from the run's seed and the chunk's number; the chunks are merged in order.
// So a seed and a spin count give the same figures whatever number of threads (or
// processes) played the chunks. The jackpot pools are one player's: what a chunk's pools
// grew before its first jackpot is paid with the pool the chunks before it left.
#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/machine/GameSettings.h"
#include "engine/payout/FastEval.h"
#include "engine/payout/FullCycle.h"
#include "engine/payout/WorkerThreads.h"

namespace Zorvan {

constexpr uint64_t kSimChunk = 65536; // paid spins per chunk

struct SimOptions {
    uint64_t spins = 0; // paid spins (the budget when ciTarget is set)
    uint64_t seed = 0;
    int threads = 1;
    int lineBet = 1;
    // A chain of free spins ends after this many; the spins still pending are dropped and
    // the chain is counted as capped. Keeps machines whose free spins never end from hanging.
    uint64_t freeSpinCap = 1000;
    SlotPlayerSettings player; // pool start values, MinWin, level-up reward
    WheelPrizes wheel;         // the fortune wheel's sectors (empty: none)
    // Above 0: stop at the end of the first chunk where the 95% half-width of the return is
    // below this many percentage points.
    double ciTarget = 0;
    // When set and true, no further chunk starts; the figures are those of the chunks done.
    const std::atomic<bool>* cancel = nullptr;
    // Only chunks whose number % chunkStride == chunkOffset are played here (the others are
    // someone else's share); the merge then needs every share's chunk results.
    int chunkOffset = 0;
    int chunkStride = 1;
};

// What one chunk played: integer sums, merged in chunk order.
struct SimChunk {
    uint64_t paid = 0;
    uint64_t freeSpins = 0;
    uint64_t hits = 0;
    uint64_t spinsPlayed = 0;
    int64_t lineWon = 0, scatterWon = 0, wheelWon = 0; // in paid spins
    int64_t freeSpinWon = 0;                           // lines, scatters and wheel in free spins
    std::array<int64_t, 3> jackPotWon{};               // per tier, all spins
    std::array<uint64_t, 3> jackPots{};                // tiers won
    std::array<int64_t, 3> firstJackPot{};             // paid at the first win of each tier
    std::array<int64_t, 3> poolsLeft{};                // the pools at the end of the chunk
    uint64_t wheels = 0;
    uint64_t bigWins = 0;
    uint64_t capped = 0;
    uint64_t freeSpinTriggers = 0; // spins that won free spins
    int64_t levelCoins = 0;
    int64_t maxWin = 0; // largest credit of one spin
    uint64_t maxWinCount = 0;
    // Sum and sum of squares of what each paid spin brought with its free spins, in coins.
    int64_t roundSum = 0;
    unsigned __int128 roundSquares = 0;
};

struct SimPoint {
    uint64_t spins = 0; // paid spins so far
    double rtp = 0;
    double ci95 = 0;
};

struct SimResult {
    uint64_t spins = 0; // paid spins
    uint64_t freeSpinsPlayed = 0;
    int lines = 0;
    int lineBet = 1;
    int64_t totalBet = 0;
    int64_t totalWon = 0; // everything credited, jackpots included (not the level rewards)
    int64_t jackPotWon = 0;
    double rtp = 0;                     // percent of totalBet, jackpots included
    double rtpBase = 0;                 // jackpots excluded
    double hitFrequency = 0;            // percent of all spins played with a line or scatter win
    std::array<uint64_t, 3> jackPots{}; // mini, maxi, mega tiers won
    uint64_t wheels = 0;                // fortune-wheel spins
    uint64_t bigWins = 0;
    double ci95 = 0;              // half-width of the 95% confidence interval of rtp
    double standardDeviation = 0; // of a paid spin with its free spins, in total bets
    double maxWin = 0;            // largest credit of one spin, in total bets
    uint64_t maxWinCount = 0;
    std::optional<double> spinsPerFreeSpinTrigger;
    FeatureReturn features;
    uint64_t seed = 0;
    int threads = 1;
    uint64_t freeSpinCap = 0;
    uint64_t cappedChains = 0;
    uint64_t chunks = 0;
    bool reachedTarget = false;  // --ci: the half-width fell below the target
    bool cancelled = false;      // stopped before the budget or the target
    std::vector<SimPoint> trace; // the return as the chunks came in
    double seconds = 0;
    double spinsPerSecond = 0; // paid spins per second of wall time
};

// Progress: share of the spin budget done, and the return and its half-width so far over the
// chunks done in order (0 before a chunk).
using SimProgressFn = std::function<void(double done, double ci95, double rtp)>;

// Plays the paid spins of `eval`'s machine (all its lines in play).
SimResult Simulate(const FastEval& eval, const SimOptions& options, const SimProgressFn& progress = {});

// The pieces Simulate is made of, for runs shared by several processes: the seed of chunk
// `c`, one chunk played, this process's share of the chunks (the others left empty), which
// chunks in order were played in full, and the merge of every chunk in order into the figures.
uint64_t ChunkSeed(uint64_t seed, uint64_t chunk);
SimChunk PlayChunk(const FastEval& eval, const SimOptions& options, uint64_t chunk);
uint64_t ChunkCount(uint64_t spins);
std::vector<SimChunk> PlayChunks(const FastEval& eval, const SimOptions& options, const SimProgressFn& progress = {});
uint64_t CompleteChunks(const SimOptions& options, const std::vector<SimChunk>& chunks);
SimResult MergeChunks(const FastEval& eval, const SimOptions& options, const std::vector<SimChunk>& chunks);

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
