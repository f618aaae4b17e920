#include "engine/payout/Simulator.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <climits>
#include <cmath>
#include <memory>
#include <thread>

#include "engine/payout/WorkerThreads.h"
#include "engine/rules/SpinRules.h"

namespace Zorvan {

namespace {

uint64_t SplitMix(uint64_t& x) {
    uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

uint64_t Rotl(uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }

} // namespace

SimRandom::SimRandom(uint64_t seed) {
    for (uint64_t& s : s_) s = SplitMix(seed);
}

uint64_t SimRandom::Next() {
    const uint64_t result = Rotl(s_[1] * 5, 7) * 9;
    const uint64_t t = s_[1] << 17;
    s_[2] ^= s_[0];
    s_[3] ^= s_[1];
    s_[1] ^= s_[2];
    s_[0] ^= s_[3];
    s_[2] ^= t;
    s_[3] = Rotl(s_[3], 45);
    return result;
}

uint64_t SimRandom::Below(uint64_t n) {
    // Multiply-shift: the high word of x * n, redrawn in the rare case that would favour
    // some values (the low word falls below 2^64 mod n).
    unsigned __int128 m = static_cast<unsigned __int128>(Next()) * n;
    uint64_t low = static_cast<uint64_t>(m);
    if (low < n) {
        const uint64_t threshold = (0 - n) % n;
        while (low < threshold) {
            m = static_cast<unsigned __int128>(Next()) * n;
            low = static_cast<uint64_t>(m);
        }
    }
    return static_cast<uint64_t>(m >> 64);
}

uint64_t ChunkSeed(uint64_t seed, uint64_t chunk) {
    uint64_t mix = seed ^ (0xD1B54A32D192ED03ull * (chunk + 1));
    return SplitMix(mix);
}

uint64_t ChunkCount(uint64_t spins) { return (spins + kSimChunk - 1) / kSimChunk; }

namespace {

// The player of one chunk.
class Player {
public:
    Player(const FastEval& eval, const SimOptions& o, uint64_t seed, bool first)
        : eval_(eval), options_(o), rng_(seed), scratch_(eval.MakeScratch()) {
        values_.lineBet = o.lineBet;
        values_.minWin = o.player.minWin;
        values_.poolStarts = {o.player.miniStart, o.player.maxiStart, o.player.megaStart};
        // The first chunk's player starts with full pools; later chunks start from 0 and
        // are handed the pools of the chunks before them when merged.
        if (first) values_.pools = values_.poolStarts;
        lines_ = eval.LinesCount();
        totalBet_ = static_cast<int>(std::min<int64_t>(int64_t{lines_} * o.lineBet, INT_MAX));
        levelReward_ = o.player.useLevelRevard ? o.player.levelUpReward : 0;
        loseProgress_ = eval.Settings().loseSpinLevelProgress;
        // One spin's growth of each pool, by the game's rule applied to empty pools.
        growth_ = GrowJackPotPools(JackPotPools{}, values_.poolStarts, eval.Settings());
        // Stops are drawn as one index into all combinations when they fit in 64 bits.
        uint64_t combos = 1;
        for (int d = 0; d < eval.ReelsCount() && combos; ++d)
            combos = __builtin_mul_overflow(combos, static_cast<uint64_t>(eval.StripLength(d)), &combos) ? 0 : combos;
        combinations_ = combos;
        rejectBelow_ = combos ? (0 - combos) % combos : 0;
        current_.stops.resize(eval.ReelsCount());
        depth_ = eval.PrefixDepth();
        for (Window& w : ahead_) {
            w.stops.resize(eval.ReelsCount());
            DrawStops(w);
            eval_.Prefetch(w.prefix);
        }
    }

