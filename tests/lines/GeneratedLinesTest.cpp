// Generated line sets: one line for every combination of window points, numbered in
// odometer order (last reel fastest) and named "Line N".
#include "support/LinesFixture.h"

namespace linestest {
namespace {

// Gives each window the same row count through rows and leaves reelsCount to set how many digits a
// line's combination has.
MachineFile Generated(int reelsCount, int rows) {
    MachineFile file;
    file.rows = rows;
    file.reelsCount = reelsCount;
    file.createAllPossibleLines = true;
    file.lines = {{1, 1, 1, 1, 1}}; // ignored in generated mode
    return file;
}

// The row (1 = top) line `line` crosses on each reel, 0 where it crosses none.
std::vector<int> Rows(const LinesWorld& w, const LineBehavior& line) {
    std::vector<int> rows;
    for (size_t i = 0; i < line.rayCasters.size(); ++i) {
        // The search compares pointers, and caster i is looked up on reel i, so a line's casters
        // have to be stored in reel order.
        const auto& points = w.reels[i]->RayCasters();
        const auto it = std::find(points.begin(), points.end(), line.rayCasters[i]);
        rows.push_back(it == points.end() ? 0 : static_cast<int>(it - points.begin()) + 1);
    }
    return rows;
}

TEST(GeneratedLines, ThreeByFiveWindowHas243NamedLines) {
    LinesWorld w;
    LinesController& c = w.Build(Generated(5, 3));
    ASSERT_EQ(c.lines.size(), 243u);
    for (int n = 1; n <= 243; ++n) {
        EXPECT_EQ(c.lines[n - 1]->number, n);
        EXPECT_EQ(c.lines[n - 1]->sceneObject().name, "Line " + std::to_string(n));
    }
    EXPECT_EQ(Rows(w, w.Line(1)), (std::vector<int>{1, 1, 1, 1, 1}));
    EXPECT_EQ(Rows(w, w.Line(2)), (std::vector<int>{1, 1, 1, 1, 2}));
    EXPECT_EQ(Rows(w, w.Line(4)), (std::vector<int>{1, 1, 1, 2, 1}));
    EXPECT_EQ(Rows(w, w.Line(243)), (std::vector<int>{3, 3, 3, 3, 3}));
    EXPECT_EQ(w.player->SelectedLinesCount(), 243);
    // Generated lines take the line set's dot look and never burn.
    EXPECT_EQ(w.Line(100).dotSprite, c.dotSprite);
    EXPECT_FLOAT_EQ(w.Line(100).dotDistance, c.dotDistance);
    EXPECT_FALSE(w.Line(1).IsBurning());
    EXPECT_EQ(LinesWorld::VisibleDots(w.Line(1)), 0);
}

// Four points on each of five reels give 4^5 = 1024, and the last line has each reel on its bottom
// row.
TEST(GeneratedLines, FourByFiveWindowHas1024) {
    LinesWorld w;
    EXPECT_EQ(w.Build(Generated(5, 4)).lines.size(), 1024u);
    EXPECT_EQ(Rows(w, w.Line(1024)), (std::vector<int>{4, 4, 4, 4, 4}));
}

TEST(GeneratedLines, CombosSkipReelsWithoutPoints) {
    using Combos = std::vector<std::vector<int>>;
    // A reel without points keeps a 0 in its place and counts as a single choice, so the total is
    // 2 * 1 * 3 = 6 and not 0.
    EXPECT_EQ(LinesController::CreateRCCombos({2, 0, 3}),
              (Combos{{1, 0, 1}, {1, 0, 2}, {1, 0, 3}, {2, 0, 1}, {2, 0, 2}, {2, 0, 3}}));
    EXPECT_EQ(LinesController::CreateRCCombos({1, 1}), (Combos{{1, 1}}));
    // Even with no points anywhere there is one combination, made of zeros.
    EXPECT_EQ(LinesController::CreateRCCombos({0, 0}), (Combos{{0, 0}}));
}

TEST(GeneratedLines, ReplaceTheLinesPlacedInTheScene) {
    LinesWorld w;
    w.Window(3, 3);
    SceneObject& set = w.engine.CreateObject("LinesController", w.machine);
    SceneObject& placed = w.engine.CreateObject("Placed line", &set);
    placed.AddComponent<LineBehavior>(1, std::vector<RayCaster*>{});
    ObjectHandle placedHandle = placed.Handle();
    // The second argument turns on the generated mode. The reels are handed over before the first
    // frame, during which the placed line is removed and 3^3 = 27 new lines take its place.
    auto& c = set.AddComponent<LinesController>(LinesControllerSettings{}, true);
    c.reels = w.reels;
    w.Frames(1);
    EXPECT_FALSE(placedHandle);
    EXPECT_EQ(c.lines.size(), 27u);
}

TEST(GeneratedLines, MaxBetWhileAnyLineIsSelectedDoesNothing) {
    LinesWorld w;
    MachineFile file = Generated(3, 3);
    file.linesController.selectAllLines = false;
    LinesController& c = w.Build(file);
    ASSERT_EQ(c.SelectedLinesCount(), 1);
    // One of 27 lines is selected at this point, and that alone makes the call do nothing in
    // generated mode: the selection stays and no count is reported. With lines read from the file,
    // the same call selects the remaining ones.
    c.SelectAllLines(true);
    EXPECT_EQ(w.Selected(), Lines(1, 1));
    EXPECT_TRUE(w.reported.empty());
}

} // namespace
} // namespace linestest
