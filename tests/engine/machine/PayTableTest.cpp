/*
 * Pins down how pay line patterns behave: which run of symbols they count as, how they copy and
 * compare, which wild variants they produce and how they are turned into names; the listener list
 * is tested at the end. A pattern holds one symbol id per position, with -1 for any. Tests build
 * entries with Line(), take a fresh definition from Machine() where one is needed, and reduce
 * results with Patterns() so that whole lists are compared in order. The full table is built again
 * after the definition changes, because its content depends on both the pay table and the wild
 * switch.
 */
#include <gtest/gtest.h>

#include "engine/machine/MachineDef.h"

using namespace Zorvan;

namespace {

using Pattern = std::vector<int>;

// Each call wraps the pattern in a new shared array, so two lines made here don't share one even
// when their contents are equal.
PayLine Line(Pattern p, int pay = 10, int freeSpins = 0) {
    return PayLine(std::make_shared<Pattern>(std::move(p)), pay, freeSpins);
}

// Keeps list order but drops pays, events and flags, so a comparison sees patterns alone. Each
// entry needs a non-null line, because the pointer is dereferenced.
std::vector<Pattern> Patterns(const std::vector<PayLine>& lines) {
    std::vector<Pattern> out;
    for (const auto& l : lines) out.push_back(*l.line);
    return out;
}

// Symbols A=0 .. E=4 substitutable, B=1 not; the wild is 7.
constexpr int A = 0, B = 1, C = 2, D = 3, W = 7, _ = -1;

// Eight icons give the ids 0 to 7, so the wild is the last valid id and a number such as 42 lies
// outside the set. Icons are substitutable by default; only B and the wild itself are switched
// off.
SlotMachineDef Machine() {
    SlotMachineDef def;
    def.slotIcons.resize(8);
    def.slotIcons[B].useWildSubstitute = false;
    def.slotIcons[W].useWildSubstitute = false;
    def.useWild = true;
    def.wild_id = W;
    return def;
}

} // namespace

// At most one of the three flags is true in a case, because each match test asks for an exact run
// length and not for a minimum.
struct MatchCase {
    Pattern line;
    bool m3, m4, m5;
};

class PayLineShape : public testing::TestWithParam<MatchCase> {};

TEST_P(PayLineShape, IsMatchLooksOnlyAtTheLeadingRun) {
    const auto& c = GetParam();
    PayLine l = Line(c.line);
    EXPECT_EQ(l.IsMatch3(), c.m3);
    EXPECT_EQ(l.IsMatch4(), c.m4);
    EXPECT_EQ(l.IsMatch5(), c.m5);
}

// The run counts specific symbols, equal or not, from position 0 up to the first -1 or the end.
// {A, A, A, _, B} is thus a run of three with the B ignored, and {_, A, A, _, _} has no leading
// run at all. Six symbols are too long for all three tests, while a sixth entry of -1 still leaves
// a run of five.
INSTANTIATE_TEST_SUITE_P(
    Shapes, PayLineShape,
    testing::Values(MatchCase{{A, A, A}, true, false, false}, MatchCase{{A, A, A, _, _}, true, false, false},
                    MatchCase{{A, A, A, _, B}, true, false, false}, MatchCase{{A, A, A, A, _}, false, true, false},
                    MatchCase{{A, A, A, A}, false, true, false}, MatchCase{{A, A, A, A, A}, false, false, true},
                    MatchCase{{A, A, A, A, A, _}, false, false, true},
                    MatchCase{{A, A, A, A, A, A}, false, false, false}, MatchCase{{A, _, A, _, _}, false, false, false},
                    MatchCase{{A, A}, false, false, false}, MatchCase{{_, A, A, _, _}, false, false, false},
                    MatchCase{{}, false, false, false}));

