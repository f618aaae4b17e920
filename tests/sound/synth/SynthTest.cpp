// The synthesiser on the shipped recipes, each side of them: under full scale, faded edges,
// seamless loops, no clicks; air and width where the pieces have them; and the recipe
// reader's errors.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <numbers>
#include <string>
#include <vector>

#include "sound/synth/Synth.h"

using namespace Goldrift::Synth;

namespace {

std::string SoundDir() { return std::string(GOLDRIFT_SOURCE_DIR) + "/data/sound"; }

constexpr double kClickLimit = 8;

float Peak(const std::vector<float>& x) {
    float p = 0;
    for (float s : x) p = std::max(p, std::fabs(s));
    return p;
}

double Rms(const std::vector<float>& x) {
    double e = 0;
    for (float s : x) e += double(s) * s;
    return x.empty() ? 0.0 : std::sqrt(e / double(x.size()));
}

// How far the worst click stands out. A click is a step in the wave: its fourth difference
// (which lifts what lies above about 12 kHz some hundred times over a 2 kHz tone) jumps out
// of the fourth differences of the 3 ms either side, where a wave's own highs (its cymbals
// and air) rise and fall smoothly, and out of silence. The score is the largest fourth
// difference over their RMS there (plus a floor of 0.2 % of the peak, far below hearing):
// a clean clip stays near the crest of its own highs, a step shows as a large score.
double ClickScore(const std::vector<float>& x, float peak) {
    const size_t n = x.size();
    if (n < 5) return 0;
    std::vector<double> d4(n, 0.0), sum(n + 1, 0.0);
    for (size_t i = 4; i < n; ++i) d4[i] = x[i] - 4.0 * x[i - 1] + 6.0 * x[i - 2] - 4.0 * x[i - 3] + x[i - 4];
    for (size_t i = 0; i < n; ++i) sum[i + 1] = sum[i] + d4[i] * d4[i];
    constexpr size_t kSide = 132, kGap = 4; // 3 ms, and the step's own samples
    double worst = 0;
    for (size_t i = 4; i < n; ++i) {
        const size_t a = i > kSide ? i - kSide : 0, b = std::min(n, i + kSide + 1);
        const size_t ga = i > kGap ? i - kGap : 0, gb = std::min(n, i + kGap + 1);
        const double energy = (sum[b] - sum[a]) - (sum[gb] - sum[ga]);
        const double count = double((b - a) - (gb - ga));
        const double around = count > 0 ? std::sqrt(std::max(0.0, energy) / count) : 0.0;
        worst = std::max(worst, std::fabs(d4[i]) / (around + 0.002 * peak));
    }
    return worst;
}

// The share of a signal above `hz` (RMS after an eighth-order Butterworth high-pass).
double ShareAbove(const std::vector<float>& x, double hz) {
    std::vector<float> y = x;
    for (double q : {0.5098, 0.6013, 0.8999, 2.5629}) { // the four sections' Q
        const double w = 2 * std::numbers::pi * hz / kRate, alpha = std::sin(w) / (2 * q), c = std::cos(w);
        const double a0 = 1 + alpha, b0 = (1 + c) / 2 / a0, b1 = -(1 + c) / a0, a1 = -2 * c / a0, a2 = (1 - alpha) / a0;
        double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
        for (float& s : y) {
            const double out = b0 * s + b1 * x1 + b0 * x2 - a1 * y1 - a2 * y2;
            x2 = x1;
            x1 = s;
            y2 = y1;
            y1 = out;
            s = float(out);
        }
    }
    return Rms(y) / Rms(x);
}

std::vector<std::string> ShippedRecipes() {
    std::vector<std::string> files;
    for (const auto& e : std::filesystem::directory_iterator(SoundDir()))
        if (e.path().extension() == ".json") files.push_back(e.path().string());
    std::sort(files.begin(), files.end());
    return files;
}

Stereo RenderFile(const std::string& file) {
    std::string error;
    auto recipe = LoadRecipe(file, error);
    EXPECT_TRUE(recipe) << error;
    return recipe ? Render(*recipe) : Stereo{};
}

} // namespace

TEST(Synth, EveryShippedRecipeRendersUnderFullScaleWithoutClicksOnBothSides) {
    const std::vector<std::string> files = ShippedRecipes();
    ASSERT_GE(files.size(), 20u);
    for (const std::string& file : files) {
        std::string error;
        auto recipe = LoadRecipe(file, error);
        ASSERT_TRUE(recipe) << error;
        const Stereo clip = Render(*recipe);
        ASSERT_GT(clip.Frames(), 1000u) << file;
        ASSERT_EQ(clip.left.size(), clip.right.size()) << file;
        EXPECT_NEAR(std::max(Peak(clip.left), Peak(clip.right)), recipe->peak, 1e-4) << file;
        for (const std::vector<float>* side : {&clip.left, &clip.right}) {
            const char* which = side == &clip.left ? " (left)" : " (right)";
            const std::vector<float>& x = *side;
            EXPECT_LT(Peak(x), 0.95f) << file << which;
            std::vector<float> heard = x;
            if (recipe->loop) heard.insert(heard.end(), x.begin(), x.begin() + std::min<size_t>(x.size(), 2000));
            EXPECT_LT(ClickScore(heard, recipe->peak), kClickLimit) << file << which << ": a click";
            if (recipe->loop) {
                // Looping joins the end to the start: that step is no bigger than the wave's own.
                float biggest = 0;
                for (size_t i = 1; i < x.size(); ++i) biggest = std::max(biggest, std::fabs(x[i] - x[i - 1]));
                EXPECT_LE(std::fabs(x.front() - x.back()), biggest) << file << which;
                EXPECT_EQ(x.size(), size_t(recipe->length * recipe->SecondsPerBeat() * kRate)) << file;
            } else {
                EXPECT_LT(std::fabs(x.front()), 1e-3f) << file << which << ": starts faded in";
                EXPECT_LT(std::fabs(x.back()), 1e-3f) << file << which << ": ends faded out";
            }
        }
    }
}

