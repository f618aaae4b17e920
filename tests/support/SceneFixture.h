#pragma once
// A headless world for platform tests: an engine run by the real frame host with the
// headless renderer, device and recording audio, plus helpers to build a camera and
// interface objects and to feed pointer input in screen pixels (bottom-left origin).
#include <string>

#include "platform/Device.h"
#include "platform/Engine.h"
#include "platform/audio/RecordingAudio.h"
#include "platform/headless/HeadlessEngine.h"
#include "platform/host/GameHost.h"
#include "platform/render/Camera.h"
#include "platform/render/NullRenderer.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"

namespace Goldrift::Testing {

struct SceneFixture {
    HeadlessEngine engine;
    HeadlessDevice device;
    RecordingAudio audio{&engine.Clock()};
    NullRenderer renderer{1280, 720};
    GameHost host{engine, renderer, audio, device, std::string(GOLDRIFT_SOURCE_DIR) + "/data"};

    SceneFixture() { device.screen = {1280, 720}; }
    // The screen (device and drawing surface alike) changes size.
    void Resize(int w, int h) {
        device.screen = {w, h};
        renderer.Resize(w, h);
    }

    // Frames of `dt` seconds through the host (the tween host steps inside the engine).
    void Frames(int n, float dt = 1.0f / 60.0f) {
        for (int i = 0; i < n; ++i) host.Frame(dt);
    }
    void Seconds(float s, float dt = 1.0f / 60.0f) { Frames(int(s / dt + 0.5f), dt); }

    // A camera showing 100 pixels a unit on the 1280x720 screen, with the world origin at
    // the screen centre (640, 360), so world and screen points convert by hand.
    Camera& MakeCamera() {
        SceneObject& o = engine.CreateObject("Camera");
        o.transform().SetLocalPosition({0, 0, -10});
        Camera& cam = o.AddComponent<Camera>();
        cam.orthographicSize = 3.6f;
        return cam;
    }

    // A canvas at the design size of the screen (scale 1).
    SceneObject& MakeCanvas(int order = 0, const char* name = "Canvas") {
        SceneObject& o = engine.CreateObject(name);
        auto* c = &o.AddComponent<Canvas>();
        c->referenceResolution = {1280, 720};
        c->sortingOrder = order;
        c->Layout(device.screen);
        return o;
    }
    // A rectangle with a flat image, placed by its bottom-left corner in canvas pixels.
    SceneObject& MakeImage(SceneObject& parent, const char* name, glm::vec2 bottomLeft, glm::vec2 size) {
        SceneObject& o = engine.CreateObject(name, &parent);
        auto* rt = &o.AddComponent<RectTransform>();
        rt->Set({0, 0}, {0, 0}, bottomLeft, size, {0, 0});
        o.AddComponent<Image>();
        return o;
    }

    void Down(float x, float y, int id = kMousePointerId) { host.Pointer({PointerPhase::Down, id, {x, y}}); }
    void Move(float x, float y, int id = kMousePointerId) { host.Pointer({PointerPhase::Move, id, {x, y}}); }
    void Up(float x, float y, int id = kMousePointerId) { host.Pointer({PointerPhase::Up, id, {x, y}}); }

    // Presses and releases the mouse over the first active object called `name`, a frame
    // after each, as a player's tap; false when there is no such object.
    bool Tap(const std::string& name) {
        SceneObject* o = FindActiveObject(engine, name);
        if (!o) return false;
        const glm::vec2 at = ScreenPointOf(engine, *o);
        Down(at.x, at.y);
        Frames(1);
        Up(at.x, at.y);
        Frames(1);
        return true;
    }
};

} // namespace Goldrift::Testing