TEST(PayLine, ConstructorsSetTheirDefaults) {
    PayLine def;
    EXPECT_EQ(*def.line, Pattern(5, -1));
    EXPECT_EQ(def.payMult, 1);
    EXPECT_EQ(def.pay, 0);
    ASSERT_TRUE(def.LineEvent);

    // A single number is taken as the length of an all-any pattern; a negative length gives an
    // empty pattern instead of failing.
    EXPECT_EQ(*PayLine(3).line, Pattern(3, -1));
    EXPECT_TRUE(PayLine(-2).line->empty());

    auto shared = std::make_shared<Pattern>(Pattern{A, A, A});
    PayLine stored(shared, 7, 2);
    // Compares pointers, not contents: a later change made through `shared` would also show in the
    // line.
    EXPECT_EQ(stored.line, shared) << "the given array itself is stored";
    EXPECT_EQ(stored.pay, 7);
    EXPECT_EQ(stored.freeSpins, 2);
    PayLine absent(nullptr, 7, 2);
    EXPECT_FALSE(absent.line);
    EXPECT_EQ(absent.pay, 0) << "nothing is stored without a line";
}

TEST(PayLine, PatternCopyGetsItsOwnArrayButSharesTheEvent) {
    PayLine base = Line({A, B, C}, 9, 3);
    // The multiplier is moved off its default of 1 and the flag is switched on, so the checks
    // below can tell a copied value from a reset one: payMult is carried over, showEvent is not.
    base.payMult = 4;
    base.showEvent = true;
    PayLine copy(PayLine::copyPattern, base);
    // Different pointers with equal contents mean that editing the copy's pattern leaves the base
    // alone. The event is the opposite: both lines hold the same object.
    EXPECT_NE(copy.line, base.line);
    EXPECT_EQ(*copy.line, *base.line);
    EXPECT_EQ(copy.LineEvent, base.LineEvent);
    EXPECT_EQ(copy.pay, 9);
    EXPECT_EQ(copy.freeSpins, 3);
    EXPECT_EQ(copy.payMult, 4);
    EXPECT_FALSE(copy.showEvent);

    // A source without a line has no pattern to copy, so the copy ends up with the default five
    // any positions.
    PayLine empty(nullptr, 9, 3);
    PayLine fromEmpty(PayLine::copyPattern, empty);
    EXPECT_EQ(*fromEmpty.line, Pattern(5, -1));
    EXPECT_EQ(fromEmpty.pay, 0);
}

TEST(PayLine, IsEqualComparesPatternsOnly) {
    // a and b differ in pay and free spins only, so they count as equal. Any is compared as a
    // plain value and not as a joker: {A, B, _} differs from {A, B, C}, and {A, B} differs from
    // both because of its length.
    PayLine a = Line({A, B, _}, 5, 1), b = Line({A, B, _}, 50, 0), c = Line({A, B, C}), d = Line({A, B});
    EXPECT_TRUE(a.IsEqual(b));
    EXPECT_FALSE(a.IsEqual(c));
    EXPECT_FALSE(a.IsEqual(d));
    EXPECT_FALSE(a.IsEqual(nullptr));
    PayLine noLine(nullptr, 0, 0);
    EXPECT_FALSE(a.IsEqual(noLine));
    // A line without a pattern equals nothing, not even itself, so code can't use IsEqual to find
    // such entries.
    EXPECT_FALSE(noLine.IsEqual(noLine));

    std::vector<PayLine> list{c, b};
    EXPECT_TRUE(PayLine::ContainEqualLine(list, a));
    EXPECT_FALSE(PayLine::ContainEqualLine(list, d));
    EXPECT_FALSE(PayLine::ContainEqualLine(nullptr, &a));
    EXPECT_FALSE(PayLine::ContainEqualLine(&list, nullptr));
    EXPECT_FALSE(PayLine::ContainEqualLine(list, noLine));
}

TEST(WildLines, FollowTheSubsetOrderAndSkipSymbolsTheWildMayNotReplace) {
    const auto def = Machine();
    // A A B A any: a four-symbol shape; position 2 holds B, which the wild may not replace.
    auto variants = Line({A, A, B, A, _}, 25, 2).GetWildLines(&def);
    // Positions 1 to 3 are tried as subsets, larger ones first: {1,2,3}, {2,3}, {1,3}, {1,2}, {3},
    // {2}, {1}. As B stays put, {1,2,3} and {1,3} both lead to A W B W, which is listed once, at
    // its first place. {2} alone would change nothing, and the base itself is not among the
    // variants.
    EXPECT_EQ(Patterns(variants), (std::vector<Pattern>{{A, W, B, W, _}, {A, A, B, W, _}, {A, W, B, A, _}}));
}

