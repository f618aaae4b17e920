// Evaluation of one spin on the 3x5 machine with every line selected: the window of random
// stops shown on a fixed tile grid, then what the spin controller asks after the reels stop
// (search, any-win check with jackpots, the four totals) and the reset of the next spin.
// Reports spins per second and heap allocations per spin.
#include <benchmark/benchmark.h>

#include <memory>
#include <optional>
#include <random>

#include "engine/machine/MachineLines.h"
#include "engine/machine/MachineLoader.h"
#include "engine/reels/SymbolGrid.h"
#include "slot/WinController.h"
#include "support/ShippedMachines.h"

#include "support/AllocCounter.h"

namespace {

using namespace Zorvan;

// The first machine file of data/machines whose window is 3 rows by 5 reels.
std::optional<MachineFile> Load3x5() {
    for (const std::string& file : testsupport::ShippedMachinePaths()) {
        auto loaded = LoadMachineFile(file);
        if (loaded.value && loaded.value->layout == "3x5") return std::move(loaded.value);
    }
    return std::nullopt;
}

void BM_EvaluateSpin3x5(benchmark::State& state) {
    static const std::optional<MachineFile> machine = Load3x5();
    if (!machine) {
        state.SkipWithError("no 3x5 machine in data/machines");
        return;
    }
    std::vector<int> rows;
    for (const auto& reel : machine->reels) rows.push_back(reel.rows);
    SymbolGrid grid(rows);
    std::vector<std::unique_ptr<LineBehavior>> lines;
    std::vector<LineBehavior*> linePtrs;
    for (const auto& lineRows : MachineLineRows(*machine)) {
        lines.push_back(std::make_unique<LineBehavior>(static_cast<int>(lines.size() + 1), grid.LinePoints(lineRows)));
        lines.back()->IsSelected(true);
        linePtrs.push_back(lines.back().get());
    }
    WinController wc(machine->def, machine->controller, grid.Reels(), linePtrs);
    const std::vector<ReelData> strips = machine->ReelsData();

    // Stops drawn up front, so the loop measures the evaluation and not the generator.
    constexpr size_t kWindows = 4096;
    std::mt19937 gen(20240601);
    std::vector<int> stops(kWindows * strips.size());
    for (size_t i = 0; i < stops.size(); ++i)
        stops[i] = std::uniform_int_distribution<int>(0, strips[i % strips.size()].Length() - 1)(gen);

    size_t w = 0;
    int64_t coins = 0;
    uint64_t wins = 0;
    const BenchAlloc::Scope allocs;
    for (auto _ : state) {
        wc.ResetLineWinning();
        grid.ShowStops(strips, std::span<const int>(&stops[w * strips.size()], strips.size()));
        w = (w + 1) % kWindows;
        wc.SearchWinSymbols();
        bool lineWin = false, scatterWin = false;
        JackPotType jackpot = JackPotType::None;
        if (wc.HasAnyWinn(lineWin, scatterWin, jackpot)) {
            ++wins;
            coins += int64_t{wc.GetWinCoins()} * wc.GetPayMultiplier();
            benchmark::DoNotOptimize(wc.GetWinSpins());
            benchmark::DoNotOptimize(wc.GetWinLinesCount());
        }
    }
    const double spins = static_cast<double>(state.iterations());
    state.counters["lines"] = static_cast<double>(lines.size());
    state.counters["entries"] = static_cast<double>(machine->def.payTableFull.size());
    state.counters["allocs/spin"] = static_cast<double>(allocs.Count()) / spins;
    state.counters["hit rate"] = static_cast<double>(wins) / spins;
    state.counters["spins/s"] = benchmark::Counter(spins, benchmark::Counter::kIsRate);
    benchmark::DoNotOptimize(coins);
}
BENCHMARK(BM_EvaluateSpin3x5);

} // namespace

BENCHMARK_MAIN();
