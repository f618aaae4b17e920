// goldrift report MACHINE [--json] [--exact] [--threads T] [--line-bet B] [--data DIR]
// [--html FILE] [--xlsx FILE] [--compare OLD NEW]: the payout report of a machine, and with
// --exact the figures of its full cycle, feature by feature, and the return at each bet the
// player can choose. The report's sums are an estimate; the exact return follows them
// whenever the full cycle is quick. --compare puts two machines' figures side by side.
#include <algorithm>
#include <climits>
#include <cstdio>
#include <fstream>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "app/Commands.h"
#include "app/ParSheet.h"
#include "app/ParSheetXlsx.h"
#include "app/Processes.h"
#include "app/ProgressBar.h"
#include "app/ReportFigures.h"
#include "app/ToolsOutput.h"
#include "engine/machine/MachineLines.h"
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
    // The widths take a first pass over the whole table, because a column can only be padded once
    // its widest cell is known.
    std::vector<int> widths;
    for (const auto& row : table)
        for (size_t c = 0; c < row.size(); ++c) {
            // Rows may differ in length. The vector grows to the longest one, so the second pass
            // finds a width for each cell it prints.
            if (widths.size() <= c) widths.resize(c + 1, 0);
            if (row[c]) widths[c] = std::max(widths[c], static_cast<int>(row[c]->size()));
        }
    for (const auto& row : table) {
        std::string line;
        for (size_t c = 0; c < row.size(); ++c) {
            // Labels and names to the left, numbers to the right.
            const int field = c == 0 ? -widths[c] : widths[c];
            // An empty cell is padded like an empty string, which keeps the columns after it in
            // place. The blanks this leaves at the end of a row are cut off below.
            line += ClassExt::ToString(row[c].value_or(""), field) + (c + 1 < row.size() ? "  " : "");
        }
        while (!line.empty() && line.back() == ' ') line.pop_back();
        std::printf("%s\n", line.c_str());
    }
}

// An empty cell becomes null instead of being skipped, so a cell's position in its row still tells
// its column.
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

// A figure that may be missing takes one of two forms here: "return", "spinsPerFreeSpinTrigger"
// and a range's "to" are written as null, while "rtpWithFreeSpins" is left out altogether. A
// reader of the JSON has to handle both.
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
    // A cycle too short for the timer reports 0 seconds. It then gives a speed of 0, because a
    // division by zero would yield infinity, which JSON cannot hold.
    j["combinationsPerSecond"] = f.seconds > 0 ? static_cast<double>(f.combinations) / f.seconds : 0.0;
    return j;
}

// Turns a probability into odds: 0.0004 gives "1 in 2500". Zero is caught first, as it has no
// reciprocal to print.
std::string Odds(double p) { return p > 0 ? fmt::format("1 in {:.0f}", 1.0 / p) : std::string("never"); }

