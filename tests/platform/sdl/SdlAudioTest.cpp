// The SDL_mixer backend (the desktop's and the web page's) on SDL's dummy driver, its mix
// captured: a voice's pan takes the far side down as asked, and a stereo clip keeps its two
// sides apart.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "platform/sdl/SdlInternal.h"

using namespace Goldrift;

namespace {

// A sine of `hz` for `seconds` at 44.1 kHz: mono, or on the left side of a stereo clip only.
std::vector<float> Tone(double hz, double seconds, bool leftOfStereo) {
    const size_t frames = size_t(seconds * 44100);
    std::vector<float> out;
    for (size_t i = 0; i < frames; ++i) {
        const float v = 0.5f * float(std::sin(2 * std::numbers::pi * hz * double(i) / 44100));
        out.push_back(v);
        if (leftOfStereo) out.push_back(0.0f);
    }
    return out;
}

struct Sides {
    double left = 0, right = 0; // RMS of each side
};

// The captured backend and how much of its mix has been let run.
struct Mixer {
    SdlAudio audio{true};
    double mixed = 0; // seconds

    // Plays `clip` at `pan`, mixes `seconds` of it and measures the two sides of their middle half.
    Sides PlayAndMeasure(const AudioClip& clip, float pan, double seconds) {
        const size_t from = size_t(std::lround((mixed + seconds * 0.25) * audio.Rate()));
        const size_t to = size_t(std::lround((mixed + seconds * 0.75) * audio.Rate()));
        audio.Play(clip, 1.0f, false, pan);
        EXPECT_TRUE(audio.Advance(seconds));
        mixed += seconds;
        const std::vector<int16_t> pcm = audio.Captured(size_t(std::lround(mixed * audio.Rate())));
        Sides s;
        for (size_t f = from; f < to; ++f) {
            s.left += double(pcm[2 * f]) * pcm[2 * f];
            s.right += double(pcm[2 * f + 1]) * pcm[2 * f + 1];
        }
        s.left = std::sqrt(s.left / double(to - from)) / 32768.0;
        s.right = std::sqrt(s.right / double(to - from)) / 32768.0;
        return s;
    }
};

} // namespace

TEST(SdlAudio, APanTakesTheFarSideDownAndAStereoClipKeepsItsSides) {
    Mixer mixer;
    SdlAudio& audio = mixer.audio;
    ASSERT_TRUE(audio.Capturing()) << "SDL's dummy driver (SDL_AUDIODRIVER=dummy) mixes for the capture";
    ASSERT_EQ(audio.Channels(), 2);
    const std::vector<float> mono = Tone(1000, 0.3, false);
    const AudioClip tone = audio.CreateClip("tone", mono, 44100);
    const double level = 0.5 / std::sqrt(2.0);

    struct Case {
        float pan;
        double left, right; // of the tone's level
    };
    const double far = std::cos(std::numbers::pi / 2 * 0.6);
    for (Case c : {Case{0.0f, 1, 1}, Case{-0.6f, 1, far}, Case{0.6f, far, 1}, Case{1.0f, 0, 1}}) {
        const Sides s = mixer.PlayAndMeasure(tone, c.pan, 0.3);
        EXPECT_NEAR(s.left, c.left * level, 0.01) << "pan " << c.pan;
        EXPECT_NEAR(s.right, c.right * level, 0.01) << "pan " << c.pan;
    }

    const std::vector<float> stereo = Tone(1000, 0.3, true);
    const AudioClip leftOnly = audio.CreateClip("left only", stereo, 44100, 2);
    EXPECT_NEAR(leftOnly.length, 0.3f, 1e-3f);
    const Sides s = mixer.PlayAndMeasure(leftOnly, 0.0f, 0.3);
    EXPECT_NEAR(s.left, level, 0.01);
    EXPECT_LT(s.right, 1e-4);
}
