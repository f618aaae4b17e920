// Frames of the real 4x5 machine (Frost & Gems, scene 3) as `goldrift shot` builds it: the
// machine scene with its HUD, windows, wheel and banner, on the real frame host, drawn by the
// SDL software renderer offscreen at 1920x1080 (GOLDRIFT_BENCH_SIZE=WxH for another size). Two
// phases a player sees:
//   MachineFrame/spinning  frames while every reel turns
//   MachineFrame/winshow   frames while a winning spin's show runs (lines, symbols, counts)
//   MachineFrame/firstspins the longest frame of a freshly opened machine's first four spins
//                          (every reel stopping at 0, 1, 2, 3: wins, their shows and windows),
//                          each from the press to two seconds after the reels stop: a picture
//                          read from its file inside a frame shows here as a hitch
// Reports the median frame time over repetitions, draw batches and quads of the last frame,
// and the heap allocations per frame: ours (operator new) and SDL's (its malloc hooks).
// Frames that start a new spin are stepped outside the timing and the counts. A frame in
// which the game writes to its store (a payment: the coins and the spin's progress as one
// durable SQLite step) is counted among all frames and also apart, so the figure of the
// frames between payments shows what a steady frame costs.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "app/Scenes.h"
#include "engine/reels/SlotGroupBehavior.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Prefs.h"
#include "platform/host/GameHost.h"
#include "platform/sdl/SdlHost.h"
#include "slot/SlotController.h"

#include "support/AllocCounter.h"

using namespace Goldrift;

namespace {

constexpr float kStep = 1.0f / 60.0f;
constexpr int kMachineScene = 3;

// The real store, with its writes counted: a frame that writes is a payment frame.
class CountingPrefs final : public IPrefs {
public:
    explicit CountingPrefs(std::unique_ptr<IPrefs> inner) : inner_(std::move(inner)) {}
    uint64_t Writes() const { return writes_; }

    bool HasKey(std::string_view key) const override { return inner_->HasKey(key); }
    int GetInt(std::string_view key, int def) const override { return inner_->GetInt(key, def); }
    float GetFloat(std::string_view key, float def) const override { return inner_->GetFloat(key, def); }
    std::string GetString(std::string_view key, std::string_view def) const override {
        return inner_->GetString(key, def);
    }
    void SetInt(std::string_view key, int value) override { ++writes_, inner_->SetInt(key, value); }
    void SetFloat(std::string_view key, float value) override { ++writes_, inner_->SetFloat(key, value); }
    void SetString(std::string_view key, std::string_view value) override { ++writes_, inner_->SetString(key, value); }
    void DeleteKey(std::string_view key) override { ++writes_, inner_->DeleteKey(key); }
    void DeleteAll() override { ++writes_, inner_->DeleteAll(); }
    bool Atomically(const std::function<void()>& writes) override { return ++writes_, inner_->Atomically(writes); }

private:
    std::unique_ptr<IPrefs> inner_;
    uint64_t writes_ = 0;
};

// Everything `goldrift shot --scene 3 --size 1920x1080` runs, with a store in a folder of its own.
struct MachineWorld {
    std::string dir;
    std::unique_ptr<SdlHost> sdl;
    std::unique_ptr<Engine> engine;
    std::unique_ptr<GameHost> host;
    CountingPrefs* prefs = nullptr;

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
        // GOLDRIFT_BENCH_SIZE=1080x1920 draws the machine in portrait.
        if (const char* size = std::getenv("GOLDRIFT_BENCH_SIZE")) {
            int w = 0, h = 0;
            if (std::sscanf(size, "%dx%d", &w, &h) == 2 && w > 0 && h > 0) options.width = w, options.height = h;
        }
        options.window = false;
        options.audio = false;
        options.fontDirs = {data + "/fonts"};
        sdl = SdlHost::Create(options, error);
        if (!sdl) return false;
        EngineServices services;
        auto counted = std::make_unique<CountingPrefs>(OpenSqlitePrefs(dir + "/prefs.db"));
        prefs = counted.get();
        services.prefs = std::move(counted);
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

    Zorvan::SlotController& Controller() { return *Zorvan::SlotController::Instance(*engine); }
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
    b->Unit(benchmark::kMillisecond)->Iterations(240)->Repetitions(5)->ReportAggregatesOnly(true);
}

struct Counts {
    uint64_t ours = 0, theirs = 0;
    int64_t frames = 0;
    uint64_t paymentAllocs = 0; // ours in the frames that wrote to the store
    int64_t paymentFrames = 0;
    void Frame(MachineWorld& w) {
        const uint64_t writes = w.prefs->Writes();
        BenchAlloc::Scope allocs;
        const uint64_t b = SdlAllocationCount();
        w.host->Frame(kStep);
        const uint64_t made = allocs.Count();
        ours += made;
        theirs += SdlAllocationCount() - b;
        ++frames;
        if (w.prefs->Writes() != writes) {
            paymentAllocs += made;
            ++paymentFrames;
        }
    }
    void Report(benchmark::State& state, GameHost& host) const {
        const double n = double(std::max<int64_t>(frames, 1));
        state.counters["allocs_per_frame"] = double(ours) / n;
        // Frames between payments, and the payment frames themselves.
        state.counters["allocs_per_steady_frame"] =
            double(ours - paymentAllocs) / double(std::max<int64_t>(frames - paymentFrames, 1));
        state.counters["payment_frames"] = double(paymentFrames);
        state.counters["allocs_per_payment_frame"] =
            double(paymentAllocs) / double(std::max<int64_t>(paymentFrames, 1));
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
        counts.Frame(w);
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
        counts.Frame(w);
    }
    counts.Report(state, *w.host);
}
BENCHMARK(MachineFrameWinShow)->Name("MachineFrame/winshow")->Apply(Median);

void MachineFrameFirstSpin(benchmark::State& state) {
    double longest = 0.0, total = 0.0;
    int64_t frames = 0;
    for (auto _ : state) { // the time is the machine's opening (120 frames) and its first spins
        MachineWorld w;
        if (!Prepare(w, state)) return;
        for (int spin = 0; spin < 4; ++spin) {
            for (int i = 0; i < 60 * 10 && w.Controller().SpinRoutineRunning(); ++i) w.host->Frame(kStep);
            w.StopAt(spin);
            w.Controller().SpinPress();
            int after = 0;
            for (int i = 0; i < 60 * 30 && after < 120; ++i) {
                const auto start = std::chrono::steady_clock::now();
                w.host->Frame(kStep);
                const double ms =
                    std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
                longest = std::max(longest, ms);
                total += ms;
                ++frames;
                if (i > 10 && !w.AnyTurning()) ++after;
            }
        }
    }
    state.counters["longest_frame_ms"] = longest;
    state.counters["mean_frame_ms"] = total / double(std::max<int64_t>(frames, 1));
}
BENCHMARK(MachineFrameFirstSpin)
    ->Name("MachineFrame/firstspins")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);

} // namespace

BENCHMARK_MAIN();
