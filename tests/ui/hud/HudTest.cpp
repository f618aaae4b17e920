// The machine screen's HUD as the machine scenes build it (BuildSlotWindows, BuildSlotHud),
// run by the real frame host: its numbers follow the player, its buttons change lines and
// bets and spin, Space spins, a long press arms automatic spinning, the spin controller's
// refusals show as message windows for 1.5 s, the info button opens the machine's game
// information, and on a machine of every combination there are no lines buttons.
#include <gmock/gmock.h>

#include <algorithm>
#include <functional>
#include <string>

#include <fmt/format.h>

#include "lines/LinesController.h"
#include "platform/Log.h"
#include "support/HudFixture.h"
#include "ui/hud/StartButtonBehavior.h"

namespace machinetest {
namespace {

class Hud : public ::testing::Test {
protected:
    HudWorld w;
};

TEST_F(Hud, ShowsThePlayersNumbers) {
    w.Player().SetCoinsCount(1234);
    w.Player().SetLineBet(4);
    EXPECT_EQ(w.TextOf(w.hud->BalanceSumText), "1234");
    EXPECT_EQ(w.TextOf(w.hud->LinesCountText), "3");
    EXPECT_EQ(w.TextOf(w.hud->LineBetSumText), "4");
    EXPECT_EQ(w.TextOf(w.hud->TotalBetSumText), "12");
    EXPECT_EQ(w.TextOf(w.hud->InfoText), "GOLDRIFT") << "no win to show";
}

TEST_F(Hud, ButtonsChangeLinesAndBets) {
    w.Click("LinesMinusButton");
    EXPECT_EQ(w.Player().SelectedLinesCount(), 2);
    w.Click("LineBetPlusButton");
    w.Click("LineBetPlusButton");
    EXPECT_EQ(w.Player().LineBet(), 3);
    EXPECT_EQ(w.TextOf(w.hud->TotalBetSumText), "6");
    w.Click("LineBetMinusButton");
    EXPECT_EQ(w.Player().LineBet(), 2);
    w.Click("MaxBetButton");
    EXPECT_EQ(w.Player().SelectedLinesCount(), 3);
    EXPECT_EQ(w.Player().LineBet(), w.Player().maxLineBet);
    const int autoSpins = w.Player().AutoSpinCount();
    w.Click("AutoSpinPlusButton");
    EXPECT_EQ(w.Player().AutoSpinCount(), autoSpins + 1);
    EXPECT_EQ(w.TextOf(w.hud->AutoSpinsCountText), std::to_string(autoSpins + 1));
}

TEST_F(Hud, SpaceAndTheSpinButtonSpin) {
    w.Key("space");
    EXPECT_TRUE(w.c().slotsRunned);
    // Controls other than the spin button are off while the reels turn, the lobby too.
    EXPECT_FALSE(w.ButtonOf("LinesPlusButton")->interactable);
    EXPECT_FALSE(w.ButtonOf("LobbyButton")->interactable);
    w.Seconds(3.0f);
    ASSERT_FALSE(w.c().slotsRunned);
    EXPECT_TRUE(w.ButtonOf("LinesPlusButton")->interactable);
    w.Click("SpinButton");
    EXPECT_TRUE(w.c().slotsRunned);
    w.Seconds(3.0f);
    EXPECT_EQ(w.c().spinCount, 2u);
    EXPECT_EQ(w.TextOf(w.hud->BalanceSumText), std::to_string(w.Player().Coins()));
}

// A spin without lines is refused with a message that closes itself.
TEST_F(Hud, ASpinWithoutLinesShowsAMessageWindowForOneAndAHalfSeconds) {
    w.scene.lines->DeSelectTopLines(0);
    w.Click("SpinButton");
    EXPECT_EQ(w.c().spinCount, 0u);
    EXPECT_EQ(w.Message(), "Please select a any line.");
    EXPECT_TRUE(Goldrift::FindActiveObject(w.engine, "MessageWindow"));
    w.Seconds(1.3f);
    EXPECT_EQ(w.Message(), "Please select a any line.");
    // 1.5 s, then its 0.2 s fade out.
    w.Seconds(0.5f);
    EXPECT_EQ(w.Message(), "");
    EXPECT_TRUE(w.gui->HasNoPopUp());
    w.Frames(1);
    EXPECT_FALSE(Goldrift::FindActiveObject(w.engine, "MessageWindow"));
}

// A player out of coins is refused with a window that stays and offers a way on.
class HudNoCredit : public ::testing::Test {
protected:
    HudWorld w;
    void SetUp() override {
        w.Player().SetCoinsCount(1);
        w.Click("SpinButton");
        w.Seconds(0.5f); // opened: its answers take presses
    }
    bool Open(const char* window) { return Goldrift::FindActiveObject(w.engine, window) != nullptr; }
};

TEST_F(HudNoCredit, TheRefusalWaitsForAnAnswer) {
    EXPECT_EQ(w.c().spinCount, 0u);
    ASSERT_TRUE(Open("NoCreditWindow"));
    auto* box = Goldrift::FindActiveObject(w.engine, "NoCreditWindow")->GetComponent<WarningMessController>();
    EXPECT_EQ(box->Caption(), "OUT OF COINS");
    EXPECT_EQ(box->Message(), "You don't have enough credit.");
    w.Seconds(3.0f);
    EXPECT_TRUE(Open("NoCreditWindow")) << "no timer closes it";
    EXPECT_FALSE(w.gui->HasNoPopUp());
}

struct NoCreditWay {
    const char* what;
    std::vector<const char*> presses;
    const char* leavesOpen; // null: nothing
};

class HudNoCreditWay : public HudNoCredit, public ::testing::WithParamInterface<NoCreditWay> {};

// SHOP opens the shop; DEAL the deal offer, whose BUY opens the shop and LATER closes it; the
// corner button just closes. No coin moves and no spin starts on the way.
TEST_P(HudNoCreditWay, LeadsOnOrCloses) {
    for (const char* press : GetParam().presses) {
        w.Click(press);
        w.Seconds(0.6f);
        if (std::string(press) == "NoButton") {
            EXPECT_TRUE(Open("BigDeal"));
        }
    }
    EXPECT_FALSE(Open("NoCreditWindow"));
    EXPECT_FALSE(Open("BigDeal"));
    if (GetParam().leavesOpen) {
        EXPECT_TRUE(Open(GetParam().leavesOpen));
    } else {
        EXPECT_TRUE(w.gui->HasNoPopUp());
    }
    EXPECT_EQ(w.Player().Coins(), 1);
    EXPECT_EQ(w.c().spinCount, 0u);
}

INSTANTIATE_TEST_SUITE_P(Answers, HudNoCreditWay,
                         ::testing::Values(NoCreditWay{"Shop", {"YesButton"}, "ShopWindow"},
                                           NoCreditWay{"DealBuy", {"NoButton", "YesButton"}, "ShopWindow"},
                                           NoCreditWay{"DealLater", {"NoButton", "CancelButton"}, nullptr},
                                           NoCreditWay{"Close", {"CloseButton"}, nullptr}),
                         [](const auto& info) { return std::string(info.param.what); });

// The open window takes the presses meant for what lies under it: the HUD and the line
// buttons do nothing, and the objects list says so.
TEST_F(HudNoCredit, TheWindowTakesThePressesOfWhatLiesUnderIt) {
    const int lines = w.Player().SelectedLinesCount(), lineBet = w.Player().LineBet();
    w.Click("MaxBetButton");
    w.Click("LinesMinusButton");
    w.Click("LineButton 1");
    EXPECT_EQ(w.Player().SelectedLinesCount(), lines);
    EXPECT_EQ(w.Player().LineBet(), lineBet);
    EXPECT_TRUE(Open("NoCreditWindow"));
    std::vector<std::string> pressable;
    for (const auto& o : Goldrift::ShownObjects(w.engine, w.device.screen))
        if (o.visible && o.interactable) pressable.push_back(o.name);
    // A new player's free coins are ready (FREE COINS); at the smallest bet no lower bet is offered.
    EXPECT_THAT(pressable, ::testing::UnorderedElementsAre("FreeCoinsButton", "YesButton", "NoButton", "CloseButton"));
}

TEST_F(Hud, AHoldOnTheSpinButtonPlaysAutomaticallyUntilATapStopsIt) {
    w.Player().SetAutoSpinsCount(100);
    w.Hold("SpinButton", 2.2f);
    EXPECT_TRUE(w.c().auto_);
    EXPECT_EQ(w.TextOf(w.hud->spinButton->GetComponent<StartButtonBehavior>()->autoText), "AUTO");
    w.Seconds(6.0f);
    EXPECT_GE(w.c().spinCount, 2u);
    w.Click("SpinButton");
    const uint32_t spins = w.c().spinCount;
    w.Seconds(6.0f);
    // The spin under way ends; no other follows.
    EXPECT_EQ(w.c().spinCount, spins);
    EXPECT_FALSE(w.c().slotsRunned);
    EXPECT_FALSE(w.c().auto_);
    EXPECT_EQ(w.TextOf(w.hud->spinButton->GetComponent<StartButtonBehavior>()->autoText), "");
}

// The count chosen shows until automatic spinning starts; then how many spins are to come,
// and when they have run, the count chosen again.
TEST_F(Hud, TheAutomaticSpinsCountDownWhileTheyRun) {
    w.Player().SetAutoSpinsCount(3);
    EXPECT_EQ(w.TextOf(w.hud->AutoSpinsCaptionText), "AUTO SPINS");
    EXPECT_EQ(w.TextOf(w.hud->AutoSpinsCountText), "3");
    w.Hold("SpinButton", 2.2f);
    ASSERT_TRUE(w.c().auto_);
    EXPECT_EQ(w.TextOf(w.hud->AutoSpinsCaptionText), "SPINS LEFT");
    EXPECT_EQ(w.TextOf(w.hud->AutoSpinsCountText), "2");
    for (int i = 0; i < 30 && w.c().spinCount < 2; ++i) w.Seconds(0.2f);
    EXPECT_EQ(w.TextOf(w.hud->AutoSpinsCountText), "1");
    w.Seconds(15.0f);
    EXPECT_EQ(w.c().spinCount, 3u);
    EXPECT_FALSE(w.c().auto_);
    EXPECT_EQ(w.TextOf(w.hud->AutoSpinsCaptionText), "AUTO SPINS");
    EXPECT_EQ(w.TextOf(w.hud->AutoSpinsCountText), "3");
}

// Buttons that do nothing while the reels turn look it: dimmed, the lobby's too. The spin
// button, which stops the reels, does not.
TEST_F(Hud, ButtonsThatDoNothingDuringASpinLookDimmed) {
    w.Key("space");
    w.Seconds(0.5f);
    ASSERT_TRUE(w.c().slotsRunned);
    EXPECT_FLOAT_EQ(w.ButtonOf("SpinButton")->GetComponent<Goldrift::Image>()->DrawColor().a, 1.0f);
    for (const char* name : {"LobbyButton", "MainMenuButton", "MaxBetButton", "LineBetPlusButton", "TurboButton"}) {
        const auto* image = w.ButtonOf(name)->GetComponent<Goldrift::Image>();
        EXPECT_LT(image->DrawColor().a, 0.6f) << name;
        for (const auto* label : w.ButtonOf(name)->GetComponentsInChildren<Goldrift::Text>())
            EXPECT_LT(label->DrawColor().a, 0.6f) << name << " " << label->sceneObject().name;
    }
    w.Seconds(3.0f);
    ASSERT_FALSE(w.c().slotsRunned);
    EXPECT_FLOAT_EQ(w.ButtonOf("LobbyButton")->GetComponent<Goldrift::Image>()->DrawColor().a, 1.0f);
    EXPECT_FLOAT_EQ(w.ButtonOf("LobbyButton")->GetComponentsInChildren<Goldrift::Text>().front()->DrawColor().a, 1.0f);
}

TEST_F(Hud, ARefusalDisarmsAutomaticSpinning) {
    w.Player().SetCoinsCount(1);
    w.Hold("SpinButton", 2.2f);
    EXPECT_EQ(w.Message(), "You don't have enough credit.");
    EXPECT_FALSE(w.c().auto_);
    EXPECT_EQ(w.TextOf(w.hud->spinButton->GetComponent<StartButtonBehavior>()->autoText), "");
}

// Without the spin controller the spin button and Space do nothing, but say what is missing.
TEST_F(Hud, SpinningWithoutTheControllerSaysWhatIsMissing) {
    w.engine.Destroy(w.c());
    w.Frames(1);
    {
        Goldrift::Log::Capture log;
        w.Click("SpinButton");
        EXPECT_THAT(log.Lines(),
                    ::testing::Contains(::testing::MatchesRegex("src/ui/hud/SlotMenuController\\.cpp:[0-9]+: missing "
                                                                "SlotMenuController\\.slotController")));
    }
    Goldrift::Log::Capture log;
    w.Key("space");
    EXPECT_THAT(log.Lines(), ::testing::Contains(::testing::MatchesRegex(
                                 "src/ui/hud/SlotHudBuilder\\.cpp:[0-9]+: missing HudKeys\\.slotController")));
}

TEST_F(Hud, TheInfoButtonOpensTheMachinesGameInformation) {
    w.Click("InfoButton");
    w.Seconds(0.3f);
    Goldrift::SceneObject* window = Goldrift::FindActiveObject(w.engine, "GameInfoWindow");
    ASSERT_NE(window, nullptr);
    EXPECT_FALSE(w.gui->HasNoPopUp());
    Goldrift::Text* caption = nullptr;
    for (Goldrift::Text* t : window->GetComponentsInChildren<Goldrift::Text>())
        if (t->sceneObject().name == "Caption") caption = t;
    ASSERT_NE(caption, nullptr);
    EXPECT_EQ(caption->text, w.machine.name);
    w.Click("CloseButton");
    w.Seconds(0.3f);
    EXPECT_TRUE(w.gui->HasNoPopUp());
    EXPECT_FALSE(Goldrift::FindActiveObject(w.engine, "GameInfoWindow"));
}

TEST_F(Hud, EscapeClosesTheWindowOnTopFirst) {
    w.Click("InfoButton");
    w.Seconds(0.3f);
    w.gui->ShowLevelXP(40.0f); // the level window opens over the game information
    w.Seconds(0.3f);
    ASSERT_TRUE(Goldrift::FindActiveObject(w.engine, "LevelWindow"));
    w.Key("escape");
    w.Seconds(0.5f);
    EXPECT_FALSE(Goldrift::FindActiveObject(w.engine, "LevelWindow"));
    EXPECT_TRUE(Goldrift::FindActiveObject(w.engine, "GameInfoWindow"));
    w.Key("escape");
    w.Seconds(0.5f);
    EXPECT_TRUE(w.gui->HasNoPopUp());
    EXPECT_FALSE(w.gui->CloseTopWindow()); // nothing left to close
}

// The window buttons of the top bar each open their window.
TEST_F(Hud, TheTopBarsButtonsOpenTheirWindows) {
    for (auto [button, window] : {std::pair{"MainMenuButton", "MainMenuWindow"},
                                  std::pair{"LevelButton", "LevelWindow"}, std::pair{"ShopButton", "ShopWindow"}}) {
        w.Click(button);
        w.Seconds(0.3f);
        EXPECT_TRUE(Goldrift::FindActiveObject(w.engine, window)) << button;
        w.Click("CloseButton");
        w.Seconds(0.3f);
        EXPECT_TRUE(w.gui->HasNoPopUp()) << window;
    }
}

// Every combination is in play: the count says ways and there is nothing to choose.
TEST(HudWays, AMachineOfEveryCombinationHasNoLinesButtons) {
    HudWorld w(Frost());
    ASSERT_TRUE(w.scene.lines->createAllPossibleLines);
    EXPECT_EQ(w.TextOf(w.hud->LinesCountText), std::to_string(w.Player().SelectedLinesCount()) + " WAYS");
    EXPECT_FALSE(Goldrift::FindActiveObject(w.engine, "LinesMinusButton"));
    EXPECT_FALSE(Goldrift::FindActiveObject(w.engine, "LinesPlusButton"));
    EXPECT_TRUE(Goldrift::FindActiveObject(w.engine, "LineBetPlusButton"));
    // They stay hidden through a spin, when the spin controller switches the buttons back on.
    w.Key("space");
    w.Seconds(4.0f);
    EXPECT_FALSE(Goldrift::FindActiveObject(w.engine, "LinesPlusButton"));
}

// A big win is one count-up: the banner, the win meter under the reels and the balance count
// together, frame by frame, and reach the final amount in the same frame; the store has the
// coins from the payment on.
TEST(HudBigWin, TheBannerTheMeterAndTheBalanceCountTogether) {
    HudWorld w(TestMachine(), 1); // every paying spin is a big win
    w.Player().SetCoinsCount(500);
    StopAt(w.c(), kLineWins);
    w.c().SpinPress();
    const int charged = 500 - w.Player().TotalBet();
    auto banner = [&] { return Goldrift::FindActiveObject(w.engine, "BigWin") != nullptr; };
    int paid = -1;
    for (int i = 0; i < 60 * 20 && !banner(); ++i) {
        w.Frames(1);
        if (paid < 0 && w.Player().Coins() > charged) paid = w.Player().Coins();
        // Paid, but not shown before the banner counts it.
        EXPECT_EQ(HudWorld::TextOf(w.hud->BalanceSumText), std::to_string(charged)) << "frame " << i;
    }
    ASSERT_TRUE(banner());
    ASSERT_GT(paid, charged);
    const int won = paid - charged;
    EXPECT_EQ(w.engine.Prefs().GetInt("zv_slot_coins"), paid) << "the store is written at once";
    int frames = 0, ended = -1;
    for (std::string last; frames < 60 * 4; ++frames) {
        const std::string shown = w.Message(), meter = HudWorld::TextOf(w.hud->InfoText),
                          balance = HudWorld::TextOf(w.hud->BalanceSumText);
        if (shown.empty()) break; // the banner has closed
        SCOPED_TRACE(fmt::format("frame {}: banner {}, meter {}, balance {}", frames, shown, meter, balance));
        EXPECT_EQ(meter, shown);
        EXPECT_EQ(balance, std::to_string(charged + std::stoi(shown)));
        if (ended < 0 && shown == std::to_string(won)) ended = frames;
        if (ended >= 0) {
            EXPECT_EQ(shown, std::to_string(won)) << "it never counts past the end";
        }
        w.Frames(1);
    }
    EXPECT_GT(ended, 60) << "it counted for most of the banner's time";
    EXPECT_EQ(HudWorld::TextOf(w.hud->InfoText), std::to_string(won));
    EXPECT_EQ(HudWorld::TextOf(w.hud->BalanceSumText), std::to_string(paid));
}

// A tap that ends the banner's count-up ends the meter's and the balance's with it.
TEST(HudBigWin, ASkipShowsTheWholeWinEverywhereAtOnce) {
    HudWorld w(TestMachine(), 1);
    w.Player().SetCoinsCount(500);
    StopAt(w.c(), kLineWins);
    w.c().SpinPress();
    for (int i = 0; i < 60 * 20 && !Goldrift::FindActiveObject(w.engine, "SkipButton"); ++i) w.Frames(1);
    w.Seconds(0.3f);
    const int paid = w.Player().Coins();
    ASSERT_NE(HudWorld::TextOf(w.hud->BalanceSumText), std::to_string(paid)) << "still counting";
    w.Click("SkipButton");
    EXPECT_EQ(HudWorld::TextOf(w.hud->BalanceSumText), std::to_string(paid));
    EXPECT_EQ(HudWorld::TextOf(w.hud->InfoText), w.Message());
}

// The banner's coins fall under its words and figures: every coin of the shower is drawn
// before the amount, so none covers a digit.
TEST(HudBigWin, TheCoinShowerFallsBehindTheAmount) {
    HudWorld w;
    w.gui->ShowMessageBigWin("", "12500", nullptr);
    w.Seconds(1.0f);
    std::function<Goldrift::SceneObject*(Goldrift::SceneObject*, const std::string&)> find =
        [&](Goldrift::SceneObject* o, const std::string& name) -> Goldrift::SceneObject* {
        if (!o || o->name == name) return o;
        for (Goldrift::SceneObject* child : o->Children())
            if (Goldrift::SceneObject* hit = find(child, name)) return hit;
        return nullptr;
    };
    Goldrift::SceneObject* bannerRoot = Goldrift::FindActiveObject(w.engine, "BigWin");
    Goldrift::SceneObject* shower = find(bannerRoot, "CoinShower");
    Goldrift::SceneObject* amount = find(bannerRoot, "Message");
    ASSERT_TRUE(shower && amount);
    ASSERT_EQ(shower->Parent(), amount->Parent());
    const auto siblings = amount->Parent()->Children();
    const auto at = [&](const Goldrift::SceneObject* o) { return std::find(siblings.begin(), siblings.end(), o); };
    EXPECT_LT(at(shower), at(amount)) << "the shower is drawn first";
    EXPECT_FALSE(shower->Children().empty()) << "coins are falling";
}

} // namespace
} // namespace machinetest
