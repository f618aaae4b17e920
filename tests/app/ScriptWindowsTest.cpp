// The message windows and banners of the real game, opened by the shot script's `open` step
// at a wide, a very wide, a 4:3 and an upright screen: every control a player can press lies
// on the screen, none overlaps another, and only the window's own answers take presses (the
// HUD and the line buttons under the window do not). Unknown window and hook names stop the
// script, naming the line.
#include <gtest/gtest.h>

#include <sys/types.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "support/GoldriftRun.h"
#include "support/LayoutCheck.h"

namespace {

struct Window {
    const char* name;
    std::set<std::string> answers; // what takes presses while it is open
    bool skips = false;            // a clear SkipButton over it takes a tap anywhere
};

const Window kWindows[] = {
    // A new player's free coins are ready; the smallest bet leaves no lower one.
    {"NoCredit", {"FreeCoinsButton", "YesButton", "NoButton", "CloseButton"}},
    {"Message", {"YesButton", "CancelButton", "NoButton", "CloseButton"}},
    {"LevelUp", {"YesButton"}},
    {"About", {"YesButton", "CloseButton"}},
    {"BigDeal", {"YesButton", "CancelButton"}},
    {"BigWin", {}, true}, // it closes by itself
    {"MegaWin", {}, true},
    {"EpicWin", {}, true},
    {"FreeSpins", {"CloseButton"}},
    {"FreeSpinsSummary", {"CloseButton"}},
    {"MiniJackpot", {"CloseButton"}},
    {"MaxiJackpot", {"CloseButton"}},
    {"MegaJackpot", {"CloseButton"}},
};

struct Screen {
    int w, h;
};

class ScriptWindows : public ::testing::TestWithParam<Screen> {};

TEST_P(ScriptWindows, OnlyTheWindowsOwnAnswersTakePressesAndTheyFitTheScreen) {
    const Screen s = GetParam();
    const std::string size = fmt::format("{}x{}", s.w, s.h);
    std::filesystem::create_directories("shots");
    const std::string stem = fmt::format("shots/windows-{}-{}", ::getpid(), size);
    std::ofstream script(stem + ".txt");
    script << "wait 0.5\n";
    for (const Window& w : kWindows)
        script << "open " << w.name << "\nwait 1.0\nobjects " << stem << "-" << w.name << ".json\n"
               << (w.skips ? "click SkipButton\n" : "") << "key escape\nwait 1.0\n";
    script << "objects " << stem << "-after.json\n";
    script.close();
    const testsupport::RunResult r = testsupport::RunGoldrift(
        fmt::format("shot --scene 2 --frames 1 --size {} --out {}.png --script {}.txt", size, stem, stem));
    ASSERT_EQ(r.code, 0) << r.errors;

    auto read = [&](const std::string& file) {
        std::ifstream in(file);
        auto objects = testsupport::ObjectsFromJson(nlohmann::json::parse(in, nullptr, false));
        std::filesystem::remove(file);
        return objects;
    };
    for (const Window& w : kWindows) {
        SCOPED_TRACE(w.name);
        const auto objects = read(fmt::format("{}-{}.json", stem, w.name));
        for (const std::string& problem : testsupport::LayoutProblems(objects, {s.w, s.h})) ADD_FAILURE() << problem;
        std::set<std::string> pressable;
        for (const auto& o : objects)
            if (o.visible && o.interactable) pressable.insert(o.name);
        EXPECT_EQ(pressable, w.answers);
        const auto skip = std::find_if(objects.begin(), objects.end(),
                                       [](const auto& o) { return o.name == "SkipButton" && o.interactable; });
        EXPECT_EQ(skip != objects.end(), w.skips) << "a tap on the banner reaches its SkipButton";
        if (skip != objects.end()) {
            EXPECT_FALSE(skip->visible) << "it draws nothing";
            EXPECT_NEAR(skip->w, s.w, 1.0);
            EXPECT_NEAR(skip->h, s.h, 1.0);
        }
    }
    // Escape closed each: the machine's controls take presses again.
    const auto after = read(stem + "-after.json");
    EXPECT_TRUE(std::any_of(after.begin(), after.end(),
                            [](const auto& o) { return o.name == "SpinButton" && o.visible && o.interactable; }));
    std::filesystem::remove(stem + ".txt");
    std::filesystem::remove(stem + ".png");
}

INSTANTIATE_TEST_SUITE_P(Sizes, ScriptWindows,
                         ::testing::Values(Screen{1280, 720}, Screen{2400, 1080}, Screen{1024, 768},
                                           Screen{1080, 1920}),
                         [](const auto& info) { return fmt::format("{}x{}", info.param.w, info.param.h); });

TEST(ScriptWindows, UnknownWindowsAndHooksStopTheScriptNamingTheLine) {
    struct Case {
        int scene;
        const char* script;
        const char* error;
    };
    for (const Case c : {Case{2, "wait 0.1\nopen Nowhere\n", "line 2: unknown window 'Nowhere'"},
                         Case{2, "hook NoSuchHook\n", "line 1: unknown hook 'NoSuchHook'"},
                         Case{0, "hook StartFortuneWheel\n", "line 1: this screen has no machine hooks"}}) {
        SCOPED_TRACE(c.script);
        std::filesystem::create_directories("shots");
        const std::string stem = fmt::format("shots/badscript-{}", ::getpid());
        std::ofstream(stem + ".txt") << c.script;
        const testsupport::RunResult r = testsupport::RunGoldrift(
            fmt::format("shot --scene {} --frames 1 --out {}.png --script {}.txt", c.scene, stem, stem));
        EXPECT_EQ(r.code, 1);
        EXPECT_NE(r.errors.find(c.error), std::string::npos) << r.errors;
        EXPECT_FALSE(std::filesystem::exists(stem + ".png"));
        std::filesystem::remove(stem + ".txt");
    }
}

// A machine hook runs as a winning pay-table entry runs it.
TEST(ScriptWindows, AHookRunsOnTheMachine) {
    std::filesystem::create_directories("shots");
    const std::string stem = fmt::format("shots/hook-{}", ::getpid());
    std::ofstream(stem + ".txt") << "wait 0.2\nhook Scatter_3\nhook StartFortuneWheel\n";
    const testsupport::RunResult r = testsupport::RunGoldrift(
        fmt::format("shot --scene 1 --frames 1 --verbose --out {}.png --script {}.txt", stem, stem));
    EXPECT_EQ(r.code, 0) << r.errors;
    EXPECT_NE(r.errors.find("Scatter 3 win"), std::string::npos) << r.errors;
    EXPECT_NE(r.errors.find("mini game start"), std::string::npos) << r.errors;
    std::filesystem::remove(stem + ".txt");
    std::filesystem::remove(stem + ".png");
}

} // namespace
