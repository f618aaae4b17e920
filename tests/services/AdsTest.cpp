// The banner: one request on each scene start, one banner on the screen whatever the road
// through the scenes, gone with its scene's AdManager; shown after its load, inside the top
// band the screens keep free, advertising another machine that a press opens.
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/Engine.h"
#include "platform/host/ShownObjects.h"
#include "services/AdManager.h"
#include "services/HouseAds.h"
#include "services/ServicesWorld.h"

namespace servicestest {
namespace {

// Drives the banner through scene loads on a headless engine. Scenes 0 to 2 are registered with a
// start callback that calls AddBanner, so loading one is what requests a banner. The tests look at
// the result from two sides: canvases counted by object name, which exposes stacked or left-over
// views, and the list of shown objects, which gives position, visibility and whether a press is
// taken. Loading is counted in frames, so a test must run enough of them before it looks.
struct AdsWorld : ServicesWorld {
    explicit AdsWorld(const std::string& dir) : ServicesWorld(dir) {
        for (int scene = 0; scene <= 2; ++scene)
            engine.Scenes().RegisterScene(scene, "scene" + std::to_string(scene),
                                          [this](Goldrift::Engine&) { layers->AddBanner(); });
    }
    size_t Count(const char* name) {
        size_t n = 0;
        for (auto* o : engine.FindObjectsOfType<Goldrift::Canvas>(true))
            if (o->sceneObject().name == name) ++n;
        return n;
    }
    std::vector<Goldrift::ShownObject> Banners() {
        std::vector<Goldrift::ShownObject> found;
        for (const auto& o : Goldrift::ShownObjects(engine, device.screen))
            if (o.name == "AdBanner") found.push_back(o);
        return found;
    }
    // Eight frames outlast the four-frame banner load set in QuickSettings, so the banner is up
    // when this returns.
    void Open(int scene) {
        engine.Scenes().LoadScene(scene);
        Frames(8);
    }
};

TEST(Ads, EachSceneStartRequestsOneBannerAndNoneStack) {
    testsupport::TempDir dir;
    AdsWorld w(dir.Path().string());
    int requests = 0;
    // The order returns to scenes 0 and 1, so coming back is tested as well as a first visit. The
    // request total keeps growing while the canvas count stays at one.
    for (int scene : {0, 1, 0, 2, 0, 1}) {
        w.Open(scene);
        ++requests;
        EXPECT_EQ(w.layers->Ads()->ViewsMade(), requests);
        EXPECT_EQ(w.Count("AdBannerCanvas"), 1u) << "after scene " << scene;
        EXPECT_EQ(w.Banners().size(), 1u);
    }
    EXPECT_TRUE(w.layers->Ads()->Initialized());
}

TEST(Ads, ANewRequestReplacesTheViewAndTheViewGoesWithItsManager) {
    testsupport::TempDir dir;
    AdsWorld w(dir.Path().string());
    w.Open(0);
    AdManager* ads = w.engine.FindObjectOfType<AdManager>();
    ASSERT_NE(ads, nullptr);
    ads->RequestBanner();
    // No frame runs between the two requests, so the second arrives before the first view can
    // finish loading.
    ads->RequestBanner();
    w.Frames(8);
    EXPECT_EQ(w.Count("AdBannerCanvas"), 1u);
    w.engine.Destroy(ads->sceneObject());
    w.Frames(2);
    EXPECT_EQ(w.Count("AdBannerCanvas"), 0u);
}

TEST(Ads, BannerShowsAfterItsLoadInTheTopBandAtEverySize) {
    for (glm::ivec2 size :
         {glm::ivec2(1280, 720), glm::ivec2(2400, 1080), glm::ivec2(1024, 768), glm::ivec2(1080, 1920)}) {
        SCOPED_TRACE(testing::Message() << size.x << "x" << size.y);
        testsupport::TempDir dir;
        AdsWorld w(dir.Path().string());
        w.Resize(size.x, size.y);
        w.engine.Scenes().LoadScene(1);
        // Two frames fall short of the four-frame load; the six after them bring the total to
        // eight, well past it.
        w.Frames(2);
        EXPECT_TRUE(w.Banners().empty()); // still "loading"
        w.Frames(6);
        const auto banners = w.Banners();
        ASSERT_EQ(banners.size(), 1u);
        const Goldrift::ShownObject& b = banners[0];
        EXPECT_TRUE(b.visible);
        EXPECT_TRUE(b.interactable);
        // The band: kBannerBand design pixels of a canvas at least 1280x720 (720x1280 upright).
        const bool portrait = size.y > size.x;
        // The smaller ratio wins: 2400x1080 gives min(1.875, 1.5) = 1.5, and 1024x768 gives
        // min(0.8, 1.07) = 0.8.
        const float scale =
            portrait ? std::min(size.x / 720.0f, size.y / 1280.0f) : std::min(size.x / 1280.0f, size.y / 720.0f);
        EXPECT_GE(b.y, 0.0f);
        EXPECT_LE(b.y + b.h, kBannerBand * scale + 0.5f);
        EXPECT_NEAR(b.x + 0.5f * b.w, 0.5f * float(size.x), 1.0f);
        EXPECT_GE(b.x, 0.0f);
        EXPECT_LE(b.x + b.w, float(size.x));
    }
}

TEST(Ads, PressingTheBannerOpensTheMachineItAdvertises) {
    testsupport::TempDir dir;
    AdsWorld w(dir.Path().string());
    for (int shown : {1, 2}) {
        w.Open(shown);
        ASSERT_TRUE(w.Tap("AdBanner"));
        w.Frames(4);
        const int opened = w.engine.Scenes().ActiveSceneIndex();
        // With the check below, this leaves one right answer: from scene 1 it is 2, from scene 2
        // it is 1.
        EXPECT_NE(opened, shown);
        EXPECT_TRUE(opened == 1 || opened == 2) << opened;
    }
}

TEST(Ads, BannerTakesNoPressWhileTheGameSaysNo) {
    testsupport::TempDir dir;
    AdsWorld w(dir.Path().string());
    bool windowOpen = true;
    // The lambda captures windowOpen by reference, so changing the variable later is enough to
    // change the answer.
    w.layers->Ads()->settings.pressable = [&] { return !windowOpen; };
    w.Open(1);
    ASSERT_EQ(w.Banners().size(), 1u);
    EXPECT_FALSE(w.Banners()[0].interactable);
    // Tap returns true even though the banner refuses the press, so the unchanged scene index is
    // the real proof.
    ASSERT_TRUE(w.Tap("AdBanner"));
    w.Frames(4);
    EXPECT_EQ(w.engine.Scenes().ActiveSceneIndex(), 1);
    windowOpen = false;
    w.Frames(1);
    EXPECT_TRUE(w.Banners()[0].interactable);
}

} // namespace
} // namespace servicestest
