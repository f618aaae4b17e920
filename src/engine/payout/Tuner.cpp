/*
 * Searches for changes to a slot machine's strips and pays that bring its exact figures to the
 * asked targets. TuneMachine builds one Search, whose Run loads the text, prepares lookup tables,
 * works out the odds bands from the starting figures and then improves one current candidate step
 * by step. A step draws changes on the calling thread, evaluates the changed copies on worker
 * threads, and accepts the lowest score if it beats the current one. The bands must be set before
 * anything is judged, because Judge scores against them. The search ends on success, cancellation,
 * the step limit or repeated failure.
 */
#include "engine/payout/Tuner.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <limits>
#include <stdexcept>

#include <fmt/format.h>

#include "engine/machine/MachineLoader.h"
#include "engine/payout/Simulator.h"

namespace Zorvan {

// Same order as the array from FeatureProbabilities and as the bands, since one index k reads all
// three.
const std::array<const char*, kTuneFeatures> kTuneFeatureNames{"wheel", "free spins", "jackpot mini", "jackpot maxi",
                                                               "jackpot mega"};

// Neighbouring bands share their edge, and Judge counts both ends as inside: a deviation of
// exactly 3.0 satisfies Low and Medium alike.
std::array<double, 2> VolatilityBand(Volatility v) {
    switch (v) {
    case Volatility::Low: return {0.0, 3.0};
    case Volatility::Medium: return {3.0, 6.0};
    case Volatility::High: return {6.0, std::numeric_limits<double>::infinity()};
    }
    return {0.0, 0.0};
}

namespace {

// The printed pays in order: 1 to 4, 5 to 50 by 5, 50 to 100 by 10, then in each decade from
// 100 on: to 2.5x by a quarter, to 5x by a half, to 10x by the decade.
const std::vector<int>& PayLadder() {
    // Built once, on first use, and kept ascending because the lookups below are binary searches.
    // The decade at 100 gives 100, 125 ... 225, then 250, 300 ... 450, then 500, 600 ... 900. The
    // last decade starts at 100,000,000, so the top entry is 900,000,000 and fits an int.
    static const std::vector<int> ladder = [] {
        std::vector<int64_t> v{1, 2, 3, 4};
        for (int64_t p = 5; p < 50; p += 5) v.push_back(p);
        for (int64_t p = 50; p < 100; p += 10) v.push_back(p);
        for (int64_t d = 100; d <= INT32_MAX / 10; d *= 10) {
            for (int64_t p = d; p < d * 5 / 2; p += d / 4) v.push_back(p);
            for (int64_t p = d * 5 / 2; p < d * 5; p += d / 2) v.push_back(p);
            for (int64_t p = d * 5; p < d * 10; p += d) v.push_back(p);
        }
        return std::vector<int>(v.begin(), v.end());
    }();
    return ladder;
}

} // namespace

int RoundPay(int pay) {
    if (pay <= 0) return 0;
    const auto& ladder = PayLadder();
    const auto above = std::lower_bound(ladder.begin(), ladder.end(), pay);
    // Pays above the top entry come down to it.
    if (above == ladder.end()) return ladder.back();
    if (above == ladder.begin() || *above == pay) return *above;
    const int below = *(above - 1);
    // Between 100 and 125, a pay of 112 is 12 from the lower and 13 from the upper and becomes
    // 100; 113 becomes 125.
    return pay - below < *above - pay ? below : *above; // halfway goes up
}

int NextPay(int pay, int step) {
    const auto& ladder = PayLadder();
    // Rounding first lets a pay between two entries step from its nearest one: 112 with step +1
    // counts as 100 and gives 125.
    const auto at = std::lower_bound(ladder.begin(), ladder.end(), RoundPay(pay));
    // At either end the clamp returns the same pay again, a move that Apply then turns down.
    const auto index = std::clamp<std::ptrdiff_t>(at - ladder.begin() + step, 0, std::ssize(ladder) - 1);
    return ladder[static_cast<size_t>(index)];
}

std::array<double, kTuneFeatures> FeatureProbabilities(const ExactFigures& f) {
    // An empty trigger interval means free spins are not triggered, which becomes probability 0
    // like any other feature that does not occur.
    return {f.wheelProbability, f.spinsPerFreeSpinTrigger ? 1.0 / *f.spinsPerFreeSpinTrigger : 0.0,
            f.jackPotProbability[0], f.jackPotProbability[1], f.jackPotProbability[2]};
}

namespace {

// One change of a candidate: a strip position's symbol, or a pay one printed step up or down.
struct Move {
    int reel = -1; // strip move when >= 0
    int stop = 0;
    int symbol = 0;
    int entry = -1; // pay move when >= 0
    // The new pay itself, not a difference.
    int pay = 0;
};

// State of a single search. Run is meant to be called once per object: Prepare appends to the
// tables without clearing them.
class Search {
public:
    Search(const std::string& text, const std::string& label, const std::string& dataDir, const CycleSetup& setup,
           const TuneOptions& options)
        : text_(text), label_(label), dataDir_(dataDir), setup_(setup), options_(options), random_(options.seed) {
        // Whatever share of the cycle the caller's setup names, the search needs figures for the
        // whole of it.
        setup_.part = 0;
        setup_.parts = 1;
    }

