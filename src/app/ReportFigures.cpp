/*
 * Turns the exact figures of a full cycle into rows and words for the report's outputs.
 * CompareFigures pairs the figures of two machines under fixed keys, labels and units, and
 * FigureText later picks its number of decimals from that unit. A figure that does not exist
 * travels as an empty optional and is printed as "-", so it is not mistaken for zero.
 */
#include "app/ReportFigures.h"

#include <fmt/format.h>

namespace Goldrift::App {

using namespace Zorvan;

// The number of lines is derived from the bets: a total bet of 100 at 5 a line gives 20 lines. A
// line bet of 0 gives 0 lines instead of a division by zero.
BetReturn BetReturnOf(const ExactFigures& f) {
    return {f.lineBet > 0 ? f.totalBet / f.lineBet : 0, f.lineBet, f.totalBet, f.returnTotal, f.features};
}

namespace {

// A probability of 0.004 becomes 1 in 250; zero has no odds, which also avoids dividing by it.
std::optional<double> OddsOf(double p) { return p > 0 ? std::optional<double>(1.0 / p) : std::nullopt; }

} // namespace

std::vector<ComparedFigure> CompareFigures(const ExactFigures& a, const ExactFigures& b) {
    std::vector<ComparedFigure> rows;
    auto add = [&](const char* key, const char* label, const char* unit, std::optional<double> x,
                   std::optional<double> y) {
        rows.push_back({key, label, unit, x, y});
    };
    add("return", "return, every feature", "%", a.returnTotal, b.returnTotal);
    add("lines", "lines", "%", a.features.lines, b.features.lines);
    add("scatters", "scatters", "%", a.features.scatters, b.features.scatters);
    add("wheel", "fortune wheel", "%", a.features.wheel, b.features.wheel);
    const char* tiers[3] = {"mini", "maxi", "mega"};
    const char* tierLabels[3] = {"jackpot mini", "jackpot maxi", "jackpot mega"};
    // The names above follow the index order of the jackPots array, so the two must change
    // together.
    for (int i = 0; i < 3; ++i) add(tiers[i], tierLabels[i], "%", a.features.jackPots[i], b.features.jackPots[i]);
    add("freeSpins", "free spins", "%", a.features.freeSpins, b.features.freeSpins);
    add("levelRewardCoinsPerSpin", "level rewards per paid spin", "coins", a.features.levelRewardCoins,
        b.features.levelRewardCoins);
    add("hitFrequency", "hit rate", "%", a.hitFrequency, b.hitFrequency);
    add("standardDeviation", "standard deviation", "total bets", a.standardDeviation, b.standardDeviation);
    add("maxWin", "max win", "total bets", a.maxWin, b.maxWin);
    // This figure is already in the form "1 in N", so it is not inverted; only a value of 0 or
    // less is turned into none.
    add("maxWinOdds", "max win, 1 in", "spins", a.maxWinOdds > 0 ? std::optional(a.maxWinOdds) : std::nullopt,
        b.maxWinOdds > 0 ? std::optional(b.maxWinOdds) : std::nullopt);
    add("wheelOdds", "fortune wheel, 1 in", "spins", OddsOf(a.wheelProbability), OddsOf(b.wheelProbability));
    const char* oddsKeys[3] = {"miniOdds", "maxiOdds", "megaOdds"};
    const char* oddsLabels[3] = {"jackpot mini, 1 in", "jackpot maxi, 1 in", "jackpot mega, 1 in"};
    for (int i = 0; i < 3; ++i)
        add(oddsKeys[i], oddsLabels[i], "spins", OddsOf(a.jackPotProbability[i]), OddsOf(b.jackPotProbability[i]));
    add("freeSpinsOdds", "free-spin triggers, 1 in", "spins", a.spinsPerFreeSpinTrigger, b.spinsPerFreeSpinTrigger);
    return rows;
}

std::string EventWords(std::string_view hook) {
    if (hook == "StartFortuneWheel") return "wheel";
    if (hook == "Scatter_3") return "level up";
    if (hook == "Scatter_5") return "level up and fanfare";
    if (hook == "Bonus5") return "bonus 5 (logged only)";
    if (hook == "LineEventAAA") return "AAA (logged only)";
    return std::string(hook);
}

std::string FigureText(const ComparedFigure& f, const std::optional<double>& v, bool withSign) {
    if (!v) return "-";
    const int decimals = f.unit == "spins" ? 1 : 4;
    return withSign ? fmt::format("{:+.{}f}", *v, decimals) : fmt::format("{:.{}f}", *v, decimals);
}

// The # keeps trailing zeros, so 0.5 gives "0.5000"; without the test, zero would come out as
// "0.000".
std::string Share(double v) { return v == 0 ? std::string("0") : fmt::format("{:#.4g}", v); }

} // namespace Goldrift::App
