#pragma once
// The payout report of a machine: how often each symbol shows on each reel, and what share
// of the stakes each pattern of the full pay table returns. It needs only the machine
// definition and the reel strips, so it works without a scene; the spin controller holds one
// as its machine and offers the same operations, forwarded to it.
#include <optional>
#include <string>
#include <vector>

#include "engine/machine/MachineDef.h"
#include "engine/payout/ClassExt.h"

namespace Zorvan {

// A table of report cells indexed [row][column]; row 0 is the header, column 0 the row label.
// Cells that nothing wrote stay empty (nullopt).
using ReportCell = std::optional<std::string>;
using ReportTable = std::vector<std::vector<ReportCell>>;

// Share of each symbol on a strip: entry k = (occurrences of id k) / (strip length), for
// symbolCount symbols; all 0 for an empty strip.
std::vector<float> SymbolFrequencies(const ReelData& strip, int symbolCount);

class SlotMachineReport : public SlotMachineDef {
public:
    SlotMachineReport() = default;
    SlotMachineReport(SlotMachineDef def, std::vector<ReelData> reels)
        : SlotMachineDef(std::move(def)), reelsData(std::move(reels)) {}

    // Symbol display names in id order (the id as text where a symbol has no image), after
    // an extra "any" when addAny is set; nothing for a machine without symbols.
    std::optional<std::vector<std::string>> GetIconNames(bool addAny) const;
    // (reels + 1) rows x (symbols + 1) columns: each reel's share of every symbol.
    ReportTable CreatePropabilityTable() const;
    // (full pay-table entries + 1) rows x (reels + 3) columns: every pattern, its pay and its
    // payout percentage. Rebuilds payTableFull first, and logs both totals.
    ReportTable CreatePayTable(float& sumPayOut, float& sumPayoutFreeSpins);

    // Writes the text of each value into row rowNumber from column beginColumn on; values
    // past the last column are dropped, and nothing is written to a row the table lacks.
    template <class T>
    static void SetRow(ReportTable& table, const std::vector<T>& values, int beginColumn, int rowNumber) {
        if (rowNumber < 0 || rowNumber >= static_cast<int>(table.size())) return;
        auto& row = table[rowNumber];
        for (size_t i = 0; i < values.size(); ++i) {
            const long column = static_cast<long>(beginColumn) + static_cast<long>(i);
            if (column < 0) continue;
            if (column >= static_cast<long>(row.size())) break;
            row[column] = CellText(values[i]);
        }
    }

    // The reel strips, left to right: the same lists the reels turn (shared, not copied).
    std::vector<ReelData> reelsData;

private:
    static std::string CellText(const std::string& v) { return v; }
    static std::string CellText(const char* v) { return v; }
    static std::string CellText(float v) { return FloatText(v); }
    static std::string CellText(double v) { return FloatText(v); }
    static std::string CellText(bool v) { return v ? "True" : "False"; }
    template <class T> static std::string CellText(const T& v) { return std::to_string(v); }
};

} // namespace Zorvan