    TuneResult Run(const std::function<void(const TuneStep&)>& onStep) {
        const auto started = std::chrono::steady_clock::now();
        auto elapsed = [&] {
            return std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
        };
        TuneResult result;
        const auto values = ReadMachineValues(text_);
        if (!values) throw std::invalid_argument("not a machine file with reels and a pay table");
        const auto loaded = LoadMachineText(text_, label_, dataDir_, {.artMayBeMissing = true});
        if (!loaded.value)
            throw std::invalid_argument(loaded.report.errors.empty() ? "the machine does not load"
                                                                     : loaded.report.errors.front().ToString());
        // Must come before the first Figures call, which takes its thread count from here, and
        // before any Draw or Apply, which use the symbol and order tables.
        Prepare(*loaded.value, *values);

        // The start: the file's own figures set the bands the file does not state.
        TuneCandidate given;
        given.values = *values;
        // Figures and not Evaluate, because judging needs the bands and those are derived from
        // these very figures.
        if (!Figures(given.values, given.figures))
            throw std::invalid_argument("the machine's full cycle cannot be worked out (free spins never end?)");
        const auto p0 = FeatureProbabilities(given.figures);
        const FeatureOddsBands& stated = loaded.value->featureOdds;
        // Listed in the order of FeatureProbabilities, so that p0[k] and fields[k] speak of the
        // same feature.
        const std::optional<OddsBand> FeatureOddsBands::*fields[kTuneFeatures] = {
            &FeatureOddsBands::wheel, &FeatureOddsBands::freeSpins, &FeatureOddsBands::mini, &FeatureOddsBands::maxi,
            &FeatureOddsBands::mega};
        for (int k = 0; k < kTuneFeatures; ++k) {
            // Its band stays empty, even if the file states one, and Judge and Blocked pass over
            // it.
            if (p0[k] <= 0) continue; // a feature the machine never plays
            // The default band lets the probability move 30 % either way. A feature seen 1 in 100
            // spins has p0 = 0.01, so its band runs from 1 in 76.9 to 1 in 142.9.
            bands_[k] = stated.*fields[k] ? *(stated.*fields[k]) : OddsBand{1.0 / (1.3 * p0[k]), 1.0 / (0.7 * p0[k])};
        }
        result.bands = bands_;
        Judge(given);
        result.start = given;

        TuneCandidate current = given;
        if (options_.roundPays) {
            // Rounding keeps the order of any two pays, at most making them equal, so the pairs
            // Prepare found in order_ still hold afterwards. A pay of 0 stays 0.
            for (size_t j = 0; j < current.values.pays.size(); ++j)
                current.values.pays[j] = RoundPay(current.values.pays[j]);
            // If rounding changed nothing, the figures and score copied from the start are still
            // right and the cycle is not run again.
            if (current.values.pays != given.values.pays && !Evaluate(current))
                throw std::invalid_argument("the machine with its pays rounded cannot be worked out");
        }
        int step = 0, stalls = 0;
        std::string lastReason;
        // Step 0 reports the starting point, before any change is tried.
        if (onStep) onStep({0, 1, current.values.pays != given.values.pays ? "pays rounded" : "", &current, elapsed()});
        while (!current.reached && step < options_.maxSteps && !Cancelled()) {
            ++step;
            // After a step that found nothing better, try more candidates, then two or three
            // changes at once.
            const int movesPer = std::min(1 + stalls / 2, 3);
            // With 16 candidates asked for, a step after no stall tries 16 with one change; after
            // 2 stalls in a row 48 with two changes; after 4 stalls 80 with three.
            std::vector<TuneCandidate> candidates(static_cast<size_t>(std::max(options_.candidates, 1) * (1 + stalls)));
            std::vector<std::string> changes(candidates.size());
            for (size_t c = 0; c < candidates.size(); ++c) {
                candidates[c].values = current.values;
                for (int m = 0; m < movesPer; ++m) {
                    // Drawn from the copy as already changed, so later moves build on earlier
                    // ones. All random draws happen here, before the workers start, which keeps
                    // the outcome independent of the thread count.
                    const Move move = Draw(candidates[c].values);
                    // Has to run before Apply, which overwrites the old symbol or pay that the
                    // text quotes.
                    const std::string change = Describe(move, candidates[c].values);
                    if (Apply(move, candidates[c].values)) changes[c] += (changes[c].empty() ? "" : "; ") + change;
                }
            }
            // Char and not bool: the workers write neighbouring elements at the same time, and
            // vector<bool> would pack them into shared bytes.
            std::vector<char> ok(candidates.size(), 0);
            // A candidate whose moves were all turned down equals the current machine, so it is
            // not worth a cycle.
            for (size_t c = 0; c < candidates.size(); ++c) ok[c] = !changes[c].empty();
            EvaluateAll(candidates, ok);
            // The current machine is left as the last complete step made it, though the broken-off
            // step is still counted.
            if (Cancelled()) break; // some candidates were never worked out
            int best = -1;
            // The strict comparison gives a tie to the lowest index, whichever worker finished
            // first.
            for (size_t c = 0; c < candidates.size(); ++c)
                if (ok[c] && (best < 0 || candidates[c].score < candidates[static_cast<size_t>(best)].score))
                    best = static_cast<int>(c);
            std::string change;
            // A merely equal score counts as a stall, so the current score falls with each
            // accepted change.
            if (best >= 0 && candidates[static_cast<size_t>(best)].score < current.score) {
                current = std::move(candidates[static_cast<size_t>(best)]);
                change = changes[static_cast<size_t>(best)];
                stalls = 0;
            } else {
                lastReason = Blocked(current, candidates, ok);
                ++stalls;
            }
            // The step points at a local that later steps overwrite; a callback must copy what it
            // wants to keep.
            if (onStep) onStep({step, static_cast<int>(candidates.size()), change, &current, elapsed()});
            if (stalls >= kMaxStalls) break;
        }

        // A cancel request that comes once the target is reached does not turn the result into a
        // cancelled one.
        result.cancelled = !current.reached && Cancelled();
        result.reached = current.reached;
        result.steps = step;
        if (!result.reached && !result.cancelled) result.reason = Reason(current, step, lastReason);
        // The dereference relies on Figures having already written these same values successfully.
        // It must also precede the next line, which moves them away.
        result.text = *WriteMachineValues(text_, current.values);
        result.best = std::move(current);
        result.seconds = elapsed();
        return result;
    }

private:
    static constexpr int kMaxStalls = 8;

