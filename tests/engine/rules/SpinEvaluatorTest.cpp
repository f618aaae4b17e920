// The rule book over a whole window: which lines are evaluated, scatter wins, jackpot tiers,
// the totals, the hooks the wins raise, and the window the stops show.
#include <climits>
#include <utility>

#include "support/EvalFixture.h"

namespace evaltest {
namespace {

TEST_F(EvalFixture, OnlySelectedLinesAreEvaluated) {
    machine.payTable = {Entry({A, A, A, _, _}, 5), Entry({B, B, B, _, _}, 3)};
    Build();
    // Numbers that name no line of the machine are passed over.
    const SpinResult result = Evaluate({"BBB..", "AAA..", "BBB.."}, LineSelection{{-1, 0, 1, 3, 5, 99}});
    ASSERT_EQ(result.lines.size(), 2u);
    EXPECT_EQ(result.lines[0].number, 1);
    EXPECT_EQ(result.lines[0].Pay(), 5);
    EXPECT_EQ(result.lines[1].number, 3);
    EXPECT_EQ(result.lines[1].Pay(), 3);
    // A cell is {reel, row}, both from 0 with row 0 at the top. Only the three matched places are
    // listed; the two `_` places of the entry add no cell.
    EXPECT_EQ(result.lines[1].cells, (std::vector<WindowCell>{{0, 2}, {1, 2}, {2, 2}}));
    EXPECT_EQ(result.win.winningLines, 2);
    EXPECT_EQ(result.win.coins, 8);

    EXPECT_EQ(Evaluate({"BBB..", "AAA..", "BBB.."}).win.winningLines, 3) << "every line";
    EXPECT_EQ(LineSelection::All(3).numbers, (std::vector<int>{1, 2, 3}));
    // An empty selection means no line at all, not a default of every line; the scatter and
    // jackpot tests below use one to keep line wins out.
    EXPECT_TRUE(LineSelection::All(0).numbers.empty());
}

// --- scatters ---

struct ScatterCase {
    const char* name;
    std::vector<std::string> window;
    std::vector<ScatterPay> table;
    bool useScatter;
    int paid; // the entry of `table` that pays, -1: no scatter win
};

class Scatters : public EvalFixture, public ::testing::WithParamInterface<ScatterCase> {};

TEST_P(Scatters, PayForTheExactCount) {
    const ScatterCase& c = GetParam();
    machine.useScatter = c.useScatter;
    machine.scatterPayTable = c.table;
    Build();
    const SpinResult result = Evaluate(c.window);
    // Counted from the window strings, not taken from the result, so a wrong count in the
    // evaluator cannot hide itself.
    const int count = static_cast<int>(CellsOf(c.window, 'S').size());
    if (c.paid < 0) {
        EXPECT_FALSE(result.scatter.has_value());
        EXPECT_FALSE(result.win.scatterWin);
        EXPECT_FALSE(result.win.anyWin);
        // The lookup itself refuses: it gives null for switched-off scatters, for a count of 0
        // even when the table has such an entry, and for a count without an entry.
        EXPECT_EQ(ScatterEntry(machine, count), nullptr);
        return;
    }
    // Compared by address: the result points at the machine's own entry and holds no copy, so the
    // table must not be changed or freed while a result is in use.
    const ScatterPay* entry = &machine.scatterPayTable[c.paid];
    EXPECT_EQ(ScatterEntry(machine, count), entry);
    ASSERT_TRUE(result.scatter.has_value());
    EXPECT_EQ(result.scatter->entry, entry);
    EXPECT_EQ(result.win.coins, entry->pay);
    EXPECT_TRUE(result.win.scatterWin);
    EXPECT_TRUE(result.win.anyWin);
    // Every scatter point of the window, reels in order and each reel from the top.
    EXPECT_EQ(result.scatter->cells, CellsOf(c.window, 'S'));
}

const std::vector<std::string> kThreeScatters{"S....", "..S..", "S...."};
const std::vector<std::string> kFourScatters{"S...S", "..S..", "S...."};

// Tiles are counted, not reels: three S on two reels pay the entry for 3, not the one for 2. The
// count must match exactly, so four S find nothing between the entries for 3 and 5 and do not fall
// back to the lower one. Where two entries share a count the later one pays, here 7 and not 2.
INSTANTIATE_TEST_SUITE_P(
    Tables, Scatters,
    ::testing::Values(ScatterCase{"ThreePay", kThreeScatters, {Scatter(3, 2, 10)}, true, 0},
                      ScatterCase{"TwoOnOneReelBothCount", kThreeScatters, {Scatter(2, 9), Scatter(3, 4)}, true, 1},
                      ScatterCase{"NoEntryForTheExactCount", kFourScatters, {Scatter(3, 2), Scatter(5, 50)}, true, -1},
                      ScatterCase{"TheLastEntryForACountPays", kThreeScatters, {Scatter(3, 2), Scatter(3, 7)}, true, 1},
                      ScatterCase{"DisabledScattersNeverPay", kThreeScatters, {Scatter(3, 2)}, false, -1},
                      ScatterCase{"ZeroCountNeverPays", {".....", ".....", "....."}, {Scatter(0, 2)}, true, -1},
                      ScatterCase{"WildIsNoScatter", {"SW...", "..W..", "S...."}, {Scatter(3, 2)}, true, -1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(EvalFixture, ScattersAreFoundWithNoLineSelected) {
    machine.useScatter = true;
    machine.scatterPayTable = {Scatter(3, 2, 10)};
    // This line entry begins with S, yet with no line selected the totals come from the scatter
    // entry alone: 2 coins and 10 free spins.
    machine.payTable = {Entry({S, _, _, _, _}, 1)};
    Build();
    const SpinResult result = Evaluate(kThreeScatters, LineSelection{});
    EXPECT_TRUE(result.win.anyWin);
    EXPECT_FALSE(result.win.lineWin);
    EXPECT_TRUE(result.win.scatterWin);
    EXPECT_TRUE(result.lines.empty());
    EXPECT_EQ(result.win.coins, 2);
    EXPECT_EQ(result.win.freeSpins, 10);
    EXPECT_EQ(result.win.winningLines, 0);
}

// --- jackpots ---

struct JackpotCase {
    const char* name;
    std::vector<std::string> window;
    // The symbol id to count, or -1 to count the one found most often in the window.
    int jpSymbol;
    bool mini, maxi, mega;
    // The least count that wins each tier. A 0 for maxi or mega keeps that tier from winning even
    // while its flag is on.
    int miniCount, maxiCount, megaCount;
    JackPotType expected;
    char countedSymbol; // points expected in jackPotCells on a win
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
    // No line in play makes no difference.
    const SpinResult result = Evaluate(c.window, LineSelection{});
    EXPECT_EQ(result.jackPot, c.expected);
    EXPECT_EQ(result.win.jackPot, c.expected);
    EXPECT_EQ(result.win.anyWin, c.expected != JackPotType::None);
    if (c.expected == JackPotType::None) {
        EXPECT_TRUE(result.jackPotCells.empty());
        return;
    }
    EXPECT_EQ(result.jackPotCells, CellsOf(c.window, c.countedSymbol));
    EXPECT_EQ(JackPotTier(static_cast<int>(result.jackPotCells.size()), settings), c.expected);
}

// Seven J, three W and five other tiles.
const std::vector<std::string> kSevenJ{"JJJ.W", "J.JAW", "JJ.BW"};

// Seven J reach 3, 5 and 7 at once, and the highest enabled tier wins: mega, or maxi when mega is
// off. Adding the three W would make ten, but a threshold of 8 is still missed because wilds are
// not counted. With jpSymbol -1 the symbol is picked from the window first, and then its count is
// held against the thresholds.
INSTANTIATE_TEST_SUITE_P(
    Windows, Jackpots,
    ::testing::Values(
        JackpotCase{"MiniAtItsThreshold", kSevenJ, J, true, true, true, 7, 9, 10, JackPotType::Mini, 'J'},
        JackpotCase{"WildsDoNotCount", kSevenJ, J, true, true, true, 8, 9, 10, JackPotType::None, 'J'},
        JackpotCase{"HighestEnabledTierFirst", kSevenJ, J, true, true, true, 3, 5, 7, JackPotType::Mega, 'J'},
        JackpotCase{"DisabledMegaFallsToMaxi", kSevenJ, J, true, true, false, 3, 5, 7, JackPotType::Maxi, 'J'},
        JackpotCase{"ThresholdZeroDisablesTheTier", kSevenJ, J, true, true, true, 7, 0, 0, JackPotType::Mini, 'J'},
        JackpotCase{"EveryTierOffWinsNothing", kSevenJ, J, false, false, false, 1, 1, 1, JackPotType::None, 'J'},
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

// A count equal to a threshold already reaches it, and the highest tier reached wins: 6 passes 3
// and 5 but not 7, so it is maxi.
TEST(JackPotTier, HighestEnabledTierWhoseThresholdTheCountReaches) {
    SlotControllerSettings s;
    s.useMiniJacPot = s.useMaxiJacPot = s.useMegaJacPot = true;
    s.miniJackPotCount = 3;
    s.maxiJackPotCount = 5;
    s.megaJackPotCount = 7;
    const std::pair<int, JackPotType> counts[] = {{0, JackPotType::None}, {2, JackPotType::None},
                                                  {3, JackPotType::Mini}, {6, JackPotType::Maxi},
                                                  {7, JackPotType::Mega}, {40, JackPotType::Mega}};
    for (const auto& [count, tier] : counts) EXPECT_EQ(JackPotTier(count, s), tier) << count;
    EXPECT_TRUE(PlaysJackPots(s));
    // Switching mega off hands the 40 down to maxi instead of losing it. PlaysJackPots() follows
    // the flags: the thresholds stay set while it turns false.
    s.useMegaJacPot = false;
    EXPECT_EQ(JackPotTier(40, s), JackPotType::Maxi);
    s.useMiniJacPot = s.useMaxiJacPot = false;
    EXPECT_FALSE(PlaysJackPots(s));
    EXPECT_EQ(JackPotTier(40, s), JackPotType::None);
}

TEST_F(EvalFixture, AJackpotAloneIsAWin) {
    machine.jp_symbol_id = J;
    settings.useMegaJacPot = true;
    Build();
    const SpinResult result = Evaluate({"JJJJJ", "JJJJJ", "....."});
    EXPECT_TRUE(result.win.anyWin);
    EXPECT_FALSE(result.win.lineWin);
    EXPECT_FALSE(result.win.scatterWin);
    EXPECT_EQ(result.win.jackPot, JackPotType::Mega);
    EXPECT_EQ(result.jackPotCells.size(), 10u);
    // The jackpot is reported as a tier only: it adds no coins to these totals, and the multiplier
    // keeps its neutral 1.
    EXPECT_EQ(result.win.coins, 0);
    EXPECT_EQ(result.win.payMultiplier, 1);
}

// --- totals ---

TEST_F(EvalFixture, MultipliersMultiplyAndZeroCountsAsOne) {
    machine.payTable = {Entry({A, A, A, _, _}, 5, 1, 2), Entry({B, B, B, _, _}, 10, 2, 3)};
    machine.useScatter = true;
    machine.scatterPayTable = {Scatter(3, 4, 5, 0)};
    Build();
    const SpinResult result = Evaluate({"BBBS.", "AAAS.", "..S.."});
    EXPECT_EQ(result.win.winningLines, 2);
    // Line multipliers 2 and 3 give 6, and the scatter's 0 counts as 1, or it would wipe out the
    // product. Coins are summed without the multiplier, 5 + 10 + 4 = 19, and free spins likewise,
    // 1 + 2 + 5 = 8.
    EXPECT_EQ(result.win.payMultiplier, 6);
    EXPECT_EQ(result.win.coins, 19);
    EXPECT_EQ(result.win.freeSpins, 8);
    EXPECT_TRUE(result.win.lineWin && result.win.scatterWin && result.win.anyWin);
}

TEST_F(EvalFixture, NoWinTotals) {
    machine.payTable = {Entry({A, A, A, _, _}, 5, 1, 2)};
    Build();
    EXPECT_EQ(Evaluate({".....", ".....", "....."}).win, SpinWin{});
}

// Sums and products past the int range stop at INT_MAX instead of turning negative.
TEST_F(EvalFixture, TotalsStopAtTheEndOfTheIntRange) {
    machine.payTable = {Entry({A, _, _, _, _}, INT_MAX - 10, INT_MAX - 10, 50000)};
    Build();
    const SpinResult result = Evaluate({"A....", "A....", "A...."});
    // One A on reel 1 is enough for the entry, so four lines win. The second win already passes
    // the range: 50000 * 50000 is 2,500,000,000, above 2,147,483,647, and the later ones must
    // leave the total at the limit.
    ASSERT_EQ(result.win.winningLines, 4);
    EXPECT_EQ(result.win.coins, INT_MAX);
    EXPECT_EQ(result.win.freeSpins, INT_MAX);
    EXPECT_EQ(result.win.payMultiplier, INT_MAX);
}

// --- hooks ---

TEST_F(EvalFixture, HooksOfTheWinningLinesAndOfTheScatterWin) {
    machine.payTable = {Entry({A, A, A, _, _}, 5), Entry({B, B, B, _, _}, 3), Entry({C, C, C, _, _}, 1)};
    machine.payTable[0].LineEvent = std::make_shared<EventList>("Scatter_3");
    machine.payTable[1].LineEvent = std::make_shared<EventList>(std::string(kFortuneWheelHook));
    machine.payTable[2].LineEvent = std::make_shared<EventList>("Scatter_5");
    machine.useScatter = true;
    machine.scatterPayTable = {Scatter(3, 1)};
    machine.scatterPayTable[0].WinEvent = std::make_shared<EventList>("Scatter_5");
    Build();
    const SpinResult result = Evaluate({"AAAS.", "AAAS.", "BBBS."});
    ASSERT_EQ(result.win.winningLines, 3); // A on lines 1 and 2, B on line 3
    EXPECT_EQ(result.LineHookCount("Scatter_3"), 2);
    EXPECT_EQ(result.LineHookCount(kFortuneWheelHook), 1);
    // Scatter_5 is carried both by the C line entry, which did not win, and by the scatter entry,
    // which did. LineHookCount looks at winning lines alone and ScatterRaises at the scatter win
    // alone, so the shared name is not mixed up.
    EXPECT_EQ(result.LineHookCount("Scatter_5"), 0) << "no C line won";
    EXPECT_TRUE(result.ScatterRaises("Scatter_5"));
    EXPECT_FALSE(result.ScatterRaises("Scatter_3"));
    EXPECT_TRUE(result.RaisesHook(kFortuneWheelHook));
    EXPECT_EQ(result.LevelHooks(false), 2);
    EXPECT_EQ(result.LevelHooks(true), 1);

    const SpinResult quiet = Evaluate({"CCC..", ".....", "....."});
    EXPECT_EQ(quiet.LevelHooks(false), 1);
    EXPECT_EQ(quiet.LevelHooks(true), 0);
    EXPECT_FALSE(quiet.RaisesHook(kFortuneWheelHook));
}

// --- stops ---

// The bottom point shows the stop, the points above the next strip entries; stops wrap
// round the strip either way; a reel without strip or stop shows nothing.
TEST(SpinWindowAtStops, BottomPointShowsTheStopAndThePointsAboveTheNextEntries) {
    SlotMachineDef def;
    MachineRules rules;
    // The rules keep a bare pointer to def, so def has to outlive them.
    rules.def = &def;
    rules.reelRows = {3, 2, 1, 2, 2};
    rules.strips = {ReelData(std::make_shared<std::vector<int>>(std::vector<int>{0, 1, 2, 3})),
                    ReelData(std::make_shared<std::vector<int>>(std::vector<int>{4, 5, 6})),
                    ReelData(std::make_shared<std::vector<int>>(std::vector<int>{7, 8})),
                    ReelData(std::make_shared<std::vector<int>>())};
    // Stop 3 on {0, 1, 2, 3} puts 3 at the bottom, then wraps to 0 and 1 going up, which reads {1,
    // 0, 3} from the top. Stop -1 on three entries is the last one, 6, and stop 5 on two entries
    // is 5 mod 2 = 1, the 8. The fourth reel has an empty strip, the fifth neither strip nor stop.
    const std::vector<int> stops{3, -1, 5, 0};
    const SpinWindow window = SpinWindow::AtStops(rules, stops);
    ASSERT_EQ(window.Reels(), 5);
    const std::vector<std::vector<int>> expected{{1, 0, 3}, {4, 6}, {8}, {-1, -1}, {-1, -1}};
    for (int reel = 0; reel < 5; ++reel) {
        ASSERT_EQ(window.Rows(reel), static_cast<int>(expected[reel].size()));
        for (int row = 0; row < window.Rows(reel); ++row)
            EXPECT_EQ(window.At(reel, row), expected[reel][row]) << "reel " << reel << " row " << row;
    }
    // Outside the window At() gives -1, the same as for a point that shows nothing, whether the
    // row or the reel is out of range.
    EXPECT_EQ(window.At(0, 3), -1);
    EXPECT_EQ(window.At(5, 0), -1);
    EXPECT_EQ(window.At(-1, 0), -1);
}

// A spin: the wins of the window its stops show, and their pay-out settled for the player.
TEST(EvaluateSpin, PaysTheWinsOfTheWindowTheStopsShow) {
    SlotMachineDef def;
    for (int i = 0; i < 3; ++i) def.slotIcons.emplace_back(SpriteRef{"art/s.svg", "s"}, SpriteRef{});
    def.payTable = {Entry({0, 0, 0}, 5, 2, 3)};
    def.BuildFullPayTable();
    MachineRules rules;
    rules.def = &def;
    rules.settings.useLineBetMultiplier = true;
    rules.settings.useLineBetFreeSpinMultiplier = false;
    rules.reelRows = {2, 2, 2};
    // Row numbers in a line start at 1, so on reels of two rows these are the two straight lines.
    rules.lines = {{1, 1, 1}, {2, 2, 2}};
    for (int reel = 0; reel < 3; ++reel)
        rules.strips.emplace_back(std::make_shared<std::vector<int>>(std::vector<int>{0, 1, 2, 0}));
    rules.IndexPayTable();
    SpinPlayerValues player;
    player.lineBet = 4;

    // Stop 3 shows 0 at the bottom and 0 (the strip wrapping round) at the top: both lines.
    const std::vector<int> stops{3, 3, 3};
    const SpinResult spin = EvaluateSpin(rules, stops, LineSelection::All(2), player);
    const SpinResult window = EvaluateWindow(rules, SpinWindow::AtStops(rules, stops), LineSelection::All(2));
    ASSERT_EQ(spin.win.winningLines, 2);
    EXPECT_EQ(spin.win, window.win);
    EXPECT_EQ(spin.payout.winCoins, 10 * 9 * 4); // both lines' pays, times both multipliers, times the bet
    // The coins come to (5 + 5) * (3 * 3) * 4 = 360, but the free spins stay at 2 + 2, because
    // their bet multiplier is switched off above.
    EXPECT_EQ(spin.payout.freeSpinsWon, 4);
    const SpinPayout settled = SettleSpin(window.win, player, rules.settings);
    EXPECT_EQ(spin.payout.winCoins, settled.winCoins);
    EXPECT_EQ(spin.payout.levelProgress, settled.levelProgress);
    EXPECT_EQ(window.payout.winCoins, 0) << "EvaluateWindow leaves the pay-out alone";

    // Stop 1 shows 2 over 1 on each reel, so no line is made of 0. A losing spin is settled too
    // and gets the level progress set for losses.
    const SpinResult lose = EvaluateSpin(rules, std::vector<int>{1, 1, 1}, LineSelection::All(2), player);
    EXPECT_FALSE(lose.win.anyWin);
    EXPECT_EQ(lose.payout.levelProgress, rules.settings.loseSpinLevelProgress);
}

} // namespace
} // namespace evaltest
