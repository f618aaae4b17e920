// The window templates built in code, on the headless engine with the real frame host:
// what they are made of, which animations they use, and each one opened and closed through
// the window manager by taps and timers.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "platform/host/GameHost.h"
#include "platform/ui/Button.h"
#include "support/SceneFixture.h"
#include "ui/faders/GuiFader_v2.h"
#include "ui/windows/CoinShower.h"
#include "ui/windows/GuiController.h"
#include "ui/windows/WarningMessController.h"
#include "ui/windows/WindowTemplates.h"

using namespace Goldrift;
using namespace Zorvan;

namespace {

// The base fixture supplies the engine. The manager gets no popup canvas here, so one that a test
// finds on it was made by BuildWindowTemplates.
struct TemplateWorld : Goldrift::Testing::SceneFixture {
    GuiController* gui = &engine.CreateObject("Gui").AddComponent<GuiController>();
    // Members are initialised in the order they are declared, so this must stay below `gui`, which
    // it dereferences.
    WindowTemplates made = BuildWindowTemplates(engine, *gui);

    TemplateWorld() { Frames(1); }
    // Pairs a label for failure messages with each handle. The tests that loop over the templates
    // see only what is listed here, so a new template has to be added to be covered.
    std::vector<std::pair<const char*, ObjectHandle>> All() const {
        return {{"message", made.message},
                {"levelUp", made.levelUpCongratulation},
                {"about", made.about},
                {"bigDeal", made.bigDeal},
                {"bigWin", made.bigWin},
                {"miniJackpot", made.miniJackpot},
                {"maxiJackpot", made.maxiJackpot},
                {"megaJackpot", made.megaJackpot},
                {"megaWin", made.megaWin},
                {"epicWin", made.epicWin},
                {"freeSpins", made.freeSpins},
                {"freeSpinsSummary", made.freeSpinsSummary}};
    }
    // The tests rely on this search leaving out the templates, which carry the same component:
    // after one window is shown, they expect exactly one result although twelve templates exist.
    std::vector<WarningMessController*> Windows() { return engine.FindObjectsOfType<WarningMessController>(); }
    // The coins of every coin shower shown now.
    std::vector<RectTransform*> Coins() {
        std::vector<RectTransform*> coins;
        for (CoinShower* rain : engine.FindObjectsOfType<CoinShower>())
            for (RectTransform* r : rain->GetComponentsInChildren<RectTransform>())
                if (&r->sceneObject() != &rain->sceneObject()) coins.push_back(r);
        return coins;
    }
    // Follows the order of Coins(). Two results differ as soon as one coin has moved, but also
    // when the number of coins has changed.
    std::vector<glm::vec2> CoinPositions() {
        std::vector<glm::vec2> at;
        for (RectTransform* r : Coins()) at.push_back(r->anchoredPosition());
        return at;
    }
};

// Walks the tree depth first and appends to `out` without clearing it. An Image without a sprite
// adds nothing, but its children are still visited.
void CollectSprites(const SceneObject& o, std::vector<std::string>& out) {
    if (const Image* image = o.GetComponent<Image>(); image && image->sprite) out.push_back(image->sprite->path);
    for (const SceneObject* child : o.Children()) CollectSprites(*child, out);
}

} // namespace

