// Costs of the scene model's hot paths: a frame of updating components, world reads of a
// turning drum, point queries over a machine's tiles, waiting routines, template copies.
#include <benchmark/benchmark.h>

#include <cmath>

#include "platform/Engine.h"
#include "platform/headless/HeadlessEngine.h"

using namespace Goldrift;

namespace {

class Counter : public ComponentT<Counter> {
public:
    int n = 0;
    void Update() override { ++n; }
};

// Settings only: the engine should not call it each frame.
class Quiet : public ComponentT<Quiet> {
public:
    int value = 0;
};

class Waiter : public ComponentT<Waiter> {
public:
    void Start() override { StartRoutine(Loop()); }
    Routine Loop() {
        for (;;) co_await NextFrame();
    }
};

// A reel: a drum of `tiles` tiles, each with a collider, 12 units in radius.
SceneObject& BuildDrum(Engine& e, float x, int tiles) {
    auto& reel = e.CreateObject("reel");
    reel.transform().SetLocalPosition({x, 0, 0});
    auto& drum = e.CreateObject("drum", &reel);
    drum.transform().SetLocalPosition({0, 0, 12});
    float step = 360.0f / static_cast<float>(tiles);
    for (int i = 0; i < tiles; ++i) {
        auto& tile = e.CreateObject("tile", &drum);
        float a = glm::radians(step * static_cast<float>(i));
        tile.transform().SetLocalPosition({0, 12 * std::sin(a), -12 * std::cos(a)});
        tile.transform().SetLocalEulerAngles({step * static_cast<float>(i), 0, 0});
        tile.AddComponent<BoxCollider2D>(glm::vec2(3, 2.4f));
        tile.AddComponent<Quiet>();
    }
    return drum;
}

// Steps the engine past its first frames (Start calls, routines begun), then times a frame
// per iteration; an item is one of the range(0) objects.
void TimeFrames(benchmark::State& state, HeadlessEngine& engine) {
    engine.RunFrames(2);
    for (auto _ : state) engine.Step(1.0f / 60.0f);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_FrameWithUpdatingComponents(benchmark::State& state) {
    HeadlessEngine engine;
    for (int i = 0; i < state.range(0); ++i) {
        auto& o = engine.CreateObject("o");
        o.AddComponent<Counter>();
        o.AddComponent<Quiet>();
        o.AddComponent<Quiet>();
    }
    TimeFrames(state, engine);
}
BENCHMARK(BM_FrameWithUpdatingComponents)->Arg(100)->Arg(1000)->Arg(10000);

// Five reels of 30 tiles turn a little; every tile's world position is read.
void BM_TurningDrumWorldReads(benchmark::State& state) {
    HeadlessEngine engine;
    std::vector<SceneObject*> drums;
    for (int r = 0; r < 5; ++r) drums.push_back(&BuildDrum(engine, 4.0f * static_cast<float>(r), 30));
    float sum = 0.0f;
    for (auto _ : state) {
        for (SceneObject* d : drums) {
            d->transform().Rotate({1, 0, 0}, -1.5f);
            for (SceneObject* t : d->Children()) sum += t->transform().Position().y;
        }
    }
    benchmark::DoNotOptimize(sum);
    state.SetItemsProcessed(state.iterations() * 150);
}
BENCHMARK(BM_TurningDrumWorldReads);

// The same reads with nothing moving: cached matrices only.
void BM_StillWorldReads(benchmark::State& state) {
    HeadlessEngine engine;
    SceneObject& drum = BuildDrum(engine, 0, 30);
    float sum = 0.0f;
    for (auto _ : state) {
        for (SceneObject* t : drum.Children()) sum += t->transform().Position().y;
    }
    benchmark::DoNotOptimize(sum);
    state.SetItemsProcessed(state.iterations() * 30);
}
BENCHMARK(BM_StillWorldReads);

// The window points of a 3x5 machine: 15 queries over 150 tiles.
void BM_WindowPointQueries(benchmark::State& state) {
    HeadlessEngine engine;
    for (int r = 0; r < 5; ++r) BuildDrum(engine, 4.0f * static_cast<float>(r), 30);
    int hits = 0;
    for (auto _ : state) {
        for (int r = 0; r < 5; ++r) {
            for (float y : {-2.6f, 0.0f, 2.6f}) hits += engine.Physics().OverlapPoint({4.0f * r, y}) != nullptr;
        }
    }
    benchmark::DoNotOptimize(hits);
    state.SetItemsProcessed(state.iterations() * 15);
}
BENCHMARK(BM_WindowPointQueries);

void BM_FrameWithWaitingRoutines(benchmark::State& state) {
    HeadlessEngine engine;
    for (int i = 0; i < state.range(0); ++i) engine.CreateObject("w").AddComponent<Waiter>();
    TimeFrames(state, engine);
}
BENCHMARK(BM_FrameWithWaitingRoutines)->Arg(10)->Arg(100)->Arg(1000);

// A window template: root with three components and a panel of five children.
void BM_InstantiateAndDestroyTemplate(benchmark::State& state) {
    HeadlessEngine engine;
    auto& templ = engine.CreateTemplate("window");
    templ.AddComponent<Quiet>();
    templ.AddComponent<Counter>();
    templ.AddComponent<BoxCollider2D>();
    auto& panel = engine.CreateObject("panel", &templ);
    for (int i = 0; i < 5; ++i) engine.CreateObject("item", &panel).AddComponent<Quiet>();
    for (auto _ : state) {
        SceneObject& copy = engine.Instantiate(templ);
        engine.DestroyImmediate(copy);
    }
}
BENCHMARK(BM_InstantiateAndDestroyTemplate);

} // namespace

BENCHMARK_MAIN();
