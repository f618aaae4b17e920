// The stand-in HUD of a machine scene run by the real frame host: its numbers follow the
// player, its buttons change lines and bets and spin, Space spins, and the spin
// controller's refusals show as a message for 1.5 s.
#include <gmock/gmock.h>
#include "support/TestMachine.h"

#include "platform/Log.h"
#include "platform/host/GameHost.h"
#include "platform/ui/Button.h"
#include "support/SceneFixture.h"
#include "ui/hud/MachineHud.h"

namespace machinetest {
namespace {

struct HudWorld : Goldrift::Testing::SceneFixture {
    testsupport::TempDir dir;
    MachineFile machine = TestMachine();
    Zorvan::MachineScene scene;
    MachineHud* hud = nullptr;

    HudWorld() {
        engine.SetPrefs(Goldrift::OpenSqlitePrefs(dir.File("prefs.db")));
        SlotPlayerSettings settings;
        settings.saveData = true;
        scene = BuildMachineScene(engine, machine, settings);
        hud = &BuildMachineHud(engine, *scene.controller, scene.lines, machine.name);
        StopAt(*scene.controller, kLose);
        Frames(1);
    }
    SlotController& c() { return *scene.controller; }
    SlotPlayer& Player() { return *SlotPlayer::Instance(); }
    std::string TextOf(const Goldrift::Handle<Goldrift::Text>& text) { return text ? text->text : "(none)"; }
    void Click(const char* name) {
        Goldrift::SceneObject* o = Goldrift::FindActiveObject(engine, name);
        ASSERT_NE(o, nullptr) << name;
        const glm::vec2 at = Goldrift::ScreenPointOf(engine, *o);
        Down(at.x, at.y);
        Frames(1);
        Up(at.x, at.y);
        Frames(1);
    }
    void Key(const char* name) {
        host.Key({Goldrift::KeyName(name), true});
        Frames(1);
        host.Key({Goldrift::KeyName(name), false});
        Frames(1);
    }
};

class Hud : public ::testing::Test {
protected:
    HudWorld w;
};

TEST_F(Hud, ShowsThePlayersNumbers) {
    w.Player().SetCoinsCount(1234);
    w.Player().SetLineBet(4);
    EXPECT_EQ(w.TextOf(w.hud->balanceText), "1234");
    EXPECT_EQ(w.TextOf(w.hud->linesText), "3");
    EXPECT_EQ(w.TextOf(w.hud->lineBetText), "4");
    EXPECT_EQ(w.TextOf(w.hud->totalBetText), "12");
    EXPECT_EQ(w.TextOf(w.hud->winText), "0");
}

TEST_F(Hud, ButtonsChangeLinesAndBets) {
    w.Click("LinesMinusButton");
    EXPECT_EQ(w.Player().SelectedLinesCount(), 2);
    w.Click("LineBetPlusButton");
    w.Click("LineBetPlusButton");
    EXPECT_EQ(w.Player().LineBet(), 3);
    EXPECT_EQ(w.TextOf(w.hud->totalBetText), "6");
    w.Click("LineBetMinusButton");
    EXPECT_EQ(w.Player().LineBet(), 2);
    w.Click("MaxBetButton");
    EXPECT_EQ(w.Player().SelectedLinesCount(), 3);
    EXPECT_EQ(w.Player().LineBet(), w.Player().maxLineBet);
}

TEST_F(Hud, SpaceAndTheSpinButtonSpin) {
    w.Key("space");
    EXPECT_TRUE(w.c().slotsRunned);
    // Controls other than the spin button are off while the reels turn.
    EXPECT_FALSE(w.hud->linesPlus->interactable);
    w.Seconds(3.0f);
    ASSERT_FALSE(w.c().slotsRunned);
    EXPECT_TRUE(w.hud->linesPlus->interactable);
    w.Click("SpinButton");
    EXPECT_TRUE(w.c().slotsRunned);
    w.Seconds(3.0f);
    EXPECT_EQ(w.c().spinCount, 2u);
    EXPECT_EQ(w.TextOf(w.hud->balanceText), std::to_string(w.Player().Coins()));
}

TEST_F(Hud, ARefusalShowsItsTextForOneAndAHalfSeconds) {
    w.Player().SetCoinsCount(1);
    w.Click("AutoButton");
    EXPECT_EQ(w.hud->Message(), "You don't have enough credit.");
    EXPECT_FALSE(w.c().auto_);
    EXPECT_EQ(w.TextOf(w.hud->autoLabel), "AUTO");
    w.Seconds(1.3f);
    EXPECT_EQ(w.hud->Message(), "You don't have enough credit.");
    w.Seconds(0.3f);
    EXPECT_EQ(w.hud->Message(), "");
    EXPECT_FALSE(Goldrift::FindActiveObject(w.engine, "MessageBox"));
}

TEST_F(Hud, AutoPlaysUntilStopped) {
    w.Player().SetAutoSpinsCount(100);
    w.Click("AutoButton");
    EXPECT_EQ(w.TextOf(w.hud->autoLabel), "STOP");
    w.Seconds(6.0f);
    EXPECT_GE(w.c().spinCount, 2u);
    w.Click("AutoButton");
    const uint32_t spins = w.c().spinCount;
    w.Seconds(6.0f);
    // The spin under way ends; no other follows.
    EXPECT_EQ(w.c().spinCount, spins);
    EXPECT_FALSE(w.c().slotsRunned);
    EXPECT_EQ(w.TextOf(w.hud->autoLabel), "AUTO");
}

// Without the spin controller the spin and auto buttons do nothing, but say what is missing.
TEST_F(Hud, ASpinButtonWithoutItsControllerSaysWhatIsMissing) {
    w.engine.Destroy(w.c());
    w.Frames(1);
    for (const char* button : {"SpinButton", "AutoButton"}) {
        Goldrift::Log::Capture log;
        w.Click(button);
        EXPECT_THAT(log.Lines(), ::testing::Contains(::testing::MatchesRegex(
                                     "src/ui/hud/MachineHud\\.cpp:[0-9]+: missing MachineHud\\.controller")))
            << button;
    }
}

} // namespace
} // namespace machinetest