TEST(WindowTemplates, EachIsAMessageWindowTemplateWithItsPartsAndArtThatExists) {
    TemplateWorld w;
    // Fatal on failure, because the next line reads through this reference.
    ASSERT_TRUE(w.gui->popup) << "a popup canvas is made for a manager without one";
    EXPECT_GT(w.gui->popup->sortingOrder, 10) << "drawn over the HUD";
    // The builder both returns the handles and sets them on the manager. The two must agree, or
    // the manager would open a different template from the one examined below.
    EXPECT_EQ(w.gui->MessageWindowTemplate, w.made.message);
    EXPECT_EQ(w.gui->LevelUpCongratulationTemplate, w.made.levelUpCongratulation);
    EXPECT_EQ(w.gui->AboutTemplate, w.made.about);
    EXPECT_EQ(w.gui->BigDealTemplate, w.made.bigDeal);
    EXPECT_EQ(w.gui->BigWinTemplate, w.made.bigWin);
    EXPECT_EQ(w.gui->MiniJackpotTemplate, w.made.miniJackpot);
    EXPECT_EQ(w.gui->MaxiJackpotTemplate, w.made.maxiJackpot);
    EXPECT_EQ(w.gui->MegaJackpotTemplate, w.made.megaJackpot);
    EXPECT_EQ(w.gui->MegaWinTemplate, w.made.megaWin);
    EXPECT_EQ(w.gui->EpicWinTemplate, w.made.epicWin);
    EXPECT_EQ(w.gui->FreeSpinsTemplate, w.made.freeSpins);
    EXPECT_EQ(w.gui->FreeSpinsSummaryTemplate, w.made.freeSpinsSummary);
    for (const auto& [name, handle] : w.All()) {
        const SceneObject* t = handle.Get();
        ASSERT_NE(t, nullptr) << name;
        EXPECT_TRUE(t->IsTemplate()) << name;
        const auto* fader = t->GetComponent<GuiFader_v2>();
        ASSERT_NE(fader, nullptr) << name;
        EXPECT_TRUE(fader->backGround && fader->guiPanel && fader->winOptions) << name;
        const auto* box = t->GetComponent<WarningMessController>();
        ASSERT_NE(box, nullptr) << name;
        EXPECT_TRUE(box->caption && box->message) << name;
        std::vector<std::string> sprites;
        CollectSprites(*t, sprites);
        // Without this check, a template that has no art at all would pass the loop over the paths
        // below.
        EXPECT_FALSE(sprites.empty()) << name;
        for (const std::string& path : sprites) {
            // Sprite paths are relative to the data folder. Joining them to the source directory
            // makes the check independent of the directory the test runs in.
            EXPECT_TRUE(std::filesystem::exists(std::string(GOLDRIFT_SOURCE_DIR) + "/data/" + path))
                << name << ": " << path;
        }
    }
}

TEST(WindowTemplates, TogetherTheyFadeMoveInFromEverySideAndScaleFromSeveralEdges) {
    TemplateWorld w;
    bool fades = false;
    std::set<Zorvan::Position> movesInFrom;
    std::set<ScaleType> scales;
    for (const auto& [name, handle] : w.All()) {
        const WindowOpions& o = *handle->GetComponent<GuiFader_v2>()->winOptions;
        fades |= o.inAnim == WinAnimType::AlphaFade || o.outAnim == WinAnimType::AlphaFade;
        // The start position is noted just for windows that move in. Another kind of window has
        // the field too, but that says nothing about a side it slides in from.
        if (o.inAnim == WinAnimType::Move) movesInFrom.insert(o.instantiatePosition);
        if (o.inAnim == WinAnimType::Scale) scales.insert(o.inScaleAnim.scaleType);
        // Opening and closing animations are chosen separately, so a window can add two scale
        // types. The set drops repeats, which makes the later count one of distinct types.
        if (o.outAnim == WinAnimType::Scale) scales.insert(o.outScaleAnim.scaleType);
    }
    EXPECT_TRUE(fades);
    // An exact comparison: a missing side fails, and so does a window that moves in from some
    // other place.
    EXPECT_EQ(movesInFrom,
              (std::set<Zorvan::Position>{Zorvan::Position::LeftMiddleOut, Zorvan::Position::RightMiddleOut,
                                          Zorvan::Position::MiddleBottomOut, Zorvan::Position::MiddleTopOut}));
    EXPECT_GE(scales.size(), 4u);
    EXPECT_TRUE(scales.count(ScaleType::CenterXY));
}

