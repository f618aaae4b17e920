// goldrift report MACHINE [--json] [--exact] [--threads T] [--line-bet B] [--data DIR]: the
// payout report of a machine, and with --exact the figures of its full cycle, feature by
// feature. The report's sums are an estimate; the exact return follows them whenever the
// full cycle is quick.
#include <cstdio>
#include <fstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "app/Commands.h"
#include "app/ParSheet.h"
#include "app/Processes.h"
#include "app/ProgressBar.h"
#include "app/ToolsOutput.h"
#include "engine/machine/MachineLoader.h"
#include "engine/payout/ClassExt.h"
#include "engine/payout/FullCycle.h"
#include "engine/payout/PayoutReport.h"
#include "engine/payout/Simulator.h"
#include "platform/Log.h"

namespace Goldrift::App {

namespace {

using nlohmann::json;
using namespace Zorvan;

// The table as text, each column as wide as its widest cell; empty cells stay blank.
void PrintTable(const ReportTable& table) {
    std::vector<int> widths;
    for (const auto& row : table)
        for (size_t c = 0; c < row.size(); ++c) {
            if (widths.size() <= c) widths.resize(c + 1, 0);
            if (row[c]) widths[c] = std::max(widths[c], static_cast<int>(row[c]->size()));
        }
    for (const auto& row : table) {
        std::string line;
        for (size_t c = 0; c < row.size(); ++c) {
            // Labels and names to the left, numbers to the right.
            const int field = c == 0 ? -widths[c] : widths[c];
            line += ClassExt::ToString(row[c].value_or(""), field) + (c + 1 < row.size() ? "  " : "");
        }
        while (!line.empty() && line.back() == ' ') line.pop_back();
        std::printf("%s\n", line.c_str());
    }
}

json TableJson(const ReportTable& table) {
    json rows = json::array();
    for (const auto& row : table) {
        json cells = json::array();
        for (const auto& cell : row) cells.push_back(cell ? json(*cell) : json(nullptr));
        rows.push_back(std::move(cells));
    }
    return rows;
}

// The sums count a line's lower entries again when a higher one pays (a pattern with "any"
// positions also matches the windows of a longer one), and leave multipliers out.
constexpr const char* kEstimateNote =
    "estimate: an entry's percentage also counts the windows a higher entry of the same line pays, "
    "and multipliers, jackpots and the wheel are left out";
// Full cycles below this many combinations per thread run beneath the estimate by themselves
// (a few seconds at most on one core).
constexpr double kQuickCombinationsPerThread = 6e7;

json ExactJson(const ExactFigures& f) {
    json j;
    j["combinations"] = f.combinations;
    j["lineBet"] = f.lineBet;
    j["features"] = FeaturesJson(f.features);
    j["return"] = f.returnTotal ? json(*f.returnTotal) : json(nullptr);
    j["maxWinOdds"] = f.maxWinOdds;
    j["wheelProbability"] = f.wheelProbability;
    j["wheelMean"] = f.wheelMean;
    j["jackpotGrowth"] = {{"mini", f.jackPotGrowth[0]}, {"maxi", f.jackPotGrowth[1]}, {"mega", f.jackPotGrowth[2]}};
    j["jackpotSeed"] = {{"mini", f.jackPotSeed[0]}, {"maxi", f.jackPotSeed[1]}, {"mega", f.jackPotSeed[2]}};
    j["spinsPerFreeSpinTrigger"] = f.spinsPerFreeSpinTrigger ? json(*f.spinsPerFreeSpinTrigger) : json(nullptr);
    j["totalBet"] = f.totalBet;
    j["rtp"] = f.rtp;
    j["freeSpinsPerSpin"] = f.freeSpinsPerSpin;
    if (f.rtpWithFreeSpins) j["rtpWithFreeSpins"] = *f.rtpWithFreeSpins;
    j["hitFrequency"] = f.hitFrequency;
    j["standardDeviation"] = f.standardDeviation;
    j["maxWin"] = f.maxWin;
    j["jackpotProbability"] = {
        {"mini", f.jackPotProbability[0]}, {"maxi", f.jackPotProbability[1]}, {"mega", f.jackPotProbability[2]}};
    json ranges = json::array();
    for (const auto& r : f.distribution)
        ranges.push_back({{"range", r.label},
                          {"from", r.from},
                          {"to", r.to ? json(*r.to) : json(nullptr)},
                          {"spins", r.spins},
                          {"rtp", r.rtp}});
    j["distribution"] = std::move(ranges);
    j["seconds"] = f.seconds;
    j["threads"] = f.threads;
    j["combinationsPerSecond"] = f.seconds > 0 ? static_cast<double>(f.combinations) / f.seconds : 0.0;
    return j;
}

std::string Odds(double p) { return p > 0 ? fmt::format("1 in {:.0f}", 1.0 / p) : std::string("never"); }

void PrintExact(const ExactFigures& f, const SlotControllerSettings& settings) {
    auto row = [](const char* label, const std::string& value) { std::printf("  %-22s %s\n", label, value.c_str()); };
    std::printf("\nFull cycle: every combination of stops, all %d lines, line bet %d\n", f.totalBet / f.lineBet,
                f.lineBet);
    const bool on[3] = {settings.useMiniJacPot, settings.useMaxiJacPot, settings.useMegaJacPot};
    if (f.returnTotal)
        PrintFeatures(f.features, on);
    else
        row("return", "none: free spins never end");
    row("combinations", fmt::format("{}", f.combinations));
    row("rtp", fmt::format("{:.4f} %  (lines and scatters)", f.rtp));
    row("free spins per spin", fmt::format("{:.6f}", f.freeSpinsPerSpin));
    row("rtp with free spins",
        f.rtpWithFreeSpins ? fmt::format("{:.4f} %", *f.rtpWithFreeSpins) : std::string("none: free spins never end"));
    row("hit frequency", fmt::format("{:.4f} %", f.hitFrequency));
    row("standard deviation", fmt::format("{:.4f} total bets", f.standardDeviation));
    row("max win", fmt::format("{:g} total bets ({})", f.maxWin,
                               f.maxWinOdds > 0 ? fmt::format("1 in {:.0f}", f.maxWinOdds) : "never"));
    row("jackpot per spin", fmt::format("mini {:.6g}, maxi {:.6g}, mega {:.6g}", f.jackPotProbability[0],
                                        f.jackPotProbability[1], f.jackPotProbability[2]));
    const char* tiers[3] = {"jackpot mini", "jackpot maxi", "jackpot mega"};
    for (int i = 0; i < 3; ++i)
        if (on[i])
            row(tiers[i], fmt::format("{}, grows {:g} a spin from {}", Odds(f.jackPotProbability[i]),
                                      f.jackPotGrowth[i], f.jackPotSeed[i]));
    row("fortune wheel", fmt::format("{}, mean prize {:g} coins", Odds(f.wheelProbability), f.wheelMean));
    row("free-spin triggers", f.spinsPerFreeSpinTrigger ? fmt::format("1 in {:.1f} spins", *f.spinsPerFreeSpinTrigger)
                                                        : std::string("never"));
    std::printf("  win distribution (total bets):\n");
    std::printf("    %-10s %12s %12s\n", "win", "spins %", "of rtp %");
    for (const auto& r : f.distribution) std::printf("    %-10s %12.4f %12.4f\n", r.label.c_str(), r.spins, r.rtp);
    std::printf("  %-22s %.2f s on %d threads (%.0f combinations/s)\n", "time", f.seconds, f.threads,
                f.seconds > 0 ? static_cast<double>(f.combinations) / f.seconds : 0.0);
}

} // namespace

int Report(const ReportArgs& args) {
    // The figures need no art: without --data a machine file is read from anywhere, its
    // pictures and sounds looked for but not required.
    auto loaded = LoadMachineFile(args.machine, args.dataDir, {.artMayBeMissing = args.dataDir.empty()});
    for (const auto& e : loaded.report.errors) std::fprintf(stderr, "%s\n", e.ToString().c_str());
    if (!loaded.value) return 1;
    const MachineFile& machine = *loaded.value;

    SlotMachineReport report(machine.def, machine.ReelsData());
    const ReportTable probabilities = report.CreatePropabilityTable();
    float sumPayOut = 0, sumPayoutFreeSpins = 0;
    std::vector<std::string> logLines;
    ReportTable payTable;
    {
        // The totals are log lines of the report; they are printed with the tables.
        Log::Capture capture;
        const bool echo = Log::Echo();
        Log::SetEcho(false);
        payTable = report.CreatePayTable(sumPayOut, sumPayoutFreeSpins);
        Log::SetEcho(echo);
        logLines = capture.Lines();
    }

    CycleSetup cycle;
    cycle.player = PlayerSettings(machine);
    cycle.player.Validate();
    cycle.wheel = WheelPrizes::Of(machine);
    cycle.lineBet = args.lineBet;
    if (args.lineBet < 1 || args.lineBet > cycle.player.maxLineBet) {
        std::fprintf(stderr, "goldrift report: --line-bet %d: the line bet is 1 to %d\n", args.lineBet,
                     cycle.player.maxLineBet);
        return 2;
    }
    std::optional<ExactFigures> exact;
    std::optional<SimResult> simulated;
    const Processes processes;
    // A signal stops the full cycle and the simulation: the tables are printed without them.
    StopOnInterrupt interrupt;
    cycle.cancel = &StopOnInterrupt::Flag();
    try {
        FastEval eval(EvalSetup::FromMachine(machine));
        double combinations = 1;
        for (int d = 0; d < eval.ReelsCount(); ++d) combinations *= eval.StripLength(d);
        const int threads =
            args.threads > 0 ? args.threads : static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
        const bool sheet = !args.html.empty();
        if (args.exact || sheet || combinations / threads < kQuickCombinationsPerThread) {
            ProgressBar bar("full cycle");
            exact = processes.FullCycle(eval, args.threads, cycle, [&](double done) {
                if (processes.Prints()) bar(done);
            });
        }
        if (sheet) {
            SimOptions o;
            o.spins = std::max<uint64_t>(args.spins, 1);
            o.seed = args.seed;
            o.threads = threads;
            o.lineBet = args.lineBet;
            o.player = cycle.player;
            o.wheel = cycle.wheel;
            ProgressBar bar("simulating");
            o.cancel = &StopOnInterrupt::Flag();
            simulated = processes.Simulate(eval, o, [&](double done, double) {
                if (processes.Prints()) bar(done);
            });
        }
    } catch (const std::exception& e) {
        if (args.exact) {
            std::fprintf(stderr, "%s: %s\n", args.machine.c_str(), e.what());
            return 1;
        }
    }

    if (interrupt.Requested()) {
        // What it has: the tables; the exact figures and the par sheet need the whole walk.
        exact.reset();
        simulated.reset();
        std::fprintf(stderr, "goldrift report: stopped by %s; the exact figures and the par sheet were not finished\n",
                     StopOnInterrupt::Name());
    }
    if (!processes.Prints()) return 0;
    if (!args.html.empty() && !interrupt.Requested()) {
        ParSheetInput in{&machine, &payTable, exact ? &*exact : nullptr, simulated ? &*simulated : nullptr};
        std::ofstream out(args.html, std::ios::binary);
        out << ParSheetHtml(in);
        if (!out.flush()) {
            std::fprintf(stderr, "goldrift report: cannot write %s\n", args.html.c_str());
            return 1;
        }
    }

    if (args.json) {
        json j;
        j["machine"] = machine.name;
        j["probabilityTable"] = TableJson(probabilities);
        j["payTable"] = TableJson(payTable);
        j["sumPayOut"] = sumPayOut;
        j["sumPayoutFreeSpins"] = sumPayoutFreeSpins;
        j["sumsAreEstimate"] = true;
        j["estimateNote"] = kEstimateNote;
        j["exactReturn"] = exact && exact->returnTotal ? json(*exact->returnTotal) : json(nullptr);
        if (exact && (args.exact || !args.html.empty())) j["exact"] = ExactJson(*exact);
        if (simulated)
            j["simulated"] = {{"spins", simulated->spins},
                              {"seed", simulated->seed},
                              {"rtp", simulated->rtp},
                              {"ci95", simulated->ci95},
                              {"features", FeaturesJson(simulated->features)}};
        std::printf("%s\n", j.dump(2).c_str());
        return StopOnInterrupt::ExitCode();
    }
    std::printf("%s (%s)\n\nSymbol shares per reel\n", machine.name.c_str(), args.machine.c_str());
    PrintTable(probabilities);
    std::printf("\nPay table (wild variants included)\n");
    PrintTable(payTable);
    std::printf("\n");
    for (const auto& line : logLines) std::printf("%s (estimate)\n", line.c_str());
    std::printf("(%s)\n", kEstimateNote);
    if (exact && exact->returnTotal)
        std::printf("exact return (full cycle, line bet %d, every feature) %% = %.4f\n", exact->lineBet,
                    *exact->returnTotal);
    if (exact && args.exact) PrintExact(*exact, machine.controller);
    return StopOnInterrupt::ExitCode(); // 0 unless a signal stopped it
}

} // namespace Goldrift::App
