#pragma once
// Evaluation of a machine's window straight from its stop positions, for the simulator and
// the full-cycle analysis, which evaluate millions of windows.
//
// It is built from the rule book (SpinEvaluator.h) and never decides a win by itself: at
// construction every combination of symbols a pay line can cross is evaluated once by
// BestLineEntry over the full pay table, and every scatter and jackpot count by
// ScatterEntry and JackPotTier, and the answers are kept in tables. A window is then read from tables:
//  - lines are walked reel by reel as a tree of window points; lines that share their
//    points so far and cross the same symbols are one branch, counted by how many lines it
//    stands for; a branch stops as soon as no later symbol can change its win;
//  - scatter and jackpot wins follow from the counts of their symbols in the window.
// The tests hold it side by side with EvaluateSpin, window by window.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/machine/MachineFile.h"
#include "engine/rules/SpinEvaluator.h"
#include "engine/rules/SpinRules.h"

namespace Zorvan {

// What a window's evaluation depends on: the machine's rules (all the lines selected).
using EvalSetup = MachineRules;

class FastEval {
public:
    // One line win as the table keeps it.
    struct LineValue {
        int pay = 0;
        int freeSpins = 0;
        int payMult = 1;
        uint8_t hooks = 0; // kWheelHook, kLevelHook: what the entry's event starts
    };
    // Events of a win that pay something outside the spin's coins: the fortune wheel
    // ("StartFortuneWheel") and a level-up ("Scatter_3", "Scatter_5").
    static constexpr uint8_t kWheelHook = 1;
    static constexpr uint8_t kLevelHook = 2;
    static uint8_t HooksOf(const EventListPtr& event);
    // Running totals of one window while its reels are read.
    struct Acc {
        int64_t coins = 0;
        int64_t freeSpins = 0;
        int64_t lines = 0;                 // winning lines
        int64_t mult = 1;                  // product of the line multipliers, stopped at INT_MAX
        int scatters = 0;                  // scatter tiles so far
        int jackPotSymbols = 0;            // counted jackpot tiles so far
        uint8_t hooks = 0;                 // of the lines decided so far
        std::vector<uint8_t> symbolCounts; // per symbol, only when the most frequent one counts
    };
    // A branch of lines still undecided after some reels: its class of continuations, the
    // symbols crossed so far as a table index, and how many identical branches it stands for.
    struct Branch {
        uint32_t index;
        uint16_t cls;
        uint16_t weight;
    };
    using Branches = std::vector<Branch>;
    // Per-thread working storage of Evaluate.
    struct Scratch {
        Branches a, b;
        Acc acc;
    };
    // Scatter and jackpot counts of the remaining reels, with how many stop combinations give them.
    struct CountBin {
        int scatters;
        int jackPotSymbols;
        uint64_t combinations;
    };

    // Builds the tables. Throws std::invalid_argument when the setup has no lines or strips,
    // a line of the wrong length, more than 65535 lines, or more symbol combinations than
    // the tables may hold. The first reels are read in advance for every combination of their
    // stops, as many reels as give at most maxPrefixes combinations.
    static constexpr uint64_t kDefaultMaxPrefixes = uint64_t{1} << 17;
    explicit FastEval(const EvalSetup& setup, uint64_t maxPrefixes = kDefaultMaxPrefixes);

