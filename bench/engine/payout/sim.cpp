// Simulation speed on the shipped machines with every line in play, against a bare baseline
// measured in the same run:
//  - Baseline: per spin, the stops drawn and, per line, one lookup of a precomputed best
//    win; the pays summed. No scatters, jackpots, multipliers or pay-out rules.
//  - Evaluate: the fast evaluation of a window alone (stops drawn the same way).
//  - Simulate: the simulator itself, with every rule, on 1, 2, 4 and 8 threads; and on one
//    thread with Pharaoh's Gold's strips made 45 and 90 stops long (90 must not be much slower).
// Counters: paid spins per second ("spins/s"); for threads, the speed-up over one thread.
#include <benchmark/benchmark.h>

#include <map>
#include <memory>
#include <string>

#include "engine/machine/MachineLines.h"
#include "engine/machine/MachineLoader.h"
#include "engine/payout/FastEval.h"
#include "engine/payout/Simulator.h"
#include "engine/rules/SpinEvaluator.h"
#include "support/LongStrips.h"
#include "support/ShippedMachines.h"

namespace {

using namespace Zorvan;

// A shipped machine with its fast evaluation, loaded once per layout.
struct Machine {
    MachineFile file;
    std::unique_ptr<FastEval> eval;
    // The baseline's tables: the best line pay for every combination of symbols, and per
    // reel, stop and window point the symbol already multiplied by its place in that table.
    std::vector<int> lineTable;
    std::vector<std::vector<uint32_t>> placed;   // [reel][stop * rows + row]
    std::vector<std::vector<uint32_t>> lineRows; // [line][reel]: window point from the top
    std::vector<int> rows;
    int symbols = 0;
};

const Machine* Load(const std::string& layout) {
    static std::map<std::string, std::unique_ptr<Machine>> cache;
    auto& slot = cache[layout];
    if (slot) return slot.get();
    for (const std::string& f : testsupport::ShippedMachinePaths()) {
        auto loaded = LoadMachineFile(f);
        if (!loaded.value || loaded.value->layout != layout) continue;
        auto m = std::make_unique<Machine>();
        m->file = std::move(*loaded.value);
        m->eval = std::make_unique<FastEval>(EvalSetup::FromMachine(m->file));
        m->symbols = static_cast<int>(m->file.def.slotIcons.size());
        m->rows = MachineReelRows(m->file);
        for (const auto& line : MachineLineRows(m->file)) {
            std::vector<uint32_t> r;
            for (int row : line) r.push_back(static_cast<uint32_t>(row - 1));
            m->lineRows.push_back(std::move(r));
        }

        // The baseline's best win per line: the rule book's line match over every combination.
        const int reels = m->file.reelsCount;
        std::vector<int> shown(reels);
        size_t total = 1;
        std::vector<uint32_t> place(reels);
        for (int d = 0; d < reels; ++d) {
            place[d] = static_cast<uint32_t>(total);
            total *= m->symbols;
        }
        m->lineTable.resize(total);
        for (size_t index = 0; index < total; ++index) {
            size_t rest = index;
            for (int d = 0; d < reels; ++d, rest /= m->symbols) shown[d] = static_cast<int>(rest % m->symbols);
            const PayLine* best = BestLineEntry(m->file.def.payTableFull, shown);
            m->lineTable[index] = best ? best->pay : 0;
        }
        const auto strips = m->file.ReelsData();
        for (int d = 0; d < reels; ++d) {
            const auto& strip = *strips[d].symbOrder;
            const int rows = m->rows[d], len = static_cast<int>(strip.size());
            std::vector<uint32_t> col(static_cast<size_t>(len) * rows);
            // Bottom point shows the stop, the points above the next strip entries.
            for (int stop = 0; stop < len; ++stop)
                for (int row = 0; row < rows; ++row)
                    col[stop * rows + row] = static_cast<uint32_t>(strip[(stop + rows - 1 - row) % len]) * place[d];
            m->placed.push_back(std::move(col));
        }
        slot = std::move(m);
        return slot.get();
    }
    return nullptr;
}

// Pharaoh's Gold (5x3, 20 lines) with every strip `stops` long (support/LongStrips.h).
const Machine* LoadLong(int stops) {
    static std::map<int, std::unique_ptr<Machine>> cache;
    auto& slot = cache[stops];
    if (slot) return slot.get();
    const Machine* base = Load("3x5");
    if (!base) return nullptr;
    auto m = std::make_unique<Machine>();
    m->file = benchsupport::WithLongStrips(base->file, stops);
    m->eval = std::make_unique<FastEval>(EvalSetup::FromMachine(m->file));
    slot = std::move(m);
    return slot.get();
}

void DrawStops(SimRandom& rng, const FastEval& eval, int* stops) {
    for (int d = 0; d < eval.ReelsCount(); ++d) stops[d] = static_cast<int>(rng.Below(eval.StripLength(d)));
}

void BM_Baseline(benchmark::State& state, const std::string& layout) {
    const Machine* m = Load(layout);
    if (!m) return state.SkipWithError("no machine with this layout");
    SimRandom rng(7);
    const int reels = m->eval->ReelsCount();
    std::vector<int> stops(reels);
    std::vector<const uint32_t*> column(reels);
    int64_t won = 0;
    for (auto _ : state) {
        DrawStops(rng, *m->eval, stops.data());
        for (int d = 0; d < reels; ++d) column[d] = m->placed[d].data() + stops[d] * m->rows[d];
        for (const auto& line : m->lineRows) {
            uint32_t index = 0;
            for (int d = 0; d < reels; ++d) index += column[d][line[d]];
            won += m->lineTable[index];
        }
    }
    benchmark::DoNotOptimize(won);
    state.counters["spins/s"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_Evaluate(benchmark::State& state, const std::string& layout) {
    const Machine* m = Load(layout);
    if (!m) return state.SkipWithError("no machine with this layout");
    SimRandom rng(7);
    FastEval::Scratch scratch = m->eval->MakeScratch();
    std::vector<int> stops(m->eval->ReelsCount());
    int64_t won = 0;
    for (auto _ : state) {
        DrawStops(rng, *m->eval, stops.data());
        won += m->eval->Evaluate(stops.data(), scratch).coins;
    }
    benchmark::DoNotOptimize(won);
    state.counters["spins/s"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

// One iteration is a whole simulation of state.range(1) paid spins on state.range(0)
// threads, with every feature the machine has (free spins, pools, fortune wheel, level bar);
// the time is wall time.
void BM_Simulate(benchmark::State& state, const std::string& layout) {
    const Machine* m = layout.starts_with("3x5-") ? LoadLong(std::stoi(layout.substr(4))) : Load(layout);
    if (!m) return state.SkipWithError("no machine with this layout");
    SimOptions options;
    options.threads = static_cast<int>(state.range(0));
    options.spins = static_cast<uint64_t>(state.range(1));
    options.seed = 11;
    options.wheel = WheelPrizes::Of(m->file);
    double rtp = 0;
    for (auto _ : state) rtp = Simulate(*m->eval, options).rtp;
    state.counters["rtp"] = rtp;
    state.counters["prefixReels"] = m->eval->PrefixDepth();
    state.counters["tails"] = m->eval->UsesTails();
    state.counters["spins/s"] =
        benchmark::Counter(static_cast<double>(state.iterations() * options.spins), benchmark::Counter::kIsRate);
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * options.spins));
}

BENCHMARK_CAPTURE(BM_Baseline, 3x5, std::string("3x5"));
BENCHMARK_CAPTURE(BM_Evaluate, 3x5, std::string("3x5"));
BENCHMARK_CAPTURE(BM_Simulate, 3x5, std::string("3x5"))
    ->ArgsProduct({{1, 2, 4, 8}, {10'000'000}})
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
// Long strips: no cliff where the first reels' combinations outgrow the table read in advance.
BENCHMARK_CAPTURE(BM_Simulate, 3x5_45, std::string("3x5-45"))
    ->ArgsProduct({{1}, {10'000'000}})
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Simulate, 3x5_90, std::string("3x5-90"))
    ->ArgsProduct({{1}, {10'000'000}})
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Baseline, 4x5, std::string("4x5"));
BENCHMARK_CAPTURE(BM_Evaluate, 4x5, std::string("4x5"));
BENCHMARK_CAPTURE(BM_Simulate, 4x5, std::string("4x5"))
    ->ArgsProduct({{1, 2, 4, 8}, {10'000'000}})
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Baseline, 3x3, std::string("3x3"));
BENCHMARK_CAPTURE(BM_Simulate, 3x3, std::string("3x3"))
    ->ArgsProduct({{1}, {10'000'000}})
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
