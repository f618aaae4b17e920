#include "engine/payout/FullCycle.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <climits>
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

double WheelPrizes::Mean() const {
    if (coins.empty()) return 0.0;
    double sum = 0;
    for (int c : coins) sum += c;
    return sum / static_cast<double>(coins.size());
}

int WheelPrizes::Max() const { return coins.empty() ? 0 : *std::max_element(coins.begin(), coins.end()); }

WheelPrizes WheelPrizes::Of(const MachineFile& machine) {
    WheelPrizes w;
    if (machine.wheel)
        for (const auto& s : machine.wheel->sectors) w.coins.push_back(std::max(s.coins, 0));
    return w;
}

FullCycleTally::FullCycleTally(int lines, const SlotControllerSettings& settings, CycleSetup setup)
    : lines_(lines),
      totalBet_(static_cast<int>(std::min<int64_t>(int64_t{lines} * std::max(setup.lineBet, 1), INT_MAX))),
      settings_(&settings),
      setup_(std::move(setup)),
      sectors_(std::max<uint64_t>(setup_.wheel.coins.size(), 1)),
      maxSector_(static_cast<uint64_t>(setup_.wheel.Max())),
      maxSectorCount_(
          static_cast<uint64_t>(std::count(setup_.wheel.coins.begin(), setup_.wheel.coins.end(), setup_.wheel.Max()))),
      winLines_(static_cast<size_t>(std::max(lines, 0)) + 1, 0),
      hookWinLines_(static_cast<size_t>(std::max(lines, 0)) + 1, 0) {
    setup_.lineBet = std::max(setup_.lineBet, 1);
}

void FullCycleTally::AddRange(uint64_t coins, uint64_t weight) {
    int range = 0;
    while (range < kRanges - 1 && coins > static_cast<uint64_t>(kRangeTops[range]) * totalBet_) ++range;
    rangeSpins_[range] += weight;
    rangeWin_[range] += coins * weight;
}

void FullCycleTally::Add(const SpinWin& win, uint64_t n, uint8_t hooks, int scatterCoins) {
    // The win of a spin at the line bet, by the game's pay-out rule.
    const int bet = setup_.lineBet;
    const uint64_t w = static_cast<uint64_t>(std::max(WinCoins(win.coins, win.payMultiplier, bet, *settings_), 0));
    const uint64_t sc =
        scatterCoins > 0
            ? static_cast<uint64_t>(std::max(WinCoins(scatterCoins, win.payMultiplier, bet, *settings_), 0))
            : 0;
    int64_t spins = std::max(win.freeSpins, 0);
    if (settings_->useLineBetFreeSpinMultiplier) spins *= bet;
    combinations_ += n;
    sumWin_ += w * n;
    sumScatter_ += std::min(sc, w) * n;
    sumWin2_ += static_cast<unsigned __int128>(w) * w * n;
    sumFreeSpins_ += static_cast<uint64_t>(spins) * n;
    if (spins > 0) triggers_ += n;
    if (win.lineWin || win.scatterWin) hits_ += n;
    if (win.jackPot != JackPotType::None) jackPots_[static_cast<int>(win.jackPot) - 1] += n;
    const bool levelHook = (hooks & FastEval::kLevelHook) != 0;
    const size_t lineCount = std::min<size_t>(static_cast<size_t>(std::max(win.winningLines, 0)), winLines_.size() - 1);
    if (!win.anyWin)
        (levelHook ? hookLoses_ : loses_) += n;
    else
        (levelHook ? hookWinLines_ : winLines_)[lineCount] += n;

    auto best = [&](uint64_t coins, uint64_t weight) {
        if (coins > maxWin_) {
            maxWin_ = coins;
            maxWeight_ = 0;
        }
        if (coins == maxWin_) maxWeight_ += weight;
    };
    if ((hooks & FastEval::kWheelHook) != 0 && !setup_.wheel.coins.empty()) {
        // The wheel pays once per spin, whatever number of wins started it.
        wheels_ += n;
        sumWinWheel_ += w * n;
        for (int c : setup_.wheel.coins) AddRange(w + static_cast<uint64_t>(c), n);
        best(w + maxSector_, n * maxSectorCount_);
    } else {
        AddRange(w, n * sectors_);
        best(w, n * sectors_);
    }
}

