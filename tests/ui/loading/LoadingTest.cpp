// Scene loading behind the loading screen, the canvas fit every screen shares, and the scaler
// against the 2732x2048 design, on the headless engine with a fixed frame step.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>

#include <fmt/format.h>

#include "platform/Log.h"
#include "support/SceneFixture.h"
#include "tween/SimpleTween.h"
#include "ui/loading/SceneLoader.h"
#include "ui/loading/ScreenFit.h"
#include "ui/widgets/Widgets.h"

namespace {

using namespace Zorvan;
using Goldrift::SceneObject;

TEST(ScreenFit, TheDesignAreaNeverDropsBelowTheReferenceOfTheScreensOrientation) {
    struct Case {
        glm::ivec2 screen;
        bool portrait;
        glm::vec2 design;
    };
    for (const Case c : {Case{{1280, 720}, false, {1280, 720}}, Case{{2400, 1080}, false, {1600, 720}},
                         Case{{1024, 768}, false, {1280, 960}}, Case{{1080, 1920}, true, {720, 1280}},
                         Case{{720, 1560}, true, {720, 1560}}, Case{{768, 1024}, true, {960, 1280}},
                         Case{{0, 0}, false, {1280, 1280}}}) {
        SCOPED_TRACE(fmt::format("{}x{}", c.screen.x, c.screen.y));
        const ScreenFit fit = FitScreen(c.screen);
        EXPECT_EQ(fit.portrait, c.portrait);
        EXPECT_NEAR(fit.design.x, c.design.x, 0.5f);
        EXPECT_NEAR(fit.design.y, c.design.y, 0.5f);
    }
}

struct World : Goldrift::Testing::SceneFixture {
    int built[3] = {0, 0, 0};
    World() {
        SimpleTween::Create(engine);
        for (int i = 0; i < 3; ++i)
            engine.Scenes().RegisterScene(i, fmt::format("scene{}", i), [this, i](Goldrift::Engine& e) {
                ++built[i];
                EnsureSceneLoader(e);
                SimpleTween::Create(e);
                e.CreateObject(fmt::format("Content{}", i));
            });
        engine.Scenes().LoadScene(0);
        Frames(1);
    }
    SceneLoader& Loader() { return *SceneLoader::Instance(engine); }
    // Frames until the loader is idle again; how many it took.
    int RunLoad(int limit = 2000) {
        int frames = 0;
        while (Loader().IsLoading() && frames < limit) {
            Frames(1);
            ++frames;
        }
        return frames;
    }
};

TEST(SceneLoader, ReportsRisingProgressActivatesTheSceneOnceAndEndsAfterIt) {
    World w;
    std::vector<float> progress;
    int completed = 0;
    w.Loader().LoadScene(
        1, [&](float p) { progress.push_back(p); },
        [&] {
            ++completed;
            EXPECT_EQ(w.engine.Scenes().ActiveSceneIndex(), 1) << "the scene has taken over before the end";
        });
    w.Frames(2);
    EXPECT_NE(Goldrift::FindActiveObject(w.engine, "LoadingScreen"), nullptr);
    w.RunLoad();
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(w.built[1], 1) << "activated once";
    ASSERT_FALSE(progress.empty());
    EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
    EXPECT_GE(progress.back(), 0.99f);
    EXPECT_LE(progress.back(), 1.0f);
    EXPECT_FLOAT_EQ(w.Loader().simpleSlider->value(), w.Loader().loadProgress);
    EXPECT_EQ(w.Loader().percentText->text, "99%");
    w.Seconds(0.5f);
    EXPECT_EQ(Goldrift::FindActiveObject(w.engine, "LoadingScreen"), nullptr) << "faded out";
    // Kept across the load: the loader exists once, and the old scene is gone.
    EXPECT_EQ(w.engine.FindObjectsOfType<SceneLoader>().size(), 1u);
    EXPECT_EQ(Goldrift::FindActiveObject(w.engine, "Content0"), nullptr);
    EXPECT_NE(Goldrift::FindActiveObject(w.engine, "Content1"), nullptr);
}

TEST(SceneLoader, AFastLoadEndsSoonerThanASlowOneAndTheBarWaitsForASlowLoad) {
    int fast = 0, slow = 0;
    {
        World w;
        w.engine.Scenes().SetLoadFrames(1);
        w.Loader().LoadScene(1);
        fast = w.RunLoad();
        EXPECT_EQ(w.engine.Scenes().ActiveSceneIndex(), 1);
    }
    {
        World w;
        w.engine.Scenes().SetLoadFrames(240); // four seconds: longer than the bar's own pace
        w.Loader().LoadScene(1);
        slow = w.RunLoad();
        EXPECT_EQ(w.engine.Scenes().ActiveSceneIndex(), 1);
        EXPECT_FALSE(w.Loader().IsLoading());
    }
    RecordProperty("fastFrames", fast);
    RecordProperty("slowFrames", slow);
    EXPECT_LT(fast, 60) << "a quick load speeds the bar up";
    EXPECT_GE(slow, 240) << "the routine never ends before the scene has taken over";
}

// A load that stays below half: the bar steps every hundredth of its one-second estimate
// until half of it has passed; from then on the estimate grows by a tenth whenever the time
// spent reaches half of it, so its end stays about twice the time spent away and the bar
// slows down as the load keeps lagging.
TEST(SceneLoader, ASlowLoadKeepsLengtheningTheEstimateOnceHalfOfItHasPassed) {
    World w;
    w.engine.Scenes().SetLoadFrames(1000000); // far below half for the whole test
    w.Loader().showLoader = false;            // the steps start at once, without the fade
    std::vector<double> at;                   // when each step of the bar came
    w.Loader().LoadScene(
        1, [&](float) { at.push_back(w.engine.Clock().time); }, nullptr);
    constexpr float dt = 1.0f / 4000.0f; // frames short against a step: times to within dt
    w.Frames(int(3.0f / dt), dt);
    ASSERT_EQ(at.size(), 99u) << "the bar's steps up to 0.99, where it waits for the load";
    for (size_t i = 1; i < 50; ++i) EXPECT_NEAR(at[i] - at[i - 1], 0.01, dt) << "step " << i;
    for (size_t i = 60; i < at.size(); ++i) {
        // The estimate this step waited for: a hundred times its wait.
        const double spent = at[i - 1] - at[0], estimate = 100.0 * (at[i] - at[i - 1]);
        EXPECT_GE(estimate, 2.0 * spent - 100.0 * dt) << "step " << i;
        EXPECT_LE(estimate, 2.2 * spent + 100.0 * dt) << "step " << i;
    }
    // Half a second at a hundredth, the rest at about a fiftieth of the time spent: well past
    // the one second a bar at its first estimate's pace would take.
    EXPECT_GT(at.back() - at[0], 1.3);
}

TEST(SceneLoader, ASecondLoadWhileOneRunsIsIgnoredAndSaysSo) {
    World w;
    Goldrift::Log::Capture log;
    w.Loader().LoadScene(1);
    w.Frames(2);
    w.Loader().LoadScene(2);
    w.RunLoad();
    w.Frames(5);
    EXPECT_EQ(w.engine.Scenes().ActiveSceneIndex(), 1);
    EXPECT_EQ(w.built[2], 0);
    EXPECT_THAT(log.Lines(), ::testing::Contains("SceneLoader: a load is running; scene 2 is not loaded"));
}

TEST(SceneLoader, ANameFindsAnySceneRegisteredNotOnlyTheLoadedOne) {
    World w;
    w.Loader().LoadScene(std::string("scene2"));
    w.RunLoad();
    EXPECT_EQ(w.engine.Scenes().ActiveSceneIndex(), 2);
    Goldrift::Log::Capture log;
    w.Loader().LoadScene(std::string("nowhere"));
    EXPECT_FALSE(w.Loader().IsLoading());
    EXPECT_THAT(log.Lines(), ::testing::Contains("SceneLoader: no scene named 'nowhere'"));
}

TEST(SceneLoader, WithoutTheLoaderScreenItStillLoadsAndReportsProgress) {
    World w;
    w.Loader().showLoader = false;
    int reports = 0;
    w.Loader().LoadScene(1, [&](float) { ++reports; }, {});
    w.Frames(2);
    EXPECT_EQ(Goldrift::FindActiveObject(w.engine, "LoadingScreen"), nullptr);
    w.RunLoad();
    EXPECT_EQ(w.engine.Scenes().ActiveSceneIndex(), 1);
    EXPECT_GT(reports, 50);
    EXPECT_FLOAT_EQ(w.Loader().simpleSlider->value(), 0.0f) << "the bar is not touched";
}

TEST(SceneLoader, ALaterLoaderAndMarkedObjectsExistOnce) {
    World w;
    SceneObject& kept = w.engine.CreateObject("Kept");
    kept.AddComponent<DontDestroyObj>();
    EnsureSceneLoader(w.engine); // the live one: no second
    SceneObject& extra = w.engine.CreateObject("Extra");
    extra.AddComponent<SceneLoader>();
    w.Frames(1);
    EXPECT_EQ(w.engine.FindObjectsOfType<SceneLoader>().size(), 1u);
    w.Loader().LoadScene(2);
    w.RunLoad();
    w.Loader().LoadScene(0);
    w.RunLoad();
    EXPECT_EQ(w.engine.FindObjectsOfType<SceneLoader>().size(), 1u);
    EXPECT_NE(Goldrift::FindActiveObject(w.engine, "Kept"), nullptr);
    EXPECT_EQ(w.built[0], 2);
}

TEST(SceneScaler, ComparesTheScreensShapeWithTheDesignInFloatingPoint) {
    Goldrift::Testing::SceneFixture f;
    SceneObject& o = f.engine.CreateObject("Scaled");
    auto& scaler = o.AddComponent<SceneScaler>();
    struct Case {
        glm::ivec2 screen;
        float heightWidth, additional, scale;
    };
    for (const Case c : {Case{{1920, 1080}, 1.0f, 1.0f, (16.0f / 9.0f) / (2732.0f / 2048.0f)},
                         Case{{2732, 2048}, 1.0f, 1.0f, 1.0f}, Case{{1920, 1080}, 0.0f, 0.5f, 0.5f},
                         Case{{1920, 1080}, 0.5f, 1.0f, 1.0f + 0.5f * ((16.0f / 9.0f) / (2732.0f / 2048.0f) - 1.0f)},
                         Case{{1080, 1920}, 3.0f, -1.0f, 0.0f}}) {
        SCOPED_TRACE(fmt::format("{}x{} {} {}", c.screen.x, c.screen.y, c.heightWidth, c.additional));
        f.Resize(c.screen.x, c.screen.y);
        scaler.Height_Width = c.heightWidth;
        scaler.additionalScale = c.additional;
        scaler.SetScale();
        EXPECT_NEAR(scaler.sc, c.scale, 1e-4f);
        EXPECT_NEAR(o.transform().localScale().x, c.scale, 1e-4f);
    }
    EXPECT_NEAR(scaler.baseRatio, 2732.0f / 2048.0f, 1e-6f) << "not the integer 1";
    Goldrift::Log::Capture log;
    scaler.debug = true;
    f.Resize(1280, 720);
    scaler.Height_Width = 1.0f;
    scaler.additionalScale = 1.0f;
    scaler.SetScale();
    ASSERT_FALSE(log.Lines().empty());
    EXPECT_TRUE(log.Lines().back().starts_with("width: 1280 ; height: 720 ;baseW/baseH: 1.333")) << log.Lines().back();
}

} // namespace
