/*
 * Checks AudioSource against a recording audio device, which lists the sounds started and counts
 * the stops. Time moves forward through the fixture, so a clip ends when enough game time has
 * passed, with no real sound played.
 */
#include <gtest/gtest.h>

#include "platform/audio/AudioSource.h"
#include "support/SceneFixture.h"

using namespace Goldrift;
using Goldrift::Testing::SceneFixture;

namespace {
AudioClip Beep(RecordingAudio& audio, float seconds) {
    // Silence is enough, since length is what counts: 0.5 seconds at 8000 samples a second makes
    // 4000 samples.
    std::vector<float> samples(size_t(seconds * 8000), 0.0f);
    return audio.CreateClip("beep", samples, 8000);
}
} // namespace

TEST(AudioSource, PlaysStopsAndReportsItsClip) {
    SceneFixture f;
    SceneObject& o = f.engine.CreateObject("Speaker");
    auto& src = o.AddComponent<AudioSource>();
    EXPECT_FALSE(src.isPlaying());
    src.Play(); // no clip: nothing
    EXPECT_TRUE(f.audio.Played().empty());
    src.clip = Beep(f.audio, 0.5f);
    src.volume = 0.6f;
    src.Play();
    ASSERT_EQ(f.audio.Played().size(), 1u);
    EXPECT_FLOAT_EQ(f.audio.Played()[0].volume, 0.6f);
    EXPECT_TRUE(src.isPlaying());
    f.Seconds(0.6f);
    EXPECT_FALSE(src.isPlaying());
    src.loop = true;
    src.Play();
    // Four times the clip's length, so it would have ended without the loop.
    f.Seconds(2);
    EXPECT_TRUE(src.isPlaying());
    src.Stop();
    EXPECT_FALSE(src.isPlaying());
}

TEST(AudioSource, VolumeChangesReachThePlayingSoundAndDisablingStopsIt) {
    SceneFixture f;
    auto& src = f.engine.CreateObject("Music").AddComponent<AudioSource>();
    src.clip = Beep(f.audio, 1.0f);
    src.loop = true;
    src.Play();
    src.volume = 0.2f;
    // The new volume reaches the playing voice during a frame, without a second Play.
    f.Frames(1);
    ASSERT_EQ(f.audio.Played().size(), 1u);
    // The voice itself was re-levelled: find it through the recorder.
    bool levelled = false;
    for (VoiceId v = 1; v < 5; ++v) levelled |= f.audio.VoiceVolume(v) == 0.2f;
    EXPECT_TRUE(levelled);
    src.SetEnabled(false);
    EXPECT_FALSE(src.isPlaying());
    EXPECT_EQ(f.audio.StopCount(), 1u);
}

TEST(AudioSource, OneShotsAtAPointRemoveTheirObjectWhenDone) {
    SceneFixture f;
    AudioClip clip = Beep(f.audio, 0.25f);
    AudioSource::PlayClipAtPoint(f.engine, clip, {1, 2, 0}, 0.5f);
    SceneObject* o = f.engine.Find("One shot audio");
    ASSERT_NE(o, nullptr);
    EXPECT_EQ(o->transform().Position(), glm::vec3(1, 2, 0));
    ObjectHandle h = o->Handle();
    // Twice the clip's length, leaving time for the object to be removed after the sound ends.
    f.Seconds(0.5f);
    EXPECT_FALSE(h.Get());
    ASSERT_EQ(f.audio.Played().size(), 1u);
    EXPECT_FLOAT_EQ(f.audio.Played()[0].volume, 0.5f);
}