    Scratch MakeScratch() const;
    // The totals of the window that the stops show (one stop per reel, each on its strip).
    SpinWin Evaluate(const int* stops, Scratch& scratch) const {
        return Evaluate(stops, prefixDepth_ > 0 ? PrefixId(stops) : 0, scratch);
    }
    // The same with the number of the first reels' stops (PrefixId) known already.
    SpinWin Evaluate(const int* stops, uint64_t prefixId, Scratch& scratch) const;
    // The stops of the reels read in advance as one number: reel 0 first, each stop a digit.
    uint64_t PrefixId(const int* stops) const {
        uint64_t id = 0;
        for (int d = 0; d < prefixDepth_; ++d) id = id * static_cast<uint64_t>(reels_[d].length) + stops[d];
        return id;
    }
    // Starts loading what Evaluate(stops) will read first, so that a caller who knows the
    // next window early does not wait for memory.
    void Prefetch(const int* stops) const { Prefetch(PrefixId(stops)); }
    void Prefetch(uint64_t prefixId) const {
        if (prefixDepth_ == 0) return;
        const void* p = prefixIds_.empty() ? static_cast<const void*>(prefixes_.data() + prefixId)
                                           : static_cast<const void*>(prefixIds_.data() + prefixId);
        // GCC deletes a prefetch whose address comes out of a loop unless the address is
        // marked as used.
        asm volatile("" : : "r"(p));
        __builtin_prefetch(p);
    }
    // The second step for a window whose prefix is already in the cache: its tail's win.
    void PrefetchTail(const int* stops, uint64_t prefixId) const {
        if (!useTails_) return;
        const Prefix& p = PrefixAt(prefixId);
        if (p.branches != 1) return;
        const uint16_t* t = tails_.data() + static_cast<size_t>(p.branch.index) * tailPairs_ +
                            static_cast<uint32_t>(stops[prefixDepth_]) * reels_[prefixDepth_ + 1].length +
                            stops[prefixDepth_ + 1];
        asm volatile("" : : "r"(t));
        __builtin_prefetch(t);
    }

    int ReelsCount() const { return static_cast<int>(reels_.size()); }
    int StripLength(int reel) const { return reels_[reel].length; }
    int LinesCount() const { return linesCount_; }   // lines in play
    int PrefixDepth() const { return prefixDepth_; } // reels read in advance
    bool UsesTails() const { return useTails_; }     // the last two reels by one lookup per branch
    const SlotControllerSettings& Settings() const { return settings_; }

    // Expected free spins won per spin (at line bet 1), computed from the symbol shares.
    double ExpectedFreeSpins() const;

    // Building blocks of the full cycle. Start with Root() and a fresh Acc (StartAcc), read
    // reel 0, 1, ... with ReadReel, then Finish the window.
    Acc StartAcc() const;
    void Root(Branches& branches) const { branches.assign(1, Branch{0, 0, 1}); }
    void ReadReel(int reel, int stop, std::span<const Branch> in, Branches& out, Acc& acc) const;
    SpinWin Finish(const Acc& acc) const;
    // The hooks a finished window raises (its winning lines' and scatter win's events), and
    // the scatter win's coins before the multiplier (0 without one). After Evaluate, pass
    // the scratch's acc.
    uint8_t Hooks(const Acc& acc) const {
        return acc.hooks |
               (useScatter_ && scatterTable_[acc.scatters].win ? scatterTable_[acc.scatters].value.hooks : 0);
    }
    int ScatterCoins(const Acc& acc) const {
        return useScatter_ && scatterTable_[acc.scatters].win ? scatterTable_[acc.scatters].value.pay : 0;
    }
    // Whether the windows past a reel with no open branch can be counted by their scatter and
    // jackpot counts alone (not when the most frequent symbol is the jackpot symbol).
    bool CountsDecideRest() const { return jackPotMode_ != JackPotMode::MostFrequent; }
    // The scatter and jackpot counts that reels reel..last show together, over all their stops.
    const std::vector<CountBin>& RestCounts(int reel) const { return restCounts_[reel]; }

private:
    enum class JackPotMode { Off, Symbol, MostFrequent };
    struct Reel {
        int length = 0;
        int rows = 0;
        std::vector<uint8_t> codes;          // [stop * rows + row], rows from the top
        std::vector<uint8_t> scatters;       // scatter tiles per stop
        std::vector<uint8_t> jackPotSymbols; // jackpot tiles per stop
        std::vector<uint8_t> symbolCounts;   // [stop * symbols + id] (most-frequent mode)
    };
    struct Child {
        int row;        // window point index from the top, or -1 for none
        uint32_t cls;   // class of the branch it leads to
        uint32_t lines; // lines under it
    };
    struct Class {
        uint32_t first = 0;
        uint32_t count = 0;
    };
    struct ScatterValue {
        bool win = false;
        LineValue value;
    };
    static constexpr uint16_t kOpen = 0xFFFF; // status: more reels decide this branch
    // The state after the first reels, for one combination of their stops: half a cache
    // line, with room for the one open branch most such states have at most.
    struct Prefix {
        int32_t coins, freeSpins, mult;
        uint16_t lines;
        uint8_t scatters, jackPotSymbols;
        uint32_t firstBranch; // in prefixBranches_, when there is more than one
        uint16_t branches;
        uint8_t hooks;
        uint8_t unused;
        Branch branch; // the branch, when there is exactly one
    };
    static_assert(sizeof(Prefix) == 32);

