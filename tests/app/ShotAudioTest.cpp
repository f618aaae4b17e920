// goldrift shot --audio: the run's sound through the real mixer, exactly as long as the run.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "platform/audio/Wav.h"
#include "support/GoldriftRun.h"

TEST(ShotAudio, RecordsTheRunsSoundExactlyFramesTimesTheStepLong) {
    const std::string wav = "shots/shot-audio-" + std::to_string(::getpid()) + ".wav";
    const auto run = testsupport::RunGoldrift("shot --scene 2 --frames 90 --out shots/shot-audio.png --audio " + wav);
    ASSERT_EQ(run.code, 0) << run.errors;
    Goldrift::WavData data;
    ASSERT_TRUE(Goldrift::ReadWav(wav, data));
    EXPECT_EQ(data.Frames(), size_t(std::lround(90.0 / 60.0 * data.rate))) << "90 frames of 1/60 s";
    float peak = 0;
    double energy = 0;
    const size_t lastHalfSecond = data.samples.size() - size_t(data.rate / 2 * data.channels);
    for (size_t i = 0; i < data.samples.size(); ++i) {
        peak = std::max(peak, std::fabs(data.samples[i]));
        if (i >= lastHalfSecond) energy += double(data.samples[i]) * data.samples[i];
    }
    EXPECT_LT(peak, 0.99f) << "no clipping";
    EXPECT_GT(std::sqrt(energy / double(data.samples.size() - lastHalfSecond)), 1e-3) << "the music fades in";
    std::filesystem::remove(wav);
}
