/*
 * Feeds raw key and pointer events into an InputState and reads back what a game would poll.
 * BeginFrame marks the frame boundary: a key's down edge and a touch's Began or Moved phase give
 * way there, while held state carries over. Order matters, since an event fed before that call
 * belongs to the old frame.
 */
#include <gtest/gtest.h>

#include "platform/input/Input.h"

using namespace Goldrift;

TEST(InputState, KeysAreDownForOneFrameAndHeldUntilReleased) {
    InputState in;
    in.Feed(KeyInput{KeyName("Space"), true});
    EXPECT_TRUE(in.GetKeyDown("space"));
    EXPECT_TRUE(in.GetKey("SPACE"));
    in.BeginFrame();
    EXPECT_FALSE(in.GetKeyDown("space"));
    EXPECT_TRUE(in.GetKey("space"));
    in.Feed(KeyInput{KeyName("space"), false});
    EXPECT_TRUE(in.GetKeyUp("space"));
    EXPECT_FALSE(in.GetKey("space"));
    EXPECT_FALSE(in.GetKey("escape"));
}

TEST(InputState, ManyDistinctKeysReuseIdleRecords) {
    InputState in;
    for (int i = 0; i < 100; ++i) {
        std::string name = "k" + std::to_string(i);
        in.Feed(KeyInput{KeyName(name), true});
        in.Feed(KeyInput{KeyName(name), false});
        in.BeginFrame();
    }
    // After a hundred names, each pressed and released within one frame, a new key must still
    // register.
    in.Feed(KeyInput{KeyName("return"), true});
    EXPECT_TRUE(in.GetKeyDown("return"));
}

TEST(InputState, TouchesFollowTheirPhasesAndMouseStaysApart) {
    InputState in;
    in.Feed(PointerInput{PointerPhase::Down, 0, {10, 10}});
    in.Feed(PointerInput{PointerPhase::Down, kMousePointerId, {5, 5}});
    ASSERT_EQ(in.Touches().size(), 1u);
    EXPECT_EQ(in.Touches()[0].phase, TouchPhase::Began);
    EXPECT_TRUE(in.MouseHeld());
    in.BeginFrame();
    EXPECT_EQ(in.Touches()[0].phase, TouchPhase::Stationary);
    in.Feed(PointerInput{PointerPhase::Move, 0, {13, 6}});
    EXPECT_EQ(in.Touches()[0].phase, TouchPhase::Moved);
    // From (10, 10) to (13, 6).
    EXPECT_EQ(in.Touches()[0].deltaPosition, glm::vec2(3, -4));
    in.BeginFrame();
    in.Feed(PointerInput{PointerPhase::Up, 0, {13, 6}});
    EXPECT_EQ(in.Touches()[0].phase, TouchPhase::Ended);
    // An ended touch stays listed until here, so that the frame can still see its Ended phase.
    in.BeginFrame();
    EXPECT_TRUE(in.Touches().empty());
}
