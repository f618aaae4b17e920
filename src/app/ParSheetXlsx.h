#pragma once
// The par sheet as a spreadsheet (report --xlsx) that recalculates: the strips' symbol
// counts and the pays are plain cells, and each pay-table row's probability and return are
// formulas over them, written with their values as this build worked them out. The feature
// table (exact and simulated), the figures, the return at each bet, the win distribution and
// a comparison, when there is one, follow as values. Built with libxlsxwriter
// (GOLDRIFT_XLSX).
#include <string>

#include "app/ParSheet.h"

namespace Goldrift::App {

// Writes the workbook to `file`; the problem, or "" when it was written.
std::string WriteParSheetXlsx(const ParSheetInput& in, const std::string& file);

} // namespace Goldrift::App