    bool Cancelled() const { return options_.cancel && options_.cancel->load(); }

    void Prepare(const MachineFile& machine, const MachineValues& values) {
        for (const auto& strip : values.strips) {
            // The distinct symbols of this reel. Draw picks from this list alone, so a reel gains
            // no symbol it did not start with.
            std::vector<int> on;
            for (int id : strip)
                if (std::find(on.begin(), on.end(), id) == on.end()) on.push_back(id);
            std::sort(on.begin(), on.end());
            symbols_.push_back(std::move(on));
        }
        for (const auto& icon : machine.def.slotIcons) names_.push_back(icon.iconSprite.name);
        // A longer pattern of the same symbols pays at least what the shorter one pays.
        const auto& table = machine.def.payTable;
        // Indices into the pay table also serve as indices into the pays, in rows_ and order_
        // alike. RowName reads names_, which is why that is filled first.
        for (size_t a = 0; a < table.size(); ++a) {
            rows_.push_back(RowName(table[a]));
            for (size_t b = 0; b < table.size(); ++b) {
                if (a == b || !table[a].line || !table[b].line || table[a].line->size() != table[b].line->size())
                    continue;
                const auto& la = *table[a].line;
                const auto& lb = *table[b].line;
                // A negative id asks for no symbol. With a = 7 7 7 - - and b = 7 7 7 7 -, b agrees
                // wherever a asks for a symbol and asks for one more, so (a, b) is a pair.
                bool covers = true, longer = false;
                for (size_t i = 0; i < la.size() && covers; ++i) {
                    if (la[i] >= 0 && lb[i] != la[i]) covers = false;
                    if (la[i] < 0 && lb[i] >= 0) longer = true;
                }
                // Pairs the file itself already pays the other way round are left out; Apply
                // checks the whole list, so one such pair would block the pay moves that do not
                // repair it.
                if (covers && longer && values.pays[b] >= values.pays[a])
                    order_.push_back({static_cast<int>(a), static_cast<int>(b)});
            }
        }
        threads_ = options_.threads > 0 ? options_.threads : UsableCores();
    }

