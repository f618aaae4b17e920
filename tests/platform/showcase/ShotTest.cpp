// Runs the real `goldrift shot` on the showcase scene and checks the pixels of the PNGs it
// writes. The pictures stay in the build tree (shots/) for a person to look at.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include "platform/sdl/SdlHost.h" // LoadPng: these tests read the PNGs goldrift writes
#include "platform/showcase/Showcase.h"
#include "support/GoldriftRun.h"

using namespace Goldrift;
namespace fs = std::filesystem;

namespace {

using testsupport::LoadShot;
using testsupport::RunGoldrift;
using testsupport::RunResult;

// Channels are ints, not bytes, so that the differences taken in Near can go below zero.
struct Rgb {
    int r, g, b;
};
// Reads the pixel that holds point p by cutting off the fractions, so (640.7, 3.2) reads column
// 640 of row 3. Alpha is dropped. Nothing here checks the range, so p has to lie inside the image.
Rgb At(const ImageRgba& img, glm::vec2 p) {
    const uint8_t* px = img.At(int(p.x), int(p.y));
    return {px[0], px[1], px[2]};
}
// Compares channel by channel, with the tolerance included: at the default 12, an expected red of
// 0xe0 (224) accepts 212 to 236. One channel outside its range is enough to fail.
bool Near(Rgb a, Rgb b, int tolerance = 12) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
}

// A script file for one run, removed when the test is done with it.
struct ScriptFile {
    std::string path;
    // The process id in front of the name keeps test processes that run side by side from
    // overwriting each other's scripts.
    ScriptFile(const std::string& name, const std::string& text)
        : path("shots/" + std::to_string(::getpid()) + "-" + name) {
        // An ofstream does not create folders, so the folder has to exist before the file is
        // opened.
        fs::create_directories("shots");
        // The stream is a temporary: it is flushed and closed at the end of this statement, so the
        // text is on disk before a run is started with the path.
        std::ofstream(path) << text;
    }
    ~ScriptFile() { fs::remove(path); }
};

// The tests of this suite only read one shared picture, which is rendered once before the first of
// them. A test that needs other options or a script starts its own run and belongs in ShotRun or
// ShotCommand.
class ShowcaseShot : public testing::Test {
protected:
    static void SetUpTestSuite() {
        RunResult r = RunGoldrift("shot --scene showcase --frames 5 --size 1280x720 --out shots/showcase.png");
        ASSERT_EQ(r.code, 0) << r.errors;
    }
};

} // namespace

TEST_F(ShowcaseShot, HasTheRequestedSize) {
    ImageRgba img = LoadShot("shots/showcase.png");
    EXPECT_EQ(img.width, 1280);
    EXPECT_EQ(img.height, 720);
}

TEST_F(ShowcaseShot, ShowsASpritesColourAtItsCentre) {
    ImageRgba img = LoadShot("shots/showcase.png");
    Rgb c = At(img, ShowcaseLayout::kRedSquareCenter);
    EXPECT_TRUE(Near(c, {0xe0, 0x20, 0x20})) << c.r << "," << c.g << "," << c.b;
}

// A turn about the X axis shortens the tile's height and leaves its width alone. Both are measured
// by counting blue pixels along a line through the tile's centre, so nothing else of that blue may
// cross the two lines.
TEST_F(ShowcaseShot, ForeshortensATileTurnedAboutX) {
    ImageRgba img = LoadShot("shots/showcase.png");
    int x = int(ShowcaseLayout::kTiltedTileCenter.x);
    int blue = 0;
    for (int y = 0; y < img.height; ++y) {
        if (Near(At(img, {float(x), float(y)}), {0x20, 0x60, 0xe0}, 20)) ++blue;
    }
    // Two pixels of slack leave room for edge rows that blend with the background and miss the
    // colour match.
    EXPECT_NEAR(blue, ShowcaseLayout::kTiltedTileHeight, 2.0);
    // It keeps its full width: 200 pixels along the row through its centre.
    int wide = 0;
    for (int cx = 0; cx < img.width; ++cx) {
        if (Near(At(img, {float(cx), ShowcaseLayout::kTiltedTileCenter.y}), {0x20, 0x60, 0xe0}, 20)) ++wide;
    }
    EXPECT_NEAR(wide, 200, 2.0);
}

