#pragma once
// The par sheet of a machine as one self-contained HTML page: the symbols from their art,
// the strips with symbol counts, the pay table, the lines as small grids, the return feature
// by feature (exact and simulated), the figures, the win distribution as a bar chart and the
// simulated return converging inside its 95% band. Pictures are inline SVG written here; the
// page loads nothing and runs no script.
#include <optional>
#include <string>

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
};

std::string ParSheetHtml(const ParSheetInput& in);

} // namespace Goldrift::App
