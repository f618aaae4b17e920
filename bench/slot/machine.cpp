// The reels and the spin controller of each shipped machine, all lines selected, stepped
// frame by frame on the headless engine through whole spins (the win shows too). Reports,
// apart from each other: the frame that starts a spin (charge, draws, five reel sequences),
// the frames while the reels turn (target: 0 heap allocations), and the frame that evaluates
// the stopped window (every selected line read through the window points' point queries),
// and a second at rest after the spin.
// Times are the engine's logic only; nothing is drawn.
#include <benchmark/benchmark.h>

#include "support/AllocCounter.h"
#include "support/SpinPhases.h"

#include <chrono>
#include <string>
#include <utility>

#include "engine/machine/MachineLoader.h"
#include "platform/Log.h"
#include "platform/headless/HeadlessEngine.h"
#include "player/SlotPlayer.h"
#include "slot/MachineScene.h"
#include "slot/SlotController.h"

using namespace Goldrift;
using namespace Zorvan;
using BenchSpin::Phase;

namespace {

void BM_Spins(benchmark::State& state, const char* file) {
    Log::SetEcho(false); // the spins' log lines are not what is measured
    auto loaded = LoadMachineFile(std::string(GOLDRIFT_SOURCE_DIR) + "/data/machines/" + file);
    if (!loaded.value) {
        state.SkipWithError("the machine file does not load");
        return;
    }
    HeadlessEngine engine; // the player keeps its values in memory
    SlotPlayerSettings player;
    player.defCoinsCount = 100000000;
    MachineScene scene = BuildMachineScene(engine, *loaded.value, player);
    SlotController& c = *scene.controller;
    engine.RunFrames(2);

    Phase start, turning, evaluation, idle;
    for (Phase* p : {&start, &turning, &evaluation, &idle}) p->micros.reserve(1 << 16);
    auto timed = [&](auto&& work) {
        const BenchAlloc::Scope allocs;
        const auto t0 = std::chrono::steady_clock::now();
        work();
        const auto t1 = std::chrono::steady_clock::now();
        return std::pair{std::chrono::duration<double, std::micro>(t1 - t0).count(), allocs.Count()};
    };
    auto spin = [&](bool record) {
        auto [us, allocs] = timed([&] {
            c.RunSlots();
            engine.Step(HeadlessEngine::kFrameStep);
        });
        if (record) start.Add(us, allocs);
        for (int f = 0; f < 60 * 600 && c.SpinRoutineRunning(); ++f) {
            // The scatter list is none from the spin's reset until the window is searched.
            const bool searched = c.winController->scatterWinSymbols.has_value();
            const uint32_t spins = c.spinCount;
            auto [fus, fallocs] = timed([&] { engine.Step(HeadlessEngine::kFrameStep); });
            if (!record) continue;
            if (c.spinCount != spins) // won free spins start the next spin by themselves
                start.Add(fus, fallocs);
            else if (BenchSpin::AnyReelTurning(c))
                turning.Add(fus, fallocs);
            else if (!searched && c.winController->scatterWinSymbols.has_value())
                evaluation.Add(fus, fallocs);
        }
        // A second at rest after the spin (a repeating show may still run).
        for (int f = 0; f < 60; ++f) {
            auto [ius, iallocs] = timed([&] { engine.Step(HeadlessEngine::kFrameStep); });
            if (record) idle.Add(ius, iallocs);
        }
    };
    spin(false); // pools and caches fill up
    for (auto _ : state) spin(true);

    state.counters["lines"] = double(c.winController->lineBehL.size());
    state.counters["start_us"] = start.Median();
    state.counters["start_allocs"] = start.PerFrame();
    state.counters["turning_median_us"] = turning.Median();
    state.counters["turning_allocs_per_frame"] = turning.PerFrame();
    state.counters["evaluation_us"] = evaluation.Median();
    state.counters["idle_allocs_per_frame"] = idle.PerFrame();
    Log::SetEcho(true);
}

BENCHMARK_CAPTURE(BM_Spins, fruit_3x3, "fruit_fiesta.json")->Iterations(10)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Spins, pharaoh_3x5, "pharaoh.json")->Iterations(10)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Spins, frost_4x5, "frost.json")->Iterations(10)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