    std::string RowName(const PayLine& entry) const {
        std::string s;
        if (!entry.line) return s;
        for (int id : *entry.line)
            s += (s.empty() ? "" : " ") +
                 (id >= 0 && id < static_cast<int>(names_.size()) ? names_[id] : std::string("-"));
        return s;
    }

    Move Draw(const MachineValues& v) {
        std::vector<int> paid;
        // Rows that pay 0 are not drawn, so they keep paying nothing.
        if (options_.roundPays)
            for (size_t j = 0; j < v.pays.size(); ++j)
                if (v.pays[j] > 0) paid.push_back(static_cast<int>(j));
        Move m;
        // About one move in four changes a pay when pays may move; the others change a strip stop.
        if (!paid.empty() && random_.Below(4) == 0) {
            m.entry = paid[random_.Below(paid.size())];
            m.pay = NextPay(v.pays[static_cast<size_t>(m.entry)], random_.Below(2) ? 1 : -1);
            return m;
        }
        m.reel = static_cast<int>(random_.Below(v.strips.size()));
        const auto& strip = v.strips[static_cast<size_t>(m.reel)];
        const auto& on = symbols_[static_cast<size_t>(m.reel)];
        m.stop = static_cast<int>(random_.Below(strip.size()));
        // The symbol drawn may be the one already there, and on a reel with a single symbol it
        // must be. Apply rejects such a move.
        m.symbol = on.size() > 1 ? on[random_.Below(on.size())] : strip[static_cast<size_t>(m.stop)];
        return m;
    }

    // False when the move changes nothing or breaks a rule: a strip keeps at least one of
    // every symbol it had, a longer pattern pays no less than a shorter one.
    bool Apply(const Move& m, MachineValues& v) const {
        if (m.entry >= 0) {
            int& pay = v.pays[static_cast<size_t>(m.entry)];
            if (m.pay == pay || m.pay < 1) return false;
            const int old = pay;
            pay = m.pay;
            // The new pay is tried in place and taken back if a pair breaks. If three and four of
            // a symbol both pay 100, raising the three to 125 is undone.
            for (const auto& [a, b] : order_)
                if (v.pays[static_cast<size_t>(b)] < v.pays[static_cast<size_t>(a)]) {
                    pay = old;
                    return false;
                }
            return true;
        }
        auto& strip = v.strips[static_cast<size_t>(m.reel)];
        int& at = strip[static_cast<size_t>(m.stop)];
        // The symbol being replaced must occur at least twice. The stop is overwritten in place,
        // so the strip keeps its length.
        if (at == m.symbol || std::count(strip.begin(), strip.end(), at) <= 1) return false;
        at = m.symbol;
        return true;
    }

    std::string Describe(const Move& m, const MachineValues& before) const {
        if (m.entry >= 0)
            return fmt::format("pay of {} {} -> {}", rows_[static_cast<size_t>(m.entry)],
                               before.pays[static_cast<size_t>(m.entry)], m.pay);
        // Reels are counted from 1 and stops from 0 in this text.
        return fmt::format("reel {} stop {}: {} -> {}", m.reel + 1, m.stop,
                           Name(before.strips[static_cast<size_t>(m.reel)][static_cast<size_t>(m.stop)]),
                           Name(m.symbol));
    }