void FullCycleTally::Merge(const FullCycleTally& o) {
    combinations_ += o.combinations_;
    sumWin_ += o.sumWin_;
    sumScatter_ += o.sumScatter_;
    sumWin2_ += o.sumWin2_;
    sumFreeSpins_ += o.sumFreeSpins_;
    triggers_ += o.triggers_;
    hits_ += o.hits_;
    wheels_ += o.wheels_;
    sumWinWheel_ += o.sumWinWheel_;
    for (int i = 0; i < 3; ++i) jackPots_[i] += o.jackPots_[i];
    if (o.maxWin_ > maxWin_) {
        maxWin_ = o.maxWin_;
        maxWeight_ = o.maxWeight_;
    } else if (o.maxWin_ == maxWin_) {
        maxWeight_ += o.maxWeight_;
    }
    for (int i = 0; i < kRanges; ++i) {
        rangeSpins_[i] += o.rangeSpins_[i];
        rangeWin_[i] += o.rangeWin_[i];
    }
    for (size_t i = 0; i < winLines_.size(); ++i) {
        winLines_[i] += o.winLines_[i];
        hookWinLines_[i] += o.hookWinLines_[i];
    }
    loses_ += o.loses_;
    hookLoses_ += o.hookLoses_;
}

std::vector<uint64_t> FullCycleTally::Pack() const {
    std::vector<uint64_t> p{combinations_,
                            sumWin_,
                            sumScatter_,
                            static_cast<uint64_t>(sumWin2_ >> 64),
                            static_cast<uint64_t>(sumWin2_),
                            sumFreeSpins_,
                            triggers_,
                            hits_,
                            wheels_,
                            sumWinWheel_,
                            jackPots_[0],
                            jackPots_[1],
                            jackPots_[2],
                            maxWin_,
                            maxWeight_,
                            loses_,
                            hookLoses_};
    p.insert(p.end(), rangeSpins_.begin(), rangeSpins_.end());
    p.insert(p.end(), rangeWin_.begin(), rangeWin_.end());
    p.insert(p.end(), winLines_.begin(), winLines_.end());
    p.insert(p.end(), hookWinLines_.begin(), hookWinLines_.end());
    return p;
}

void FullCycleTally::MergePacked(const std::vector<uint64_t>& p) {
    FullCycleTally o = Empty();
    size_t i = 0;
    o.combinations_ = p.at(i++);
    o.sumWin_ = p.at(i++);
    o.sumScatter_ = p.at(i++);
    o.sumWin2_ = static_cast<unsigned __int128>(p.at(i++)) << 64;
    o.sumWin2_ |= p.at(i++);
    o.sumFreeSpins_ = p.at(i++);
    o.triggers_ = p.at(i++);
    o.hits_ = p.at(i++);
    o.wheels_ = p.at(i++);
    o.sumWinWheel_ = p.at(i++);
    for (auto& j : o.jackPots_) j = p.at(i++);
    o.maxWin_ = p.at(i++);
    o.maxWeight_ = p.at(i++);
    o.loses_ = p.at(i++);
    o.hookLoses_ = p.at(i++);
    for (auto& v : o.rangeSpins_) v = p.at(i++);
    for (auto& v : o.rangeWin_) v = p.at(i++);
    for (auto& v : o.winLines_) v = p.at(i++);
    for (auto& v : o.hookWinLines_) v = p.at(i++);
    Merge(o);
}