TEST_F(ShowcaseShot, DrawsText) {
    ImageRgba img = LoadShot("shots/showcase.png");
    // The gold world label "GOLDRIFT" around its centre, on the dark background.
    int gold = 0;
    glm::vec2 c = ShowcaseLayout::kWorldTextCenter;
    for (int y = int(c.y) - 40; y < int(c.y) + 40; ++y) {
        for (int x = int(c.x) - 220; x < int(c.x) + 220; ++x) {
            Rgb p = At(img, {float(x), float(y)});
            // The bounds are loose so that shades of gold count, while white fails on its blue
            // channel. The window is 440 x 80, or 35200 pixels, so more than 3000 gold ones means
            // roughly a twelfth of it is lettering.
            if (p.r > 200 && p.g > 150 && p.b < 120) ++gold;
        }
    }
    EXPECT_GT(gold, 3000);
    // The white caption at the top centre.
    int white = 0;
    // This window is 480 x 50 pixels and centred on x = 640, the middle of the 1280 wide picture.
    for (int y = 20; y < 70; ++y)
        for (int x = 400; x < 880; ++x) {
            Rgb p = At(img, {float(x), float(y)});
            if (p.r > 220 && p.g > 220 && p.b > 220) ++white;
        }
    EXPECT_GT(white, 1000);
}

TEST(ShotRun, ClickingTheButtonChangesItsColourAndShotsCanBeTakenMidway) {
    // The script's own shot step writes before.png ahead of the click, and --out writes after.png
    // once the script is through. The first line also shows that a script may hold # comments.
    ScriptFile script("click.txt",
                      "# look at the button, press it, look again\n"
                      "frames 2\n"
                      "shot shots/before.png\n"
                      "click ShowcaseButton\n"
                      "wait 0.5\n");
    RunResult r = RunGoldrift("shot --scene showcase --frames 1 --out shots/after.png --script " + script.path);
    ASSERT_EQ(r.code, 0) << r.errors;
    EXPECT_TRUE(Near(At(LoadShot("shots/before.png"), ShowcaseLayout::kButtonSample), {0xf0, 0xc0, 0x30}));
    EXPECT_TRUE(Near(At(LoadShot("shots/after.png"), ShowcaseLayout::kButtonSample), {0x30, 0xc0, 0x50}));
}

TEST(ShotRun, PressingShowsThePressedLookAndReleasingAwayDoesNotClick) {
    glm::vec2 b = ShowcaseLayout::kButtonSample;
    std::ostringstream s;
    // The press and the release are separate steps here, so a picture can be taken while the
    // button is held. The two frames let the pressed look be drawn before the shot.
    s << "press " << b.x << " " << b.y
      << "\nframes 2\nshot shots/pressed.png\ndrag 200 200\nrelease 200 200\nwait 0.5\n";
    ScriptFile script("press.txt", s.str());
    RunResult r = RunGoldrift("shot --scene showcase --frames 1 --out shots/released-away.png --script " + script.path);
    ASSERT_EQ(r.code, 0) << r.errors;
    Rgb pressed = At(LoadShot("shots/pressed.png"), b);
    // The pressed look is the gold multiplied by 0xc8 / 255, in whole numbers: 240, 192, 48 become
    // 188, 150, 37. Red alone moves by 52, far beyond the tolerance of 12, so the plain gold
    // cannot pass for the pressed one.
    EXPECT_TRUE(Near(pressed, {0xf0 * 0xc8 / 255, 0xc0 * 0xc8 / 255, 0x30 * 0xc8 / 255}))
        << pressed.r << "," << pressed.g << "," << pressed.b;
    EXPECT_TRUE(Near(At(LoadShot("shots/released-away.png"), b), {0xf0, 0xc0, 0x30})); // still gold: no click
}