    std::string Name(int id) const {
        return id >= 0 && id < static_cast<int>(names_.size()) ? names_[static_cast<size_t>(id)] : std::to_string(id);
    }

    // The exact figures of the machine file with these strips and pays.
    // Only the candidates' cycles stop on the cancel request (the start's is needed whole).
    bool Figures(const MachineValues& values, ExactFigures& figures, int threads = 0, bool candidate = false) const {
        // Starts from the original text each time, so no candidate depends on how an earlier one
        // was written.
        const auto text = WriteMachineValues(text_, values);
        if (!text) return false;
        const auto loaded = LoadMachineText(*text, label_, dataDir_, {.artMayBeMissing = true});
        if (!loaded.value) return false;
        try {
            // The full cycle reads no table of the simulator's (first reels in advance).
            const FastEval eval(EvalSetup::FromMachine(*loaded.value), 0);
            CycleSetup setup = setup_;
            if (candidate) setup.cancel = options_.cancel;
            figures = RunFullCycle(eval, threads > 0 ? threads : threads_, setup);
        } catch (const std::exception&) {
            // A cycle that fails just rules the candidate out. This also runs on worker threads,
            // where an escaping exception would end the program.
            return false;
        }
        // A cycle interrupted by the cancel request may have covered only part of its work, so its
        // figures are not used.
        return figures.returnTotal.has_value() && !(candidate && Cancelled());
    }

    // On false the score and flags are not updated, so callers must check the result before
    // comparing candidates.
    bool Evaluate(TuneCandidate& c, int threads = 0, bool candidate = false) const {
        if (!Figures(c.values, c.figures, threads, candidate)) return false;
        Judge(c);
        return true;
    }

    void Judge(TuneCandidate& c) const {
        const ExactFigures& f = c.figures;
        const double rtp = f.returnTotal.value_or(0.0);
        const double dr = std::abs(rtp - options_.rtp);
        // The distance counts from 80 % of the tolerance on, pulling the search a little inside
        // the limit: 0.04 points off scores 0, 0.05 scores 0.2 and 0.14 scores 2.
        double score = std::max(0.0, dr - 0.8 * kTuneRtpTolerance) / kTuneRtpTolerance;
        bool reached = dr <= kTuneRtpTolerance;
        if (options_.hit) {
            const double dh = std::abs(f.hitFrequency - *options_.hit);
            score += std::max(0.0, dh - 0.8 * kTuneHitTolerance) / kTuneHitTolerance;
            reached = reached && dh <= kTuneHitTolerance;
        }
        if (options_.volatility) {
            const auto [low, high] = VolatilityBand(*options_.volatility);
            // High has no upper end: subtracting infinity gives minus infinity, and the maximum
            // falls back to 0 or the shortfall.
            const double off = std::max({0.0, low - f.standardDeviation, f.standardDeviation - high});
            // Each 0.05 outside the band costs one point, so a deviation of 5.9 against High
            // scores 2.
            score += off / 0.05;
            reached = reached && off == 0.0;
        }
        c.inBands = true;
        const auto p = FeatureProbabilities(f);
        for (int k = 0; k < kTuneFeatures; ++k) {
            if (!bands_[k]) continue;
            const double odds = p[k] > 0 ? 1.0 / p[k] : std::numeric_limits<double>::infinity();
            // How many times too frequent or too rare the feature is, with 1.0 meaning inside the
            // band.
            const double off = odds < bands_[k]->from ? bands_[k]->from / odds
                               : odds > bands_[k]->to ? odds / bands_[k]->to
                                                      : 1.0;
            if (off > 1.0) {
                c.inBands = false;
                // Odds of 1 in 200 against a limit of 1 in 142.9 are off by 1.4 and cost about 336
                // + 100. The fixed 100 alone equals a return 5.04 points off. The cap keeps the
                // score finite when a feature has vanished and its odds are infinite.
                score += 1000.0 * std::min(std::log(off), 10.0) + 100.0;
            }
        }
        c.score = score;
        c.reached = reached && c.inBands;
    }

