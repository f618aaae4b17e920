#include "platform/host/GameHost.h"

#include "platform/Device.h"
#include "platform/Engine.h"
#include "platform/render/Camera.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"

namespace Goldrift {

GameHost::GameHost(Engine& engine, IRenderer& renderer, IAudio& audio, IDevice& device, std::string dataDir)
    : engine_(engine), renderer_(renderer), device_(device), services_(engine, PlatformServices{&device, &audio, &input_}),
      events_(engine), scene_(renderer, std::move(dataDir)) {}

glm::ivec2 GameHost::ScreenSize() const { return device_.ScreenSize(); }

void GameHost::Layout() {
    glm::ivec2 screen = ScreenSize();
    for (SceneObject* root : engine_.Roots()) {
        if (auto* c = root->GetComponent<Canvas>()) c->Layout(screen);
    }
}

void GameHost::Pointer(const PointerInput& e) {
    input_.Feed(e);
    Layout();
    events_.Process(e);
}

void GameHost::Key(const KeyInput& e) { input_.Feed(e); }

void GameHost::Frame(float dt) {
    Layout();
    engine_.Step(dt);
    scene_.Render(engine_);
    input_.BeginFrame();
}

namespace {
SceneObject* Find(SceneObject& o, std::string_view name) {
    if (!o.ActiveSelf()) return nullptr;
    if (o.name == name) return &o;
    for (SceneObject* child : o.Children()) {
        if (SceneObject* f = Find(*child, name)) return f;
    }
    return nullptr;
}
} // namespace

SceneObject* FindActiveObject(Engine& engine, std::string_view name) {
    for (SceneObject* root : engine.Roots()) {
        if (SceneObject* f = Find(*root, name)) return f;
    }
    return nullptr;
}

glm::vec2 ScreenPointOf(Engine& engine, SceneObject& object) {
    if (auto* rt = object.GetComponent<RectTransform>()) {
        auto c = rt->GetWorldCorners();
        return glm::vec2(c[0] + c[2]) * 0.5f;
    }
    if (Camera* cam = Camera::Main(engine)) return glm::vec2(cam->WorldToScreenPoint(object.transform().Position()));
    return glm::vec2(object.transform().Position());
}

} // namespace Goldrift