    // Plays `paidSpins` paid spins into `out`.
    void Play(uint64_t paidSpins, SimChunk& out) {
        int freeSpins = 0;
        for (uint64_t i = 0; i < paidSpins; ++i) {
            // A paid spin, then the free spins it brings (all played before the next paid
            // spin). The simulated player always has the coins, so the only question of the
            // charge is whether a free spin is pending.
            uint64_t chain = 0;
            ++out.paid;
            int64_t round = Spin(freeSpins, false, out);
            while (ChooseCharge(lines_, freeSpins, INT_MAX, totalBet_) == SpinCharge::FreeSpin) {
                if (chain == options_.freeSpinCap) {
                    ++out.capped;
                    freeSpins = 0;
                    break;
                }
                --freeSpins;
                ++chain;
                ++out.freeSpins;
                round += Spin(freeSpins, true, out);
            }
            out.roundSum += round;
            out.roundSquares += static_cast<unsigned __int128>(round) * static_cast<uint64_t>(round);
        }
        ApplyGrowth();
        out.poolsLeft = {values_.pools.mini, values_.pools.maxi, values_.pools.mega};
        out.levelCoins = levelCoins_;
    }

private:
    // The stops of one window, every combination equally likely, and the number of the
    // first reels' stops that the evaluation starts from.
    struct Window {
        std::vector<int> stops;
        uint64_t prefix = 0;
    };
    void DrawStops(Window& w) {
        DrawStops(w.stops);
        uint64_t id = 0;
        for (int d = 0; d < depth_; ++d) id = id * static_cast<uint64_t>(eval_.StripLength(d)) + w.stops[d];
        w.prefix = id;
    }
    void DrawStops(std::vector<int>& stops) {
        const int reels = eval_.ReelsCount();
        if (!combinations_) {
            for (int d = 0; d < reels; ++d) stops[d] = static_cast<int>(rng_.Below(eval_.StripLength(d)));
            return;
        }
        // One draw x for all reels: the stops are the mixed-radix digits of
        // floor(x * combinations / 2^64), peeled off reel by reel with multiplications only.
        // What is left at the end is (x * combinations) mod 2^64; redrawing when it falls
        // below 2^64 mod combinations makes every combination exactly equally likely.
        for (;;) {
            uint64_t u = rng_.Next();
            for (int d = 0; d < reels; ++d) {
                const unsigned __int128 m =
                    static_cast<unsigned __int128>(u) * static_cast<uint64_t>(eval_.StripLength(d));
                stops[d] = static_cast<int>(m >> 64);
                u = static_cast<uint64_t>(m);
            }
            if (u >= rejectBelow_) return;
        }
    }

    // One spin: evaluation, pay-out, wheel and level bar; returns the coins credited.
    int64_t Spin(int& freeSpins, bool free, SimChunk& out) {
        // The stops are drawn a few spins ahead, so that the tables a window needs are in the
        // cache by the time it is evaluated (one spin is shorter than a trip to memory).
        Window& fresh = ahead_[next_];
        std::swap(fresh, current_);
        next_ = (next_ + 1) % kAhead;
        DrawStops(fresh);
        eval_.Prefetch(fresh.prefix);
        // Two windows ahead the prefix has arrived: fetch what it leads to.
        const Window& soon = ahead_[(next_ + 3) % kAhead];
        eval_.PrefetchTail(soon.stops.data(), soon.prefix);
        const SpinWin win = eval_.Evaluate(current_.stops.data(), current_.prefix, scratch_);
        if (!win.anyWin) {
            // Most spins win nothing: the pools grow by their step (added up until a win needs
            // them), the bar moves by the losing spin's progress, nothing is paid.
            ++pendingGrowth_;
            ++out.spinsPlayed;
            level_ += loseProgress_;
            if (level_ >= 100.0f) LevelUp(static_cast<int64_t>(std::trunc(static_cast<double>(level_) / 100.0)));
            out.maxWinCount += out.maxWin == 0;
            return 0;
        }
        ApplyGrowth();
        const SpinPayout pay = SettleSpin(win, values_, eval_.Settings());
        values_.pools = pay.pools;
        ++out.spinsPlayed;
        freeSpins = static_cast<int>(std::min<int64_t>(int64_t{freeSpins} + pay.freeSpinsWon, INT_MAX));
        out.freeSpinTriggers += pay.freeSpinsWon > 0;
        out.hits += win.lineWin || win.scatterWin;
        if (win.jackPot != JackPotType::None) {
            const int tier = static_cast<int>(win.jackPot) - 1;
            if (out.jackPots[tier]++ == 0) out.firstJackPot[tier] = pay.jackPotCoins;
            out.jackPotWon[tier] += pay.jackPotCoins;
        }
        out.bigWins += pay.bigWin;
        int64_t wheel = 0;
        const uint8_t hooks = win.anyWin ? eval_.Hooks(scratch_.acc) : 0;
        if ((hooks & FastEval::kWheelHook) && !options_.wheel.coins.empty()) {
            // Once per spin, whatever number of wins started it: one sector, its coins as they are.
            wheel = options_.wheel.coins[rng_.Below(options_.wheel.coins.size())];
            ++out.wheels;
        }
        if (free) {
            out.freeSpinWon += pay.winCoins + wheel;
        } else {
            const int64_t scatter =
                win.scatterWin ? std::min<int64_t>(WinCoins(eval_.ScatterCoins(scratch_.acc), win.payMultiplier,
                                                            values_.lineBet, eval_.Settings()),
                                                   pay.winCoins)
                               : 0;
            out.scatterWon += scatter;
            out.lineWon += pay.winCoins - scatter;
            out.wheelWon += wheel;
        }
        // The level bar as the player keeps it: whole hundreds are levels, the rest dropped.
        level_ += pay.levelProgress;
        if (level_ >= 100.0f) LevelUp(static_cast<int64_t>(std::trunc(static_cast<double>(level_) / 100.0)));
        if (hooks & FastEval::kLevelHook) {
            level_ += 100.0f;
            LevelUp(static_cast<int64_t>(std::trunc(static_cast<double>(level_) / 100.0)));
        }
        const int64_t coins = int64_t{pay.jackPotCoins} + pay.winCoins + wheel;
        if (coins > out.maxWin) {
            out.maxWin = coins;
            out.maxWinCount = 0;
        }
        out.maxWinCount += coins == out.maxWin;
        return coins;
    }

