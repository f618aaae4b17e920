#include "engine/payout/Simulator.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <climits>
#include <cmath>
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

namespace {

// One player's share of the simulation.
struct Share {
    uint64_t paid = 0;
    uint64_t freeSpins = 0;
    uint64_t hits = 0;
    int64_t won = 0;
    int64_t jackPotWon = 0;
    std::array<uint64_t, 3> jackPots{};
    uint64_t bigWins = 0;
    uint64_t capped = 0;
    // Sum and sum of squares of what each paid spin brought with its free spins, in coins.
    int64_t roundSum = 0;
    unsigned __int128 roundSquares = 0;
};

class Player {
public:
    Player(const FastEval& eval, const SimOptions& o, uint64_t seed)
        : eval_(eval),
          options_(o),
          rng_(seed),
          scratch_(eval.MakeScratch()),
          stops_(eval.ReelsCount()),
          nextStops_(eval.ReelsCount()) {
        values_.lineBet = o.lineBet;
        values_.minWin = o.player.minWin;
        values_.poolStarts = {o.player.miniStart, o.player.maxiStart, o.player.megaStart};
        values_.pools = values_.poolStarts; // a new player starts with full pools
        lines_ = eval.LinesCount();
        totalBet_ = static_cast<int>(std::min<int64_t>(int64_t{lines_} * o.lineBet, INT_MAX));
        // Stops are drawn as one index into all combinations when they fit in 64 bits.
        uint64_t combos = 1;
        for (int d = 0; d < eval.ReelsCount() && combos; ++d)
            combos = __builtin_mul_overflow(combos, static_cast<uint64_t>(eval.StripLength(d)), &combos) ? 0 : combos;
        combinations_ = combos;
        rejectBelow_ = combos ? (0 - combos) % combos : 0;
        DrawStops(nextStops_);
    }

    // Plays `paidSpins` paid spins into `result`. The sums are kept here and handed over at
    // the end: tallies of several threads side by side in memory would slow each other down.
    void Play(uint64_t paidSpins, std::atomic<uint64_t>& progress, Share& result) {
        Share out;
        int freeSpins = 0;
        constexpr uint64_t kReportEvery = 1 << 16;
        for (uint64_t i = 0; i < paidSpins; ++i) {
            // A paid spin, then the free spins it brings (all played before the next paid
            // spin). The simulated player always has the coins, so the only question of the
            // charge is whether a free spin is pending.
            uint64_t chain = 0;
            ++out.paid;
            int64_t round = Spin(freeSpins, out);
            while (ChooseCharge(lines_, freeSpins, INT_MAX, totalBet_) == SpinCharge::FreeSpin) {
                if (chain == options_.freeSpinCap) {
                    ++out.capped;
                    freeSpins = 0;
                    break;
                }
                --freeSpins;
                ++chain;
                ++out.freeSpins;
                round += Spin(freeSpins, out);
            }
            out.roundSum += round;
            out.roundSquares += static_cast<unsigned __int128>(round) * static_cast<uint64_t>(round);
            if ((i + 1) % kReportEvery == 0) progress.fetch_add(kReportEvery, std::memory_order_relaxed);
        }
        progress.fetch_add(paidSpins % kReportEvery, std::memory_order_relaxed);
        result = out;
    }

private:
    // The stops of one window, every combination equally likely.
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

    // One spin: evaluation and pay-out; returns the coins credited.
    int64_t Spin(int& freeSpins, Share& out) {
        // The stops are drawn one spin ahead, so that the tables the next window needs are on
        // their way from memory while this one is evaluated.
        stops_.swap(nextStops_);
        DrawStops(nextStops_);
        eval_.Prefetch(nextStops_.data());
        const SpinWin win = eval_.Evaluate(stops_.data(), scratch_);
        const SpinPayout pay = SettleSpin(win, values_, eval_.Settings());
        values_.pools = pay.pools;
        freeSpins = static_cast<int>(std::min<int64_t>(int64_t{freeSpins} + pay.freeSpinsWon, INT_MAX));
        out.hits += win.lineWin || win.scatterWin;
        if (win.jackPot != JackPotType::None) ++out.jackPots[static_cast<int>(win.jackPot) - 1];
        out.bigWins += pay.bigWin;
        out.jackPotWon += pay.jackPotCoins;
        const int64_t coins = int64_t{pay.jackPotCoins} + pay.winCoins;
        out.won += coins;
        return coins;
    }

