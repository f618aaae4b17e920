// goldrift tune MACHINE --rtp R [--hit H] [--volatility V] [--pays keep|round] [--seed S]
// --out NEW.json: the machine's strips (and pays) changed step by step, each step judged by
// its exact full cycle, until the figures meet the targets; the machine file written is the
// given one with only those values changed.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include <fmt/format.h>

#include "app/Commands.h"
#include "app/ToolsOutput.h"
#include "engine/machine/MachineLoader.h"
#include "engine/payout/Tuner.h"

namespace Goldrift::App {

namespace {

using namespace Zorvan;

// p is a fraction, so its reciprocal gives the odds: 0.004 prints as "1 in 250.0". The test on
// zero comes first because a feature that cannot happen has no reciprocal to show.
std::string OddsText(double p) { return p > 0 ? fmt::format("1 in {:.1f}", 1.0 / p) : std::string("never"); }

// The figures of one step on one line (stderr).
std::string StepLine(const ExactFigures& f, const TuneOptions& o) {
    // A figure set without a total return prints as 0.0000 %, not as an error, because value_or(0)
    // fills the gap.
    std::string s = fmt::format("return {:.4f} % (target {:g})", f.returnTotal.value_or(0), o.rtp);
    s += fmt::format(", hit {:.2f} %", f.hitFrequency);
    if (o.hit) s += fmt::format(" (target {:g})", *o.hit);
    s += fmt::format(", deviation {:.3f}", f.standardDeviation);
    const auto p = FeatureProbabilities(f);
    // A feature with probability 0 is left out here, so OddsText's "never" cannot appear on a step
    // line; the summary table can still show it.
    for (int k = 0; k < kTuneFeatures; ++k)
        if (p[k] > 0) s += fmt::format(", {} {}", kTuneFeatureNames[k], OddsText(p[k]));
    return s;
}

// What changed: per reel the symbol counts and the stops, per pay-table entry its pay.
void PrintDiff(const MachineFile& machine, const MachineValues& from, const MachineValues& to) {
    // An id outside slotIcons, negative ones included, is printed as its number, so a strip may
    // hold it without an index running out of range.
    auto name = [&](int id) {
        return id >= 0 && id < static_cast<int>(machine.def.slotIcons.size())
                   ? machine.def.slotIcons[id].iconSprite.name
                   : std::to_string(id);
    };
    std::printf("\nchanges:\n");
    bool any = false;
    // The loops index both sides by the sizes of from, so to must have as many strips, stops per
    // strip and pays. The tuner replaces values in place and does not resize.
    for (size_t r = 0; r < from.strips.size(); ++r) {
        if (from.strips[r] == to.strips[r]) continue;
        any = true;
        // Symbol id to its count before (first) and after (second). A new key starts at 0 and 0,
        // so a symbol found on one side only still reads as, say, "0 -> 2".
        std::map<int, std::pair<int, int>> counts;
        for (int id : from.strips[r]) ++counts[id].first;
        for (int id : to.strips[r]) ++counts[id].second;
        std::string c, stops;
        for (const auto& [id, n] : counts)
            if (n.first != n.second)
                c += fmt::format("{}{} {} -> {}", c.empty() ? "" : ", ", name(id), n.first, n.second);
        // Two symbols that swap places leave the counts equal. Strip A B C turned into B A C gives
        // an empty count list, and only "stop 0 A -> B, stop 1 B -> A" shows the change.
        for (size_t k = 0; k < from.strips[r].size(); ++k)
            if (from.strips[r][k] != to.strips[r][k])
                stops += fmt::format("{}stop {} {} -> {}", stops.empty() ? "" : ", ", k, name(from.strips[r][k]),
                                     name(to.strips[r][k]));
        // Reels are printed from 1 and stops from 0, the index within the strip.
        std::printf("  reel %zu: %s (%s)\n", r + 1, c.c_str(), stops.c_str());
    }
    for (size_t j = 0; j < from.pays.size(); ++j) {
        if (from.pays[j] == to.pays[j]) continue;
        any = true;
        std::string row;
        // Pays run parallel to the machine's pay table, so index j names the same entry in both. A
        // negative id in its line is a position where "any" symbol will do.
        const auto& entry = machine.def.payTable[j];
        if (entry.line)
            for (int id : *entry.line) row += (row.empty() ? "" : " ") + (id >= 0 ? name(id) : std::string("any"));
        std::printf("  payTable[%zu] %s: pays %d -> %d\n", j, row.c_str(), from.pays[j], to.pays[j]);
    }
    if (!any) std::printf("  none\n");
}

void PrintSummary(const MachineFile& machine, const TuneResult& r, const TuneOptions& o) {
    const ExactFigures& a = r.start.figures;
    const ExactFigures& b = r.best.figures;
    // The note comes last and without a width, since printf pads by bytes and the two-byte ± in it
    // would push a later column out of line.
    auto row = [](const char* label, const std::string& x, const std::string& y, const std::string& note = {}) {
        std::printf("  %-22s %16s %16s%s\n", label, x.c_str(), y.c_str(), note.c_str());
    };
    std::printf("  %-22s %16s %16s\n", "", "start", "tuned");
    row("return", fmt::format("{:.4f} %", a.returnTotal.value_or(0)),
        fmt::format("{:.4f} %", b.returnTotal.value_or(0)),
        fmt::format("  target {:g} ± {:g}", o.rtp, kTuneRtpTolerance));
    row("hit frequency", fmt::format("{:.4f} %", a.hitFrequency), fmt::format("{:.4f} %", b.hitFrequency),
        o.hit ? fmt::format("  target {:g} ± {:g}", *o.hit, kTuneHitTolerance) : std::string());
    std::string vol;
    if (o.volatility) {
        const auto [low, high] = VolatilityBand(*o.volatility);
        vol = fmt::format("  target {:g} to {:g}", low, high);
    }
    row("standard deviation", fmt::format("{:.4f}", a.standardDeviation), fmt::format("{:.4f}", b.standardDeviation),
        vol);
    const auto pa = FeatureProbabilities(a), pb = FeatureProbabilities(b);
    for (int k = 0; k < kTuneFeatures; ++k) {
        // A band is set only for the features the tuner held to one, so the others get no row
        // here. Its ends are already odds ("1 in N"), not probabilities.
        if (!r.bands[k]) continue;
        row(kTuneFeatureNames[k], OddsText(pa[k]), OddsText(pb[k]),
            fmt::format("  band 1 in {:.1f} to 1 in {:.1f}", r.bands[k]->from, r.bands[k]->to));
    }
    std::printf("\n");
    const bool on[3] = {machine.controller.useMiniJacPot, machine.controller.useMaxiJacPot,
                        machine.controller.useMegaJacPot};
    PrintFeatures(b.features, on);
    PrintDiff(machine, r.start.values, r.best.values);
}

// The text goes to a neighbour, path plus ".tmp", which is then renamed over path. An existing
// file at path is thus not truncated while the new text is still being written.
bool WriteFile(const std::string& path, const std::string& text) {
    const std::string temporary = path + ".tmp";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out << text;
        // Text may still sit in the stream's buffer after <<, so a full disk can show up only at
        // the flush. The block ends before the rename so that the stream is closed by then.
        if (!out.flush()) return false;
    }
    std::error_code ec;
    std::filesystem::rename(temporary, path, ec);
    if (ec) std::filesystem::remove(temporary, ec);
    return !ec;
}

} // namespace

