// Matching one pay line against the pay table: single entries, the choice of the best entry,
// and wild variants reaching the window through the full pay table.
#include <utility>

#include "support/EvalFixture.h"

namespace evaltest {
namespace {

// Checks which pay-table entry a line wins with, mostly in two ways: by handing the line's symbols
// straight to BestLineEntry, and by evaluating a window written as text. Each test fills the
// configured table first and then calls Build, because the evaluation reads the full table made
// from it. Winning entries are compared by address, so pointers into the full table are taken
// after Build and used before the next one.
struct MatchCase {
    const char* name;
    // One symbol id per reel, where _ (-1) accepts whatever the reel shows. It can only match a
    // line of the same length.
    std::vector<int> pattern;
    bool matches;
    std::vector<int> reels; // reels of the points in the win (all in the middle row)
};

class LineMatch : public EvalFixture, public ::testing::WithParamInterface<MatchCase> {};

const std::vector<std::string> kMatchWindow{"ABCDN", "AAAWS", "BBB.."};

// The middle row reads A A A W S.
TEST_P(LineMatch, SingleEntryAgainstTheMiddleRow) {
    const MatchCase& c = GetParam();
    // Coins, free spins and multiplier get different values (12, 3, 2), so that a mix-up between
    // them shows in the checks below.
    machine.payTable = {Entry(c.pattern, 12, 3, 2)};
    Build();
    const PayLine& entry = machine.payTableFull.at(0);
    const std::vector<int> middle{A, A, A, W, S};
    EXPECT_EQ(BestLineEntry(machine.payTableFull, middle), c.matches ? &entry : nullptr);

    const SpinResult result = Evaluate(kMatchWindow, LineSelection{{1}});
    ASSERT_EQ(result.lines.size(), c.matches ? 1u : 0u);
    if (!c.matches) return;
    const LineWin& win = result.lines[0];
    EXPECT_EQ(win.number, 1);
    EXPECT_EQ(win.entry, &entry);
    // Cells count rows from 0, so the middle row is 1. The pattern {_, A, _, W, _} gives the cells
    // {1, 1} and {3, 1}, in reel order.
    std::vector<WindowCell> expected;
    for (int reel : c.reels) expected.push_back({reel, 1});
    EXPECT_EQ(win.cells, expected);
    EXPECT_EQ(win.Pay(), 12);
    EXPECT_EQ(win.FreeSpins(), 3);
    EXPECT_EQ(win.PayMult(), 2);
    EXPECT_EQ(win.WinEvent(), machine.payTable[0].LineEvent);
}

// Matching compares ids literally: {A, A, A, A, _} fails because reel 3 shows W, not A. A pattern
// made only of "any" still wins its 12 coins, though with no cells to show.
INSTANTIATE_TEST_SUITE_P(Patterns, LineMatch,
                         ::testing::Values(MatchCase{"ThreeFromTheLeft", {A, A, A, _, _}, true, {0, 1, 2}},
                                           MatchCase{"NoWildLogicInMatching", {A, A, A, A, _}, false, {}},
                                           MatchCase{"AllFive", {A, A, A, W, S}, true, {0, 1, 2, 3, 4}},
                                           MatchCase{"AllAnyMatchesWithNoPoints", {_, _, _, _, _}, true, {}},
                                           MatchCase{"GapsInThePattern", {_, A, _, W, _}, true, {1, 3}},
                                           MatchCase{"FirstReelDiffers", {B, A, A, _, _}, false, {}},
                                           MatchCase{"ShorterPatternNeverMatches", {A, A, A, _}, false, {}},
                                           MatchCase{"LongerPatternNeverMatches", {A, A, A, _, _, _}, false, {}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(EvalFixture, EntryWithoutPatternNeverMatches) {
    PayLine noPattern = Entry({A, A, A, _, _}, 5);
    // The symbols shown below would match the pattern just removed, so only its absence can keep
    // the entry from winning.
    noPattern.line.reset();
    const std::vector<int> shown{A, A, A, A, A};
    EXPECT_EQ(BestLineEntry(std::vector<PayLine>{noPattern}, shown), nullptr);
    machine.payTable = {noPattern};
    for (bool indexed : {true, false}) {
        Build(indexed);
        EXPECT_TRUE(Evaluate({".....", "AAAAA", "....."}).lines.empty()) << "indexed " << indexed;
    }
}

// A line that crosses no window point on a reel (row 0, or a row the reel lacks) only
// accepts "any" there, and its win names no point on that reel.
TEST_F(EvalFixture, ReelWithoutWindowPointOnlyAcceptsAny) {
    const PayLine twoA = Entry({A, A, _, _, _}, 4);
    const PayLine threeA = Entry({A, A, A, _, _}, 8);
    const std::vector<int> shown{A, A, -1, A, A};
    const std::vector<PayLine> onlyTwo{twoA}, onlyThree{threeA};
    EXPECT_EQ(BestLineEntry(onlyTwo, shown), &onlyTwo[0]);
    EXPECT_EQ(BestLineEntry(onlyThree, shown), nullptr);
    // The dearer entry comes first and would win with 8 coins if the gap were taken for an A.
    // Getting index 1 and 4 coins shows that it was rejected.
    machine.payTable = {threeA, twoA};
    for (bool indexed : {true, false}) {
        Build(indexed);
        EXPECT_EQ(BestLineEntry(machine.payTableFull, shown), &machine.payTableFull[1]);
        // Rows count from 1 and the window has three, so 0 and 4 both miss it on reel 2.
        for (const LineRows& gap : {LineRows{2, 2, 0, 2, 2}, LineRows{2, 2, 4, 2, 2}}) {
            rules.lines = {gap};
            const SpinResult result = Evaluate({".....", "AAAAA", "....."});
            ASSERT_EQ(result.lines.size(), 1u) << "indexed " << indexed << ", row " << gap[2];
            EXPECT_EQ(result.lines[0].entry, &machine.payTableFull[1]);
            EXPECT_EQ(result.lines[0].cells, (std::vector<WindowCell>{{0, 1}, {1, 1}}));
            EXPECT_EQ(result.win.coins, 4);
        }
    }
}

// --- the best entry of a line ---

struct BestCase {
    const char* name;
    std::vector<PayLine> table;
    int winner; // index into table, -1 for no win
};

class BestEntry : public EvalFixture, public ::testing::WithParamInterface<BestCase> {};

TEST_P(BestEntry, ChosenByCoinsThenFreeSpins) {
    const BestCase& c = GetParam();
    machine.payTable = c.table;
    const std::vector<int> shown{A, A, A, A, A};
    for (bool indexed : {true, false}) {
        Build(indexed);
        // Relies on the full table keeping the configured entries at the front in their order, so
        // that an index into one is valid in the other.
        const PayLine* expected = c.winner < 0 ? nullptr : &machine.payTableFull[c.winner];
        EXPECT_EQ(BestLineEntry(machine.payTableFull, shown), expected);
        const SpinResult result = Evaluate({".....", "AAAAA", "....."}, LineSelection{{1}});
        if (!expected) {
            EXPECT_TRUE(result.lines.empty()) << "indexed " << indexed;
            EXPECT_FALSE(result.win.anyWin);
            continue;
        }
        ASSERT_EQ(result.lines.size(), 1u) << "indexed " << indexed;
        EXPECT_EQ(result.lines[0].entry, expected) << "indexed " << indexed;
        EXPECT_EQ(result.win.coins, expected->pay);
        EXPECT_EQ(result.win.freeSpins, expected->freeSpins);
        // Only ids of 0 and above name a point: {_, A, A, A, _} gives three cells.
        size_t specific = 0;
        for (int id : *expected->line) specific += id >= 0;
        EXPECT_EQ(result.lines[0].cells.size(), specific);
    }
}

// Entries are met in table order, and a match replaces the held one when it has more coins or more
// free spins; either is enough. Ties keep the earlier entry. The outcome therefore depends on the
// order: 10/0 gives way to 5/3 and that to 8/0, though 10/0 pays more coins than the final winner.
INSTANTIATE_TEST_SUITE_P(
    Tables, BestEntry,
    ::testing::Values(
        BestCase{"EqualPaysKeepTheEarlier", {Entry({A, A, A, _, _}, 5), Entry({_, A, A, A, _}, 5)}, 0},
        BestCase{"MoreFreeSpinsBeatMoreCoins", {Entry({A, A, A, _, _}, 100, 0), Entry({A, A, A, A, _}, 10, 5)}, 1},
        BestCase{"MoreCoinsReplace", {Entry({A, A, A, _, _}, 10, 5), Entry({A, A, A, A, _}, 100, 0)}, 1},
        BestCase{"MultiplierPlaysNoPart", {Entry({A, A, A, _, _}, 10, 5, 1), Entry({A, A, A, A, _}, 10, 5, 9)}, 0},
        BestCase{"LessOfBothKeepsTheHeld", {Entry({A, A, A, _, _}, 10, 5), Entry({A, A, A, A, _}, 5, 2)}, 0},
        // 10/0, then 5/3 replaces it by free spins, then 8/0 replaces 5/3 by coins.
        BestCase{"EachCandidateMeetsTheHeldWin",
                 {Entry({A, A, A, _, _}, 10, 0), Entry({A, A, A, A, _}, 5, 3), Entry({A, A, A, A, A}, 8, 0)},
                 2},
        BestCase{"OnlyMatchingEntriesCount", {Entry({B, B, B, _, _}, 50), Entry({A, A, A, _, _}, 1)}, 1},
        BestCase{"NothingMatches", {Entry({B, B, B, _, _}, 50)}, -1}, BestCase{"EmptyTable", {}, -1}),
    [](const auto& info) { return std::string(info.param.name); });

// --- wild variants, built from the configured table ---

struct WildCase {
    const char* name;
    const char* middleRow;
    int pay; // 0: no win
};

class WildWindows : public EvalFixture, public ::testing::WithParamInterface<WildCase> {};

TEST_P(WildWindows, MatchThroughTheFullPayTable) {
    // Has to be set before Build, which creates the wild variants along with the full table.
    machine.useWild = true;
    machine.payTable = {Entry({A, A, A, _, _}, 5), Entry({A, N, N, _, _}, 7), Entry({B, B, B, B, _}, 20)};
    Build();
    const SpinResult result = Evaluate({".....", GetParam().middleRow, "....."}, LineSelection{{1}});
    EXPECT_EQ(result.win.coins, GetParam().pay);
    EXPECT_EQ(result.lines.size(), GetParam().pay > 0 ? 1u : 0u);
}

// Variants put wilds in place of substitutable symbols after the first reel. BWBW. wins 20 as B B
// B B with wilds on reels 1 and 3, while AWN.. wins nothing because N cannot be replaced in A N N.
INSTANTIATE_TEST_SUITE_P(Windows, WildWindows,
                         ::testing::Values(WildCase{"WildInTheMiddle", "AWA..", 5}, WildCase{"TwoWilds", "AWW..", 5},
                                           WildCase{"WildNeverOnTheFirstReel", "WAA..", 0},
                                           WildCase{"WildNotForAnUnsubstitutableSymbol", "AWN..", 0},
                                           WildCase{"UnsubstitutableSymbolsThemselves", "ANN..", 7},
                                           WildCase{"FourWithWilds", "BWBW.", 20}),
                         [](const auto& info) { return std::string(info.param.name); });

// A wild variant is an entry of its own in the full pay table, but it raises the event list
// (and so the scene hook) of its base line.
TEST_F(EvalFixture, WildVariantRaisesTheEventListOfItsBaseLine) {
    machine.useWild = true;
    machine.payTable = {Entry({A, A, A, _, _}, 5)};
    // Attached before Build so that the variants made from this entry carry the same list.
    machine.payTable[0].LineEvent = std::make_shared<EventList>(std::string(kFortuneWheelHook));
    Build();
    const SpinResult result = Evaluate({".....", "AWA..", "....."});
    ASSERT_EQ(result.lines.size(), 1u);
    EXPECT_NE(result.lines[0].entry, &machine.payTableFull[0]) << "the variant, not the base line";
    // Pointer equality: the variant shares the configured entry's list rather than holding an
    // equal copy.
    EXPECT_EQ(result.lines[0].WinEvent(), machine.payTable[0].LineEvent);
    EXPECT_EQ(result.LineHookCount(kFortuneWheelHook), 1);
    EXPECT_TRUE(result.RaisesHook(kFortuneWheelHook));
}

} // namespace
} // namespace evaltest
