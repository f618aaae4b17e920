// The tuner on a small machine: what it finds is what the file it writes returns, the
// feature odds stay in their bands, a target out of reach is refused with its reason, and
// a seed gives one file.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>

#include "engine/machine/MachineLoader.h"
#include "engine/payout/Tuner.h"

namespace {

using namespace Zorvan;

const std::string kFile = std::string(GOLDRIFT_SOURCE_DIR) + "/tests/engine/payout/tune_machine.json";

// Gives the file's text unchanged, which the tests that edit it or compare it whole rely on. A
// file that cannot be opened gives an empty string.
std::string Text() {
    std::ifstream in(kFile);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Loads the text once just to read the wheel's prizes, so that the tuner counts the same wheel as
// FiguresOf does later. A text that does not load leaves the setup as it is and goes on to
// TuneMachine, which has to report the error. The thread count is always 2, whatever the caller
// put in its options.
TuneResult Tune(const std::string& text, TuneOptions o) {
    CycleSetup setup;
    const auto loaded = LoadMachineText(text, "tune.json", "/nonexistent", {.artMayBeMissing = true});
    if (loaded.value) setup.wheel = WheelPrizes::Of(*loaded.value);
    o.threads = 2;
    return TuneMachine(text, "tune.json", "/nonexistent", setup, o);
}

// Measures a tuned text independently of the tuner: loads it afresh and runs the full cycle with
// the wheel prizes read from that same text.
ExactFigures FiguresOf(const std::string& text) {
    const auto loaded = LoadMachineText(text, "tuned.json", "/nonexistent", {.artMayBeMissing = true});
    EXPECT_TRUE(loaded.value) << (loaded.report.errors.empty() ? "" : loaded.report.errors[0].ToString());
    if (!loaded.value) return {};
    CycleSetup setup;
    setup.wheel = WheelPrizes::Of(*loaded.value);
    return RunFullCycle(FastEval(EvalSetup::FromMachine(*loaded.value)), 3, setup);
}

TEST(TunePays, RoundToThePrintedLadderAndStepAlongIt) {
    struct Case {
        int pay, rounded, up, down;
    };
    for (const Case& c :
         {Case{1, 1, 2, 1}, Case{3, 3, 4, 2}, Case{6, 5, 10, 4}, Case{8, 10, 15, 5}, Case{22, 20, 25, 15},
          Case{71, 70, 80, 60}, Case{107, 100, 125, 90}, Case{113, 125, 150, 100}, Case{333, 350, 400, 300},
          Case{740, 700, 800, 600}, Case{1180, 1250, 1500, 1000}, Case{9999, 10000, 12500, 9000}}) {
        // The nearest step wins: 107 lies closer to 100 than to 125, while 113 is past their
        // midpoint of 112.5 and goes up.
        EXPECT_EQ(RoundPay(c.pay), c.rounded) << c.pay;
        // Steps start from the rounded pay, not the raw one. Stepping down from 1 stays at 1, so a
        // pay never steps to zero.
        EXPECT_EQ(NextPay(c.rounded, 1), c.up) << c.pay;
        EXPECT_EQ(NextPay(c.rounded, -1), c.down) << c.pay;
    }
    EXPECT_EQ(RoundPay(0), 0);
}

TEST(Tuner, ReachesATargetWithTheFiguresOfTheFileItWrites) {
    TuneOptions o;
    o.rtp = 75;
    o.seed = 3;
    const TuneResult r = Tune(Text(), o);
    ASSERT_TRUE(r.reached) << r.reason;
    EXPECT_NEAR(*r.best.figures.returnTotal, 75, kTuneRtpTolerance);
    const ExactFigures again = FiguresOf(r.text);
    // Equality without a tolerance, because a full cycle has no sampling noise: the written text
    // must give the very figures the tuner reported.
    EXPECT_EQ(*again.returnTotal, *r.best.figures.returnTotal);
    EXPECT_EQ(again.hitFrequency, r.best.figures.hitFrequency);
    // Only strips changed, each as long as before; the pays are kept.
    const auto before = *ReadMachineValues(Text()), after = *ReadMachineValues(r.text);
    EXPECT_EQ(after.pays, before.pays);
    for (size_t i = 0; i < before.strips.size(); ++i) EXPECT_EQ(after.strips[i].size(), before.strips[i].size());
    EXPECT_NE(after.strips, before.strips);
    // The wheel and the free spins within 30% of the start's odds.
    const auto p0 = FeatureProbabilities(r.start.figures), p = FeatureProbabilities(again);
    for (int k : {0, 1}) {
        // For example, a start at 1 in 200 may end anywhere from about 1 in 286 to 1 in 154.
        EXPECT_GE(p[k], 0.7 * p0[k]) << kTuneFeatureNames[k];
        EXPECT_LE(p[k], 1.3 * p0[k]) << kTuneFeatureNames[k];
    }
}

TEST(Tuner, MeetsAHitRateAndKeepsTheBandsTheFileStates) {
    std::string text = Text();
    // The last brace closes the root object, so the new member goes in just before it, with a
    // comma to follow the members already there.
    text.insert(text.rfind('}'), R"(, "featureOdds": { "wheel": [180, 230] })");
    TuneOptions o;
    o.rtp = 70;
    o.hit = 41;
    const TuneResult r = Tune(text, o);
    ASSERT_TRUE(r.reached) << r.reason;
    const ExactFigures f = FiguresOf(r.text);
    EXPECT_NEAR(*f.returnTotal, 70, kTuneRtpTolerance);
    EXPECT_NEAR(f.hitFrequency, 41, kTuneHitTolerance);
    // The band counts spins per wheel, hence the inverted probability.
    EXPECT_GE(1 / f.wheelProbability, 180);
    EXPECT_LE(1 / f.wheelProbability, 230);
    // Searched for with its exact spacing, so the tuner must keep this part of the text as it was
    // written.
    EXPECT_NE(r.text.find(R"("featureOdds": { "wheel": [180, 230] })"), std::string::npos);
}

TEST(Tuner, RoundsThePaysAndMayMoveThem) {
    TuneOptions o;
    o.rtp = 80;
    o.roundPays = true;
    const TuneResult r = Tune(Text(), o);
    ASSERT_TRUE(r.reached) << r.reason;
    const auto values = ReadMachineValues(r.text);
    ASSERT_TRUE(values);
    // A pay is on the ladder exactly when rounding leaves it alone: 125 passes, 113 would turn
    // into 125.
    for (int pay : values->pays) EXPECT_EQ(RoundPay(pay), pay);
    EXPECT_NEAR(*FiguresOf(r.text).returnTotal, 80, kTuneRtpTolerance);
}

TEST(Tuner, RefusesATargetOutOfReachSayingWhy) {
    struct Case {
        double rtp;
        std::optional<Volatility> volatility;
        const char* says;
    };
    // The first case fails on the return itself, the second on the spread of the pays.
    for (const Case& c :
         {Case{400, {}, "the closest machine found returns"}, Case{70, Volatility::High, "deviation"}}) {
        TuneOptions o;
        o.rtp = c.rtp;
        o.volatility = c.volatility;
        const TuneResult r = Tune(Text(), o);
        EXPECT_FALSE(r.reached);
        // A refusal is not a cancelled run, and the two flags let a caller tell them apart.
        EXPECT_FALSE(r.cancelled);
        EXPECT_NE(r.reason.find(c.says), std::string::npos) << r.reason;
    }
}

TEST(Tuner, TheSameSeedGivesTheSameFileOnAnyNumberOfThreads) {
    TuneOptions o;
    o.rtp = 72;
    o.seed = 9;
    const TuneResult a = Tune(Text(), o);
    o.threads = 1;
    CycleSetup setup;
    setup.wheel.coins = {10, 20, 50};
    // Called directly because Tune would set the threads back to 2. The wheel is therefore filled
    // in by hand, and prizes other than the file's could lead the search elsewhere.
    const TuneResult b = TuneMachine(Text(), "tune.json", "/nonexistent", setup, o);
    EXPECT_EQ(a.text, b.text);
    // Equal step counts show that the search itself ran alike, not just that it ended in the same
    // place.
    EXPECT_EQ(a.steps, b.steps);
}

TEST(Tuner, StoppedAtOnceKeepsTheStart) {
    // Set before the run starts, so the outcome does not depend on timing. The options hold only a
    // pointer, so the flag must outlive the call.
    std::atomic<bool> stop{true};
    TuneOptions o;
    o.rtp = 90;
    o.cancel = &stop;
    const TuneResult r = Tune(Text(), o);
    EXPECT_TRUE(r.cancelled);
    EXPECT_FALSE(r.reached);
    EXPECT_EQ(r.text, Text());
}

TEST(Tuner, AFileThatDoesNotLoadIsAnError) {
    TuneOptions o;
    o.rtp = 90;
    // Valid JSON, but with no reels or pays to tune: this is thrown, unlike a missed target, which
    // comes back as a result with a reason.
    EXPECT_THROW(Tune(R"({"reels": [], "payTable": []})", o), std::invalid_argument);
}

} // namespace
