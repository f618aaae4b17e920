#pragma once
// The par sheet of a machine as one self-contained HTML page: the symbols from their art,
// the strips with symbol counts, the pay table, the lines as small grids, the return feature
// by feature (exact and simulated), the figures, the win distribution as a bar chart and the
// simulated return converging inside its 95% band, the return at each bet and, when asked,
// the figures of an older machine beside these. Pictures are inline SVG written here; the
// page loads nothing and runs no script.
#include <optional>
#include <string>

#include "app/ReportFigures.h"
#include "engine/machine/MachineFile.h"
#include "engine/payout/FullCycle.h"
#include "engine/payout/PayoutReport.h"
#include "engine/payout/Simulator.h"

namespace Goldrift::App {

struct ParSheetInput {
    const Zorvan::MachineFile* machine = nullptr;
    const Zorvan::ReportTable* payTable = nullptr;
    const Zorvan::ExactFigures* exact = nullptr;
    const Zorvan::SimResult* simulated = nullptr;
    const std::vector<BetReturn>* atEachBet = nullptr;       // all lines, every offered line bet
    const std::vector<BetReturn>* atEachLineCount = nullptr; // each number of lines at the first bet
    const std::vector<ComparedFigure>* compared = nullptr;   // against an older machine
    std::string compareWith;                                 // that machine's file
};

std::string ParSheetHtml(const ParSheetInput& in);

} // namespace Goldrift::App
