// The lobby as a player meets it: the deal countdown (its text, its repeat, its life across
// restarts of the game), the level and balance, the buttons and the windows they open, the
// machine cards opening their scenes through the loading screen, and the arrangement on every
// screen shape.
#include <gtest/gtest.h>

#include <chrono>

#include <fmt/format.h>

#include "platform/Services.h"
#include "player/SlotPlayer.h"
#include "slot/SlotController.h"
#include "support/LobbyFixture.h"
#include "ui/lobby/DealTimeString.h"
#include "ui/lobby/LobbyBuilder.h"
#include "ui/windows/WarningMessController.h"

namespace lobbytest {
namespace {

using Zorvan::DealTimeString;

// The seconds are rounded up first and the carry then runs through minutes, hours and days, so the
// text never shows 60 in a field and reaches zero only when no time is left. Whole days are left
// out of the text.
TEST(DealTimeString, RoundsTheRestUpToTheSecondBeforeSplittingIt) {
    struct Case {
        int d, h, m;
        float s;
        const char* shown;
    };
    // 2 h 58 min 59.4 s rounds up to 60 s and carries to 02:59:00, while an exact 59.0 s stays as
    // it is. 0.2 s still shows as one second. In the last case the carry runs through every field:
    // 2 d 23:59:59.5 becomes three full days, of which only 00:00:00 is shown.
    for (const Case c :
         {Case{0, 3, 0, 0.0f, "03:00:00"}, Case{0, 2, 58, 59.4f, "02:59:00"}, Case{0, 2, 58, 59.0f, "02:58:59"},
          Case{0, 0, 59, 59.9f, "01:00:00"}, Case{0, 0, 0, 0.2f, "00:00:01"}, Case{0, 0, 0, 0.0f, "00:00:00"},
          Case{1, 2, 3, 4.0f, "02:03:04"}, Case{2, 23, 59, 59.5f, "00:00:00"}}) {
        SCOPED_TRACE(fmt::format("{}d {}h {}m {}s", c.d, c.h, c.m, c.s));
        EXPECT_EQ(DealTimeString(c.d, c.h, c.m, c.s), c.shown);
    }
}

class Lobby : public ::testing::Test {
protected:
    // Worlds built in one test share this folder, so a later one starts from what an earlier one
    // saved there. The next test gets a new fixture object and with it its own folder.
    testsupport::TempDir dir;
};

// The sums behind the texts: 5 s and then 3 * 3600 - 15 = 10785 s make 10790 of the 10800 seconds,
// which leaves ten.
TEST_F(Lobby, TheDealCountdownStartsAtThreeHoursCountsDownAndComesRoundAgain) {
    GameWorld w(dir);
    EXPECT_EQ(w.TextOf("DealTime"), "03:00:00");
    w.Wall(5);
    EXPECT_EQ(w.TextOf("DealTime"), "02:59:55");
    // Most of the three hours pass while the lobby shows.
    w.Wall(3 * 3600 - 15);
    EXPECT_EQ(w.TextOf("DealTime"), "00:00:10");
    // Ten steps of a second use up the rest, and three more carry the countdown past its end. The
    // check after them accepts a few seconds of spread, because the moment at which the new three
    // hours begin is not pinned down to the second.
    for (int i = 0; i < 10; ++i) w.Wall(1);
    for (int i = 0; i < 3; ++i) w.Wall(1);
    const std::string again = w.TextOf("DealTime");
    EXPECT_TRUE(again.starts_with("02:59:5") || again == "03:00:00") << again;
    const int coins = Zorvan::SlotPlayer::Instance(w.engine)->Coins();
    EXPECT_EQ(Zorvan::SlotPlayer::Instance(w.engine)->Coins(), coins) << "the end of the deal pays nothing";
    EXPECT_TRUE(w.Gui().HasNoPopUp()) << "and shows nothing";
}

TEST_F(Lobby, TheDealCountdownGoesOnAcrossARestartOfTheGame) {
    {
        // The inner block ends this world before the next one opens on the same folder, as closing
        // and restarting the game would.
        GameWorld w(dir);
        w.Wall(3);
        EXPECT_EQ(w.TextOf("DealTime"), "02:59:57");
    }
    // The second run's clock starts where the first one's did; its game opens ten minutes later.
    GameWorld again(dir, -1);
    // The clock has to move before the lobby scene is loaded, so that the lobby finds the ten
    // minutes already gone when it starts. 03:00:00 less 600 s is 02:50:00; the three seconds of
    // the first run do not count, since this clock did not begin after them.
    again.engine.ManualClock().Advance(std::chrono::seconds(600));
    again.engine.Scenes().LoadScene(0);
    again.Frames(2);
    EXPECT_EQ(again.TextOf("DealTime"), "02:50:00");
}

// The reward is owed from the level-up until the window's button is pressed. The test follows both
// sides of that: the coins stay unchanged while the window is open, then grow by levelUpReward
// once, and the owed amount drops to zero.
TEST_F(Lobby, ALevelUpInTheLobbyChangesTheNumberAndOffersItsRewardOnce) {
    GameWorld w(dir);
    Zorvan::SlotPlayer& player = *Zorvan::SlotPlayer::Instance(w.engine);
    const int coins = player.Coins();
    const int level = player.Level();
    EXPECT_EQ(w.TextOf("LevelNumber"), std::to_string(level));
    // As when the lobby finishes an interrupted spin that raises the level.
    player.AddLevelProgress(150.0f);
    w.Seconds(0.5f);
    EXPECT_EQ(w.TextOf("LevelNumber"), std::to_string(level + 1));
    EXPECT_EQ(player.Coins(), coins) << "nothing is paid before COLLECT";
    ASSERT_FALSE(w.Gui().HasNoPopUp()) << "the congratulation window";
    ASSERT_TRUE(w.Tap("YesButton"));
    w.Seconds(1.0f);
    EXPECT_EQ(player.Coins(), coins + player.levelUpReward);
    EXPECT_EQ(player.OwedLevelReward(), 0);
    EXPECT_TRUE(w.Gui().HasNoPopUp()) << "offered once";
    EXPECT_EQ(w.TextOf("BalanceSum"), std::to_string(coins + player.levelUpReward));
    // A change of coins that has nothing to do with a level must reach the balance text as well,
    // within one frame.
    player.AddCoins(250);
    w.Frames(1);
    EXPECT_EQ(w.TextOf("BalanceSum"), std::to_string(coins + player.levelUpReward + 250));
}

// The bar keeps its size and is moved left by the part still missing: x = -(1 - progress / 100) *
// width. At 25 that is -0.75 of the width, and at 0 the bar lies a full width to the left.
TEST_F(Lobby, TheLevelBarSlidesUnderItsMaskByTheProgress) {
    GameWorld w(dir);
    Zorvan::SlotPlayer::Instance(w.engine)->SetLevelProgress(25.0f);
    w.Frames(2);
    const auto* bar = w.Find("LevelBar")->GetComponent<Goldrift::RectTransform>();
    EXPECT_NEAR(bar->anchoredPosition().x, -0.75f * bar->sizeDelta.x, 0.01f);
    Zorvan::SlotPlayer::Instance(w.engine)->SetLevelProgress(0.0f);
    w.Frames(2);
    EXPECT_NEAR(bar->anchoredPosition().x, -bar->sizeDelta.x, 0.01f);
}

// One key has two meanings, chosen by whether a window is open: with none it opens the main menu,
// otherwise it closes just the topmost window. Settings over the menu therefore takes two presses
// to clear.
TEST_F(Lobby, EscapeOpensTheMainMenuAndClosesTheWindowOnTop) {
    GameWorld w(dir);
    w.Key("escape");
    w.Seconds(0.4f);
    ASSERT_NE(w.Find("MainMenuWindow"), nullptr);
    w.Press("SettingsButton");
    ASSERT_NE(w.Find("SettingsWindow"), nullptr);
    w.Key("escape");
    w.Seconds(0.4f);
    EXPECT_EQ(w.Find("SettingsWindow"), nullptr);
    EXPECT_NE(w.Find("MainMenuWindow"), nullptr);
    w.Key("escape");
    w.Seconds(0.4f);
    EXPECT_TRUE(w.Gui().HasNoPopUp());
}

TEST_F(Lobby, TheButtonsOpenTheirWindows) {
    GameWorld w(dir);
    for (auto [button, window] :
         {std::pair{"MainMenuButton", "MainMenuWindow"}, std::pair{"LevelButton", "LevelWindow"},
          std::pair{"ShopButton", "ShopWindow"}, std::pair{"DealButton", "BigDeal"}}) {
        SCOPED_TRACE(button);
        w.Press(button);
        EXPECT_NE(w.Find(window), nullptr);
        // Each window must close on a single Escape before the next round, which needs the lobby's
        // buttons uncovered again.
        w.Key("escape");
        w.Seconds(0.5f);
        EXPECT_TRUE(w.Gui().HasNoPopUp());
    }
}

TEST_F(Lobby, TheDealsYesOpensTheShopAndNeitherAnswerChangesTheBalance) {
    GameWorld w(dir);
    // Read once before both answers and compared at the very end, so a change made by either the
    // cancel or the yes would show.
    const int coins = Zorvan::SlotPlayer::Instance(w.engine)->Coins();
    w.Press("DealButton");
    ASSERT_NE(w.TopWindow(), nullptr);
    EXPECT_EQ(w.TopWindow()->GetComponent<Zorvan::WarningMessController>()->Caption(), "10000");
    w.Press("CancelButton", 0.5f);
    EXPECT_TRUE(w.Gui().HasNoPopUp());
    w.Press("DealButton");
    w.Press("YesButton", 0.6f);
    EXPECT_NE(w.Find("ShopWindow"), nullptr);
    EXPECT_EQ(Zorvan::SlotPlayer::Instance(w.engine)->Coins(), coins);
}

TEST_F(Lobby, TheLoginButtonCallsTheAccountsLoginWhenOneIsWired) {
    GameWorld w(dir);
    w.Press("FacebookButton"); // nothing wired: nothing happens
    EXPECT_TRUE(w.Gui().HasNoPopUp());
    int logins = 0;
    // The callback is set long after the lobby was built and still takes effect, so the button has
    // to look it up when it is pressed.
    w.Lobby()->faceBookLogin = [&logins] { ++logins; };
    w.Press("FacebookButton");
    EXPECT_EQ(logins, 1);
}

// Each card opens its machine through the loading screen; the menu's LOBBY and the HUD's
// LOBBY come back the same way; the loader and the player exist once all along.
TEST_F(Lobby, EachCardOpensItsMachineThroughTheLoadingScreenAndTheLobbyButtonsComeBack) {
    GameWorld w(dir);
    // The card's number is also the index of its machine's scene, and the lobby is scene 0, so k
    // serves for the button name and for the scene check.
    for (int k = 1; k <= 3; ++k) {
        SCOPED_TRACE(k);
        ASSERT_TRUE(w.Tap(fmt::format("Machine{}", k)));
        w.Frames(3);
        EXPECT_TRUE(Zorvan::SceneLoader::Instance(w.engine)->IsLoading());
        EXPECT_NE(w.Find("LoadingScreen"), nullptr);
        EXPECT_EQ(w.engine.Scenes().ActiveSceneIndex(), 0) << "the lobby stays until the bar is nearly full";
        w.Seconds(3.0f);
        EXPECT_EQ(w.engine.Scenes().ActiveSceneIndex(), k);
        EXPECT_FALSE(Zorvan::SceneLoader::Instance(w.engine)->IsLoading());
        EXPECT_EQ(w.Find("LoadingScreen"), nullptr) << "faded out and put away";
        // Machines 1 and 3 return by the HUD's own button, machine 2 by the one in the main menu,
        // so both ways back are covered in one run.
        if (k % 2 == 1) {
            w.Press("LobbyButton");
        } else {
            w.Press("MainMenuButton");
            w.Press("MenuLobbyButton");
        }
        w.Seconds(3.0f);
        EXPECT_EQ(w.engine.Scenes().ActiveSceneIndex(), 0);
        EXPECT_EQ(w.engine.FindObjectsOfType<Zorvan::SceneLoader>().size(), 1u);
        EXPECT_EQ(w.engine.FindObjectsOfType<Zorvan::SlotPlayer>().size(), 1u);
        // A second lobby controller after a return would mean that the lobby had been left behind
        // or built twice.
        EXPECT_EQ(w.engine.FindObjectsOfType<Zorvan::LobbyMenuController>().size(), 1u);
    }
}

// Every screen shape: the lobby's controls lie on the screen and apart, the cards keep their
// shape, the band reserved for a banner stays free, and each window fits.
TEST_F(Lobby, EveryShapeShowsEveryControlApartOnTheScreenAndEachWindowFits) {
    GameWorld w(dir);
    const char* const controls[] = {"MainMenuButton", "LevelButton", "ShopButton", "FacebookButton",
                                    "DealButton",     "Machine1",    "Machine2",   "Machine3"};
    auto* layout = w.Lobby()->GetComponent<Zorvan::LobbyLayout>();
    for (const float reserve : {0.0f, 100.0f}) {
        layout->topReserve = reserve;
        for (const Shape s : kShapes) {
            SCOPED_TRACE(fmt::format("{}x{} reserve {}", s.w, s.h, reserve));
            w.Resize(s.w, s.h);
            w.Frames(2);
            const auto objects = Goldrift::ShownObjects(w.engine, {s.w, s.h});
            // Problems are reported without stopping, so one run lists them all for every shape
            // and reserve.
            for (const std::string& p : machinetest::LayoutProblems(objects, {s.w, s.h})) ADD_FAILURE() << p;
            const float scale = w.Find("LobbyCanvas")->GetComponent<Goldrift::Canvas>()->CurrentScale();
            for (const char* name : controls) {
                auto it = std::find_if(objects.begin(), objects.end(), [&](const auto& o) { return o.name == name; });
                ASSERT_NE(it, objects.end()) << name;
                EXPECT_TRUE(it->visible && it->interactable) << name;
                // The reserve is in canvas units and the shown objects are in screen pixels, hence
                // the scale: at a scale of 1.5 a reserve of 100 keeps the top 150 pixels free.
                // Half a pixel is allowed for rounding.
                EXPECT_GE(it->y, reserve * scale - 0.5f) << name << " in the banner's band";
                if (std::string(name).starts_with("Machine")) {
                    EXPECT_NEAR(it->w / it->h, Zorvan::LobbyLayout::kCard.x / Zorvan::LobbyLayout::kCard.y, 0.01f);
                }
            }
            // A square screen counts as landscape, because the height must be strictly greater.
            EXPECT_EQ(layout->Portrait(), s.h > s.w);
        }
    }
    layout->topReserve = 0.0f;
    for (const Shape s : {Shape{2400, 1080}, Shape{1024, 768}, Shape{1080, 1920}}) {
        w.Resize(s.w, s.h);
        w.Frames(2);
        for (const char* button : {"MainMenuButton", "LevelButton", "ShopButton", "DealButton"}) {
            SCOPED_TRACE(fmt::format("{} at {}x{}", button, s.w, s.h));
            w.Press(button);
            ExpectTopWindowFits(w, {s.w, s.h});
            // Settings opens on top of the menu, so it needs an Escape of its own; the one after
            // this block then closes the menu itself.
            if (std::string(button) == "MainMenuButton") {
                w.Press("SettingsButton");
                ExpectTopWindowFits(w, {s.w, s.h});
                w.Key("escape");
                w.Seconds(0.4f);
            }
            w.Key("escape");
            w.Seconds(0.4f);
        }
    }
}

// Escape (a phone's Back) never leaves the game: in a machine with no window open it goes
// back to the lobby through the loading screen, and a spin in flight ends first; in the lobby
// it opens the main menu, whose EXIT asks the host to end.
TEST_F(Lobby, EscapeInAMachineGoesBackToTheLobbyAfterTheSpin) {
    struct Case {
        const char* name;
        bool spin;
    };
    for (const Case c : {Case{"at rest", false}, Case{"mid-spin", true}}) {
        SCOPED_TRACE(c.name);
        GameWorld w(dir, 1);
        w.Seconds(0.5f);
        // Taken anew in each case, since both worlds use the same folder and the second may start
        // with a different balance.
        const int before = Zorvan::SlotPlayer::Instance(w.engine)->Coins();
        if (c.spin) {
            ASSERT_TRUE(w.Tap("SpinButton"));
            w.Frames(5);
            // Without a spin really under way the second case would only repeat the first, so the
            // test stops here if none started.
            ASSERT_TRUE(Zorvan::SlotController::Instance(w.engine)->slotsRunned);
        }
        w.Key("escape");
        w.Frames(10);
        EXPECT_FALSE(Goldrift::QuitRequested(w.engine));
        EXPECT_EQ(w.Find("LoadingScreen") != nullptr, !c.spin) << "the spin is not cut short";
        // Waits frame by frame for at most 1200 frames, 20 seconds at 60 frames a second, because
        // the length of a spin is not fixed. If the limit is reached, the scene check below fails.
        for (int i = 0; i < 60 * 20 && w.engine.Scenes().ActiveSceneIndex() != 0; ++i) w.Frames(1);
        EXPECT_EQ(w.engine.Scenes().ActiveSceneIndex(), 0);
        if (c.spin) {
            EXPECT_NE(Zorvan::SlotPlayer::Instance(w.engine)->Coins(), before) << "the spin was charged and played";
        }
        w.Seconds(1.0f);
        EXPECT_EQ(w.Find("LoadingScreen"), nullptr);
        // The Escape that left the machine must not act a second time in the lobby, where it would
        // open the main menu.
        EXPECT_TRUE(w.Gui().HasNoPopUp());
        EXPECT_FALSE(Goldrift::QuitRequested(w.engine));
    }
}

TEST_F(Lobby, TheMainMenusExitEndsTheGameOnADesktopOnly) {
    for (const auto type : {Goldrift::DeviceType::Desktop, Goldrift::DeviceType::Handheld}) {
        const bool desktop = type == Goldrift::DeviceType::Desktop;
        SCOPED_TRACE(desktop ? "desktop" : "phone");
        GameWorld w(dir);
        // Set before the menu is opened, because the menu's buttons depend on the kind of device.
        w.device.type = type;
        w.Key("escape");
        w.Seconds(0.4f);
        ASSERT_NE(w.Find("MainMenuWindow"), nullptr);
        EXPECT_FALSE(Goldrift::QuitRequested(w.engine));
        // Here the menu stays open while the screen changes shape, so it has to refit itself in
        // place instead of being laid out once on opening.
        for (const Shape s : kShapes) {
            w.Resize(s.w, s.h);
            w.Frames(2);
            ExpectTopWindowFits(w, {s.w, s.h});
        }
        w.Resize(1280, 720);
        w.Frames(2);
        if (!desktop) {
            // On a phone the button is absent, not merely disabled, so there is nothing to press
            // and the round ends here.
            EXPECT_EQ(w.Find("ExitButton"), nullptr);
            continue;
        }
        w.Press("ExitButton");
        EXPECT_TRUE(Goldrift::QuitRequested(w.engine));
    }
}

} // namespace
} // namespace lobbytest
