// The fast evaluation against the game's own: on random windows of every shipped machine,
// and on every window of small machines with the awkward cases (lines that skip a reel,
// duplicate lines, multipliers, wild variants, several scatter entries, both jackpot modes).
#include <gtest/gtest.h>

#include <memory>

#include <algorithm>
#include <random>

#include "support/ShippedMachines.h"
#include "support/ToolsFixture.h"

namespace {

using namespace Zorvan;
using toolstest::Entry;
using toolstest::Scatter;
using toolstest::TinyMachine;

constexpr int _ = -1;

std::string Describe(const SpinWin& w) {
    return "any " + std::to_string(w.anyWin) + " line " + std::to_string(w.lineWin) + " scatter " +
           std::to_string(w.scatterWin) + " jackpot " + std::to_string(static_cast<int>(w.jackPot)) + " coins " +
           std::to_string(w.coins) + " mult " + std::to_string(w.payMultiplier) + " spins " +
           std::to_string(w.freeSpins) + " lines " + std::to_string(w.winningLines);
}

std::string StopsText(const std::vector<int>& stops) {
    std::string s;
    for (int v : stops) s += std::to_string(v) + " ";
    return s;
}

// The fast evaluation and the rule book agree on `windows` random windows; returns the windows that won.
int CompareRandomWindows(const EvalSetup& setup, const FastEval& fast, int windows, uint32_t seed) {
    FastEval::Scratch scratch = fast.MakeScratch();
    std::mt19937 gen(seed);
    std::vector<int> stops(setup.strips.size());
    int wins = 0;
    for (int i = 0; i < windows; ++i) {
        for (size_t d = 0; d < stops.size(); ++d)
            stops[d] = std::uniform_int_distribution<int>(0, setup.strips[d].Length() - 1)(gen);
        const SpinWin expected = toolstest::RuleBook(setup, stops).win;
        const SpinWin got = fast.Evaluate(stops.data(), scratch);
        if (!(got == expected)) {
            ADD_FAILURE() << "stops " << StopsText(stops) << "\n  rule book: " << Describe(expected)
                          << "\n  fast:  " << Describe(got);
            return wins;
        }
        wins += expected.anyWin;
    }
    return wins;
}

class ShippedMachine : public ::testing::TestWithParam<std::string> {};

TEST_P(ShippedMachine, FastEvaluationMatchesTheGameOnRandomWindows) {
    auto loaded = LoadMachineFile(GetParam());
    ASSERT_TRUE(loaded.value);
    const MachineFile& m = *loaded.value;
    // Every line in play: some hundred thousand line evaluations (at least 400 windows).
    const EvalSetup all = EvalSetup::FromMachine(m);
    const int windows = std::clamp(200000 / static_cast<int>(all.lines.size()), 400, 5000);
    const int wins = CompareRandomWindows(all, FastEval(all), windows, 17);
    EXPECT_GT(wins, windows / 5) << "too few wins to say much";
    // The first three lines only.
    const EvalSetup three = EvalSetup::FromMachine(m, 3);
    ASSERT_EQ(three.lines.size(), 3u);
    CompareRandomWindows(three, FastEval(three), 5000, 18);
}

INSTANTIATE_TEST_SUITE_P(Data, ShippedMachine, ::testing::ValuesIn(testsupport::ShippedMachinePaths()),
                         toolstest::FileName);

// Symbols: A 0, B 1, C 2 (the wild may not replace it), W 3 the wild, S 4 the scatter.
TinyMachine Quirky() {
    TinyMachine m(5);
    m.def.slotIcons[2].useWildSubstitute = false;
    m.def.useWild = true;
    m.def.wild_id = 3;
    m.def.useScatter = true;
    m.def.scatter_id = 4;
    m.def.payTable = {Entry({0, 0, 0}, 10, 0, 2), Entry({0, 0, _}, 3),        Entry({1, 1, 1}, 5, 1),
                      Entry({2, 2, 2}, 8),        Entry({3, 3, 3}, 20, 0, 3), Entry({1, _, 1}, 1),
                      Entry({_, 1, 1}, 2),        Entry({2, _, _}, 0, 0, 5)};
    m.def.scatterPayTable = {Scatter(2, 2, 1), Scatter(3, 5, 2, 2), Scatter(3, 6, 2, 2), Scatter(5, 40)};
    m.strips = {{0, 1, 2, 3, 4, 0}, {3, 0, 0, 1, 4, 2, 1}, {0, 4, 1, 3, 2}};
    m.rows = {2, 3, 2};
    // Line 4 skips reel 1, line 7 skips reel 2; line 6 repeats line 1.
    m.lines = {{1, 1, 1}, {2, 2, 2}, {1, 2, 2}, {0, 1, 1}, {2, 3, 1}, {1, 1, 1}, {2, 0, 2}};
    m.settings.useMiniJacPot = true;
    m.settings.miniJackPotCount = 3;
    m.settings.useMaxiJacPot = true;
    m.settings.maxiJackPotCount = 4;
    return m;
}

struct Variant {
    const char* name;
    int jackPotSymbol; // -1: the most frequent symbol counts
    uint64_t prefixes; // combinations read in advance
};

class SmallMachine : public ::testing::TestWithParam<Variant> {};

TEST_P(SmallMachine, FastEvaluationMatchesTheGameOnEveryWindow) {
    TinyMachine m = Quirky();
    m.def.jp_symbol_id = GetParam().jackPotSymbol;
    const EvalSetup setup = m.Setup();
    const FastEval fast(setup, GetParam().prefixes);
    FastEval::Scratch scratch = fast.MakeScratch();
    int lineWins = 0, scatterWins = 0, jackPots = 0, multiplied = 0;
    toolstest::ForEveryCombination(setup, [&](const std::vector<int>& stops) {
        const SpinWin expected = toolstest::RuleBook(setup, stops).win;
        const SpinWin got = fast.Evaluate(stops.data(), scratch);
        ASSERT_EQ(got, expected) << "stops " << StopsText(stops) << "\n  rule book: " << Describe(expected)
                                 << "\n  fast:  " << Describe(got);
        lineWins += expected.lineWin;
        scatterWins += expected.scatterWin;
        jackPots += expected.jackPot != JackPotType::None;
        multiplied += expected.payMultiplier > 1;
    });
    // The machine does exercise what it is meant to.
    EXPECT_GT(lineWins, 20);
    EXPECT_GT(scatterWins, 5);
    EXPECT_GT(jackPots, 5);
    EXPECT_GT(multiplied, 5);
}

INSTANTIATE_TEST_SUITE_P(Modes, SmallMachine,
                         ::testing::Values(Variant{"SymbolCounted", 0, FastEval::kDefaultMaxPrefixes},
                                           Variant{"MostFrequent", -1, FastEval::kDefaultMaxPrefixes},
                                           Variant{"NothingInAdvance", 0, 0}, Variant{"OneReelInAdvance", -1, 6}),
                         [](const auto& info) { return std::string(info.param.name); });

// A table of some hundred entries, more than one word of the candidate sets, with many ties
// of pay (the first, or the one with more free spins, must still win), multipliers, -1 on
// reels some lines skip, and patterns of the wrong length that match nothing.
TEST(FastEval, ALargePayTableMatchesTheGameOnEveryWindow) {
    TinyMachine m = Quirky();
    std::mt19937 gen(2027);
    auto pick = [&](int low, int high) { return std::uniform_int_distribution<int>(low, high)(gen); };
    m.def.payTable.clear();
    for (int k = 0; k < 300; ++k) {
        std::vector<int> pattern(pick(0, 19) == 0 ? 2 : 3);
        for (int& id : pattern) id = pick(-1, 4);
        m.def.payTable.push_back(Entry(pattern, pick(0, 6), pick(0, 5) == 0 ? 1 : 0, pick(0, 7) == 0 ? 2 : 1));
    }
    const EvalSetup setup = m.Setup();
    const FastEval fast(setup);
    FastEval::Scratch scratch = fast.MakeScratch();
    int lineWins = 0;
    toolstest::ForEveryCombination(setup, [&](const std::vector<int>& stops) {
        const SpinWin expected = toolstest::RuleBook(setup, stops).win;
        ASSERT_EQ(fast.Evaluate(stops.data(), scratch), expected)
            << "stops " << StopsText(stops) << "\n  rule book: " << Describe(expected);
        lineWins += expected.lineWin;
    });
    EXPECT_GT(lineWins, 100);
}

TEST(FastEval, TheLastTwoReelsByLookupMatchTheGameAndItsHooks) {
    // Without multipliers, one reel read in advance leaves two reels for the tail tables.
    TinyMachine m = Quirky();
    m.def.jp_symbol_id = -1;
    for (auto& e : m.def.payTable) e.payMult = 1;
    for (auto& e : m.def.scatterPayTable) e.payMult = 1;
    m.def.payTable[1].LineEvent = std::make_shared<EventList>("StartFortuneWheel");
    m.def.scatterPayTable[0].WinEvent = std::make_shared<EventList>("Scatter_3");
    const EvalSetup setup = m.Setup();
    const FastEval tails(setup, 6), walk(setup, 0);
    ASSERT_TRUE(tails.UsesTails());
    ASSERT_FALSE(walk.UsesTails());
    FastEval::Scratch a = tails.MakeScratch(), b = walk.MakeScratch();
    int wheels = 0, levels = 0;
    toolstest::ForEveryCombination(setup, [&](const std::vector<int>& stops) {
        const SpinResult rules = toolstest::RuleBook(setup, stops);
        const SpinWin& expected = rules.win;
        ASSERT_EQ(tails.Evaluate(stops.data(), a), expected) << StopsText(stops);
        ASSERT_EQ(walk.Evaluate(stops.data(), b), expected) << StopsText(stops);
        const uint8_t hooks = tails.Hooks(a.acc);
        ASSERT_EQ(hooks, walk.Hooks(b.acc)) << StopsText(stops);
        ASSERT_EQ((hooks & FastEval::kWheelHook) != 0, rules.RaisesHook(kFortuneWheelHook)) << StopsText(stops);
        ASSERT_EQ((hooks & FastEval::kLevelHook) != 0, rules.LevelHooks(true) + rules.LevelHooks(false) > 0)
            << StopsText(stops);
        wheels += (hooks & FastEval::kWheelHook) != 0;
        levels += (hooks & FastEval::kLevelHook) != 0;
    });
    EXPECT_GT(wheels, 5);
    EXPECT_GT(levels, 0);
}

TEST(FastEval, ReadsOnlyAsManyReelsInAdvanceAsTheBudgetAllows) {
    TinyMachine m = Quirky();
    const EvalSetup setup = m.Setup();
    EXPECT_EQ(FastEval(setup, 0).PrefixDepth(), 0);
    EXPECT_EQ(FastEval(setup, 41).PrefixDepth(), 1); // 6 x 7 = 42 is one too many
    EXPECT_EQ(FastEval(setup, 42).PrefixDepth(), 2);
    EXPECT_EQ(FastEval(setup).PrefixDepth(), 3);
}

TEST(FastEval, ExpectedFreeSpinsIsTheMeanOverTheFullCycle) {
    TinyMachine m = Quirky();
    const EvalSetup setup = m.Setup();
    double sum = 0;
    int combos = 0;
    toolstest::ForEveryCombination(setup, [&](const std::vector<int>& stops) {
        sum += toolstest::RuleBook(setup, stops).win.freeSpins;
        ++combos;
    });
    ASSERT_GT(sum, 0);
    EXPECT_NEAR(FastEval(setup).ExpectedFreeSpins(), sum / combos, 1e-12);
}

TEST(FastEval, RefusesSetupsItCannotEvaluate) {
    TinyMachine m = Quirky();
    EvalSetup noLines = m.Setup();
    noLines.lines.clear();
    EXPECT_THROW(FastEval{noLines}, std::invalid_argument);
    EvalSetup shortLine = m.Setup();
    shortLine.lines.push_back({1, 1});
    EXPECT_THROW(FastEval{shortLine}, std::invalid_argument);
    EvalSetup emptyStrip = m.Setup();
    emptyStrip.strips[1] = ReelData(std::make_shared<std::vector<int>>());
    EXPECT_THROW(FastEval{emptyStrip}, std::invalid_argument);
}

} // namespace
