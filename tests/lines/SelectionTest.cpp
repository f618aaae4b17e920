// Line selection: taps on the line buttons keep the selection a run from line 1, plus and
// minus move its end, max bet selects everything, and each change reaches the player.
#include "support/LinesFixture.h"

namespace linestest {
namespace {

struct TapCase {
    const char* name;
    std::vector<int> taps;
    std::vector<int> selected;
    // GoogleTest finds this by argument lookup and prints the case's name for a failing parameter
    // instead of its raw bytes.
    friend void PrintTo(const TapCase& c, std::ostream* os) { *os << c.name; }
};

class Taps : public ::testing::TestWithParam<TapCase> {};

TEST_P(Taps, KeepARunFromLineOne) {
    LinesWorld w;
    MachineFile file = StraightLines(10);
    file.linesController.selectAllLines = false;
    w.Build(file);
    ASSERT_EQ(w.Selected(), Lines(1, 1));
    for (int number : GetParam().taps) w.Tap(number);

    EXPECT_EQ(w.Selected(), GetParam().selected);
    const int count = static_cast<int>(GetParam().selected.size());
    EXPECT_EQ(w.lines->SelectedLinesCount(), count);
    EXPECT_EQ(w.player->SelectedLinesCount(), count);
    ASSERT_FALSE(w.reported.empty());
    EXPECT_EQ(w.reported.back(), count);
    // Every button shows the state of its line.
    for (const auto& line : w.lines->lines) {
        const LineButtonBehavior& button = *line->LineButton;
        EXPECT_EQ(button.spriteRenderer->sprite, line->IsSelected() ? button.pressedSprite : button.normalSprite)
            << "line " << line->number;
    }
}

// The last argument turns each case's name into the test's suffix, so names must be unique and
// hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Lines, Taps,
                         ::testing::Values(TapCase{"UpToFive", {5}, Lines(1, 5)},
                                           TapCase{"ThenBackToTwo", {5, 3}, Lines(1, 2)},
                                           TapCase{"LineOneKeepsOnlyItself", {4, 1}, Lines(1, 1)},
                                           TapCase{"LineOneAloneStays", {1}, Lines(1, 1)},
                                           TapCase{"TheLastLine", {10}, Lines(1, 10)},
                                           TapCase{"SelectedLineEndsTheRunBelowIt", {10, 7}, Lines(1, 6)},
                                           TapCase{"SecondTapOnTheEndTakesItBack", {3, 6, 6}, Lines(1, 5)}),
                         [](const auto& info) { return info.param.name; });

TEST(Selection, TapsOnlyChangeTheLinesTheyMust) {
    LinesWorld w;
    MachineFile file = StraightLines(10);
    file.linesController.selectAllLines = false;
    w.Build(file);
    w.Tap(5);
    // The tap on 5 has already reported. Clearing that leaves just the count from the next tap to
    // compare.
    w.reported.clear();
    int changes = 0;
    Goldrift::Subscriptions heard;
    // Listening starts after the first tap, so its selections are not counted. The listeners refer
    // to `changes`, which is declared before `heard` and so outlives it.
    for (int n = 1; n <= 10; ++n) heard += w.Line(n).ChangeSelectionEvent.AddListener([&changes](bool) { ++changes; });
    w.Tap(3); // lines 3 to 5 go; 6 to 10 were not selected and hear nothing
    EXPECT_EQ(changes, 3);
    EXPECT_EQ(w.reported, (std::vector<int>{2}));
}

TEST(Selection, PlusAndMinusMoveTheEndOfTheRun) {
    LinesWorld w;
    MachineFile file = StraightLines(4);
    file.linesController.selectAllLines = false;
    LinesController& c = w.Build(file);

    c.DecSelectedLines(); // one line left: nothing happens, nothing is reported
    EXPECT_EQ(w.Selected(), Lines(1, 1));
    EXPECT_TRUE(w.reported.empty());

    c.IncSelectedLines();
    c.IncSelectedLines();
    EXPECT_EQ(w.Selected(), Lines(1, 3));
    c.DecSelectedLines();
    EXPECT_EQ(w.Selected(), Lines(1, 2));
    c.IncSelectedLines();
    c.IncSelectedLines();
    c.IncSelectedLines(); // all selected already: the count stays and is reported again
    EXPECT_EQ(w.Selected(), Lines(1, 4));
    // Two pluses give 2 and 3, the minus 2, and the last three pluses 3, 4 and 4 again. The minus
    // at the start left no entry.
    EXPECT_EQ(w.reported, (std::vector<int>{2, 3, 2, 3, 4, 4}));
    EXPECT_EQ(w.player->TotalBet(), 4 * w.player->LineBet());
}

TEST(Selection, MaxBetSelectsEveryLine) {
    LinesWorld w;
    MachineFile file = StraightLines(6);
    file.linesController.selectAllLines = false;
    LinesController& c = w.Build(file);
    w.Tap(3);
    w.Seconds(5.0f); // their burns are over
    ASSERT_FALSE(w.Line(2).IsBurning());
    c.SelectAllLines(true);
    EXPECT_EQ(w.Selected(), Lines(1, 6));
    EXPECT_EQ(w.reported.back(), 6);
    // The newly selected lines burn; line 1 to 3 were selected already and do not.
    EXPECT_FALSE(w.Line(2).IsBurning());
    EXPECT_TRUE(w.Line(4).IsBurning());
    EXPECT_TRUE(w.Line(6).IsBurning());
}

TEST(Selection, StartSelectsAllLinesOrTheFirstAndBurnsThemWhenAsked) {
    struct Case {
        bool selectAll, burn;
        std::vector<int> selected;
    };
    for (const Case& c :
         {Case{true, true, Lines(1, 5)}, Case{false, true, Lines(1, 1)}, Case{true, false, Lines(1, 5)}}) {
        LinesWorld w;
        MachineFile file = StraightLines(5);
        file.linesController.selectAllLines = c.selectAll;
        file.linesController.burnLinesAtStart = c.burn;
        w.Build(file);
        EXPECT_EQ(w.Selected(), c.selected);
        EXPECT_EQ(w.player->SelectedLinesCount(), static_cast<int>(c.selected.size()));
        EXPECT_EQ(w.Line(1).IsBurning(), c.burn);
        EXPECT_FALSE(w.Line(5).IsBurning() && !c.selectAll);
    }
}

TEST(Selection, LinesGoneFromTheSceneAreSkipped) {
    LinesWorld w;
    MachineFile file = StraightLines(5);
    file.linesController.selectAllLines = false;
    LinesController& c = w.Build(file);
    // Destroyed at once, with no frame run in between, so the next call already meets the gap.
    w.engine.DestroyImmediate(w.Line(3).sceneObject());
    c.SelectBottomLines(5);
    EXPECT_EQ(c.SelectedLinesCount(), 3); // lines 1, 2, 4; line 3 is gone, line 5 is the tapped one's place
    c.DeSelectTopLines(1);
    EXPECT_EQ(c.SelectedLinesCount(), 1);
    EXPECT_EQ(w.reported, (std::vector<int>{3, 1}));
}

TEST(Selection, TheShippedMachinesStartWithEveryLineSelected) {
    for (const char* name : {"machines/fruit_fiesta.json", "machines/pharaoh.json"}) {
        LinesWorld w;
        MachineFile file = LoadMachine(name);
        LinesController& c = w.Build(file);
        EXPECT_EQ(c.lines.size(), file.lines.size()) << name;
        EXPECT_EQ(w.player->SelectedLinesCount(), static_cast<int>(file.lines.size())) << name;
        // Each line crosses the points its file entry names, and has a button of its own.
        for (size_t k = 0; k < file.lines.size(); ++k) {
            // Lines keep the file's order, so entry k becomes line number k + 1.
            const LineBehavior& line = *c.lines[k];
            EXPECT_EQ(line.number, static_cast<int>(k) + 1);
            // Rows in the file count from 1 and a reel's points from 0, so row 2 on reel i means
            // RayCasters()[1] of that reel.
            for (size_t i = 0; i < file.lines[k].size(); ++i)
                EXPECT_EQ(line.rayCasters[i], w.reels[i]->RayCasters()[file.lines[k][i] - 1])
                    << name << " line " << k + 1;
            EXPECT_TRUE(line.LineButton);
        }
    }
}

} // namespace
} // namespace linestest
