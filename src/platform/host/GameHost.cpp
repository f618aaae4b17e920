#include "platform/host/GameHost.h"

#include "platform/Device.h"
#include "platform/Engine.h"
#include "platform/host/InputRecording.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderWorld.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"

namespace Goldrift {

GameHost::GameHost(Engine& engine, IRenderer& renderer, IAudio& audio, IDevice& device, std::string dataDir)
    : engine_(engine),
      renderer_(renderer),
      device_(device),
      services_(engine, PlatformServices{&device, &audio, &input_}),
      events_(engine),
      scene_(renderer, std::move(dataDir)) {}

glm::ivec2 GameHost::ScreenSize() const { return device_.ScreenSize(); }

void GameHost::Layout() {
    glm::ivec2 screen = ScreenSize();
    for (Canvas* c : RenderWorldOf(engine_).canvases) c->Layout(screen);
}

void GameHost::Pointer(const PointerInput& e) {
    if (recorder_) recorder_->Pointer(e, ScreenSize().y);
    input_.Feed(e);
    Layout();
    events_.Process(e);
}

void GameHost::Key(const KeyInput& e) {
    if (recorder_) recorder_->Key(e);
    input_.Feed(e);
}

void GameHost::Frame(float dt) {
    Layout();
    const ScenePreload* before = engine_.FindExtension<ScenePreload>();
    const bool builtBefore = before && before->due; // built between frames: it starts in this step
    engine_.Step(dt);
    bool draw = drawEveryFrame_;
    // A scene just built loads its pictures before it is first drawn, rather than each in the
    // frame that first shows it. Built inside this step, its objects start (and take their
    // sizes) in the next one: this frame is not drawn, the screen keeps the last (the loading
    // screen).
    if (ScenePreload* preload = engine_.FindExtension<ScenePreload>(); preload && preload->due) {
        if (!drawEveryFrame_) {
            // A host that draws now and then (a picture of one frame) has no frames to keep
            // smooth: it loads what it draws when it draws it.
            preload->due = false;
        } else if (builtBefore) {
            scene_.Preload(engine_);
            preload->due = false;
            preload->listLater = nullptr;
            preload->later.clear();
            preload->copies.clear();
        } else {
            draw = false;
        }
    }
    if (draw) scene_.Render(engine_);
    input_.BeginFrame();
    if (recorder_) recorder_->FrameDone();
}

void GameHost::Draw() {
    Layout();
    scene_.Render(engine_);
}

SceneObject* FindActiveObject(Engine& engine, std::string_view name) { return engine.Find(name); }

glm::vec2 ScreenPointOf(Engine& engine, SceneObject& object) {
    if (auto* rt = object.GetComponent<RectTransform>()) {
        auto c = rt->GetWorldCorners();
        // Corners 0 and 2 are opposite, so their mean is the centre.
        return glm::vec2(c[0] + c[2]) * 0.5f;
    }
    if (Camera* cam = Camera::Main(engine)) return glm::vec2(cam->WorldToScreenPoint(object.transform().Position()));
    return glm::vec2(object.transform().Position());
}

} // namespace Goldrift
