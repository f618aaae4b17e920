// Every text of the lobby, the machines and their windows reads at all eight shapes the game
// is tested at: none is drawn under 16 px, and each stands at least 4.5:1 against what is
// behind it (relative luminance as WCAG AA has it). Measured on the real game's pictures:
// the shot script's `texts` step lists the texts with their boxes and writes the screen
// without them, so what lies behind each text is known pixel for pixel; the pixels where the
// text changes the picture most are its letters, and their contrast with the same pixels
// without the text is the text's.
#include <gtest/gtest.h>

#include <sys/types.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "support/GoldriftRun.h"
#include "support/ScreenVisits.h"

namespace {

struct Screen {
    int w, h;
};

const Screen kShapes[] = {{2520, 1080}, {2400, 1080}, {1280, 720}, {1920, 1080},
                          {1024, 768},  {1080, 1920}, {720, 1560}, {768, 1024}};

using testsupport::Visit;
constexpr auto& kLobby = testsupport::kLobbyVisits;
constexpr auto& kMachine = testsupport::kMachineVisits;

double Linear(uint8_t c) {
    const double s = c / 255.0;
    return s <= 0.04045 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
}

double Luminance(const uint8_t* p) { return 0.2126 * Linear(p[0]) + 0.7152 * Linear(p[1]) + 0.0722 * Linear(p[2]); }

double Ratio(double a, double b) { return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05); }

// The contrast of the text in `box` of `drawn` against `bare` (the same screen without texts):
// the median over its letters' pixels, those where the text changes the picture most.
double Contrast(const Goldrift::ImageRgba& drawn, const Goldrift::ImageRgba& bare, int x0, int y0, int x1, int y1) {
    auto change = [&](int x, int y) {
        const uint8_t *a = drawn.At(x, y), *b = bare.At(x, y);
        return std::abs(a[0] - b[0]) + std::abs(a[1] - b[1]) + std::abs(a[2] - b[2]);
    };
    int most = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) most = std::max(most, change(x, y));
    if (most == 0) return 1.0; // the text changes nothing: it cannot be told from what is behind
    std::vector<double> ratios;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            if (change(x, y) * 10 >= most * 6)
                ratios.push_back(Ratio(Luminance(drawn.At(x, y)), Luminance(bare.At(x, y))));
    std::nth_element(ratios.begin(), ratios.begin() + ratios.size() / 2, ratios.end());
    return ratios[ratios.size() / 2];
}

struct Found {
    double smallest = 1e9, faintest = 1e9;
};

// Checks the texts of `visits` on scene `scene` at `s`.
Found CheckScene(int scene, Screen s, const Visit* visits, size_t count) {
    const std::string size = fmt::format("{}x{}", s.w, s.h);
    const std::string stem = fmt::format("shots/texts-{}-{}-{}", ::getpid(), scene, size);
    std::ostringstream script;
    script << "wait 0.5\n";
    for (size_t i = 0; i < count; ++i) {
        const std::string file = stem + "-" + visits[i].name;
        script << visits[i].steps << "shot " << file << ".png\ntexts " << file << ".json\n" << visits[i].after;
    }
    std::ofstream(stem + ".txt") << script.str();
    const testsupport::RunResult r = testsupport::RunGoldrift(
        fmt::format("shot --scene {} --frames 1 --size {} --out {}.png --script {}.txt", scene, size, stem, stem));
    EXPECT_EQ(r.code, 0) << r.errors;
    Found found;
    for (size_t i = 0; i < count; ++i) {
        const std::string file = stem + "-" + visits[i].name;
        SCOPED_TRACE(fmt::format("scene {} at {}, {}", scene, size, visits[i].name));
        const Goldrift::ImageRgba drawn = testsupport::LoadShot(file + ".png");
        const Goldrift::ImageRgba bare = testsupport::LoadShot(file + ".json.png");
        std::ifstream in(file + ".json");
        const nlohmann::json texts = nlohmann::json::parse(in, nullptr, false);
        EXPECT_TRUE(texts.is_array() && !texts.empty());
        if (drawn.width != s.w || bare.width != s.w || !texts.is_array()) continue;
        for (const auto& t : texts) {
            if (t["covered"].get<bool>()) continue; // under a window: read when its screen is on top
            const std::string what = fmt::format("{} '{}'", t["name"].get<std::string>(), t["text"].get<std::string>());
            const double px = t["px"].get<double>();
            EXPECT_GE(px, 16.0 - 0.01) << what << " is drawn " << px << " px high";
            found.smallest = std::min(found.smallest, px);
            if (t["a"].get<double>() < 0.95) continue; // fading in or out
            const int x0 = std::clamp(int(std::floor(t["x"].get<double>())), 0, s.w);
            const int y0 = std::clamp(int(std::floor(t["y"].get<double>())), 0, s.h);
            const int x1 = std::clamp(int(std::ceil(t["x"].get<double>() + t["w"].get<double>())), 0, s.w);
            const int y1 = std::clamp(int(std::ceil(t["y"].get<double>() + t["h"].get<double>())), 0, s.h);
            if (x1 <= x0 || y1 <= y0) continue;
            const double contrast = Contrast(drawn, bare, x0, y0, x1, y1);
            EXPECT_GE(contrast, 4.5) << what << " stands " << contrast << ":1 against what is behind it";
            found.faintest = std::min(found.faintest, contrast);
        }
        for (const char* ext : {".png", ".json", ".json.png"}) std::filesystem::remove(file + ext);
    }
    std::filesystem::remove(stem + ".txt");
    std::filesystem::remove(stem + ".png");
    return found;
}

class TextReadability : public ::testing::TestWithParam<Screen> {};

TEST_P(TextReadability, EveryTextIsAtLeast16PxAndStandsOutFourAndAHalfToOne) {
    const Screen s = GetParam();
    Found all;
    for (int scene = 0; scene <= 3; ++scene) {
        const Found f = scene == 0 ? CheckScene(0, s, kLobby, std::size(kLobby))
                                   : CheckScene(scene, s, kMachine, std::size(kMachine));
        all.smallest = std::min(all.smallest, f.smallest);
        all.faintest = std::min(all.faintest, f.faintest);
    }
    // For the record of each shape (docs): the smallest text and the faintest contrast found.
    std::cerr << fmt::format("{}x{}: smallest text {:.1f} px, faintest contrast {:.2f}:1\n", s.w, s.h, all.smallest,
                             all.faintest);
}

INSTANTIATE_TEST_SUITE_P(Shapes, TextReadability, ::testing::ValuesIn(kShapes),
                         [](const auto& info) { return fmt::format("{}x{}", info.param.w, info.param.h); });

} // namespace