void PrintExact(const ExactFigures& f, const SlotControllerSettings& settings) {
    auto row = [](const char* label, const std::string& value) { std::printf("  %-22s %s\n", label, value.c_str()); };
    // The number of lines is not stored in the figures. It is the total bet divided by the line
    // bet, so 60 coins at line bet 3 means 20 lines.
    std::printf("\nFull cycle: every combination of stops, all %d lines, line bet %d\n", f.totalBet / f.lineBet,
                f.lineBet);
    // These switches decide which jackpots get a row of their own further down. The "jackpot per
    // spin" row lists all three regardless.
    const bool on[3] = {settings.useMiniJacPot, settings.useMaxiJacPot, settings.useMegaJacPot};
    // Without a total the free spins never end, so there is no finite sum to split by feature, and
    // one row says so in place of the feature table.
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
    // maxWinOdds already holds the N of "1 in N", with 0 for never. It must not go through Odds,
    // which expects a probability and would invert it.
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

// The report's tables as people read them: shares with a fixed number of significant digits,
// pay-table entries as rows (not pay lines).
ReportTable ForPeople(ReportTable table, bool shares) {
    // Row 0 holds the headings, so the data starts at 1. The table came in by value: the caller's
    // copy keeps its raw cells, which the par sheet is later given.
    for (size_t r = 1; r < table.size(); ++r) {
        auto& row = table[r];
        // Entries are numbered from 1 in table order, whatever the first cell held before.
        if (!shares && !row.empty()) row[0] = fmt::format("row {}", r);
        // With shares off this loop ends at once, and pay-table cells stay as they are. With
        // shares on, each filled cell after the label must be numeric text, since std::stod throws
        // on anything else.
        for (size_t c = 1; shares && c < row.size(); ++c)
            if (row[c]) row[c] = Share(std::stod(*row[c]));
    }
    if (!shares && !table.empty() && !table[0].empty()) table[0][0] = "pay-table row";
    return table;
}

// Serves both the table by line bet and the one by number of lines: each row carries its lines and
// its line bet, so either can vary.
json BetsJson(const std::vector<BetReturn>& bets) {
    json rows = json::array();
    for (const BetReturn& b : bets)
        rows.push_back({{"lines", b.lines},
                        {"lineBet", b.lineBet},
                        {"totalBet", b.totalBet},
                        {"return", b.returnTotal ? json(*b.returnTotal) : json(nullptr)},
                        {"features", FeaturesJson(b.features)}});
    return rows;
}

void PrintBets(const char* title, const std::vector<BetReturn>& bets) {
    // An empty list prints nothing, not even the title, so Report can call this without checking
    // whether the cycles were run.
    if (bets.empty()) return;
    std::printf("\n%s\n", title);
    std::printf("  %5s %9s %10s %10s %9s %9s %9s %10s\n", "lines", "line bet", "total bet", "return %", "lines %",
                "wheel %", "pools %", "free sp. %");
    for (const BetReturn& b : bets) {
        const FeatureReturn& f = b.features;
        // The text made by fmt::format is a temporary that lives until this printf returns, so its
        // c_str() must not be moved into a variable beforehand. The "lines %" column includes the
        // scatters, and "pools %" is the sum of the three jackpots.
        std::printf("  %5d %9d %10d %10s %9.4f %9.4f %9.4f %10.4f\n", b.lines, b.lineBet, b.totalBet,
                    b.returnTotal ? fmt::format("{:.4f}", *b.returnTotal).c_str() : "none", f.lines + f.scatters,
                    f.wheel, f.jackPots[0] + f.jackPots[1] + f.jackPots[2], f.freeSpins);
    }
}

// The line bets the player can choose.
std::vector<int> OfferedLineBets(const SlotPlayerSettings& player) {
    // The order is a contract: index k stands for line bet k + 1. FromOneCycle fills its rows in
    // this order and AtEachBet matches them to bets by index alone.
    std::vector<int> bets;
    for (int b = 1; b <= player.maxLineBet; ++b) bets.push_back(b);
    return bets;
}

// The exact return at every offered line bet, all lines in play, as far as the tally of one
// full cycle (at `done`'s bet) gives it; none where that bet needs a cycle of its own.
std::vector<std::optional<BetReturn>> FromOneCycle(const FullCycleTally& tally, const ExactFigures& done,
                                                   const SlotPlayerSettings& player) {
    std::vector<std::optional<BetReturn>> out;
    const int lines = done.totalBet / done.lineBet;
    for (int b : OfferedLineBets(player)) {
        // The cycle's own bet needs no derivation, as its finished figures are taken over
        // directly.
        if (b == done.lineBet) {
            out.push_back(BetReturnOf(done));
            continue;
        }
        std::optional<FeatureReturn> f = tally.FeaturesAtLineBet(b);
        if (!f) {
            // The empty row holds the place of a bet the tally cannot answer. Leaving it out would
            // shift later rows onto the wrong bets in AtEachBet.
            out.emplace_back();
            continue;
        }
        // Whether the return is finite is taken from the finished cycle. If that one has no total,
        // the rows for other bets get none either, although their features are kept.
        const std::optional<double> total = done.returnTotal ? std::optional<double>(f->total) : std::nullopt;
        // The product is formed in 64 bits and capped before it is narrowed: 50 lines at 50000000
        // coins make 2500000000, more than an int holds, and are stored as INT_MAX.
        out.push_back(BetReturn{lines, b, static_cast<int>(std::min<int64_t>(int64_t{lines} * b, INT_MAX)), total, *f});
    }
    return out;
}

// The rows `FromOneCycle` left out, each from a full cycle at its bet.
std::vector<BetReturn> AtEachBet(const FastEval& eval, const CycleSetup& cycle,
                                 std::vector<std::optional<BetReturn>> rows, int threads, const Processes& processes) {
    // `rows` must come from FromOneCycle with the same player settings, because rows[k] is read
    // for each of these bets without a size check.
    const std::vector<int> bets = OfferedLineBets(cycle.player);
    std::vector<BetReturn> out;
    ProgressBar bar("return at each bet");
    for (size_t k = 0; k < bets.size(); ++k) {
        if (!rows[k]) {
            // Progress counts bets, not combinations: at the third of ten the bar stands at 0.2.
            // It is only moved when a row needs a cycle of its own.
            if (processes.Prints()) bar(static_cast<double>(k) / static_cast<double>(bets.size()));
            // The copy keeps the player settings, the wheel and the cancel flag, so a signal stops
            // these cycles too. Only the bet differs, and the evaluator can be shared because the
            // lines stay the same.
            CycleSetup setup = cycle;
            setup.lineBet = bets[k];
            rows[k] = BetReturnOf(processes.FullCycle(eval, threads, setup, {}));
        }
        out.push_back(*rows[k]);
    }
    return out;
}

// The exact return at the player's first line bet for each number of lines the player can
// play (none for a machine of ways, which always plays all of them).
std::vector<BetReturn> AtEachLineCount(const MachineFile& machine, const CycleSetup& cycle, int threads,
                                       const Processes& processes) {
    std::vector<BetReturn> out;
    if (machine.createAllPossibleLines) return out;
    const int lines = static_cast<int>(MachineLineRows(machine).size());
    CycleSetup setup = cycle;
    // This table uses the player's default line bet, not the one given by --line-bet, so its last
    // row can differ from the main figures.
    setup.lineBet = cycle.player.defLineBet;
    ProgressBar bar("return at each number of lines");
    for (int n = 1; n <= lines; ++n) {
        if (processes.Prints()) bar(static_cast<double>(n - 1) / lines);
        // The lines in play are part of the evaluator, so each count needs a new one, built from
        // the machine with n lines.
        const FastEval eval(EvalSetup::FromMachine(machine, n));
        out.push_back(BetReturnOf(processes.FullCycle(eval, threads, setup, {})));
    }
    return out;
}

json CompareJson(const std::vector<ComparedFigure>& rows) {
    json out = json::array();
    // A figure that one of the machines lacks becomes null, and so does a difference that cannot
    // be formed.
    auto value = [](const std::optional<double>& v) { return v ? json(*v) : json(nullptr); };
    for (const ComparedFigure& r : rows)
        out.push_back({{"key", r.key},
                       {"label", r.label},
                       {"unit", r.unit},
                       {"old", value(r.before)},
                       {"new", value(r.after)},
                       {"difference", value(r.Difference())}});
    return out;
}

void PrintCompare(const std::vector<ComparedFigure>& rows, const std::string& before, const std::string& after,
                  int lineBet) {
    std::printf("old: %s\nnew: %s\nfull cycle of each, all lines, line bet %d\n\n", before.c_str(), after.c_str(),
                lineBet);
    std::printf("  %-36s %15s %15s %15s\n", "figure", "old", "new", "difference");
    for (const ComparedFigure& r : rows) {
        // A percentage gets a bare sign after its label, while any other unit is put in
        // parentheses, as in "label (unit)".
        const std::string label = r.label + (r.unit == "%" ? " %" : fmt::format(" ({})", r.unit));
        std::printf("  %-36s %15s %15s %15s\n", label.c_str(), FigureText(r, r.before).c_str(),
                    FigureText(r, r.after).c_str(), FigureText(r, r.Difference(), true).c_str());
    }
}

// A machine read for its figures: the file and the setup of its full cycle (the player
// settings of its game). Problems go to stderr.
struct ReportMachine {
    // Empty when the machine could not be read. The cycle then holds only its defaults and must
    // not be used, so callers test this first.
    std::optional<MachineFile> file;
    CycleSetup cycle;
};

ReportMachine ReadMachine(const std::string& path, const std::string& dataDir, int lineBet) {
    // The figures need no art: without --data a machine file is read from anywhere, its
    // pictures and sounds looked for but not required.
    auto loaded = LoadMachineFile(path, dataDir, {.artMayBeMissing = dataDir.empty()});
    // Errors are printed whether or not a machine came out of the load. Only a missing value makes
    // the read a failure.
    for (const auto& e : loaded.report.errors) std::fprintf(stderr, "%s\n", e.ToString().c_str());
    ReportMachine m;
    if (!loaded.value) return m;
    // The machine is moved out of the load result, so everything below has to read it from m.file.
    m.file = std::move(*loaded.value);
    m.cycle.player = PlayerSettings(*m.file);
    // The settings are validated before anyone reads maxLineBet from them, as Report does for its
    // range check.
    m.cycle.player.Validate();
    m.cycle.wheel = WheelPrizes::Of(*m.file);
    // Stored unchecked: the allowed range is only known now that the machine is read, so Report
    // compares the bet with it after this returns.
    m.cycle.lineBet = lineBet;
    return m;
}

} // namespace

