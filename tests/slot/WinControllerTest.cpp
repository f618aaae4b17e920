// The win controller shows the rule book's result on the tiles and lines of a window: each
// line's win on its line and tiles, the scatter and jackpot tiles, the totals, the line
// events in line order, and the reset between spins.
#include <algorithm>
#include <memory>
#include <utility>

#include "engine/reels/SymbolGrid.h"
#include "slot/WinController.h"
#include "support/EvalFixture.h"

namespace evaltest {
namespace {

// The fixture's 3x5 window as tiles, its four lines as line components over their points,
// and the win controller over both.
class WinView : public EvalFixture {
protected:
    // Makes the window's parts in dependency order: one line component for each entry of kLines,
    // then a controller that gets plain pointers to them. The tests fill machine and settings
    // before calling this, and Show and Line need it to have run. Calling it again frees the old
    // lines, so the controller must be replaced in the same call, as it is here.
    void Build(bool indexed = true) {
        EvalFixture::Build(indexed);
        lines.clear();
        for (size_t k = 0; k < kLines.size(); ++k)
            lines.push_back(std::make_unique<LineBehavior>(static_cast<int>(k + 1), grid.LinePoints(kLines[k])));
        std::vector<LineBehavior*> ptrs;
        for (auto& l : lines) ptrs.push_back(l.get());
        wc = std::make_unique<WinController>(grid.Reels(), ptrs);
    }

    // Lays the window out on the tiles, evaluates it and shows the result.
    const SpinResult& Show(const std::vector<std::string>& rows,
                           const LineSelection& selection = LineSelection::All(4)) {
        // Strings are indexed row first and the grid reel first. In {"BBB..", "AAAS.", "BBB.."}
        // the S is rows[1][3], which is Tile(3, 1): fourth reel, middle row.
        for (int row = 0; row < 3; ++row)
            for (int reel = 0; reel < 5; ++reel) grid.Tile(reel, row)->iconID = SymbolOf(rows[row][reel]);
        // The result is kept in the fixture because Show returns a reference to it. The next Show
        // overwrites it, so a test that needs an earlier result has to copy it.
        result = Evaluate(rows, selection);
        wc->SearchWinSymbols(result);
        return result;
    }

    // Keeps the order of the cells, so comparing its result with a win's symbols checks their
    // order as well as which tiles they are.
    std::vector<SlotSymbol*> TilesOf(const std::vector<WindowCell>& cells) {
        std::vector<SlotSymbol*> tiles;
        for (const WindowCell& c : cells) tiles.push_back(grid.Tile(c.reel, c.row));
        return tiles;
    }

    // Takes the 1-based line number, not an index; with the fixture's four lines, 1 to 4 are
    // valid.
    LineBehavior& Line(int number) { return *lines[number - 1]; }

