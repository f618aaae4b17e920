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
        gui->MegaWinTemplate = MakeTemplate("MegaWin", windowtest::Fades()).Handle();
        gui->EpicWinTemplate = MakeTemplate("EpicWin", windowtest::Fades()).Handle();
        gui->FreeSpinsTemplate = MakeTemplate("FreeSpinsWindow", windowtest::Fades()).Handle();
        gui->FreeSpinsSummaryTemplate = MakeTemplate("FreeSpinsSummary", windowtest::Fades()).Handle();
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
    // The message window of that root name shown now, or null.
    WarningMessController* Window(const char* window) {
        Goldrift::SceneObject* o = Goldrift::FindActiveObject(engine, window);
        return o ? o->GetComponent<WarningMessController>() : nullptr;
    }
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

namespace machinetest {
namespace {

// The tier only picks the banner: a line win of 30 at a MEGA WIN threshold of 20 shows the
// MEGA WIN banner (not the big win's) and pays what it paid before.
TEST(GuiSpin, AWinAtTheMegaThresholdShowsTheMegaBannerAndPaysTheSame) {
    struct Case {
        int megaWin, epicWin;
        const char* shown;
    };
    for (const Case c : {Case{31, 100, "BigWin"}, Case{30, 100, "MegaWin"}, Case{20, 30, "EpicWin"}}) {
        SCOPED_TRACE(c.shown);
        SpinWorld w;
        w.Player().megaWin = c.megaWin;
        w.Player().epicWin = c.epicWin;
        w.Player().SetCoinsCount(500);
        StopAt(w.c(), kLineWins);
        w.c().SpinPress();
        ASSERT_TRUE(w.RunUntil([&] { return !w.gui->HasNoPopUp(); }));
        for (const char* banner : {"BigWin", "MegaWin", "EpicWin"})
            EXPECT_EQ(w.Shows(banner), std::string(banner) == c.shown) << banner;
        ASSERT_TRUE(w.RunUntil([&] { return !w.c().slotsRunned; }));
        EXPECT_EQ(w.Player().Coins(), 500 - w.Player().TotalBet() + 30);
    }
}

// Free spins won are announced with their number once the win's banner has gone; after the
// last of them a summary says how many were played and what they won, which is what the
// balance gained, and the spin waits for it.
TEST(GuiSpin, FreeSpinsAreAnnouncedAndSummedUpAfterTheLast) {
    SpinWorld w;
    w.Player().SetCoinsCount(500);
    StopAt(w.c(), kScatters); // 4 coins and 2 free spins
    w.c().SpinPress();
    ASSERT_TRUE(w.RunUntil([&] { return w.Shows("FreeSpinsWindow"); }));
    EXPECT_FALSE(w.Shows("BigWin")) << "one window at a time";
    EXPECT_EQ(w.Window("FreeSpinsWindow")->Caption(), "FREE SPINS");
    EXPECT_EQ(w.Window("FreeSpinsWindow")->Message(), "2");
    EXPECT_EQ(w.Player().FreeSpins(), 2);
    const int before = w.Player().Coins();
    StopAt(w.c(), kLineWins); // each free spin pays 30
    ASSERT_TRUE(w.RunUntil([&] { return w.Shows("FreeSpinsSummary"); }, 60.0f));
    EXPECT_EQ(w.Player().FreeSpins(), 0);
    EXPECT_EQ(w.Window("FreeSpinsSummary")->Caption(), "2 FREE SPINS PLAYED");
    EXPECT_EQ(w.Window("FreeSpinsSummary")->Message(), "60");
    EXPECT_EQ(w.Player().Coins() - before, 60);
    EXPECT_TRUE(w.c().slotsRunned) << "the last free spin waits for its summary";
    ASSERT_TRUE(w.Tap("CloseButton"));
    ASSERT_TRUE(w.RunUntil([&] { return !w.c().slotsRunned; }, 10.0f));
    // A paid spin afterwards starts no new summary.
    w.Seconds(3.0f);
    w.c().SpinPress();
    ASSERT_TRUE(w.RunUntil([&] { return !w.c().SpinRoutineRunning(); }, 30.0f));
    EXPECT_FALSE(w.Shows("FreeSpinsSummary"));
    EXPECT_FALSE(w.Shows("FreeSpinsWindow"));
}

// A free spin that loses still ends the run with its summary.
TEST(GuiSpin, ALosingLastFreeSpinEndsTheRunWithItsSummary) {
    SpinWorld w;
    w.Player().SetCoinsCount(500);
    w.Player().SetFreeSpinsCount(1);
    StopAt(w.c(), kLose);
    w.c().SpinPress();
    ASSERT_TRUE(w.RunUntil([&] { return w.Shows("FreeSpinsSummary"); }));
    EXPECT_EQ(w.Window("FreeSpinsSummary")->Caption(), "1 FREE SPIN PLAYED");
    EXPECT_EQ(w.Window("FreeSpinsSummary")->Message(), "0");
    EXPECT_EQ(w.Player().Coins(), 500) << "a free spin costs nothing";
    ASSERT_TRUE(w.RunUntil([&] { return !w.Shows("FreeSpinsSummary"); }, 6.0f)) << "it closes by itself";
    ASSERT_TRUE(w.RunUntil([&] { return !w.c().slotsRunned; }, 2.0f));
}

} // namespace
} // namespace machinetest
