// Line sets that make dots on demand (every generated set): a hidden line holds no dot
// objects, a shown line has exactly the dots a line prepared with its dots would have, and
// the dots a hidden line gives back are the next shown line's.
#include <algorithm>
#include <utility>

#include "support/LinesFixture.h"

namespace linestest {
namespace {

// The line set of `file`, with dots made on demand or at preparation, started.
LinesController& BuildStarted(LinesWorld& w, const MachineFile& file, bool onDemand) {
    w.Window(file.reelsCount, file.rows);
    w.lines = &BuildLineSet(w.engine, *w.machine, file, w.reels);
    w.lines->dotsOnDemand = onDemand;
    w.Frames(1);
    return *w.lines;
}

MachineFile Generated(int reelsCount, int rows) {
    MachineFile file;
    file.rows = rows;
    file.reelsCount = reelsCount;
    file.createAllPossibleLines = true;
    return file;
}

size_t DotObjects(const LinesWorld& w) { return w.engine.FindObjectsOfType<DotLine>(true).size(); }

// What a dot shows; `own` tells whether it has its line's picture and material and hangs
// under the line.
struct Drawn {
    glm::vec3 at;
    int order;
    Color color;
    bool own;
    friend bool operator==(const Drawn&, const Drawn&) = default;
};

std::vector<Drawn> Draw(const LineBehavior& line) {
    std::vector<Drawn> dots;
    if (line.dotList)
        for (const auto& dot : *line.dotList)
            dots.push_back({dot->transform().Position(), dot->sortingOrder, dot->color,
                            dot->sprite == line.dotSprite && dot->sharedMaterial == line.dotMaterial &&
                                dot->sceneObject().Parent() == &line.sceneObject()});
    return dots;
}

TEST(DotsOnDemand, AShownLineLooksAsALinePreparedWithItsDots) {
    // Straight lines and a hand-shaped one, shown one after the other so that the later
    // lines are laid with the dots the earlier ones gave back.
    MachineFile file = StraightLines(4);
    file.lineHandles = {{}, {{0.5f, 2.0f}, {3.0f, 0.5f}, {5.5f, 2.0f}}, {}, {}};
    file.linesController.burnLinesAtStart = false;
    LinesWorld eager, onDemand;
    BuildStarted(eager, file, false);
    BuildStarted(onDemand, file, true);
    EXPECT_EQ(DotObjects(onDemand), 0u);
    for (int n : {1, 2, 3, 4, 2}) {
        SCOPED_TRACE(n);
        eager.Line(n).SetLineVisible(true);
        onDemand.Line(n).SetLineVisible(true);
        const std::vector<Drawn> expected = Draw(eager.Line(n));
        ASSERT_FALSE(expected.empty());
        EXPECT_EQ(Draw(onDemand.Line(n)), expected);
        EXPECT_EQ(LinesWorld::VisibleDots(onDemand.Line(n)), static_cast<int>(expected.size()));
        EXPECT_EQ(onDemand.Line(n).mpB.size(), expected.size());
        onDemand.Line(n).SetLineVisible(false);
        eager.Line(n).SetLineVisible(false);
        EXPECT_EQ(LinesWorld::VisibleDots(onDemand.Line(n)), 0);
        EXPECT_TRUE(onDemand.Line(n).mpB.empty());
    }
    // The hand-shaped line is the longest: no more dot objects than it needs exist.
    eager.Line(2).SetLineVisible(true);
    EXPECT_EQ(DotObjects(onDemand), eager.Line(2).dotList->size());
}

TEST(DotsOnDemand, GeneratedLinesHoldNoDotsUntilShownAndShareThem) {
    LinesWorld w;
    LinesController& c = BuildStarted(w, Generated(5, 3), false); // generated sets are always on demand
    ASSERT_TRUE(c.DotsOnDemand());
    EXPECT_EQ(DotObjects(w), 0u);
    size_t most = 0;
    for (int n : {1, 122, 243, 1}) {
        w.Line(n).SetLineVisible(true);
        const size_t count = w.Line(n).dotList->size();
        most = std::max(most, count);
        EXPECT_EQ(LinesWorld::VisibleDots(w.Line(n)), static_cast<int>(count));
        w.Line(n).SetLineVisible(false);
        EXPECT_EQ(c.SpareDotCount(), most);
    }
    EXPECT_EQ(DotObjects(w), most);
}

TEST(DotsOnDemand, FlashingAndOrderSetWhileHiddenShowWithTheDots) {
    LinesWorld w;
    BuildStarted(w, Generated(5, 3), false);
    LineBehavior& line = w.Line(5);
    line.LineFlashing(true);
    line.SetLineRenderOrder(55);
    line.SetLineVisible(true);
    ASSERT_TRUE(line.dotList && !line.dotList->empty());
    for (const auto& dot : *line.dotList) {
        EXPECT_EQ(dot->PropertyBlock().GetFloat("_FadeEnable", -1), 1.0f);
        EXPECT_EQ(dot->sortingOrder, 55);
    }
    line.SetLineVisible(false);
    // Another line takes the flashing dots back: they must not flash for it.
    LineBehavior& other = w.Line(6);
    other.SetLineVisible(true);
    for (const auto& dot : *other.dotList) {
        EXPECT_EQ(dot->PropertyBlock().GetFloat("_FadeEnable", 0.0f), 0.0f);
        EXPECT_EQ(dot->sortingOrder, w.lines->dotSortingOrder);
    }
    other.SetLineVisible(false);
    line.LineFlashing(false);
    line.SetLineVisible(true);
    for (const auto& dot : *line.dotList) EXPECT_EQ(dot->PropertyBlock().GetFloat("_FadeEnable", -1), 0.0f);
}

TEST(DotsOnDemand, ShowingEveryLineAndHidingThemKeepsOnlySomeSpares) {
    LinesWorld w;
    LinesController& c = BuildStarted(w, Generated(5, 3), false);
    size_t shown = 0;
    for (const auto& line : c.lines) {
        line->SetLineVisible(true);
        shown += line->dotList->size();
    }
    ASSERT_GT(shown, LinesController::kMaxSpareDots);
    EXPECT_EQ(DotObjects(w), shown);
    for (const auto& line : c.lines) line->SetLineVisible(false);
    w.Frames(1);
    EXPECT_EQ(c.SpareDotCount(), LinesController::kMaxSpareDots);
    EXPECT_EQ(DotObjects(w), LinesController::kMaxSpareDots);
    // Shown again in full, from the spares and new dots.
    for (const auto& line : c.lines) line->SetLineVisible(true);
    size_t visible = 0;
    for (const auto& line : c.lines) visible += static_cast<size_t>(LinesWorld::VisibleDots(*line));
    EXPECT_EQ(visible, shown);
}

// Runs `frames` frames and returns the visible dot count after each, as runs of (count, frames).
std::vector<std::pair<int, int>> Watch(LinesWorld& w, const LineBehavior& line, int frames) {
    std::vector<std::pair<int, int>> runs;
    for (int f = 0; f < frames; ++f) {
        w.Frames(1);
        const int visible = LinesWorld::VisibleDots(line);
        if (runs.empty() || runs.back().first != visible)
            runs.emplace_back(visible, 1);
        else
            ++runs.back().second;
    }
    return runs;
}

TEST(DotsOnDemand, TheBurnDrawsAsWithDotsMadeAtPreparationAndGivesThemBack) {
    LinesWorld eager, onDemand;
    BuildStarted(eager, StraightLines(3), false);
    BuildStarted(onDemand, StraightLines(3), true);
    std::vector<std::pair<int, int>> runs[2];
    LinesWorld* worlds[2] = {&eager, &onDemand};
    for (int k = 0; k < 2; ++k) {
        LinesWorld& w = *worlds[k];
        w.Seconds(4.0f); // the burns at start are over
        w.lines->DecSelectedLines();
        w.lines->IncSelectedLines(); // lines plus: line 3 burns
        runs[k] = Watch(w, w.Line(3), 260);
    }
    EXPECT_EQ(runs[1], runs[0]);
    ASSERT_GE(runs[1].size(), 3u);
    EXPECT_EQ(runs[1][0], std::make_pair(3, 1));
    EXPECT_EQ(runs[1].back().first, 0);
    EXPECT_FALSE(onDemand.Line(3).dotList && !onDemand.Line(3).dotList->empty()) << "given back at the end";
    EXPECT_GT(onDemand.lines->SpareDotCount(), 0u);

    // Deselected in mid-burn: hidden at once, dots given back, nothing resumes.
    onDemand.Line(3).LineBurn(true, 0);
    onDemand.Frames(2);
    ASSERT_EQ(LinesWorld::VisibleDots(onDemand.Line(3)), 6);
    onDemand.Line(3).DeSelect();
    EXPECT_EQ(LinesWorld::VisibleDots(onDemand.Line(3)), 0);
    EXPECT_EQ(Watch(onDemand, onDemand.Line(3), 120), (std::vector<std::pair<int, int>>{{0, 120}}));
}

} // namespace
} // namespace linestest
