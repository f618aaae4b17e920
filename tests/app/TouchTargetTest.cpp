// A thumb's press on every phone shape (16:9 and longer, either way up): every control the
// lobby, the machines and their windows show and take presses on is at least 44 points on
// each side, the screen's short side counting 390 points (81 px on a 720 px side, 122 px on
// a 1080 px one). Read from the `objects` lists of the real game through `goldrift shot`, so
// a control added to any of these screens is measured as soon as it is there. The reel tiles
// are listed but are no controls; the pay-line buttons are measured on their own, at 28
// points, on both machines that have them.
#include <gtest/gtest.h>

#include <sys/types.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "support/GoldriftRun.h"
#include "support/LayoutCheck.h"
#include "support/ScreenVisits.h"

namespace {

struct Screen {
    int w, h;
};

const Screen kPhones[] = {{2520, 1080}, {2400, 1080}, {1920, 1080}, {1280, 720}, {1080, 1920}, {720, 1560}};

using testsupport::Visit;
constexpr auto& kLobby = testsupport::kLobbyVisits;
constexpr auto& kMachine = testsupport::kMachineVisits;

struct Small {
    std::string where;
    Goldrift::ShownObject object;
};

// The controls of `visits` on scene `scene` at `s` smaller than they must be.
std::vector<Small> SmallControls(int scene, Screen s, const Visit* visits, size_t count, bool lineButtons) {
    const std::string size = fmt::format("{}x{}", s.w, s.h);
    const std::string stem = fmt::format("shots/touch-{}-{}-{}", ::getpid(), scene, size);
    std::ostringstream script;
    script << "wait 0.5\n";
    for (size_t i = 0; i < count; ++i)
        script << visits[i].steps << "objects " << stem << "-" << visits[i].name << ".json\n" << visits[i].after;
    std::ofstream(stem + ".txt") << script.str();
    const testsupport::RunResult r = testsupport::RunGoldrift(
        fmt::format("shot --scene {} --frames 1 --size {} --out {}.png --script {}.txt", scene, size, stem, stem));
    EXPECT_EQ(r.code, 0) << r.errors;
    const float point = float(std::min(s.w, s.h)) / 390.0f;
    std::vector<Small> small;
    for (size_t i = 0; i < count; ++i) {
        const std::string file = stem + "-" + visits[i].name + ".json";
        std::ifstream in(file);
        const auto objects = testsupport::ObjectsFromJson(nlohmann::json::parse(in, nullptr, false));
        EXPECT_FALSE(objects.empty()) << file;
        for (const Goldrift::ShownObject& o : objects) {
            if (!o.visible || !o.interactable || o.name.rfind("SlotSymbol", 0) == 0) continue;
            const bool line = o.name.rfind("LineButton", 0) == 0;
            if (line && !lineButtons) continue;
            const float least = (line ? 28.0f : 44.0f) * point - 0.5f;
            if (std::min(o.w, o.h) < least) small.push_back({visits[i].name, o});
        }
        std::filesystem::remove(file);
    }
    std::filesystem::remove(stem + ".txt");
    std::filesystem::remove(stem + ".png");
    return small;
}

class TouchTargets : public ::testing::TestWithParam<Screen> {};

TEST_P(TouchTargets, EveryControlOfTheLobbyTheMachinesAndTheirWindowsIsAThumbWide) {
    const Screen s = GetParam();
    struct Scene {
        int scene;
        const Visit* visits;
        size_t count;
    };
    for (const Scene& sc : {Scene{0, kLobby, std::size(kLobby)}, Scene{1, kMachine, std::size(kMachine)},
                            Scene{2, kMachine, std::size(kMachine)}, Scene{3, kMachine, std::size(kMachine)}}) {
        for (const Small& small : SmallControls(sc.scene, s, sc.visits, sc.count, false))
            ADD_FAILURE() << "scene " << sc.scene << ", " << small.where << ": " << small.object.name << " is "
                          << small.object.w << "x" << small.object.h << " px";
    }
}

// The pay-line buttons: every one of a machine's lines has its button on the screen, taking
// presses, at least 28 points across, whether the buttons stand beside the reels or in rows
// above and below them.
TEST_P(TouchTargets, EveryLineButtonIsShownAndAtLeast28PointsAcross) {
    const Screen s = GetParam();
    const std::string size = fmt::format("{}x{}", s.w, s.h);
    const float point = float(std::min(s.w, s.h)) / 390.0f;
    struct Machine {
        int scene;
        size_t lines;
    };
    for (const Machine m : {Machine{1, 9}, Machine{2, 20}}) {
        SCOPED_TRACE(fmt::format("scene {} at {}", m.scene, size));
        const std::string stem = fmt::format("shots/linebuttons-{}-{}-{}", ::getpid(), m.scene, size);
        std::ofstream(stem + ".txt") << "wait 0.5\nobjects " << stem << ".json\n";
        const testsupport::RunResult r = testsupport::RunGoldrift(fmt::format(
            "shot --scene {} --frames 1 --size {} --out {}.png --script {}.txt", m.scene, size, stem, stem));
        ASSERT_EQ(r.code, 0) << r.errors;
        std::ifstream in(stem + ".json");
        const auto objects = testsupport::ObjectsFromJson(nlohmann::json::parse(in, nullptr, false));
        size_t seen = 0;
        for (const Goldrift::ShownObject& o : objects) {
            if (o.name.rfind("LineButton ", 0) != 0) continue;
            ++seen;
            EXPECT_TRUE(o.visible && o.interactable) << o.name << " is not shown or takes no press";
            EXPECT_GE(std::min(o.w, o.h), 28.0f * point - 0.5f)
                << o.name << " is " << o.w << "x" << o.h << " px, " << std::min(o.w, o.h) / point << " pt";
        }
        EXPECT_EQ(seen, m.lines);
        std::filesystem::remove(stem + ".json");
        std::filesystem::remove(stem + ".txt");
        std::filesystem::remove(stem + ".png");
    }
}

INSTANTIATE_TEST_SUITE_P(Phones, TouchTargets, ::testing::ValuesIn(kPhones),
                         [](const auto& info) { return fmt::format("{}x{}", info.param.w, info.param.h); });

} // namespace