TEST(WindowTemplates, EachOpensThroughTheManagerInTheMiddleAndClosesItsOwnWay) {
    struct Case {
        const char* name;
        // Opens the window under test. The second argument is the log that the case's callbacks
        // write to, compared with `calls` at the end.
        std::function<void(GuiController&, std::vector<std::string>&)> show;
        std::vector<const char*> buttons; // the buttons that show
        const char* tap;                  // nullptr: it closes by itself
        std::vector<std::string> calls;   // the callbacks that ran by the end
        std::string caption, message;
    };
    // The callback keeps a reference to the log and the bare pointer `what`, so both must live for
    // as long as it can run. String literals meet that for `what`.
    auto note = [](std::vector<std::string>& calls, const char* what) {
        return [&calls, what] { calls.push_back(what); };
    };
    const Case cases[] = {
        {"question",
         [&](GuiController& g, auto& c) {
             // The callbacks go in the order yes, cancel, no. Giving each its own word means a
             // mix-up would show, since a tap on NoButton must log "no" and nothing else.
             g.ShowMessageWithYesNoCloseButton("Leave?", "Sure?", note(c, "yes"), note(c, "cancel"), note(c, "no"));
         },
         {"YesButton", "CancelButton", "NoButton", "CloseButton"},
         "NoButton",
         {"no"},
         "Leave?",
         "Sure?"},
        {"plain message",
         [&](GuiController& g, auto&) { g.ShowMessageWithCloseButton("Sorry.", "No credit.", nullptr); },
         {"CloseButton"},
         "CloseButton",
         {},
         "Sorry.",
         "No credit."},
        {"level up",
         [&](GuiController& g, auto& c) {
             // The null callbacks stand in the places of cancel and no, and neither of those
             // buttons is expected to show.
             g.ShowMessageLevelUpCongratulation("500", "7", note(c, "paid"), nullptr, nullptr);
         },
         {"YesButton"},
         "YesButton",
         {"paid"},
         "500",
         "7"},
        {"about",
         [&](GuiController& g, auto& c) {
             // The window is closed by CloseButton, so the support callback must not run and the
             // log stays empty.
             g.ShowMessageAbout("DEVELOPED BY BRIGHTLOOM", "Need Help??", note(c, "support"), nullptr, nullptr);
         },
         {"YesButton", "CloseButton"},
         "CloseButton",
         {},
         "DEVELOPED BY BRIGHTLOOM",
         "Need Help??"},
        {"deal",
         [&](GuiController& g, auto& c) {
             g.ShowMessageBigDeal("10000", "", note(c, "shop"), note(c, "later"), nullptr);
         },
         {"YesButton", "CancelButton"},
         "CancelButton",
         {"later"},
         "10000",
         ""},
        {"big win",
         [&](GuiController& g, auto& c) { g.ShowMessageBigWin("", "12500", note(c, "done")); },
         {},
         nullptr,
         {"done"},
         "",
         "12500"},
        {"free spins won",
         [&](GuiController& g, auto&) { g.ShowFreeSpinsWon(15); },
         {"CloseButton"},
         nullptr,
         {},
         "FREE SPINS",
         "15"},
        {"free spins summary",
         [&](GuiController& g, auto&) { g.ShowFreeSpinsSummary(15, 9120); },
         {"CloseButton"},
         "CloseButton",
         {},
         "15 FREE SPINS PLAYED",
         "9120"},
        {"mini jackpot",
         [&](GuiController& g, auto& c) { g.ShowMessageJackpot(0, "120", JackPotType::Mini, note(c, "x")); },
         {"CloseButton"},
         "CloseButton",
         {},
         "",
         "120"},
        {"maxi jackpot",
         [&](GuiController& g, auto& c) { g.ShowMessageJackpot(0, "1500", JackPotType::Maxi, note(c, "x")); },
         {"CloseButton"},
         "CloseButton",
         {},
         "",
         "1500"},
        {"mega jackpot",
         [&](GuiController& g, auto& c) { g.ShowMessageJackpot(0, "25000", JackPotType::Mega, note(c, "x")); },
         {"CloseButton"},
         "CloseButton",
         {},
         "",
         "25000"},
    };
    for (const Case& c : cases) {
        // A new world for every case, so that no window, log entry or elapsed time carries over
        // from the one before.
        TemplateWorld w;
        std::vector<std::string> calls;
        c.show(*w.gui, calls);
        EXPECT_FALSE(w.gui->HasNoPopUp()) << c.name;
        // Long enough for the opening animation to end. The checks on place, scale and alpha below
        // hold for a window at rest, not for one still moving.
        w.Seconds(0.5f);
        ASSERT_EQ(w.Windows().size(), 1u) << c.name;
        WarningMessController& box = *w.Windows()[0];
        EXPECT_TRUE(box.IsVisible()) << c.name;
        EXPECT_EQ(box.Caption(), c.caption) << c.name;
        // The big win counts its amount up for its first two seconds.
        if (std::string(c.name) == "big win") w.Seconds(1.6f);
        // The big win gets here after 0.5 + 1.6 = 2.1 s, just past its count. The other cases are
        // read at 0.5 s.
        EXPECT_EQ(box.Message(), c.message) << c.name;
        EXPECT_FLOAT_EQ(box.message->color.a, 1.0f) << c.name;
        const RectTransform& panel = *box.GetComponent<GuiFader_v2>()->guiPanel;
        const WorldRect r = WorldRectOf(panel);
        // The middle of the 1280 by 720 screen whose edges are tested below, with half a pixel
        // allowed for rounding.
        EXPECT_NEAR(r.MidX(), 640.0f, 0.5f) << c.name;
        EXPECT_NEAR(r.MidY(), 360.0f, 0.5f) << c.name;
        EXPECT_EQ(panel.transform().localScale(), glm::vec3(1.0f)) << c.name;
        EXPECT_TRUE(r.left >= 0 && r.right <= 1280 && r.bottom >= 0 && r.top <= 720) << c.name;
        // Goes through all four names, not just the expected ones, so a button that shows when it
        // should not fails as well.
        for (const char* b : {"YesButton", "CancelButton", "NoButton", "CloseButton"}) {
            const bool expected = std::find_if(c.buttons.begin(), c.buttons.end(),
                                               [&](const char* s) { return std::string(s) == b; }) != c.buttons.end();
            EXPECT_EQ(FindActiveObject(w.engine, b) != nullptr, expected) << c.name << ": " << b;
        }
        if (c.tap) {
            ASSERT_TRUE(w.Tap(c.tap)) << c.name;
            w.Seconds(0.5f);
        } else {
            // Time for the window's own timer and its closing animation. Free spins won is checked
            // 0.5 + 3.5 = 4 s after it was asked for, the big win at 5.6 s.
            w.Seconds(3.5f);
        }
        EXPECT_TRUE(w.gui->HasNoPopUp()) << c.name;
        // The window is gone by now, so `box` and `panel` refer to destroyed objects and must not
        // be used from here on.
        EXPECT_TRUE(w.Windows().empty()) << c.name << ": destroyed once closed";
        // The jackpot cases pass a callback but expect an empty log, because closing by the button
        // does not run it. The big win, which closes by itself, does run its own.
        EXPECT_EQ(calls, c.calls) << c.name;
    }
}
// The big-win banner counts its amount up from 0 to the exact figure while coins rain over
// it; the rain goes with the banner.
TEST(WindowTemplates, TheBigWinCountsItsAmountUpUnderACoinShower) {
    TemplateWorld w;
    w.gui->ShowMessageBigWin("", "1250", nullptr);
    w.Frames(2);
    auto* banner = w.Windows().empty() ? nullptr : w.Windows().front();
    ASSERT_NE(banner, nullptr);
    // std::stoi throws on text that does not start with a number, so the banner has to show plain
    // digits from its first frames.
    EXPECT_LT(std::stoi(banner->Message()), 1250); // counting
    const auto coins = [&] { return static_cast<int>(w.Coins().size()); };
    const int raining = coins();
    EXPECT_GT(raining, 5);
    const std::vector<glm::vec2> before = w.CoinPositions();
    w.Seconds(0.5f);
    EXPECT_NE(w.CoinPositions(), before); // they fall
    // About half a second into a count of two seconds, so the figure must lie strictly between the
    // two ends.
    const int midway = std::stoi(banner->Message());
    EXPECT_GT(midway, 0);
    EXPECT_LT(midway, 1250);
    // Brings the total to about 2.2 s, past the end of the count but before the banner closes at
    // three seconds.
    w.Seconds(1.7f);
    EXPECT_EQ(banner->Message(), "1250");
    w.Seconds(2.0f); // closed after its three seconds
    EXPECT_TRUE(w.gui->HasNoPopUp());
    EXPECT_EQ(coins(), 0);
}