ExactFigures FullCycleTally::Figures() const {
    ExactFigures f;
    f.combinations = combinations_;
    f.lineBet = setup_.lineBet;
    f.totalBet = totalBet_;
    const SlotControllerSettings& s = *settings_;
    const SlotPlayerSettings& player = setup_.player;
    f.jackPotSeed = {player.miniStart, player.maxiStart, player.megaStart};
    if (combinations_ == 0 || totalBet_ <= 0) return f;
    const double n = static_cast<double>(combinations_);
    const double bet = totalBet_;
    const double wheelMean = setup_.wheel.Mean();
    double wheelSquare = 0;
    for (int c : setup_.wheel.coins) wheelSquare += static_cast<double>(c) * c;
    if (!setup_.wheel.coins.empty()) wheelSquare /= static_cast<double>(setup_.wheel.coins.size());

    const double mean = static_cast<double>(sumWin_) / n / bet; // lines and scatters, in total bets
    f.rtp = mean * 100.0;
    f.freeSpinsPerSpin = static_cast<double>(sumFreeSpins_) / n;
    if (f.freeSpinsPerSpin < 1.0) f.rtpWithFreeSpins = f.rtp / (1.0 - f.freeSpinsPerSpin);
    f.hitFrequency = static_cast<double>(hits_) / n * 100.0;
    f.wheelProbability = static_cast<double>(wheels_) / n;
    f.wheelMean = wheelMean;
    if (triggers_) f.spinsPerFreeSpinTrigger = n / static_cast<double>(triggers_);
    // The spin's win with its wheel prize: E[(w + W)^2] = E[w^2] + 2 E[w] E[W] + E[W^2] over
    // the spins that start the wheel (W drawn independently of w).
    const double withWheel = mean + f.wheelProbability * wheelMean / bet;
    const double square = (static_cast<double>(sumWin2_) + 2.0 * wheelMean * static_cast<double>(sumWinWheel_) +
                           wheelSquare * static_cast<double>(wheels_)) /
                          n / (bet * bet);
    f.standardDeviation = std::sqrt(std::max(square - withWheel * withWheel, 0.0));
    f.maxWin = static_cast<double>(maxWin_) / bet;
    f.maxWinOdds = maxWeight_ ? n * static_cast<double>(sectors_) / static_cast<double>(maxWeight_) : 0.0;
    for (int i = 0; i < 3; ++i) f.jackPotProbability[i] = static_cast<double>(jackPots_[i]) / n;

    // Feature by feature, per paid spin. A paid spin brings F = fs / (1 - fs) free spins on
    // average; each returns what a paid spin's lines, scatters and wheel return.
    FeatureReturn& r = f.features;
    r.scatters = static_cast<double>(sumScatter_) / n / bet * 100.0;
    r.lines = f.rtp - r.scatters;
    r.wheel = f.wheelProbability * wheelMean / bet * 100.0;
    const bool ends = f.freeSpinsPerSpin < 1.0;
    const double perPaid = ends ? 1.0 / (1.0 - f.freeSpinsPerSpin) : 0.0; // spins per paid spin
    r.freeSpins = (r.lines + r.scatters + r.wheel) * (perPaid - 1.0);
    // A pool grows every spin and pays back what it grew, when it can be won at all.
    const std::array<bool, 3> on{s.useMiniJacPot, s.useMaxiJacPot, s.useMegaJacPot};
    for (int i = 0; i < 3; ++i) {
        if (!on[i]) continue;
        double step = s.jackPotIncValue;
        if (s.jackPotIncType == JackPotIncType::Percent)
            step = std::trunc(static_cast<float>(f.jackPotSeed[i]) * static_cast<float>(s.jackPotIncValue) / 100.0f);
        f.jackPotGrowth[i] = std::max(step, 0.0);
        if (jackPots_[i] > 0) r.jackPots[i] = f.jackPotGrowth[i] * perPaid / bet * 100.0;
    }
    r.total = r.lines + r.scatters + r.wheel + r.freeSpins + r.jackPots[0] + r.jackPots[1] + r.jackPots[2];
    if (ends) f.returnTotal = r.total;

    // Level rewards: the bar's step of each spin, by the game's progress rule.
    std::vector<LevelStep> steps;
    const double scale = s.useLineBetProgressMultiplier ? setup_.lineBet : 1.0;
    auto addSteps = [&](const std::vector<uint64_t>& byLines, uint64_t loses, bool hook) {
        if (loses) steps.push_back({s.loseSpinLevelProgress, static_cast<double>(loses) / n, hook});
        for (size_t k = 0; k < byLines.size(); ++k)
            if (byLines[k])
                steps.push_back({static_cast<double>(static_cast<float>(s.winSpinLevelProgress) *
                                                     static_cast<float>(k) * static_cast<float>(scale)),
                                 static_cast<double>(byLines[k]) / n, hook});
    };
    addSteps(winLines_, loses_, false);
    addSteps(hookWinLines_, hookLoses_, true);
    if (player.useLevelRevard && ends) r.levelRewardCoins = LevelRewardPerSpin(steps, player.levelUpReward) * perPaid;

    for (int i = 0; i < kRanges; ++i) {
        WinRange range;
        range.label = kRangeLabels[i];
        range.from = i == 0 ? 0 : kRangeTops[i - 1];
        if (i < kRanges - 1) range.to = kRangeTops[i];
        const double weight = n * static_cast<double>(sectors_);
        double won = 0;
        for (uint64_t v : rangeWin_) won += static_cast<double>(v);
        range.spins = static_cast<double>(rangeSpins_[i]) / weight * 100.0;
        range.rtp = won > 0 ? static_cast<double>(rangeWin_[i]) / won * 100.0 : 0.0;
        f.distribution.push_back(range);
    }
    return f;
}

