// Tap to result: the game time from the release of the spin button to the spin's outcome
// (the window searched, the pay known), for each shipped machine at its own pace and in
// turbo mode, over many spins on the headless engine. Counted in frames of 1/60 s, so the
// figures are game seconds, the same on every computer; the benchmark's own time is only
// how long the engine takes to play them.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/machine/MachineLoader.h"
#include "platform/Log.h"
#include "platform/headless/HeadlessEngine.h"
#include "player/SlotPlayer.h"
#include "slot/MachineScene.h"
#include "slot/SlotController.h"

using namespace Goldrift;
using namespace Zorvan;

namespace {

void BM_TapToResult(benchmark::State& state, const char* file, bool turbo) {
    Log::SetEcho(false);
    auto loaded = LoadMachineFile(std::string(GOLDRIFT_SOURCE_DIR) + "/data/machines/" + file);
    if (!loaded.value) {
        state.SkipWithError("the machine file does not load");
        return;
    }
    HeadlessEngine engine;
    SlotPlayerSettings player;
    player.defCoinsCount = 100000000;
    MachineScene scene = BuildMachineScene(engine, *loaded.value, player);
    SlotController& c = *scene.controller;
    engine.RunFrames(2);
    SlotPlayer::Instance(engine)->SetTurbo(turbo);

    std::vector<double> seconds;
    for (auto _ : state) {
        for (int spin = 0; spin < 50; ++spin) {
            c.SpinPress(); // what the button's release does
            int frames = 0;
            while (frames < 60 * 60 && !c.winController->scatterWinSymbols.has_value()) {
                engine.Step(HeadlessEngine::kFrameStep);
                ++frames;
            }
            seconds.push_back(frames * double(HeadlessEngine::kFrameStep));
            for (int f = 0; f < 60 * 600 && c.SpinRoutineRunning(); ++f) engine.Step(HeadlessEngine::kFrameStep);
        }
    }
    std::sort(seconds.begin(), seconds.end());
    state.counters["spins"] = double(seconds.size());
    state.counters["median_s"] = seconds.empty() ? 0.0 : seconds[seconds.size() / 2];
    state.counters["max_s"] = seconds.empty() ? 0.0 : seconds.back();
    Log::SetEcho(true);
}

BENCHMARK_CAPTURE(BM_TapToResult, fruit, "fruit_fiesta.json", false)->Iterations(4)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_TapToResult, fruit_turbo, "fruit_fiesta.json", true)->Iterations(4)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_TapToResult, pharaoh, "pharaoh.json", false)->Iterations(4)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_TapToResult, pharaoh_turbo, "pharaoh.json", true)->Iterations(4)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_TapToResult, frost, "frost.json", false)->Iterations(4)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_TapToResult, frost_turbo, "frost.json", true)->Iterations(4)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
