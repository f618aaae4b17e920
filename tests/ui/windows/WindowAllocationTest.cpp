// Counts heap allocations while windows animate: once a window has been made and its
// animation started, a frame allocates nothing, whichever animation runs.
#include <gtest/gtest.h>

#include "support/CountingNew.h"
#include "support/WindowFixture.h"
#include "ui/windows/GuiController.h"

using testsupport::countingnew::allocations;
using testsupport::countingnew::counting;

namespace windowtest {
namespace {

TEST(WindowAllocations, AnimatingWindowsAllocateNothingPerFrame) {
    WindowWorld w;
    GuiController& gui = w.popupLayer->AddComponent<GuiController>();
    gui.popup = w.popupLayer->GetComponent<Canvas>();
    WindowOpions fade = Fades();
    fade.inFadeAnim.time = 5.0f;
    WindowOpions move(MoveAnim{Zorvan::Position::Center, 5.0f}, MoveAnim{});
    move.instantiatePosition = Zorvan::Position::LeftMiddleOut;
    WindowOpions scale(ScaleAnim{ScaleType::Top, 5.0f}, ScaleAnim{});
    scale.instantiatePosition = Zorvan::Position::Center;
    for (const WindowOpions& o : {fade, move, scale}) gui.ShowPopUp(&w.MakeTemplate("Window", o));
    w.renderer.SetRecording(false); // the test renderer's own record of the draw calls
    w.Frames(10);                   // warm: first steps, button tints, draw lists
    counting = true;
    allocations = 0;
    for (int i = 0; i < 60; ++i) {
        w.Frames(1);
        EXPECT_FALSE(gui.HasNoPopUp());
    }
    counting = false;
    EXPECT_EQ(allocations, 0u);
    const auto windows = w.engine.FindObjectsOfType<PopUpsController>();
    ASSERT_EQ(windows.size(), 3u);
    for (const PopUpsController* win : windows) EXPECT_FALSE(win->IsVisible()) << "still animating all along";
}

} // namespace
} // namespace windowtest
