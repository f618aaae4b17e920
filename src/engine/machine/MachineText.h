#pragma once
// Changes of a machine file's strips and pays made in its text, so that everything else of
// the file (key order, spacing, comments of layout) stays as its author wrote it.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Zorvan {

struct MachineValues {
    std::vector<std::vector<int>> strips; // reels[i].symbOrder
    std::vector<int> pays;                // payTable[j].pay (0 where the entry has none)
    bool operator==(const MachineValues&) const = default;
};

// The strips and pays the text holds; none when it is no machine file of that shape.
std::optional<MachineValues> ReadMachineValues(std::string_view text);

// The text with reels[i].symbOrder and payTable[j].pay replaced by `values` (one array on
// one line, as the shipped files write strips). An entry without "pay" gets one after its
// "line" when its new pay is not 0. None when the text is not a machine file of that shape
// (as many reels and entries as `values`).
std::optional<std::string> WriteMachineValues(std::string_view text, const MachineValues& values);

} // namespace Zorvan
