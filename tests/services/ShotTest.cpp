// The real game through `goldrift shot`: the banner shows over the lobby and every machine at
// phone and tablet sizes, takes presses, and covers no control of the screen under it.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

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

INSTANTIATE_TEST_SUITE_P(Sizes, ServicesShot,
                         testing::Values(glm::ivec2(1280, 720), glm::ivec2(2400, 1080), glm::ivec2(1024, 768),
                                         glm::ivec2(1080, 1920)),
                         [](const auto& info) { return fmt::format("{}x{}", info.param.x, info.param.y); });

} // namespace
