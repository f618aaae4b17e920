/*
 * Pins the random numbers behind the reel stops: the twister's raw outputs, their mapping to
 * ranges, dice and flips, and the per-strip draws built on top. Sequences are compared exactly, so
 * a changed seed, mapping or order of draws shows up as different numbers. Tests that need a known
 * start create a fresh generator, because drawing advances its state. The strip draws are checked
 * against a scripted source or against a second twister that repeats the same calls in the same
 * order.
 */
#include <gtest/gtest.h>

#include <set>

#include "engine/rules/RNG.h"
#include "engine/rules/RandomMT.h"

using namespace Zorvan;

// Reference outputs for seed 4357, worked out from the generator's algorithm by an
// independent implementation (multiplicative seeding, twist, tempering).
TEST(RandomMT, KnownOutputsForTheDefaultSeed) {
    RandomMT mt;
    // seedValue reads 0 when no seed was passed, although the generator then runs on 4357.
    EXPECT_EQ(mt.seedValue, 0u);
    const std::vector<uint64_t> first{4154871527u, 1962922533u, 3656112118u, 3061139850u, 1262607784u};
    for (uint64_t expected : first) EXPECT_EQ(mt.RandomInt(), expected);
    // Five outputs are used up already; these 617 calls bring the generator to output 622.
    for (int i = 5; i < 622; ++i) mt.RandomInt();
    // Outputs 622..627 straddle the regeneration of the state after 624 words.
    const std::vector<uint64_t> boundary{3259574221u, 729844935u, 4145343153u, 2752037505u, 2389272885u, 2614570494u};
    for (uint64_t expected : boundary) EXPECT_EQ(mt.RandomInt(), expected);
}

TEST(RandomMT, SeedingIsRepeatableAcrossTheStateBoundary) {
    RandomMT a(12345), b(12345), other(54321);
    EXPECT_EQ(a.seedValue, 12345u);
    std::vector<uint64_t> seqA;
    bool differs = false;
    // 1500 outputs cross the 624-word state twice, at 624 and 1248.
    for (int i = 0; i < 1500; ++i) {
        const uint64_t x = a.RandomInt();
        ASSERT_EQ(x, b.RandomInt()) << "output " << i;
        ASSERT_LT(x, 1ull << 32);
        // Once a difference is found the short circuit stops stepping other, since one differing
        // output is enough.
        differs = differs || x != other.RandomInt();
        seqA.push_back(x);
    }
    EXPECT_TRUE(differs);
    EXPECT_EQ(seqA[0], 1221581008u);
    EXPECT_NE(seqA[624], seqA[0]) << "the 625th output comes from the regenerated state";
    EXPECT_EQ(RandomMT(4357).RandomInt(), RandomMT().RandomInt()) << "the default seed is 4357";

    a.SeedMT(12345);
    EXPECT_EQ(a.RandomInt(), seqA[0]) << "SeedMT restarts the sequence";
}

TEST(RandomMT, RangeMapsSignedOutputsByTheirAbsoluteRemainder) {
    RandomMT mt;
    std::vector<int> got;
    for (int i = 0; i < 10; ++i) got.push_back(mt.RandomRange(0, 9));
    // The first output, 4154871527, reads as -140095769: remainder -9, so 9.
    EXPECT_EQ(got, (std::vector<int>{9, 3, 8, 6, 4, 1, 2, 7, 8, 6}));

    RandomMT neg;
    got.clear();
    for (int i = 0; i < 10; ++i) got.push_back(neg.RandomRange(-5, 5));
    // The range has 11 values and the remainder is added to the lower bound. 140095769 divides by
    // 11 exactly, so the first result is -5.
    EXPECT_EQ(got, (std::vector<int>{-5, -5, 0, 0, 4, 5, 0, 0, 4, 5}));
}

