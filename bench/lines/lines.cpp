// The 4x5 machine (Frost, 1024 generated lines, all selected) stepped frame by frame through
// whole spins and their win shows on the headless engine. Reports the median logic time of a
// frame and the heap allocations per frame (operator new), separately while the reels turn
// (target 0 allocations) and while the wins are paid and shown. The stops are the game's
// own random draws from the headless engine's fixed seed, so every run plays the same spins.
#include <benchmark/benchmark.h>

#include "support/AllocCounter.h"
#include "support/SpinPhases.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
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
using BenchSpin::Phase;

namespace {

void BM_FrostSpinAndWinShow(benchmark::State& state) {
    Log::SetEcho(false); // the spin's log lines are not what is measured
    const std::string data = std::string(GOLDRIFT_SOURCE_DIR) + "/data";
    auto loaded = LoadMachineFile(data + "/machines/frost.json");
    if (!loaded.value) {
        state.SkipWithError("frost.json does not load");
        return;
    }
    MachineFile file = *loaded.value;
    const auto prefsFile = std::filesystem::temp_directory_path() / "goldrift-bench-lines.db";
    std::filesystem::remove(prefsFile);
    HeadlessOptions options;
    options.prefs = OpenSqlitePrefs(prefsFile.string());
    HeadlessEngine engine(std::move(options));
    SlotPlayerSettings player;
    player.defCoinsCount = 100000000;
    player.saveData = false;
    MachineScene scene = BuildMachineScene(engine, file, player);
    SlotController& c = *scene.controller;
    engine.RunFrames(2);

    Phase turning, showing;
    turning.micros.reserve(1 << 16);
    showing.micros.reserve(1 << 16);
    int64_t spins = 0, winningLines = 0;
    // One frame; it counts as a turning frame when a reel still turns at its end (the frame
    // in which the last reel stops runs the evaluation and belongs to the show).
    auto step = [&](bool record) {
        const BenchAlloc::Scope allocs;
        const auto t0 = std::chrono::steady_clock::now();
        engine.Step(HeadlessEngine::kFrameStep);
        const auto t1 = std::chrono::steady_clock::now();
        if (!record) return;
        Phase& phase = BenchSpin::AnyReelTurning(c) ? turning : showing;
        phase.Add(std::chrono::duration<double, std::micro>(t1 - t0).count(), allocs.Count());
    };
    // One whole spin and its show, until the spin routine ends.
    auto spin = [&](bool record) {
        c.RunSlots();
        for (int f = 0; f < 60 * 600 && c.SpinRoutineRunning(); ++f) step(record);
        if (record) winningLines += c.winController->GetWinLinesCount();
    };
    spin(false); // pools and caches fill up
    for (auto _ : state) {
        spin(true);
        ++spins;
    }
    state.counters["lines"] = double(c.winController->lineBehL.size());
    state.counters["turning_median_us"] = turning.Median();
    state.counters["turning_allocs_per_frame"] = turning.PerFrame();
    state.counters["show_median_us"] = showing.Median();
    state.counters["show_allocs_per_frame"] = showing.PerFrame();
    state.counters["winning_lines"] = double(winningLines) / double(std::max<int64_t>(spins, 1));
    state.counters["frames_per_spin"] =
        double(turning.micros.size() + showing.micros.size()) / double(std::max<int64_t>(spins, 1));
    Log::SetEcho(true);
    std::filesystem::remove(prefsFile);
}
BENCHMARK(BM_FrostSpinAndWinShow)->Iterations(20)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
