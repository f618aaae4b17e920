#pragma once
// Small machines written out in a test, the shipped machine files, and running the
// goldrift executable.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <sys/wait.h>
#include <vector>

#include "engine/machine/MachineLoader.h"
#include "engine/payout/FastEval.h"
#include "support/PayTableEntries.h"

namespace toolstest {

using namespace Zorvan;

using testsupport::Entry;
using testsupport::Scatter;

// A machine kept whole in the test: definition, settings, strips, window and lines.
struct TinyMachine {
    SlotMachineDef def;
    SlotControllerSettings settings;
    std::vector<std::vector<int>> strips;
    std::vector<int> rows;
    std::vector<LineRows> lines;

    // Symbols named s0, s1, ...; all may be replaced by the wild.
    explicit TinyMachine(int symbols) {
        for (int i = 0; i < symbols; ++i)
            def.slotIcons.emplace_back(SpriteRef{"art/s" + std::to_string(i) + ".svg", "s" + std::to_string(i)},
                                       SpriteRef{});
    }

    // The setup over this machine (which must outlive it); builds the full pay table.
    EvalSetup Setup() {
        def.BuildFullPayTable();
        EvalSetup s;
        s.def = &def;
        s.settings = settings;
        for (const auto& strip : strips) s.strips.emplace_back(std::make_shared<std::vector<int>>(strip));
        s.reelRows = rows;
        s.lines = lines;
        return s;
    }
};

// Three reels of several rows, lines that skip reels, wilds, multipliers, scatters, free spins
// and three jackpot tiers counting `jackPotSymbol` (-1: the most frequent symbol).
inline TinyMachine ThreeReels(int jackPotSymbol) {
    TinyMachine m(6);
    m.def.useWild = true;
    m.def.wild_id = 4;
    m.def.useScatter = true;
    m.def.scatter_id = 5;
    m.def.jp_symbol_id = jackPotSymbol;
    m.def.payTable = {Entry({0, 0, 0}, 20), Entry({0, 0, -1}, 4, 0, 2), Entry({1, 1, 1}, 12, 2),   Entry({2, 2, 2}, 8),
                      Entry({3, 3, 3}, 5),  Entry({-1, 3, 3}, 1),       Entry({4, 4, 4}, 50, 0, 3)};
    m.def.scatterPayTable = {Scatter(2, 1), Scatter(3, 10, 5), Scatter(4, 50, 10, 2)};
    m.strips = {{0, 1, 2, 3, 5, 0, 4, 3, 2}, {3, 0, 5, 1, 1, 2, 4, 0, 3, 3, 2}, {0, 2, 5, 4, 1, 3, 3, 0, 1, 2}};
    m.rows = {3, 2, 3};
    m.lines = {{1, 1, 1}, {2, 2, 2}, {3, 2, 3}, {1, 2, 3}, {0, 1, 2}, {2, 1, 0}, {1, 1, 1}};
    m.settings.useMiniJacPot = m.settings.useMaxiJacPot = m.settings.useMegaJacPot = true;
    m.settings.miniJackPotCount = 3;
    m.settings.maxiJackPotCount = 4;
    m.settings.megaJackPotCount = 5;
    return m;
}

// Every combination of stops of `setup`, the last reel turning fastest.
template <class F> void ForEveryCombination(const EvalSetup& setup, F&& visit) {
    std::vector<int> stops(setup.strips.size(), 0);
    while (true) {
        visit(stops);
        int d = static_cast<int>(stops.size()) - 1;
        while (d >= 0 && ++stops[d] == setup.strips[d].Length()) stops[d--] = 0;
        if (d < 0) return;
    }
}

// What the rule book finds in the window the stops show, every line of the setup in play.
inline SpinResult RuleBook(const EvalSetup& setup, const std::vector<int>& stops) {
    return EvaluateWindow(setup, SpinWindow::AtStops(setup, stops),
                          LineSelection::All(static_cast<int>(setup.lines.size())));
}

inline std::string FileName(const ::testing::TestParamInfo<std::string>& info) {
    return std::filesystem::path(info.param).stem().string();
}

struct RunResult {
    int exitCode = -1;
    std::string out;
};

// Runs the goldrift executable with `args` (stderr discarded) and returns its stdout.
inline RunResult RunGoldrift(const std::string& args) {
    RunResult r;
    const std::string command = std::string(GOLDRIFT_EXE) + " " + args + " 2>/dev/null";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return r;
    std::array<char, 4096> buf{};
    size_t n = 0;
    while ((n = fread(buf.data(), 1, buf.size(), pipe)) > 0) r.out.append(buf.data(), n);
    const int status = pclose(pipe);
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

} // namespace toolstest