// The tiers above the big win count their amount up for longer, under denser coin showers,
// and stay longer: at 2.5 s the big win shows its amount, MEGA and EPIC still count; each
// closes after its own time.
TEST(WindowTemplates, EachWinTierCountsLongerUnderADenserShowerAndStaysLonger) {
    struct Case {
        WinTier tier;
        const char* window;
        // `countsPast` lies just before the end of the count and `closesBy` near the moment of
        // closing. The waits below step to either side of both.
        float countsPast, closesBy; // seconds after the banner was asked for
    };
    int coinsBelow = 0;
    // The tiers must run from lowest to highest, since each coin count is compared with the one
    // before it.
    for (const Case c : {Case{WinTier::Big, "BigWin", 1.9f, 3.1f}, Case{WinTier::Mega, "MegaWin", 3.9f, 5.6f},
                         Case{WinTier::Epic, "EpicWin", 5.9f, 8.1f}}) {
        SCOPED_TRACE(c.window);
        TemplateWorld w;
        w.gui->ShowMessageWinTier(c.tier, "90000", nullptr);
        w.Frames(2);
        ASSERT_EQ(w.Windows().size(), 1u);
        WarningMessController& banner = *w.Windows()[0];
        // rfind with position 0 tests for a prefix, so the shown copy's name may carry something
        // after the window's name.
        EXPECT_EQ(banner.sceneObject().name.rfind(c.window, 0), 0u) << banner.sceneObject().name;
        const int coins = static_cast<int>(w.Coins().size());
        EXPECT_GT(coins, coinsBelow) << "denser than the tier below";
        coinsBelow = coins;
        // Reads the amount 0.2 s before and 0.2 s after `countsPast`. For the big win that is 1.7
        // s, still counting, and 2.1 s, at the final amount.
        w.Seconds(c.countsPast - 0.2f);
        EXPECT_LT(std::stoi(banner.Message()), 90000) << "still counting";
        w.Seconds(0.4f);
        EXPECT_EQ(banner.Message(), "90000");
        // The waits now add up to `closesBy` - 0.4, and the next one takes them to `closesBy` +
        // 0.3. For MEGA the banner must be open at 5.2 s and gone at 5.9 s.
        w.Seconds(c.closesBy - c.countsPast - 0.6f);
        EXPECT_FALSE(w.gui->HasNoPopUp()) << "still shown";
        w.Seconds(0.7f);
        EXPECT_TRUE(w.gui->HasNoPopUp()) << "closed after its time";
    }
}

