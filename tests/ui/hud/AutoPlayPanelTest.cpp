// The auto-play panel, pressed by name: it offers the game's counts of spins and the stop
// conditions, START arms auto-play with them (SPINS LEFT counts down) and any tap on SPIN
// ends it; open, it fits every screen shape with its controls readable and large enough to
// touch, and the machine screen under it takes no presses.
#include "support/HudFixture.h"
#include "ui/hud/AutoPlayPanel.h"

namespace machinetest {
namespace {

struct Screen {
    int w, h;
};
// One world is resized through these in order, so the tests also cover the change from a wide
// arrangement to an upright one, at 1024x768 to 1080x1920.
const Screen kScreens[] = {{2520, 1080}, {2400, 1080}, {1280, 720}, {1920, 1080},
                           {1024, 768},  {1080, 1920}, {720, 1560}, {768, 1024}};

// While the panel is open, each of these must be listed, visible, interactable and large enough on
// every screen above.
const char* const kPanelControls[] = {"AutoPlay10",        "AutoPlay25",    "AutoPlay50",     "AutoPlay100",
                                      "WinLimitMinus",     "WinLimitPlus",  "LossLimitMinus", "LossLimitPlus",
                                      "FeatureStopButton", "AutoPlayStart", "AutoPlayCancel"};

// Returns the first object of that name, or null. The pointer goes into the caller's vector, so it
// is good only until that vector is assigned again.
const Goldrift::ShownObject* Find(const std::vector<Goldrift::ShownObject>& objects, const std::string& name) {
    for (const auto& o : objects)
        if (o.name == name) return &o;
    return nullptr;
}

// A control a finger can hit: 44 points, at least 44 pixels on these screens.
void ExpectPressable(const std::vector<Goldrift::ShownObject>& objects, const char* name) {
    const Goldrift::ShownObject* o = Find(objects, name);
    // A fatal assertion leaves only this helper, so a missing control is reported and the caller
    // goes on to the next name.
    ASSERT_NE(o, nullptr) << name;
    EXPECT_TRUE(o->visible && o->interactable) << name;
    // The shorter side decides: a 200x40 button fails however wide it is.
    EXPECT_GE(std::min(o->w, o->h), 44.0f) << name << " " << o->w << "x" << o->h;
}

TEST(AutoPlayPanel, OpenOrClosedItFitsEveryScreen) {
    HudWorld w(LoadShipped((testsupport::MachinesDir() / "pharaoh.json").string()));
    for (const Screen s : kScreens) {
        SCOPED_TRACE(fmt::format("{}x{}", s.w, s.h));
        w.Resize(s.w, s.h);
        // Frames have to run between the resize and the listing, so that the layout can follow the
        // new size.
        w.Frames(2);
        auto objects = Goldrift::ShownObjects(w.engine, {s.w, s.h});
        for (const std::string& problem : LayoutProblems(objects, {s.w, s.h})) ADD_FAILURE() << problem;
        for (const char* name : {"TurboButton", "AutoPlayButton", "SpinButton"}) ExpectPressable(objects, name);

        w.Click("AutoPlayButton");
        // The list is a snapshot from before the click, so it is taken again to see the panel.
        objects = Goldrift::ShownObjects(w.engine, {s.w, s.h});
        for (const std::string& problem : LayoutProblems(objects, {s.w, s.h})) ADD_FAILURE() << problem;
        for (const char* name : kPanelControls) ExpectPressable(objects, name);
        // These must still be in the list, since the HUD stays in place under the panel, but they
        // must not be interactable.
        for (const char* name : {"SpinButton", "TurboButton", "MaxBetButton"}) {
            const Goldrift::ShownObject* o = Find(objects, name);
            ASSERT_NE(o, nullptr) << name;
            EXPECT_FALSE(o->interactable) << name << " is pressable under the panel";
        }
        for (const Goldrift::Text* t :
             Goldrift::FindActiveObject(w.engine, "AutoPlayWindow")->GetComponentsInChildren<Goldrift::Text>()) {
            // The second column of the matrix is the text's up axis in world space, and its length
            // is the vertical scale. A font size of 20 at scale 0.8 is drawn at 16 pixels and just
            // passes; the small tolerance absorbs float rounding.
            const float scale = glm::length(glm::vec3(t->transform().LocalToWorldMatrix()[1]));
            EXPECT_GE(float(t->fontSize) * scale, 16.0f - 1e-3f) << t->sceneObject().name << " '" << t->text << "'";
        }
        // The panel must be closed again here, because the next screen starts by checking the HUD
        // with its buttons pressable.
        w.Click("AutoPlayCancel");
        EXPECT_EQ(Goldrift::FindActiveObject(w.engine, "AutoPlayWindow"), nullptr);
    }
}

TEST(AutoPlayPanel, StartPlaysTheChosenCountUntilATapOnSpin) {
    HudWorld w;
    w.Player().SetCoinsCount(1000);
    w.Click("AutoPlayButton");
    w.Click("AutoPlay25");
    w.Click("LossLimitPlus");
    w.Click("LossLimitPlus"); // 250
    w.Click("WinLimitPlus");  // 100
    w.Click("FeatureStopButton");
    w.Click("AutoPlayStart");
    EXPECT_EQ(Goldrift::FindActiveObject(w.engine, "AutoPlayWindow"), nullptr);
    EXPECT_TRUE(w.c().auto_);
    // The player's chosen count stays at 25 during the run; only the HUD's text counts down.
    EXPECT_EQ(w.Player().AutoSpinCount(), 25);
    EXPECT_EQ(w.c().autoLimits.lossLimit, 250);
    EXPECT_EQ(w.c().autoLimits.winAbove, 100);
    EXPECT_TRUE(w.c().autoLimits.onFeature);
    EXPECT_EQ(w.TextOf(w.hud->AutoSpinsCaptionText), "SPINS LEFT");
    // The first spin starts with the run and is already taken off: 25 - 1 = 24. After the third
    // spin starts, 25 - 3 = 22 remain.
    EXPECT_EQ(w.TextOf(w.hud->AutoSpinsCountText), "24");
    // Waits in short steps for the third spin, giving up after 100 x 0.2 = 20 s so that a stalled
    // run fails instead of hanging.
    for (int i = 0; i < 100 && w.c().spinCount < 3; ++i) w.Seconds(0.2f);
    EXPECT_EQ(w.TextOf(w.hud->AutoSpinsCountText), "22");
    // Any tap on SPIN ends the run: the spin under way finishes, no other follows.
    w.Click("SpinButton");
    EXPECT_FALSE(w.c().auto_);
    // Taken after the tap, so it includes the spin under way. Ten more seconds would be time for
    // others to follow if the run had not ended.
    const uint32_t spins = w.c().spinCount;
    w.Seconds(10.0f);
    EXPECT_EQ(w.c().spinCount, spins);
    EXPECT_EQ(w.TextOf(w.hud->AutoSpinsCaptionText), "AUTO SPINS");
    // Opened again, it shows the last run's choices.
    w.Click("AutoPlayButton");
    const auto* panel = w.engine.FindObjectOfType<AutoPlayPanel>();
    ASSERT_NE(panel, nullptr);
    // The count and limits were not set again after reopening, so they must have been kept from
    // the earlier run.
    EXPECT_EQ(panel->spins, 25);
    EXPECT_EQ(panel->limits.lossLimit, 250);
}

TEST(AutoPlayPanel, WhileOpenEscapeClosesItAndSpaceDoesNotSpin) {
    HudWorld w;
    w.Click("AutoPlayButton");
    w.Key("space");
    EXPECT_EQ(w.c().spinCount, 0u);
    ASSERT_NE(Goldrift::FindActiveObject(w.engine, "AutoPlayWindow"), nullptr);
    w.Key("escape");
    EXPECT_EQ(Goldrift::FindActiveObject(w.engine, "AutoPlayWindow"), nullptr);
    // The same key now spins, which shows that the zero count above was due to the open panel and
    // not to a dead key.
    w.Key("space");
    EXPECT_EQ(w.c().spinCount, 1u);
}

TEST(AutoPlayPanel, TheCountsOfferedStopAtTheGamesMaximum) {
    struct Case {
        int max;
        std::vector<int> choices;
    };
    // The maximum itself is allowed, so 10 still offers 10, while 60 drops 100 and 250 adds
    // nothing beyond the usual four. A maximum of 5 is below the smallest usual count, so it
    // becomes the only choice and the list is not empty.
    for (const Case& c : {Case{100, {10, 25, 50, 100}}, Case{250, {10, 25, 50, 100}}, Case{60, {10, 25, 50}},
                          Case{10, {10}}, Case{5, {5}}})
        EXPECT_EQ(AutoPlayPanel::SpinChoices(c.max), c.choices) << c.max;
}

} // namespace
} // namespace machinetest