    // The growth of the spins without win since the last one applied: n steps of a pool that
    // never shrinks, stopped at the int range as each single step would be.
    void ApplyGrowth() {
        if (pendingGrowth_ == 0) return;
        for (JackPotType t : {JackPotType::Mini, JackPotType::Maxi, JackPotType::Mega})
            if (growth_[t] > 0)
                values_.pools[t] = static_cast<int>(
                    std::min<int64_t>(INT_MAX, int64_t{values_.pools[t]} + int64_t{growth_[t]} * pendingGrowth_));
        pendingGrowth_ = 0;
    }

    void LevelUp(int64_t levels) {
        levelCoins_ += levels * levelReward_;
        level_ = 0.0f;
    }

    const FastEval& eval_;
    const SimOptions& options_;
    SimRandom rng_;
    FastEval::Scratch scratch_;
    static constexpr int kAhead = 8;
    std::array<Window, kAhead> ahead_; // the next windows, in a ring
    Window current_;
    int next_ = 0;
    int depth_ = 0;
    SpinPlayerValues values_;
    int lines_ = 0;
    int totalBet_ = 0;
    int64_t levelReward_ = 0;
    float level_ = 0.0f;
    int64_t levelCoins_ = 0;
    float loseProgress_ = 0.0f;
    JackPotPools growth_;
    int64_t pendingGrowth_ = 0;
    uint64_t combinations_ = 0; // 0: more than 64 bits, stops drawn reel by reel
    uint64_t rejectBelow_ = 0;
};

// The running sums of merged chunks, in chunk order.
class Merger {
public:
    Merger(const SimOptions& o, int lines) : bet_(int64_t{lines} * o.lineBet) {}

    void Add(const SimChunk& c, bool first) {
        if (!first) {
            // The pools the earlier chunks left pay with this chunk's first jackpot of each tier.
            for (int i = 0; i < 3; ++i) {
                if (c.jackPots[i] > 0) {
                    total_.jackPotWon[i] += carry_[i];
                    total_.roundSum += carry_[i];
                    carry_[i] = c.poolsLeft[i];
                } else {
                    carry_[i] += c.poolsLeft[i];
                }
            }
        } else {
            carry_ = c.poolsLeft;
        }
        total_.paid += c.paid;
        total_.freeSpins += c.freeSpins;
        total_.hits += c.hits;
        total_.spinsPlayed += c.spinsPlayed;
        total_.lineWon += c.lineWon;
        total_.scatterWon += c.scatterWon;
        total_.wheelWon += c.wheelWon;
        total_.freeSpinWon += c.freeSpinWon;
        for (int i = 0; i < 3; ++i) {
            total_.jackPotWon[i] += c.jackPotWon[i];
            total_.jackPots[i] += c.jackPots[i];
        }
        total_.wheels += c.wheels;
        total_.bigWins += c.bigWins;
        total_.capped += c.capped;
        total_.freeSpinTriggers += c.freeSpinTriggers;
        total_.levelCoins += c.levelCoins;
        if (c.maxWin > total_.maxWin) {
            total_.maxWin = c.maxWin;
            total_.maxWinCount = 0;
        }
        if (c.maxWin == total_.maxWin) total_.maxWinCount += c.maxWinCount;
        total_.roundSum += c.roundSum;
        total_.roundSquares += c.roundSquares;
    }