// A tap on a counting banner shows the final amount at once; the banner keeps its time.
TEST(WindowTemplates, ATapOnACountingBannerShowsItsFinalAmount) {
    for (const WinTier tier : {WinTier::Big, WinTier::Mega, WinTier::Epic}) {
        TemplateWorld w;
        w.gui->ShowMessageWinTier(tier, "250000", nullptr);
        w.Seconds(0.6f);
        ASSERT_EQ(w.Windows().size(), 1u);
        WarningMessController& banner = *w.Windows()[0];
        // Proves that the count was still running, as otherwise the tap would have nothing to cut
        // short.
        ASSERT_LT(std::stoi(banner.Message()), 250000);
        ASSERT_TRUE(w.Tap("SkipButton"));
        w.Frames(2);
        EXPECT_EQ(banner.Message(), "250000");
        // Catches a count that keeps running after the tap and writes a smaller figure over the
        // final one.
        w.Seconds(0.5f);
        EXPECT_EQ(banner.Message(), "250000") << "the count does not go on";
        // Little more than 1.1 s has passed, well short of even the big win's three seconds, so
        // the tap must not have closed the banner.
        EXPECT_FALSE(w.gui->HasNoPopUp()) << "the banner stays for its time";
        EXPECT_EQ(banner.GetComponent<GuiFader_v2>()->guiPanel->transform().localScale(), glm::vec3(1.0f));
    }
}

