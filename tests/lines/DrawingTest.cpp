// Line drawing: dots along the path, the burn that draws and erases a selected line three
// dots per frame, and the flashing switched through the dots' "_FadeEnable" property.
#include <functional>
#include <utility>

#include "support/LinesFixture.h"

namespace linestest {
namespace {

// One path with the dots expected on it. PrintTo is a friend so that GoogleTest finds it through
// the argument type and prints the case name instead of raw bytes.
struct DotCase {
    const char* name;
    std::vector<glm::vec3> path;
    float distance;
    std::vector<glm::vec3> dots; // empty: no dot list at all
    friend void PrintTo(const DotCase& c, std::ostream* os) { *os << c.name; }
};

class Dots : public ::testing::TestWithParam<DotCase> {};

TEST_P(Dots, LieAlongThePathAboutTheDistanceApart) {
    LinesWorld w;
    LineBehavior& line = w.engine.CreateObject("Line").AddComponent<LineBehavior>();
    auto dots = line.CreateDotLine(GetParam().path, MakeSprite("art/common/line_dot.svg"), nullptr, 0, 7,
                                   GetParam().distance, true);
    // An empty expected list means CreateDotLine returns no value at all, which is different from
    // returning an empty list.
    if (GetParam().dots.empty()) {
        EXPECT_FALSE(dots.has_value());
        return;
    }
    ASSERT_TRUE(dots.has_value());
    ASSERT_EQ(dots->size(), GetParam().dots.size());
    // Dots are compared by index, so their order along the path counts as well as their places.
    for (size_t i = 0; i < dots->size(); ++i) {
        const SpriteRenderer& dot = *(*dots)[i];
        const glm::vec3 at = dot.sceneObject().transform().Position();
        EXPECT_NEAR(glm::distance(at, GetParam().dots[i]), 0.0f, 1e-4f) << "dot " << i;
        EXPECT_EQ(dot.sceneObject().Parent(), &line.sceneObject());
        EXPECT_EQ(dot.sortingOrder, 7);
        EXPECT_TRUE(dot.sceneObject().ActiveSelf());
    }
}

TEST(Dots, EveryDotCarriesTheDotLineMarker) {
    LinesWorld w;
    LineBehavior& line = w.engine.CreateObject("Line").AddComponent<LineBehavior>();
    auto dots = line.CreateDotLine({{0, 0, 0}, {1, 0, 0}, {1, 2, 0}}, MakeSprite("art/common/line_dot.svg"), nullptr, 0,
                                   7, 0.5f, true);
    ASSERT_TRUE(dots.has_value());
    ASSERT_FALSE(dots->empty());
    for (const auto& dot : *dots) EXPECT_NE(dot->sceneObject().GetComponent<DotLine>(), nullptr);
    EXPECT_EQ(line.GetComponent<DotLine>(), nullptr); // the line itself is no dot
}

// Each segment gets length / distance + 1 points, rounded, with both ends included. A length of
// 0.3 at 0.4 gives 1.75, so 2; a length of 2 at 2 gives exactly 2. With a corner, two segments of
// 1 at 0.5 give 3 points each, and the shared one is counted once, leaving 5.
INSTANTIATE_TEST_SUITE_P(Lines, Dots,
                         ::testing::Values(
                             // 1 / 0.4 + 1 = 3.5 goes to the even 4: thirds.
                             DotCase{"HalfwayGoesToEven",
                                     {{0, 0, 0}, {1, 0, 0}},
                                     0.4f,
                                     {{0, 0, 0}, {1 / 3.f, 0, 0}, {2 / 3.f, 0, 0}, {1, 0, 0}}},
                             DotCase{
                                 "ShortSegmentOnlyEnds", {{0, 0, 0}, {0.3f, 0, 0}}, 0.4f, {{0, 0, 0}, {0.3f, 0, 0}}},
                             DotCase{"DistanceEqualToLength", {{0, 0, 0}, {0, 2, 0}}, 2.0f, {{0, 0, 0}, {0, 2, 0}}},
                             DotCase{"SharedCornerOnce",
                                     {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}},
                                     0.5f,
                                     {{0, 0, 0}, {0.5f, 0, 0}, {1, 0, 0}, {1, 0.5f, 0}, {1, 1, 0}}},
                             DotCase{"ZeroLengthOnlyItsStart", {{2, 2, 0}, {2, 2, 0}}, 0.4f, {{2, 2, 0}}},
                             DotCase{"OnePointNoLine", {{1, 1, 0}}, 0.4f, {}}),
                         [](const auto& info) { return info.param.name; });

// Runs `call` from inside the next frame's Update.
class CallInUpdate final : public ComponentT<CallInUpdate> {
public:
    std::function<void()> call;
    void Update() override {
        // The member is emptied before the function runs, so the call happens in one Update only,
        // and the function may set a new call without having it wiped.
        if (call) std::exchange(call, nullptr)();
    }
};

// A line set with one line of exactly ten dots (nine units, one apart), not burnt at start.
struct TenDots : LinesWorld {
    LineBehavior* line = nullptr;
    int callbacks = 0;
    TenDots() {
        SceneObject& a = engine.CreateObject("A");
        SceneObject& b = engine.CreateObject("B");
        b.transform().SetPosition({9, 0, 0});
        SceneObject& set = engine.CreateObject("LinesController", machine);
        LinesControllerSettings settings;
        // Keeps the set from starting a burn of its own, so the tests see only the one they start.
        settings.burnLinesAtStart = false;
        lines = &set.AddComponent<LinesController>(settings);
        line = &engine.CreateObject("Line 1", &set)
                    .AddComponent<LineBehavior>(
                        1, std::vector<RayCaster*>{&a.AddComponent<RayCaster>(), &b.AddComponent<RayCaster>()});
        // Sprite and spacing are set before the frame runs, as the tests expect dotList to be
        // filled after it. Nine units at a spacing of 1 give 9 / 1 + 1 = 10 dots.
        line->dotSprite = MakeSprite("art/common/line_dot.svg");
        line->dotDistance = 1.0f;
        Frames(1);
    }
    // The visible dot count after each of `frames` frames, as runs of (count, frames).
    std::vector<std::pair<int, int>> Watch(int frames) {
        std::vector<std::pair<int, int>> runs;
        for (int f = 0; f < frames; ++f) {
            Frames(1);
            const int visible = VisibleDots(*line);
            if (runs.empty() || runs.back().first != visible)
                runs.emplace_back(visible, 1);
            else
                ++runs.back().second;
        }
        return runs;
    }
    // The returned function holds a pointer to this object, so the TenDots must outlive any burn
    // it is given to.
    std::function<void()> Count() {
        return [this] { ++callbacks; };
    }
};

class Burn : public ::testing::TestWithParam<bool> {};

// Runs the same burn started from inside an Update and from between frames; both must give the
// same counts. Ten dots appear as 3, 6, 9, 10, the last group having only one, and go out as 7, 4,
// 1, 0.
TEST_P(Burn, DrawsThreeDotsPerFrameHoldsAndErases) {
    TenDots w;
    ASSERT_EQ(w.line->dotList->size(), 10u);
    ASSERT_EQ(LinesWorld::VisibleDots(*w.line), 0);
    const bool fromInsideAFrame = GetParam();
    if (fromInsideAFrame) {
        w.engine.CreateObject("Caller").AddComponent<CallInUpdate>().call = [&w] {
            w.line->LineBurn(true, 0, w.Count());
        };
    } else {
        w.line->LineBurn(true, 0, w.Count()); // between frames, as a tap arrives
    }
    // At 60 frames a second the dots are out after roughly 96 frames and the callback follows
    // about 90 later, so 260 frames cover the whole burn with room to catch a second call.
    const auto runs = w.Watch(260);
    // Must stop the test when it fails, because the checks below index up to runs[7].
    ASSERT_GE(runs.size(), 8u);
    EXPECT_EQ(runs[0], std::make_pair(3, 1));
    EXPECT_EQ(runs[1], std::make_pair(6, 1));
    EXPECT_EQ(runs[2], std::make_pair(9, 1));
    EXPECT_EQ(runs[3].first, 10);
    EXPECT_NEAR(runs[3].second, 90, 2); // whole for 1.5 s
    EXPECT_EQ(runs[4], std::make_pair(7, 1));
    EXPECT_EQ(runs[5], std::make_pair(4, 1));
    EXPECT_EQ(runs[6], std::make_pair(1, 1));
    EXPECT_EQ(runs[7].first, 0);
    EXPECT_EQ(w.callbacks, 1);
}

INSTANTIATE_TEST_SUITE_P(Lines, Burn, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "FromInsideAFrame" : "BetweenFrames"; });