    const FastEval& eval_;
    const SimOptions& options_;
    SimRandom rng_;
    FastEval::Scratch scratch_;
    std::vector<int> stops_, nextStops_;
    SpinPlayerValues values_;
    int lines_ = 0;
    int totalBet_ = 0;
    uint64_t combinations_ = 0; // 0: more than 64 bits, stops drawn reel by reel
    uint64_t rejectBelow_ = 0;
};

} // namespace

SimResult Simulate(const FastEval& eval, const SimOptions& options, const ProgressFn& progress) {
    const auto started = std::chrono::steady_clock::now();
    const int threads = static_cast<int>(
        std::max<uint64_t>(1, std::min<uint64_t>(std::max(options.threads, 1), std::max<uint64_t>(options.spins, 1))));
    std::vector<Share> shares(threads);
    std::atomic<uint64_t> done{0};
    std::vector<uint64_t> counts(threads), seeds(threads);
    for (int t = 0; t < threads; ++t) {
        counts[t] = options.spins / threads + (static_cast<uint64_t>(t) < options.spins % threads ? 1 : 0);
        // Each player's seed follows from the run's seed and the player's number.
        uint64_t mix = options.seed ^ (0xD1B54A32D192ED03ull * (static_cast<uint64_t>(t) + 1));
        seeds[t] = SplitMix(mix);
    }
    RunWorkerThreads(
        threads,
        [&](int t) {
            Player player(eval, options, seeds[t]);
            player.Play(counts[t], done, shares[t]);
        },
        [&] {
            if (progress && options.spins)
                progress(static_cast<double>(done.load()) / static_cast<double>(options.spins));
        });
    if (progress) progress(1.0);

    SimResult r;
    Share total;
    for (const Share& s : shares) {
        total.paid += s.paid;
        total.freeSpins += s.freeSpins;
        total.hits += s.hits;
        total.won += s.won;
        total.jackPotWon += s.jackPotWon;
        for (int i = 0; i < 3; ++i) total.jackPots[i] += s.jackPots[i];
        total.bigWins += s.bigWins;
        total.capped += s.capped;
        total.roundSum += s.roundSum;
        total.roundSquares += s.roundSquares;
    }
    r.spins = total.paid;
    r.freeSpinsPlayed = total.freeSpins;
    r.lines = eval.LinesCount();
    r.lineBet = options.lineBet;
    const int64_t bet = int64_t{r.lines} * options.lineBet;
    r.totalBet = bet * static_cast<int64_t>(total.paid);
    r.totalWon = total.won;
    r.jackPotWon = total.jackPotWon;
    r.jackPots = total.jackPots;
    r.bigWins = total.bigWins;
    r.seed = options.seed;
    r.threads = threads;
    r.freeSpinCap = options.freeSpinCap;
    r.cappedChains = total.capped;
    if (r.totalBet > 0) {
        r.rtp = static_cast<double>(r.totalWon) / static_cast<double>(r.totalBet) * 100.0;
        r.rtpBase = static_cast<double>(r.totalWon - r.jackPotWon) / static_cast<double>(r.totalBet) * 100.0;
        // Each paid spin with its free spins is one draw of the return; the interval is the
        // normal one around their mean.
        const double n = static_cast<double>(total.paid);
        const double mean = static_cast<double>(total.roundSum) / n / static_cast<double>(bet);
        const double meanSquare = static_cast<double>(total.roundSquares) / n / (static_cast<double>(bet) * bet);
        r.ci95 = 1.96 * std::sqrt(std::max(meanSquare - mean * mean, 0.0) / n) * 100.0;
    }
    const uint64_t played = total.paid + total.freeSpins;
    if (played) r.hitFrequency = static_cast<double>(total.hits) / static_cast<double>(played) * 100.0;
    r.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    r.spinsPerSecond = r.seconds > 0 ? static_cast<double>(r.spins) / r.seconds : 0.0;
    return r;
}

} // namespace Zorvan
