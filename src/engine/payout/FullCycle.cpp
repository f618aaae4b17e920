/*
 * Covers every combination of reel stops and turns the results into exact figures. RunFullCycle
 * splits the cycle into work items, each fixing the stops of the first two reels, and the workers
 * take them from a shared counter. For each item a Walker reads the other reels depth first,
 * keeping one state per depth, and adds the finished windows to its worker's own tally. The
 * tallies hold integer sums, which are merged once the workers end and only then turned into
 * percentages.
 */
#include "engine/payout/FullCycle.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <thread>

#include "engine/payout/WorkerThreads.h"

namespace Zorvan {

namespace {

// Upper ends of the win ranges in total bets; the last range is open.
constexpr std::array<int, 5> kRangeTops{0, 1, 5, 20, 100};
// One entry longer than kRangeTops, since the last range has no top; one index reads both lists,
// so they must stay in step.
const std::array<const char*, 6> kRangeLabels{"0", "up to 1", "1-5", "5-20", "20-100", "over 100"};

} // namespace

FullCycleTally::FullCycleTally(int totalBet, const SlotControllerSettings& settings)
    : totalBet_(totalBet), settings_(&settings) {}

void FullCycleTally::Add(const SpinWin& win, uint64_t n) {
    // The win of a spin at line bet 1, by the game's pay-out rule.
    const uint64_t w = static_cast<uint64_t>(std::max(WinCoins(win.coins, win.payMultiplier, 1, *settings_), 0));
    combinations_ += n;
    sumWin_ += w * n;
    // Widening the first factor makes the whole product 128 bits wide, as w * w * n could pass 64
    // bits.
    sumWin2_ += static_cast<unsigned __int128>(w) * w * n;
    sumFreeSpins_ += static_cast<uint64_t>(std::max(win.freeSpins, 0)) * n;
    if (win.lineWin || win.scatterWin) hits_ += n;
    if (win.jackPot != JackPotType::None) jackPots_[static_cast<int>(win.jackPot) - 1] += n;
    maxWin_ = std::max(maxWin_, w);
    // Tops are inclusive: at a total bet of 20 a win of 20 stays in range 1, a win of 21 goes to
    // range 2, and a win of 0 stops at range 0.
    int range = 0;
    while (range < kRanges - 1 && w > static_cast<uint64_t>(kRangeTops[range]) * totalBet_) ++range;
    rangeSpins_[range] += n;
    rangeWin_[range] += w * n;
}

// Both tallies must have been made with the same total bet, because it already decided the range
// of each win.
void FullCycleTally::Merge(const FullCycleTally& o) {
    combinations_ += o.combinations_;
    sumWin_ += o.sumWin_;
    sumWin2_ += o.sumWin2_;
    sumFreeSpins_ += o.sumFreeSpins_;
    hits_ += o.hits_;
    for (int i = 0; i < 3; ++i) jackPots_[i] += o.jackPots_[i];
    maxWin_ = std::max(maxWin_, o.maxWin_);
    for (int i = 0; i < kRanges; ++i) {
        rangeSpins_[i] += o.rangeSpins_[i];
        rangeWin_[i] += o.rangeWin_[i];
    }
}

ExactFigures FullCycleTally::Figures() const {
    ExactFigures f;
    f.combinations = combinations_;
    f.totalBet = totalBet_;
    if (combinations_ == 0 || totalBet_ <= 0) return f;
    const double n = static_cast<double>(combinations_);
    const double bet = totalBet_;
    const double mean = static_cast<double>(sumWin_) / n / bet; // in total bets
    const double meanSquare = static_cast<double>(sumWin2_) / n / (bet * bet);
    f.rtp = mean * 100.0;
    f.freeSpinsPerSpin = static_cast<double>(sumFreeSpins_) / n;
    // Free spins win free spins in turn, so the return is a geometric series: 80 percent with 0.2
    // free spins per spin gives 80 / 0.8 = 100. At 1 or more the series has no finite sum and the
    // value stays unset.
    if (f.freeSpinsPerSpin < 1.0) f.rtpWithFreeSpins = f.rtp / (1.0 - f.freeSpinsPerSpin);
    f.hitFrequency = static_cast<double>(hits_) / n * 100.0;
    // Rounding can push the difference slightly below zero, which sqrt would turn into NaN.
    f.standardDeviation = std::sqrt(std::max(meanSquare - mean * mean, 0.0));
    f.maxWin = static_cast<double>(maxWin_) / bet;
    for (int i = 0; i < 3; ++i) f.jackPotProbability[i] = static_cast<double>(jackPots_[i]) / n;
    for (int i = 0; i < kRanges; ++i) {
        WinRange r;
        r.label = kRangeLabels[i];
        r.from = i == 0 ? 0 : kRangeTops[i - 1];
        if (i < kRanges - 1) r.to = kRangeTops[i];
        r.spins = static_cast<double>(rangeSpins_[i]) / n * 100.0;
        r.rtp = sumWin_ ? static_cast<double>(rangeWin_[i]) / static_cast<double>(sumWin_) * 100.0 : 0.0;
        f.distribution.push_back(r);
    }
    return f;
}

namespace {

// One worker's walk over the reels; a work item fixes the stops of the first reels.
class Walker {
public:
    // Entry d of both lists is the state before reel d is read, hence one entry more than there
    // are reels.
    Walker(const FastEval& eval, FullCycleTally& tally)
        : eval_(eval), tally_(tally), reels_(eval.ReelsCount()), branches_(reels_ + 1), accs_(reels_ + 1) {
        FastEval::Scratch s = eval.MakeScratch();
        for (auto& b : branches_) b.reserve(s.a.capacity());
        for (auto& a : accs_) a = eval.StartAcc();
    }

