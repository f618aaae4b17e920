// The animation player on the headless engine: keys sampled over game time, events once per
// pass, speed and enable.
#include <gtest/gtest.h>

#include "platform/anim/AnimationPlayer.h"
#include "support/SceneFixture.h"

using namespace Goldrift;
using Goldrift::Testing::SceneFixture;

TEST(AnimationPlayer, SamplesKeysRunsEventsOncePerPassAndFollowsSpeedAndEnable) {
    SceneFixture w;
    SceneObject& o = w.engine.CreateObject("Pointer");
    auto& anim = o.AddComponent<AnimationPlayer>();
    int ticks = 0;
    anim.clip.length = 1.0f;
    anim.clip.tracks.push_back({AnimatedProperty::RotationZ, {{0, 0}, {0.5f, 30}, {1, 0}}});
    anim.clip.events.push_back({0.5f, [&] { ++ticks; }});
    w.Seconds(0.25f);
    // A quarter second is halfway to the key of 30 degrees at 0.5.
    EXPECT_NEAR(o.transform().localEulerAngles().z, 15, 0.5);
    // Time runs from 0.25 to 2.25 and passes the event at 0.5 and 1.5. At double speed the next
    // second reaches 4.25, passing 2.5 and 3.5.
    w.Seconds(2.0f);
    EXPECT_EQ(ticks, 2);
    anim.speed = 2;
    w.Seconds(1.0f);
    EXPECT_EQ(ticks, 4);
    anim.SetEnabled(false);
    float t = anim.Time();
    w.Seconds(1.0f);
    EXPECT_EQ(anim.Time(), t);
    EXPECT_EQ(ticks, 4);
    // Times before the first key give that key's value.
    EXPECT_FLOAT_EQ(SampleTrack(anim.clip.tracks[0], -1), 0);
    EXPECT_FLOAT_EQ(SampleTrack(anim.clip.tracks[0], 0.75f), 15);
}