    // The order of these members matters at teardown: they are destroyed from the last to the
    // first, so the controller goes before the lines it points to, and the lines before the grid
    // whose points they were built on.
    SymbolGrid grid{3, 3, 3, 3, 3};
    // Each line is held through its own pointer, so its address stays the same when the vector
    // grows and the controller's pointers to it stay good.
    std::vector<std::unique_ptr<LineBehavior>> lines;
    std::unique_ptr<WinController> wc;
    SpinResult result;
};

TEST_F(WinView, StartsOverItsReelsAndLinesShowingNothing) {
    Build();
    EXPECT_EQ(wc->slotGroupsBeh, grid.Reels());
    ASSERT_EQ(wc->lineBehL.size(), 4u);
    EXPECT_EQ(wc->lineBehL[2], &Line(3));
    EXPECT_EQ(wc->sC, nullptr);
    EXPECT_FALSE(wc->winLineFlashing);
    EXPECT_FALSE(wc->scatterWinSymbols.has_value());
    EXPECT_FALSE(wc->jackPotWinSymbols.has_value());
    // The arguments start with the opposite of what is expected, so the checks pass only if
    // HasAnyWinn writes all three even when it returns false. The same trick is used in the tests
    // below.
    bool lineWin = true, scatterWin = true;
    JackPotType jp = JackPotType::Mega;
    EXPECT_FALSE(wc->HasAnyWinn(lineWin, scatterWin, jp));
    EXPECT_FALSE(lineWin || scatterWin);
    EXPECT_EQ(jp, JackPotType::None);
    // With no win the multiplier is 1, not 0, so multiplying by it changes nothing.
    EXPECT_EQ(wc->GetPayMultiplier(), 1);
    EXPECT_EQ(wc->GetWinCoins(), 0);
}

TEST_F(WinView, EachWinIsShownOnItsLineAndTiles) {
    machine.payTable = {Entry({A, A, A, _, _}, 5, 1, 2), Entry({B, B, B, _, _}, 3)};
    Build();
    Show({"BBB..", "AAAS.", "BBB.."});
    ASSERT_EQ(result.lines.size(), 3u);
    for (const LineWin& win : result.lines) {
        const LineBehavior& line = Line(win.number);
        ASSERT_TRUE(line.IsWinningLine()) << win.number;
        EXPECT_EQ(line.win->Symbols(), TilesOf(win.cells)) << win.number;
        EXPECT_EQ(line.WonCoins(), win.Pay());
        EXPECT_EQ(line.WonSpins(), win.FreeSpins());
        EXPECT_EQ(line.win->PayMult(), win.PayMult());
        EXPECT_EQ(line.win->WinEvent(), win.WinEvent());
    }
    EXPECT_EQ(Line(1).win->Symbols(), (std::vector<SlotSymbol*>{grid.Tile(0, 1), grid.Tile(1, 1), grid.Tile(2, 1)}));
    EXPECT_FALSE(Line(4).IsWinningLine());
    // The totals are the rule book's.
    EXPECT_EQ(wc->GetWinCoins(), 11);
    EXPECT_EQ(wc->GetWinSpins(), 1);
    // The multiplier is reported apart from the coins: the total above is the plain sum 5 + 3 + 3
    // = 11, not 22.
    EXPECT_EQ(wc->GetPayMultiplier(), 2);
    EXPECT_EQ(wc->GetWinLinesCount(), 3);
    bool lineWin = false, scatterWin = true;
    JackPotType jp = JackPotType::Mega;
    EXPECT_TRUE(wc->HasAnyWinn(lineWin, scatterWin, jp));
    EXPECT_TRUE(lineWin);
    EXPECT_FALSE(scatterWin);
    EXPECT_EQ(jp, JackPotType::None);
}

// The lines come to the controller in any order: each shows the win of its own number; of
// two lines with one number the first listed shows it, and a win of a line the controller
// does not have is not shown.
TEST_F(WinView, LinesAreMatchedToWinsByTheirNumber) {
    machine.payTable = {Entry({A, A, A, _, _}, 5), Entry({B, B, B, _, _}, 3)};
    Build();
    std::vector<LineBehavior*> reversed;
    for (auto it = lines.rbegin(); it != lines.rend(); ++it) reversed.push_back(it->get());
    wc = std::make_unique<WinController>(grid.Reels(), reversed);
    Show({".....", "AAA..", "BBB.."});
    EXPECT_EQ(Line(1).WonCoins(), 5);
    EXPECT_FALSE(Line(2).IsWinningLine());
    EXPECT_EQ(Line(3).WonCoins(), 3);
    EXPECT_EQ(Line(3).win->Symbols(), (std::vector<SlotSymbol*>{grid.Tile(0, 2), grid.Tile(1, 2), grid.Tile(2, 2)}));

    LineBehavior twin(1, grid.LinePoints(kLines[0]));
    wc = std::make_unique<WinController>(grid.Reels(), std::vector<LineBehavior*>{&Line(3), &Line(1), &twin});
    Show({"BBB..", "AAA..", "BBB.."});
    EXPECT_EQ(Line(1).WonCoins(), 5);
    EXPECT_FALSE(twin.IsWinningLine());
    EXPECT_FALSE(Line(2).IsWinningLine()) << "not the controller's";
    EXPECT_EQ(Line(3).WonCoins(), 3);
    EXPECT_EQ(wc->GetWinLinesCount(), 3) << "the totals stay the rule book's";
}

// Showing a result forgets what the last one showed: a line that won before and is out of
// play now shows no win (the rule book did not evaluate it).
TEST_F(WinView, AResultReplacesEverythingShownBefore) {
    machine.payTable = {Entry({A, A, A, _, _}, 5)};
    machine.useScatter = true;
    machine.scatterPayTable = {Scatter(3, 1)};
    machine.jp_symbol_id = A;
    settings.useMiniJacPot = true;
    settings.miniJackPotCount = 3;
    Build();
    // Nine A and three S give line wins, a scatter win and a mini jackpot at once, so the next
    // Show has something of each kind to replace.
    Show({"AAAS.", "AAAS.", "AAAS."});
    ASSERT_TRUE(Line(1).IsWinningLine());
    ASSERT_TRUE(wc->HasScatterWin());
    ASSERT_TRUE(wc->jackPotWinSymbols.has_value());

    Show({"AAAS.", "AAA..", "....."}, LineSelection{{2}});
    EXPECT_FALSE(Line(1).IsWinningLine());
    EXPECT_TRUE(Line(2).IsWinningLine());
    EXPECT_FALSE(wc->HasScatterWin());
    ASSERT_TRUE(wc->scatterWinSymbols.has_value());
    // An empty list differs from no list: scatters were evaluated here and did not win, whereas
    // before the first result and after a reset the optional has no value.
    EXPECT_TRUE(wc->scatterWinSymbols->empty());
    EXPECT_EQ(wc->GetJackPotWin(), JackPotType::Mini); // six A
    EXPECT_EQ(wc->jackPotWinSymbols->size(), 6u);

    Show({".....", ".....", "....."});
    bool lineWin = true, scatterWin = true;
    JackPotType jp = JackPotType::Mega;
    EXPECT_FALSE(wc->HasAnyWinn(lineWin, scatterWin, jp));
    EXPECT_FALSE(lineWin || scatterWin);
    EXPECT_EQ(jp, JackPotType::None);
    for (auto& line : lines) EXPECT_FALSE(line->IsWinningLine());
    // Without a jackpot there is no list at all, unlike the scatter tiles, which are an empty list
    // when scatters are in use but do not win.
    EXPECT_FALSE(wc->jackPotWinSymbols.has_value());
}

TEST_F(WinView, ScatterTilesAreTheScattersOfTheWindow) {
    machine.useScatter = true;
    machine.scatterPayTable = {Scatter(3, 2, 10, 3)};
    Build();
    const std::vector<std::string> window{"S....", "..S..", "S...."};
    // An empty selection puts no line in play, yet the scatters still win, since they are counted
    // over the whole window.
    Show(window, LineSelection{});
    ASSERT_TRUE(wc->HasScatterWin());
    // The tiles come reel by reel, each from the top down: both scatters of reel 0 precede the one
    // on reel 2. Reading row by row would put Tile(2, 1) second.
    const std::vector<SlotSymbol*> expected{grid.Tile(0, 0), grid.Tile(0, 2), grid.Tile(2, 1)};
    EXPECT_EQ(*wc->scatterWinSymbols, expected);
    EXPECT_EQ(wc->scatterWin->Symbols(), expected);
    EXPECT_EQ(wc->scatterWin->Pay(), 2);
    EXPECT_EQ(wc->scatterWin->FreeSpins(), 10);
    EXPECT_EQ(wc->scatterWin->PayMult(), 3);
    EXPECT_EQ(wc->scatterWin->WinEvent(), machine.scatterPayTable[0].WinEvent);
    bool lineWin = true, scatterWin = false;
    JackPotType jp = JackPotType::Mega;
    EXPECT_TRUE(wc->HasAnyWinn(lineWin, scatterWin, jp));
    EXPECT_FALSE(lineWin);
    EXPECT_TRUE(scatterWin);
    EXPECT_EQ(wc->GetWinLinesCount(), 0);

    // Four scatters pay nothing here: an empty list, no win.
    Show({"S...S", "..S..", "S...."}, LineSelection{});
    // The only entry is for three scatters, and a count of four does not fall back to it. The
    // jackpot differs: in the test above, six symbols satisfy a count of 3.
    EXPECT_FALSE(wc->HasScatterWin());
    ASSERT_TRUE(wc->scatterWinSymbols.has_value());
    EXPECT_TRUE(wc->scatterWinSymbols->empty());
}

TEST_F(WinView, AJackpotAloneIsShownWithItsTiles) {
    machine.jp_symbol_id = J;
    settings.useMegaJacPot = true;
    Build();
    // Ten J. The test sets no mega count of its own, so ten must reach the one settings already
    // holds.
    const std::vector<std::string> window{"JJJJJ", "JJJJJ", "....."};
    Show(window);
    bool lineWin = true, scatterWin = true;
    JackPotType jp = JackPotType::None;
    EXPECT_TRUE(wc->HasAnyWinn(lineWin, scatterWin, jp));
    EXPECT_FALSE(lineWin);
    EXPECT_FALSE(scatterWin);
    EXPECT_EQ(jp, JackPotType::Mega);
    EXPECT_EQ(wc->GetJackPotWin(), JackPotType::Mega);
    ASSERT_TRUE(wc->jackPotWinSymbols.has_value());
    EXPECT_EQ(*wc->jackPotWinSymbols, TilesOf(CellsOf(window, 'J')));
}

// --- events and reset ---

TEST_F(WinView, LineEventsFireInLineOrderWithoutTheScatterEvent) {
    machine.payTable = {Entry({A, A, A, _, _}, 5), Entry({B, B, B, _, _}, 3)};
    machine.useScatter = true;
    machine.scatterPayTable = {Scatter(3, 1)};
    std::vector<std::string> fired;
    machine.payTable[0].LineEvent->AddListener([&] { fired.push_back("A"); });
    machine.payTable[1].LineEvent->AddListener([&] { fired.push_back("B"); });
    machine.scatterPayTable[0].WinEvent->AddListener([&] { fired.push_back("S"); });
    Build();
    Show({"BBB.S", "AAAS.", "AAAS."});
    wc->StartLineEvents();
    EXPECT_EQ(fired, (std::vector<std::string>{"A", "B", "A"}));
}

TEST_F(WinView, LineEventMayResetTheWinsWhileTheyFire) {
    machine.payTable = {Entry({A, A, A, _, _}, 5)};
    int fired = 0;
    machine.payTable[0].LineEvent->AddListener([&] {
        ++fired;
        wc->ResetLineWinning();
    });
    Build();
    Show({"AAA..", "AAA..", "....."});
    ASSERT_EQ(wc->GetWinLinesCount(), 2);
    wc->StartLineEvents();
    EXPECT_EQ(fired, 1);
    EXPECT_EQ(wc->GetWinLinesCount(), 0);
    for (auto& line : lines) EXPECT_FALSE(line->IsWinningLine());
}

// A wild variant's win raises its base line's list once, and its hook counts as the base's.
TEST_F(WinView, WildVariantRaisesTheEventListOfItsBaseLine) {
    machine.useWild = true;
    machine.payTable = {Entry({A, A, A, _, _}, 5)};
    // The constructor argument is the hook name that LineHookCount and RaisesHook look for.
    machine.payTable[0].LineEvent = std::make_shared<EventList>(std::string(kFortuneWheelHook));
    int fired = 0;
    machine.payTable[0].LineEvent->AddListener([&fired] { ++fired; });
    Build();
    Show({".....", "AWA..", "....."});
    ASSERT_TRUE(Line(1).IsWinningLine());
    wc->StartLineEvents();
    EXPECT_EQ(fired, 1);
    EXPECT_EQ(wc->LineHookCount(kFortuneWheelHook), 1);
    EXPECT_TRUE(wc->RaisesHook(kFortuneWheelHook));
}

TEST_F(WinView, HooksShownAreTheResultsHooks) {
    machine.payTable = {Entry({A, A, A, _, _}, 5), Entry({B, B, B, _, _}, 3)};
    machine.payTable[0].LineEvent = std::make_shared<EventList>("Scatter_3");
    machine.useScatter = true;
    machine.scatterPayTable = {Scatter(3, 1)};
    machine.scatterPayTable[0].WinEvent = std::make_shared<EventList>(std::string(kFortuneWheelHook));
    Build();
    Show({"AAAS.", "AAAS.", "BBBS."});
    for (const char* hook : {"Scatter_3", "Scatter_5", "StartFortuneWheel"}) {
        EXPECT_EQ(wc->LineHookCount(hook), result.LineHookCount(hook)) << hook;
        EXPECT_EQ(wc->ScatterRaises(hook), result.ScatterRaises(hook)) << hook;
        EXPECT_EQ(wc->RaisesHook(hook), result.RaisesHook(hook)) << hook;
    }
    EXPECT_EQ(wc->LineHookCount("Scatter_3"), 2);
    EXPECT_TRUE(wc->ScatterRaises(kFortuneWheelHook));
}

TEST_F(WinView, ResetForgetsEverything) {
    machine.payTable = {Entry({A, A, A, _, _}, 5)};
    machine.useScatter = true;
    machine.scatterPayTable = {Scatter(3, 1)};
    machine.jp_symbol_id = A;
    settings.useMiniJacPot = true;
    settings.miniJackPotCount = 3;
    Build();
    Show({"AAAS.", "AAAS.", "AAAS."});
    bool l = false, s = false;
    JackPotType jp = JackPotType::None;
    // Makes sure that every kind of win is present first; otherwise the checks after the reset
    // could pass without the reset doing anything.
    ASSERT_TRUE(wc->HasAnyWinn(l, s, jp));
    ASSERT_TRUE(l && s && jp == JackPotType::Mini);

    wc->ResetLineWinning();
    for (auto& line : lines) EXPECT_FALSE(line->IsWinningLine());
    EXPECT_FALSE(wc->scatterWin.has_value());
    EXPECT_FALSE(wc->scatterWinSymbols.has_value());
    EXPECT_FALSE(wc->jackPotWinSymbols.has_value());
    EXPECT_FALSE(wc->HasAnyWinn(l, s, jp));
    EXPECT_EQ(wc->GetJackPotWin(), JackPotType::None);
    EXPECT_EQ(wc->GetWinCoins(), 0);
    EXPECT_EQ(wc->GetWinSpins(), 0);
    EXPECT_EQ(wc->GetPayMultiplier(), 1);
    EXPECT_EQ(wc->GetWinLinesCount(), 0);
    EXPECT_FALSE(wc->ScatterRaises(""));
}

TEST(WinData, TextForTheLog) {
    // The free spins come before the pay in this constructor, while Entry takes the pay first and
    // the text prints it first. Both are plain numbers, so swapping them would still compile; 3
    // and 25 differ to make a swap visible.
    WinData win({}, 3, 25, 2, nullptr);
    EXPECT_EQ(win.ToString(), "Pay: 25 ; FreeSpin: 3 ; PayMult: 2");
}

} // namespace
} // namespace evaltest
