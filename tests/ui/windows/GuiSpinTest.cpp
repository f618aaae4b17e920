// The window manager as the spin controller's window manager (ISlotGui) in a machine scene
// of the 3x3 test machine: a banner the spin shows holds the rest of the spin until it has
// closed.
#include <gtest/gtest.h>
#include "support/TestMachine.h"

#include "platform/ui/Canvas.h"
#include "support/WindowFixture.h"
#include "ui/windows/GuiController.h"

namespace machinetest {
namespace {

struct SpinWorld : windowtest::WindowWorld {
    testsupport::TempDir dir;
    MachineFile machine = TestMachine();
    Zorvan::MachineScene scene;
    GuiController* gui = nullptr;

    SpinWorld() {
        engine.SetPrefs(Goldrift::OpenSqlitePrefs(dir.File("prefs.db")));
        SlotPlayerSettings settings;
        settings.minWin = 1; // every paying spin is a big win
        scene = BuildMachineScene(engine, machine, settings);
        gui = &popupLayer->AddComponent<GuiController>();
        gui->popup = popupLayer->GetComponent<Goldrift::Canvas>();
        gui->BigWinTemplate = MakeTemplate("BigWin", windowtest::Fades()).Handle();
        gui->MaxiJackpotTemplate = MakeTemplate("MaxiJackpot", windowtest::Fades()).Handle();
        c().guiController = gui;
        Frames(1);
    }
    SlotController& c() { return *scene.controller; }
    SlotPlayer& Player() { return *SlotPlayer::Instance(engine); }
    // Frames until `done`, at most `seconds`; false when it never held.
    bool RunUntil(const std::function<bool()>& done, float seconds = 30.0f) {
        for (float t = 0; t < seconds; t += 1.0f / 60.0f) {
            if (done()) return true;
            Frames(1);
        }
        return done();
    }
    bool Shows(const char* window) { return Goldrift::FindActiveObject(engine, window) != nullptr; }
};

// The spin makes the big-win banner and asks for open windows in the same frame: the level
// progress comes only once the banner has gone.
TEST(GuiSpin, TheBigWinBannerHoldsTheLevelProgressUntilItHasClosed) {
    SpinWorld w;
    w.Player().SetCoinsCount(500);
    StopAt(w.c(), kLineWins);
    const float before = w.Player().LevelProgress();
    w.c().SpinPress();
    ASSERT_TRUE(w.RunUntil([&] { return w.Shows("BigWin"); }));
    EXPECT_EQ(w.Player().LevelProgress(), before) << "not in the frame the banner was made";
    w.Seconds(2.5f);
    EXPECT_TRUE(w.Shows("BigWin"));
    EXPECT_EQ(w.Player().LevelProgress(), before) << "no progress while the banner shows";
    ASSERT_TRUE(w.RunUntil([&] { return w.Player().LevelProgress() != before; }, 5.0f));
    EXPECT_FALSE(w.Shows("BigWin")) << "the banner was gone before the progress came";
    EXPECT_TRUE(w.gui->HasNoPopUp());
    ASSERT_TRUE(w.RunUntil([&] { return !w.c().slotsRunned; }, 5.0f));
}

// Outside auto-play a jackpot banner stays until the player closes it; the spin waits.
TEST(GuiSpin, AJackpotBannerWithoutATimeHoldsTheSpinUntilItsCloseButton) {
    SpinWorld w;
    w.Player().SetCoinsCount(500);
    w.Player().SetMaxiJackPotCount(100);
    StopAt(w.c(), kSevens);
    w.c().SpinPress();
    ASSERT_TRUE(w.RunUntil([&] { return w.Shows("MaxiJackpot"); }));
    w.Seconds(8.0f);
    EXPECT_TRUE(w.c().slotsRunned);
    EXPECT_TRUE(w.Shows("MaxiJackpot"));
    ASSERT_TRUE(w.Tap("CloseButton"));
    ASSERT_TRUE(w.RunUntil([&] { return !w.c().slotsRunned; }, 10.0f));
    EXPECT_FALSE(w.Shows("MaxiJackpot"));
    EXPECT_EQ(w.Player().MaxiJackPot(), 5) << "paid, then regrown by the spin";
}

} // namespace
} // namespace machinetest
