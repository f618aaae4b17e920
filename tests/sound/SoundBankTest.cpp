// The sound bank renders a recipe that has no WAV or whose WAV was rendered from another text
// or synthesiser, and only then; renders running at once never show a reader half a clip.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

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

    // A WAV of the same text is kept as it is, even when the recipe is the newer file (a copied
    // data folder): mark the WAV and see the mark survive.
    const auto stamp = fs::last_write_time(wav) - std::chrono::hours(1);
    fs::last_write_time(wav, stamp);
    fs::last_write_time(recipe, stamp + std::chrono::minutes(30));
    EXPECT_FALSE(Zorvan::WavIsStale(recipe.string(), wav));
    EXPECT_EQ(Zorvan::SoundBank(dir.File("data"), out).Wav("sound/click.json"), wav);
    EXPECT_EQ(fs::last_write_time(wav), stamp);

    // An edited recipe is rendered again at the next start.
    {
        std::ifstream in(recipe);
        std::string text((std::istreambuf_iterator<char>(in)), {});
        text.replace(text.find("\"peak\""), 6, "\"peak\": 0.3, \"unused\"");
        std::ofstream(recipe, std::ios::trunc) << text;
    }
    EXPECT_TRUE(Zorvan::WavIsStale(recipe.string(), wav));
    Zorvan::SoundBank again(dir.File("data"), out);
    Goldrift::RecordingAudio audio;
    const Goldrift::AudioClip clip = again.Load(audio, "sound/click.json");
    EXPECT_FALSE(Zorvan::WavIsStale(recipe.string(), wav));
    EXPECT_NEAR(clip.length, float(data.Frames()) / 44100.0f, 1e-3f);

    // So is the clip of an older synthesiser, and a missing one.
    std::string key = Zorvan::RenderKey(recipe.string()), error;
    key.replace(0, key.find(" recipe"), "synth 0");
    ASSERT_TRUE(Goldrift::WriteWav(wav, data.samples, data.rate, data.channels, error, key));
    EXPECT_TRUE(Zorvan::WavIsStale(recipe.string(), wav));
    EXPECT_TRUE(Zorvan::WavIsStale(recipe.string(), out + "/none.wav"));
    EXPECT_FALSE(again.Load(audio, "sound/missing.json")) << "no recipe, no clip";
}

// Games started at once on one sound folder: while some render a clip into it, another reads
// it. A reader finds the last whole WAV or none, never one being written, and every render
// lands.
TEST(SoundBank, ClipsRenderedAtOnceIntoOneFolderAreNeverSeenHalfWritten) {
    testsupport::TempDir dir;
    const std::string recipe = std::string(GOLDRIFT_SOURCE_DIR) + "/data/sound/big_win.json";
    const std::string wav = dir.File("sound/big_win.wav");
    std::string error;
    ASSERT_TRUE(Zorvan::RenderRecipeFile(recipe, dir.File("whole.wav"), error)) << error;
    Goldrift::WavData whole;
    ASSERT_TRUE(Goldrift::ReadWav(dir.File("whole.wav"), whole));

    std::atomic<bool> rendering{true};
    std::atomic<int> failedRenders{0}, reads{0}, brokenReads{0};
    std::thread reader([&] {
        while (rendering.load()) {
            if (!fs::exists(wav)) continue;
            Goldrift::WavData seen;
            ++reads;
            if (!Goldrift::ReadWav(wav, seen) || seen.samples.size() != whole.samples.size()) ++brokenReads;
        }
    });
    std::vector<std::thread> writers;
    for (int w = 0; w < 4; ++w)
        writers.emplace_back([&] {
            for (int i = 0; i < 6; ++i) {
                std::string why;
                if (!Zorvan::RenderRecipeFile(recipe, wav, why)) ++failedRenders;
            }
        });
    for (std::thread& t : writers) t.join();
    rendering = false;
    reader.join();
    EXPECT_EQ(failedRenders.load(), 0);
    EXPECT_GT(reads.load(), 0);
    EXPECT_EQ(brokenReads.load(), 0) << "of " << reads.load() << " reads";
    // Nothing is left behind but the clip itself.
    std::vector<std::string> left;
    for (const auto& e : fs::directory_iterator(dir.Path() / "sound")) left.push_back(e.path().filename().string());
    EXPECT_EQ(left, std::vector<std::string>{"big_win.wav"});
}

// Without a sound folder (the browser's case) every clip is made in memory, both sides of it,
// and no file is written.
TEST(SoundBank, WithoutAFolderMakesTheClipInMemory) {
    testsupport::TempDir dir;
    fs::create_directories(dir.Path() / "data/sound");
    fs::copy_file(std::string(GOLDRIFT_SOURCE_DIR) + "/data/sound/reel_stop.json",
                  dir.Path() / "data/sound/reel_stop.json");
    Zorvan::SoundBank onDisk(dir.File("data"), dir.File("sound"));
    Goldrift::WavData wav;
    ASSERT_TRUE(Goldrift::ReadWav(onDisk.Wav("sound/reel_stop.json"), wav));
    EXPECT_EQ(wav.channels, 2);

    Zorvan::SoundBank inMemory(dir.File("data"), "");
    EXPECT_EQ(inMemory.Wav("sound/reel_stop.json"), "");
    Goldrift::RecordingAudio audio;
    const Goldrift::AudioClip clip = inMemory.Load(audio, "sound/reel_stop.json");
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip.name, "reel_stop");
    EXPECT_NEAR(clip.length, float(wav.Frames()) / float(wav.rate), 1e-4f) << "frames, not samples of both sides";
    std::vector<std::string> files;
    for (const auto& e : fs::recursive_directory_iterator(dir.Path())) files.push_back(e.path().filename().string());
    std::sort(files.begin(), files.end());
    EXPECT_EQ(files, (std::vector<std::string>{"data", "reel_stop.json", "reel_stop.wav", "sound", "sound"}));
}
