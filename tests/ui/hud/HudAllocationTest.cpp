// The machine screen allocates nothing per frame once warm: with its HUD, windows and layout
// on the real frame host, neither at rest nor while the reels turn.
#include <gtest/gtest.h>

#include "support/CountingNew.h"
#include "support/HudFixture.h"

using testsupport::countingnew::allocations;
using testsupport::countingnew::counting;

namespace machinetest {
namespace {

TEST(HudAllocations, TheMachineScreenAllocatesNothingPerFrameAtRestOrWhileTheReelsTurn) {
    HudWorld w;
    w.renderer.SetRecording(false); // the test renderer's own record of the draw calls
    // Warm: a whole spin and its show, so pools, caches and text textures are made.
    w.Key("space");
    w.Seconds(6.0f);
    ASSERT_FALSE(w.c().slotsRunned);

    counting = true;
    allocations = 0;
    w.Frames(60);
    counting = false;
    EXPECT_EQ(allocations, 0u) << "at rest";

    w.Key("space");
    ASSERT_TRUE(w.c().slotsRunned);
    w.Frames(5); // the spin's first frames start the reels
    counting = true;
    allocations = 0;
    w.Frames(20);
    counting = false;
    EXPECT_TRUE(w.c().slotsRunned) << "still turning";
    EXPECT_EQ(allocations, 0u) << "while the reels turn";
}

} // namespace
} // namespace machinetest
