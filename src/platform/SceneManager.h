#pragma once
// Scenes by index: each registered scene is a build function that creates its objects.
// Switching scenes destroys every object not marked DontDestroyOnLoad, then runs the build.
// Loading "in the background" is simulated over a few frames; the build itself runs on the
// frame thread when the switch happens.
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Goldrift {

class Engine;

// The progress of LoadSceneAsync. The engine updates progress and isDone once per frame.
struct AsyncOperation {
    int sceneIndex = -1;
    float progress = 0.0f;            // 0..0.9 while loading; 1 once switched
    bool allowSceneActivation = true; // false holds the switch (progress stops at 0.9)
    bool isDone = false;
    std::string error; // set (and isDone) when the scene does not exist
};

// A registered scene as SceneByName reports it; buildIndex -1 when there is none.
struct SceneInfo {
    int buildIndex = -1;
    std::string name;
    bool isLoaded = false; // it is the active scene
    bool IsValid() const { return buildIndex >= 0; }
};

class SceneManager {
public:
    explicit SceneManager(Engine* engine) : engine_(engine) {}

    // Registers (or replaces) scene `index`.
    void RegisterScene(int index, std::string name, std::function<void(Engine&)> build);
    // Runs after every scene's build, with the scene's index: passes over whatever any
    // scene made (the game gives every button its click sound there).
    void SetAfterBuild(std::function<void(Engine&, int)> hook) { afterBuild_ = std::move(hook); }
    // Switches to scene `index`: at once between frames, at the end of the frame inside one.
    // An unknown index is logged and changes nothing.
    void LoadScene(int index);
    // Starts a simulated background load; the switch happens at the end of the frame in
    // which loading completes and activation is allowed. Loads queue behind each other.
    std::shared_ptr<AsyncOperation> LoadSceneAsync(int index);
    int ActiveSceneIndex() const { return active_; }
    const std::string& ActiveSceneName() const;
    SceneInfo SceneByName(std::string_view name) const;
    bool HasScene(int index) const { return scenes_.count(index) != 0; }
    // Every registered scene, by index (for a message that lists what can be opened).
    std::vector<SceneInfo> Scenes() const;

    // Frames a simulated load takes to reach 0.9 (at least 1; 6 by default).
    void SetLoadFrames(int frames) { loadFrames_ = frames < 1 ? 1 : frames; }

    // Called by the engine at the end of every frame.
    void EndOfFrame();

private:
    struct Scene {
        std::string name;
        std::function<void(Engine&)> build;
    };
    void Switch(int index);

    Engine* engine_;
    std::map<int, Scene> scenes_;
    struct Load {
        std::shared_ptr<AsyncOperation> op;
        int frames; // frames loaded so far
    };
    std::deque<Load> loads_;
    int active_ = -1;
    int pending_ = -1; // a LoadScene asked for inside a frame
    int loadFrames_ = 6;
    std::function<void(Engine&, int)> afterBuild_;
};

} // namespace Goldrift
