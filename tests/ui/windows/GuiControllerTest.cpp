// The window manager on the headless engine with the real frame host: windows made from
// small templates (tests/support/WindowFixture.h), opened, answered by taps, timed, and
// destroyed when closed.
#include <gmock/gmock.h>

#include "platform/Log.h"
#include "platform/ui/Canvas.h"
#include "support/WindowFixture.h"
#include "ui/windows/GuiController.h"

namespace windowtest {
namespace {

// The level display: what the manager writes into it.
class LevelWindow : public ComponentT<LevelWindow, PopUpsController>, public ILevelXPWindow {
public:
    // The last text the manager wrote through ILevelXPWindow, kept as it came so that the number's
    // format can be checked.
    std::string shown;
    void SetXPValue(const std::string& text) override { shown = text; }
};

// A window world with a manager on the popup layer and a small template for every kind of window,
// each named so that a test can tell from the live object's name which template was used.
struct GuiWorld : WindowWorld {
    GuiController* gui = nullptr;

    GuiWorld() {
        gui = &popupLayer->AddComponent<GuiController>();
        gui->popup = popupLayer->GetComponent<Canvas>();
        // Pairs each template field with an object name. These templates carry the message
        // controller, which OnlyMessage relies on; the four windows after the loop name their own
        // controller type instead.
        for (auto [field, name] : {std::pair{&gui->MessageWindowTemplate, "MessageWindow"},
                                   {&gui->BigWinTemplate, "BigWin"},
                                   {&gui->MiniJackpotTemplate, "MiniJackpot"},
                                   {&gui->MaxiJackpotTemplate, "MaxiJackpot"},
                                   {&gui->MegaJackpotTemplate, "MegaJackpot"},
                                   {&gui->LevelUpCongratulationTemplate, "LevelUp"},
                                   {&gui->AboutTemplate, "About"},
                                   {&gui->BigDealTemplate, "BigDeal"}}) {
            *field = MakeTemplate(name, Fades()).Handle();
        }
        gui->MainMenuWindowTemplate = MakeTemplate<PopUpsController>("MainMenu", Fades()).Handle();
        gui->SettingsWindowTemplate = MakeTemplate<PopUpsController>("Settings", Fades()).Handle();
        gui->ShopWindowTemplate = MakeTemplate<PopUpsController>("Shop", Fades()).Handle();
        // Needs a controller that also implements ILevelXPWindow, since that interface is where
        // the progress text arrives.
        gui->LevelXPWindowTemplate = MakeTemplate<LevelWindow>("LevelXP", Fades()).Handle();
        Frames(1);
    }
    // The live windows, in the order they were made.
    std::vector<PopUpsController*> Windows() { return engine.FindObjectsOfType<PopUpsController>(); }
    // Returns null for no window and also for two or more, so a null check after it also catches a
    // window left over from an earlier step.
    PopUpsController* Only() {
        auto all = Windows();
        return all.size() == 1 ? all[0] : nullptr;
    }
    // The cast passes a null on, so null means either that there is not exactly one window or that
    // the one there is no message window.
    WarningMessController* OnlyMessage() { return dynamic_cast<WarningMessController*>(Only()); }
    // The callback refers to the caller's counter, which therefore has to outlive every window
    // that holds the callback.
    HookCallback Count(int& n) {
        return [&n] { ++n; };
    }
};

// Each test gets its own world, so templates replaced or reset in one test do not carry over into
// the next.
class Gui : public ::testing::Test {
protected:
    GuiWorld w;
    GuiController& gui() { return *w.gui; }
};

TEST_F(Gui, TheFirstManagerIsTheInstanceASecondRemovesItsOwnObject) {
    EXPECT_EQ(GuiController::Instance(w.engine), w.gui);
    SceneObject& other = w.engine.CreateObject("OtherGui");
    // The second manager gives way by removing its whole object, which is gone after a frame; the
    // first stays the instance.
    other.AddComponent<GuiController>();
    w.Frames(1);
    EXPECT_EQ(w.engine.Find("OtherGui"), nullptr);
    EXPECT_EQ(GuiController::Instance(w.engine), w.gui);
    // Destroying the instance also clears it, so a later lookup yields null and not a dangling
    // pointer.
    w.engine.Destroy(*w.gui);
    w.Frames(1);
    EXPECT_EQ(GuiController::Instance(w.engine), nullptr);
}

// The spin controller makes the big-win banner and asks HasNoPopUp in the same frame: the
// banner counts from its creation until its close has ended.
TEST_F(Gui, AWindowCountsAsOpenFromItsCreationUntilItsCloseEnds) {
    EXPECT_TRUE(gui().HasNoPopUp());
    int done = 0;
    gui().ShowMessageBigWin("", "5000", w.Count(done));
    EXPECT_FALSE(gui().HasNoPopUp()) << "in the frame it was made";
    WarningMessController* banner = w.OnlyMessage();
    ASSERT_NE(banner, nullptr);
    // The banner lasts 3 s. The waits add up to 2.9 s, just before its end, then 3.05 s, with the
    // callback done and the close running, then 3.3 s, when the close is over.
    w.Seconds(2.9f);
    EXPECT_EQ(banner->Message(), "5000"); // counted up by now
    EXPECT_TRUE(banner->IsVisible());
    EXPECT_EQ(done, 0);
    w.Seconds(0.15f); // 3 s: the callback, then the close starts
    EXPECT_EQ(done, 1);
    EXPECT_FALSE(gui().HasNoPopUp()) << "still fading out";
    w.Seconds(0.25f);
    EXPECT_TRUE(gui().HasNoPopUp());
    EXPECT_TRUE(w.Windows().empty()) << "destroyed once closed";
    EXPECT_TRUE(gui().PopupsList.empty());
}

// A window closed before its show has finished is still destroyed when the close ends and
// never counts as open again, whichever animation ends first.
TEST_F(Gui, AWindowClosedWhileStillOpeningIsDestroyedAndStaysGone) {
    struct Case {
        float in, out;
    };
    // The message lasts 0.05 s, so the close starts during the show. With 0.5/0.1 the close ends
    // first, at about 0.15 s against 0.5 s; with 0.2/0.2 the show ends first, at 0.2 s against
    // about 0.25 s.
    for (const Case c : {Case{0.5f, 0.1f}, Case{0.2f, 0.2f}}) {
        WindowOpions options = Fades();
        options.inFadeAnim.time = c.in;
        options.outFadeAnim.time = c.out;
        gui().MessageWindowTemplate = w.MakeTemplate("Quick", options).Handle();
        int done = 0;
        gui().ShowMessage("", "Please select a any line.", 0.05f, w.Count(done));
        // Waits for the message's 0.05 s, the close, and a margin of 0.1 s.
        w.Seconds(c.out + 0.15f);
        EXPECT_EQ(done, 1);
        EXPECT_TRUE(gui().HasNoPopUp()) << c.in << "/" << c.out;
        // A further second takes both cases well past the end of the show; that late end must not
        // list the window again.
        w.Seconds(1.0f);
        EXPECT_TRUE(gui().HasNoPopUp()) << c.in << "/" << c.out << ": the late end of the show";
        EXPECT_TRUE(gui().PopupsList.empty());
        EXPECT_TRUE(w.Windows().empty());
    }
}

TEST_F(Gui, ShowMessageShowsItsTextsWithoutButtonsThenCallsBackAndCloses) {
    int done = 0;
    gui().ShowMessage("Sorry.", "Shop - purchase failed.", 1.5f, w.Count(done));
    WarningMessController* box = w.OnlyMessage();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->Caption(), "Sorry.");
    EXPECT_EQ(box->Message(), "Shop - purchase failed.");
    // No callbacks were given for any button, so all three must be hidden.
    for (const char* b : {"YesButton", "CancelButton", "NoButton"}) EXPECT_EQ(FindActiveObject(w.engine, b), nullptr);
    w.Seconds(1.4f);
    EXPECT_EQ(done, 0);
    w.Seconds(0.15f);
    EXPECT_EQ(done, 1);
    // Read while the window is still fading out; after the next wait the box is destroyed and the
    // pointer no longer valid. Running out of time counts as no answer.
    EXPECT_EQ(box->Answer(), MessageAnswer::None);
    w.Seconds(0.3f);
    EXPECT_TRUE(w.Windows().empty());
}

// The coin store runs its own routine and awaits the message in it.
class Store : public ComponentT<Store> {
public:
    bool after = false;
    // Suspends at the await until the message's time is up. The manager is taken by reference, so
    // it must live as long as the routine does.
    Routine Thank(GuiController& gui) {
        co_await gui.ShowMessageC("Succesfull!!!", "Coins purchased successfull.", 3.0f, nullptr);
        after = true;
    }
};

TEST_F(Gui, ARoutineOfAnotherPartAwaitsShowMessageC) {
    Store& store = w.engine.CreateObject("Store").AddComponent<Store>();
    store.StartRoutine(store.Thank(gui()));
    // No frame has run yet: starting the routine carries it up to its first wait, so the window
    // already exists.
    ASSERT_NE(w.OnlyMessage(), nullptr);
    w.Seconds(2.9f);
    EXPECT_FALSE(store.after);
    // 2.9 + 0.15 s passes the 3 s of the message, and only then does the awaiting routine go on.
    w.Seconds(0.15f);
    EXPECT_TRUE(store.after);
}

TEST_F(Gui, JackpotBannersOfEachTierCloseAfterTheirTimeOrStayWithoutOne) {
    struct Case {
        JackPotType type;
        const char* templ;
    };
    for (const Case c : {Case{JackPotType::Mini, "MiniJackpot"}, Case{JackPotType::Maxi, "MaxiJackpot"},
                         Case{JackPotType::Mega, "MegaJackpot"}}) {
        int done = 0;
        gui().ShowMessageJackpot(2.0f, "1000", c.type, w.Count(done));
        ASSERT_NE(w.OnlyMessage(), nullptr) << c.templ;
        // The object's name tells which of the three templates was used, as the texts are the same
        // for each tier.
        EXPECT_EQ(w.OnlyMessage()->WindowObject().name, c.templ);
        EXPECT_EQ(w.OnlyMessage()->Caption(), "");
        EXPECT_EQ(w.OnlyMessage()->Message(), "1000");
        w.Seconds(1.9f);
        EXPECT_EQ(done, 0) << c.templ;
        // This brings the total to 2.3 s: the callback at 2 s and the whole close after it.
        w.Seconds(0.4f);
        EXPECT_EQ(done, 1) << c.templ;
        EXPECT_TRUE(gui().HasNoPopUp()) << c.templ;

        // Without a time: no callback, no close, until the banner's own close control.
        gui().ShowMessageJackpot(0.0f, "1000", c.type, w.Count(done));
        // A time of 0 means no timer at all, so even a long wait leaves the banner open.
        w.Seconds(10.0f);
        EXPECT_FALSE(gui().HasNoPopUp()) << c.templ;
        ASSERT_TRUE(w.Tap("CloseButton"));
        w.Seconds(0.25f);
        EXPECT_TRUE(gui().HasNoPopUp()) << c.templ;
        EXPECT_TRUE(w.Windows().empty());
        // Still 1 from the timed banner above: closing the untimed one by its button does not run
        // the callback.
        EXPECT_EQ(done, 1) << c.templ;
    }
    int none = 0;
    // With no tier there is no banner, but the callback runs at once, so a caller waiting for it
    // is not left hanging.
    gui().ShowMessageJackpot(5.0f, "0", JackPotType::None, w.Count(none));
    EXPECT_EQ(none, 1);
    EXPECT_TRUE(w.Windows().empty());
}

TEST_F(Gui, OnlyTheButtonsWithCallbacksShowAndTheAnswerRunsItsOwn) {
    struct Case {
        const char* tap;
        std::vector<int> calls; // yes, cancel, no
    };
    for (const Case& c : {Case{"YesButton", {1, 0, 0}}, Case{"CancelButton", {0, 1, 0}}, Case{"NoButton", {0, 0, 1}}}) {
        int yes = 0, cancel = 0, no = 0;
        gui().ShowMessageWithYesNoCloseButton("Leave?", "Sure?", w.Count(yes), w.Count(cancel), w.Count(no));
        // The tap does hit the button, hence the true result, but the button is not interactable
        // until the show has ended, so no callback runs.
        ASSERT_TRUE(w.Tap(c.tap)) << c.tap; // during the show: dead
        EXPECT_EQ(yes + cancel + no, 0) << c.tap;
        w.Seconds(0.25f);
        ASSERT_TRUE(w.Tap(c.tap));
        // The same tap now counts. The wait covers the close, after which exactly one of the three
        // counters may be 1.
        w.Seconds(0.25f);
        EXPECT_EQ((std::vector<int>{yes, cancel, no}), c.calls) << c.tap;
        EXPECT_TRUE(gui().HasNoPopUp());
    }
    struct Shown {
        std::function<void()> show;
        std::vector<bool> buttons; // yes, cancel, no visible
    };
    // An empty function that is not null; being set is what makes a button appear, whatever the
    // callback does.
    const HookCallback any = [] {};
    // Each row pairs a call with the buttons it should show. The first two differ only in the
    // callback, null against set, and that alone decides whether the cancel button is visible.
    for (const Shown& s : {Shown{[&] { gui().ShowMessageWithCloseButton("c", "m", nullptr); }, {false, false, false}},
                           Shown{[&] { gui().ShowMessageWithCloseButton("c", "m", any); }, {false, true, false}},
                           Shown{[&] { gui().ShowMessageWithYesCloseButton("c", "m", any, any); }, {true, true, false}},
                           Shown{[&] { gui().ShowMessageWithYesNoButton("c", "m", any, any); }, {true, false, true}}}) {
        s.show();
        WarningMessController* box = w.OnlyMessage();
        ASSERT_NE(box, nullptr);
        EXPECT_EQ((std::vector<bool>{box->yesButton->sceneObject().ActiveSelf(),
                                     box->cancelButton->sceneObject().ActiveSelf(),
                                     box->noButton->sceneObject().ActiveSelf()}),
                  s.buttons);
        // Closed from code, because the first case has no visible button to tap; the next round
        // needs OnlyMessage to find a single window.
        box->CloseWindow();
        w.Seconds(0.25f);
    }
}

TEST_F(Gui, TheLevelUpCongratulationPaysOnYesAndTheOtherMessagesUseTheirTemplates) {
    int paid = 0;
    // Only the yes callback is given, and it is the caller's callback that adds the 500; the
    // window merely shows the text.
    gui().ShowMessageLevelUpCongratulation(
        "500", "7", [&] { paid += 500; }, nullptr, nullptr);
    ASSERT_NE(w.OnlyMessage(), nullptr);
    EXPECT_EQ(w.OnlyMessage()->WindowObject().name, "LevelUp");
    w.Seconds(0.25f);
    ASSERT_TRUE(w.Tap("YesButton"));
    w.Seconds(0.25f);
    EXPECT_EQ(paid, 500);
    // Both methods have the same signature, so a pointer to member lets one loop check that each
    // picks its own template.
    for (auto [show, name] : {std::pair<void (GuiController::*)(const std::string&, const std::string&, HookCallback,
                                                                HookCallback, HookCallback),
                                        const char*>{&GuiController::ShowMessageAbout, "About"},
                              {&GuiController::ShowMessageBigDeal, "BigDeal"}}) {
        (gui().*show)("c", "m", nullptr, nullptr, nullptr);
        ASSERT_NE(w.OnlyMessage(), nullptr) << name;
        EXPECT_EQ(w.OnlyMessage()->WindowObject().name, name);
        w.OnlyMessage()->CloseWindow();
        w.Seconds(0.25f);
    }
}

TEST_F(Gui, TheLevelWindowShowsTheProgressWithTwoDigitsAndOneDecimal) {
    // Zero-padded to two digits before the point and rounded to one decimal, ties upward. 7.25
    // gives 07.3, and 99.96 is carried over to 100.0, which makes the text one character longer.
    for (auto [xp, text] : {std::pair{7.2f, "07.2"},
                            {45.0f, "45.0"},
                            {100.0f, "100.0"},
                            {0.0f, "00.0"},
                            {7.25f, "07.3"},
                            {99.96f, "100.0"}}) {
        gui().ShowLevelXP(xp);
        auto* level = dynamic_cast<LevelWindow*>(w.Only());
        ASSERT_NE(level, nullptr);
        EXPECT_EQ(level->shown, text) << xp;
        level->CloseWindow();
        w.Seconds(0.25f);
    }
}

TEST_F(Gui, EachShowMakesANewWindowDrawnOverTheEarlierOnes) {
    gui().ShowMainMenu();
    gui().ShowMainMenu();
    auto windows = w.Windows();
    ASSERT_EQ(windows.size(), 2u);
    // Siblings are drawn in index order, so the higher index lies on top. The second main menu is
    // a separate window, not the first one brought forward.
    EXPECT_GT(windows[1]->WindowObject().SiblingIndex(), windows[0]->WindowObject().SiblingIndex());
    EXPECT_EQ(windows[1]->WindowObject().Parent(), w.popupLayer);
    gui().ShowSettings();
    gui().ShowShop();
    EXPECT_EQ(w.Windows().size(), 4u);
}

TEST_F(Gui, NewWindowsArePlacedByTheirOptionsWithTheirButtonsDead) {
    struct Case {
        Zorvan::Position place;
        glm::vec2 expect;
    };
    for (const Case c :
         {Case{Zorvan::Position::LeftMiddleOut, {-200, 360}}, Case{Zorvan::Position::MiddleTopIn, {640, 570}},
          Case{Zorvan::Position::AsIs, {640, 360}}, Case{Zorvan::Position::CustomPosition, {100, 200}}}) {
        // The custom position is filled in for every case, so the first three also show that it is
        // ignored unless the placement is CustomPosition.
        WindowOpions options = Fades();
        options.instantiatePosition = c.place;
        options.position = {100, 200};
        SceneObject& templ = w.MakeTemplate("Placed", options);
        PopUpsController* win = gui().CreateWindow(&templ, w.popupLayer);
        ASSERT_NE(win, nullptr);
        // Measured on the fader's panel and not on the window object, since the panel is the part
        // that gets placed.
        const glm::vec3 at = win->GetComponent<GuiFader_v2>()->guiPanel->transform().Position();
        EXPECT_NEAR(at.x, c.expect.x, 0.01f) << int(c.place);
        EXPECT_NEAR(at.y, c.expect.y, 0.01f) << int(c.place);
        // Checked before any frame has run: a window comes out of CreateWindow with its buttons
        // off, so an early tap cannot answer it.
        for (Button* b : win->WindowObject().GetComponentsInChildren<Button>(true)) EXPECT_FALSE(b->interactable);
        w.engine.Destroy(win->WindowObject());
    }
    // The overload with a place makes options when the template has none.
    SceneObject& bare = w.MakeTemplate("Bare", Fades());
    // Takes the options away, so the overload below has to make them itself; only x and y of the
    // given place end up in the position.
    bare.GetComponent<GuiFader_v2>()->winOptions.reset();
    PopUpsController* win = gui().CreateWindow(&bare, w.popupLayer, {300, 400, 0});
    ASSERT_TRUE(win->GetComponent<GuiFader_v2>()->winOptions.has_value());
    EXPECT_EQ(win->GetComponent<GuiFader_v2>()->winOptions->position, glm::vec2(300, 400));
}

TEST_F(Gui, MissingTemplatesShowNothingAndSayWhatIsMissing) {
    struct Case {
        // A pointer to the template field, so that one loop can empty the right field for each
        // case.
        Goldrift::ObjectHandle GuiController::*field;
        const char* name;
        std::function<void(GuiController&)> show;
    };
    int done = 0;
    // Lives outside the loop because the lambdas in the table refer to it; all banners that fail
    // to show share this one counter.
    const HookCallback count = w.Count(done);
    const Case cases[] = {
        {&GuiController::MainMenuWindowTemplate, "MainMenuWindowTemplate", [](GuiController& g) { g.ShowMainMenu(); }},
        {&GuiController::ShopWindowTemplate, "ShopWindowTemplate", [](GuiController& g) { g.ShowShop(); }},
        {&GuiController::LevelXPWindowTemplate, "LevelXPWindowTemplate", [](GuiController& g) { g.ShowLevelXP(5); }},
        {&GuiController::BigWinTemplate, "BigWinTemplate",
         [&](GuiController& g) { g.ShowMessageBigWin("", "1", count); }},
        {&GuiController::MegaJackpotTemplate, "MegaJackpotTemplate",
         [&](GuiController& g) { g.ShowMessageJackpot(1.0f, "1", JackPotType::Mega, count); }},
        {&GuiController::AboutTemplate, "AboutTemplate",
         [&](GuiController& g) { g.ShowMessageAbout("", "", count, nullptr, nullptr); }},
    };
    for (const Case& c : cases) {
        (gui().*c.field).Reset();
        Log::Capture log;
        c.show(gui());
        // Only the end of the line is compared, which leaves the log free to put something in
        // front of the message.
        EXPECT_THAT(log.Lines(),
                    ::testing::Contains(::testing::EndsWith(std::string("missing GuiController.") + c.name)))
            << c.name;
        EXPECT_TRUE(w.Windows().empty()) << c.name;
        EXPECT_TRUE(gui().HasNoPopUp()) << c.name;
    }
    // Longer than the 1 s asked of the jackpot banner, so a timer started without a window would
    // have shown up by now.
    w.Seconds(2.0f);
    EXPECT_EQ(done, 0) << "a banner that never showed never completes";
    EXPECT_EQ(gui().ShowPopUp(nullptr), nullptr);
    EXPECT_EQ(gui().CreateWindow(nullptr, w.popupLayer), nullptr);
}

TEST_F(Gui, ATemplateThatIsNoWindowYieldsNoneAndLeavesNothingBehind) {
    SceneObject& notAWindow = w.engine.CreateTemplate("Picture");
    notAWindow.AddComponent<RectTransform>();
    // Counted after the template was made, so whatever exceeds this number later is a leftover of
    // a failed show.
    const size_t objects = w.engine.ObjectCount();
    Log::Capture log;
    EXPECT_EQ(gui().ShowPopUp(&notAWindow), nullptr);
    // The main menu's template holds a plain PopUpsController, which is enough for ShowPopUp but
    // not for a message with texts and answers.
    EXPECT_EQ(gui().CreateMessage(gui().MainMenuWindowTemplate.Get(), "c", "m", nullptr, nullptr, nullptr), nullptr)
        << "a plain window is no message window";
    // Rejected copies are removed at the end of a frame, so the count is compared only after one
    // has run.
    w.Frames(1);
    EXPECT_EQ(w.engine.ObjectCount(), objects);
    EXPECT_TRUE(gui().HasNoPopUp());
    EXPECT_TRUE(log.HasPart("missing PopUpsController of window template Picture"));
}

TEST_F(Gui, AWindowDestroyedBySomeoneElseDoesNotKeepTheManagerBusy) {
    gui().ShowMainMenu();
    ASSERT_FALSE(gui().HasNoPopUp());
    // Destroyed without CloseWindow, so no close animation ever ends to report it; the manager
    // must notice by itself that the window is gone.
    w.engine.Destroy(w.Only()->WindowObject());
    w.Frames(1);
    EXPECT_TRUE(gui().HasNoPopUp());
}

TEST_F(Gui, ControlsRefreshersAndThePopUpSound) {
    std::vector<float> sounds;
    // Stands in for the sound call and records the delay it is given, one entry for each window
    // shown.
    gui().soundPlayPopUp = [&](float delay) { sounds.push_back(delay); };
    gui().ShowMainMenu();
    // Lets the show finish, since the close button is dead until then and the check of
    // SetControlActivity needs it live first.
    w.Seconds(0.25f);
    EXPECT_EQ(sounds, (std::vector<float>{0.2f}));
    Button* close = w.Only()->WindowObject().GetComponentInChildren<Button>();
    ASSERT_TRUE(close->interactable);
    // Reaches the buttons of windows already open, and switching back on restores them.
    gui().SetControlActivity(false);
    EXPECT_FALSE(close->interactable);
    gui().SetControlActivity(true);
    EXPECT_TRUE(close->interactable);
    int refreshed = 0;
    gui().GUIrefreshers.AddListener([&] { ++refreshed; });
    gui().RefreshGui();
    EXPECT_EQ(refreshed, 1);
}

TEST_F(Gui, ShowPopupReportsOpenAndCloseAfterItsOwnReports) {
    std::vector<std::string> events;
    // Each callback notes the manager's state at the moment it runs. On opening the window is
    // already listed; on closing it is off the list and marked for destruction, yet the pointer
    // passed in can still be used.
    PopUpsController* win = gui().ShowPopup(
        gui().MainMenuWindowTemplate.Get(), w.popupLayer,
        [&](PopUpsController*) { events.push_back(gui().HasNoPopUp() ? "open, none listed" : "open, listed"); },
        [&](PopUpsController* p) {
            events.push_back(p->WindowObject().IsDestroying() && gui().HasNoPopUp() ? "closed, going" : "closed");
        });
    w.Seconds(0.25f);
    win->CloseWindow();
    w.Seconds(0.25f);
    EXPECT_EQ(events, (std::vector<std::string>{"open, listed", "closed, going"}));
}

} // namespace
} // namespace windowtest