    // Reads the first `fixed` reels at stops[0..fixed) and walks the rest.
    void Item(const std::vector<int>& stops, int fixed) {
        eval_.Root(branches_[0]);
        accs_[0] = eval_.StartAcc();
        for (int d = 0; d < fixed; ++d) {
            accs_[d + 1] = accs_[d];
            eval_.ReadReel(d, stops[d], branches_[d], branches_[d + 1], accs_[d + 1]);
        }
        Walk(fixed);
    }

private:
    void Walk(int d) {
        const FastEval::Acc& acc = accs_[d];
        if (d == reels_) {
            tally_.Add(eval_.Finish(acc));
            return;
        }
        if (branches_[d].empty() && eval_.CountsDecideRest()) {
            // No line can win any more: only the scatter and jackpot counts of the rest matter.
            FastEval::Acc& rest = accs_[reels_];
            // The last entry serves as working space: d is below reels_ here, so it is not acc
            // itself. The coins, lines and multiplier won so far carry over to each bin.
            rest = acc;
            for (const FastEval::CountBin& bin : eval_.RestCounts(d)) {
                rest.scatters = acc.scatters + bin.scatters;
                rest.jackPotSymbols = acc.jackPotSymbols + bin.jackPotSymbols;
                tally_.Add(eval_.Finish(rest), bin.combinations);
            }
            return;
        }
        for (int stop = 0; stop < eval_.StripLength(d); ++stop) {
            // Each stop starts from a fresh copy, because ReadReel adds to the totals it is given.
            accs_[d + 1] = acc;
            eval_.ReadReel(d, stop, branches_[d], branches_[d + 1], accs_[d + 1]);
            Walk(d + 1);
        }
    }

    const FastEval& eval_;
    FullCycleTally& tally_;
    int reels_;
    std::vector<FastEval::Branches> branches_;
    std::vector<FastEval::Acc> accs_;
};

} // namespace

ExactFigures RunFullCycle(const FastEval& eval, int threads, const ProgressFn& progress) {
    const auto started = std::chrono::steady_clock::now();
    if (threads <= 0) threads = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    const int reels = eval.ReelsCount();
    const int fixed = std::min(reels, 2);
    uint64_t items = 1;
    for (int d = 0; d < fixed; ++d) items *= static_cast<uint64_t>(eval.StripLength(d));
    threads = static_cast<int>(std::min<uint64_t>(threads, items));

    std::atomic<uint64_t> nextItem{0}, doneItems{0};
    std::vector<FullCycleTally> tallies(threads, FullCycleTally(eval.LinesCount(), eval.Settings()));
    auto work = [&](int t) {
        Walker walker(eval, tallies[t]);
        std::vector<int> stops(fixed);
        for (uint64_t item; (item = nextItem.fetch_add(1)) < items;) {
            uint64_t rest = item;
            // The item number is read as mixed-radix digits, last fixed reel first: with strips of
            // 30 and 32 stops, item 70 gives 70 % 32 = 6 for reel 1 and 70 / 32 = 2 for reel 0.
            for (int d = fixed - 1; d >= 0; --d) {
                stops[d] = static_cast<int>(rest % eval.StripLength(d));
                rest /= eval.StripLength(d);
            }
            walker.Item(stops, fixed);
            // Relaxed order is enough, as this count only feeds the progress display.
            doneItems.fetch_add(1, std::memory_order_relaxed);
        }
    };
    RunWorkerThreads(threads, work, [&] {
        if (progress) progress(static_cast<double>(doneItems.load()) / static_cast<double>(items));
    });
    if (progress) progress(1.0);

    FullCycleTally total(eval.LinesCount(), eval.Settings());
    for (const auto& t : tallies) total.Merge(t);
    ExactFigures f = total.Figures();
    f.threads = threads;
    f.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    return f;
}

} // namespace Zorvan
