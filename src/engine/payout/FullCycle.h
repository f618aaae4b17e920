#pragma once
// The exact figures of a machine over its full cycle: every combination of stops, with all
// lines in play, evaluated by the game's rules (through FastEval's tables). Combinations past
// a reel where no line can win any more are counted together by their scatter and jackpot
// counts, which is exact and much faster than visiting each one.
//
// Besides the lines and scatters the figures hold what the rest of the game hands back:
// the fortune wheel (every sector equally likely, its coins paid as they are), each jackpot
// pool in steady state (a pool pays back what it grows), the free spins, and the level
// rewards as coins per paid spin (outside the return).
#include <array>
#include <atomic>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/machine/GameSettings.h"
#include "engine/machine/MachineFile.h"
#include "engine/payout/FastEval.h"
#include "engine/payout/WorkerThreads.h"

namespace Zorvan {

// The fortune wheel's prizes as the figures see them: one sector drawn uniformly, its coins
// paid as they are (not multiplied by the bet).
struct WheelPrizes {
    std::vector<int> coins; // per sector; empty: no wheel

    static WheelPrizes Of(const MachineFile& machine);
    int Sectors() const { return static_cast<int>(coins.size()); }
    double Mean() const;
    int Max() const;
};

// What the figures depend on besides the machine's window: the line bet, the wheel and the
// player's settings (pool seeds, level-up reward).
struct CycleSetup {
    int lineBet = 1;
    WheelPrizes wheel;
    SlotPlayerSettings player;
    // Only the work items whose number % parts == part are walked here (runs shared by
    // several processes; their tallies are merged afterwards).
    int part = 0;
    int parts = 1;
    // Set: the walk stops at its next work item (the figures are then incomplete).
    const std::atomic<bool>* cancel = nullptr;
};

// One row of the win distribution: wins from `from` (exclusive, except for the zero row)
// up to `to` total bets (inclusive; none for the open end).
struct WinRange {
    std::string label;
    double from = 0;
    std::optional<double> to;
    double spins = 0; // percent of all spins
    double rtp = 0;   // percent of the return of lines, scatters and wheel
};

// The return feature by feature, in percent of the total bet (paid spins), and the level
// rewards in coins per paid spin (not part of the return).
struct FeatureReturn {
    double lines = 0;
    double scatters = 0;
    double wheel = 0;
    std::array<double, 3> jackPots{}; // mini, maxi, mega: what each pool grows per paid spin
    double freeSpins = 0;             // what the free spins return (lines, scatters, wheel)
    double total = 0;
    double levelRewardCoins = 0;
};

struct ExactFigures {
    uint64_t combinations = 0;
    int lineBet = 1;
    int totalBet = 0;                              // coins per spin: every line at the line bet
    double rtp = 0;                                // percent of the total bet, lines and scatters
    double freeSpinsPerSpin = 0;                   // free spins won per spin
    std::optional<double> rtpWithFreeSpins;        // rtp / (1 - freeSpinsPerSpin), when that is below 1
    double hitFrequency = 0;                       // percent of spins with a line or scatter win
    double standardDeviation = 0;                  // of the win per spin (wheel included), in total bets
    double maxWin = 0;                             // largest win of one spin (wheel included), in total bets
    double maxWinOdds = 0;                         // 1 in this many spins
    std::array<double, 3> jackPotProbability{};    // mini, maxi, mega per spin
    std::array<double, 3> jackPotGrowth{};         // coins each pool grows per spin
    std::array<int, 3> jackPotSeed{};              // the pools' start values
    double wheelProbability = 0;                   // per spin
    double wheelMean = 0;                          // mean prize in coins
    std::optional<double> spinsPerFreeSpinTrigger; // mean spins between spins that win free spins
    FeatureReturn features;
    std::optional<double> returnTotal; // features.total, when free spins end on average
    std::vector<WinRange> distribution;
    double seconds = 0;
    int threads = 0;
};

// Integer sums over evaluated combinations; identical however the work was split.
class FullCycleTally {
public:
    FullCycleTally(int lines, const SlotControllerSettings& settings, CycleSetup setup = {});
    // Counts `n` combinations that all evaluate to `win`, raise `hooks` (FastEval's hook
    // bits) and hold `scatterCoins` of scatter pay before the multiplier.
    void Add(const SpinWin& win, uint64_t n = 1, uint8_t hooks = 0, int scatterCoins = 0);
    void Merge(const FullCycleTally& other);
    ExactFigures Figures() const;
    // The sums as plain numbers, all tallies of one machine the same length, and the merge
    // of such numbers (another process's tally).
    std::vector<uint64_t> Pack() const;
    void MergePacked(const std::vector<uint64_t>& packed);
    // A tally of the same machine and setup with every sum 0.
    FullCycleTally Empty() const { return FullCycleTally(lines_, *settings_, setup_); }
    // The return of the full cycle at another line bet, feature by feature, from these sums
    // alone: the same figures that cycle gives. The coins that scale with the line bet (line
    // and scatter pays) scale exactly, the rest (wheel, pools) are the same coins, and the
    // level bar's steps are counted by winning lines, so they follow at any bet; free spins
    // per spin are the same at every bet, so the return is `total` exactly when this cycle
    // has one. None when the sums at that bet do not follow from these (FullCycle.cpp says
    // when): that bet needs a cycle of its own.
    std::optional<FeatureReturn> FeaturesAtLineBet(int lineBet) const;

private:
    static constexpr int kRanges = 6;
    void AddRange(uint64_t coins, uint64_t weight);

