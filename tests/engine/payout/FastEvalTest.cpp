// The fast evaluation against the rule book: on random windows of every shipped machine
// (whose rule book gives the same wins with and without its pay-table index), on every
// window of small machines with the awkward cases (lines that skip a reel, duplicate lines,
// multipliers, wild variants, several scatter entries, both jackpot modes), and on many
// generated machines.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <random>

#include "engine/machine/MachineLines.h"
#include "support/ShippedMachines.h"
#include "support/ToolsFixture.h"

namespace {

using namespace Zorvan;
using toolstest::Entry;
using toolstest::Scatter;
using toolstest::TinyMachine;

constexpr int _ = -1;

// Puts a whole result on one line, so that a mismatch shows both evaluations side by side. The
// jackpot appears as its enum number.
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
    // The number of windows falls as lines are added: 20 lines would allow 10000 and are held at
    // 5000, 243 lines give 823, and 1000 lines would give 200 and are raised to 400. With 823
    // windows more than 164 must win.
    const int windows = std::clamp(200000 / static_cast<int>(all.lines.size()), 400, 5000);
    const int wins = CompareRandomWindows(all, FastEval(all), windows, 17);
    EXPECT_GT(wins, windows / 5) << "too few wins to say much";
    // The first three lines only.
    const EvalSetup three = EvalSetup::FromMachine(m, 3);
    ASSERT_EQ(three.lines.size(), 3u);
    CompareRandomWindows(three, FastEval(three), 5000, 18);
}

TEST(FastEval, LongStripsReadThreeReelsInAdvanceAndMatchTheGame) {
    // Pharaoh's Gold on 90-stop strips: 729,000 combinations of the first three reels,
    // beyond the budget of 2^17 but worth it for the two-reel lookup; their states repeat and
    // are kept once each.
    auto loaded = LoadMachineFile(std::string(GOLDRIFT_SOURCE_DIR) + "/data/machines/pharaoh.json");
    ASSERT_TRUE(loaded.value);
    MachineFile m = *loaded.value;
    for (auto& reel : m.reels) {
        auto strip = std::make_shared<std::vector<int>>();
        for (int k = 0; k < 90; ++k)
            strip->push_back((*reel.symbOrder)[static_cast<size_t>(k * 7) % reel.symbOrder->size()]);
        reel.symbOrder = strip;
    }
    const EvalSetup setup = EvalSetup::FromMachine(m);
    const FastEval fast(setup);
    EXPECT_EQ(fast.PrefixDepth(), 3);
    EXPECT_TRUE(fast.UsesTails());
    const int wins = CompareRandomWindows(setup, fast, 20000, 31);
    EXPECT_GT(wins, 20000 / 5);
}

// Two results name the same wins: lines, entries, points, scatter, jackpot and totals.
void ExpectSameWins(const SpinResult& a, const SpinResult& b, const std::string& where) {
    ASSERT_EQ(a.win, b.win) << where;
    ASSERT_EQ(a.lines.size(), b.lines.size()) << where;
    for (size_t k = 0; k < a.lines.size(); ++k) {
        EXPECT_EQ(a.lines[k].number, b.lines[k].number) << where;
        EXPECT_EQ(a.lines[k].entry, b.lines[k].entry) << where << ", line " << a.lines[k].number;
        EXPECT_EQ(a.lines[k].cells, b.lines[k].cells) << where;
    }
    ASSERT_EQ(a.scatter.has_value(), b.scatter.has_value()) << where;
    if (a.scatter) {
        EXPECT_EQ(a.scatter->entry, b.scatter->entry) << where;
        EXPECT_EQ(a.scatter->cells, b.scatter->cells) << where;
    }
    EXPECT_EQ(a.jackPot, b.jackPot) << where;
    EXPECT_EQ(a.jackPotCells, b.jackPotCells) << where;
}

// The game evaluates with the pay-table index; the whole table gives the same wins.
TEST_P(ShippedMachine, TheRuleBookFindsTheSameWinsWithAndWithoutThePayTableIndex) {
    auto loaded = LoadMachineFile(GetParam());
    ASSERT_TRUE(loaded.value);
    const EvalSetup indexed = EvalSetup::FromMachine(*loaded.value);
    ASSERT_TRUE(indexed.index);
    EvalSetup whole = indexed;
    whole.index = nullptr;
    std::mt19937 gen(23);
    std::vector<int> stops(indexed.strips.size());
    int lineWins = 0;
    for (int i = 0; i < 1000; ++i) {
        for (size_t d = 0; d < stops.size(); ++d)
            stops[d] = std::uniform_int_distribution<int>(0, indexed.strips[d].Length() - 1)(gen);
        const SpinResult a = toolstest::RuleBook(indexed, stops), b = toolstest::RuleBook(whole, stops);
        ExpectSameWins(a, b, "stops " + StopsText(stops));
        if (HasFatalFailure()) return;
        lineWins += a.win.lineWin;
    }
    EXPECT_GT(lineWins, 100);
    CompareRandomWindows(whole, FastEval(whole), 1000, 24);
}

