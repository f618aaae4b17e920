// The machine screen's HUD on a real machine scene and frame host: its labels follow the
// player, the win counts up, the level bar moves, its buttons change lines, bets and
// automatic spins, the spin controller switches its buttons, and a level-up pays its reward
// through the congratulation window, once, on yes.
#include <gtest/gtest.h>

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "lines/LinesController.h"
#include "platform/ui/Button.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "support/SceneFixture.h"
#include "support/TestMachine.h"
#include "ui/hud/SlotMenuController.h"
#include "ui/hud/StartButtonBehavior.h"
#include "ui/windows/GuiController.h"
#include "ui/windows/WindowTemplates.h"

namespace machinetest {
namespace {

using Goldrift::Button;
using Goldrift::Text;

// The test machine with a HUD whose labels and buttons are plain objects on a canvas.
struct MenuWorld : Goldrift::Testing::SceneFixture {
    testsupport::TempDir dir;
    MachineFile machine = TestMachine();
    Zorvan::MachineScene scene;
    // Not owned here: the component belongs to the canvas object. A test that destroys that object
    // must also clear this pointer.
    SlotMenuController* hud = nullptr;

    // Builds the machine scene first, then a canvas whose labels are handed to the HUD field by
    // field. The last step runs one frame, so each test body starts with a HUD that has already
    // filled its labels, for example "10 20 1000" for the pools.
    MenuWorld() {
        // The store is a file in this world's own temporary directory, and it is set before the
        // scene is built, so no test starts from the coins or bets another one left.
        engine.SetPrefs(Goldrift::OpenSqlitePrefs(dir.File("prefs.db")));
        scene = BuildMachineScene(engine, machine, SlotPlayerSettings{});
        StopAt(*scene.controller, kLose);
        Goldrift::SceneObject& canvas = MakeCanvas(1, "HudCanvas");
        hud = &canvas.AddComponent<SlotMenuController>();
        hud->linesController = scene.lines;
        // A count of one second gives the win test its timing: half a second is midway, 1.1
        // seconds is past the end.
        hud->winCoinsTweenTime = 1.0f;
        auto label = [&](const char* name) {
            Goldrift::SceneObject& o = MakeImage(canvas, name, {0, 0}, {10, 10});
            return Goldrift::Handle<Text>(&o.AddComponent<Text>());
        };
        hud->BalanceSumText = label("Balance");
        hud->LineBetSumText = label("LineBet");
        hud->TotalBetSumText = label("TotalBet");
        hud->LinesCountText = label("Lines");
        hud->AutoSpinsCountText = label("AutoSpins");
        hud->FreeSpinText = label("FreeSpinCaption");
        hud->FreeSpinCountText = label("FreeSpins");
        hud->InfoText = label("Info");
        hud->LevelNumberText = label("Level");
        hud->MiniJackpotSumText = label("Mini");
        hud->MaxiJackpotSumText = label("Maxi");
        hud->MegaJackpotSumText = label("Mega");
        Goldrift::SceneObject& bar = MakeImage(canvas, "LevelBar", {0, 0}, {100, 10});
        hud->levelSlider = bar.GetComponent<Goldrift::Image>();
        // The object names matter as much as the pointers, because tests press and look up these
        // buttons by name.
        Goldrift::SceneObject& spin = MakeImage(canvas, "SpinButton", {1100, 20}, {150, 150});
        hud->spinButton = &spin.AddComponent<Button>();
        spin.AddComponent<StartButtonBehavior>();
        // No HUD field is given this button; the spin test finds it by name to see whether it gets
        // dimmed.
        MakeImage(canvas, "LinesPlusButton", {20, 20}, {80, 40}).AddComponent<Button>();
        Frames(1);
    }
    SlotController& c() { return *scene.controller; }
    // Dereferenced unchecked, so it may be called only once the scene has been built and the
    // player exists.
    SlotPlayer& Player() { return *SlotPlayer::Instance(engine); }
    // An unset handle yields "(none)", so a comparison fails with a readable message instead of
    // crashing.
    static std::string TextOf(const Goldrift::Handle<Text>& t) { return t ? t->text : "(none)"; }
};

// No frame runs between the setters and the checks, so each label must be updated within the
// setter's own call. The total of 12 is the line bet of 4 times the 3 lines selected from the
// start.
TEST(SlotMenu, LabelsFollowThePlayer) {
    MenuWorld w;
    w.Player().SetCoinsCount(1234);
    w.Player().SetLineBet(4);
    w.Player().SetAutoSpinsCount(25);
    w.Player().SetMaxiJackPotCount(777);
    w.Player().SetFreeSpinsCount(3);
    EXPECT_EQ(MenuWorld::TextOf(w.hud->BalanceSumText), "1234");
    EXPECT_EQ(MenuWorld::TextOf(w.hud->LineBetSumText), "4");
    EXPECT_EQ(MenuWorld::TextOf(w.hud->TotalBetSumText), "12");
    EXPECT_EQ(MenuWorld::TextOf(w.hud->LinesCountText), "3");
    EXPECT_EQ(MenuWorld::TextOf(w.hud->AutoSpinsCountText), "25");
    EXPECT_EQ(MenuWorld::TextOf(w.hud->MaxiJackpotSumText), "777");
    EXPECT_EQ(MenuWorld::TextOf(w.hud->FreeSpinCountText), "3");
    EXPECT_TRUE(w.hud->FreeSpinText->sceneObject().ActiveSelf());
    // At zero the count is emptied rather than shown as "0", and its caption object is switched
    // off.
    w.Player().SetFreeSpinsCount(0);
    EXPECT_EQ(MenuWorld::TextOf(w.hud->FreeSpinCountText), "");
    EXPECT_FALSE(w.hud->FreeSpinText->sceneObject().ActiveSelf());
}

// Each pool's label shows its own pool, from the start and after every change.
TEST(SlotMenu, EachJackpotLabelFollowsItsOwnPool) {
    MenuWorld w;
    auto labels = [&] {
        return MenuWorld::TextOf(w.hud->MiniJackpotSumText) + " " + MenuWorld::TextOf(w.hud->MaxiJackpotSumText) + " " +
               MenuWorld::TextOf(w.hud->MegaJackpotSumText);
    };
    EXPECT_EQ(labels(), "10 20 1000");
    w.Player().SetJackPot(JackPotType::Mini, 11);
    // The mega pool starts at 1000, so adding 5 gives 1005, while the maxi label must stay at 20.
    w.Player().AddMegaJackPot(5);
    EXPECT_EQ(labels(), "11 20 1005");
    w.Player().SetJackPots({.mini = 1, .maxi = 2, .mega = 3});
    EXPECT_EQ(labels(), "1 2 3");
}

// The HUD listens to each of the player's events once, and a HUD that goes stops listening
// to every one of them; the player carries on without it.
TEST(SlotMenu, ADestroyedHudStopsListeningToThePlayer) {
    MenuWorld w;
    SlotPlayer& p = w.Player();
    // Functions rather than numbers, because every count is read twice: before the HUD goes and
    // after.
    const std::vector<std::function<std::size_t()>> counts = {
        [&] { return p.ChangeCoinsEvent.ListenerCount(); },
        [&] { return p.ChangeLevelEvent.ListenerCount(); },
        [&] { return p.ChangeLevelProgressEvent.ListenerCount(); },
        [&] { return p.ChangeFreeSpinsEvent.ListenerCount(); },
        [&] { return p.ChangeAutoSpinsEvent.ListenerCount(); },
        [&] { return p.ChangeTotalBetEvent.ListenerCount(); },
        [&] { return p.ChangeLineBetEvent.ListenerCount(); },
        [&] { return p.ChangeSelectedLinesEvent.ListenerCount(); },
        [&] { return p.ChangeMiniJackPotEvent.ListenerCount(); },
        [&] { return p.ChangeMaxiJackPotEvent.ListenerCount(); },
        [&] { return p.ChangeMegaJackPotEvent.ListenerCount(); },
    };
    std::vector<std::size_t> with;
    for (const auto& count : counts) with.push_back(count());
    // The second count is taken a frame after this call, so a removal deferred to the end of the
    // frame still passes.
    w.engine.Destroy(w.hud->sceneObject());
    w.hud = nullptr;
    w.Frames(1);
    // Compared with one less, not with zero, so other listeners may remain. An event the HUD never
    // joined fails too: 0 - 1 wraps to the largest size_t, which cannot equal the count of 0.
    for (std::size_t i = 0; i < counts.size(); ++i) EXPECT_EQ(counts[i](), with[i] - 1) << "event " << i;
    // Raises events after the HUD is gone; a listener left behind would be called here on a
    // destroyed component.
    p.SetCoinsCount(42);
    p.SetMegaJackPotCount(7);
    EXPECT_EQ(p.Coins(), 42);
}

TEST(SlotMenu, TheInformationLineCountsAWinUpFromTheAmountShownLast) {
    MenuWorld w;
    EXPECT_EQ(MenuWorld::TextOf(w.hud->InfoText), "GOLDRIFT");
    w.hud->SetWinInfo(100);
    w.Seconds(0.5f);
    const int halfway = std::stoi(w.hud->InfoText->text);
    // An even count would show 50 here; the wide band leaves room for easing and frame rounding.
    EXPECT_GT(halfway, 20);
    EXPECT_LT(halfway, 80);
    w.Seconds(0.6f);
    EXPECT_EQ(MenuWorld::TextOf(w.hud->InfoText), "100");
    w.hud->SetWinInfo(150); // the next win starts from 100
    w.Frames(1);
    // A count restarted from 0 would show only a small part of 150 after one frame and fail this
    // check.
    EXPECT_GE(std::stoi(w.hud->InfoText->text), 100);
    w.hud->SetWinInfo(0);
    EXPECT_EQ(w.hud->oldWinCoins, 0);
    EXPECT_EQ(MenuWorld::TextOf(w.hud->InfoText), "GOLDRIFT");
}

TEST(SlotMenu, TheLevelBarAnimatesUpAndJumpsDown) {
    MenuWorld w;
    w.Player().SetLevelProgress(40);
    w.Frames(1);
    EXPECT_LT(w.hud->levelSlider->fillAmount, 0.4f); // still moving
    w.Seconds(0.4f);
    EXPECT_FLOAT_EQ(w.hud->levelSlider->fillAmount, 0.4f);
    // No frame runs before the next check, so a drop must set the bar directly, without a tween.
    w.Player().SetLevelProgress(10); // lower: at once
    EXPECT_FLOAT_EQ(w.hud->levelSlider->fillAmount, 0.1f);
}

TEST(SlotMenu, ButtonsChangeLinesBetsAndAutomaticSpins) {
    MenuWorld w;
    w.hud->LinesMinus_Click();
    EXPECT_EQ(w.Player().SelectedLinesCount(), 2);
    w.hud->LineBetPlus_Click();
    EXPECT_EQ(w.Player().LineBet(), 2);
    w.hud->LineBetMinus_Click();
    w.hud->LineBetMinus_Click(); // not below the minimum
    EXPECT_EQ(w.Player().LineBet(), 1);
    // The starting count is read rather than assumed, so the checks hold whatever the default is.
    const int autoSpins = w.Player().AutoSpinCount();
    w.hud->AutoSpinPlus_Click();
    EXPECT_EQ(w.Player().AutoSpinCount(), autoSpins + 1);
    w.hud->AutoSpinMinus_Click();
    EXPECT_EQ(w.Player().AutoSpinCount(), autoSpins);
    w.hud->MaxBet_Click();
    EXPECT_EQ(w.Player().SelectedLinesCount(), 3);
    EXPECT_EQ(w.Player().LineBet(), w.Player().maxLineBet);
}

TEST(SlotMenu, TheSpinButtonSpinsAndTheControllerSwitchesTheButtons) {
    MenuWorld w;
    // Linked only in this test; through this pointer the controller reaches the HUD whose buttons
    // it switches.
    w.c().menuController = w.hud;
    ASSERT_TRUE(w.Tap("SpinButton"));
    EXPECT_TRUE(w.c().slotsRunned);
    const auto* plus = Goldrift::FindActiveObject(w.engine, "LinesPlusButton")->GetComponent<Button>();
    EXPECT_FALSE(plus->interactable); // dimmed while the reels turn
    w.Seconds(3.0f);
    ASSERT_FALSE(w.c().slotsRunned);
    EXPECT_TRUE(plus->interactable);
}

TEST(SlotMenu, AMachineOfEveryCombinationCountsWays) {
    MenuWorld w;
    w.scene.lines->createAllPossibleLines = true;
    // The flag was changed after the HUD had filled its labels, so the refresh is asked for
    // explicitly.
    w.hud->RefreshBetLines();
    EXPECT_EQ(MenuWorld::TextOf(w.hud->LinesCountText), "3 WAYS");
}

// A level gained offers its reward in the congratulation window; yes pays it, once.
TEST(SlotMenu, ALevelUpPaysItsRewardOnYesOnce) {
    MenuWorld w;
    Goldrift::SceneObject& guiObject = w.engine.CreateObject("GuiController");
    GuiController& gui = guiObject.AddComponent<GuiController>();
    BuildWindowTemplates(w.engine, gui);
    w.Frames(1);
    w.Player().SetCoinsCount(500);
    // Read before the level-up, so the final sum is checked against the reward as it stood when
    // the level was gained.
    const int reward = w.Player().levelUpReward;
    ASSERT_GT(reward, 0);
    w.Player().AddLevelProgress(100.0f); // the player announces the level-up to the HUD
    w.Seconds(1.0f);                     // the window has opened
    ASSERT_FALSE(gui.HasNoPopUp());
    EXPECT_EQ(w.Player().Coins(), 500); // nothing is paid before the answer
    ASSERT_TRUE(w.Tap("YesButton"));
    // The result is ignored, since the button may be gone by now. Were this tap to pay again, the
    // balance would end at 500 plus twice the reward.
    w.Tap("YesButton"); // a second tap meets a closing window, or none
    w.Seconds(1.0f);
    EXPECT_EQ(w.Player().Coins(), 500 + reward);
    EXPECT_TRUE(gui.HasNoPopUp());
}

TEST(SlotMenu, ALevelUpWithoutARewardOnlyRefreshesTheLevel) {
    MenuWorld w;
    Goldrift::SceneObject& guiObject = w.engine.CreateObject("GuiController");
    GuiController& gui = guiObject.AddComponent<GuiController>();
    // The windows are built although none should open, so their absence comes from the handler's
    // choice and not from missing templates.
    BuildWindowTemplates(w.engine, gui);
    w.Frames(1);
    // Each pair breaks one condition alone: no reward with its use allowed, then a reward of 100
    // with its use turned off.
    for (auto [reward, use] : {std::pair{0, true}, std::pair{100, false}}) {
        w.hud->ChangeLevelHandler(3, reward, use);
        w.Frames(2);
        EXPECT_TRUE(gui.HasNoPopUp()) << reward << " " << use;
    }
}

// Covers both sides of the boundary: the plural starts at 2, and zero takes the singular.
TEST(SlotMenu, MoneyNames) {
    EXPECT_EQ(SlotMenuController::GetMoneyName(0), "coin");
    EXPECT_EQ(SlotMenuController::GetMoneyName(1), "coin");
    EXPECT_EQ(SlotMenuController::GetMoneyName(2), "coins");
}

} // namespace
} // namespace machinetest
