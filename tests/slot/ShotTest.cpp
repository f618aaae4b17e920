// The machines through the real `goldrift shot`: each scene opens and draws, and a spin
// shows in the pictures: the window changes while the reels turn and keeps changing during
// the win show (tiles animate, lines flash). The pictures stay in the build tree (shots/).
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "platform/render/Renderer.h"
#include "platform/sdl/SdlHost.h" // LoadPng: these tests read the PNGs goldrift writes
#include "support/GoldriftRun.h"

namespace {

namespace fs = std::filesystem;

using testsupport::LoadShot;
using testsupport::RunGoldrift;

// The share of pixels in the middle of the picture (where the reel window is) that differ
// clearly between two pictures.
double ChangedInWindow(const Goldrift::ImageRgba& a, const Goldrift::ImageRgba& b) {
    if (a.width != b.width || a.height != b.height || a.width == 0) return 0.0;
    int changed = 0, total = 0;
    for (int y = a.height / 5; y < a.height * 3 / 4; y += 2) {
        for (int x = a.width / 4; x < a.width * 3 / 4; x += 2) {
            const uint8_t* p = a.At(x, y);
            const uint8_t* q = b.At(x, y);
            changed += std::abs(p[0] - q[0]) + std::abs(p[1] - q[1]) + std::abs(p[2] - q[2]) > 60;
            ++total;
        }
    }
    return double(changed) / double(total);
}

TEST(MachineShot, EveryMachineSceneDraws) {
    for (int scene : {0, 1, 2, 3}) {
        const std::string out = "shots/machine-scene" + std::to_string(scene) + ".png";
        const auto run = RunGoldrift("shot --scene " + std::to_string(scene) + " --frames 3 --out " + out);
        EXPECT_EQ(run.code, 0) << scene << ": " << run.errors;
        EXPECT_EQ(LoadShot(out).width, 1280) << scene;
    }
}

TEST(MachineShot, ASpinAndItsWinShowAnimate) {
    const std::string script = "shots/machine-spin-" + std::to_string(::getpid()) + ".txt";
    {
        // This test may be the first of the build to write there.
        fs::create_directories("shots");
        std::ofstream s(script);
        s << "wait 0.5\nkey space\nwait 5\nkey space\nwait 5\nshot shots/machine-rest.png\nkey space\nwait 0.6\n"
             "shot shots/machine-midspin.png\nwait 2.4\nshot shots/machine-show-a.png\nwait 0.3\n"
             "shot shots/machine-show-b.png\n";
    }
    // Pharaoh's Gold: with the shot's fixed seed its first two spins pay nothing and its third
    // wins and shows its lines.
    const auto run = RunGoldrift("shot --scene 2 --frames 1 --out shots/machine-end.png --script " + script);
    ASSERT_EQ(run.code, 0) << run.errors;
    fs::remove(script);
    const auto rest = LoadShot("shots/machine-rest.png");
    const auto mid = LoadShot("shots/machine-midspin.png");
    const auto showA = LoadShot("shots/machine-show-a.png");
    const auto showB = LoadShot("shots/machine-show-b.png");
    EXPECT_GT(ChangedInWindow(rest, mid), 0.2);     // the drums turn
    EXPECT_GT(ChangedInWindow(mid, showA), 0.2);    // they came to rest elsewhere
    EXPECT_GT(ChangedInWindow(showA, showB), 0.01); // the show moves
}

// Tap to result through the frames of the real game: the first spin of every machine has
// stopped and paid (the controls take presses again) within 2 s of the tap at the machine's
// pace and within 1 s in turbo, and was still under way shortly after the tap.
TEST(MachineShot, TapToResultWithinTwoSecondsAndOneInTurbo) {
    struct Case {
        bool turbo;
        double early, result; // seconds after the tap's release
    };
    for (int scene : {1, 2, 3}) {
        for (const Case c : {Case{false, 0.3, 1.95}, Case{true, 0.3, 0.95}}) {
            SCOPED_TRACE(fmt::format("scene {}{}", scene, c.turbo ? " turbo" : ""));
            const std::string stem = fmt::format("shots/tap-{}-{}-{}", ::getpid(), scene, c.turbo);
            std::ofstream(stem + ".txt") << "wait 0.5\n"
                                         << (c.turbo ? "click TurboButton\n" : "") << "click SpinButton\nwait "
                                         << c.early << "\nobjects " << stem << "-early.json\nwait "
                                         << c.result - c.early << "\nobjects " << stem << "-result.json\n";
            const auto run =
                RunGoldrift(fmt::format("shot --scene {} --frames 1 --out {}.png --script {}.txt", scene, stem, stem));
            ASSERT_EQ(run.code, 0) << run.errors;
            auto maxBetTakesPresses = [](const std::string& file) {
                std::ifstream in(file);
                for (const auto& o : nlohmann::json::parse(in, nullptr, false))
                    if (o.value("name", "") == "MaxBetButton") return o.value("interactable", false);
                ADD_FAILURE() << file << " lists no MaxBetButton";
                return false;
            };
            EXPECT_FALSE(maxBetTakesPresses(stem + "-early.json")) << "the spin had not begun";
            EXPECT_TRUE(maxBetTakesPresses(stem + "-result.json")) << "no result yet";
            for (const char* end : {".txt", ".png", "-early.json", "-result.json"}) fs::remove(stem + end);
        }
    }
}

} // namespace
