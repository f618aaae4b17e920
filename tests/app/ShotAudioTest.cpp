// goldrift shot --audio: the run's sound through the real mixer, exactly as long as the run.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/Prefs.h"
#include "platform/audio/Wav.h"
#include "support/GoldriftRun.h"

TEST(ShotAudio, RecordsTheRunsSoundExactlyFramesTimesTheStepLong) {
    // The process id in the name keeps test processes running at the same time from writing the
    // same sound file.
    const std::string wav = "shots/shot-audio-" + std::to_string(::getpid()) + ".wav";
    const auto run = testsupport::RunGoldrift("shot --scene 2 --frames 90 --out shots/shot-audio.png --audio " + wav);
    ASSERT_EQ(run.code, 0) << run.errors;
    Goldrift::WavData data;
    ASSERT_TRUE(Goldrift::ReadWav(wav, data));
    // The expected length follows the file's own rate: at 48,000 Hz, 1.5 s makes 72,000 frames.
    EXPECT_EQ(data.Frames(), size_t(std::lround(90.0 / 60.0 * data.rate))) << "90 frames of 1/60 s";
    float peak = 0;
    double energy = 0;
    // Samples of all channels lie interleaved, so half a second is rate / 2 times the channels: in
    // stereo at 48,000 Hz the last 48,000 of 144,000 values.
    const size_t lastHalfSecond = data.samples.size() - size_t(data.rate / 2 * data.channels);
    for (size_t i = 0; i < data.samples.size(); ++i) {
        peak = std::max(peak, std::fabs(data.samples[i]));
        if (i >= lastHalfSecond) energy += double(data.samples[i]) * data.samples[i];
    }
    EXPECT_LT(peak, 0.99f) << "no clipping";
    EXPECT_GT(std::sqrt(energy / double(data.samples.size() - lastHalfSecond)), 1e-3) << "the music fades in";
    std::filesystem::remove(wav);
}

namespace {
// Root mean square over the seconds [from, to), all channels together. Times become whole frames
// before the channels multiply them, so a range starts on a frame's first channel; the end is cut
// to the data, and an empty range gives 0.0.
double Rms(const Goldrift::WavData& data, double from, double to) {
    const size_t a = size_t(from * data.rate) * size_t(data.channels);
    const size_t b = std::min(data.samples.size(), size_t(to * data.rate) * size_t(data.channels));
    double energy = 0;
    for (size_t i = a; i < b; ++i) energy += double(data.samples[i]) * data.samples[i];
    return b > a ? std::sqrt(energy / double(b - a)) : 0.0;
}
} // namespace

TEST(ShotAudio, TheLobbySettingsWindowsMusicButtonSilencesTheMusicAndIsKept) {
    namespace fs = std::filesystem;
    const std::string stem = "shots/shot-music-" + std::to_string(::getpid());
    {
        std::ofstream script(stem + ".txt");
        // The first click comes after 1.5 s, so the sound from 1.0 to 1.5 s is still untouched;
        // the closing wait leaves quiet to measure in the last 0.4 s.
        script << "wait 1.5\nclick MainMenuButton\nwait 0.5\nclick SettingsButton\nwait 0.5\nclick MusicButton\n"
                  "wait 3\n";
    }
    const auto run = testsupport::RunGoldrift("shot --scene 0 --frames 1 --out " + stem + ".png --script " + stem +
                                              ".txt --prefs " + stem + ".db --audio " + stem + ".wav");
    ASSERT_EQ(run.code, 0) << run.errors;
    Goldrift::WavData data;
    ASSERT_TRUE(Goldrift::ReadWav(stem + ".wav", data));
    const double seconds = double(data.Frames()) / data.rate;
    EXPECT_GT(Rms(data, 1.0, 1.5), 1e-3) << "the music plays before";
    EXPECT_LT(Rms(data, seconds - 0.4, seconds), 1e-4) << "and is silent after the music button";
    auto prefs = Goldrift::OpenSqlitePrefs(stem + ".db");
    // The fallback -1 tells a setting that was never saved from a saved 0.
    EXPECT_EQ(prefs->GetInt("zv_musicon", -1), 0);
    for (const char* ext : {".txt", ".png", ".wav", ".db"}) fs::remove(stem + ext);
}
