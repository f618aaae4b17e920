#pragma once
// What the report's outputs (text, JSON, the par sheet page and spreadsheet) share beyond
// the full cycle's figures: the return at each bet the player can choose, two machines'
// figures side by side, and the words an author uses for a pay-table event.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/payout/FullCycle.h"

namespace Goldrift::App {

// The exact return with `lines` lines in play at `lineBet` coins a line.
struct BetReturn {
    int lines = 0;
    int lineBet = 1;
    int totalBet = 0;
    std::optional<double> returnTotal; // none when free spins never end
    Zorvan::FeatureReturn features;
};

BetReturn BetReturnOf(const Zorvan::ExactFigures& f);

// One figure of two machines. Odds are "1 in N spins" (none: never); the difference is
// new - old when both have the figure.
struct ComparedFigure {
    std::string key;   // for programs: "return", "lines", "hitFrequency", "wheelOdds", ...
    std::string label; // for people
    std::string unit;  // "%", "total bets", "coins", "spins"
    std::optional<double> before, after;
    std::optional<double> Difference() const {
        return before && after ? std::optional<double>(*after - *before) : std::nullopt;
    }
};

// The return by feature, hit rate, deviation, max win and its odds, and each feature's odds.
std::vector<ComparedFigure> CompareFigures(const Zorvan::ExactFigures& before, const Zorvan::ExactFigures& after);

// A scene hook named in a machine file as the author reads it ("wheel", "level up"); an
// unknown name as it is.
std::string EventWords(std::string_view hook);

// A compared figure ("-" when there is none): odds in spins with one decimal, the rest with
// four; the difference with its sign.
std::string FigureText(const ComparedFigure& f, const std::optional<double>& v, bool withSign = false);

// A share or a probability with a fixed number of significant digits ("0.1212", "0.03333",
// "0" for none).
std::string Share(double v);

} // namespace Goldrift::App