TEST(Burn, CallbackComesOneAndAHalfSecondsAfterTheLastGroupGoesOut) {
    TenDots w;
    double outAt = -1, calledAt = -1;
    w.line->LineBurn(true, 0, [&] { calledAt = w.engine.Clock().time; });
    for (int f = 0; f < 300 && calledAt < 0; ++f) {
        w.Frames(1);
        // The first frames are skipped so that a count of zero before the drawing has begun cannot
        // be taken for the end of the erasing.
        if (outAt < 0 && f > 10 && LinesWorld::VisibleDots(*w.line) == 0) outAt = w.engine.Clock().time;
    }
    ASSERT_GT(outAt, 0);
    // Both times are sampled at frame steps, so two frames of 1/60 s are allowed either way.
    EXPECT_NEAR(calledAt - outAt, 1.5, 2.0 / 60);
}

TEST(Burn, DeselectingMidBurnHidesAtOnceAndStopsIt) {
    TenDots w;
    w.lines->SelectFirstLine(false);
    w.line->LineBurn(true, 0, w.Count());
    w.Frames(2);
    // Two frames at three dots each, so the burn is stopped while it is still drawing.
    ASSERT_EQ(LinesWorld::VisibleDots(*w.line), 6);
    w.line->DeSelect();
    EXPECT_EQ(LinesWorld::VisibleDots(*w.line), 0);
    EXPECT_FALSE(w.line->IsBurning());
    // 240 frames are 4 s, longer than a full burn with its callback, so a routine that survived
    // DeSelect would show up as dots or as a call.
    const auto runs = w.Watch(240);
    EXPECT_EQ(runs, (std::vector<std::pair<int, int>>{{0, 240}}));
    EXPECT_EQ(w.callbacks, 0); // a stopped burn never reports
}