TEST(WildLines, VariantsKeepPaysAndShareTheEventOfTheirBase) {
    const auto def = Machine();
    PayLine base = Line({A, C, D}, 40, 5);
    base.payMult = 3;
    base.showEvent = true;
    const auto variants = base.GetWildLines(&def);
    // An assertion that ends the test is needed here: with an empty list the loop below would pass
    // without checking anything.
    ASSERT_EQ(Patterns(variants), (std::vector<Pattern>{{A, W, W}, {A, C, W}, {A, W, D}}));
    for (const auto& v : variants) {
        EXPECT_EQ(v.pay, 40);
        EXPECT_EQ(v.freeSpins, 5);
        EXPECT_EQ(v.payMult, 3);
        EXPECT_EQ(v.LineEvent, base.LineEvent);
        EXPECT_FALSE(v.showEvent);
    }
}

// The order of `expected` matters as much as its content, and an empty list means that the line
// yields no variants. `what` only labels a failure.
struct WildCase {
    const char* what;
    Pattern line;
    std::vector<Pattern> expected;
};

class WildLineCases : public testing::TestWithParam<WildCase> {};

TEST_P(WildLineCases, ProduceExactlyTheseVariants) {
    const auto def = Machine();
    EXPECT_EQ(Patterns(Line(GetParam().line).GetWildLines(&def)), GetParam().expected) << GetParam().what;
}

// Position 0 keeps its symbol in all these cases, and only runs of three to five that start with a
// symbol other than the wild yield variants. In {A, A, A, _, B} the candidates are positions 1 and
// 2; the B behind the any is carried over untouched.
INSTANTIATE_TEST_SUITE_P(Edges, WildLineCases,
                         testing::Values(WildCase{"starts with any", {_, A, A, _, _}, {}},
                                         WildCase{"starts with the wild", {W, A, A, _, _}, {}},
                                         WildCase{"three-symbol shape keeps its trailing symbol",
                                                  {A, A, A, _, B},
                                                  {{A, W, W, _, B}, {A, A, W, _, B}, {A, W, A, _, B}}},
                                         WildCase{"six specific symbols", {A, A, A, A, A, A}, {}},
                                         WildCase{"six entries, the sixth any",
                                                  {A, C, C, C, C, _},
                                                  [] {
                                                      // 15 subsets of positions 1..4, every one a distinct variant.
                                                      std::vector<Pattern> all;
                                                      // Larger subsets come first, and within one size
                                                      // those with higher positions lead, so {3, 4}
                                                      // precedes {2, 4} and {1, 2} closes the pairs. The
                                                      // list is compared in order, so rearranging it
                                                      // breaks the test.
                                                      const std::vector<std::vector<int>> order{
                                                          {1, 2, 3, 4}, {2, 3, 4}, {1, 3, 4}, {1, 2, 4}, {1, 2, 3},
                                                          {3, 4},       {2, 4},    {2, 3},    {1, 4},    {1, 3},
                                                          {1, 2},       {4},       {3},       {2},       {1}};
                                                      for (const auto& s : order) {
                                                          // Starts again from the base pattern for each
                                                          // subset, so that wilds from the previous one don't
                                                          // pile up.
                                                          Pattern p{A, C, C, C, C, _};
                                                          for (int i : s) p[i] = W;
                                                          all.push_back(p);
                                                      }
                                                      return all;
                                                  }()},
                                         WildCase{"no substitutable candidate", {A, B, B, _, _}, {}},
                                         WildCase{"any between symbols", {A, _, A, _, _}, {}},
                                         WildCase{"two symbols", {A, A, _, _, _}, {}}));

TEST(WildLines, NeedAMachineWithTheWildSwitchedOn) {
    auto def = Machine();
    // With the wild switched on this line would give three variants, so an empty result can only
    // come from the missing machine or the switch.
    PayLine l = Line({A, A, A});
    EXPECT_TRUE(l.GetWildLines(nullptr).empty());
    def.useWild = false;
    EXPECT_TRUE(l.GetWildLines(&def).empty());
}

TEST(WildLines, SymbolIdsOutsideTheSetAreKept) {
    const auto def = Machine();
    // 42 has no icon to ask for permission, so it is treated like a symbol that can't be replaced.
    // Subsets {1,2} and {2} both give A 42 W, and {1} changes nothing, which leaves one variant.
    EXPECT_EQ(Patterns(Line({A, 42, A}).GetWildLines(&def)), (std::vector<Pattern>{{A, 42, W}}));
}

