// One frame of a busy scene drawn with the SDL software renderer offscreen: 500 sprites
// turning (some about X, as reel tiles do), 25 world text labels and 25 interface labels,
// through the real frame host. Reports the median frame time over repetitions and the heap
// allocations per frame in steady state, ours (operator new) and SDL's, each of which
// should be 0.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>

#include <glm/gtc/quaternion.hpp>

#include "platform/Log.h"
#include "platform/headless/HeadlessEngine.h"
#include "platform/host/GameHost.h"
#include "platform/render/Camera.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/TextMesh.h"
#include "platform/sdl/SdlHost.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"

#include "support/AllocCounter.h"

using namespace Goldrift;

namespace {

// Turns its object a little every frame, so every world matrix changes.
class Turner final : public ComponentT<Turner> {
public:
    glm::vec3 axis{0, 0, 1};
    // Amount turned per second, since Update scales it by the frame's deltaTime: at 60 and a 1/60
    // s frame the object turns by 1 each frame.
    float speed = 60;
    void Update() override { transform().Rotate(axis, speed * engine().Clock().deltaTime); }
};

// Fills an empty engine with the fixed scene. Every position, speed and text is derived from the
// loop index, so each repetition draws the same content.
void BuildScene(Engine& e) {
    SceneObject& cam = e.CreateObject("Camera");
    cam.transform().SetLocalPosition({0, 0, -10});
    cam.AddComponent<Camera>().orthographicSize = 3.6f;
    const char* art[] = {"showcase/tile.svg", "showcase/star.svg", "showcase/square.svg", "showcase/dot.svg",
                         "showcase/checker.png"};
    for (int i = 0; i < 500; ++i) {
        SceneObject& o = e.CreateObject("Sprite");
        // 25 columns by 20 rows: sprite 0 sits at (-6, -3.2) and sprite 499 at (6, 3.26). Depth
        // cycles through 0 to 6, always in front of the camera at z -10.
        o.transform().SetLocalPosition({-6.0f + float(i % 25) * 0.5f, -3.2f + float(i / 25) * 0.34f, float(i % 7)});
        auto& s = o.AddComponent<SpriteRenderer>();
        s.sprite = MakeSprite(art[i % 5], {0.45f, 0.45f});
        // Images cycle by 5 and orders by 3, so neighbours differ in both and a pairing returns
        // only after 15 sprites.
        s.sortingOrder = i % 3;
        auto& t = o.AddComponent<Turner>();
        t.axis = i % 2 ? glm::vec3(1, 0, 0) : glm::vec3(0, 0, 1);
        // Eleven speeds from 20 to 90, so the sprites drift out of step with each other.
        t.speed = 20.0f + float(i % 11) * 7.0f;
    }
    for (int i = 0; i < 25; ++i) {
        SceneObject& o = e.CreateObject("Label");
        o.transform().SetLocalPosition({-5.0f + float(i % 5) * 2.5f, -2.5f + float(i / 5) * 1.2f, 0});
        auto& t = o.AddComponent<TextMesh>();
        // Each label has its own text, "WIN 100" up to "WIN 2500".
        t.text = "WIN " + std::to_string(100 * (i + 1));
        t.lineHeight = 0.3f;
    }
    SceneObject& canvas = e.CreateObject("Canvas");
    canvas.AddComponent<Canvas>();
    for (int i = 0; i < 25; ++i) {
        SceneObject& o = e.CreateObject("Hud", &canvas);
        // Columns are 240 apart and labels 220 wide, which leaves a gap of 20; the last label is
        // offset by (980, -180).
        o.AddComponent<RectTransform>().Set(
            {0, 1}, {0, 1}, {20.0f + float(i % 5) * 240.0f, -20.0f - float(i / 5) * 40.0f}, {220, 36}, {0, 1});
        auto& t = o.AddComponent<Text>();
        t.text = "Balance " + std::to_string(1000 + i);
        t.fontSize = 22;
    }
}

void RenderFrame(benchmark::State& state) {
    Log::SetEcho(false);
    CountSdlAllocations();
    std::string error;
    SdlHostOptions options;
    options.width = 1280;
    options.height = 720;
    options.audio = false;
    auto sdl = SdlHost::Create(options, error);
    if (!sdl) {
        state.SkipWithError(error.c_str());
        return;
    }
    HeadlessEngine engine;
    GameHost host(engine, sdl->Renderer(), sdl->Audio(), sdl->Device(), std::string(GOLDRIFT_SOURCE_DIR) + "/data");
    BuildScene(engine);
    for (int i = 0; i < 120; ++i) host.Frame(1.0f / 60.0f); // warm up: textures made, buffers grown

    uint64_t ours = 0;
    uint64_t theirs = 0;
    int64_t frames = 0;
    for (auto _ : state) {
        BenchAlloc::Scope allocs;
        uint64_t b = SdlAllocationCount();
        host.Frame(1.0f / 60.0f);
        ours += allocs.Count();
        theirs += SdlAllocationCount() - b;
        ++frames;
    }
    state.counters["allocs_per_frame"] = double(ours) / double(std::max<int64_t>(frames, 1));
    state.counters["sdl_allocs_per_frame"] = double(theirs) / double(std::max<int64_t>(frames, 1));
    state.counters["quads"] = double(host.Scene().List().QuadCount());
    state.counters["batches"] = double(host.Scene().List().BatchCount());
}
BENCHMARK(RenderFrame)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

} // namespace

BENCHMARK_MAIN();
