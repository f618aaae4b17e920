/*
 * Builds the loading screen and runs scene changes behind it. EnsureSceneLoader creates the one
 * loader with its canvas, which outlives scene changes; LoadSceneThroughLoader uses it if it is
 * there. The LoadScene overloads end in AsyncLoadBeaty, a routine that shows the screen, steps the
 * bar while the scene loads in the background, lets the scene take over once bar and load are both
 * ready, and fades out. SceneScaler and LoadingCoin stand apart from that path: one scales its
 * object to the screen's shape, the other turns the coin.
 */
#include "ui/loading/SceneLoader.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "platform/Device.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Services.h"
#include "platform/render/Sprite.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "ui/faders/GuiFader_v2.h"
#include "ui/loading/ScreenFit.h"
#include "ui/widgets/UiPieces.h"
#include "ui/widgets/Widgets.h"

namespace Zorvan {

using Goldrift::Color;
using Goldrift::Engine;
using Goldrift::RectTransform;
using Goldrift::SceneObject;

// ---- DontDestroyObj ----

void DontDestroyObj::Awake() { engine().DontDestroyOnLoad(sceneObject()); }

// ---- SceneLoader ----

SceneLoader* SceneLoader::Instance(const Goldrift::Engine& engine) { return engine.Service<SceneLoader>(); }

void SceneLoader::Awake() {
    // Only one loader may be registered with the engine; a further one removes its whole object.
    if (!engine().Registry().Register(*this)) engine().Destroy(sceneObject());
}

void SceneLoader::OnDestroy() { engine().Registry().Unregister(*this); }

void SceneLoader::LoadScene(int scene) { LoadScene(scene, ProgressCallback{}, CompleteCallback{}); }

void SceneLoader::LoadScene(int scene, CompleteCallback completeCallBack) {
    LoadScene(scene, ProgressCallback{}, std::move(completeCallBack));
}

void SceneLoader::LoadScene(int scene, ProgressCallback progresUpdate, CompleteCallback completeCallBack) {
    // One load at a time: a second request is logged and dropped, and neither of its callbacks is
    // called.
    if (IsLoading()) {
        Goldrift::Log::Write(fmt::format("SceneLoader: a load is running; scene {} is not loaded", scene));
        return;
    }
    routine_ = StartRoutine(AsyncLoadBeaty(scene, std::move(progresUpdate), std::move(completeCallBack)));
}

void SceneLoader::LoadScene(const std::string& sceneName) {
    // Every registered scene, not only the one loaded now: the target normally is not.
    const Goldrift::SceneInfo info = engine().Scenes().SceneByName(sceneName);
    // An unknown name ends here with a log line, before any loading screen appears.
    if (!info.IsValid()) {
        Goldrift::Log::Write("SceneLoader: no scene named '" + sceneName + "'");
        return;
    }
    // From here on the scene is known by its build index, as in the other overloads.
    LoadScene(info.buildIndex);
}

void SceneLoader::ShowProgress() {
    // With showLoader off the load runs the same way, but without bar, percentage or fades.
    if (!showLoader) return;
    if (SimpleSlider* bar = simpleSlider.Get()) bar->SetValue(loadProgress);
    if (Goldrift::Text* text = percentText.Get())
        text->text = fmt::format("{}%", static_cast<int>(std::lround(loadProgress * 100.0f)));
}

// The routine runs across the scene switch, which works because the loader's root carries
// DontDestroyObj. It first waits for the screen to fade in, then steps the bar with the switch
// held back, and finally releases the switch and waits until it is done.
Goldrift::Routine SceneLoader::AsyncLoadBeaty(int scene, ProgressCallback progresUpdate,
                                              CompleteCallback completeCallBack) {
    // The expected length of the whole load in seconds, a first guess corrected as the load goes
    // on. At 1.0 a step of the bar lasts 0.01 s; after one slowing, 0.011 s.
    float apprLoadTime = 1.0f;
    constexpr int steps = 100;
    float loadTime = 0.0f;
    int stepsDone = 0; // the bar's steps, counted: adding 0.01 a hundred times falls short of 1
    loadProgress = 0.0f;
    ShowProgress();

    Goldrift::FrameClock& clock = engine().Clock();
    if (GuiFader_v2* group = LoadGroup.Get(); group && showLoader) {
        bool shown = false;
        group->sceneObject().SetActive(true);
        // The callback writes to a local of this routine, so the routine has to wait here until it
        // has run. The wait also ends if the group disappears, since the callback might then not
        // come.
        group->FadeIn(0.0f, [&shown] { shown = true; });
        while (!shown && LoadGroup) co_await Goldrift::NextFrame{};
    }

    std::shared_ptr<Goldrift::AsyncOperation> op = engine().Scenes().LoadSceneAsync(scene);
    // Holds the switch back, so the new scene cannot appear before the bar has filled.
    op->allowSceneActivation = false;
    double lastStep = clock.time;
    double nextStep = clock.time; // when the next step is due: a short wait does not cost a whole frame
    // Ends at step 99, as 99 / 100 gives the same float as 0.99f; the bar therefore stops at 99%
    // and does not show 100%.
    while (!op->isDone && loadProgress < 0.99f) {
        loadTime += static_cast<float>(clock.time - lastStep);
        lastStep = clock.time;
        stepsDone = std::min(stepsDone + 1, steps);
        loadProgress = std::clamp(static_cast<float>(stepsDone) / steps, 0.0f, 1.0f);
        ShowProgress();
        // The pace is left alone for the first half of the expected time, then corrected by a
        // tenth at each step, depending on whether the load has passed its half.
        if (loadTime >= apprLoadTime * 0.5f) {
            if (op->progress < 0.5f)
                apprLoadTime *= 1.1f; // the load lags: slow the bar down
            else if (op->progress > 0.5f)
                apprLoadTime /= 1.1f; // the load is ahead: speed it up
        }
        // 0.9 is the progress at which the held load counts as ready. If it is not there yet when
        // the bar fills, the part after the loop releases the switch.
        if (op->progress >= 0.9f && !op->allowSceneActivation && loadProgress >= 0.99f) op->allowSceneActivation = true;
        if (progresUpdate) progresUpdate(loadProgress);
        // Due times add up from the start and not from the last wake-up, so a late frame is made
        // good: steps already due follow without a wait, several in one frame if need be.
        nextStep += apprLoadTime / steps;
        if (nextStep > clock.time) co_await Goldrift::WaitForSeconds(static_cast<float>(nextStep - clock.time));
    }
    // The bar is full but the load is not ready yet: hold at 0.99 until it is, then let the
    // scene take over and wait for the switch, so the routine never ends before it.
    if (!op->isDone) {
        while (!op->isDone && op->progress < 0.9f) co_await Goldrift::NextFrame{};
        op->allowSceneActivation = true;
        while (!op->isDone) co_await Goldrift::NextFrame{};
    }

    // The routine does not wait for the fade-out, so the callback takes its own copy of the handle
    // and tests it when it runs.
    if (GuiFader_v2* group = LoadGroup.Get(); group && showLoader) {
        // Once faded out the screen goes inactive, so its backdrop stops catching taps.
        group->FadeOut(0.0f, [h = LoadGroup] {
            if (GuiFader_v2* g = h.Get()) g->sceneObject().SetActive(false);
        });
    }
    // Runs after the new scene has taken over, possibly while the loading screen is still fading.
    if (completeCallBack) completeCallBack();
}

// ---- SceneScaler ----

void SceneScaler::SetScale() {
    Height_Width = std::clamp(Height_Width, 0.0f, 1.0f);
    additionalScale = std::clamp(additionalScale, 0.0f, 1.0f);
    // Makes negative sizes positive and lifts 0 to 1, so that neither the ratio below nor the
    // division in BaseScale can divide by zero.
    baseWidth = std::max(std::abs(baseWidth), 1);
    baseHeight = std::max(std::abs(baseHeight), 1);
    // In floating point: 2732 / 2048 is 1.334, not 1.
    baseRatio = static_cast<float>(baseWidth) / static_cast<float>(baseHeight);
    glm::ivec2 screen{0, 0};
    if (const Goldrift::IDevice* device = Goldrift::Services(engine()).device) screen = device->ScreenSize();
    if (screen.x != width || screen.y != height || baseRatio != baseRatioOld || Height_Width != Height_WidthOld ||
        additionalScale != additionalScaleOld) {
        width = screen.x;
        height = screen.y;
        Height_WidthOld = Height_Width;
        // Without a device the screen is 0 by 0; the base ratio then stands in, and the scale
        // comes out as additionalScale alone.
        currRatio = height > 0 ? static_cast<float>(width) / static_cast<float>(height) : baseRatio;
        additionalScaleOld = additionalScale;
        baseRatioOld = baseRatio;
        BaseScale();
    }
    if (debug)
        Goldrift::Log::Debug(fmt::format("width: {} ; height: {} ;baseW/baseH: {}currW/currH: {} ;scale: {}", width,
                                         height, baseRatio, currRatio, sc));
}

void SceneScaler::BaseScale() {
    // Height_Width sets how far the scale follows the screen's shape: 0 ignores it, 1 follows it
    // fully. With a base of 1920 by 1080 and a screen of 2400 by 1080 the ratio is 1.25; at 0.5
    // that gives 1.125, times additionalScale.
    const float ratio = currRatio / baseRatio;
    sc = (1.0f + (ratio - 1.0f) * Height_Width) * additionalScale;
    transform().SetLocalScale({sc, sc, sc});
}

// ---- LoadingCoin ----

void LoadingCoin::Update() {
    // The angle is in radians and wraps at one full turn (2 pi), so it stays small and keeps its
    // precision however long the screen shows.
    angle_ = std::fmod(angle_ + engine().Clock().deltaTime * turnsPerSecond * 6.2831853f, 6.2831853f);
    // Never quite edge-on: a coin of width 0 would vanish for a frame.
    const float w = std::max(std::abs(std::cos(angle_)), 0.08f);
    transform().SetLocalScale({w, 1.0f, 1.0f});
}

// ---- the loading screen ----

namespace {

constexpr int kLoaderSortingOrder = 100; // over every other canvas

using UiPieces::Label;
using UiPieces::Logo;
using UiPieces::Rect;

} // namespace

SceneLoader& EnsureSceneLoader(Engine& engine) {
    // Makes repeated calls harmless: the live loader is returned and nothing is built twice.
    if (SceneLoader* live = SceneLoader::Instance(engine)) return *live;
    SceneObject& root = engine.CreateObject("SceneLoader");
    auto& canvas = root.AddComponent<Goldrift::Canvas>();
    canvas.sortingOrder = kLoaderSortingOrder;
    root.AddComponent<ScreenFitter>();
    // Added to the root, so the canvas and the screen below it survive the scene change together
    // with the loader.
    root.AddComponent<DontDestroyObj>();
    SceneLoader& loader = root.AddComponent<SceneLoader>();

    SceneObject& screen = engine.CreateObject("LoadingScreen", &root);
    screen.AddComponent<RectTransform>().Fill();
    auto& fader = screen.AddComponent<GuiFader_v2>();
    WindowOpions options(FadeAnim{0.25f}, FadeAnim{0.25f});
    options.instantiatePosition = Position::AsIs;
    fader.winOptions = options;

    // The backdrop covers the screen and takes every tap while the screen shows.
    SceneObject& back = engine.CreateObject("Background", &screen);
    back.AddComponent<RectTransform>().Fill();
    back.AddComponent<Goldrift::Image>().color = Color::Hex(0x140a1e);
    SceneObject& panel = Rect(engine, "Panel", screen, {0, 0}, {640, 520}).sceneObject();
    fader.backGround = back.GetComponent<RectTransform>();
    fader.guiPanel = panel.GetComponent<RectTransform>();

    const Color gold = Color::Hex(0xffd860);
    Logo(Label(engine, "Title", panel, {0, 170}, {620, 110}, 96, gold, "GOLDRIFT"));
    SceneObject& coin = Rect(engine, "Coin", panel, {0, 20}, {150, 150}).sceneObject();
    auto& coinImage = coin.AddComponent<Goldrift::Image>();
    coinImage.sprite = Goldrift::MakeSprite("art/common/coin.svg", {1.5f, 1.5f});
    // The pictures on the panel take no taps and leave them to the backdrop.
    coinImage.raycastTarget = false;
    coin.AddComponent<LoadingCoin>();
    Label(engine, "Caption", panel, {0, -95}, {500, 40}, 28, Color::Hex(0xc8b890), "LOADING...");

    // Frame, trough and bar share one centre, each smaller than the one before: 520 by 40, 512 by
    // 32 and 506 by 26 leave a gold rim of 4 and a dark gap of 3 all round.
    RectTransform& frame = Rect(engine, "BarFrame", panel, {0, -150}, {520, 40});
    auto& frameImage = frame.sceneObject().AddComponent<Goldrift::Image>();
    frameImage.color = Color::Hex(0xb8862a);
    frameImage.raycastTarget = false;
    RectTransform& trough = Rect(engine, "BarBack", frame.sceneObject(), {0, 0}, {512, 32});
    auto& troughImage = trough.sceneObject().AddComponent<Goldrift::Image>();
    troughImage.color = Color::Hex(0x2a1400);
    troughImage.raycastTarget = false;
    RectTransform& fill = Rect(engine, "Bar", frame.sceneObject(), {0, 0}, {506, 26});
    auto& fillImage = fill.sceneObject().AddComponent<Goldrift::Image>();
    fillImage.color = Color::Hex(0xffc43a);
    fillImage.type = Goldrift::ImageType::Filled;
    fillImage.fillMethod = Goldrift::FillMethod::Horizontal;
    // Starts empty; from then on ShowProgress drives the bar through the slider.
    fillImage.fillAmount = 0.0f;
    fillImage.raycastTarget = false;
    auto& slider = fill.sceneObject().AddComponent<SimpleSlider>();
    slider.fillImage = &fillImage;
    Goldrift::Text& percent = Label(engine, "Percent", panel, {0, -205}, {300, 44}, 34, Color::White(), "0%");

    loader.simpleSlider = &slider;
    loader.LoadGroup = &fader;
    loader.percentText = &percent;
    // Only the screen is switched off. The loader sits on the root, which stays active, and
    // AsyncLoadBeaty switches the screen on when a load begins.
    screen.SetActive(false);
    return loader;
}

// Does not create a loader: without one the scene is loaded directly, with no loading screen, and
// an index that has no scene is ignored.
void LoadSceneThroughLoader(Engine& engine, int scene) {
    if (SceneLoader* loader = SceneLoader::Instance(engine)) {
        loader->LoadScene(scene);
        return;
    }
    if (engine.Scenes().HasScene(scene)) engine.Scenes().LoadScene(scene);
}

} // namespace Zorvan