TEST(FullPayTable, HoldsEachEntryFollowedByItsVariants) {
    auto def = Machine();
    // The entries contribute 4, 4, 2 and 1 rows. B in the middle leaves only the last symbol to
    // replace, and a run of two gets no variants. Duplicates are removed within one entry but not
    // across entries.
    def.payTable = {Line({A, D, A, _, _}, 5), Line({A, C, A, _, _}, 7), Line({A, B, A, _, _}, 3),
                    Line({D, D, _, _, _}, 2)};
    def.BuildFullPayTable();
    // Both entries with a substitutable middle contribute A W A any any; both copies stay.
    EXPECT_EQ(Patterns(def.payTableFull), (std::vector<Pattern>{{A, D, A, _, _},
                                                                {A, W, W, _, _},
                                                                {A, D, W, _, _},
                                                                {A, W, A, _, _},
                                                                {A, C, A, _, _},
                                                                {A, W, W, _, _},
                                                                {A, C, W, _, _},
                                                                {A, W, A, _, _},
                                                                {A, B, A, _, _},
                                                                {A, B, W, _, _},
                                                                {D, D, _, _, _}}));
    EXPECT_EQ(def.payTableFull[0].line, def.payTable[0].line) << "the entry itself comes first";
    // Row 7 is the A W A of the second entry. Row 3 has the same pattern but comes from the first
    // entry with pay 5, so the pay shows which base a variant belongs to.
    EXPECT_EQ(def.payTableFull[7].pay, 7);

    def.useWild = false;
    // Building again replaces the earlier table: 4 rows remain, not 11 + 4, and each still shares
    // its array with the entry it came from.
    def.BuildFullPayTable();
    ASSERT_EQ(def.payTableFull.size(), def.payTable.size());
    for (size_t i = 0; i < def.payTable.size(); ++i) EXPECT_EQ(def.payTableFull[i].line, def.payTable[i].line);
}

TEST(PayLineNames, NameEachPositionOrSayWhyNot) {
    std::vector<SlotIcon> icons{SlotIcon(SpriteRef::FromPath("art/fruit/cherry.svg"), {}), SlotIcon()};
    EXPECT_EQ(icons[0].iconSprite.name, "cherry");
    EXPECT_TRUE(icons[0].useWildSubstitute);
    // Icon 1 exists but is default-made and has no sprite name, while 9 is beyond the list; both
    // read as "failed". Without a line there is no list at all, which differs from an empty one.
    EXPECT_EQ(Line({0, _, 1, 9}).Names(icons), (std::vector<std::string>{"cherry", "any", "failed", "failed"}));
    EXPECT_FALSE(PayLine(nullptr, 0, 0).Names(icons));

    // The first name is derived from the file name without folder and extension, the second is
    // given outright and wins over its path.
    std::vector<SpriteRef> images{SpriteRef::FromPath("a/lemon.svg"), {"x.svg", "Bell"}};
    EXPECT_EQ(Line({1, _, 0}).ToString(images), "Bell;any;lemon");
    EXPECT_EQ(Line({5}).ToString(images), "failed");
    EXPECT_EQ(PayLine(nullptr, 0, 0).ToString(images), "");
}

TEST(EventList, InvokesInOrderAndSurvivesHandlersThatChangeIt) {
    EventList list("Bonus5");
    std::vector<int> calls;
    list.AddListener([&] { calls.push_back(1); });
    // This handler removes itself while it runs and then still uses its captures, so Invoke has to
    // keep the callable alive until it returns. The listener it adds must wait for the next
    // Invoke, hence {1, 2} first and 3 only afterwards.
    const auto second = list.AddListener([&] {
        calls.push_back(2);
        list.RemoveAllListeners();
        list.AddListener([&] { calls.push_back(3); });
    });
    // A null handler is not added, and the returned 0 tells the caller so.
    EXPECT_EQ(list.AddListener(nullptr), 0u);
    list.Invoke();
    EXPECT_EQ(calls, (std::vector<int>{1, 2}));
    list.Invoke();
    EXPECT_EQ(calls, (std::vector<int>{1, 2, 3}));
    list.RemoveListener(second); // already gone: nothing happens
    EXPECT_EQ(list.ListenerCount(), 1u);
    EXPECT_EQ(list.Hook(), "Bonus5");
}
