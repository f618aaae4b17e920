// A popup window's life and the message window's answer, through the window's own fader
// and taps on its buttons (tests/support/WindowFixture.h).
#include <gtest/gtest.h>

#include "support/WindowFixture.h"

namespace windowtest {
namespace {

class PopUps : public ::testing::Test {
protected:
    // The world is declared before the template because members are built in this order and the
    // template is made by the world.
    WindowWorld w;
    SceneObject& templ = w.MakeTemplate("Message", Fades());
};

TEST_F(PopUps, WithoutCallbacksAWindowIsVisibleFromTheEndOfItsShowToTheEndOfItsClose) {
    PopUpsController& win = w.Open(templ);
    // Null callbacks are allowed: the visible state must come from the window's own show and
    // close, not from somebody listening to them.
    win.PopUpInit(nullptr, nullptr);
    win.ShowWindow();
    // The checks come at 0.1 s and 0.25 s, before and after the end of the fade. The close below
    // is checked at the same two times.
    w.Seconds(0.1f);
    EXPECT_FALSE(win.IsVisible()) << "still fading in";
    w.Seconds(0.15f);
    EXPECT_TRUE(win.IsVisible());
    win.CloseWindow();
    w.Seconds(0.1f);
    EXPECT_TRUE(win.IsVisible()) << "still fading out";
    w.Seconds(0.15f);
    EXPECT_FALSE(win.IsVisible());
}

TEST_F(PopUps, ButtonsAreDeadWhileTheWindowOpensAndOneAnswerClosesIt) {
    WarningMessController& win = w.Open(templ);
    int opened = 0;
    std::vector<MessageAnswer> closedWith;
    // The close callback reads the answer when the close has ended, so the list shows both how
    // often the close was reported and that the later tap on no did not replace yes.
    win.PopUpInit([&](PopUpsController*) { ++opened; },
                  [&](PopUpsController* p) { closedWith.push_back(static_cast<WarningMessController*>(p)->Answer()); });
    win.SetControlActivity(false); // as the window manager leaves a new window
    win.ShowWindow();
    ASSERT_TRUE(w.Tap("NoButton")); // during the show
    EXPECT_EQ(win.Answer(), MessageAnswer::None);
    w.Seconds(0.25f);
    EXPECT_EQ(opened, 1);
    ASSERT_TRUE(w.Tap("YesButton"));
    EXPECT_EQ(win.Answer(), MessageAnswer::Yes);
    EXPECT_FALSE(win.yesButton->interactable) << "dead again from the start of the close";
    w.Tap("NoButton"); // during the close
    w.Seconds(0.3f);
    EXPECT_EQ(closedWith, (std::vector<MessageAnswer>{MessageAnswer::Yes}));
}

TEST_F(PopUps, EachAnswerButtonReportsItsAnswerAndAnyOtherCloseReportsNone) {
    struct Case {
        const char* tap; // nullptr: closed by code
        MessageAnswer answer;
    };
    for (const Case c : {Case{"YesButton", MessageAnswer::Yes}, Case{"CancelButton", MessageAnswer::Cancel},
                         Case{"NoButton", MessageAnswer::No}, Case{"CloseButton", MessageAnswer::None},
                         Case{nullptr, MessageAnswer::None}}) {
        const std::string what = c.tap ? c.tap : "CloseWindow";
        WarningMessController& win = w.Open(templ);
        // This starts as Yes so that an expected None must have been written by the callback. For
        // the yes button itself, the closed flag is what proves that the callback ran.
        MessageAnswer reported = MessageAnswer::Yes;
        bool closed = false;
        win.PopUpInit(nullptr, [&](PopUpsController* p) {
            closed = true;
            reported = static_cast<WarningMessController*>(p)->Answer();
        });
        win.ShowWindow();
        w.Seconds(0.25f);
        if (c.tap) {
            ASSERT_TRUE(w.Tap(c.tap)) << what;
        } else {
            win.CloseWindow();
        }
        w.Seconds(0.25f);
        EXPECT_TRUE(closed) << what;
        EXPECT_EQ(reported, c.answer) << what;
        // There is no manager here to destroy a closed window. Left in place, it would be a second
        // window with buttons of the same names in the next pass.
        w.engine.Destroy(win.WindowObject());
        w.Frames(1);
    }
}

TEST_F(PopUps, SetMessageWritesTheTextsAndShowsOnlyTheChosenButtons) {
    WarningMessController& win = w.Open(templ);
    win.SetMessage("BIG WIN", "5000", false, false, false);
    EXPECT_EQ(win.Caption(), "BIG WIN");
    EXPECT_EQ(win.Message(), "5000");
    for (const char* b : {"YesButton", "CancelButton", "NoButton"}) EXPECT_EQ(FindActiveObject(w.engine, b), nullptr);
    // The second call turns on buttons that the first one hid, so SetMessage has to set each
    // button both ways and not merely hide some.
    win.SetMessage("Q", "Sure?", true, false, true);
    EXPECT_TRUE(win.yesButton->sceneObject().ActiveSelf());
    EXPECT_FALSE(win.cancelButton->sceneObject().ActiveSelf());
    EXPECT_TRUE(win.noButton->sceneObject().ActiveSelf());
    // Without labels the texts read empty and writes go nowhere.
    win.caption.Reset();
    win.message.Reset();
    win.SetMessage("x", "y", false, false, false);
    EXPECT_EQ(win.Caption(), "");
    EXPECT_EQ(win.Message(), "");
}

TEST_F(PopUps, AWindowClosedWhileOpeningNeverOpensAndClosesOnce) {
    WarningMessController& win = w.Open(templ);
    win.PopUpInit(w.Note("open"), w.Note("close"));
    win.SetControlActivity(false);
    win.ShowWindow();
    w.Seconds(0.05f);
    win.CloseWindow();
    // 0.05 + 0.16 = 0.21 s is past the end of the show, while the close is still running. A show
    // that was not stopped would set showed and make the buttons live at this point.
    w.Seconds(0.16f); // the show's own end passes
    EXPECT_FALSE(win.showed);
    EXPECT_FALSE(win.yesButton->interactable);
    // A second close must not start the animation again or report twice, which is why the list
    // below holds a single entry.
    win.CloseWindow(); // again, while closing
    w.Seconds(0.2f);
    EXPECT_EQ(w.events, (std::vector<std::string>{"close"}));
    EXPECT_FALSE(win.showed);
}

TEST_F(PopUps, ThePopUpSoundHookPlaysOnShowAndOnTheCloseButtonOnly) {
    std::vector<float> sounds;
    for (const bool closeButton : {true, false}) {
        sounds.clear();
        WarningMessController& win = w.Open(templ);
        win.soundPlayPopUp = [&](float delay) { sounds.push_back(delay); };
        win.ShowWindow();
        w.Seconds(0.25f);
        if (closeButton) {
            ASSERT_TRUE(w.Tap("CloseButton"));
        } else {
            win.CloseWindow();
        }
        w.Seconds(0.25f);
        // The first 0.2 comes from the show in both passes. The tap on the close button adds
        // another, while CloseWindow called from code stays silent.
        EXPECT_EQ(sounds, closeButton ? (std::vector<float>{0.2f, 0.2f}) : (std::vector<float>{0.2f}));
        w.engine.Destroy(win.WindowObject());
        w.Frames(1);
    }
}

// A window that shows a live value: it refreshes on every show.
class CountingWindow : public ComponentT<CountingWindow, PopUpsController> {
public:
    int refreshed = 0;
    // It starts as true so that the false seen by the test can come only from RefreshWindow, which
    // copies showed while the window is still opening.
    bool visibleAtRefresh = true;
    void RefreshWindow() override {
        ++refreshed;
        visibleAtRefresh = showed;
    }
};

TEST_F(PopUps, EveryShowStartsWithRefreshWindow) {
    SceneObject& plain = w.MakeTemplate<CountingWindow>("Plain", Fades());
    CountingWindow& win = w.Open<CountingWindow>(plain);
    win.ShowWindow();
    // No frame has run yet, so the refresh happens inside ShowWindow itself and the first drawn
    // frame already has the fresh value.
    EXPECT_EQ(win.refreshed, 1);
    EXPECT_FALSE(win.visibleAtRefresh);
    w.Seconds(0.25f);
    win.CloseWindow();
    w.Seconds(0.25f);
    win.ShowWindow(); // a closed window that nobody destroyed shows again
    EXPECT_EQ(win.refreshed, 2);
    w.Seconds(0.25f);
    EXPECT_TRUE(win.IsVisible());
}

} // namespace
} // namespace windowtest