// A window opened over another veils the lower one's panel (caption and close button
// included); when the upper one has closed, the lower one is read again.
TEST(WindowTemplates, AWindowOverAnotherVeilsTheLowerOneUntilItCloses) {
    TemplateWorld w;
    w.gui->ShowMessageAbout(
        "DEVELOPED BY BRIGHTLOOM", "Need Help??", [] {}, nullptr, nullptr);
    w.Seconds(0.5f);
    // Returns the active child named "Veil" directly under the window's panel. Null means either
    // that there is no such child or that no active window has that name.
    auto veil = [&](const char* window) -> const SceneObject* {
        const SceneObject* root = FindActiveObject(w.engine, window);
        if (!root) return nullptr;
        const RectTransform* panel = root->GetComponent<GuiFader_v2>()->guiPanel.Get();
        for (const SceneObject* child : panel->sceneObject().Children())
            if (child->name == "Veil" && child->ActiveInHierarchy()) return child;
        return nullptr;
    };
    EXPECT_EQ(veil("About"), nullptr) << "alone, nothing veils it";
    w.gui->ShowMessageWithCloseButton("MESSAGE", "On top", [] {});
    w.Seconds(0.5f);
    const SceneObject* over = veil("About");
    // Fatal on failure, because `over` is dereferenced below. It also shows that the lookup does
    // find the lower window.
    ASSERT_NE(over, nullptr);
    EXPECT_EQ(veil("MessageWindow"), nullptr) << "the top window is not veiled";
    // Over the whole panel, drawn over all its parts, dark enough to hide them.
    const RectTransform& panel = *FindActiveObject(w.engine, "About")->GetComponent<GuiFader_v2>()->guiPanel;
    // Compares world rectangles, so the result does not depend on how the veil is anchored inside
    // the panel. All four edges must match exactly.
    const WorldRect covered = WorldRectOf(*over->GetComponent<RectTransform>()), whole = WorldRectOf(panel);
    EXPECT_EQ(std::make_tuple(covered.left, covered.right, covered.bottom, covered.top),
              std::make_tuple(whole.left, whole.right, whole.bottom, whole.top));
    // Later children are drawn over earlier ones, so the veil has to be the last to cover the
    // caption and the buttons.
    EXPECT_EQ(panel.sceneObject().Children().back(), over);
    EXPECT_GE(over->GetComponent<Image>()->color.a, 0.8f);
    ASSERT_TRUE(w.gui->CloseTopWindow());
    w.Seconds(0.5f);
    EXPECT_EQ(veil("About"), nullptr) << "on top again, it is read again";
    // Just the upper window was closed. The lower one must still be open, which also means the
    // null above comes from a lifted veil and not from a missing window.
    EXPECT_FALSE(w.gui->HasNoPopUp());
}