    int lines_;
    int totalBet_;
    const SlotControllerSettings* settings_;
    CycleSetup setup_;
    uint64_t sectors_;   // distribution weights are in 1/sectors of a combination
    uint64_t maxSector_; // the wheel's largest prize
    uint64_t maxSectorCount_;
    uint64_t combinations_ = 0;
    uint64_t sumWin_ = 0;
    uint64_t sumScatter_ = 0;
    unsigned __int128 sumWin2_ = 0;
    uint64_t sumFreeSpins_ = 0;
    uint64_t triggers_ = 0; // combinations that win free spins
    uint64_t hits_ = 0;
    uint64_t wheels_ = 0;
    uint64_t sumWinWheel_ = 0; // win of the combinations that start the wheel
    std::array<uint64_t, 3> jackPots_{};
    uint64_t maxWin_ = 0;
    uint64_t maxWeight_ = 0; // in 1/sectors
    std::array<uint64_t, kRanges> rangeSpins_{};
    std::array<uint64_t, kRanges> rangeWin_{};
    // Level progress: spins by winning lines (index 0: a win without lines), spins without
    // win, and the same for the spins whose hook adds a level.
    std::vector<uint64_t> winLines_, hookWinLines_;
    uint64_t loses_ = 0, hookLoses_ = 0;
};

// Level rewards in coins per spin: the bar gains `steps[k].progress` percent with
// probability steps[k].p (a hook step adds a whole level after it); reaching 100 pays
// `reward` per whole level and drops the rest. Exact for progress in steps of 0.001.
struct LevelStep {
    double progress = 0;
    double p = 0;
    bool hook = false;
};
double LevelRewardPerSpin(const std::vector<LevelStep>& steps, int reward);

// The full cycle of `eval`'s machine on `threads` threads (0: one per core): its tally (of
// the setup's part), or the figures with the run's time and threads.
FullCycleTally RunFullCycleTally(const FastEval& eval, int threads, const CycleSetup& setup,
                                 const ProgressFn& progress = {}, int* threadsUsed = nullptr);
ExactFigures RunFullCycle(const FastEval& eval, int threads, const ProgressFn& progress = {});
ExactFigures RunFullCycle(const FastEval& eval, int threads, const CycleSetup& setup, const ProgressFn& progress = {});

} // namespace Zorvan