// Nothing is written until the search has ended and its text has loaded again. The result is 0
// when the target is met, 1 on a refusal, and the interrupt's own code when the search was
// stopped.
int Tune(const TuneArgs& args) {
    auto loaded = LoadMachineFile(args.machine, args.dataDir, {.artMayBeMissing = args.dataDir.empty()});
    for (const auto& e : loaded.report.errors) std::fprintf(stderr, "%s\n", e.ToString().c_str());
    if (!loaded.value) return 1;
    const MachineFile& machine = *loaded.value;
    // The file is read a second time as raw text because the tuner works on the text itself, which
    // keeps what it does not tune as it was given.
    std::ifstream in(args.machine, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();

    CycleSetup cycle;
    cycle.player = PlayerSettings(machine);
    cycle.player.Validate();
    cycle.wheel = WheelPrizes::Of(machine);

    TuneOptions o;
    o.rtp = args.rtp;
    o.hit = args.hit;
    // No match leaves o.volatility unset, which means no target for the deviation and no note
    // beside it in PrintSummary.
    if (args.volatility == "low") o.volatility = Volatility::Low;
    if (args.volatility == "medium") o.volatility = Volatility::Medium;
    if (args.volatility == "high") o.volatility = Volatility::High;
    o.roundPays = args.pays == "round";
    o.seed = args.seed;
    o.threads = args.threads;
    StopOnInterrupt interrupt;
    o.cancel = &StopOnInterrupt::Flag();

    TuneResult r;
    try {
        // Progress goes to stderr, so stdout carries just the closing summary.
        r = TuneMachine(text.str(), machine.file, machine.dataDir, cycle, o, [&](const TuneStep& s) {
            std::fprintf(stderr, "step %d (%d tried, %.1f s): %s%s%s\n", s.step, s.tried, s.seconds,
                         StepLine(s.current->figures, o).c_str(), s.change.empty() ? "" : "; ", s.change.c_str());
        });
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s: %s\n", args.machine.c_str(), e.what());
        return 1;
    }

    // Neither reached nor cancelled means the search gave up, and no file is written. A cancelled
    // search goes on to write its best machine so far.
    if (!r.reached && !r.cancelled) {
        std::fprintf(stderr, "goldrift tune: cannot reach the target: %s\n", r.reason.c_str());
        return 1;
    }
    // The file written loads as the game loads it.
    const auto check = LoadMachineText(r.text, args.out, machine.dataDir, {.artMayBeMissing = args.dataDir.empty()});
    if (!check.value) {
        for (const auto& e : check.report.errors) std::fprintf(stderr, "%s\n", e.ToString().c_str());
        return 1;
    }
    if (!WriteFile(args.out, r.text)) {
        std::fprintf(stderr, "goldrift tune: cannot write %s\n", args.out.c_str());
        return 1;
    }
    std::printf("%s (%s): %s in %d steps, %.1f s\n", machine.name.c_str(), args.machine.c_str(),
                r.reached ? "target reached" : "interrupted, the best machine so far", r.steps, r.seconds);
    PrintSummary(machine, r, o);
    std::printf("wrote %s\n", args.out.c_str());
    if (r.cancelled) {
        std::fprintf(stderr, "goldrift tune: interrupted: wrote the best machine so far to %s\n", args.out.c_str());
        return StopOnInterrupt::ExitCode(); // 130 for SIGINT, 143 for SIGTERM
    }
    return 0;
}

} // namespace Goldrift::App
