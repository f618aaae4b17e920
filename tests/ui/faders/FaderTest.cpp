// The window fader on the headless engine with the real frame host: a 1280x720 canvas at
// scale 1 (world = screen pixels), a window filling it, a dimming background and a
// 400x300 panel with a half-transparent label.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/SceneFixture.h"
#include "ui/faders/GuiFader_v2.h"

using namespace Goldrift;
using namespace Zorvan;
using Goldrift::Testing::SceneFixture;
using Place = Zorvan::Position;

namespace {

constexpr float kFull = 1.0f;

// Builds the scene and collects, in one ordered list, what the fades report. The pointers do not
// own their objects: they stay null for parts left out and must not be used after the window is
// destroyed.
struct FaderWorld : SceneFixture {
    SceneObject* window = nullptr;
    Image* background = nullptr;
    RectTransform* panel = nullptr;
    Image* panelImage = nullptr;
    Text* label = nullptr;
    GuiFader_v2* fader = nullptr;
    std::vector<std::string> events;

    explicit FaderWorld(bool withBackground = true, bool withPanel = true) {
        SceneObject& canvas = MakeCanvas();
        window = &engine.CreateObject("Window", &canvas);
        window->AddComponent<RectTransform>().Fill();
        fader = &window->AddComponent<GuiFader_v2>();
        if (withBackground) {
            SceneObject& bg = engine.CreateObject("Background", window);
            bg.AddComponent<RectTransform>().Fill();
            background = &bg.AddComponent<Image>();
            // Background 0.6, label 0.5 and panel image 1 differ on purpose: a fade that gave them
            // one common alpha would fail the checks.
            background->color = Color::Black().WithAlpha(0.6f);
            fader->backGround = bg.GetComponent<RectTransform>();
        }
        if (withPanel) {
            SceneObject& p = engine.CreateObject("Panel", window);
            panel = &p.AddComponent<RectTransform>();
            panel->Set({0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {400, 300});
            panelImage = &p.AddComponent<Image>();
            SceneObject& l = engine.CreateObject("Label", &p);
            l.AddComponent<RectTransform>().Set({0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {300, 40});
            label = &l.AddComponent<Text>();
            label->color = Color::White().WithAlpha(0.5f);
            fader->guiPanel = panel;
        }
        // These listeners log separately from the callback passed to a fade, so a test can see
        // which of the two ran and in what order. They capture `this`, so the fixture must stay at
        // one address.
        fader->completeCallback_in.AddListener([this] { events.push_back("in list"); });
        fader->completeCallback_out.AddListener([this] { events.push_back("out list"); });
    }
    GuiFader_v2::FadeCallback Note(std::string what) {
        return [this, what] { events.push_back(what); };
    }
    // This is the world position of the panel's pivot. It equals the panel's centre only while the
    // pivot is (0.5, 0.5).
    glm::vec3 PanelAt() const { return panel->transform().Position(); }
    void PutPanel(glm::vec3 world) { panel->transform().SetPosition(world); }
};

// The point of a panel that a scale of `type` keeps in place: the named edge's middle, or
// the centre.
glm::vec2 FixedPoint(ScaleType type, const RectTransform& r) {
    // Measuring the world rectangle keeps the result independent of the pivot, which a fade may
    // change. World y grows upward, so `top` is the larger y.
    const WorldRect w = WorldRectOf(r);
    switch (type) {
    case ScaleType::Top: return {w.MidX(), w.top};
    case ScaleType::Bottom: return {w.MidX(), w.bottom};
    case ScaleType::Left: return {w.left, w.MidY()};
    case ScaleType::Right: return {w.right, w.MidY()};
    default: return {w.MidX(), w.MidY()};
    }
}

void ExpectNear(glm::vec2 a, glm::vec2 b, const std::string& what) {
    EXPECT_NEAR(a.x, b.x, 0.01f) << what;
    EXPECT_NEAR(a.y, b.y, 0.01f) << what;
}

} // namespace

TEST(WindowOpions, ConstructorsChooseTheKindForBothWaysAndEnumNumbersStay) {
    const WindowOpions plain;
    EXPECT_EQ(plain.inAnim, WinAnimType::AlphaFade);
    EXPECT_EQ(plain.outAnim, WinAnimType::AlphaFade);
    EXPECT_FLOAT_EQ(plain.inFadeAnim.time, 0.2f);
    EXPECT_EQ(plain.instantiatePosition, Place::LeftMiddleOut);
    // The argument types select the animation kind, so no kind has to be set by hand.
    const WindowOpions moves(MoveAnim{Place::Center, 0.4f}, MoveAnim{Place::MiddleTopOut, 0.3f});
    EXPECT_EQ(moves.inAnim, WinAnimType::Move);
    EXPECT_EQ(moves.outAnim, WinAnimType::Move);
    EXPECT_EQ(moves.outMoveAnim.toPosition, Place::MiddleTopOut);
    const WindowOpions scales(ScaleAnim{ScaleType::Top}, ScaleAnim{ScaleType::Left});
    EXPECT_EQ(scales.inAnim, WinAnimType::Scale);
    EXPECT_EQ(scales.outScaleAnim.scaleType, ScaleType::Left);
    // Scene data stores these numbers.
    EXPECT_EQ(static_cast<int>(Place::CustomPosition), 8);
    // Inserting an enumerator ahead of these values would shift them and change the meaning of
    // scene data already saved.
    EXPECT_EQ(static_cast<int>(Place::Center), 10);
    EXPECT_EQ(static_cast<int>(ScaleType::Right), 6);
    EXPECT_EQ(static_cast<int>(WinAnimType::Scale), 2);
}

TEST(FaderObjectsRec, CollectsRootThenDescendantsDepthFirstAndActivatesRootsOnly) {
    FaderWorld w;
    SceneObject& extra = w.engine.CreateObject("Extra", &w.panel->sceneObject());
    w.engine.CreateObject("Deep", &w.label->sceneObject());
    FaderObjectsRec rec(w.panel->sceneObject());
    std::vector<std::string> names;
    for (const FaderObject& f : rec.fObjects) names.push_back(f.gOb->name);
    // "Deep" hangs under "Label" and "Extra" was created before it, so a breadth-first walk would
    // list "Extra" ahead of "Deep". Both are listed although they have no graphic.
    EXPECT_EQ(names, (std::vector<std::string>{"Panel", "Label", "Deep", "Extra"}));
    ASSERT_EQ(rec.parents.size(), 1u);
    EXPECT_FLOAT_EQ(rec.fObjects[1].initAlpha, 0.5f);

    FaderObjectsRec bg(w.background->sceneObject());
    // Merging appends both lists: 1 background object plus 4 from the panel gives 5, and each
    // record contributes one root.
    bg.Add(rec);
    EXPECT_EQ(bg.fObjects.size(), 5u);
    EXPECT_EQ(bg.parents.size(), 2u);
    bg.SetActive(false);
    EXPECT_FALSE(w.panel->sceneObject().ActiveSelf());
    EXPECT_FALSE(w.background->sceneObject().ActiveSelf());
    // ActiveSelf() is the object's own flag. "Extra" is hidden through its parent, but its flag is
    // untouched, so switching the root on again restores the subtree as it was.
    EXPECT_TRUE(extra.ActiveSelf());
    // The factor scales each recorded alpha: 0.5 × 0.5 = 0.25 for the label and 0.6 × 0.5 = 0.3
    // for the background.
    bg.SetAlphaK(0.5f);
    EXPECT_FLOAT_EQ(w.label->color.a, 0.25f);
    EXPECT_FLOAT_EQ(w.background->color.a, 0.3f);
    bg.SetInitState();
    EXPECT_TRUE(w.panel->sceneObject().ActiveSelf());
    EXPECT_FLOAT_EQ(w.label->color.a, 0.5f);
}

TEST(GuiFader_v2, AlphaFadeInRunsFromNothingToEachGraphicsOwnAlphaThenCallbackThenList) {
    FaderWorld w;
    // A tinted label makes an unwanted change to red, green or blue visible.
    w.label->color = Color::Hex(0x336699, 0.5f);
    w.fader->FadeIn(0.0f, w.Note("callback"));
    ASSERT_TRUE(w.fader->winOptions.has_value()) << "a fade without options makes the defaults";
    // Checked before any frame has run: FadeIn() itself must clear the alphas, or the window could
    // show at full strength for a frame.
    EXPECT_FLOAT_EQ(w.label->color.a, 0.0f);
    EXPECT_FLOAT_EQ(w.background->color.a, 0.0f);
    w.Seconds(0.1f);
    EXPECT_GT(w.label->color.a, 0.0f);
    EXPECT_LT(w.label->color.a, 0.5f);
    EXPECT_TRUE(w.events.empty());
    // Together with the 0.1 s above this makes 0.25 s, a little past the default fade time of 0.2
    // s.
    w.Seconds(0.15f);
    EXPECT_FLOAT_EQ(w.label->color.a, 0.5f);
    EXPECT_FLOAT_EQ(w.background->color.a, 0.6f);
    EXPECT_FLOAT_EQ(w.panelImage->color.a, 1.0f);
    EXPECT_EQ(w.label->color.WithAlpha(1), Color::Hex(0x336699)) << "only the alpha changes";
    EXPECT_EQ(w.events, (std::vector<std::string>{"callback", "in list"}));
}

TEST(GuiFader_v2, AlphaFadeOutEndsWithTheWindowPartsOff) {
    FaderWorld w;
    w.fader->FadeOut(0.0f, w.Note("callback"));
    w.Seconds(0.1f);
    EXPECT_LT(w.label->color.a, 0.5f);
    // The parts have to stay active while they fade and are switched off only at the end,
    // otherwise the fade would not be seen.
    EXPECT_TRUE(w.panel->sceneObject().ActiveSelf());
    w.Seconds(0.15f);
    EXPECT_FLOAT_EQ(w.label->color.a, 0.0f);
    EXPECT_FALSE(w.panel->sceneObject().ActiveSelf());
    EXPECT_FALSE(w.background->sceneObject().ActiveSelf());
    EXPECT_EQ(w.events, (std::vector<std::string>{"callback", "out list"}));
    // Shown again, the parts come back on and to their own alphas.
    w.fader->FadeIn(0.0f);
    w.Seconds(0.25f);
    EXPECT_TRUE(w.panel->sceneObject().ActiveInHierarchy());
    // The label's alpha was 0 when this fade began. Reaching 0.5 shows that the target is the
    // alpha recorded earlier, not the one found at the start of each fade.
    EXPECT_FLOAT_EQ(w.label->color.a, 0.5f);
}

TEST(GuiFader_v2, ADelayHoldsOnlyTheAlphaFade) {
    struct Case {
        WinAnimType kind;
        bool doneBeforeTheDelayEnds;
    };
    for (const Case c :
         {Case{WinAnimType::AlphaFade, false}, Case{WinAnimType::Move, true}, Case{WinAnimType::Scale, true}}) {
        FaderWorld w;
        w.fader->winOptions.emplace();
        w.fader->winOptions->inAnim = c.kind;
        w.fader->FadeIn(0.5f, w.Note("callback"));
        // At 0.3 s a move or scale, which ignores the delay, has finished, while the alpha fade is
        // still waiting for its 0.5 s.
        w.Seconds(0.3f);
        EXPECT_EQ(!w.events.empty(), c.doneBeforeTheDelayEnds) << int(c.kind);
        if (c.kind == WinAnimType::AlphaFade) {
            // During the delay the window is already transparent; it does not wait at its full
            // alpha.
            EXPECT_FLOAT_EQ(w.label->color.a, 0.0f);
        }
        // This brings the total to 0.75 s, past the 0.5 s delay plus the 0.2 s fade.
        w.Seconds(0.45f);
        EXPECT_EQ(w.events, (std::vector<std::string>{"callback", "in list"})) << int(c.kind);
    }
}

TEST(GuiFader_v2, MoveInGoesToEachNamedPlaceOfTheWindow) {
    // `expect` is the panel's centre. An "Out" place lies half a panel beyond the edge: x = 0 -
    // 400 / 2 = -200 on the left, y = 720 + 300 / 2 = 870 at the top. An "In" place lies half a
    // panel inside it, so x = 1280 - 200 = 1080 on the right.
    struct Case {
        Place to;
        glm::vec2 expect;
    };
    // The window is the whole 1280x720 screen; the panel is 400x300 and starts at (300, 200).
    const Case cases[] = {
        {Place::LeftMiddleOut, {-200, 360}},   {Place::RightMiddleOut, {1480, 360}},
        {Place::MiddleBottomOut, {640, -150}}, {Place::MiddleTopOut, {640, 870}},
        {Place::LeftMiddleIn, {200, 360}},     {Place::RightMiddleIn, {1080, 360}},
        {Place::MiddleBottomIn, {640, 150}},   {Place::MiddleTopIn, {640, 570}},
        {Place::Center, {640, 360}},           {Place::AsIs, {300, 200}},
        {Place::CustomPosition, {900, 100}},
    };
    for (const Case& c : cases) {
        FaderWorld w;
        w.PutPanel({300, 200, 0});
        // Every case passes the custom point (900, 100), but only CustomPosition may go there. The
        // outgoing move is not used here.
        w.fader->winOptions = WindowOpions(MoveAnim{c.to, 0.2f, {900, 100, 0}}, MoveAnim{});
        w.fader->FadeIn(0.0f, w.Note("callback"));
        w.Seconds(0.1f);
        EXPECT_TRUE(w.events.empty()) << int(c.to) << ": a move takes its time, also when it goes nowhere";
        w.Seconds(0.15f);
        ExpectNear(glm::vec2(w.PanelAt()), c.expect, "to " + std::to_string(int(c.to)));
        EXPECT_EQ(w.events, (std::vector<std::string>{"callback", "in list"})) << int(c.to);
    }
}

TEST(GuiFader_v2, ACustomMoveInWithTheMaskGoesWhereTheMaskIs) {
    FaderWorld w;
    SceneObject& mask = w.engine.CreateObject("Mask", w.window);
    // Anchored at the window's centre with offset (100, 50), the mask sits at (640 + 100, 360 +
    // 50) = (740, 410).
    mask.AddComponent<RectTransform>().Set({0.5f, 0.5f}, {0.5f, 0.5f}, {100, 50}, {10, 10});
    // Switched off first, so that the check after FadeIn() proves the fade turned it on.
    mask.SetActive(false);
    w.fader->guiMask = mask.GetComponent<RectTransform>();
    // The point (1, 2) is a decoy: with the mask flag set, the mask's position has to win over it.
    w.fader->winOptions = WindowOpions(MoveAnim{Place::CustomPosition, 0.2f, {1, 2, 0}, true}, MoveAnim{});
    w.fader->FadeIn(0.0f);
    EXPECT_TRUE(mask.ActiveSelf()) << "the mask shows with the window";
    w.Seconds(0.25f);
    ExpectNear(glm::vec2(w.PanelAt()), {740, 410}, "at the mask");
}

TEST(GuiFader_v2, MoveOutAsIsGoesBackToWhereTheLastMoveInStarted) {
    FaderWorld w;
    w.PutPanel({-200, 360, 0}); // where the window manager puts a LeftMiddleOut window
    // AsIs on the way out means the place where the last move in began, here (-200, 360), not the
    // panel's current place.
    w.fader->winOptions = WindowOpions(MoveAnim{Place::Center}, MoveAnim{Place::AsIs});
    w.fader->FadeIn(0.0f);
    w.Seconds(0.25f);
    ExpectNear(glm::vec2(w.PanelAt()), {640, 360}, "shown");
    w.events.clear();
    w.fader->FadeOut(0.0f, w.Note("callback"));
    w.Seconds(0.1f);
    // Half-way through, the panel must lie strictly between the two ends, which rules out a jump
    // to the target.
    EXPECT_LT(w.PanelAt().x, 640.0f);
    EXPECT_GT(w.PanelAt().x, -200.0f);
    w.Seconds(0.15f);
    ExpectNear(glm::vec2(w.PanelAt()), {-200, 360}, "hidden");
    EXPECT_FALSE(w.panel->sceneObject().ActiveSelf());
    EXPECT_FALSE(w.background->sceneObject().ActiveSelf());
    EXPECT_EQ(w.events, (std::vector<std::string>{"callback", "out list"}));
}

TEST(GuiFader_v2, MoveOutAsIsOnAPanelThatNeverMovedInStaysWhereItIs) {
    FaderWorld w;
    w.PutPanel({500, 400, 0});
    w.fader->winOptions = WindowOpions(MoveAnim{}, MoveAnim{Place::AsIs});
    // No FadeIn() has run, so there is no remembered start. The fade must fall back to the current
    // place instead of a zero position, and still switch the panel off at the end.
    w.fader->FadeOut(0.0f);
    w.Seconds(0.25f);
    ExpectNear(glm::vec2(w.PanelAt()), {500, 400}, "not flown to the world origin");
    EXPECT_FALSE(w.panel->sceneObject().ActiveSelf());
}

TEST(GuiFader_v2, MoveOutCentresThePivotAndLeavesOverTheNamedEdge) {
    FaderWorld w;
    // With this top-left pivot, a position of y = 870 would put the panel's top at 870 and its
    // bottom at 870 - 300 = 570, still inside the 720 high window. Centring the pivot puts the
    // bottom at 720, just clear of it.
    w.panel->pivot = {0.0f, 1.0f};
    w.fader->winOptions = WindowOpions(MoveAnim{}, MoveAnim{Place::MiddleTopOut});
    w.fader->FadeOut(0.0f);
    EXPECT_EQ(w.panel->pivot, glm::vec2(0.5f, 0.5f));
    w.Seconds(0.25f);
    ExpectNear(glm::vec2(w.PanelAt()), {640, 870}, "above the window");
}

TEST(GuiFader_v2, ScaleInKeepsItsEdgeAndEndsAsThePanelWasScaleOutEndsFlat) {
    // A zero in `flat` marks an axis that collapses. Top, Bottom and CenterX keep the width and
    // lose the height; Left, Right and CenterY do the opposite.
    struct Case {
        ScaleType type;
        glm::vec3 flat; // the scale a full-size (1) panel shrinks to
    };
    const Case cases[] = {
        {ScaleType::CenterXY, {0, 0, 0}}, {ScaleType::CenterX, {1, 0, 0}}, {ScaleType::CenterY, {0, 1, 0}},
        {ScaleType::Top, {1, 0, 0}},      {ScaleType::Bottom, {1, 0, 0}},  {ScaleType::Left, {0, 1, 0}},
        {ScaleType::Right, {0, 1, 0}},
    };
    for (const Case& c : cases) {
        // A panel at full scale, and one drawn at 0.8 of its size.
        for (const float full : {kFull, 0.8f}) {
            const std::string what = "type " + std::to_string(int(c.type)) + " at scale " + std::to_string(full);
            FaderWorld w;
            // Off the window's centre, so a scale that put the panel back in the middle would be
            // noticed.
            w.PutPanel({500, 300, 0});
            w.panel->transform().SetLocalScale(glm::vec3(full));
            // Taken before any fade and used for both directions. For Top it is (500, 300 + 150) =
            // (500, 450) at full scale and (500, 300 + 120) = (500, 420) at 0.8.
            const glm::vec2 fixed = FixedPoint(c.type, *w.panel);
            w.fader->winOptions = WindowOpions(ScaleAnim{c.type}, ScaleAnim{c.type});
            w.fader->FadeIn(0.0f, w.Note("in"));
            ExpectNear(FixedPoint(c.type, *w.panel), fixed, what + ", at the start");
            w.Seconds(0.1f);
            const glm::vec3 mid = w.panel->transform().localScale();
            // The product of both axes suits every type, whether one axis grows or two. The factor
            // 0.99 asks for a clear distance from the final size.
            EXPECT_LT(mid.x * mid.y, full * full * 0.99f) << what << ": still growing";
            EXPECT_GT(mid.x * mid.y, 0.0f) << what;
            ExpectNear(FixedPoint(c.type, *w.panel), fixed, what + ", half-way in");
            w.Seconds(0.15f);
            // Holding an edge in place may shift the panel's position during the scale; by the end
            // that shift has to be gone.
            ExpectNear(glm::vec2(w.PanelAt()), {500, 300}, what + ", shown");
            // An exact comparison: the last step must land on the panel's own scale, 0.8 included,
            // not close to it and not on 1.
            EXPECT_EQ(w.panel->transform().localScale(), glm::vec3(full)) << what;

            w.fader->FadeOut(0.0f, w.Note("out"));
            w.Seconds(0.1f);
            ExpectNear(FixedPoint(c.type, *w.panel), fixed, what + ", half-way out");
            w.Seconds(0.15f);
            // At 0.8 a Top panel ends at (0.8, 0, 0): the axis that stays keeps the panel's own
            // scale.
            EXPECT_EQ(w.panel->transform().localScale(), c.flat * full) << what;
            EXPECT_FALSE(w.panel->sceneObject().ActiveSelf()) << what;
            EXPECT_EQ(w.events, (std::vector<std::string>{"in", "in list", "out", "out list"})) << what;
        }
    }
}

TEST(GuiFader_v2, DestroyingTheWindowMidFadeRunsNeitherCallbackNorList) {
    for (const WinAnimType kind : {WinAnimType::AlphaFade, WinAnimType::Move, WinAnimType::Scale}) {
        FaderWorld w;
        w.fader->winOptions.emplace();
        // Both ways get the same kind, though only the fade in is started here.
        w.fader->winOptions->inAnim = w.fader->winOptions->outAnim = kind;
        w.fader->winOptions->inMoveAnim.toPosition = Place::Center;
        w.fader->FadeIn(0.0f, w.Note("callback"));
        w.Seconds(0.1f);
        // The fade is half done at this point. From here on the part pointers are invalid, so the
        // test looks only at `events`, which belongs to the fixture and would still record a stray
        // call.
        w.engine.Destroy(*w.window);
        // Well beyond the fade's end, so a completion left behind by the destroyed window would
        // have had time to run.
        w.Seconds(0.5f);
        EXPECT_TRUE(w.events.empty()) << int(kind);
    }
}

TEST(GuiFader_v2, AWindowWithoutBackgroundFadesItsPanelAlone) {
    FaderWorld w(/*withBackground=*/false);
    w.fader->FadeIn(0.0f, w.Note("callback"));
    // `background` is null in this world, so the checks read only the panel's own graphics.
    EXPECT_FLOAT_EQ(w.label->color.a, 0.0f);
    EXPECT_FLOAT_EQ(w.panelImage->color.a, 0.0f);
    w.Seconds(0.25f);
    EXPECT_FLOAT_EQ(w.label->color.a, 0.5f);
    EXPECT_FLOAT_EQ(w.panelImage->color.a, 1.0f);
    w.fader->FadeOut(0.0f, w.Note("gone"));
    w.Seconds(0.25f);
    EXPECT_FALSE(w.panel->sceneObject().ActiveSelf());
    EXPECT_EQ(w.events, (std::vector<std::string>{"callback", "in list", "gone", "out list"}));
}

TEST(GuiFader_v2, MissingPartsCompleteAtOnce) {
    {
        // Nothing to show: the callback runs at once, the scene's list does not.
        FaderWorld w(false, false);
        // No frames are run in this test: with nothing to fade, the 0.3 s delay is skipped as
        // well.
        w.fader->FadeIn(0.3f, w.Note("in"));
        w.fader->FadeOut(0.3f, w.Note("out"));
        EXPECT_EQ(w.events, (std::vector<std::string>{"in", "out"}));
    }
    {
        // A background but no panel: moves and scales are done at once, list and all.
        FaderWorld w(true, false);
        w.fader->winOptions = WindowOpions(MoveAnim{Place::Center}, MoveAnim{Place::MiddleTopOut});
        w.fader->FadeIn(0.0f, w.Note("in"));
        // The constructor chose Move for both ways. Changing the outgoing kind lets one world
        // cover the missing panel for a move and for a scale.
        w.fader->winOptions->outAnim = WinAnimType::Scale;
        w.fader->FadeOut(0.0f, w.Note("out"));
        EXPECT_EQ(w.events, (std::vector<std::string>{"in", "in list", "out", "out list"}));
    }
}

TEST(GuiFader_v2, SetInitStatePutsGraphicsBackAsFirstRecorded) {
    FaderWorld w;
    w.fader->SetInitState(); // before the first fade: nothing recorded, nothing happens
    // The first fade records the alphas before it changes them, which is what the later
    // SetInitState() goes back to.
    w.fader->FadeOut(0.0f);
    w.Seconds(0.25f);
    // If the fade had not hidden the panel, the checks below would pass without proving anything,
    // so the test stops here.
    ASSERT_FALSE(w.panel->sceneObject().ActiveSelf());
    // Takes effect at once, with no frames run: the roots are active again and the alphas go from
    // 0 back to 0.5 and 0.6.
    w.fader->SetInitState();
    EXPECT_TRUE(w.panel->sceneObject().ActiveSelf());
    EXPECT_TRUE(w.background->sceneObject().ActiveSelf());
    EXPECT_FLOAT_EQ(w.label->color.a, 0.5f);
    EXPECT_FLOAT_EQ(w.background->color.a, 0.6f);
}
