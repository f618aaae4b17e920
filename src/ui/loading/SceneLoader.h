#pragma once
// Switching scenes behind a loading screen. SceneLoader fades its loading screen in, loads the
// next scene in the background while the progress bar advances at a pace that follows the
// real load, lets the new scene take over when both are nearly complete and fades the screen
// out again; the loader and its screen survive the switch (DontDestroyObj). SceneScaler scales
// an object by how the screen's shape compares with a design resolution.
#include <functional>
#include <memory>
#include <string>

#include <glm/vec2.hpp>

#include "platform/Component.h"
#include "platform/Handle.h"
#include "platform/Routine.h"

namespace Goldrift {
class Engine;
class Text;
struct AsyncOperation;
} // namespace Goldrift

namespace Zorvan {

class GuiFader_v2;
class SimpleSlider;

// Marks its scene object (its root, as the engine keeps roots) to survive scene loads.
class DontDestroyObj : public Goldrift::ComponentT<DontDestroyObj> {
public:
    void Awake() override;
};

class SceneLoader : public Goldrift::ComponentT<SceneLoader> {
public:
    using ProgressCallback = std::function<void(float)>;
    using CompleteCallback = std::function<void()>;

    // `engine`'s live loader, or null while there is none.
    static SceneLoader* Instance(const Goldrift::Engine& engine);

    Goldrift::Handle<SimpleSlider> simpleSlider;  // the bar, 0..1
    Goldrift::Handle<GuiFader_v2> LoadGroup;      // the loading screen
    Goldrift::Handle<Goldrift::Text> percentText; // "42%" beside the bar; may be missing
    bool showLoader = true;
    float loadProgress = 0.0f; // the progress shown

    // Starts the loading routine for scene number `scene`. While a load runs, another one
    // asked for is ignored (logged): a double tap cannot switch scenes twice.
    void LoadScene(int scene);
    void LoadScene(int scene, CompleteCallback completeCallBack);
    void LoadScene(int scene, ProgressCallback progresUpdate, CompleteCallback completeCallBack);
    // The same for the registered scene of that name (whether loaded or not); an unknown
    // name is logged and loads nothing.
    void LoadScene(const std::string& sceneName);

    // The loading routine (see the class comment).
    Goldrift::Routine AsyncLoadBeaty(int scene, ProgressCallback progresUpdate, CompleteCallback completeCallBack);
    bool IsLoading() const { return routine_.Running(); }

    // Becomes its engine's Instance, or removes its own object when the engine has one.
    void Awake() override;
    void OnDestroy() override;

private:
    void ShowProgress();

    Goldrift::RoutineHandle routine_;
};

// Scales its object uniformly by the screen's shape against baseWidth x baseHeight.
class SceneScaler : public Goldrift::ComponentT<SceneScaler> {
public:
    int baseWidth = 2732;
    int baseHeight = 2048;
    float baseRatio = 0.75f;
    float baseRatioOld = 0.75f;
    float Height_Width = 1.0f; // how much the shape correction applies, 0..1
    float Height_WidthOld = 1.0f;
    float additionalScale = 1.0f; // 0..1
    float additionalScaleOld = 1.0f;
    float currRatio = 0.0f;
    int width = 0, height = 0;
    float sc = 1.0f;
    bool debug = false;

    // Checks the settings and the screen; applies BaseScale when anything changed.
    void SetScale();
    // sc = lerp(1, currRatio / baseRatio, Height_Width) x additionalScale, as the local scale.
    void BaseScale();
};

// Turns a coin about its upright axis (its width follows the cosine of the angle).
class LoadingCoin : public Goldrift::ComponentT<LoadingCoin> {
public:
    float turnsPerSecond = 0.8f;
    void Update() override;

private:
    float angle_ = 0.0f;
};

// The scene loader with its loading screen (title, turning coin, bar, percentage) on a canvas
// over every other, surviving scene loads; the live one when there already is one.
SceneLoader& EnsureSceneLoader(Goldrift::Engine& engine);

// Loads scene `scene` through the loading screen when there is a loader, else at once.
void LoadSceneThroughLoader(Goldrift::Engine& engine, int scene);

} // namespace Zorvan
