#pragma once
// The author's tuning loop done by the machine: strip symbol counts (and, when allowed, pay
// values on a printed pay table's steps) are changed one step at a time, each candidate
// judged by its exact full cycle, until the return (and the hit rate and volatility, when
// asked) meet their targets while every feature's trigger odds stay in their bands.
//
// Every candidate is the machine file's own text with its strips and pays replaced, read
// by the loader and evaluated by FastEval and the full cycle, so the figures of the file
// written are the figures found.
#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/machine/MachineText.h"
#include "engine/payout/FullCycle.h"

namespace Zorvan {

enum class Volatility { Low, Medium, High };
// Standard deviation of a paid spin's win, in total bets: low up to 3, medium 3 to 6, high
// from 6.
std::array<double, 2> VolatilityBand(Volatility v);

// Pays as printed pay tables have them: whole coins below 5, then multiples of 5 up to 50, of
// 10 up to 100, of 25 up to 250, of 50 up to 500, of 100 up to 1,000, and so on by ten.
int RoundPay(int pay);
// The next printed pay above (step +1) or below (step -1) `pay`, which is on the ladder; 1 at
// the bottom.
int NextPay(int pay, int step);

// The features whose odds the tuner holds in a band: wheel, free-spin triggers, mini, maxi,
// mega. Odds are "1 in N spins".
constexpr int kTuneFeatures = 5;
extern const std::array<const char*, kTuneFeatures> kTuneFeatureNames;
std::array<double, kTuneFeatures> FeatureProbabilities(const ExactFigures& f); // per spin; 0: never

struct TuneOptions {
    double rtp = 0;            // target return with every feature, percent
    std::optional<double> hit; // target hit rate, percent
    std::optional<Volatility> volatility;
    bool roundPays = false; // pays become printed ones and may move a step
    uint64_t seed = 1;
    int threads = 0;     // 0: every core; the figures do not depend on it
    int candidates = 16; // changes tried per step
    int maxSteps = 300;
    const std::atomic<bool>* cancel = nullptr; // set: stop with the best machine so far
};

// The tolerances of "reached": the return within 0.05 points, the hit rate within 1 point.
constexpr double kTuneRtpTolerance = 0.05;
constexpr double kTuneHitTolerance = 1.0;

struct TuneCandidate {
    MachineValues values;
    ExactFigures figures;
    double score = 0;     // distance from the targets (0: within them, with some margin)
    bool inBands = false; // every feature's odds in its band
    bool reached = false;
};

struct TuneStep {
    int step = 0;
    int tried = 0;      // candidates evaluated
    std::string change; // what the step changed, in the author's words ("" when nothing)
    const TuneCandidate* current = nullptr;
    double seconds = 0;
};

struct TuneResult {
    bool reached = false;
    bool cancelled = false;
    std::string reason; // why the target was not reached
    TuneCandidate start, best;
    std::string text; // the best machine file
    int steps = 0;
    double seconds = 0;
    std::array<std::optional<OddsBand>, kTuneFeatures> bands; // the bands held (1 in N)
};

// Tunes the machine file `text` (read as `label`, its paths in `dataDir`) under the cycle
// setup (line bet, wheel, player). Fails only when the file itself does not load or cannot
// be evaluated (std::invalid_argument with the reason); an unreachable target comes back as
// a result that is not reached, with its reason.
TuneResult TuneMachine(const std::string& text, const std::string& label, const std::string& dataDir,
                       const CycleSetup& setup, const TuneOptions& options,
                       const std::function<void(const TuneStep&)>& onStep = {});

} // namespace Zorvan
