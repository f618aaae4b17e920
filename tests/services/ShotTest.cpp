// The real game through `goldrift shot`: the banner shows over the lobby and every machine at
// phone and tablet sizes, takes presses, and covers no control of the screen under it.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "platform/Prefs.h"
#include "services/HouseAds.h"
#include "support/GoldriftRun.h"
#include "support/HudFixture.h"
#include "support/TempDir.h"

namespace {

std::vector<Goldrift::ShownObject> ShotObjects(const std::string& scene, glm::ivec2 size, const std::string& prefs,
                                               const std::string& steps = "wait 0.5\n") {
    const std::string stem = fmt::format("shots/services-{}-{}-{}x{}", ::getpid(), scene, size.x, size.y);
    std::filesystem::create_directories("shots");
    std::ofstream(stem + ".txt") << steps << "objects " << stem << ".json\n";
    const testsupport::RunResult r = testsupport::RunGoldrift(
        fmt::format("shot --scene {} --frames 1 --size {}x{} --prefs {} --out {}.png --script {}.txt", scene, size.x,
                    size.y, prefs, stem, stem));
    EXPECT_EQ(r.code, 0) << r.errors;
    std::ifstream in(stem + ".json");
    const nlohmann::json list = nlohmann::json::parse(in, nullptr, false);
    std::vector<Goldrift::ShownObject> objects;
    if (!list.is_array()) {
        ADD_FAILURE() << "no objects list";
        return objects;
    }
    for (const auto& o : list)
        objects.push_back({o["name"].get<std::string>(), o["x"].get<float>(), o["y"].get<float>(), o["w"].get<float>(),
                           o["h"].get<float>(), o["visible"].get<bool>(), o["interactable"].get<bool>()});
    std::filesystem::remove(stem + ".txt");
    std::filesystem::remove(stem + ".json");
    std::filesystem::remove(stem + ".png");
    return objects;
}

// One screen size per test, so the runs go side by side: the lobby and a machine at each.
class ServicesShot : public testing::TestWithParam<glm::ivec2> {};

TEST_P(ServicesShot, BannerShowsOnTheLobbyAndAMachineAndCoversNoControl) {
    testsupport::TempDir dir;
    const std::string prefs = dir.File("prefs.db");
    const glm::ivec2 size = GetParam();
    for (const char* scene : {"0", "2"}) {
        {
            SCOPED_TRACE(fmt::format("scene {} at {}x{}", scene, size.x, size.y));
            const auto objects = ShotObjects(scene, size, prefs);
            const auto banner =
                std::find_if(objects.begin(), objects.end(), [](const auto& o) { return o.name == "AdBanner"; });
            ASSERT_NE(banner, objects.end());
            EXPECT_TRUE(banner->visible);
            EXPECT_TRUE(banner->interactable);
            EXPECT_LT(banner->y, 0.2f * float(size.y)); // at the top
            for (const std::string& problem : machinetest::LayoutProblems(objects, size)) ADD_FAILURE() << problem;
        }
    }
}

bool Has(const std::vector<Goldrift::ShownObject>& objects, const std::string& name) {
    return std::any_of(objects.begin(), objects.end(),
                       [&](const auto& o) { return o.name == name && o.visible && o.interactable; });
}

// The real game, as a player: the lobby's shop, a pack bought through the confirmation, and a
// login through the social button; what it paid is read back from its store file.
TEST(ServicesGame, ShopAndLoginThroughRealPresses) {
    testsupport::TempDir dir;
    const std::string prefs = dir.File("prefs.db");
    const glm::ivec2 size{1280, 720};
    const auto shop = ShotObjects("0", size, prefs, "wait 0.5\nclick ShopButton\nwait 1.0\n");
    for (const char* name : {"ShopItem1", "ShopItem2", "ShopItem3"}) EXPECT_TRUE(Has(shop, name)) << name;
    EXPECT_FALSE(Has(shop, "AdBanner")); // a window is open
    const auto sheet =
        ShotObjects("0", size, prefs, "wait 0.5\nclick ShopButton\nwait 1.0\nclick ShopItem1\nwait 0.5\n");
    EXPECT_TRUE(Has(sheet, "YesButton"));
    EXPECT_TRUE(Has(sheet, "NoButton"));
    for (const std::string& problem : machinetest::LayoutProblems(sheet, size)) ADD_FAILURE() << problem;
    {
        auto store = Goldrift::OpenSqlitePrefs(prefs);
        EXPECT_EQ(store->GetInt("zv_slot_coins"), 200000); // the sheet was left unanswered
    }
    ShotObjects("0", size, prefs,
                "wait 0.5\nclick ShopButton\nwait 1.0\nclick ShopItem1\nwait 0.5\nclick YesButton\nwait 1.0\n");
    ShotObjects("0", size, prefs, "wait 0.5\nclick FacebookButton\nwait 1.0\n");
    ShotObjects("0", size, prefs, "wait 0.5\nclick FacebookButton\nwait 1.0\n"); // logs out
    ShotObjects("0", size, prefs, "wait 0.5\nclick FacebookButton\nwait 1.0\n"); // in again: no second bonus
    auto store = Goldrift::OpenSqlitePrefs(prefs);
    EXPECT_EQ(store->GetInt("zv_slot_coins"), 200000 + 5000 + 10000); // start, the pack, the login bonus
    EXPECT_EQ(store->GetInt("_fblastlogined_"), 1);
    const std::string completed = store->GetString("zv_iap_completed");
    EXPECT_EQ(std::count(completed.begin(), completed.end(), '\n'), 1);
}

// Escape (a phone's Back) answers the purchase confirmation with CANCEL: the sheet goes, and
// a tap where its BUY button was buys nothing.
TEST(ServicesGame, EscapeCancelsTheConfirmationAndATapWhereBuyWasBuysNothing) {
    testsupport::TempDir dir;
    const std::string prefs = dir.File("prefs.db");
    const glm::ivec2 size{1280, 720};
    const std::string toSheet = "wait 0.5\nclick ShopButton\nwait 1.0\nclick ShopItem1\nwait 0.5\n";
    const auto sheet = ShotObjects("0", size, prefs, toSheet);
    const auto buy = std::find_if(sheet.begin(), sheet.end(), [](const auto& o) { return o.name == "YesButton"; });
    ASSERT_NE(buy, sheet.end());
    const auto after = ShotObjects("0", size, prefs,
                                   toSheet + fmt::format("key escape\nwait 1.0\ntap {} {}\nwait 1.5\n",
                                                         int(buy->x + buy->w / 2), int(buy->y + buy->h / 2)));
    EXPECT_FALSE(Has(after, "YesButton"));
    auto store = Goldrift::OpenSqlitePrefs(prefs);
    EXPECT_EQ(store->GetInt("zv_slot_coins"), 200000); // the starting coins
    EXPECT_EQ(store->GetString("zv_iap_completed"), "");
}

INSTANTIATE_TEST_SUITE_P(Sizes, ServicesShot,
                         testing::Values(glm::ivec2(1280, 720), glm::ivec2(2400, 1080), glm::ivec2(1024, 768),
                                         glm::ivec2(1080, 1920)),
                         [](const auto& info) { return fmt::format("{}x{}", info.param.x, info.param.y); });

} // namespace