// Works in stages: arguments and machines are checked first, then come the estimate tables, the
// long cycles and the simulation, and last the files, the JSON or the text. It returns 2 for a
// wrong call and 1 for a machine that cannot be read, figures that fail or a file that cannot be
// written. After a signal the code comes from StopOnInterrupt.
int Report(const ReportArgs& args) {
    const bool comparing = !args.compare.empty();
    if (comparing && args.compare.size() != 2) {
        std::fprintf(stderr, "goldrift report: --compare takes two machine files, the old and the new\n");
        return 2;
    }
    // True when both a machine and --compare are given, and also when neither is. Exactly one of
    // them must be present.
    if (comparing == !args.machine.empty()) {
        std::fprintf(stderr, "goldrift report: give a machine file, or --compare OLD NEW\n");
        return 2;
    }
#ifndef GOLDRIFT_XLSX
    // Refused before any machine is read, so nobody waits for a long cycle whose result could not
    // be written.
    if (!args.xlsx.empty()) {
        std::fprintf(stderr,
                     "goldrift report: --xlsx: this build has no spreadsheet writer (install "
                     "libxlsxwriter-dev, e.g. with scripts/bootstrap, and build again)\n");
        return 2;
    }
#endif
    // In a comparison the new machine takes the place of the single one, and everything below
    // treats it as the main machine. The old one is kept apart in `old`.
    const std::string& path = comparing ? args.compare[1] : args.machine;
    ReportMachine read = ReadMachine(path, args.dataDir, args.lineBet);
    if (!read.file) return 1;
    const MachineFile& machine = *read.file;
    CycleSetup& cycle = read.cycle;
    if (args.lineBet < 1 || args.lineBet > cycle.player.maxLineBet) {
        std::fprintf(stderr, "goldrift report: --line-bet %d: the line bet is 1 to %d\n", args.lineBet,
                     cycle.player.maxLineBet);
        return 2;
    }
    ReportMachine old;
    if (comparing) {
        old = ReadMachine(args.compare[0], args.dataDir, args.lineBet);
        if (!old.file) return 1;
        // Only the upper limit is tested, since the check above has already turned away bets below
        // 1. The two machines may allow different maximums, and the bet has to fit both.
        if (args.lineBet > old.cycle.player.maxLineBet) {
            std::fprintf(stderr, "goldrift report: --line-bet %d: %s's line bet is 1 to %d\n", args.lineBet,
                         args.compare[0].c_str(), old.cycle.player.maxLineBet);
            return 2;
        }
    }

    SlotMachineReport report(machine.def, machine.ReelsData());
    const ReportTable probabilities = report.CreatePropabilityTable();
    float sumPayOut = 0, sumPayoutFreeSpins = 0;
    std::vector<std::string> logLines;
    ReportTable payTable;
    {
        // The totals are log lines of the report; they are printed with the tables.
        Log::Capture capture;
        // The echo is silenced for this one call and then put back as it was. Otherwise the totals
        // would appear ahead of the tables, and in front of the JSON with --json.
        const bool echo = Log::Echo();
        Log::SetEcho(false);
        payTable = report.CreatePayTable(sumPayOut, sumPayoutFreeSpins);
        Log::SetEcho(echo);
        // Taken inside the block, while the capture still exists.
        logLines = capture.Lines();
    }

    const bool sheet = !args.html.empty() || !args.xlsx.empty();
    std::optional<ExactFigures> exact, oldExact;
    std::optional<SimResult> simulated;
    std::vector<BetReturn> atEachBet, atEachLineCount;
    const Processes processes;
    // A signal stops the full cycles and the simulation: the tables are printed without them.
    StopOnInterrupt interrupt;
    // Both setups point at the same flag. AtEachBet and AtEachLineCount copy the setup, so it has
    // to be set before they are called.
    cycle.cancel = old.cycle.cancel = &StopOnInterrupt::Flag();
    try {
        FastEval eval(EvalSetup::FromMachine(machine));
        // Kept as a double because the product of the strip lengths grows fast and could overflow
        // an integer on long strips.
        double combinations = 1;
        for (int d = 0; d < eval.ReelsCount(); ++d) combinations *= eval.StripLength(d);
        const int threads = args.threads > 0 ? args.threads : UsableCores();
        // Counts the extra cycles AtEachLineCount would need. It is zero for a machine of ways,
        // for which that function returns an empty list.
        const int lineCounts = machine.createAllPossibleLines ? 0 : static_cast<int>(MachineLineRows(machine).size());
        // Five reels of 64 stops have 1073741824 combinations. On 8 threads that is about 134
        // million each and not quick; on 32 it is about 34 million, and the cycle runs unasked.
        const bool quick = combinations / threads < kQuickCombinationsPerThread;
        std::optional<FullCycleTally> tally;
        if (args.exact || sheet || comparing || quick) {
            ProgressBar bar("full cycle");
            exact = processes.FullCycle(
                eval, threads, cycle,
                [&](double done) {
                    if (processes.Prints()) bar(done);
                },
                &tally);
        }
        // A comparison is made at one bet only, so it skips the tables over bets and lines.
        if (exact && !comparing) {
            // The line bets follow from this cycle (where one does not, it is a cycle of its
            // own); every number of lines pays other lines, so each is a cycle of its own.
            std::vector<std::optional<BetReturn>> rows = FromOneCycle(*tally, *exact, cycle.player);
            // Each empty row costs a cycle, and so does each number of lines: 2 empty rows and 20
            // lines make 22.
            const double cycles = static_cast<double>(std::count(rows.begin(), rows.end(), std::nullopt)) + lineCounts;
            // The same limit now applies to all those cycles together. With 22 of them on 8
            // threads, 10 million combinations come to 27.5 million per thread and run, while 30
            // million come to 82.5 million and do not, although a single cycle of that size is
            // quick.
            if (args.exact || sheet || combinations * cycles / threads < kQuickCombinationsPerThread) {
                atEachBet = AtEachBet(eval, cycle, std::move(rows), threads, processes);
                atEachLineCount = AtEachLineCount(machine, cycle, threads, processes);
            }
        }
        if (comparing) {
            FastEval oldEval(EvalSetup::FromMachine(*old.file));
            ProgressBar bar("full cycle of the old machine");
            // The old machine is walked with its own player settings and wheel. No tally is
            // requested, because only its figures at this bet are compared.
            oldExact = processes.FullCycle(oldEval, threads, old.cycle, [&](double done) {
                if (processes.Prints()) bar(done);
            });
        }
        if (sheet) {
            SimOptions o;
            // At least one spin is simulated, even if 0 was asked for.
            o.spins = std::max<uint64_t>(args.spins, 1);
            o.seed = args.seed;
            o.threads = threads;
            o.lineBet = args.lineBet;
            o.player = cycle.player;
            o.wheel = cycle.wheel;
            ProgressBar bar("simulating");
            o.cancel = &StopOnInterrupt::Flag();
            simulated = processes.Simulate(eval, o, [&](double done, double, double) {
                if (processes.Prints()) bar(done);
            });
        }
    } catch (const std::exception& e) {
        // A failure ends the report only where the exact figures were asked for by --exact or
        // --compare. Otherwise the estimate tables are still printed, along with whatever was
        // assigned before the exception.
        if (args.exact || comparing) {
            std::fprintf(stderr, "%s: %s\n", path.c_str(), e.what());
            return 1;
        }
    }

    if (interrupt.Requested()) {
        // What it has: the tables; the exact figures, the comparison and the par sheet need
        // whole walks.
        std::fprintf(stderr,
                     "goldrift report: stopped by %s; the exact figures, the comparison and the par sheet were not "
                     "finished\n",
                     StopOnInterrupt::Name());
        // A comparison has no tables to fall back on, so it ends here with the signal's exit code.
        if (comparing || !processes.Prints()) return StopOnInterrupt::ExitCode();
        // Results may stem from a walk that was cut short, so all of them are dropped, finished or
        // not. The output below leaves out what is empty.
        exact.reset();
        simulated.reset();
        atEachBet.clear();
        atEachLineCount.clear();
    }
    // The cycles and the simulation above are called whatever Prints() says, so this test must
    // come after them. From here on, only a process that prints goes on to write tables and files.
    if (!processes.Prints()) return 0;
    std::vector<ComparedFigure> compared;
    // The old figures go first: they become `before` in each row, and the new ones `after`.
    if (exact && oldExact) compared = CompareFigures(*oldExact, *exact);
    // The sheet's input holds pointers to locals of this function, so it must not outlive them. A
    // null pointer marks a part that was not computed.
    ParSheetInput in{&machine,   &payTable,        exact ? &*exact : nullptr,       simulated ? &*simulated : nullptr,
                     &atEachBet, &atEachLineCount, comparing ? &compared : nullptr, comparing ? args.compare[0] : ""};
    std::vector<std::string> written;
    if (!args.html.empty() && !interrupt.Requested()) {
        std::ofstream out(args.html, std::ios::binary);
        out << ParSheetHtml(in);
        // The flush pushes out what is still buffered, so a full disk shows here. A file that
        // could not be opened is caught here as well, as its stream has already failed.
        if (!out.flush()) {
            std::fprintf(stderr, "goldrift report: cannot write %s\n", args.html.c_str());
            return 1;
        }
        written.push_back(args.html);
    }
#ifdef GOLDRIFT_XLSX
    if (!args.xlsx.empty() && !interrupt.Requested()) {
        // An empty string means the workbook was written; otherwise the text says what went wrong.
        if (const std::string problem = WriteParSheetXlsx(in, args.xlsx); !problem.empty()) {
            std::fprintf(stderr, "goldrift report: cannot write %s: %s\n", args.xlsx.c_str(), problem.c_str());
            return 1;
        }
        written.push_back(args.xlsx);
    }
#endif

    if (args.json && comparing) {
        json j;
        // Both optionals hold a value here: in a comparison, an exception or a signal during the
        // cycles has already led to a return.
        j["old"] = {{"file", args.compare[0]}, {"machine", old.file->name}, {"exact", ExactJson(*oldExact)}};
        j["new"] = {{"file", args.compare[1]}, {"machine", machine.name}, {"exact", ExactJson(*exact)}};
        j["figures"] = CompareJson(compared);
        std::printf("%s\n", j.dump(2).c_str());
        return 0;
    }
    if (args.json) {
        json j;
        j["machine"] = machine.name;
        j["probabilityTable"] = TableJson(probabilities);
        j["payTable"] = TableJson(ForPeople(payTable, false));
        j["sumPayOut"] = sumPayOut;
        j["sumPayoutFreeSpins"] = sumPayoutFreeSpins;
        j["sumsAreEstimate"] = true;
        j["estimateNote"] = kEstimateNote;
        // Null has two causes: no full cycle was finished, or the free spins never end. The
        // "exact" object, where present, tells them apart.
        j["exactReturn"] = exact && exact->returnTotal ? json(*exact->returnTotal) : json(nullptr);
        // A cycle that ran only because it was quick adds just "exactReturn". The full figures
        // need --exact or a par sheet.
        if (exact && (args.exact || sheet)) j["exact"] = ExactJson(*exact);
        if (!atEachBet.empty()) j["returnAtEachBet"] = BetsJson(atEachBet);
        if (!atEachLineCount.empty()) j["returnAtEachLineCount"] = BetsJson(atEachLineCount);
        if (simulated)
            j["simulated"] = {{"spins", simulated->spins},
                              {"seed", simulated->seed},
                              {"rtp", simulated->rtp},
                              {"ci95", simulated->ci95},
                              {"features", FeaturesJson(simulated->features)}};
        std::printf("%s\n", j.dump(2).c_str());
        return StopOnInterrupt::ExitCode();
    }
    // A file written is the whole answer; the text report is asked for without one.
    if (!written.empty()) {
        // The JSON branches have returned before this, so these lines never end up in JSON output.
        for (const std::string& file : written) std::printf("wrote %s\n", file.c_str());
        return 0;
    }
    if (comparing) {
        PrintCompare(compared, fmt::format("{} ({})", old.file->name, args.compare[0]),
                     fmt::format("{} ({})", machine.name, args.compare[1]), args.lineBet);
        return 0;
    }
    std::printf("%s (%s)\n\nSymbol shares per reel\n", machine.name.c_str(), args.machine.c_str());
    PrintTable(ForPeople(probabilities, true));
    std::printf("\nPay table (wild variants included)\n");
    PrintTable(ForPeople(payTable, false));
    std::printf("\n");
    // The second sum only where free spins add to the first.
    for (size_t i = 0; i < logLines.size(); ++i)
        if (i == 0 || sumPayoutFreeSpins != sumPayOut) std::printf("%s (estimate)\n", logLines[i].c_str());
    std::printf("(%s)\n", kEstimateNote);
    if (exact && exact->returnTotal)
        std::printf("exact return (full cycle, line bet %d, every feature) %% = %.4f\n", exact->lineBet,
                    *exact->returnTotal);
    if (exact && args.exact) PrintExact(*exact, machine.controller);
    // The 0 for an empty list is never shown, because PrintBets returns before it prints the
    // title.
    const int allLines = atEachBet.empty() ? 0 : atEachBet.front().lines;
    PrintBets(fmt::format("Return at each line bet, all {} lines (exact; the wheel and the pools pay the same coins at "
                          "any bet)",
                          allLines)
                  .c_str(),
              atEachBet);
    PrintBets(fmt::format("Return at each number of lines, line bet {} (exact)", cycle.player.defLineBet).c_str(),
              atEachLineCount);
    return StopOnInterrupt::ExitCode(); // 0 unless a signal stopped it
}

} // namespace Goldrift::App