std::optional<FeatureReturn> FullCycleTally::FeaturesAtLineBet(int lineBet) const {
    lineBet = std::max(lineBet, 1);
    const int from = setup_.lineBet;
    if (lineBet == from) return Figures().features;
    // Free spins won times the line bet (SettleSpin) change the free spins a paid spin brings
    // with the bet, so the return is not lines + constant coins / bet: a cycle of its own.
    if (settings_->useLineBetFreeSpinMultiplier) return std::nullopt;
    FullCycleTally at = *this;
    at.setup_.lineBet = lineBet;
    at.totalBet_ = static_cast<int>(std::min<int64_t>(int64_t{lines_} * lineBet, INT_MAX));
    if (settings_->useLineBetMultiplier) {
        // WinCoins is coins x multiplier x line bet, unless it stopped at the int range: so
        // every win (the largest with its wheel prize included is maxWin_) must stay below it
        // at both bets. Then each summed win is a multiple of `from`, and the sums scale exactly.
        using Wide = unsigned __int128;
        const Wide limit = Wide{INT_MAX} * static_cast<uint64_t>(from);
        if (Wide{maxWin_} * static_cast<uint64_t>(std::max(lineBet, from)) >= limit) return std::nullopt;
        const Wide win = Wide{sumWin_ / static_cast<uint64_t>(from)} * static_cast<uint64_t>(lineBet);
        if (win > UINT64_MAX) return std::nullopt;
        at.sumWin_ = static_cast<uint64_t>(win);
        at.sumScatter_ = sumScatter_ / static_cast<uint64_t>(from) * static_cast<uint64_t>(lineBet);
    }
    // The wheel's and the pools' coins (a Percent pool grows by a share of its start value,
    // not of the bet: GrowJackPotPools), the jackpot and free-spin counts and the spins by
    // winning lines do not depend on the bet; Figures() applies the bar's line-bet scaling.
    return at.Figures().features;
}