// The click score finds a step of 2 % of the peak in a tone and in silence, and one of 10 %
// under a cymbal's noise (as loud as the music's hats), and passes the same signals whole.
TEST(Synth, TheClickScoreFindsASmallStepWhereverItIs) {
    std::string error;
    auto cymbal = ParseRecipe(R"({"peak": 0.5, "tracks": [{"instrument": "glock", "notes": [[0, 1, "A5", 0.8]]},
                                  {"instrument": "cymbal", "gain": 0.05, "notes": [[0, 1, "C8", 0.8]]}]})",
                              error);
    ASSERT_TRUE(cymbal) << error;
    const std::vector<float> noisy = Render(*cymbal).left;
    std::vector<float> toneSamples(noisy.size());
    const std::vector<float> silence(noisy.size(), 0.0f);
    for (size_t i = 0; i < toneSamples.size(); ++i)
        toneSamples[i] = 0.5f * float(std::sin(2 * std::numbers::pi * 2000 * double(i) / kRate));
    const std::vector<float>& tone = toneSamples;
    for (const std::vector<float>* whole : {&tone, &noisy, &silence}) {
        EXPECT_LT(ClickScore(*whole, 0.5f), kClickLimit);
        std::vector<float> stepped = *whole;
        for (size_t i = stepped.size() / 3; i < stepped.size(); ++i) stepped[i] += whole == &noisy ? 0.05f : 0.01f;
        EXPECT_GT(ClickScore(stepped, 0.5f), kClickLimit);
    }
}

// Air and width: the music and the win jingles have highs up to about 16 kHz (shimmer, cymbal
// noise, bell and brass partials) but nothing near the top of the band, and differ between
// the sides (detuned and panned voices, the bouncing echo, the room) while staying whole in
// mono (the sides never cancel).
TEST(Synth, TheMusicAndTheJinglesHaveAirAndWidthAndStayWholeInMono) {
    for (const std::string& file : ShippedRecipes()) {
        const std::string name = std::filesystem::path(file).stem().string();
        const Stereo clip = RenderFile(file);
        std::vector<float> mid(clip.Frames()), side(clip.Frames());
        for (size_t i = 0; i < clip.Frames(); ++i) {
            mid[i] = 0.5f * (clip.left[i] + clip.right[i]);
            side[i] = 0.5f * (clip.left[i] - clip.right[i]);
        }
        EXPECT_LT(Rms(side), 0.8 * Rms(mid)) << name << ": the sides nearly cancel in mono";
        EXPECT_LT(ShareAbove(mid, 18000), 1e-3) << name << ": something near the top of the band";
        const bool showpiece = name.starts_with("music_") || name.ends_with("_win") || name.starts_with("jackpot_");
        if (!showpiece) continue;
        EXPECT_GT(Rms(side), 0.2 * Rms(mid)) << name << ": too narrow";
        EXPECT_GT(ShareAbove(mid, 10000), 3e-3) << name << ": no air above 10 kHz";
        EXPECT_GT(ShareAbove(mid, 14000), 1e-3) << name << ": nothing reaches 14 kHz";
    }
}

TEST(Synth, ALoopWrapsWhatRingsPastItsEnd) {
    std::string error;
    auto r = ParseRecipe(R"({"loop": true, "length": 1, "tracks": [{"instrument": "bell",
                             "notes": [[0.9, 0.5, "A4", 0.8]]}]})",
                         error);
    ASSERT_TRUE(r) << error;
    const std::vector<float> x = Render(*r).left;
    ASSERT_EQ(x.size(), size_t(kRate));
    float start = 0;
    for (size_t i = 0; i < size_t(kRate / 10); ++i) start = std::max(start, std::fabs(x[i]));
    EXPECT_GT(start, 0.1f) << "the note held past the end sounds at the start";
}

TEST(Synth, NotesAreTunedAndBadRecipesAreRefused) {
    EXPECT_NEAR(*NoteFrequency("A4"), 440.0, 1e-9);
    EXPECT_NEAR(*NoteFrequency("C4"), 261.6256, 1e-3);
    EXPECT_NEAR(*NoteFrequency("Bb3"), 233.0819, 1e-3);
    EXPECT_NEAR(*NoteFrequency("F#5"), 739.9888, 1e-3);
    EXPECT_FALSE(NoteFrequency("H4"));
    EXPECT_FALSE(NoteFrequency("C"));
    struct Case {
        const char* text;
        const char* says;
    };
    for (Case c : {Case{"[1, 2]", "not a JSON object"},
                   Case{R"({"tracks": [{"instrument": "kazoo", "notes": []}]})", "unknown instrument"},
                   Case{R"({"tracks": [{"instrument": "bell", "notes": [[0, 1, "X9"]]}]})", "unreadable note"},
                   Case{R"({"tracks": [{"instrument": "bell", "notes": [[0, 1]]}]})", "a note is"},
                   Case{R"({"loop": true, "tracks": []})", "a loop needs its length"}}) {
        std::string error;
        EXPECT_FALSE(ParseRecipe(c.text, error)) << c.text;
        EXPECT_NE(error.find(c.says), std::string::npos) << error;
    }
}