    void EvaluateAll(std::vector<TuneCandidate>& candidates, std::vector<char>& ok) const {
        // One candidate per thread, each full cycle on one: the figures do not depend on it.
        std::atomic<size_t> next{0};
        const int workers = std::min<int>(threads_, static_cast<int>(candidates.size()));
        RunWorkerThreads(workers,
                         [&](int) {
                             for (size_t c; (c = next.fetch_add(1)) < candidates.size();) {
                                 // Leaves flags set for candidates that have no figures, which is
                                 // why Run checks for cancellation before it reads them.
                                 if (Cancelled()) return;
                                 ok[c] = ok[c] && Evaluate(candidates[c], 1, true);
                             }
                         },
                         {});
    }

    // Why no candidate of a step was better: the bands the closer ones broke.
    std::string Blocked(const TuneCandidate& current, const std::vector<TuneCandidate>& candidates,
                        const std::vector<char>& ok) const {
        std::array<int, kTuneFeatures> broke{};
        int closer = 0;
        for (size_t c = 0; c < candidates.size(); ++c) {
            // Looks at candidates that were worked out but left a band, and of those at the ones
            // whose return is nearer the target than the current one.
            if (!ok[c] || candidates[c].inBands) continue;
            if (std::abs(candidates[c].figures.returnTotal.value_or(0) - options_.rtp) >=
                std::abs(current.figures.returnTotal.value_or(0) - options_.rtp))
                continue;
            ++closer;
            const auto p = FeatureProbabilities(candidates[c].figures);
            for (int k = 0; k < kTuneFeatures; ++k)
                if (bands_[k] && (p[k] <= 0 || 1.0 / p[k] < bands_[k]->from || 1.0 / p[k] > bands_[k]->to)) ++broke[k];
        }
        // An empty text makes Reason leave out its last clause.
        if (closer == 0) return {};
        std::string s;
        for (int k = 0; k < kTuneFeatures; ++k)
            if (broke[k])
                s += fmt::format("{}{} (1 in {:.0f} to 1 in {:.0f})", s.empty() ? "" : ", ", kTuneFeatureNames[k],
                                 bands_[k]->from, bands_[k]->to);
        return s;
    }

    std::string Reason(const TuneCandidate& best, int steps, const std::string& blocked) const {
        const ExactFigures& f = best.figures;
        std::string s = fmt::format("the closest machine found returns {:.4f} % (target {:g} ± {:g})",
                                    f.returnTotal.value_or(0), options_.rtp, kTuneRtpTolerance);
        if (options_.hit)
            s += fmt::format(", hits {:.2f} % (target {:g} ± {:g})", f.hitFrequency, *options_.hit, kTuneHitTolerance);
        if (options_.volatility) {
            const auto [low, high] = VolatilityBand(*options_.volatility);
            s += fmt::format(", deviation {:.3f} total bets (target {:g} to {:g})", f.standardDeviation, low, high);
        }
        s += fmt::format(" after {} steps; ", steps);
        if (!best.inBands) s += "its feature odds are outside their bands; ";
        s += options_.roundPays ? "no change of a strip symbol or a printed pay comes closer"
                                : "no change of a strip symbol comes closer (--pays round may also move the pays)";
        if (!blocked.empty()) s += "; the changes that come closer break the odds of " + blocked;
        return s;
    }

    std::string text_, label_, dataDir_;
    CycleSetup setup_;
    TuneOptions options_;
    mutable SimRandom random_;
    int threads_ = 1;
    std::vector<std::vector<int>> symbols_; // per reel: the symbols its strip may hold
    std::vector<std::string> names_;
    std::vector<std::string> rows_;          // pay-table entries by their symbols
    std::vector<std::pair<int, int>> order_; // (a, b): entry b pays at least entry a
    // Empty for a feature whose odds are not held.
    std::array<std::optional<OddsBand>, kTuneFeatures> bands_;
};

} // namespace

TuneResult TuneMachine(const std::string& text, const std::string& label, const std::string& dataDir,
                       const CycleSetup& setup, const TuneOptions& options,
                       const std::function<void(const TuneStep&)>& onStep) {
    return Search(text, label, dataDir, setup, options).Run(onStep);
}

} // namespace Zorvan
