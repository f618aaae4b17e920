#pragma once
// Runs an engine on a platform: installs the services, hands input to the event system
// and the input state, steps frames and draws them. The game window, `goldrift shot`,
// the benchmarks and tests all drive the engine through it.
#include <memory>
#include <string>

#include "platform/Services.h"
#include "platform/host/SceneRenderer.h"
#include "platform/input/Input.h"
#include "platform/ui/EventSystem.h"

namespace Goldrift {

class Engine;
class IAudio;
class IDevice;
class IRenderer;
class SceneObject;

class InputRecorder;

class GameHost {
public:
    GameHost(Engine& engine, IRenderer& renderer, IAudio& audio, IDevice& device, std::string dataDir);
    GameHost(const GameHost&) = delete;
    GameHost& operator=(const GameHost&) = delete;

    // Input between frames: pointer events reach the scene at once.
    void Pointer(const PointerInput& e);
    void Key(const KeyInput& e);
    // One frame of `dt` seconds: the engine steps, then the scene is drawn (unless drawing
    // every frame is off).
    void Frame(float dt);
    // Whether Frame draws (on by default). A host that only needs a picture now and then
    // (`goldrift shot`) turns it off and calls Draw before it reads the screen.
    void DrawEveryFrame(bool on) { drawEveryFrame_ = on; }
    // Draws the scene as it stands now.
    void Draw();
    // Every input and frame from now on also goes to `recorder` (null: none); not owned.
    void Record(InputRecorder* recorder) { recorder_ = recorder; }

    Engine& engine() { return engine_; }
    InputState& Input() { return input_; }
    EventSystem& Events() { return events_; }
    SceneRenderer& Scene() { return scene_; }
    IRenderer& Renderer() { return renderer_; }
    glm::ivec2 ScreenSize() const;

private:
    void Layout();

    Engine& engine_;
    IRenderer& renderer_;
    IDevice& device_;
    InputState input_;
    ServicesScope services_;
    EventSystem events_;
    SceneRenderer scene_;
    bool drawEveryFrame_ = true;
    InputRecorder* recorder_ = nullptr;
};

// The first active scene object named `name` (depth first from the roots), or null.
SceneObject* FindActiveObject(Engine& engine, std::string_view name);
// Where `object` shows on the screen (bottom-left origin): a rectangle's centre, else its
// position through the main camera.
glm::vec2 ScreenPointOf(Engine& engine, SceneObject& object);

} // namespace Goldrift
