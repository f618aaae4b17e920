// Checking a machine with a large pay table: Frost & Gems (4x5, 1,024 ways) with 4,800
// entries of 3, 4 and 5 symbols in place of its own table, read from text as `goldrift
// validate` reads a file. BM_LoadAndCheck is the loader and validator (reading, every check,
// the full pay table with its wild variants); BM_ValidateCommand adds the free-spins warning
// that the command computes from the machine's evaluation tables.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/machine/MachineLoader.h"
#include "engine/payout/FastEval.h"

using namespace Zorvan;

namespace {

const std::string kData = std::string(GOLDRIFT_SOURCE_DIR) + "/data";

// Frost & Gems with `entries` distinct patterns over its eight plain symbols, fixed by a seed.
std::string LargeTable(size_t entries) {
    std::ifstream in(kData + "/machines/frost.json");
    std::stringstream text;
    text << in.rdbuf();
    nlohmann::json m = nlohmann::json::parse(text.str());
    std::set<std::vector<int>> patterns;
    uint64_t state = 20270101;
    auto next = [&](uint64_t bound) {
        state = state * 6364136223846793005ULL + 1442695040888963407ULL;
        return static_cast<int>((state >> 33) % bound);
    };
    nlohmann::json table = nlohmann::json::array();
    while (patterns.size() < entries) {
        const int length = 3 + next(3);
        std::vector<int> line(5, -1);
        for (int i = 0; i < length; ++i) line[i] = next(8);
        if (!patterns.insert(line).second) continue;
        table.push_back({{"line", line}, {"pay", 1 + next(50)}});
    }
    m["payTable"] = table;
    return m.dump();
}

void BM_LoadAndCheck(benchmark::State& state) {
    const std::string text = LargeTable(static_cast<size_t>(state.range(0)));
    for (auto _ : state) {
        auto loaded = LoadMachineText(text, "large.json", kData);
        if (!loaded.value) state.SkipWithError("the large machine does not load");
        benchmark::DoNotOptimize(loaded);
    }
}
BENCHMARK(BM_LoadAndCheck)->Arg(4800)->Unit(benchmark::kMillisecond);

void BM_ValidateCommand(benchmark::State& state) {
    const std::string text = LargeTable(static_cast<size_t>(state.range(0)));
    for (auto _ : state) {
        auto loaded = LoadMachineText(text, "large.json", kData);
        if (!loaded.value) {
            state.SkipWithError("the large machine does not load");
            break;
        }
        benchmark::DoNotOptimize(EndlessFreeSpinsWarning(*loaded.value, SlotPlayerSettings{}.maxLineBet));
    }
}
BENCHMARK(BM_ValidateCommand)->Arg(4800)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

BENCHMARK_MAIN();
