// The full cycle of each shipped machine (every combination of stops, all lines, line bet 1)
// on 1 and 2 threads, and of Pharaoh's Gold with 90-stop strips (5.9 billion combinations) on
// 1, 2, 4, 7 and 15 threads. Counters: combinations per second, and the machine's exact return.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

#include "engine/machine/MachineLoader.h"
#include "engine/payout/FullCycle.h"
#include "support/LongStrips.h"
#include "support/ShippedMachines.h"

namespace {

using namespace Zorvan;

void BM_FullCycle(benchmark::State& state, const std::string& file, int longStrips) {
    auto loaded = LoadMachineFile(file);
    if (!loaded.value) return state.SkipWithError("machine does not load");
    if (longStrips > 0) loaded.value = benchsupport::WithLongStrips(*loaded.value, longStrips);
    const FastEval eval(EvalSetup::FromMachine(*loaded.value));
    ExactFigures f;
    for (auto _ : state) f = RunFullCycle(eval, static_cast<int>(state.range(0)));
    state.counters["combinations/s"] =
        benchmark::Counter(static_cast<double>(f.combinations) * state.iterations(), benchmark::Counter::kIsRate);
    state.counters["rtp"] = f.rtp;
    state.counters["rtp+free"] = f.rtpWithFreeSpins.value_or(0);
}

// The table building alone: what every report, simulation and validation pays first.
void BM_BuildTables(benchmark::State& state, const std::string& file) {
    auto loaded = LoadMachineFile(file);
    if (!loaded.value) return state.SkipWithError("machine does not load");
    const EvalSetup setup = EvalSetup::FromMachine(*loaded.value);
    for (auto _ : state) benchmark::DoNotOptimize(FastEval(setup).LinesCount());
}

int Register() {
    for (const std::string& file : testsupport::ShippedMachinePaths()) {
        const std::string name = std::filesystem::path(file).stem().string();
        benchmark::RegisterBenchmark(("BM_FullCycle/" + name).c_str(), BM_FullCycle, file, 0)
            ->Arg(1)
            ->Arg(2)
            ->UseRealTime()
            ->Unit(benchmark::kMillisecond);
        if (name == "pharaoh")
            benchmark::RegisterBenchmark("BM_FullCycle/pharaoh-90", BM_FullCycle, file, 90)
                ->Arg(1)
                ->Arg(2)
                ->Arg(4)
                ->Arg(7)
                ->Arg(15)
                ->Iterations(1)
                ->UseRealTime()
                ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("BM_BuildTables/" + name).c_str(), BM_BuildTables, file)
            ->Unit(benchmark::kMillisecond);
    }
    return 0;
}

const int registered = Register();

} // namespace

BENCHMARK_MAIN();