INSTANTIATE_TEST_SUITE_P(Data, ShippedMachine, ::testing::ValuesIn(testsupport::ShippedMachinePaths()),
                         toolstest::FileName);

// Symbols: A 0, B 1, C 2 (the wild may not replace it), W 3 the wild, S 4 the scatter.
TinyMachine Quirky() {
    // Strips of 6, 7 and 5 stops make 210 windows, few enough to visit all of them. The scatter
    // sits once on each strip, so a window shows at most three. Symbol 0 can appear four times,
    // once, twice and once across the reels, which reaches both jackpot counts.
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

// The budgets cover different depths: the default reads all three reels in advance, 0 reads none,
// and 6 is just enough for the six stops of the first reel but not for 6 x 7 = 42.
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
    // A budget of 1 combination read in advance stretches to reel 0's 6 stops: reading all
    // reels but the last two in advance is worth a table up to 8 times the budget.
    const FastEval tails(setup, 1), walk(setup, 0);
    ASSERT_EQ(tails.PrefixDepth(), 1);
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

// A small random machine: 3 to 5 reels of 1 to 4 points each, strips of random symbols, a
// pay table of left-anchored runs and random mixes with "any" entries (a few of the wrong
// length), wild variants, multipliers (0 among them), free spins, several scatter entries
// (counts repeated), hooks on some entries and random jackpot tiers; lines drawn at random
// (some skipping a reel, some repeated) or every combination of points.
TinyMachine GeneratedMachine(uint32_t seed, bool allWays) {
    std::mt19937 gen(seed);
    auto pick = [&](int low, int high) { return std::uniform_int_distribution<int>(low, high)(gen); };
    const int symbols = pick(4, 7);
    TinyMachine m(symbols);
    const int reels = pick(3, 5);
    for (int d = 0; d < reels; ++d) m.rows.push_back(pick(1, 4));
    for (int d = 0; d < reels; ++d) {
        std::vector<int> strip(static_cast<size_t>(pick(3, 9)));
        for (int& id : strip) id = pick(0, symbols - 1);
        m.strips.push_back(strip);
    }
    m.def.useWild = pick(0, 3) != 0;
    m.def.wild_id = pick(0, symbols - 1);
    m.def.useScatter = pick(0, 4) != 0;
    do m.def.scatter_id = pick(0, symbols - 1);
    while (m.def.scatter_id == m.def.wild_id);
    for (SlotIcon& icon : m.def.slotIcons) icon.useWildSubstitute = pick(0, 4) != 0;
    const char* hooks[] = {"", "", "", "", "StartFortuneWheel", "Scatter_3", "Scatter_5"};
    auto hook = [&] { return std::make_shared<EventList>(hooks[pick(0, 6)]); };
    for (int e = pick(2, 14); e > 0; --e) {
        const int length = pick(0, 11) == 0 ? reels + (pick(0, 1) ? 1 : -1) : reels;
        std::vector<int> pattern(static_cast<size_t>(length), _);
        if (pick(0, 1)) {
            const int run = pick(1, length), id = pick(0, symbols - 1);
            std::fill(pattern.begin(), pattern.begin() + run, id);
        } else {
            for (int& id : pattern) id = pick(0, 9) < 4 ? _ : pick(0, symbols - 1);
        }
        m.def.payTable.push_back(
            Entry(pattern, pick(0, 30), pick(0, 4) == 0 ? pick(1, 5) : 0, pick(0, 5) == 0 ? pick(0, 3) : 1));
        m.def.payTable.back().LineEvent = hook();
    }
    for (int e = pick(0, 4); e > 0; --e) {
        m.def.scatterPayTable.push_back(
            Scatter(pick(1, 5), pick(0, 20), pick(0, 2) == 0 ? pick(1, 5) : 0, pick(0, 4) == 0 ? pick(0, 3) : 1));
        m.def.scatterPayTable.back().WinEvent = hook();
    }
    if (allWays) {
        m.lines = AllPointCombinations(m.rows);
    } else {
        for (int k = pick(1, 12); k > 0; --k) {
            LineRows line;
            for (int d = 0; d < reels; ++d) line.push_back(pick(0, 7) == 0 ? 0 : pick(1, m.rows[d]));
            m.lines.push_back(line);
        }
    }
    m.settings.useMiniJacPot = pick(0, 1);
    m.settings.useMaxiJacPot = pick(0, 1);
    m.settings.useMegaJacPot = pick(0, 1);
    m.settings.miniJackPotCount = pick(0, 6);
    m.settings.maxiJackPotCount = pick(0, 8);
    m.settings.megaJackPotCount = pick(0, 10);
    m.def.jp_symbol_id = pick(0, symbols - 1);
    return m;
}

// Many generated machines, each with its jackpot symbol and with the most frequent symbol
// counted: the fast evaluation (reading reels in advance or not), the rule book over the whole
// pay table and over its index agree on every window of a small machine and on random
// windows of a larger one, hooks included.
TEST(FastEval, GeneratedMachinesMatchTheRuleBook) {
    int machines = 0, windows = 0, lineWins = 0, scatterWins = 0, jackPots = 0, multiplied = 0, wheels = 0, levels = 0,
        allWays = 0;
    for (uint32_t seed = 1; seed <= 48; ++seed) {
        for (bool mostFrequent : {false, true}) {
            TinyMachine m = GeneratedMachine(seed, seed % 3 == 0);
            if (mostFrequent) m.def.jp_symbol_id = -1;
            const std::string name = "machine " + std::to_string(seed) + (mostFrequent ? ", most frequent" : "");
            SCOPED_TRACE(name);
            const EvalSetup whole = m.Setup();
            EvalSetup indexed = whole;
            indexed.IndexPayTable();
            const FastEval fast(whole, seed % 2 ? FastEval::kDefaultMaxPrefixes : 0);
            FastEval::Scratch scratch = fast.MakeScratch();
            ++machines;
            allWays += seed % 3 == 0;
            auto check = [&](const std::vector<int>& stops) {
                const SpinResult rules = toolstest::RuleBook(whole, stops);
                const SpinWin got = fast.Evaluate(stops.data(), scratch);
                ASSERT_EQ(got, rules.win) << "stops " << StopsText(stops) << "\n  rule book: " << Describe(rules.win)
                                          << "\n  fast:  " << Describe(got);
                ASSERT_EQ(toolstest::RuleBook(indexed, stops).win, rules.win) << "indexed, stops " << StopsText(stops);
                const uint8_t hooks = fast.Hooks(scratch.acc);
                ASSERT_EQ((hooks & FastEval::kWheelHook) != 0, rules.RaisesHook(kFortuneWheelHook))
                    << "stops " << StopsText(stops);
                ASSERT_EQ((hooks & FastEval::kLevelHook) != 0, rules.LevelHooks(true) + rules.LevelHooks(false) > 0)
                    << "stops " << StopsText(stops);
                ++windows;
                lineWins += rules.win.lineWin;
                scatterWins += rules.win.scatterWin;
                jackPots += rules.win.jackPot != JackPotType::None;
                multiplied += rules.win.payMultiplier != 1;
                wheels += (hooks & FastEval::kWheelHook) != 0;
                levels += (hooks & FastEval::kLevelHook) != 0;
            };
            uint64_t cycle = 1;
            for (const ReelData& strip : whole.strips) cycle *= static_cast<uint64_t>(strip.Length());
            if (cycle <= 3000) {
                toolstest::ForEveryCombination(whole, [&](const std::vector<int>& stops) {
                    if (!HasFatalFailure()) check(stops);
                });
            } else {
                std::mt19937 gen(seed);
                std::vector<int> stops(whole.strips.size());
                for (int i = 0; i < 600 && !HasFatalFailure(); ++i) {
                    for (size_t d = 0; d < stops.size(); ++d)
                        stops[d] = std::uniform_int_distribution<int>(0, whole.strips[d].Length() - 1)(gen);
                    check(stops);
                }
            }
            if (HasFatalFailure()) return;
        }
    }
    // The machines do exercise what they are meant to.
    EXPECT_GT(allWays, 10);
    EXPECT_GT(lineWins, windows / 10) << "of " << windows;
    EXPECT_GT(scatterWins, 100);
    EXPECT_GT(jackPots, 100);
    EXPECT_GT(multiplied, 100);
    EXPECT_GT(wheels, 100);
    EXPECT_GT(levels, 100);
}

TEST(FastEval, ReadsOnlyAsManyReelsInAdvanceAsTheBudgetAllows) {
    TinyMachine m = Quirky();
    const EvalSetup setup = m.Setup();
    EXPECT_EQ(FastEval(setup, 0).PrefixDepth(), 0);
    EXPECT_EQ(FastEval(setup, 41).PrefixDepth(), 1); // 6 x 7 = 42 is one too many
    EXPECT_EQ(FastEval(setup, 42).PrefixDepth(), 2);
    // The default budget covers all 6 x 7 x 5 = 210 combinations, so no reel is left to read
    // during evaluation.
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
    // Each case starts from a new valid setup and breaks one thing, so the exception can't come
    // from an earlier change. The braces in FastEval{noLines} matter: with parentheses the
    // statement would declare a variable named noLines.
    EvalSetup noLines = m.Setup();
    noLines.lines.clear();
    EXPECT_THROW(FastEval{noLines}, std::invalid_argument);
    EvalSetup shortLine = m.Setup();
    // Two entries for three reels; the lines before it are valid, so one bad line is enough to
    // refuse the setup.
    shortLine.lines.push_back({1, 1});
    EXPECT_THROW(FastEval{shortLine}, std::invalid_argument);
    EvalSetup emptyStrip = m.Setup();
    // The strip object exists but holds no symbols, so this reel has no stop to choose.
    emptyStrip.strips[1] = ReelData(std::make_shared<std::vector<int>>());
    EXPECT_THROW(FastEval{emptyStrip}, std::invalid_argument);
}

} // namespace
