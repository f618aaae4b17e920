// The machine screen fits every screen shape: on each shipped machine and each of the
// phone, tablet and desktop shapes, what a player can press (the HUD's controls and the
// machine's line buttons) lies on the screen and nothing overlaps; the reels stand in the
// band between the bars; the HUD's text stays readable. Checked headless through the
// objects list, and end to end through `goldrift shot` and its `objects` step.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sys/types.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "platform/render/Camera.h"
#include "slot/MachineView.h"
#include "support/GoldriftRun.h"
#include "support/HudFixture.h"
#include "ui/hud/HudLayout.h"

namespace machinetest {
namespace {

struct Screen {
    int w, h;
};
const Screen kScreens[] = {{2520, 1080}, {2400, 1080}, {1280, 720}, {1920, 1080},
                           {1024, 768},  {1080, 1920}, {720, 1560}, {768, 1024}};

// The HUD's controls every arrangement shows, by the names scripts press them by.
const char* const kControls[] = {"LobbyButton",         "MainMenuButton",     "LevelButton",       "ShopButton",
                                 "InfoButton",          "LineBetMinusButton", "LineBetPlusButton", "MaxBetButton",
                                 "AutoSpinMinusButton", "AutoSpinPlusButton", "SpinButton",        "TurboButton",
                                 "AutoPlayButton"};

class HudLayoutOn : public ::testing::TestWithParam<std::string> {};

TEST_P(HudLayoutOn, EveryScreenShowsEveryControlOnTheScreenAndNothingOverlaps) {
    HudWorld w(LoadShipped(GetParam()));
    for (const Screen s : kScreens) {
        SCOPED_TRACE(fmt::format("{}x{}", s.w, s.h));
        w.Resize(s.w, s.h);
        w.Frames(2);
        const auto objects = Goldrift::ShownObjects(w.engine, {s.w, s.h});
        for (const std::string& problem : LayoutProblems(objects, {s.w, s.h})) ADD_FAILURE() << problem;
        for (const char* name : kControls) {
            const bool shown = std::any_of(objects.begin(), objects.end(), [&](const Goldrift::ShownObject& o) {
                return o.name == name && o.visible && o.interactable;
            });
            EXPECT_TRUE(shown) << name;
        }
        const bool lineButtons = std::any_of(objects.begin(), objects.end(), [](const Goldrift::ShownObject& o) {
            return o.name.rfind("LineButton", 0) == 0 && o.visible;
        });
        EXPECT_EQ(lineButtons, !w.machine.createAllPossibleLines) << "the line buttons show in the free band";
    }
}

INSTANTIATE_TEST_SUITE_P(Shipped, HudLayoutOn, ::testing::ValuesIn(testsupport::ShippedMachinePaths()),
                         [](const auto& info) { return std::filesystem::path(info.param).stem().string(); });

// Upright phones: the reels take the screen's width and the bars the height left over, where
// the pools and the win meter spread out, so the reels' tiles (as the objects list gives them)
// cover at least 45% of the band between the bars, the banner's band kept free at the top as
// the game keeps it.
TEST_P(HudLayoutOn, UprightTheReelsCoverNearlyHalfTheBandBetweenTheBars) {
    HudWorld w(LoadShipped(GetParam()));
    auto* layout = w.hud->GetComponent<HudLayout>();
    layout->topReserve = 90.0f;
    int tilesInWindow = 0;
    for (const MachineReel& reel : w.machine.reels) tilesInWindow += reel.rows;
    for (const Screen s : {Screen{1080, 1920}, Screen{720, 1560}}) {
        SCOPED_TRACE(fmt::format("{}x{}", s.w, s.h));
        w.Resize(s.w, s.h);
        w.Frames(2);
        const float bandTop = layout->TopShare() * float(s.h), bandBottom = (1.0f - layout->BottomShare()) * float(s.h);
        float covered = 0.0f;
        int tiles = 0;
        for (const Goldrift::ShownObject& o : Goldrift::ShownObjects(w.engine, {s.w, s.h})) {
            if (o.name.rfind("SlotSymbol", 0) != 0 || !o.visible) continue;
            // The part of the tile inside the band (a tile at a row's edge is clipped by the window).
            const float h = std::min(o.y + o.h, bandBottom) - std::max(o.y, bandTop);
            if (h <= 0.5f * o.h) continue;
            covered += o.w * h;
            ++tiles;
        }
        EXPECT_EQ(tiles, tilesInWindow);
        const float band = float(s.w) * (bandBottom - bandTop);
        EXPECT_GE(covered / band, 0.45f) << "the reels cover " << covered << " of " << band << " px";
    }
}

// The arrangement follows the screen's shape, and the camera keeps the reels between the bars.
TEST(HudLayout, UprightScreensGetThePortraitArrangementAndTheReelsStandBetweenTheBars) {
    HudWorld w;
    auto* layout = w.hud->GetComponent<HudLayout>();
    ASSERT_NE(layout, nullptr);
    for (const Screen s : kScreens) {
        SCOPED_TRACE(fmt::format("{}x{}", s.w, s.h));
        w.Resize(s.w, s.h);
        w.Frames(1);
        EXPECT_EQ(layout->Portrait(), s.h > s.w);
        // The design area never drops below what the arrangement is drawn for.
        EXPECT_GE(layout->DesignSize().x, layout->Portrait() ? 720.0f : 1280.0f - 0.5f);
        EXPECT_GE(layout->DesignSize().y, layout->Portrait() ? 1280.0f : 720.0f - 0.5f);
        const auto* view = Goldrift::Camera::Main(w.engine)->GetComponent<MachineView>();
        EXPECT_FLOAT_EQ(view->hudTop, layout->TopShare());
        EXPECT_FLOAT_EQ(view->hudBottom, layout->BottomShare());
        // The machine fills the width it may take or the band's height (upright, the band is
        // cut to the machine and the bars take the rest).
        const float aspect = float(s.w) / float(s.h);
        const float free = 1.0f - view->hudTop - view->hudBottom;
        const float wide = view->content.x / (2.0f * view->FittingSize({s.w, s.h}) * aspect);
        const float high = view->content.y / (2.0f * view->FittingSize({s.w, s.h}) * free);
        EXPECT_NEAR(std::max(wide / (1.0f - 2.0f * view->hudSide), high), 1.0f, 1e-4f)
            << "the reels as large as they fit";
        // The reel window's top and bottom edges lie in the band the bars leave free.
        const auto* camera = Goldrift::Camera::Main(w.engine);
        const float size = camera->orthographicSize, y = camera->transform().localPosition().y;
        const float windowTop = 0.5f * view->content.y, windowBottom = -0.5f * view->content.y;
        const auto share = [&](float worldY) { return (worldY - (y - size)) / (2.0f * size); };
        EXPECT_LE(share(windowTop), 1.0f - view->hudTop + 1e-4f);
        EXPECT_GE(share(windowBottom), view->hudBottom - 1e-4f);
    }
}

// No HUD text under 18 design pixels: it stays readable on a phone.
TEST(HudLayout, TheHudsTextIsNeverSmallerThan18DesignPixels) {
    HudWorld w;
    for (const Goldrift::Text* t : w.hud->GetComponentsInChildren<Goldrift::Text>(true))
        EXPECT_GE(t->fontSize, 18) << t->sceneObject().name;
}

// The window can be resized at any time: an open window stays in the middle of the new
// screen with its answers on it, and the HUD under it is arranged again.
TEST(HudLayout, AnOpenWindowKeepsItsLayoutWhenTheScreenIsResized) {
    HudWorld w;
    w.gui->ShowMessageNoCredit("You don't have enough credit.", 0.0f, nullptr);
    w.Seconds(0.6f);
    auto* layout = w.hud->GetComponent<HudLayout>();
    for (const Screen s : kScreens) {
        SCOPED_TRACE(fmt::format("{}x{}", s.w, s.h));
        w.Resize(s.w, s.h);
        w.Frames(2);
        EXPECT_EQ(layout->Portrait(), s.h > s.w);
        const auto objects = Goldrift::ShownObjects(w.engine, {s.w, s.h});
        for (const std::string& problem : LayoutProblems(objects, {s.w, s.h})) ADD_FAILURE() << problem;
        std::vector<std::string> pressable;
        for (const auto& o : objects)
            if (o.visible && o.interactable) pressable.push_back(o.name);
        // A new player's free coins are ready (FREE COINS); at the smallest bet no lower bet is offered.
        EXPECT_THAT(pressable,
                    ::testing::UnorderedElementsAre("FreeCoinsButton", "YesButton", "NoButton", "CloseButton"));
        Goldrift::SceneObject* panel = nullptr;
        for (Goldrift::SceneObject* child : Goldrift::FindActiveObject(w.engine, "NoCreditWindow")->Children())
            if (child->name == "Panel") panel = child;
        ASSERT_NE(panel, nullptr);
        const glm::vec2 centre = Goldrift::ScreenPointOf(w.engine, *panel);
        EXPECT_NEAR(centre.x, 0.5f * float(s.w), 1.0f);
        EXPECT_NEAR(centre.y, 0.5f * float(s.h), 1.0f);
    }
}

// Readable on a 4:3 tablet and every other shape: no text of the HUD or of an open window
// is drawn under 16 screen pixels.
TEST(HudLayout, NoTextOfTheHudOrAWindowIsDrawnUnder16ScreenPixels) {
    HudWorld w;
    w.gui->ShowMessageNoCredit("You don't have enough credit.", 0.0f, nullptr);
    w.gui->ShowMessageLevelUpCongratulation(
        "500", "7", [] {}, nullptr, nullptr);
    w.gui->ShowDeal();
    w.gui->ShowMessageWinTier(Zorvan::WinTier::Mega, "48000", nullptr);
    w.gui->ShowMessageWinTier(Zorvan::WinTier::Epic, "250000", nullptr);
    w.gui->ShowFreeSpinsWon(10);
    w.gui->ShowFreeSpinsSummary(10, 8450);
    w.Seconds(0.6f);
    for (const Screen s : kScreens) {
        SCOPED_TRACE(fmt::format("{}x{}", s.w, s.h));
        w.Resize(s.w, s.h);
        w.Frames(2);
        for (Goldrift::SceneObject* canvas : {&w.hud->sceneObject(), &w.gui->sceneObject()}) {
            for (const Goldrift::Text* t : canvas->GetComponentsInChildren<Goldrift::Text>()) {
                if (t->text.empty()) continue;
                const float scale = glm::length(glm::vec3(t->transform().LocalToWorldMatrix()[1]));
                EXPECT_GE(float(t->fontSize) * scale, 16.0f - 1e-3f) << t->sceneObject().name << " '" << t->text << "'";
            }
        }
    }
}

// The real game, end to end: the objects list of `goldrift shot` on a wide phone and an
// upright one.
TEST(HudShot, TheObjectsOfTheShotFitTheScreen) {
    struct Case {
        int scene, w, h;
    };
    for (const Case c : {Case{2, 2400, 1080}, Case{3, 720, 1560}, Case{1, 1024, 768}}) {
        const std::string size = fmt::format("{}x{}", c.w, c.h);
        SCOPED_TRACE(fmt::format("scene {} at {}", c.scene, size));
        const std::string stem = fmt::format("shots/hud-{}-{}-{}", ::getpid(), c.scene, size);
        const std::string script = stem + ".txt";
        std::filesystem::create_directories("shots");
        std::ofstream(script) << "wait 0.5\nobjects " << stem << ".json\n";
        const testsupport::RunResult r = testsupport::RunGoldrift(
            fmt::format("shot --scene {} --frames 31 --size {} --out {}.png --script {}", c.scene, size, stem, script));
        ASSERT_EQ(r.code, 0) << r.errors;
        std::ifstream in(stem + ".json");
        const std::vector<Goldrift::ShownObject> objects =
            testsupport::ObjectsFromJson(nlohmann::json::parse(in, nullptr, false));
        ASSERT_FALSE(objects.empty());
        for (const std::string& problem : LayoutProblems(objects, {c.w, c.h})) ADD_FAILURE() << problem;
        for (const char* name : kControls)
            EXPECT_TRUE(std::any_of(objects.begin(), objects.end(), [&](const auto& o) { return o.name == name; }))
                << name;
        std::filesystem::remove(script);
    }
}

} // namespace
} // namespace machinetest