double LevelRewardPerSpin(const std::vector<LevelStep>& steps, int reward) {
    // After a level-up the bar starts again at 0, so level-ups are renewals: the rate is the
    // expected levels of one climb from 0 over its expected spins. Both follow from the
    // bar's position backwards, in units of 0.001 percent.
    constexpr int kUnitsPerPercent = 1000;
    constexpr int kFull = 100 * kUnitsPerPercent;
    if (reward <= 0 || steps.empty()) return 0.0;
    struct Step {
        int64_t units;
        double p;
        bool hook;
    };
    std::vector<Step> moves;
    double stay = 0; // probability of a step that leaves the bar where it is
    for (const LevelStep& s : steps) {
        const int64_t units = std::llround(std::max(s.progress, 0.0) * kUnitsPerPercent);
        if (units == 0 && !s.hook)
            stay += s.p;
        else
            moves.push_back({units, s.p, s.hook});
    }
    if (stay >= 1.0) return 0.0;
    std::vector<double> spins(kFull + 1, 0.0), levels(kFull + 1, 0.0);
    for (int pos = kFull - 1; pos >= 0; --pos) {
        double t = 1.0, l = 0.0;
        for (const Step& m : moves) {
            const int64_t to = pos + m.units;
            if (to < kFull && !m.hook) {
                t += m.p * spins[static_cast<size_t>(to)];
                l += m.p * levels[static_cast<size_t>(to)];
            } else {
                // Whole hundreds are levels; a hook adds one more after the step.
                l += m.p * (static_cast<double>(to / kFull) + (m.hook ? 1.0 : 0.0));
            }
        }
        spins[static_cast<size_t>(pos)] = t / (1.0 - stay);
        levels[static_cast<size_t>(pos)] = l / (1.0 - stay);
    }
    return spins[0] > 0 ? levels[0] / spins[0] * reward : 0.0;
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
            tally_.Add(eval_.Finish(acc), 1, eval_.Hooks(acc), eval_.ScatterCoins(acc));
            return;
        }
        if (branches_[d].empty() && eval_.CountsDecideRest()) {
            // No line can win any more: only the scatter and jackpot counts of the rest matter.
            FastEval::Acc& rest = accs_[reels_];
            rest = acc;
            for (const FastEval::CountBin& bin : eval_.RestCounts(d)) {
                rest.scatters = acc.scatters + bin.scatters;
                rest.jackPotSymbols = acc.jackPotSymbols + bin.jackPotSymbols;
                tally_.Add(eval_.Finish(rest), bin.combinations, eval_.Hooks(rest), eval_.ScatterCoins(rest));
            }
            return;
        }
        for (int stop = 0; stop < eval_.StripLength(d); ++stop) {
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
    return RunFullCycle(eval, threads, CycleSetup{}, progress);
}

FullCycleTally RunFullCycleTally(const FastEval& eval, int threads, const CycleSetup& setup, const ProgressFn& progress,
                                 int* threadsUsed) {
    if (threads <= 0) threads = UsableCores();
    const int reels = eval.ReelsCount();
    const int fixed = std::min(reels, 2);
    uint64_t items = 1;
    for (int d = 0; d < fixed; ++d) items *= static_cast<uint64_t>(eval.StripLength(d));
    const uint64_t parts = static_cast<uint64_t>(std::max(setup.parts, 1));
    const uint64_t part = static_cast<uint64_t>(std::clamp(setup.part, 0, static_cast<int>(parts) - 1));
    const uint64_t mine = items / parts + (part < items % parts ? 1 : 0);
    threads = static_cast<int>(std::max<uint64_t>(1, std::min<uint64_t>(threads, mine)));
    if (threadsUsed) *threadsUsed = threads;

    std::atomic<uint64_t> nextItem{0}, doneItems{0};
    const FullCycleTally empty(eval.LinesCount(), eval.Settings(), setup);
    std::vector<std::optional<FullCycleTally>> tallies(threads);
    auto work = [&](int t) {
        // Each thread's tally is made by the thread itself, so that its tables (written for
        // every combination) lie in that thread's memory and share no cache line with another's.
        FullCycleTally tally = empty.Empty();
        Walker walker(eval, tally);
        std::vector<int> stops(fixed);
        // This part's items are part, part + parts, ...
        for (uint64_t k; (k = nextItem.fetch_add(1)) < mine;) {
            if (setup.cancel && setup.cancel->load(std::memory_order_relaxed)) break;
            uint64_t rest = part + k * parts;
            for (int d = fixed - 1; d >= 0; --d) {
                stops[d] = static_cast<int>(rest % eval.StripLength(d));
                rest /= eval.StripLength(d);
            }
            walker.Item(stops, fixed);
            doneItems.fetch_add(1, std::memory_order_relaxed);
        }
        tallies[t].emplace(std::move(tally));
    };
    RunWorkerThreads(threads, work, [&] {
        if (progress && mine) progress(static_cast<double>(doneItems.load()) / static_cast<double>(mine));
    });
    if (progress) progress(1.0);

    FullCycleTally total = empty.Empty();
    for (const auto& t : tallies) total.Merge(*t);
    return total;
}

ExactFigures RunFullCycle(const FastEval& eval, int threads, const CycleSetup& setup, const ProgressFn& progress) {
    const auto started = std::chrono::steady_clock::now();
    int used = 0;
    ExactFigures f = RunFullCycleTally(eval, threads, setup, progress, &used).Figures();
    f.threads = used;
    f.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    return f;
}

} // namespace Zorvan
