// goldrift simulate MACHINE --spins N [--seed S] [--threads T] [--line-bet B] [--lines N]
// [--json]: plays N paid spins with the game's rules and reports what they returned.
#include <cstdio>
#include <filesystem>
#include <random>
#include <stdexcept>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "app/Commands.h"
#include "app/ProgressBar.h"
#include "engine/machine/MachineLines.h"
#include "engine/machine/MachineLoader.h"
#include "engine/payout/Simulator.h"

namespace Goldrift::App {

namespace {

using nlohmann::json;
using namespace Zorvan;

// The player settings of the game the machine belongs to (its data folder's game.json),
// or the defaults when there is none.
SlotPlayerSettings PlayerSettings(const MachineFile& machine) {
    const auto gameFile = std::filesystem::path(machine.dataDir) / "game.json";
    // A machine file may stand alone, so a missing game.json is silent, while one that exists but
    // fails to load is reported below. Either way the simulation goes on with default settings.
    if (!std::filesystem::exists(gameFile)) return {};
    auto game = LoadGameFile(gameFile.string(), machine.dataDir);
    if (!game.value) {
        std::fprintf(stderr, "%s: not used (it has errors); the player's defaults apply\n", gameFile.c_str());
        return {};
    }
    // Copies the settings out, as the loaded game goes away on return.
    return game.value->player;
}

// Carries the same figures as PrintResult, unrounded and under fixed keys. The seed is among them,
// so a run that drew its own can be repeated.
json ResultJson(const SimResult& r, const std::string& machine) {
    return {{"machine", machine},
            {"spins", r.spins},
            {"freeSpinsPlayed", r.freeSpinsPlayed},
            {"lines", r.lines},
            {"lineBet", r.lineBet},
            {"totalBet", r.totalBet},
            {"totalWon", r.totalWon},
            {"jackpotWon", r.jackPotWon},
            {"rtp", r.rtp},
            {"rtpBase", r.rtpBase},
            {"hitFrequency", r.hitFrequency},
            {"jackpots", {{"mini", r.jackPots[0]}, {"maxi", r.jackPots[1]}, {"mega", r.jackPots[2]}}},
            {"bigWins", r.bigWins},
            {"ci95", r.ci95},
            {"seed", r.seed},
            {"threads", r.threads},
            {"freeSpinCap", r.freeSpinCap},
            {"cappedChains", r.cappedChains},
            {"seconds", r.seconds},
            {"spinsPerSecond", r.spinsPerSecond}};
}

void PrintResult(const SimResult& r, const std::string& machine) {
    auto row = [](const char* label, const std::string& value) { std::printf("  %-22s %s\n", label, value.c_str()); };
    std::printf("%s: %llu paid spins, %d lines x line bet %d\n", machine.c_str(),
                static_cast<unsigned long long>(r.spins), r.lines, r.lineBet);
    row("free spins played", fmt::format("{}", r.freeSpinsPlayed));
    row("total bet", fmt::format("{}", r.totalBet));
    row("total won", fmt::format("{} (jackpots {})", r.totalWon, r.jackPotWon));
    // The second number is the half-width of the interval: 95.0 +- 0.4 stands for 94.6 to 95.4.
    row("rtp", fmt::format("{:.4f} % +- {:.4f} (95% confidence)", r.rtp, r.ci95));
    row("rtp without jackpots", fmt::format("{:.4f} %", r.rtpBase));
    row("hit frequency", fmt::format("{:.4f} % of all spins", r.hitFrequency));
    row("jackpots", fmt::format("mini {}, maxi {}, mega {}", r.jackPots[0], r.jackPots[1], r.jackPots[2]));
    row("big wins", fmt::format("{}", r.bigWins));
    row("free-spin chains capped", fmt::format("{} (a chain ends after {} free spins)", r.cappedChains, r.freeSpinCap));
    row("seed", fmt::format("{}", r.seed));
    row("threads", fmt::format("{}", r.threads));
    row("speed", fmt::format("{:.0f} paid spins/s ({:.2f} s)", r.spinsPerSecond, r.seconds));
}

} // namespace

// Returns 1 when the machine cannot be loaded or the simulation throws, and 2 when an option is
// out of range, so scripts can tell the two apart.
int Simulate(const SimulateArgs& args) {
    auto loaded = LoadMachineFile(args.machine);
    for (const auto& e : loaded.report.errors) std::fprintf(stderr, "%s\n", e.ToString().c_str());
    if (!loaded.value) return 1;
    const MachineFile& machine = *loaded.value;

    SimOptions options;
    options.player = PlayerSettings(machine);
    // Comes before the option checks because the line bet is measured against maxLineBet from
    // these settings.
    options.player.Validate();
    // The upper limit for --lines. With 20 lines, 1 to 20 are accepted and 21 is refused; 0 passes
    // too and stands for all of them.
    const int lineCount = static_cast<int>(MachineLineRows(machine).size());
    std::string problem;
    // The first option that fails is the one reported. Spins are unsigned, so this test catches
    // exactly 0.
    if (args.spins < 1)
        problem = "--spins: at least 1 paid spin";
    else if (args.threads < 1)
        problem = "--threads: at least 1";
    else if (args.lineBet < 1 || args.lineBet > options.player.maxLineBet)
        problem = fmt::format("--line-bet {}: the line bet is 1 to {}", args.lineBet, options.player.maxLineBet);
    else if (args.lines < 0 || args.lines > lineCount)
        problem = fmt::format("--lines {}: the machine has lines 1 to {}", args.lines, lineCount);
    if (!problem.empty()) {
        std::fprintf(stderr, "goldrift simulate: %s\n", problem.c_str());
        return 2;
    }
    options.spins = args.spins;
    // An explicit seed of 0 is honoured, since the optional tells it from no seed at all.
    // Otherwise a fresh one is drawn for each run.
    options.seed = args.seed ? *args.seed : std::random_device{}();
    options.threads = args.threads;
    options.lineBet = args.lineBet;

    SimResult result;
    try {
        // The line choice goes into the evaluator's setup, whereas the line bet travels in the
        // options.
        FastEval eval(EvalSetup::FromMachine(machine, args.lines));
        ProgressBar bar("simulating");
        // The three arguments select the simulator's function, not the command of the same name
        // around it. The bar is passed by reference because it cannot be copied, and it is erased
        // at the end of the try block, ahead of any result or error text.
        result = Simulate(eval, options, std::ref(bar));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s: %s\n", args.machine.c_str(), e.what());
        return 1;
    }
    // Reached after a complete run, so stdout holds either a whole result or nothing.
    if (args.json)
        std::printf("%s\n", ResultJson(result, machine.name).dump(2).c_str());
    else
        PrintResult(result, machine.name);
    return 0;
}

} // namespace Goldrift::App
