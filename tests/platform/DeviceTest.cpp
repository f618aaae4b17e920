#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "platform/Device.h"
#include "platform/audio/RecordingAudio.h"
#include "support/TempDir.h"

using namespace Goldrift;
namespace fs = std::filesystem;

TEST(OpenUrl, AcceptsOnlyWebAndMailLinks) {
    for (const char* ok : {"https://example.com/x?y=1&z=2", "HTTP://example.com", "mailto:a@b.c"})
        EXPECT_TRUE(IsOpenableUrl(ok)) << ok;
    // Words that start with a dash would be read as options by an opener, so they are refused
    // along with other schemes, a bare scheme and a line break.
    for (const char* bad : {"", "example.com", "--help", "-e https://x", "file:///etc/passwd", "javascript:alert(1)",
                            "https:", "https://x\nrm", "ftp://x"})
        EXPECT_FALSE(IsOpenableUrl(bad)) << bad;
    HeadlessDevice d;
    // A refused link must leave no trace: the list below holds only the accepted one.
    EXPECT_FALSE(d.OpenUrl("--version"));
    EXPECT_TRUE(d.OpenUrl("https://example.com"));
    EXPECT_EQ(d.openedUrls, std::vector<std::string>{"https://example.com"});
}

TEST(OpenUrl, PassesTheLinkAsOneArgumentWithoutAShell) {
    testsupport::TempDir temp;
    const fs::path& dir = temp.Path();
    fs::path opener = dir / "opener", out = dir / "args";
    {
        std::ofstream s(opener);
        // The script prints each argument on its own line into a .part file and renames it at the
        // end, so once `args` exists it is complete.
        s << "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > '" << out.string() << ".part'\nmv '"
          << out.string() << ".part' '" << out.string() << "'\n";
    }
    fs::permissions(opener, fs::perms::owner_all);
    // Shell syntax in the link must arrive as plain text in a single argument.
    std::string link = "https://example.com/a b;touch " + (dir / "pwned").string() + "&$(id)";
    ASSERT_TRUE(OpenUrlWithSystemOpener(link, opener.string()));
    // The script may still be running when the call returns, so poll for at most 200 x 10 ms = 2
    // s.
    for (int i = 0; i < 200 && !fs::exists(out); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    std::ifstream in(out);
    std::string line, all;
    int lines = 0;
    while (std::getline(in, line)) {
        all = line;
        ++lines;
    }
    EXPECT_EQ(lines, 1);
    EXPECT_EQ(all, link);
    EXPECT_FALSE(fs::exists(dir / "pwned"));
    EXPECT_FALSE(OpenUrlWithSystemOpener("-x", opener.string()));
}

TEST(RecordingAudio, RecordsPlaysAndEndsVoicesAfterTheirLength) {
    FrameClock clock;
    RecordingAudio audio(&clock);
    std::vector<float> samples(22050, 0.0f); // half a second at 44.1 kHz
    AudioClip beep = audio.CreateClip("beep", samples, 44100);
    EXPECT_FLOAT_EQ(beep.length, 0.5f);
    VoiceId once = audio.Play(beep, 0.7f, false);
    VoiceId loop = audio.Play(beep, 1.0f, true);
    EXPECT_TRUE(audio.IsPlaying(once));
    // 0.6 s is past the clip's 0.5 s, which ends the single play; the looping voice goes on until
    // Stop.
    clock.Advance(0.6f);
    EXPECT_FALSE(audio.IsPlaying(once));
    EXPECT_TRUE(audio.IsPlaying(loop));
    audio.SetVolume(loop, 0.25f);
    EXPECT_FLOAT_EQ(audio.VoiceVolume(loop), 0.25f);
    audio.Stop(loop);
    EXPECT_FALSE(audio.IsPlaying(loop));
    // The record keeps both plays although neither voice sounds any more.
    ASSERT_EQ(audio.Played().size(), 2u);
    EXPECT_EQ(audio.Played()[0].clip, "beep");
    EXPECT_FLOAT_EQ(audio.Played()[0].volume, 0.7f);
    EXPECT_TRUE(audio.Played()[1].loop);
    EXPECT_EQ(audio.Play(AudioClip{}, 1, false), 0u); // no clip, no voice
}

TEST(RecordingAudio, TakesTheLengthOfWavFiles) {
    testsupport::TempDir temp;
    const std::string wav = temp.File("clip.wav");
    {
        // 8000 Hz mono 16-bit, with a LIST chunk before the data to be skipped.
        std::ofstream f(wav, std::ios::binary);
        // WAV numbers are little-endian, so the lowest byte goes first whatever the host's byte
        // order.
        auto u32 = [&](uint32_t v) {
            for (int i = 0; i < 4; ++i) f.put(char((v >> (8 * i)) & 0xff));
        };
        auto u16 = [&](uint16_t v) {
            f.put(char(v & 0xff));
            f.put(char(v >> 8));
        };
        uint32_t dataBytes = 8000 * 2 * 3 / 2; // 1.5 s
        f.write("RIFF", 4);
        // The RIFF size counts all that follows it: 4 for WAVE, 24 for the fmt chunk, 12 for LIST
        // with its pad byte, 8 for the data header and 24000 bytes of samples.
        u32(4 + 24 + 12 + 8 + dataBytes);
        f.write("WAVE", 4);
        f.write("fmt ", 4);
        u32(16);
        u16(1);
        u16(1);
        u32(8000);
        u32(16000);
        u16(2);
        u16(16);
        f.write("LIST", 4);
        // The odd size 3 leaves out the pad byte written after "abc"; a reader that steps by the
        // size alone lands one byte short of the data chunk.
        u32(3);
        f.write("abc", 3);
        f.put(0);
        f.write("data", 4);
        u32(dataBytes);
        for (uint32_t i = 0; i < dataBytes; ++i) f.put(0);
    }
    RecordingAudio audio;
    AudioClip clip = audio.LoadClip(wav);
    EXPECT_NEAR(clip.length, 1.5f, 1e-4);
    EXPECT_EQ(audio.LoadClip(wav).id, clip.id); // loaded once
    EXPECT_FALSE(WavLength("/nonexistent.wav"));
}
