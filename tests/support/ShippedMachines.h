#pragma once
// The machine files the game ships with (data/machines/*.json), for tests that run on each.
#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace testsupport {

inline std::filesystem::path MachinesDir() { return std::filesystem::path(GOLDRIFT_SOURCE_DIR) / "data" / "machines"; }

// Full paths, sorted, so parameterised tests keep a stable order and names.
inline std::vector<std::string> ShippedMachinePaths() {
    std::vector<std::string> files;
    for (const auto& e : std::filesystem::directory_iterator(MachinesDir()))
        if (e.path().extension() == ".json") files.push_back(e.path().string());
    std::sort(files.begin(), files.end());
    return files;
}

} // namespace testsupport
