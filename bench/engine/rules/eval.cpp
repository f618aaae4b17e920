// The rule book on the shipped machines with every line in play:
//  - EvaluateSpin3x5: what the spin controller does after the reels of the 3x5 machine stop:
//    the rule book on the spin's stops (window, wins, pay-out), the win controller showing
//    the result on the tiles and lines, and the reset of the next spin;
//  - EvaluateSpin: the rule book alone on random stops (window, wins, pay-out), into a result
//    and scratch reused from spin to spin, as the spin controller calls it;
//  - EvaluateWindow: the wins of windows laid out in advance, each into a fresh result.
// Reports spins per second and heap allocations per spin.
#include <benchmark/benchmark.h>

#include <map>
#include <memory>
#include <optional>
#include <random>
#include <span>
#include <string>

#include "engine/machine/MachineLines.h"
#include "engine/machine/MachineLoader.h"
#include "engine/reels/SymbolGrid.h"
#include "engine/rules/SpinEvaluator.h"
#include "slot/WinController.h"
#include "support/ShippedMachines.h"

#include "support/AllocCounter.h"

namespace {

using namespace Zorvan;

// The first machine file of data/machines with the window `layout` ("3x5"), loaded once.
const MachineFile* Load(const std::string& layout) {
    static std::map<std::string, std::optional<MachineFile>> cache;
    auto [it, fresh] = cache.try_emplace(layout);
    if (fresh)
        for (const std::string& file : testsupport::ShippedMachinePaths()) {
            auto loaded = LoadMachineFile(file);
            if (loaded.value && loaded.value->layout == layout) {
                it->second = std::move(loaded.value);
                break;
            }
        }
    return it->second ? &*it->second : nullptr;
}

// Stops drawn up front, so the loops measure the evaluation and not the generator.
constexpr size_t kWindows = 4096;
std::vector<int> DrawStops(const MachineRules& rules) {
    std::mt19937 gen(20240601);
    const size_t reels = rules.strips.size();
    std::vector<int> stops(kWindows * reels);
    for (size_t i = 0; i < stops.size(); ++i)
        stops[i] = std::uniform_int_distribution<int>(0, rules.strips[i % reels].Length() - 1)(gen);
    return stops;
}

void Report(benchmark::State& state, const MachineRules& rules, uint64_t allocs, uint64_t wins) {
    const double spins = static_cast<double>(state.iterations());
    state.counters["lines"] = static_cast<double>(rules.lines.size());
    state.counters["entries"] = static_cast<double>(rules.def->payTableFull.size());
    state.counters["allocs/spin"] = static_cast<double>(allocs) / spins;
    state.counters["hit rate"] = static_cast<double>(wins) / spins;
    state.counters["spins/s"] = benchmark::Counter(spins, benchmark::Counter::kIsRate);
}

void BM_EvaluateSpin3x5(benchmark::State& state) {
    const MachineFile* machine = Load("3x5");
    if (!machine) return state.SkipWithError("no 3x5 machine in data/machines");
    const MachineRules rules = MachineRules::FromMachine(*machine);
    const LineSelection all = LineSelection::All(static_cast<int>(rules.lines.size()));
    SymbolGrid grid(rules.reelRows);
    std::vector<std::unique_ptr<LineBehavior>> lines;
    std::vector<LineBehavior*> linePtrs;
    for (const LineRows& lineRows : rules.lines) {
        lines.push_back(std::make_unique<LineBehavior>(static_cast<int>(lines.size() + 1), grid.LinePoints(lineRows)));
        lines.back()->IsSelected(true);
        linePtrs.push_back(lines.back().get());
    }
    WinController wc(grid.Reels(), linePtrs);
    SpinResult result;
    SpinScratch scratch;
    const std::vector<int> stops = DrawStops(rules);
    const size_t reels = rules.strips.size();
    const SpinPlayerValues player;

    size_t w = 0;
    int64_t coins = 0;
    uint64_t wins = 0;
    const BenchAlloc::Scope allocs;
    for (auto _ : state) {
        wc.ResetLineWinning();
        const std::span<const int> spin(&stops[w * reels], reels);
        w = (w + 1) % kWindows;
        // The reels stopped there show it; the grid stands in for them.
        grid.ShowStops(rules.strips, spin);
        EvaluateSpin(rules, spin, all, player, result, scratch);
        wc.SearchWinSymbols(result);
        bool lineWin = false, scatterWin = false;
        JackPotType jackpot = JackPotType::None;
        if (wc.HasAnyWinn(lineWin, scatterWin, jackpot)) {
            ++wins;
            coins += result.payout.Coins();
            benchmark::DoNotOptimize(wc.GetWinSpins());
            benchmark::DoNotOptimize(wc.GetWinLinesCount());
        }
    }
    Report(state, rules, allocs.Count(), wins);
    benchmark::DoNotOptimize(coins);
}
BENCHMARK(BM_EvaluateSpin3x5);

void BM_EvaluateSpin(benchmark::State& state, const std::string& layout) {
    const MachineFile* machine = Load(layout);
    if (!machine) return state.SkipWithError("no machine with this layout");
    const MachineRules rules = MachineRules::FromMachine(*machine);
    const LineSelection all = LineSelection::All(static_cast<int>(rules.lines.size()));
    const std::vector<int> stops = DrawStops(rules);
    const size_t reels = rules.strips.size();
    const SpinPlayerValues player;
    size_t w = 0;
    int64_t coins = 0;
    uint64_t wins = 0;
    const BenchAlloc::Scope allocs;
    SpinResult result;
    SpinScratch scratch;
    for (auto _ : state) {
        EvaluateSpin(rules, std::span<const int>(&stops[w * reels], reels), all, player, result, scratch);
        w = (w + 1) % kWindows;
        wins += result.win.anyWin;
        coins += result.payout.Coins();
    }
    Report(state, rules, allocs.Count(), wins);
    benchmark::DoNotOptimize(coins);
}

void BM_EvaluateWindow(benchmark::State& state, const std::string& layout) {
    const MachineFile* machine = Load(layout);
    if (!machine) return state.SkipWithError("no machine with this layout");
    const MachineRules rules = MachineRules::FromMachine(*machine);
    const LineSelection all = LineSelection::All(static_cast<int>(rules.lines.size()));
    const std::vector<int> stops = DrawStops(rules);
    const size_t reels = rules.strips.size();
    std::vector<SpinWindow> windows;
    for (size_t w = 0; w < kWindows; ++w)
        windows.push_back(SpinWindow::AtStops(rules, std::span<const int>(&stops[w * reels], reels)));
    size_t w = 0;
    int64_t coins = 0;
    uint64_t wins = 0;
    const BenchAlloc::Scope allocs;
    for (auto _ : state) {
        const SpinResult result = EvaluateWindow(rules, windows[w], all);
        w = (w + 1) % kWindows;
        wins += result.win.anyWin;
        coins += result.win.coins;
    }
    Report(state, rules, allocs.Count(), wins);
    benchmark::DoNotOptimize(coins);
}

BENCHMARK_CAPTURE(BM_EvaluateSpin, 3x3, std::string("3x3"));
BENCHMARK_CAPTURE(BM_EvaluateSpin, 3x5, std::string("3x5"));
BENCHMARK_CAPTURE(BM_EvaluateSpin, 4x5, std::string("4x5"));
BENCHMARK_CAPTURE(BM_EvaluateWindow, 3x3, std::string("3x3"));
BENCHMARK_CAPTURE(BM_EvaluateWindow, 3x5, std::string("3x5"));
BENCHMARK_CAPTURE(BM_EvaluateWindow, 4x5, std::string("4x5"));

} // namespace

BENCHMARK_MAIN();