TEST(ShotRun, ListsTheButtonWhereThePictureShowsItOnAWideAndATallScreen) {
    // The button is 240 x 80 design pixels, 40 from the bottom-right corner. The tall screen
    // scales the canvas by 1.5 (the geometric mean of 1080 / 1280 and 1920 / 720).
    struct Case {
        std::string size;
        int width, height;
        float x, y, w, h;
    };
    // The expected rectangles follow from the size and margin above. Wide: x = 1280 - 40 - 240 =
    // 1000 and y = 720 - 40 - 80 = 600. Tall, with everything times 1.5: x = 1080 - 60 - 360 = 660
    // and y = 1920 - 60 - 120 = 1740.
    for (const Case& c :
         {Case{"1280x720", 1280, 720, 1000, 600, 240, 80}, Case{"1080x1920", 1080, 1920, 660, 1740, 360, 120}}) {
        const std::string stem = "shots/showcase-objects-" + c.size;
        ScriptFile script("objects.txt", "frames 2\nobjects " + stem + ".json\n");
        RunResult r = RunGoldrift("shot --scene showcase --frames 1 --size " + c.size + " --out " + stem +
                                  ".png --script " + script.path);
        ASSERT_EQ(r.code, 0) << r.errors;
        std::ifstream in(stem + ".json");
        // With exceptions switched off, a missing or broken file parses to a discarded value,
        // which is not an array, so the next assertion reports it instead of a throw.
        const nlohmann::json list = nlohmann::json::parse(in, nullptr, false);
        ASSERT_TRUE(list.is_array()) << c.size;
        const nlohmann::json* button = nullptr;
        for (const auto& o : list) {
            // The name is matched before hidden objects are skipped, so a button listed as hidden
            // is still found and fails on its visible flag below. The pointer refers into list,
            // which has to outlive it.
            if (o["name"] == "ShowcaseButton") button = &o;
            if (!o["visible"].get<bool>()) continue;
            // Whatever shows lies wholly on the screen.
            EXPECT_GE(o["x"].get<float>(), 0) << o.dump();
            EXPECT_GE(o["y"].get<float>(), 0) << o.dump();
            EXPECT_LE(o["x"].get<float>() + o["w"].get<float>(), float(c.width)) << o.dump();
            EXPECT_LE(o["y"].get<float>() + o["h"].get<float>(), float(c.height)) << o.dump();
        }
        ASSERT_NE(button, nullptr) << list.dump();
        const auto& b = *button;
        EXPECT_NEAR(b["x"].get<float>(), c.x, 0.5f) << c.size;
        EXPECT_NEAR(b["y"].get<float>(), c.y, 0.5f) << c.size;
        EXPECT_NEAR(b["w"].get<float>(), c.w, 0.5f) << c.size;
        EXPECT_NEAR(b["h"].get<float>(), c.h, 0.5f) << c.size;
        EXPECT_EQ(b["visible"], true);
        EXPECT_EQ(b["interactable"], true);
        // The picture agrees: gold inside the rectangle (left of the label), not just outside.
        ImageRgba img = LoadShot(stem + ".png");
        // An eighth of the width in from the left edge, at half height: (1030, 640) on the wide
        // screen.
        const glm::vec2 inside{b["x"].get<float>() + b["w"].get<float>() / 8,
                               b["y"].get<float>() + b["h"].get<float>() / 2};
        EXPECT_TRUE(Near(At(img, inside), {0xf0, 0xc0, 0x30})) << c.size;
        // A quarter of the width to the left gives x = 970 on the wide screen, 30 pixels outside
        // the button. The next check goes up by 0.6 of the height to y = 592, 8 pixels above it.
        EXPECT_FALSE(Near(At(img, inside - glm::vec2(b["w"].get<float>() / 4, 0)), {0xf0, 0xc0, 0x30})) << c.size;
        EXPECT_FALSE(Near(At(img, inside - glm::vec2(0, b["h"].get<float>() * 0.6f)), {0xf0, 0xc0, 0x30})) << c.size;
    }
}

TEST(ShotRun, FailingStepsStopTheRunWithAClearError) {
    struct Case {
        std::string script, message;
    };
    // Script lines are counted from 1, and two of the cases put a good step first to show that the
    // number is that of the failing line.
    for (const Case& c : {Case{"frames 1\nfly 3 4\n", "line 2: unknown step 'fly'"},
                          Case{"click NoSuchThing\n",
                               "line 1: no active object named 'NoSuchThing' (on the screen now: ShowcaseButton)"},
                          Case{"key notakey\n", "line 1: unknown key 'notakey'"},
                          Case{"frames 1\nobjects shots/no-such-folder/objects.json\n",
                               "line 2: cannot write shots/no-such-folder/objects.json: No such file or directory"}}) {
        ScriptFile script("bad.txt", c.script);
        RunResult r = RunGoldrift("shot --scene showcase --out shots/never.png --script " + script.path);
        EXPECT_EQ(r.code, 1) << c.script;
        // The message only has to occur somewhere in the error output, so text around it may
        // change freely.
        EXPECT_NE(r.errors.find(c.message), std::string::npos) << r.errors;
    }
    // A failed script must leave no picture behind. The name is shared with the rejected commands
    // below, so a test that writes this file would break the check.
    EXPECT_FALSE(fs::exists("shots/never.png"));
}

TEST(ShotCommand, RejectsUnknownScenesAndBadSizes) {
    RunResult r = RunGoldrift("shot --scene 77 --out shots/never.png");
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(r.errors.find("no scene '77'"), std::string::npos) << r.errors;
    r = RunGoldrift("shot --scene showcase --size 12by3 --out shots/never.png");
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(r.errors.find("bad size"), std::string::npos) << r.errors;
}

// 640 x 360 keeps the 16:9 shape, so width and height both scale by 0.5 and so does their
// geometric mean. At another shape the world and the canvas could scale differently, and halving
// the position would no longer hold.
TEST(ShotCommand, SizesFollowTheScreen) {
    RunResult r = RunGoldrift("shot --scene showcase --frames 2 --size 640x360 --out shots/scene0.png");
    ASSERT_EQ(r.code, 0) << r.errors;
    ImageRgba img = LoadShot("shots/scene0.png");
    EXPECT_EQ(img.width, 640);
    EXPECT_EQ(img.height, 360);
    // Half the size: the world and the canvas shrink alike, so the red square is at half.
    EXPECT_TRUE(Near(At(img, ShowcaseLayout::kRedSquareCenter * 0.5f), {0xe0, 0x20, 0x20}));
}
