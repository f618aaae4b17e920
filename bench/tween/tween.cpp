// The tween host's per-frame step with many running tweens, and the cost of starting tweens
// on pooled objects. Heap allocations are counted with a replaced global operator new and
// reported per frame.
#include <benchmark/benchmark.h>

#include "platform/Log.h"
#include "platform/headless/HeadlessEngine.h"
#include "tween/SimpleTween.h"

#include "support/AllocCounter.h"

using namespace Zorvan;

namespace {

// Curves with their number; EaseInBack is left out because it writes a log line per value.
EaseAnim CurveFor(int i) {
    int e = i % 31;
    return static_cast<EaseAnim>(e == static_cast<int>(EaseAnim::EaseInBack) ? 0 : e);
}

// Runs `frame` once per iteration and reports the heap allocations per frame.
template <class Frame> void MeasureFrames(benchmark::State& state, Frame&& frame) {
    const BenchAlloc::Scope allocs;
    for (auto _ : state) frame();
    state.counters["allocs_per_frame"] =
        benchmark::Counter(static_cast<double>(allocs.Count()) / static_cast<double>(state.iterations()));
}

// n running tweens of mixed kinds and curves, each feeding a sink through a small lambda.
void StepRunning(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    Goldrift::HeadlessEngine engine; // holds the host; stepped by hand, its frames never run
    SimpleTween::Create(engine);
    SimpleTween& host = *SimpleTween::Instance(engine);
    float sinkF = 0;
    glm::vec3 sinkV{0};
    for (int i = 0; i < n; ++i) {
        auto& t =
            (i % 2 == 0)
                ? SimpleTween::Value(engine, 0.0f, 1.0f, 1.0f + 0.01f * i).SetOnUpdate([&sinkF](float v) {
                      sinkF += v;
                  })
                : SimpleTween::Value(engine, glm::vec3(0), glm::vec3(1, 2, 3), 2.0f).SetOnUpdate([&sinkV](glm::vec3 v) {
                      sinkV += v;
                  });
        t.SetEase(CurveFor(i)).SetCycled().AddCompleteCallBack([&sinkF] { sinkF = 0; });
    }
    for (int i = 0; i < 120; ++i) host.Step(1.0f / 60); // warm up past the first cycles

    MeasureFrames(state, [&] { host.Step(1.0f / 60); });
    state.counters["tweens"] = static_cast<double>(host.RunningCount());
    state.SetItemsProcessed(state.iterations() * n);
    benchmark::DoNotOptimize(sinkF);
    benchmark::DoNotOptimize(sinkV);
}
BENCHMARK(StepRunning)->Arg(50)->Arg(500);

// Every frame k short tweens finish and k new ones start on the freed objects, the way win
// animations and counters come and go.
void StartAndFinish(benchmark::State& state) {
    const int k = static_cast<int>(state.range(0));
    Goldrift::HeadlessEngine engine; // holds the host; stepped by hand, its frames never run
    SimpleTween::Create(engine);
    SimpleTween& host = *SimpleTween::Instance(engine);
    float sink = 0;
    auto startBatch = [&] {
        for (int i = 0; i < k; ++i) {
            SimpleTween::Value(engine, 0.0f, 1.0f, 0.01f)
                .SetEase(CurveFor(i))
                .SetOnUpdate([&sink](float v) { sink += v; })
                .AddCompleteCallBack([&sink, i] { sink -= static_cast<float>(i); });
        }
    };
    for (int i = 0; i < 10; ++i) {
        startBatch();
        host.Step(1.0f / 60);
    }
    MeasureFrames(state, [&] {
        startBatch();
        host.Step(1.0f / 60);
    });
    state.counters["pool"] = static_cast<double>(host.PoolSize());
    state.SetItemsProcessed(state.iterations() * k);
    benchmark::DoNotOptimize(sink);
}
BENCHMARK(StartAndFinish)->Arg(10)->Arg(50);

} // namespace

BENCHMARK_MAIN();
