// goldrift simulate MACHINE --spins N [--seed S] [--threads T] [--line-bet B] [--lines N]
// [--ci W] [--data DIR] [--json]: plays N paid spins with the game's rules (or until the 95%
// interval of the return is narrower than W points) and reports what they returned, feature
// by feature. Ctrl-C stops it with the chunks played so far.
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <random>
#include <stdexcept>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "app/Commands.h"
#include "app/Processes.h"
#include "app/ProgressBar.h"
#include "app/ToolsOutput.h"
#include "engine/machine/MachineLines.h"
#include "engine/machine/MachineLoader.h"
#include "engine/payout/Simulator.h"

namespace Goldrift::App {

namespace {

using nlohmann::json;
using namespace Zorvan;

// Builds the --json report as one object. The default nlohmann object sorts its keys, so the order
// written here does not show in the output. A run without a free-spin trigger gives null for
// spinsPerFreeSpinTrigger instead of a made-up number, and jackPots is read by index: 0 mini, 1
// maxi, 2 mega.
json ResultJson(const SimResult& r, const std::string& machine, int processes) {
    json trace = json::array();
    // Each inner list of name and value pairs becomes a JSON object, so the trace is an array of
    // objects, empty when the result has no points.
    for (const SimPoint& p : r.trace) trace.push_back({{"spins", p.spins}, {"rtp", p.rtp}, {"ci95", p.ci95}});
    return {{"machine", machine},
            {"features", FeaturesJson(r.features)},
            {"wheels", r.wheels},
            {"standardDeviation", r.standardDeviation},
            {"maxWin", r.maxWin},
            {"maxWinCount", r.maxWinCount},
            {"spinsPerFreeSpinTrigger", r.spinsPerFreeSpinTrigger ? json(*r.spinsPerFreeSpinTrigger) : json(nullptr)},
            {"chunks", r.chunks},
            {"chunkSpins", kSimChunk},
            {"reachedTarget", r.reachedTarget},
            {"cancelled", r.cancelled},
            {"trace", std::move(trace)},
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
            {"processes", processes},
            {"freeSpinCap", r.freeSpinCap},
            {"cappedChains", r.cappedChains},
            {"seconds", r.seconds},
            {"spinsPerSecond", r.spinsPerSecond}};
}

// The text twin of ResultJson: a heading line, then one row per figure. The settings are needed
// only to tell which jackpots the machine has switched on, and ciTarget only to say whether the
// asked interval was reached.
void PrintResult(const SimResult& r, const std::string& machine, const SlotControllerSettings& settings,
                 double ciTarget, int processes) {
    // Labels are padded to 22 columns; a longer one is not cut but pushes its value to the right.
    auto row = [](const char* label, const std::string& value) { std::printf("  %-22s %s\n", label, value.c_str()); };
    std::printf("%s: %llu paid spins, %d lines x line bet %d\n", machine.c_str(),
                static_cast<unsigned long long>(r.spins), r.lines, r.lineBet);
    row("free spins played", fmt::format("{}", r.freeSpinsPlayed));
    row("total bet", fmt::format("{}", r.totalBet));
    row("total won", fmt::format("{} (jackpots {})", r.totalWon, r.jackPotWon));
    row("rtp", fmt::format("{:.4f} % +- {:.4f} (95% confidence)", r.rtp, r.ci95));
    row("rtp without jackpots", fmt::format("{:.4f} %", r.rtpBase));
    // A target of 0 means none was asked for, so the row is left out.
    if (ciTarget > 0)
        row("interval target", fmt::format("+- {:.4f}: {}", ciTarget, r.reachedTarget ? "reached" : "not reached"));
    if (r.cancelled) row("stopped", "interrupted: the figures are those of the spins played");
    // Same order as r.jackPots: mini, maxi, mega.
    const bool on[3] = {settings.useMiniJacPot, settings.useMaxiJacPot, settings.useMegaJacPot};
    PrintFeatures(r.features, on, fmt::format(" +- {:.4f}", r.ci95));
    row("standard deviation", fmt::format("{:.4f} total bets (a paid spin with its free spins)", r.standardDeviation));
    row("max win", fmt::format("{:g} total bets ({} times)", r.maxWin, r.maxWinCount));
    row("fortune wheel spins", fmt::format("{}", r.wheels));
    row("free-spin triggers",
        r.spinsPerFreeSpinTrigger ? fmt::format("1 in {:.1f} spins", *r.spinsPerFreeSpinTrigger) : std::string("none"));
    row("hit frequency", fmt::format("{:.4f} % of all spins", r.hitFrequency));
    row("jackpots", fmt::format("mini {}, maxi {}, mega {}", r.jackPots[0], r.jackPots[1], r.jackPots[2]));
    row("big wins", fmt::format("{}", r.bigWins));
    row("free-spin chains capped", fmt::format("{} (a chain ends after {} free spins)", r.cappedChains, r.freeSpinCap));
    row("seed", fmt::format("{}", r.seed));
    // The thread count is per process: 8 threads under 4 processes prints "8 in each of 4
    // processes (mpirun)".
    row("threads", processes > 1 ? fmt::format("{} in each of {} processes (mpirun)", r.threads, processes)
                                 : fmt::format("{}", r.threads));
    row("speed", fmt::format("{:.0f} paid spins/s ({:.2f} s)", r.spinsPerSecond, r.seconds));
}

} // namespace

// Loads the machine, checks the options against it, runs the spins and prints one report. Returns
// 1 when the machine cannot be loaded or the run throws, 2 for a bad option, the signal's own code
// when the run was cancelled, else 0.
int Simulate(const SimulateArgs& args) {
    // The figures need no art: without --data a machine file is read from anywhere, its
    // pictures and sounds looked for but not required.
    auto loaded = LoadMachineFile(args.machine, args.dataDir, {.artMayBeMissing = args.dataDir.empty()});
    // Errors are printed even when a machine came out of the load; only a missing value ends the
    // command.
    for (const auto& e : loaded.report.errors) std::fprintf(stderr, "%s\n", e.ToString().c_str());
    if (!loaded.value) return 1;
    const MachineFile& machine = *loaded.value;

    SimOptions options;
    options.player = PlayerSettings(machine);
    options.player.Validate();
    // Upper bound for --lines, and the number of ways named in the messages below.
    const int lineCount = static_cast<int>(MachineLineRows(machine).size());
    std::string problem;
    if (args.spins < 1)
        problem = "--spins: at least 1 paid spin";
    else if (args.threads < 1)
        problem = "--threads: at least 1";
    else if (args.lineBet < 1 || args.lineBet > options.player.maxLineBet)
        problem = fmt::format("--line-bet {}: the line bet is 1 to {}", args.lineBet, options.player.maxLineBet);
    else if (!(args.ci >= 0 && args.ci <= 100))
        problem = "--ci: a half-width of 0 to 100 percentage points";
    else if (args.lines > 0 && machine.createAllPossibleLines)
        problem = fmt::format("--lines: {} pays all its {} ways on every spin; there are no lines to choose",
                              machine.name, lineCount);
    else if (args.lines < 0 || args.lines > lineCount)
        problem = fmt::format("--lines {}: the machine has lines 1 to {}", args.lines, lineCount);
    if (!problem.empty()) {
        std::fprintf(stderr, "goldrift simulate: %s\n", problem.c_str());
        return 2;
    }
    options.spins = args.spins;
    // Without --seed two runs normally start from different seeds; the report has a seed entry
    // either way.
    options.seed = args.seed ? *args.seed : std::random_device{}();
    options.threads = args.threads;
    options.lineBet = args.lineBet;
    options.ciTarget = args.ci;
    options.wheel = WheelPrizes::Of(machine);

    // Declared outside the try block because the report is printed after it.
    SimResult result;
    const Processes processes;
    // Taken before the tables are built (long strips take a while): a signal then stops the
    // run before its first spin.
    StopOnInterrupt interrupt;
    // The run holds the flag's address, so a signal that comes later is seen through the same
    // pointer.
    options.cancel = &StopOnInterrupt::Flag();
    // Covers building the tables as well as the run: an exception from either ends with exit 1 and
    // no report. The progress bar lives in this block, so it is destroyed before the report is
    // printed.
    try {
        FastEval eval(EvalSetup::FromMachine(machine, args.lines));
        ProgressBar bar("simulating");
        const auto started = std::chrono::steady_clock::now();
        result = processes.Simulate(eval, options, [&](double done, double ci, double rtp) {
            // Under mpirun the first process shows its share, which stands for the whole.
            if (!processes.Prints()) return;
            const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
            // An interval of 0 leaves the figures out of the note.
            std::string note = ci > 0 ? fmt::format("{:.3f}% +-{:.3f}", rtp, ci) : std::string();
            // Time left assumes a steady pace: 10 s spent at done 0.25 gives 10 * 0.75 / 0.25 = 30
            // s, and the 0.5 rounds to whole seconds. The lower bound avoids a division by zero
            // and wild early guesses.
            if (done > 0.01 && done < 1)
                note += fmt::format(" {}s left", static_cast<long>(seconds * (1 - done) / done + 0.5));
            bar.Draw(done, note);
        });
        // Every process has to take part in the run above, but one report is enough. The others
        // leave with 0 here, even after a cancel.
        if (!processes.Prints()) return 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s: %s\n", args.machine.c_str(), e.what());
        return 1;
    }
    // The report goes to stdout and this function's own messages to stderr, so the JSON can be
    // piped.
    if (args.json)
        std::printf("%s\n", ResultJson(result, machine.name, processes.Count()).dump(2).c_str());
    else
        PrintResult(result, machine.name, machine.controller, args.ci, processes.Count());
    // Stopped by a signal: the figures of the spins played are out, and the exit says so.
    if (result.cancelled) {
        // The result's flag decides, not the signal itself: one that the run did not record as a
        // cancel leaves the exit at 0.
        std::fprintf(stderr, "goldrift simulate: stopped by %s after %llu paid spins\n", StopOnInterrupt::Name(),
                     static_cast<unsigned long long>(result.spins));
        return StopOnInterrupt::ExitCode();
    }
    return 0;
}

} // namespace Goldrift::App
