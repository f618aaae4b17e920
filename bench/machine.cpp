// The reels and the spin controller of each shipped machine, all lines selected, stepped
// frame by frame on the headless engine through whole spins (the win shows too). Reports,
// apart from each other: the frame that starts a spin (charge, draws, five reel sequences),
// the frames while the reels turn (target: 0 heap allocations), and the frame that evaluates
// the stopped window (every selected line read through the window points' point queries).
// Times are the engine's logic only; nothing is drawn.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <new>
#include <string>
#include <vector>

#include "engine/MachineLoader.h"
#include "engine/MachineScene.h"
#include "engine/SlotController.h"
#include "platform/Log.h"
#include "platform/headless/HeadlessEngine.h"
#include "player/SlotPlayer.h"

namespace {
size_t g_allocations = 0;
}

void* operator new(std::size_t n) {
    ++g_allocations;
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

using namespace Goldrift;
using namespace Zorvan;

namespace {

struct Phase {
    std::vector<double> micros;
    size_t allocations = 0;
    void Add(double us, size_t allocs) {
        micros.push_back(us);
        allocations += allocs;
    }
    double Median() {
        if (micros.empty()) return 0.0;
        std::nth_element(micros.begin(), micros.begin() + micros.size() / 2, micros.end());
        return micros[micros.size() / 2];
    }
    double PerFrame() const { return micros.empty() ? 0.0 : double(allocations) / double(micros.size()); }
};

void BM_Spins(benchmark::State& state, const char* file) {
    Log::SetEcho(false);  // the spins' log lines are not what is measured
    auto loaded = LoadMachineFile(std::string(GOLDRIFT_SOURCE_DIR) + "/data/machines/" + file);
    if (!loaded.value) {
        state.SkipWithError("the machine file does not load");
        return;
    }
    HeadlessEngine engine;  // the player keeps its values in memory
    SlotPlayerSettings player;
    player.defCoinsCount = 100000000;
    MachineScene scene = BuildMachineScene(engine, *loaded.value, player);
    SlotController& c = *scene.controller;
    engine.RunFrames(2);

    Phase start, turning, evaluation;
    for (Phase* p : {&start, &turning, &evaluation}) p->micros.reserve(1 << 16);
    auto turningNow = [&] {
        return std::any_of(c.slotGroupsBeh.begin(), c.slotGroupsBeh.end(),
                           [](const SlotGroupBehavior* r) { return r->IsSpinning(); });
    };
    auto timed = [&](auto&& work) {
        const size_t a = g_allocations;
        const auto t0 = std::chrono::steady_clock::now();
        work();
        const auto t1 = std::chrono::steady_clock::now();
        return std::pair{std::chrono::duration<double, std::micro>(t1 - t0).count(), g_allocations - a};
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
            auto [fus, fallocs] = timed([&] { engine.Step(HeadlessEngine::kFrameStep); });
            if (!record) continue;
            if (turningNow())
                turning.Add(fus, fallocs);
            else if (!searched && c.winController->scatterWinSymbols.has_value())
                evaluation.Add(fus, fallocs);
        }
    };
    spin(false);  // pools and caches fill up
    for (auto _ : state) spin(true);

    state.counters["lines"] = double(c.winController->lineBehL.size());
    state.counters["start_us"] = start.Median();
    state.counters["start_allocs"] = start.PerFrame();
    state.counters["turning_median_us"] = turning.Median();
    state.counters["turning_allocs_per_frame"] = turning.PerFrame();
    state.counters["evaluation_us"] = evaluation.Median();
    Log::SetEcho(true);
}

BENCHMARK_CAPTURE(BM_Spins, fruit_3x3, "fruit_fiesta.json")->Iterations(10)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Spins, pharaoh_3x5, "pharaoh.json")->Iterations(10)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Spins, frost_4x5, "frost.json")->Iterations(10)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