TEST(RandomMT, RangesStayInsideTheirBounds) {
    RandomMT mt(99);
    std::set<int> dice;
    for (int i = 0; i < 2000; ++i) {
        EXPECT_EQ(mt.RandomRange(5, 5), 5);
        const int d = mt.RandomRange(1, 6);
        ASSERT_GE(d, 1);
        ASSERT_LE(d, 6);
        dice.insert(d);
        const int wide = mt.RandomRange(std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
        (void)wide; // the full int range neither overflows nor traps
    }
    // The seed is fixed, so seeing all six faces is a repeatable result and not a matter of luck.
    EXPECT_EQ(dice.size(), 6u);
    EXPECT_EQ(mt.RandomRange(3, 2), 3) << "an empty range answers its lower bound";
}

TEST(RandomMT, DiceAndCoin) {
    RandomMT mt;
    EXPECT_EQ(mt.RollDice(6, 0), 0);
    EXPECT_EQ(mt.RollDice(6, -3), 0);
    RandomMT ref;
    std::vector<int> sums;
    for (int i = 0; i < 5; ++i) sums.push_back(ref.D6(3));
    // The first three outputs map to 6, 4 and 1, which sum to 11.
    EXPECT_EQ(sums, (std::vector<int>{11, 14, 10, 9, 8}));
    for (int i = 0; i < 200; ++i) {
        const int d = mt.D20(2);
        ASSERT_GE(d, 2);
        ASSERT_LE(d, 40);
    }

    RandomMT coin;
    std::vector<int> flips;
    for (int i = 0; i < 12; ++i) flips.push_back(coin.HeadsOrTails());
    // A flip answers -1, 0 or 1, so callers have to handle three values.
    EXPECT_EQ(flips, (std::vector<int>{-1, 1, 0, 0, 0, -1, 0, -1, 0, 0, 0, 0}));

    // mixBits takes the top bit from its first argument and the low 31 bits from its second.
    EXPECT_EQ(RandomMT::mixBits(0xFFFFFFFFu, 0), 0x80000000u);
    EXPECT_EQ(RandomMT::loBits(0xFFFFFFFFu), 0x7FFFFFFFu);
    EXPECT_EQ(RandomMT::loBit(6), 0u);
}

namespace {

std::vector<ReelData> Strips(std::vector<std::vector<int>> strips) {
    std::vector<ReelData> out;
    for (auto& s : strips) out.emplace_back(std::make_shared<std::vector<int>>(std::move(s)));
    return out;
}

// A platform source that answers from a script and records the ranges asked for.
struct ScriptedRandom : Goldrift::IRandom {
    // Answers are given in turn and start over when used up. The list must not be empty, as its
    // size is the divisor.
    std::vector<int> answers;
    std::vector<std::pair<int, int>> asked;
    size_t next = 0;
    int Range(int lo, int hiExclusive) override {
        asked.emplace_back(lo, hiExclusive);
        return answers[next++ % answers.size()];
    }
    float Range(float lo, float) override { return lo; }
};

} // namespace

TEST(RNG, DrawsAreZeroUntilTheFirstRefreshThenChangeInPlace) {
    ScriptedRandom source;
    source.answers = {2, 0, 4, 1, 1, 3};
    RNG rng(RNGType::PlatformRandom, Strips({{0, 1, 2}, {5}, {1, 2, 3, 4, 5}}), &source);
    const std::vector<int>& draws = rng.GetRandSymbols();
    EXPECT_EQ(draws, (std::vector<int>{0, 0, 0}));
    rng.Refresh();
    EXPECT_EQ(&rng.GetRandSymbols(), &draws) << "the same array, not a copy";
    EXPECT_EQ(draws, (std::vector<int>{2, 0, 4}));
    // rand keeps the last draw of the refresh, here the third reel's 4.
    EXPECT_EQ(rng.rand, 4);
    EXPECT_EQ(rng.GetRandSymbols(), draws) << "stable within a frame";
    rng.Refresh();
    EXPECT_EQ(draws, (std::vector<int>{1, 1, 3}));
    // Each refresh asks once per reel, in reel order, with the strip length as the exclusive upper
    // bound. Exactly six requests also shows that construction and reading draw nothing.
    EXPECT_EQ(source.asked, (std::vector<std::pair<int, int>>{{0, 3}, {0, 1}, {0, 5}, {0, 3}, {0, 1}, {0, 5}}));
}

TEST(RNG, MersenneTwisterPathDrawsFromADefaultSeededGenerator) {
    auto strips = Strips({{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}, {0}, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}});
    RNG rng(RNGType::MersenneTwister, strips, nullptr);
    ASSERT_TRUE(rng.randomMT);
    EXPECT_EQ(rng.reelsData[0].symbOrder, strips[0].symbOrder) << "the strips are shared";
    RandomMT ref;
    for (int frame = 0; frame < 50; ++frame) {
        rng.Refresh();
        EXPECT_EQ(rng.GetRandSymbols()[0], ref.RandomRange(0, 9));
        EXPECT_EQ(rng.GetRandSymbols()[1], 0) << "a one-entry strip always stops at 0";
        // ref repeats the one-value draw so that both generators stay in step before the third
        // reel is compared.
        EXPECT_EQ(ref.RandomRange(0, 0), 0);
        EXPECT_EQ(rng.GetRandSymbols()[2], ref.RandomRange(0, 9));
    }
}

TEST(RNG, EmptyStripsAndAMissingSourceAreHandled) {
    // With no source given the platform path still has to draw, and an empty strip has to answer
    // 0.
    RNG own(RNGType::PlatformRandom, Strips({{}, {3, 3}}), nullptr);
    RNG mt(RNGType::MersenneTwister, Strips({{}, {3, 3}}), nullptr);
    for (int i = 0; i < 20; ++i) {
        own.Refresh();
        mt.Refresh();
        EXPECT_EQ(own.GetRandSymbols()[0], 0);
        EXPECT_EQ(mt.GetRandSymbols()[0], 0);
        EXPECT_LT(own.GetRandSymbols()[1], 2);
        EXPECT_LT(mt.GetRandSymbols()[1], 2);
    }
    EXPECT_EQ(ReelData().Length(), 0);
}
