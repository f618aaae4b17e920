// The menu windows: the main menu's links by platform, the about box's support link, the
// settings through the sound controls (a fake, and the stored settings), the level display,
// the pay table's pages and its pay-line pictures on every shipped machine, every window on
// every screen shape.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fmt/format.h>

#include "engine/reels/SlotGroupBehavior.h"
#include "lines/LineBehavior.h"
#include "platform/Log.h"
#include "player/SlotPlayer.h"
#include "sound/ISoundControls.h"
#include "support/LobbyFixture.h"
#include "ui/menus/MenuControllers.h"
#include "ui/menus/PayTable.h"
#include "ui/menus/StoredSoundSettings.h"

namespace lobbytest {
namespace {

using Goldrift::RuntimePlatform;

// Holds the sound state in plain fields, so a test can read what the menu wrote without any real
// audio. Of the two play calls, the click is counted and the pop-up sound is dropped.
class FakeSound : public Goldrift::ComponentT<FakeSound>, public Zorvan::ISoundControls {
public:
    bool sound = true, music = true;
    float volume = 1.0f;
    int clicks = 0;
    bool SoundOn() const override { return sound; }
    void SetSoundOn(bool on) override { sound = on; }
    bool MusicOn() const override { return music; }
    void SetMusicOn(bool on) override { music = on; }
    float Volume() const override { return volume; }
    // Clamps whatever comes in to 0 to 1, so a step below the bottom is stored as exactly 0 and a
    // test can compare it without a tolerance.
    void SetVolume(float v) override { volume = std::clamp(v, 0.0f, 1.0f); }
    void SoundPlayClick(float) override { ++clicks; }
    void SoundPlayPopUp(float) override {}
};

// Works on a copy, so the shipped data that other worlds use keeps its own links. The argument
// order is the field order of links: android, ios, support.
Zorvan::GameData WithLinks(const char* android, const char* ios, const char* support) {
    Zorvan::GameData game = *ShippedGame();
    game.game.links = {android, ios, support};
    return game;
}

// A game world whose three links are filled in. The base gets -1 instead of the wanted scene,
// because the scene is loaded here, after the lobby has been registered with the linked data.
struct MenuWorld : GameWorld {
    explicit MenuWorld(const testsupport::TempDir& dir, int scene = 0) : GameWorld(dir, -1) {
        auto linked = std::make_shared<const Zorvan::GameData>(
            WithLinks("https://play.example/goldrift", "https://apps.example/goldrift", "https://help.example/"));
        // The world's own game pointer has to follow, so that a test reading it sees the same data
        // the lobby is built from.
        game = linked;
        // The builder captures the shared pointer by value, which keeps the linked data alive for
        // as long as the scene can be built again. Registration must come before LoadScene below.
        engine.Scenes().RegisterScene(0, "lobby", [linked](Goldrift::Engine& e) { Zorvan::BuildLobby(e, *linked); });
        engine.Scenes().LoadScene(scene);
        Frames(2);
    }
    // Counts the enabled images among Volume1 to Volume5. A bar that is not found counts as unlit,
    // so 0 alone does not prove that the settings window is open.
    int LitBars() {
        int lit = 0;
        for (int i = 1; i <= 5; ++i) {
            Goldrift::SceneObject* bar = Find(fmt::format("Volume{}", i));
            if (bar && bar->GetComponent<Goldrift::Image>()->Enabled()) ++lit;
        }
        return lit;
    }
};

class Menus : public ::testing::Test {
protected:
    testsupport::TempDir dir;
};

TEST_F(Menus, RateUsOpensTheRatingPageOfThePlatformTheGameRunsOn) {
    struct Case {
        RuntimePlatform platform;
        const char* url;
    };
    for (const Case c : {Case{RuntimePlatform::IPhonePlayer, "https://apps.example/goldrift"},
                         Case{RuntimePlatform::OSXPlayer, "https://apps.example/goldrift"},
                         Case{RuntimePlatform::Android, "https://play.example/goldrift"},
                         Case{RuntimePlatform::LinuxPlayer, "https://play.example/goldrift"}}) {
        SCOPED_TRACE(std::string(Goldrift::PlatformName(c.platform)));
        // A new world for each platform starts with an empty list of opened links, so ElementsAre
        // can demand exactly one.
        MenuWorld w(dir);
        // Set after the scene was built, so the link has to be chosen when the button is pressed,
        // not when the menu is made.
        w.device.platform = c.platform;
        w.Press("MainMenuButton");
        w.Press("RateUsButton");
        EXPECT_THAT(w.device.openedUrls, ::testing::ElementsAre(c.url));
    }
}

// Walks both ways to a link, the rating button and the about box's Yes, with the unchanged game
// data: an empty link must never reach the device.
TEST_F(Menus, EmptyLinksOpenNothing) {
    GameWorld w(dir); // the shipped game file has no links yet
    w.Press("MainMenuButton");
    w.Press("RateUsButton");
    w.Press("AboutButton");
    w.Press("YesButton");
    EXPECT_TRUE(w.device.openedUrls.empty());
}

TEST_F(Menus, TheAboutBoxShowsOnlyYesWhichOpensTheSupportPage) {
    MenuWorld w(dir);
    w.Press("MainMenuButton");
    w.Press("AboutButton");
    auto* box = w.TopWindow()->GetComponent<Zorvan::WarningMessController>();
    EXPECT_EQ(box->Caption(), "DEVELOPED BY BRIGHTLOOM");
    EXPECT_EQ(box->Message(), "Need Help??");
    EXPECT_EQ(w.Find("CancelButton"), nullptr);
    EXPECT_EQ(w.Find("NoButton"), nullptr);
    // Capturing starts just before the press, so the line must come from the answer itself and not
    // from opening the box.
    Goldrift::Log::Capture log;
    w.Press("YesButton");
    EXPECT_THAT(log.Lines(), ::testing::Contains("Support"));
    EXPECT_THAT(w.device.openedUrls, ::testing::ElementsAre("https://help.example/"));
}

TEST_F(Menus, TheSettingsChangeTheSoundControlsAndShowThemAsBars) {
    MenuWorld w(dir);
    // The fake has to be in the scene before the settings window opens, so that the window works
    // on it and not on stored settings.
    auto& fake = w.engine.CreateObject("Sound").AddComponent<FakeSound>();
    w.Press("MainMenuButton");
    w.Press("SettingsButton");
    EXPECT_EQ(w.LitBars(), 5) << "volume 1 lights every bar";
    // Each press takes off 0.1, so four presses go from 1.0 to 0.6, which lights 0.6 * 5 = 3 bars.
    // The volume is compared with a tolerance because steps of 0.1 are not exact in a float.
    for (int i = 0; i < 4; ++i) w.Press("SoundMinusButton", 0.05f);
    EXPECT_NEAR(fake.volume, 0.6f, 1e-4f);
    EXPECT_EQ(w.LitBars(), 3);
    // Six of these presses use up the remaining 0.6; the last two push against the bottom.
    for (int i = 0; i < 8; ++i) w.Press("SoundMinusButton", 0.05f);
    EXPECT_EQ(fake.volume, 0.0f) << "minus at 0 keeps 0";
    EXPECT_EQ(w.LitBars(), 0);
    // A volume of 0.1 is only half a bar's worth (0.1 * 5 = 0.5), yet it lights one: a volume
    // above 0 should not look like silence.
    w.Press("SoundPlusButton", 0.05f);
    EXPECT_EQ(w.LitBars(), 1);
    w.Press("MusicButton", 0.05f);
    EXPECT_FALSE(fake.music);
    auto* window = w.TopWindow()->GetComponent<Zorvan::SettingsMenuController>();
    // The music state shows in two places, the button's sprite and its label, and both must follow
    // the press.
    EXPECT_EQ(window->musicButton->GetComponent<Goldrift::Image>()->sprite, window->musicOffSprite);
    EXPECT_EQ(window->musicLabel->text, "OFF");
    w.Press("MusicButton", 0.05f);
    EXPECT_TRUE(fake.music);
    EXPECT_EQ(window->musicButton->GetComponent<Goldrift::Image>()->sprite, window->musicOnSprite);
    w.Press("HelpButton");
    EXPECT_THAT(w.device.openedUrls, ::testing::ElementsAre("https://help.example/"));
}

// Two worlds run one after the other on the same directory; what the first one's menu changed must
// be in the store and must win over the game file's values in the second.
TEST_F(Menus, WithoutASoundMasterTheSettingsAreKeptInTheStore) {
    {
        // The inner block ends this world before the store is opened again below, so the values
        // read there come from the file and not from a live component.
        GameWorld w(dir);
        Zorvan::EnsureSoundControls(w.engine, w.game->game.sound);
        w.Press("MainMenuButton");
        w.Press("SettingsButton");
        // The -1 is the fallback handed to GetFloat; getting it back shows that the key is absent,
        // so merely opening the window writes nothing.
        EXPECT_EQ(w.engine.Prefs().GetFloat("zv_volume", -1.0f), -1.0f) << "nothing stored before a change";
        w.Press("SoundPlusButton", 0.05f);
        w.Press("MusicButton", 0.05f);
    }
    auto prefs = Goldrift::OpenSqlitePrefs(dir.File("prefs.db"));
    EXPECT_NEAR(prefs->GetFloat("zv_volume"), 0.9f, 1e-4f) << "0.8 from the game file, plus one step";
    // Music is stored as an integer with 0 for off. The fallback of -1 keeps a missing key from
    // passing as off.
    EXPECT_EQ(prefs->GetInt("zv_musicon", -1), 0);
    GameWorld again(dir);
    // The same default sound settings are passed in as before, but the stored values take
    // precedence: the volume is 0.9 and not the file's 0.8.
    Zorvan::ISoundControls& stored = Zorvan::EnsureSoundControls(again.engine, again.game->game.sound);
    EXPECT_NEAR(stored.Volume(), 0.9f, 1e-4f);
    EXPECT_FALSE(stored.MusicOn());
}

TEST_F(Menus, TheLevelDisplayShowsTheProgressAsZeroZeroPointZero) {
    GameWorld w(dir);
    // 7.25 is exact in binary, so it tests the rounding of a true tie: it must go up to 7.3, where
    // rounding ties to even would give 7.2.
    Zorvan::SlotPlayer::Instance(w.engine)->SetLevelProgress(7.25f);
    w.Press("LevelButton");
    EXPECT_EQ(w.TextOf("XPValue"), "07.3 %");
    const auto* bar = w.Find("Bar")->GetComponent<Goldrift::Image>();
    // The bar takes the unrounded progress as a fraction, 7.25 / 100 = 0.0725, not the 7.3 of the
    // text.
    EXPECT_NEAR(bar->fillAmount, 0.0725f, 1e-5f);
}

// Without a coin store the shop keeps its "coming soon" look; its corner button closes it.
TEST_F(Menus, TheShopWithoutAStoreSaysPacksAreComingAndItsCornerButtonClosesIt) {
    GameWorld w(dir);
    w.Press("ShopButton");
    Goldrift::SceneObject* shop = w.TopWindow();
    ASSERT_NE(shop, nullptr);
    const auto* window = shop->GetComponent<Zorvan::ShopWindowController>();
    ASSERT_NE(window, nullptr);
    // Checks the controller's list and the scene separately, since a pack could be listed without
    // an object or the other way round.
    EXPECT_TRUE(window->shopThings.empty());
    EXPECT_EQ(w.Find("ShopItem1"), nullptr);
    ASSERT_NE(w.Find("Empty"), nullptr);
    EXPECT_TRUE(w.Find("Empty")->GetComponent<Goldrift::Text>()->Enabled());
    EXPECT_NE(w.Find("Coins"), nullptr);
    w.Press("CloseButton");
    EXPECT_EQ(w.TopWindow(), nullptr);
}

// The pay table's page turning, headless on a bare controller.
TEST(PayTableTabs, TurningWrapsAroundAndAnyIndexShowsAPage) {
    Goldrift::Testing::SceneFixture f;
    Goldrift::SceneObject& o = f.engine.CreateObject("PayTable");
    auto& table = o.AddComponent<Zorvan::PayTableController>();
    // Keeps the controller from making pay-line pictures, which need reels and lines that this
    // bare scene does not have.
    table.createPayLinesAuto = false;
    table.PrevTab_Click(); // no pages: nothing to wrap round, nothing happens
    table.NextTab_Click();
    EXPECT_EQ(table.currTabIndex, 0);
    std::vector<Goldrift::SceneObject*> pages;
    for (int i = 0; i < 4; ++i) {
        pages.push_back(&f.engine.CreateObject(fmt::format("Page{}", i), &o));
        table.tabs.emplace_back(pages.back());
    }
    // Gives the index of the visible page, or -2 when none or more than one is active, so each
    // check below also proves that the previous page was hidden.
    auto shown = [&] {
        int at = -1, count = 0;
        for (int i = 0; i < 4; ++i)
            if (pages[i]->ActiveSelf()) {
                at = i;
                ++count;
            }
        return count == 1 ? at : -2;
    };
    // The first page appears only once a frame has run; no tab has been chosen by hand at this
    // point.
    f.Frames(1);
    EXPECT_EQ(shown(), 0);
    table.PrevTab_Click();
    EXPECT_EQ(shown(), 3) << "before the first comes the last";
    table.NextTab_Click();
    EXPECT_EQ(shown(), 0) << "after the last comes the first";
    // A direct index is clamped, unlike the two turning buttons, which wrap: -3 gives page 0 and
    // 99 gives page 3, the last of four.
    table.SetActiveTab(-3);
    EXPECT_EQ(shown(), 0);
    table.SetActiveTab(99);
    EXPECT_EQ(shown(), 3);
}

// The cells of one row of a picture, as line colour (L), background (.) or empty ( ).
std::string Row(Goldrift::SceneObject& row, const Zorvan::LineBehavior& line) {
    std::string s;
    for (Goldrift::SceneObject* cell : row.Children()) {
        const Goldrift::Color c = cell->GetComponent<Goldrift::Image>()->color;
        // The line colour is tested first and anything matching neither colour reads as empty, so
        // the two colours of the line must differ from each other and from an undrawn cell.
        s += c == line.lineInfoColor ? 'L' : c == line.lineInfoBGColor ? '.' : ' ';
    }
    return s;
}

// Builds the least a PayLineHelper needs, a cell template with an image and a row template, lets
// it draw, and reads the result back as one string per row, top row first. Each call makes its own
// object, so pictures do not mix. Nothing drawn gives an empty vector.
std::vector<std::string> Picture(Goldrift::Engine& e, const Zorvan::LineBehavior& line,
                                 const std::vector<Zorvan::SlotGroupBehavior*>& reels) {
    Goldrift::SceneObject& cellT = e.CreateTemplate("Cell");
    cellT.AddComponent<Goldrift::RectTransform>();
    cellT.AddComponent<Goldrift::Image>();
    Goldrift::SceneObject& rowT = e.CreateTemplate("RowT");
    rowT.AddComponent<Goldrift::RectTransform>();
    Goldrift::SceneObject& o = e.CreateObject("Picture");
    o.AddComponent<Goldrift::RectTransform>();
    auto& helper = o.AddComponent<Zorvan::PayLineHelper>();
    helper.imagePanel = cellT.Handle();
    helper.Line = rowT.Handle();
    helper.Create(&line, reels);
    std::vector<std::string> rows;
    for (Goldrift::SceneObject* row : o.Children()) rows.push_back(Row(*row, line));
    return rows;
}

TEST(PayLineHelper, DrawsTheCellsTheLineCrossesEvenOnUnevenReelsAndLongLines) {
    Goldrift::Testing::SceneFixture f;
    // Reels of 3, 3, 3, 3, 3 window points, and a 5x3 line over the top of reels 1 and 5.
    std::vector<std::vector<Zorvan::RayCaster*>> points;
    // Grows in step with points, so points[r][k] is window point k of reels[r].
    std::vector<Zorvan::SlotGroupBehavior*> reels;
    auto makeReel = [&](int rows) {
        Goldrift::SceneObject& r = f.engine.CreateObject("Reel");
        auto& reel = r.AddComponent<Zorvan::SlotGroupBehavior>();
        std::vector<Zorvan::RayCaster*> rc;
        for (int i = 0; i < rows; ++i) rc.push_back(&f.engine.CreateObject("P", &r).AddComponent<Zorvan::RayCaster>());
        reel.rayCasters = rc;
        points.push_back(rc);
        reels.push_back(&reel);
    };
    for (int i = 0; i < 5; ++i) makeReel(3);
    Goldrift::SceneObject& l = f.engine.CreateObject("Line");
    auto& line = l.AddComponent<Zorvan::LineBehavior>();
    line.lineInfoColor = Goldrift::Color::Hex(0xff0000);
    line.lineInfoBGColor = Goldrift::Color::Hex(0x202020);
    // The line takes the top point on the outer reels and the middle one on the three between,
    // hence L at both ends of the first row and LLL in the second.
    line.rayCasters = {points[0][0], points[1][1], points[2][1], points[3][1], points[4][0]};
    EXPECT_THAT(Picture(f.engine, line, reels), ::testing::ElementsAre("L...L", ".LLL.", "....."));

    // A reel with two rows leaves its third cell empty; entries beyond the reels are ignored.
    makeReel(2);
    // reels[5] is the two-row reel just made; it stands in the middle, between two reels of three
    // rows.
    std::vector<Zorvan::SlotGroupBehavior*> uneven = {reels[0], reels[5], reels[2]};
    // Four entries for three reels: the fourth has no column to be drawn in. The middle entry is
    // the short reel's lower point, so its L is in the second row and the blank in "L L" is the
    // cell that reel lacks.
    line.rayCasters = {points[0][2], points[5][1], points[2][2], points[3][2]};
    EXPECT_THAT(Picture(f.engine, line, uneven), ::testing::ElementsAre("...", ".L.", "L L"));
    // Nothing without reels or window points.
    EXPECT_TRUE(Picture(f.engine, line, {}).empty());
    line.rayCasters.clear();
    EXPECT_TRUE(Picture(f.engine, line, reels).empty());
}

// Each shipped machine's pay table: its pages turn, it pictures every pay line in order (or
// says how many ways pay), and every window of the machine screen fits every shape.
TEST_F(Menus, EachMachinesPayTablePicturesItsLinesAndEveryWindowFitsEveryShape) {
    // Scene 0 is the lobby, so the machine of scene n is machines[n - 1].
    for (int scene = 1; scene <= 3; ++scene) {
        SCOPED_TRACE(scene);
        GameWorld w(dir, scene);
        w.Frames(2);
        const Zorvan::MachineFile& m = w.game->machines[scene - 1];
        w.Press("InfoButton");
        Goldrift::SceneObject* window = w.Find("GameInfoWindow");
        ASSERT_NE(window, nullptr);
        auto* table = window->GetComponent<Zorvan::PayTableController>();
        ASSERT_GE(table->tabs.size(), 3u);
        // One press fewer than there are pages leads from the first to the last: with 3 pages, 2
        // presses end on "3 / 3".
        for (size_t i = 0; i + 1 < table->tabs.size(); ++i) w.Press("NextTabButton", 0.05f);
        EXPECT_EQ(w.TextOf("Page"), fmt::format("{} / {}", table->tabs.size(), table->tabs.size()));
        // A machine that plays all possible lines states its number of ways; the grid of numbered
        // pictures is looked for only on the others.
        if (m.createAllPossibleLines) {
            EXPECT_EQ(w.TextOf("Ways"), "1024 WAYS TO WIN");
        } else {
            std::vector<std::string> numbers;
            for (Goldrift::SceneObject* o : w.Find("LinesGrid")->Children())
                numbers.push_back(o->GetComponentInChildren<Zorvan::PayLineHelper>()->numberText->text);
            // Must stop the test on a mismatch, as the loop below indexes by position. Pictures
            // are numbered from 1, so entry k reads k + 1.
            ASSERT_EQ(numbers.size(), m.lines.size());
            for (size_t k = 0; k < numbers.size(); ++k) EXPECT_EQ(numbers[k], std::to_string(k + 1));
        }
        w.Press("NextTabButton", 0.05f);
        EXPECT_EQ(w.TextOf("Page"), fmt::format("1 / {}", table->tabs.size()));
        // The pay table must be closed, with time for its closing animation, before the shapes are
        // tried; otherwise it could still be the top window when the next one is measured.
        w.Key("escape");
        w.Seconds(0.4f);
        // The same world is resized again and again, so windows are also checked after a change of
        // shape and not just on a fresh scene.
        for (const Shape s : kShapes) {
            w.Resize(s.w, s.h);
            w.Frames(2);
            for (const char* button : {"InfoButton", "MainMenuButton", "LevelButton", "ShopButton"}) {
                SCOPED_TRACE(fmt::format("{} at {}x{}", button, s.w, s.h));
                w.Press(button);
                ExpectTopWindowFits(w, {s.w, s.h});
                w.Key("escape");
                w.Seconds(0.4f);
            }
        }
    }
}

} // namespace
} // namespace lobbytest
