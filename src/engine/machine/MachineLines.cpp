/*
 * Supplies a machine's pay lines, either the authored ones or every combination of window points
 * built from the rows of its reels.
 */
#include "engine/machine/MachineLines.h"

namespace Zorvan {

std::vector<LineRows> AllPointCombinations(const std::vector<int>& counts) {
    std::vector<LineRows> combos;
    LineRows current(counts.size());
    for (size_t i = 0; i < counts.size(); ++i) current[i] = counts[i] > 0 ? 1 : 0;
    while (true) {
        combos.push_back(current);
        // Finds the rightmost reel that can still advance; a reel at 0 is passed over. Counts {2,
        // 0, 2} give {1, 0, 1}, {1, 0, 2}, {2, 0, 1}, {2, 0, 2}.
        int i = static_cast<int>(counts.size()) - 1;
        while (i >= 0 && !(current[i] >= 1 && current[i] < counts[i])) --i;
        if (i < 0) return combos;
        ++current[i];
        for (size_t j = i + 1; j < counts.size(); ++j)
            if (current[j] > 0) current[j] = 1;
    }
}

std::vector<int> MachineReelRows(const MachineFile& machine) {
    std::vector<int> rows;
    rows.reserve(machine.reels.size());
    for (const auto& reel : machine.reels) rows.push_back(reel.rows);
    return rows;
}

std::vector<LineRows> MachineLineRows(const MachineFile& machine) {
    if (machine.createAllPossibleLines) return AllPointCombinations(MachineReelRows(machine));
    return machine.lines;
}

} // namespace Zorvan
