#pragma once
// The pay lines of a machine as window points: entry i of a line is the point of reel i it
// crosses, counted from the top (1 = top), 0 where it crosses none. Either the authored lines
// of the machine file or, with createAllPossibleLines, one line per combination of points.
#include <vector>

#include "engine/machine/MachineFile.h"

namespace Zorvan {

using LineRows = std::vector<int>;

// Every combination of one window point per reel (counts[i] points on reel i; a reel without
// points gets 0), as an odometer whose last reel turns fastest: line k + 1 is entry k.
std::vector<LineRows> AllPointCombinations(const std::vector<int>& counts);

// The machine's lines in number order (line k + 1 is entry k).
std::vector<LineRows> MachineLineRows(const MachineFile& machine);

// The window points of each reel, left to right.
std::vector<int> MachineReelRows(const MachineFile& machine);

} // namespace Zorvan
