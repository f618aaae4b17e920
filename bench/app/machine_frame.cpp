// Frames of the real 4x5 machine (Frost & Gems, scene 3) as `goldrift shot` builds it: the
// machine scene with its HUD, windows, wheel and banner, on the real frame host, drawn by the
// SDL software renderer offscreen at 1920x1080. Two phases a player sees:
//   MachineFrame/spinning  frames while every reel turns
//   MachineFrame/winshow   frames while a winning spin's show runs (lines, symbols, counts)
// Reports the median frame time over repetitions, draw batches and quads of the last frame,
// and the heap allocations per frame: ours (operator new) and SDL's (its malloc hooks).
// Frames that start a new spin are stepped outside the timing and the counts.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "app/Scenes.h"
#include "engine/reels/SlotGroupBehavior.h"
#include "engine/slot/SlotController.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Prefs.h"
#include "platform/host/GameHost.h"
#include "platform/sdl/SdlHost.h"

#include "support/AllocCounter.h"

using namespace Goldrift;

namespace {

constexpr float kStep = 1.0f / 60.0f;
constexpr int kMachineScene = 3;

// Everything `goldrift shot --scene 3 --size 1920x1080` runs, with a store in a folder of its own.
struct MachineWorld {
    std::string dir;
    std::unique_ptr<SdlHost> sdl;
    std::unique_ptr<Engine> engine;
    std::unique_ptr<GameHost> host;

    bool Open(std::string& error) {
        std::string pattern = (std::filesystem::temp_directory_path() / "goldrift-bench-XXXXXX").string();
        if (!mkdtemp(pattern.data())) {
            error = "no temporary folder";
            return false;
        }
        dir = pattern;
        const std::string data = App::DataDir("");
        SdlHostOptions options;
        options.width = 1920;
        options.height = 1080;
        options.window = false;
        options.audio = false;
        options.fontDirs = {data + "/fonts"};
        sdl = SdlHost::Create(options, error);
        if (!sdl) return false;
        EngineServices services;
        services.prefs = OpenSqlitePrefs(dir + "/prefs.db");
        services.random = std::make_unique<StdRandom>(20261222);
        engine = std::make_unique<Engine>(std::move(services));
        App::RegisterAllScenes(*engine, App::GameContext{data});
        host = std::make_unique<GameHost>(*engine, sdl->Renderer(), sdl->Audio(), sdl->Device(), data);
        if (!App::OpenScene(*engine, std::to_string(kMachineScene), error)) return false;
        for (int i = 0; i < 120; ++i) host->Frame(kStep);
        return true;
    }
    ~MachineWorld() {
        host.reset();
        engine.reset();
        sdl.reset();
        std::error_code ec;
        if (!dir.empty()) std::filesystem::remove_all(dir, ec);
    }

    Zorvan::SlotController& Controller() { return *Zorvan::SlotController::Instance(); }
    bool AllTurning() {
        for (Zorvan::SlotGroupBehavior* reel : Controller().slotGroupsBeh)
            if (!reel->IsSpinning()) return false;
        return true;
    }
    bool AnyTurning() {
        for (Zorvan::SlotGroupBehavior* reel : Controller().slotGroupsBeh)
            if (reel->IsSpinning()) return true;
        return false;
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) host->Frame(kStep);
    }
    // Waits for the running spin (and its show) to end, then starts the next one.
    void StartSpin() {
        for (int i = 0; i < 60 * 60 && Controller().SpinRoutineRunning(); ++i) host->Frame(kStep);
        Controller().SpinPress();
        for (int i = 0; i < 120 && !AllTurning(); ++i) host->Frame(kStep);
    }
    // Every reel stops at `stop` from now on.
    void StopAt(int stop) {
        for (Zorvan::SlotGroupBehavior* reel : Controller().slotGroupsBeh) {
            reel->simulate = true;
            reel->simPos = stop;
        }
    }
    // Spins to the reels' rest and on a second: true when the show of a win is running then.
    bool SpinWins() {
        StartSpin();
        for (int i = 0; i < 60 * 30 && AnyTurning(); ++i) host->Frame(kStep);
        Frames(60);
        return Controller().SpinRoutineRunning();
    }
};

void Median(benchmark::internal::Benchmark* b) {
    b->Unit(benchmark::kMillisecond)
        ->Iterations(240)
        ->Repetitions(5)
        ->ReportAggregatesOnly(true)
        ->ComputeStatistics("median", [](const std::vector<double>& v) {
            std::vector<double> s = v;
            std::sort(s.begin(), s.end());
            return s[s.size() / 2];
        });
}

struct Counts {
    uint64_t ours = 0, theirs = 0;
    int64_t frames = 0;
    void Frame(GameHost& host) {
        BenchAlloc::Scope allocs;
        const uint64_t b = SdlAllocationCount();
        host.Frame(kStep);
        ours += allocs.Count();
        theirs += SdlAllocationCount() - b;
        ++frames;
    }
    void Report(benchmark::State& state, GameHost& host) const {
        const double n = double(std::max<int64_t>(frames, 1));
        state.counters["allocs_per_frame"] = double(ours) / n;
        state.counters["sdl_allocs_per_frame"] = double(theirs) / n;
        state.counters["quads"] = double(host.Scene().List().QuadCount());
        state.counters["batches"] = double(host.Scene().List().BatchCount());
    }
};

// Opens the machine with the log quiet and SDL's allocations counted; false when it cannot be
// opened, with the benchmark marked as skipped.
bool Prepare(MachineWorld& w, benchmark::State& state) {
    Log::SetEcho(false);
    CountSdlAllocations();
    std::string error;
    if (w.Open(error)) return true;
    state.SkipWithError(error.c_str());
    return false;
}

void MachineFrameSpinning(benchmark::State& state) {
    MachineWorld w;
    if (!Prepare(w, state)) return;
    w.StartSpin();
    w.Frames(30); // past the spin's start: the reels run at speed
    Counts counts;
    for (auto _ : state) {
        if (!w.AllTurning()) {
            state.PauseTiming();
            w.StartSpin();
            w.Frames(30);
            state.ResumeTiming();
        }
        counts.Frame(*w.host);
    }
    counts.Report(state, *w.host);
}
BENCHMARK(MachineFrameSpinning)->Name("MachineFrame/spinning")->Apply(Median);

void MachineFrameWinShow(benchmark::State& state) {
    MachineWorld w;
    if (!Prepare(w, state)) return;
    // The first stop, every reel alike, whose spin wins (a symbol on every reel pays).
    int stop = 0;
    for (; stop < 40; ++stop) {
        w.StopAt(stop);
        if (w.SpinWins()) break;
    }
    if (stop == 40) {
        state.SkipWithError("no winning stop found");
        return;
    }
    w.Frames(60); // the show's first pass has made what it reuses
    Counts counts;
    for (auto _ : state) {
        if (!w.Controller().SpinRoutineRunning() || w.AnyTurning()) {
            state.PauseTiming();
            w.SpinWins();
            state.ResumeTiming();
        }
        counts.Frame(*w.host);
    }
    counts.Report(state, *w.host);
}
BENCHMARK(MachineFrameWinShow)->Name("MachineFrame/winshow")->Apply(Median);

} // namespace

BENCHMARK_MAIN();