TEST(Burn, SelectDeselectReselectLeavesOneBurnThatEndsHidden) {
    TenDots w;
    w.lines->SelectFirstLine(false);
    w.line->DeSelect();
    w.line->Select(false, 0.0f);
    w.Frames(20);
    w.line->DeSelect();
    w.Frames(20);
    w.line->Select(false, 0.0f);
    // Three selections were made, but exactly one routine may be left. An older one still running
    // would hide or show dots in the middle of the new burn.
    EXPECT_EQ(w.engine.Routines().RunningCount(), 1u);
    // The burn starts over from the first group.
    const auto runs = w.Watch(260);
    EXPECT_EQ(runs[0], std::make_pair(3, 1));
    EXPECT_EQ(runs.back().first, 0);
    EXPECT_FALSE(w.line->IsBurning());
}

TEST(Burn, ALineWithoutDotsReportsAtOnce) {
    LinesWorld w;
    // Built on the stack without a scene object or any ray casters, so it has no dots to draw.
    LineBehavior line(1, {});
    line.IsSelected(true);
    int callbacks = 0;
    line.LineBurn(true, 0, [&] { ++callbacks; });
    // No frame is run in this test, so the callback has to come from within LineBurn itself.
    EXPECT_EQ(callbacks, 1);
    line.LineFlashing(true); // nothing to switch
    line.SetLineVisible(true);
    EXPECT_TRUE(line.mpB.empty());
}

TEST(Flashing, SwitchesFadeEnableOnEveryDotAndTheDotsPulse) {
    TenDots w;
    w.line->SetLineVisible(true);
    w.line->LineFlashing(true);
    for (const auto& dot : *w.line->dotList) {
        // The fallback of -1 tells a property that was never written from one set to 0 or 1.
        EXPECT_EQ(dot->PropertyBlock().GetFloat("_FadeEnable", -1), 1.0f);
    }
    const SpriteRenderer& dot = *(*w.line->dotList)[4];
    EXPECT_LT(dot.DrawColor(0.4).a, 0.5f); // half-way through a pulse of 0.8 s
    EXPECT_FLOAT_EQ(dot.DrawColor(0.0).a, 1.0f);

    w.line->LineFlashing(false);
    // Switching off writes 0 to the property and does not remove it; a removed one would read as
    // -1 here.
    for (const auto& d : *w.line->dotList) EXPECT_EQ(d->PropertyBlock().GetFloat("_FadeEnable", -1), 0.0f);
    EXPECT_FLOAT_EQ(dot.DrawColor(0.4).a, 1.0f);
    EXPECT_EQ(LinesWorld::VisibleDots(*w.line), 10); // flashing does not change what is shown
}

} // namespace
} // namespace linestest
