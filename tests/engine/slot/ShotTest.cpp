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

#include "platform/render/Renderer.h"
#include "platform/sdl/SdlHost.h"

namespace {

namespace fs = std::filesystem;

// Runs goldrift headless with `args`; its exit code.
int RunGoldrift(const std::string& args) {
    fs::create_directories("shots");
    const std::string cmd = "SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy '" + std::string(GOLDRIFT_EXE) + "' " +
                            args + " >/dev/null 2>&1";
    const int status = std::system(cmd.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

Goldrift::ImageRgba Load(const std::string& path) {
    Goldrift::ImageRgba img;
    std::string error;
    EXPECT_TRUE(Goldrift::LoadPng(path, img, error)) << path << ": " << error;
    return img;
}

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
        EXPECT_EQ(RunGoldrift("shot --scene " + std::to_string(scene) + " --frames 3 --out " + out), 0) << scene;
        EXPECT_EQ(Load(out).width, 1280) << scene;
    }
}

TEST(MachineShot, ASpinAndItsWinShowAnimate) {
    const std::string script = "shots/machine-spin-" + std::to_string(::getpid()) + ".txt";
    {
        std::ofstream s(script);
        s << "wait 0.5\nshot shots/machine-rest.png\nkey space\nwait 1.2\nshot shots/machine-midspin.png\n"
             "wait 3.8\nshot shots/machine-show-a.png\nwait 0.3\nshot shots/machine-show-b.png\n";
    }
    // Pharaoh's Gold: with the shot's fixed seed its first spin wins and shows its lines.
    ASSERT_EQ(RunGoldrift("shot --scene 2 --frames 1 --out shots/machine-end.png --script " + script), 0);
    fs::remove(script);
    const auto rest = Load("shots/machine-rest.png");
    const auto mid = Load("shots/machine-midspin.png");
    const auto showA = Load("shots/machine-show-a.png");
    const auto showB = Load("shots/machine-show-b.png");
    EXPECT_GT(ChangedInWindow(rest, mid), 0.2);     // the drums turn
    EXPECT_GT(ChangedInWindow(mid, showA), 0.2);    // they came to rest elsewhere
    EXPECT_GT(ChangedInWindow(showA, showB), 0.01); // the show moves
}

} // namespace
