// The sound bank renders a recipe that has no WAV or is newer than it, and only then.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "platform/audio/RecordingAudio.h"
#include "platform/audio/Wav.h"
#include "sound/SoundBank.h"
#include "support/TempDir.h"

namespace fs = std::filesystem;

TEST(SoundBank, RendersMissingAndStaleClipsAndKeepsFreshOnes) {
    testsupport::TempDir dir;
    fs::create_directories(dir.Path() / "data/sound");
    const fs::path recipe = dir.Path() / "data/sound/click.json";
    fs::copy_file(std::string(GOLDRIFT_SOURCE_DIR) + "/data/sound/click.json", recipe);
    const std::string out = dir.File("sound");

    Zorvan::SoundBank first(dir.File("data"), out);
    const std::string wav = first.Wav("sound/click.json");
    ASSERT_EQ(wav, out + "/click.wav");
    Goldrift::WavData data;
    ASSERT_TRUE(Goldrift::ReadWav(wav, data));
    EXPECT_EQ(data.rate, 44100);
    EXPECT_GT(data.Frames(), 1000u);

    // A fresh WAV is kept as it is: mark it and see the mark survive.
    const auto old = fs::last_write_time(recipe) - std::chrono::hours(1);
    fs::last_write_time(recipe, old);
    const auto stamp = fs::last_write_time(wav);
    EXPECT_EQ(Zorvan::SoundBank(dir.File("data"), out).Wav("sound/click.json"), wav);
    EXPECT_EQ(fs::last_write_time(wav), stamp);

    // An edited recipe (newer than its WAV) is rendered again at the next start.
    fs::last_write_time(wav, old - std::chrono::hours(1));
    EXPECT_TRUE(Zorvan::WavIsStale(recipe.string(), wav));
    Zorvan::SoundBank again(dir.File("data"), out);
    Goldrift::RecordingAudio audio;
    const Goldrift::AudioClip clip = again.Load(audio, "sound/click.json");
    EXPECT_FALSE(Zorvan::WavIsStale(recipe.string(), wav));
    EXPECT_NEAR(clip.length, float(data.Frames()) / 44100.0f, 1e-3f);
    EXPECT_FALSE(again.Load(audio, "sound/missing.json")) << "no recipe, no clip";
}
