// The synthesiser on the shipped recipes: under full scale, faded edges, seamless loops,
// nothing broadband; and the recipe reader's errors.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "sound/synth/Synth.h"

using namespace Goldrift::Synth;

namespace {

std::string SoundDir() { return std::string(GOLDRIFT_SOURCE_DIR) + "/data/sound"; }

float Peak(const std::vector<float>& x) {
    float p = 0;
    for (float s : x) p = std::max(p, std::fabs(s));
    return p;
}

// The largest fourth difference: it lifts what lies above about 12 kHz some hundred times
// over a 2 kHz tone, so a click (a step in the wave) stands out against any tonal content.
float HighestEdge(const std::vector<float>& x) {
    float worst = 0;
    for (size_t i = 4; i < x.size(); ++i)
        worst = std::max(worst, std::fabs(x[i] - 4 * x[i - 1] + 6 * x[i - 2] - 4 * x[i - 3] + x[i - 4]));
    return worst;
}

} // namespace

TEST(Synth, EveryShippedRecipeRendersUnderFullScaleWithoutClicks) {
    std::vector<std::string> files;
    for (const auto& e : std::filesystem::directory_iterator(SoundDir()))
        if (e.path().extension() == ".json") files.push_back(e.path().string());
    std::sort(files.begin(), files.end());
    ASSERT_GE(files.size(), 20u);
    for (const std::string& file : files) {
        std::string error;
        auto recipe = LoadRecipe(file, error);
        ASSERT_TRUE(recipe) << error;
        const std::vector<float> x = Render(*recipe);
        ASSERT_GT(x.size(), 1000u) << file;
        EXPECT_NEAR(Peak(x), recipe->peak, 1e-4) << file;
        EXPECT_LT(Peak(x), 0.95f) << file;
        EXPECT_LT(HighestEdge(x), 0.5f * recipe->peak) << file << ": something broadband";
        if (recipe->loop) {
            // Looping joins the end to the start: that step is no bigger than the wave's own.
            float biggest = 0;
            for (size_t i = 1; i < x.size(); ++i) biggest = std::max(biggest, std::fabs(x[i] - x[i - 1]));
            EXPECT_LE(std::fabs(x.front() - x.back()), biggest) << file;
            EXPECT_EQ(x.size(), size_t(recipe->length * recipe->SecondsPerBeat() * kRate)) << file;
        } else {
            EXPECT_LT(std::fabs(x.front()), 1e-3f) << file << ": starts faded in";
            EXPECT_LT(std::fabs(x.back()), 1e-3f) << file << ": ends faded out";
        }
    }
}

TEST(Synth, ALoopWrapsWhatRingsPastItsEnd) {
    std::string error;
    auto r = ParseRecipe(R"({"loop": true, "length": 1, "tracks": [{"instrument": "bell",
                             "notes": [[0.9, 0.5, "A4", 0.8]]}]})",
                         error);
    ASSERT_TRUE(r) << error;
    const std::vector<float> x = Render(*r);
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