    // Return and 95% half-width so far, in percent.
    double Rtp() const { return Ratio(total_.roundSum); }
    double Ci95() const {
        if (total_.paid == 0 || bet_ <= 0) return 0;
        const double n = static_cast<double>(total_.paid);
        const double b = static_cast<double>(bet_);
        const double mean = static_cast<double>(total_.roundSum) / n / b;
        const double meanSquare = static_cast<double>(total_.roundSquares) / n / (b * b);
        return 1.96 * std::sqrt(std::max(meanSquare - mean * mean, 0.0) / n) * 100.0;
    }
    double Ratio(int64_t coins) const {
        return total_.paid && bet_ > 0
                   ? static_cast<double>(coins) / (static_cast<double>(bet_) * static_cast<double>(total_.paid)) * 100.0
                   : 0.0;
    }
    const SimChunk& Total() const { return total_; }

private:
    int64_t bet_;
    SimChunk total_;
    std::array<int64_t, 3> carry_{};
};

bool Reached(const SimOptions& o, const Merger& m) { return o.ciTarget > 0 && m.Ci95() < o.ciTarget; }

SimResult Result(const FastEval& eval, const SimOptions& options, const Merger& m, uint64_t chunks) {
    const SimChunk& t = m.Total();
    SimResult r;
    r.spins = t.paid;
    r.freeSpinsPlayed = t.freeSpins;
    r.lines = eval.LinesCount();
    r.lineBet = options.lineBet;
    const int64_t bet = int64_t{r.lines} * options.lineBet;
    r.totalBet = bet * static_cast<int64_t>(t.paid);
    r.jackPotWon = t.jackPotWon[0] + t.jackPotWon[1] + t.jackPotWon[2];
    r.totalWon = t.lineWon + t.scatterWon + t.wheelWon + t.freeSpinWon + r.jackPotWon;
    r.jackPots = t.jackPots;
    r.wheels = t.wheels;
    r.bigWins = t.bigWins;
    r.seed = options.seed;
    r.freeSpinCap = options.freeSpinCap;
    r.cappedChains = t.capped;
    r.chunks = chunks;
    r.maxWinCount = t.maxWinCount;
    if (r.totalBet > 0) {
        r.rtp = m.Ratio(r.totalWon);
        r.rtpBase = m.Ratio(r.totalWon - r.jackPotWon);
        r.ci95 = m.Ci95();
        r.standardDeviation = r.ci95 / 1.96 / 100.0 * std::sqrt(static_cast<double>(t.paid));
        r.maxWin = static_cast<double>(t.maxWin) / static_cast<double>(bet);
        FeatureReturn& f = r.features;
        f.lines = m.Ratio(t.lineWon);
        f.scatters = m.Ratio(t.scatterWon);
        f.wheel = m.Ratio(t.wheelWon);
        f.freeSpins = m.Ratio(t.freeSpinWon);
        for (int i = 0; i < 3; ++i) f.jackPots[i] = m.Ratio(t.jackPotWon[i]);
        f.total = r.rtp;
        f.levelRewardCoins = static_cast<double>(t.levelCoins) / static_cast<double>(t.paid);
    }
    if (t.freeSpinTriggers)
        r.spinsPerFreeSpinTrigger = static_cast<double>(t.spinsPlayed) / static_cast<double>(t.freeSpinTriggers);
    if (t.spinsPlayed) r.hitFrequency = static_cast<double>(t.hits) / static_cast<double>(t.spinsPlayed) * 100.0;
    return r;
}

} // namespace

SimChunk PlayChunk(const FastEval& eval, const SimOptions& options, uint64_t chunk) {
    const uint64_t from = chunk * kSimChunk;
    const uint64_t spins = options.spins > from ? std::min(kSimChunk, options.spins - from) : 0;
    SimChunk c;
    Player player(eval, options, ChunkSeed(options.seed, chunk), chunk == 0);
    player.Play(spins, c);
    return c;
}

SimResult MergeChunks(const FastEval& eval, const SimOptions& options, const std::vector<SimChunk>& chunks) {
    Merger m(options, eval.LinesCount());
    std::vector<SimPoint> trace;
    uint64_t used = 0;
    bool reached = false;
    for (const SimChunk& c : chunks) {
        m.Add(c, used == 0);
        ++used;
        // About 200 points of the return as it converges.
        if (chunks.size() <= 200 || used % ((chunks.size() + 199) / 200) == 0 || used == chunks.size())
            trace.push_back({m.Total().paid, m.Rtp(), m.Ci95()});
        if (Reached(options, m)) {
            reached = true;
            break;
        }
    }
    if (trace.empty() || trace.back().spins != m.Total().paid) trace.push_back({m.Total().paid, m.Rtp(), m.Ci95()});
    SimResult r = Result(eval, options, m, used);
    r.trace = std::move(trace);
    r.reachedTarget = reached;
    return r;
}

std::vector<SimChunk> PlayChunks(const FastEval& eval, const SimOptions& options, const SimProgressFn& progress) {
    const uint64_t count = ChunkCount(options.spins);
    const int stride = std::max(options.chunkStride, 1);
    // Threads beyond the number of chunks find no work and end at once.
    const int threads = std::max(options.threads, 1);
    std::vector<SimChunk> chunks(count);
    std::unique_ptr<std::atomic<bool>[]> done(new std::atomic<bool>[count]);
    for (uint64_t i = 0; i < count; ++i) done[i] = false;
    std::atomic<uint64_t> next{0}, doneSpins{0};
    std::atomic<uint64_t> stopAt{count}; // no chunk from here on starts
    auto stopped = [&] { return options.cancel && options.cancel->load(std::memory_order_relaxed); };
    auto mine = [&](uint64_t i) { return static_cast<int>(i % static_cast<uint64_t>(stride)) == options.chunkOffset; };
    RunWorkerThreads(
        threads,
        [&](int) {
            for (uint64_t i; (i = next.fetch_add(1)) < stopAt.load() && !stopped();) {
                if (!mine(i)) continue;
                chunks[i] = PlayChunk(eval, options, i);
                doneSpins.fetch_add(chunks[i].paid, std::memory_order_relaxed);
                done[i].store(true, std::memory_order_release);
            }
        },
        [&, merger = Merger(options, eval.LinesCount()), merged = uint64_t{0}]() mutable {
            // The chunks done in order so far: their interval, and the end of the run once it
            // is narrow enough (when this process plays every chunk).
            while (merged < count && stride == 1 && done[merged].load(std::memory_order_acquire)) {
                merger.Add(chunks[merged], merged == 0);
                ++merged;
                if (Reached(options, merger)) stopAt.store(merged);
            }
            if (progress && options.spins)
                progress(
                    std::min(1.0, static_cast<double>(doneSpins.load()) * stride / static_cast<double>(options.spins)),
                    merger.Ci95(), merger.Rtp());
        });
    return chunks;
}

uint64_t CompleteChunks(const SimOptions& options, const std::vector<SimChunk>& chunks) {
    uint64_t complete = 0;
    while (complete < chunks.size()) {
        const uint64_t from = complete * kSimChunk;
        if (chunks[complete].paid != std::min(kSimChunk, options.spins - from)) break;
        ++complete;
    }
    return complete;
}

SimResult Simulate(const FastEval& eval, const SimOptions& options, const SimProgressFn& progress) {
    const auto started = std::chrono::steady_clock::now();
    std::vector<SimChunk> chunks = PlayChunks(eval, options, progress);
    // What was played, in order: up to the first chunk not done (cancelled runs).
    const uint64_t complete = CompleteChunks(options, chunks);
    const bool partial = complete < chunks.size();
    chunks.resize(complete);
    SimResult r = MergeChunks(eval, options, chunks);
    if (progress) progress(1.0, r.ci95, r.rtp);
    r.cancelled = !r.reachedTarget && partial;
    r.threads = std::max(options.threads, 1);
    r.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    r.spinsPerSecond = r.seconds > 0 ? static_cast<double>(r.spins) / r.seconds : 0.0;
    return r;
}

} // namespace Zorvan