    void BuildLineTables(const EvalSetup& setup);
    void BuildLineTree(const EvalSetup& setup);
    void BuildWindowTables(const EvalSetup& setup);
    void BuildCountTables(const EvalSetup& setup);
    void BuildPrefixes(uint64_t maxPrefixes);
    void BuildTails();
    uint16_t Intern(const LineValue& v);

    SlotControllerSettings settings_;
    std::vector<Reel> reels_;
    int symbols_ = 0;
    int codes_ = 0; // symbols, plus one for "no window point" when a line needs it
    int noneCode_ = -1;
    int linesCount_ = 0;
    std::vector<uint32_t> place_;               // codes^reel
    std::vector<LineValue> values_;             // 0 is "no win"
    std::vector<std::vector<uint16_t>> status_; // per depth: value id, or kOpen
    std::vector<std::vector<Class>> classes_;   // per depth
    std::vector<std::vector<Child>> children_;  // per depth
    std::vector<size_t> branchCapacity_;        // per depth
    std::vector<ScatterValue> scatterTable_;    // by scatter tiles in the window
    std::vector<JackPotType> jackPotTable_;     // by counted jackpot tiles
    JackPotMode jackPotMode_ = JackPotMode::Off;
    bool useScatter_ = false;
    std::vector<std::vector<CountBin>> restCounts_;
    std::vector<std::vector<int>> reachable_; // codes each reel can show
    // Every combination of stops of the first prefixDepth_ reels, read in advance (index:
    // the stops as a mixed-radix number, reel 0 first), so a spin reads only the others.
    int prefixDepth_ = 0;
    std::vector<Prefix> prefixes_;
    std::vector<Branch> prefixBranches_;
    // When the states repeat (they mostly do: a few thousand among 729,000 combinations of
    // three 90-stop reels), prefixes_ holds each once and prefixIds_ the state of every
    // combination, a table small enough for the caches.
    std::vector<uint16_t> prefixIds_;
    const Prefix& PrefixAt(uint64_t id) const { return prefixIds_.empty() ? prefixes_[id] : prefixes_[prefixIds_[id]]; }
    void ShareEqualPrefixes();
    std::vector<uint8_t> prefixSymbolCounts_;         // [prefix * symbols + id] (most-frequent mode)
    std::vector<std::pair<uint32_t, int>> lineMasks_; // reels without a point (bits), line count
    // When two reels follow the ones read in advance (and no line win multiplies): the win
    // each open branch takes from them, for every pair of their stops, so a spin does one
    // lookup per open branch. The branches of the prefixes then hold their tail's number in
    // `index` (the full cycle walks from Root and never reads them).
    struct TailWin {
        int32_t coins;
        int32_t freeSpins;
        uint16_t lines;
        uint8_t hooks;
        uint8_t unused;
    };
    std::vector<uint16_t> tails_; // [tail * tailPairs_ + stop * length + stop]: a win of tailWins_
    std::vector<TailWin> tailWins_;
    uint32_t tailPairs_ = 0;
    bool useTails_ = false;
};

// A warning when the free spins of `machine` never end on average: one or more won per paid
// spin at line bet 1, or, when won free spins are multiplied by the line bet, from some line
// bet up to maxLineBet on. Nothing when they end, or when the machine cannot be evaluated.
std::optional<std::string> EndlessFreeSpinsWarning(const MachineFile& machine, int maxLineBet);

} // namespace Zorvan
