// The win controller over a whole window: which lines are evaluated, scatter wins, jackpot
// tiers, the totals, the line events and the reset between spins.
#include <climits>
#include <utility>

#include "EvalFixture.h"

namespace evaltest {
namespace {

// Each fixture test fills the machine's tables and the settings, calls Build to make the
// controller, and lays out a window from three strings, one per row with a letter per reel.
// Evaluate also runs the search, after which the totals, the line events and the reset work on the
// wins left on the lines and in the controller. Settings must be complete before Build because the
// controller copies them; later changes are made on the controller itself. The last test builds a
// controller from one object that is definition, settings and reel owner together.
TEST_F(EvalFixture, TakesTheControllersTablesInPlaceAndCopiesItsSettings) {
    machine.payTable = {Entry({A, A, A, _, _}, 5)};
    machine.useScatter = true;
    machine.jp_symbol_id = J;
    settings.useMaxiJacPot = true;
    settings.maxiJackPotCount = 11;
    Build();
    // Addresses are compared, not contents: the controller points into the machine's tables, so
    // the machine must outlive it. The entries were written to payTable, but the controller reads
    // payTableFull.
    EXPECT_EQ(wc->payTable, &machine.payTableFull);
    EXPECT_EQ(wc->scatterPayTable, &machine.scatterPayTable);
    EXPECT_EQ(wc->slotGroupsBeh, grid.Reels());
    EXPECT_EQ(wc->lineBehL.size(), 4u);
    EXPECT_EQ(wc->scatter_id, S);
    EXPECT_TRUE(wc->useScatter);
    EXPECT_EQ(wc->jp_symb_id, J);
    EXPECT_TRUE(wc->useMaxiJackPot);
    EXPECT_FALSE(wc->useMiniJackPot);
    EXPECT_EQ(wc->maxiJackPotCount, 11);
    // Mini and mega were not set here, so 7 and 10 are the values the settings start with. Later
    // tests rely on them.
    EXPECT_EQ(wc->miniJackPotCount, 7);
    EXPECT_EQ(wc->megaJackPotCount, 10);
    EXPECT_FALSE(wc->winLineFlashing);
    EXPECT_FALSE(wc->scatterWinSymbols.has_value());
}

TEST_F(EvalFixture, OnlySelectedLinesAreEvaluated) {
    machine.payTable = {Entry({A, A, A, _, _}, 5), Entry({B, B, B, _, _}, 3)};
    Build();
    Line(2).IsSelected(false);
    Evaluate({"BBB..", "AAA..", "BBB.."});
    EXPECT_EQ(Line(1).WonCoins(), 5);
    EXPECT_FALSE(Line(2).IsWinningLine());
    EXPECT_EQ(Line(3).WonCoins(), 3);
    EXPECT_EQ(wc->GetWinLinesCount(), 2);
    EXPECT_EQ(wc->GetWinCoins(), 8);
}

// A line deselected after it won keeps its win until the reset at the next spin's start.
TEST_F(EvalFixture, DeselectedLineKeepsItsWinUntilReset) {
    machine.payTable = {Entry({A, A, A, _, _}, 5)};
    Build();
    Evaluate({".....", "AAA..", "....."});
    Line(1).IsSelected(false);
    // The new window holds no A, but an unselected line is skipped, so the second search neither
    // checks nor clears its old win.
    Evaluate({".....", ".....", "....."});
    // The three results start at the opposite of what is expected, so the checks fail if
    // HasAnyWinn leaves one of them unwritten.
    bool lineWin = false, scatterWin = true;
    JackPotType jp = JackPotType::Mega;
    EXPECT_TRUE(wc->HasAnyWinn(lineWin, scatterWin, jp));
    EXPECT_TRUE(lineWin);
    EXPECT_FALSE(scatterWin);
    EXPECT_EQ(jp, JackPotType::None);

    // The reset must reach unselected lines too, or the old win would be counted in later spins.
    wc->ResetLineWinning();
    EXPECT_FALSE(wc->HasAnyWinn(lineWin, scatterWin, jp));
    EXPECT_FALSE(lineWin);
}

// --- scatters ---

struct ScatterCase {
    const char* name;
    std::vector<std::string> window;
    std::vector<ScatterPay> table;
    bool useScatter;
    int pay; // -1: no scatter win
};

// The fixture already is a gtest test class, so the parameter comes in through WithParamInterface;
// TestWithParam would bring in a second test base.
class Scatters : public EvalFixture, public ::testing::WithParamInterface<ScatterCase> {};

TEST_P(Scatters, PayForTheExactCount) {
    const ScatterCase& c = GetParam();
    machine.useScatter = c.useScatter;
    machine.scatterPayTable = c.table;
    Build();
    Evaluate(c.window);
    // After a search the list exists even when nothing was won, and is then empty. Having no list
    // at all is the state before a search or after a reset.
    ASSERT_TRUE(wc->scatterWinSymbols.has_value());
    if (c.pay < 0) {
        EXPECT_FALSE(wc->HasScatterWin());
        // This also holds when the window does show scatters but the table has no entry for their
        // count, or scatters are switched off: tiles that pay nothing are not kept.
        EXPECT_TRUE(wc->scatterWinSymbols->empty());
        return;
    }
    ASSERT_TRUE(wc->HasScatterWin());
    EXPECT_EQ(wc->scatterWin->Pay(), c.pay);
    // Every scatter tile of the window, reels in order and each reel from the top.
    std::vector<SlotSymbol*> expected;
    // The strings are rows, so the row index comes first in the lookup although the reels form the
    // outer loop.
    for (int reel = 0; reel < 5; ++reel)
        for (int row = 0; row < 3; ++row)
            if (c.window[row][reel] == 'S') expected.push_back(grid.Tile(reel, row));
    EXPECT_EQ(*wc->scatterWinSymbols, expected);
    EXPECT_EQ(wc->scatterWin->Symbols(), expected);
}

// Two of the three scatters stand on the first reel, so counting reels instead of tiles would find
// two.
const std::vector<std::string> kThreeScatters{"S....", "..S..", "S...."};
const std::vector<std::string> kFourScatters{"S...S", "..S..", "S...."};

// Counts must match exactly: four scatters with entries for 3 and 5 pay nothing and do not fall
// back to the entry for 3. When two entries share a count the later one wins, here 7 over 2. An
// entry for zero scatters does not pay on a window without any.
INSTANTIATE_TEST_SUITE_P(
    Tables, Scatters,
    ::testing::Values(ScatterCase{"ThreePay", kThreeScatters, {Scatter(3, 2, 10)}, true, 2},
                      ScatterCase{"TwoOnOneReelBothCount", kThreeScatters, {Scatter(2, 9), Scatter(3, 4)}, true, 4},
                      ScatterCase{"NoEntryForTheExactCount", kFourScatters, {Scatter(3, 2), Scatter(5, 50)}, true, -1},
                      ScatterCase{"TheLastEntryForACountPays", kThreeScatters, {Scatter(3, 2), Scatter(3, 7)}, true, 7},
                      ScatterCase{"DisabledScattersNeverPay", kThreeScatters, {Scatter(3, 2)}, false, -1},
                      ScatterCase{"ZeroCountNeverPays", {".....", ".....", "....."}, {Scatter(0, 2)}, true, -1},
                      ScatterCase{"WildIsNoScatter", {"SW...", "..W..", "S...."}, {Scatter(3, 2)}, true, -1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(EvalFixture, ScattersAreFoundWithNoLineSelected) {
    machine.useScatter = true;
    machine.scatterPayTable = {Scatter(3, 2, 10)};
    // This entry would pay a line that starts on S. With every line unselected it must add
    // nothing, so the total stays at the scatter's 2.
    machine.payTable = {Entry({S, _, _, _, _}, 1)};
    Build();
    for (auto& l : lines) l->IsSelected(false);
    Evaluate(kThreeScatters);
    bool lineWin = true, scatterWin = false;
    JackPotType jp = JackPotType::Mega;
    EXPECT_TRUE(wc->HasAnyWinn(lineWin, scatterWin, jp));
    EXPECT_FALSE(lineWin);
    EXPECT_TRUE(scatterWin);
    EXPECT_EQ(wc->GetWinCoins(), 2);
    EXPECT_EQ(wc->GetWinSpins(), 10);
    EXPECT_EQ(wc->GetWinLinesCount(), 0);
}

// --- jackpots ---

struct JackpotCase {
    const char* name;
    std::vector<std::string> window;
    // With -1 no symbol is fixed, and the check counts the most frequent one in the window.
    int jpSymbol;
    bool mini, maxi, mega;
    int miniCount, maxiCount, megaCount;
    JackPotType expected;
    char countedSymbol; // tiles expected in jackPotWinSymbols on a win
};

class Jackpots : public EvalFixture, public ::testing::WithParamInterface<JackpotCase> {};

TEST_P(Jackpots, TierOfTheCountedSymbol) {
    const JackpotCase& c = GetParam();
    machine.jp_symbol_id = c.jpSymbol;
    settings.useMiniJacPot = c.mini;
    settings.useMaxiJacPot = c.maxi;
    settings.useMegaJacPot = c.mega;
    settings.miniJackPotCount = c.miniCount;
    settings.maxiJackPotCount = c.maxiCount;
    settings.megaJackPotCount = c.megaCount;
    Build();
    // GetJackPotWin counts the window's tiles itself, so no line or scatter search has to run
    // first.
    Show(c.window);
    EXPECT_EQ(wc->GetJackPotWin(), c.expected);
    if (c.expected == JackPotType::None) {
        // Unlike the scatter list, which is left empty when nothing is won, this list has no value
        // without a jackpot.
        EXPECT_FALSE(wc->jackPotWinSymbols.has_value());
        return;
    }
    std::vector<SlotSymbol*> expected;
    for (int reel = 0; reel < 5; ++reel)
        for (int row = 0; row < 3; ++row)
            if (c.window[row][reel] == c.countedSymbol) expected.push_back(grid.Tile(reel, row));
    ASSERT_TRUE(wc->jackPotWinSymbols.has_value());
    EXPECT_EQ(*wc->jackPotWinSymbols, expected);
}

// Seven J, three W and five other tiles; all lines unselected makes no difference.
const std::vector<std::string> kSevenJ{"JJJ.W", "J.JAW", "JJ.BW"};

// A tier is reached when the count is at or above its threshold, and tiers are tried from mega
// down. Seven J with thresholds 3, 5 and 7 therefore give mega, and maxi once mega is off. Adding
// the three wilds would make ten and pass the threshold of 8. A threshold of 0 would be met by
// every count, so it turns the tier off instead.
INSTANTIATE_TEST_SUITE_P(
    Windows, Jackpots,
    ::testing::Values(
        JackpotCase{"MiniAtItsThreshold", kSevenJ, J, true, true, true, 7, 9, 10, JackPotType::Mini, 'J'},
        JackpotCase{"WildsDoNotCount", kSevenJ, J, true, true, true, 8, 9, 10, JackPotType::None, 'J'},
        JackpotCase{"HighestEnabledTierFirst", kSevenJ, J, true, true, true, 3, 5, 7, JackPotType::Mega, 'J'},
        JackpotCase{"DisabledMegaFallsToMaxi", kSevenJ, J, true, true, false, 3, 5, 7, JackPotType::Maxi, 'J'},
        JackpotCase{"ThresholdZeroDisablesTheTier", kSevenJ, J, true, true, true, 7, 0, 0, JackPotType::Mini, 'J'},
        JackpotCase{"SymbolNotInTheWindow", kSevenJ, D, true, true, true, 1, 1, 1, JackPotType::None, 'D'},
        JackpotCase{"MostFrequentSymbol", kSevenJ, -1, true, false, false, 7, 9, 10, JackPotType::Mini, 'J'},
        // Six A and six B: A is met first scanning reel 1 from the top, so A is counted.
        JackpotCase{"TieGoesToTheFirstMet",
                    {"AABBA", "BABAB", "A.B.."},
                    -1,
                    true,
                    false,
                    false,
                    6,
                    9,
                    10,
                    JackPotType::Mini,
                    'A'},
        // Three A and three B: read row by row A would come first, reel by reel B does.
        JackpotCase{"TieScansReelByReel",
                    {"CAANS", "DWBJA", "BCNBS"},
                    -1,
                    true,
                    false,
                    false,
                    3,
                    9,
                    10,
                    JackPotType::Mini,
                    'B'}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(EvalFixture, JackpotCheckWithEveryTierOffChangesNothing) {
    machine.jp_symbol_id = J;
    settings.useMiniJacPot = true;
    Build();
    Show(kSevenJ);
    ASSERT_EQ(wc->GetJackPotWin(), JackPotType::Mini);
    // The settings were copied by Build, so the switch has to be changed on the controller;
    // changing the settings now would have no effect.
    wc->useMiniJackPot = false;
    Show({".....", ".....", "....."});
    // With no tier on, the check ends before it touches the list of tiles, so the seven J of the
    // earlier win remain although the window no longer shows them.
    EXPECT_EQ(wc->GetJackPotWin(), JackPotType::None);
    EXPECT_TRUE(wc->jackPotWinSymbols.has_value()); // the earlier tiles stay

    wc->useMiniJackPot = true;
    // With a tier on again the tiles are counted, no J is found, and the old list is dropped.
    EXPECT_EQ(wc->GetJackPotWin(), JackPotType::None);
    EXPECT_FALSE(wc->jackPotWinSymbols.has_value());
}

TEST_F(EvalFixture, HasAnyWinnReportsAJackpotAlone) {
    machine.jp_symbol_id = J;
    settings.useMegaJacPot = true;
    Build();
    // Ten J just reach the default mega threshold of 10. The pay table is empty, so no line can
    // win beside the jackpot.
    Evaluate({"JJJJJ", "JJJJJ", "....."});
    bool lineWin = true, scatterWin = true;
    JackPotType jp = JackPotType::None;
    EXPECT_TRUE(wc->HasAnyWinn(lineWin, scatterWin, jp));
    EXPECT_FALSE(lineWin);
    EXPECT_FALSE(scatterWin);
    EXPECT_EQ(jp, JackPotType::Mega);
    EXPECT_EQ(wc->jackPotWinSymbols->size(), 10u);
}

// --- totals ---

TEST_F(EvalFixture, MultipliersMultiplyAndZeroCountsAsOne) {
    machine.payTable = {Entry({A, A, A, _, _}, 5, 1, 2), Entry({B, B, B, _, _}, 10, 2, 3)};
    machine.useScatter = true;
    machine.scatterPayTable = {Scatter(3, 4, 5, 0)};
    Build();
    // Coins are 5 + 10 + 4 = 19 and free spins 1 + 2 + 5 = 8. The multipliers give 2 * 3 * 1 = 6,
    // the scatter's 0 counting as 1 so that it does not wipe out the product. The coin total
    // leaves the multiplier out; it is reported separately.
    Evaluate({"BBBS.", "AAAS.", "..S.."});
    EXPECT_EQ(wc->GetWinLinesCount(), 2);
    EXPECT_EQ(wc->GetPayMultiplier(), 6);
    EXPECT_EQ(wc->GetWinCoins(), 19);
    EXPECT_EQ(wc->GetWinSpins(), 8);
}

TEST_F(EvalFixture, NoWinTotals) {
    machine.payTable = {Entry({A, A, A, _, _}, 5, 1, 2)};
    Build();
    Evaluate({".....", ".....", "....."});
    EXPECT_EQ(wc->GetWinCoins(), 0);
    EXPECT_EQ(wc->GetWinSpins(), 0);
    // One is the neutral multiplier, so a caller can multiply by it without checking for a win
    // first.
    EXPECT_EQ(wc->GetPayMultiplier(), 1);
    EXPECT_EQ(wc->GetWinLinesCount(), 0);
}

// Sums and products past the int range stop at INT_MAX instead of turning negative.
TEST_F(EvalFixture, TotalsStopAtTheEndOfTheIntRange) {
    machine.payTable = {Entry({A, _, _, _, _}, INT_MAX - 10, INT_MAX - 10, 50000)};
    Build();
    // The open positions accept any symbol and every row starts on A, so all four lines win. Two
    // lines are already enough to pass the limit: the coins nearly double INT_MAX, and 50000 *
    // 50000 is 2.5 billion.
    Evaluate({"A....", "A....", "A...."});
    ASSERT_EQ(wc->GetWinLinesCount(), 4);
    EXPECT_EQ(wc->GetWinCoins(), INT_MAX);
    EXPECT_EQ(wc->GetWinSpins(), INT_MAX);
    EXPECT_EQ(wc->GetPayMultiplier(), INT_MAX);
}

// --- events and reset ---

TEST_F(EvalFixture, LineEventsFireInLineOrderWithoutTheScatterEvent) {
    machine.payTable = {Entry({A, A, A, _, _}, 5), Entry({B, B, B, _, _}, 3)};
    machine.useScatter = true;
    machine.scatterPayTable = {Scatter(3, 1)};
    std::vector<std::string> fired;
    machine.payTable[0].LineEvent->AddListener([&] { fired.push_back("A"); });
    machine.payTable[1].LineEvent->AddListener([&] { fired.push_back("B"); });
    machine.scatterPayTable[0].WinEvent->AddListener([&] { fired.push_back("S"); });
    Build();
    // Three S also make the scatter win, so its listener would add an "S" if StartLineEvents fired
    // that event too.
    Evaluate({"BBB.S", "AAAS.", "AAAS."});
    wc->StartLineEvents();
    EXPECT_EQ(fired, (std::vector<std::string>{"A", "B", "A"}));
}

TEST_F(EvalFixture, LineEventMayResetTheWinsWhileTheyFire) {
    machine.payTable = {Entry({A, A, A, _, _}, 5)};
    int fired = 0;
    // The listener is attached before Build has made the controller. That works because wc is
    // looked up when the event fires, not when the listener is added.
    machine.payTable[0].LineEvent->AddListener([&] {
        ++fired;
        wc->ResetLineWinning();
    });
    Build();
    Evaluate({"AAA..", "AAA..", "....."});
    wc->StartLineEvents();
    EXPECT_EQ(fired, 1);
    EXPECT_EQ(wc->GetWinLinesCount(), 0);
}

TEST_F(EvalFixture, ResetForgetsEverything) {
    machine.payTable = {Entry({A, A, A, _, _}, 5)};
    machine.useScatter = true;
    machine.scatterPayTable = {Scatter(3, 1)};
    machine.jp_symbol_id = A;
    settings.useMiniJacPot = true;
    settings.miniJackPotCount = 3;
    Build();
    Evaluate({"AAAS.", "AAAS.", "AAAS."});
    bool l, s;
    JackPotType jp;
    ASSERT_TRUE(wc->HasAnyWinn(l, s, jp));
    // All three kinds of win must exist before the reset, otherwise the checks after it would pass
    // without proving anything.
    ASSERT_TRUE(l && s && jp == JackPotType::Mini);

    wc->ResetLineWinning();
    for (auto& line : lines) EXPECT_FALSE(line->IsWinningLine());
    EXPECT_FALSE(wc->scatterWin.has_value());
    EXPECT_FALSE(wc->scatterWinSymbols.has_value());
    EXPECT_FALSE(wc->jackPotWinSymbols.has_value());
}

TEST_F(EvalFixture, WinTextForTheLog) {
    // The constructor takes the free spins before the pay, while the text prints the pay first;
    // the different numbers 3 and 25 expose a swap.
    WinData win({}, 3, 25, 2, nullptr);
    EXPECT_EQ(win.ToString(), "Pay: 25 ; FreeSpin: 3 ; PayMult: 2");
}

} // namespace
} // namespace evaltest

namespace evaltest {
namespace {

// What the spin controller will be: the machine definition and settings, and its reels.
struct ControllerLike : SlotMachineDef, SlotControllerSettings {
    // The win controller takes its reels from this member, as neither base class supplies them to
    // it.
    std::vector<ReelWindow*> slotGroupsBeh;
};

TEST(WinControllerFromController, TakesTheControllersOwnDefinitionAndReels) {
    ControllerLike controller;
    controller.scatter_id = 4;
    controller.useMegaJacPot = true;
    SymbolGrid grid{3, 3, 3};
    controller.slotGroupsBeh = grid.Reels();
    LineBehavior line(1, grid.LinePoints(std::vector<int>{2, 2, 2}));
    // The controller stores the line's address and does not own it, so the line and the definition
    // are declared first and outlive it.
    WinController wc(controller, {&line});
    EXPECT_EQ(wc.payTable, &controller.payTableFull);
    EXPECT_EQ(wc.slotGroupsBeh, grid.Reels());
    EXPECT_EQ(wc.scatter_id, 4);
    EXPECT_TRUE(wc.useMegaJackPot);
    EXPECT_EQ(wc.lineBehL, std::vector<LineBehavior*>{&line});
    EXPECT_EQ(wc.sC, nullptr);
}

} // namespace
} // namespace evaltest
