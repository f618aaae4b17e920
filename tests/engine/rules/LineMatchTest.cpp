// Matching one pay line against the pay table: single entries, the choice of the best entry,
// and wild variants reaching the window through the full pay table.
#include <utility>

#include "EvalFixture.h"

namespace evaltest {
namespace {

// The pattern holds one symbol id per reel, or _ for any. An empty reels list can mean no match or
// a match that names no tile, so matches has to tell the two apart.
struct MatchCase {
    const char* name;
    std::vector<int> pattern;
    bool matches;
    std::vector<int> reels; // reels of the tiles in the win (all in the middle row)
};

class LineMatch : public EvalFixture, public ::testing::WithParamInterface<MatchCase> {};

// The middle row reads A A A W S.
TEST_P(LineMatch, SingleEntryAgainstTheMiddleRow) {
    // Build can run before Show because the line holds window points, and those read their tiles
    // only when the line is matched.
    const MatchCase& c = GetParam();
    Build();
    Show({"ABCDN", "AAAWS", "BBB.."});
    PayLine entry = Entry(c.pattern, 12, 3, 2);
    // The line is asked about this one entry directly. The machine's pay table and the win search
    // take no part, so no wild variants can help it match.
    auto win = Line(1).GetPayLineWin(&entry);
    ASSERT_EQ(win.has_value(), c.matches);
    if (!c.matches) return;
    std::vector<SlotSymbol*> expected;
    for (int reel : c.reels) expected.push_back(grid.Tile(reel, 1));
    EXPECT_EQ(win->Symbols(), expected);
    EXPECT_EQ(win->Pay(), 12);
    EXPECT_EQ(win->FreeSpins(), 3);
    EXPECT_EQ(win->PayMult(), 2);
    EXPECT_EQ(win->WinEvent(), entry.LineEvent);
}

// Matching compares plain ids. On A A A W S the pattern A A A A _ fails at the fourth reel, where
// W is 7 and A is 0, while _ A _ W _ matches and yields the tiles of reels 1 and 3 only. Patterns
// of four or six entries fail although every id they name is in place, because the length must
// equal the line's five points.
INSTANTIATE_TEST_SUITE_P(Patterns, LineMatch,
                         ::testing::Values(MatchCase{"ThreeFromTheLeft", {A, A, A, _, _}, true, {0, 1, 2}},
                                           MatchCase{"NoWildLogicInMatching", {A, A, A, A, _}, false, {}},
                                           MatchCase{"AllFive", {A, A, A, W, S}, true, {0, 1, 2, 3, 4}},
                                           MatchCase{"AllAnyMatchesWithNoTiles", {_, _, _, _, _}, true, {}},
                                           MatchCase{"GapsInThePattern", {_, A, _, W, _}, true, {1, 3}},
                                           MatchCase{"FirstReelDiffers", {B, A, A, _, _}, false, {}},
                                           MatchCase{"ShorterPatternNeverMatches", {A, A, A, _}, false, {}},
                                           MatchCase{"LongerPatternNeverMatches", {A, A, A, _, _, _}, false, {}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(EvalFixture, AbsentEntryOrPatternNeverMatches) {
    Build();
    Show({".....", "AAAAA", "....."});
    EXPECT_FALSE(Line(1).GetPayLineWin(nullptr));
    PayLine noPattern = Entry({A, A, A, _, _}, 5);
    noPattern.line.reset();
    EXPECT_FALSE(Line(1).GetPayLineWin(&noPattern));
    // The same entry now goes through the full pay table and the search. The second Build is
    // needed to derive that table again and to recreate the lines and the controller; the tiles
    // still show the row of A.
    machine.payTable = {noPattern};
    Build();
    wc->SearchWinSymbols();
    EXPECT_FALSE(Line(1).IsWinningLine());
}

// A line that crosses no window point on a reel only accepts "any" there.
TEST_F(EvalFixture, ReelWithoutWindowPointOnlyAcceptsAny) {
    Build();
    Show({".....", "AAAAA", "....."});
    std::vector<RayCaster*> points = grid.LinePoints(std::vector<int>{2, 2, 0, 2, 2});
    ASSERT_EQ(points[2], nullptr);
    LineBehavior line(9, points);
    PayLine twoA = Entry({A, A, _, _, _}, 4);
    PayLine threeA = Entry({A, A, A, _, _}, 8);
    EXPECT_TRUE(line.GetPayLineWin(&twoA));
    EXPECT_FALSE(line.GetPayLineWin(&threeA));
    // The entry worth 8 comes first but names A on reel 2, where the line has no point. It is
    // passed over, and the entry worth 4 wins because it leaves that reel open.
    line.FindWin({threeA, twoA});
    ASSERT_TRUE(line.IsWinningLine());
    EXPECT_EQ(line.WonCoins(), 4);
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
    // The table has to be set before Build, which derives payTableFull from it; the search reads
    // the derived table.
    machine.payTable = c.table;
    Build();
    Evaluate({".....", "AAAAA", "....."});
    LineBehavior& line = Line(1);
    if (c.winner < 0) {
        EXPECT_FALSE(line.IsWinningLine());
        EXPECT_EQ(line.WonCoins(), 0);
        // Without a win both amounts read as 0, so callers may ask for them without checking
        // first.
        EXPECT_EQ(line.WonSpins(), 0);
        return;
    }
    ASSERT_TRUE(line.IsWinningLine());
    // The winner is an index into the configured table but is used on the full one, so the
    // configured entries must keep their positions there.
    const PayLine& expected = machine.payTableFull[c.winner];
    // The event list identifies the entry, since every entry gets a list of its own.
    EXPECT_EQ(line.win->WinEvent(), expected.LineEvent);
    EXPECT_EQ(line.WonCoins(), expected.pay);
    EXPECT_EQ(line.WonSpins(), expected.freeSpins);
    // The win holds one tile for each id the pattern names and none for "any": _ A A A _ gives
    // three.
    int specific = 0;
    for (int id : *expected.line) specific += id >= 0;
    EXPECT_EQ(static_cast<int>(line.win->Symbols().size()), specific);
}

// A later entry takes over when it betters the held win in coins or in free spins, and a tie keeps
// the held one. The result therefore depends on table order: 100 coins with 0 spins followed by 10
// with 5 ends at the second, and 10 with 5 followed by 100 with 0 also ends at the second.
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

TEST_F(EvalFixture, FindWinForgetsTheWinOfTheLastWindow) {
    machine.payTable = {Entry({A, A, A, _, _}, 5)};
    Build();
    Evaluate({".....", "AAAAA", "....."});
    ASSERT_TRUE(Line(1).IsWinningLine());
    // Only the first tile changes, which is enough to break A A A. The win held from the previous
    // window has to be dropped even though no entry replaces it.
    Evaluate({".....", "BAAAA", "....."});
    EXPECT_FALSE(Line(1).IsWinningLine());
}

// --- wild variants, built from the configured table ---

struct WildCase {
    const char* name;
    const char* middleRow;
    int pay; // 0: no win
};

class WildWindows : public EvalFixture, public ::testing::WithParamInterface<WildCase> {};

TEST_P(WildWindows, MatchThroughTheFullPayTable) {
    machine.useWild = true;
    // The three pays differ, so the coins alone tell which entry matched. The second entry uses N,
    // whose icon has useWildSubstitute off.
    machine.payTable = {Entry({A, A, A, _, _}, 5), Entry({A, N, N, _, _}, 7), Entry({B, B, B, B, _}, 20)};
    Build();
    Evaluate({".....", GetParam().middleRow, "....."});
    EXPECT_EQ(Line(1).WonCoins(), GetParam().pay);
}

// A W A pays 5 through a variant of A A A. W A A pays nothing since no variant puts the wild on
// the first reel, and A W N pays nothing since the wild can't stand for N. A W W gives 5 and not 7
// for the same reason. B W B W pays 20 with wilds on reels 1 and 3.
INSTANTIATE_TEST_SUITE_P(Windows, WildWindows,
                         ::testing::Values(WildCase{"WildInTheMiddle", "AWA..", 5}, WildCase{"TwoWilds", "AWW..", 5},
                                           WildCase{"WildNeverOnTheFirstReel", "WAA..", 0},
                                           WildCase{"WildNotForAnUnsubstitutableSymbol", "AWN..", 0},
                                           WildCase{"UnsubstitutableSymbolsThemselves", "ANN..", 7},
                                           WildCase{"FourWithWilds", "BWBW.", 20}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(EvalFixture, WildVariantRaisesTheEventListOfItsBaseLine) {
    machine.useWild = true;
    machine.payTable = {Entry({A, A, A, _, _}, 5)};
    int fired = 0;
    // The listener is attached to the configured entry before the variants are built. The window A
    // W A matches only a variant, so the count reaches 1 only if that variant raises the same
    // event list as its base entry.
    machine.payTable[0].LineEvent->AddListener([&fired] { ++fired; });
    Build();
    Evaluate({".....", "AWA..", "....."});
    ASSERT_TRUE(Line(1).IsWinningLine());
    wc->StartLineEvents();
    EXPECT_EQ(fired, 1);
}

} // namespace
} // namespace evaltest
