/*
 * Turns a machine and the figures its caller supplies into one HTML page held in a string.
 * ParSheetHtml appends the sections in reading order and calls small helpers for symbol pictures,
 * line grids and the two charts, which hand back markup as text. Only the machine must be given; a
 * null pointer for the exact, simulated, per-bet or compared figures blanks a column or drops a
 * section. Names taken from the machine go through Escape before they join the markup, while
 * numbers are formatted straight in. The symbol art is the one thing read from disk.
 */
#include "app/ParSheet.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include <fmt/format.h>

#include "engine/machine/MachineLines.h"

namespace Goldrift::App {

namespace {

using namespace Zorvan;

// The double quote is replaced too, because results also land inside double-quoted attributes such
// as an image's alt text. Each input character is looked at once, so the ampersands added here are
// not escaped a second time.
std::string Escape(const std::string& s) {
    std::string out;
    for (char c : s) {
        switch (c) {
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '&': out += "&amp;"; break;
        case '"': out += "&quot;"; break;
        default: out += c;
        }
    }
    return out;
}

// Three bytes become four digits of six bits each; a remainder of one or two bytes is padded with
// equals signs so the length stays a multiple of four. Empty input gives an empty string.
std::string Base64(const std::string& data) {
    static const char* kDigits = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    size_t i = 0;
    // Written as i + 2 < size rather than i < size - 2, since the unsigned subtraction would wrap
    // round for data shorter than two bytes.
    for (; i + 2 < data.size(); i += 3) {
        // The casts matter where char is signed: a byte of 0x80 or more would otherwise widen to a
        // negative number and set the bits of its neighbours.
        const unsigned v = (static_cast<unsigned char>(data[i]) << 16) |
                           (static_cast<unsigned char>(data[i + 1]) << 8) | static_cast<unsigned char>(data[i + 2]);
        for (int k = 3; k >= 0; --k) out += kDigits[(v >> (6 * k)) & 63];
    }
    if (i < data.size()) {
        // One or two bytes are left. A lone 'M' (77) gives 77 >> 2 = 19, 'T', then its low two
        // bits moved up, 16, 'Q', so the output is "TQ==". With two bytes the third digit is real
        // and a single equals sign follows.
        unsigned v = static_cast<unsigned char>(data[i]) << 16;
        if (i + 1 < data.size()) v |= static_cast<unsigned char>(data[i + 1]) << 8;
        out += kDigits[(v >> 18) & 63];
        out += kDigits[(v >> 12) & 63];
        out += i + 1 < data.size() ? kDigits[(v >> 6) & 63] : '=';
        out += '=';
    }
    return out;
}

// A symbol's picture: its SVG art as an image of the page itself (an SVG shown as an image
// runs nothing), or its name in a box when the art is not at hand.
std::string SymbolPicture(const MachineFile& m, int id, int size) {
    // The id is used as an index without a check, so a caller holding an id that may mean "any"
    // has to test its range first, as the pay-table loop does.
    const SlotIcon& icon = m.def.slotIcons[static_cast<size_t>(id)];
    const std::filesystem::path file = std::filesystem::path(m.dataDir) / icon.iconSprite.path;
    std::ifstream in(file, std::ios::binary);
    // Both conditions are needed: art in another format would be mislabelled by the svg+xml type
    // below, so it gets the name box just as a file that cannot be opened does.
    if (in && file.extension() == ".svg") {
        std::stringstream text;
        text << in.rdbuf();
        return fmt::format(
            R"(<img class="sym" width="{0}" height="{0}" alt="{1}" src="data:image/svg+xml;base64,{2}">)", size,
            Escape(icon.iconSprite.name), Base64(text.str()));
    }
    // The name is cut to eight bytes before it is escaped; cutting afterwards could split an
    // entity in the middle. The fixed 40 by 40 viewBox lets the same drawing scale to whatever
    // size is asked.
    return fmt::format(
        R"(<svg width="{0}" height="{0}" viewBox="0 0 40 40"><rect x="1" y="1" width="38" height="38" rx="6" fill="#2b2f45" stroke="#c9a43a"/><text x="20" y="24" font-size="9" text-anchor="middle" fill="#fff">{1}</text></svg>)",
        size, Escape(icon.iconSprite.name.substr(0, 8)));
}

// Fixed-point text; the inner braces of the format take their precision from the second argument,
// so Num(1.5) gives "1.5000" and Num(1.5, 3) gives "1.500".
std::string Num(double v, int digits = 4) { return fmt::format("{:.{}f}", v, digits); }

// One line as a grid of the window, its points filled and joined.
std::string LinePicture(const LineRows& line, const std::vector<int>& rows, int number) {
    // rows holds the visible rows of each reel and must not be empty, as the largest element is
    // dereferenced below. Reels may differ in height; the tallest sets the height of the picture.
    const int reels = static_cast<int>(rows.size());
    const int most = *std::max_element(rows.begin(), rows.end());
    const int cell = 12;
    // The two extra pixels leave a margin of one on each side, so the outer cells' strokes are not
    // clipped. Five reels of three rows give a picture 62 by 38.
    std::string svg =
        fmt::format(R"(<svg class="line" width="{}" height="{}" viewBox="0 0 {} {}"><title>line {}</title>)",
                    reels * cell + 2, most * cell + 2, reels * cell + 2, most * cell + 2, number);
    std::string points;
    for (int d = 0; d < reels; ++d)
        for (int r = 0; r < rows[d]; ++r) {
            // Line rows count from 1 while r counts from 0. A reel whose value matches no visible
            // row lights no cell and adds no point.
            const bool on = line[d] == r + 1;
            svg += fmt::format(R"(<rect x="{}" y="{}" width="{}" height="{}" fill="{}" stroke="#555"/>)", 1 + d * cell,
                               1 + r * cell, cell, cell, on ? "#f2c14e" : "#1d2033");
            // The centre of the cell: reel index 1, row index 2 gives x = 1 + 12 + 6 = 19 and y =
            // 1 + 24 + 6 = 31. With reels as the outer loop the points come out left to right,
            // which the polyline needs.
            if (on) points += fmt::format("{},{} ", 1 + d * cell + cell / 2, 1 + r * cell + cell / 2);
        }
    svg += fmt::format(R"(<polyline points="{}" fill="none" stroke="#e0483e" stroke-width="2"/></svg>)", points);
    return svg;
}

std::string BarChart(const std::vector<WinRange>& ranges) {
    const int w = 520, h = 236, left = 40, bottom = 44;
    // Whole pixels per range, and at least one range is assumed so an empty list does not divide
    // by zero. Eight ranges get (520 - 40) / 8 = 60 pixels each.
    const int barW = (w - left) / std::max<int>(1, static_cast<int>(ranges.size()));
    std::string svg = fmt::format(R"(<svg id="distribution" width="{0}" height="{1}" viewBox="0 0 {0} {1}">)", w, h);
    svg += fmt::format(R"(<line x1="{0}" y1="10" x2="{0}" y2="{1}" stroke="#888"/>)", left, h - bottom);
    for (int t = 0; t <= 100; t += 25) {
        // SVG's y grows downwards, so a percentage is subtracted from the baseline at 236 - 44 =
        // 192. The plot is 182 high: 50% sits at 192 - 91 = 101. The bars use the same scale and
        // so line up with these labels.
        const double y = h - bottom - (h - bottom - 10) * t / 100.0;
        svg += fmt::format(R"(<text x="{}" y="{:.1f}" font-size="10" text-anchor="end" fill="#ccc">{}%</text>)",
                           left - 4, y + 3, t);
    }
    for (size_t i = 0; i < ranges.size(); ++i) {
        // With 60 pixels a range, the third one starts at 40 + 120 + 6 = 166. Its two bars are 60
        // / 2 - 6 = 24 wide and 27 apart, leaving a gap of 3 between them.
        const double x = left + static_cast<double>(i) * barW + 6;
        for (int k = 0; k < 2; ++k) {
            const double v = k == 0 ? ranges[i].spins : ranges[i].rtp;
            const double bh = (h - bottom - 10) * v / 100.0;
            svg += fmt::format(
                R"(<rect x="{:.1f}" y="{:.1f}" width="{}" height="{:.1f}" fill="{}"><title>{}: {:.3f}%</title></rect>)",
                x + k * (barW / 2 - 3), h - bottom - bh, barW / 2 - 6, bh, k == 0 ? "#4e9af2" : "#f2c14e",
                k == 0 ? "spins" : "return", v);
        }
        svg += fmt::format(R"(<text x="{:.1f}" y="{}" font-size="10" text-anchor="middle" fill="#ccc">{}</text>)",
                           x + barW / 2 - 6, h - bottom + 14, Escape(ranges[i].label));
    }
    svg += fmt::format(
        R"(<text x="{}" y="{}" font-size="10" fill="#ccc">win in total bets: blue share of spins, gold share of the return</text></svg>)",
        left, h - 10);
    return svg;
}

// Draws the simulated return against paid spins with its confidence band, and the exact return as
// a dashed line when there is one.
std::string ConvergencePlot(const SimResult& sim, std::optional<double> exact) {
    const int w = 520, h = 240, left = 50, bottom = 30, top = 10;
    std::string svg = fmt::format(R"(<svg id="convergence" width="{0}" height="{1}" viewBox="0 0 {0} {1}">)", w, h);
    // The code below reads the last point for its scale, so a trace without points ends here as an
    // empty but well-formed picture.
    if (sim.trace.empty()) return svg + "</svg>";
    double lo = 1e300, hi = -1e300;
    // The vertical range takes in the whole band of each point, not just the middle line, and then
    // the exact return, so neither can fall outside the plot.
    for (const SimPoint& p : sim.trace) {
        lo = std::min(lo, p.rtp - p.ci95);
        hi = std::max(hi, p.rtp + p.ci95);
    }
    if (exact) {
        lo = std::min(lo, *exact);
        hi = std::max(hi, *exact);
    }
    // The first chunks' band can be wide: show the last three quarters' range generously.
    const double pad = std::max(0.1, (hi - lo) * 0.05);
    // The padding is at least 0.1 on each side, so hi - lo, which Y divides by, stays above zero
    // even if all the values are equal.
    lo -= pad;
    hi += pad;
    const double maxSpins = static_cast<double>(sim.trace.back().spins);
    // X runs from 50 to 510, so half of the spins lands at 50 + 460 / 2 = 280. Y is measured down
    // from hi, which puts larger returns higher on the page.
    auto X = [&](double s) { return left + (w - left - 10) * s / maxSpins; };
    auto Y = [&](double v) { return top + (h - top - bottom) * (hi - v) / (hi - lo); };
    std::string upper, lower, mid;
    for (const SimPoint& p : sim.trace) {
        upper += fmt::format("{:.1f},{:.1f} ", X(static_cast<double>(p.spins)), Y(p.rtp + p.ci95));
        mid += fmt::format("{:.1f},{:.1f} ", X(static_cast<double>(p.spins)), Y(p.rtp));
    }
    // The lower edge is walked backwards. Upper and lower points are joined into one polygon, and
    // going out along the top and back along the bottom traces its outline without crossing over.
    for (auto it = sim.trace.rbegin(); it != sim.trace.rend(); ++it)
        lower += fmt::format("{:.1f},{:.1f} ", X(static_cast<double>(it->spins)), Y(it->rtp - it->ci95));
    svg += fmt::format(R"(<polygon points="{}{}" fill="#4e9af2" fill-opacity="0.25"/>)", upper, lower);
    svg += fmt::format(R"(<polyline points="{}" fill="none" stroke="#4e9af2" stroke-width="1.5"/>)", mid);
    if (exact)
        svg += fmt::format(R"(<line x1="{}" x2="{}" y1="{:.1f}" y2="{:.1f}" stroke="#f2c14e" stroke-dasharray="4 3"/>)",
                           left, w - 10, Y(*exact), Y(*exact));
    // Five labels at equal quarters of the padded range, so they show uneven values such as 94.37%
    // rather than round steps.
    for (int t = 0; t <= 4; ++t) {
        const double v = lo + (hi - lo) * t / 4;
        svg += fmt::format(R"(<text x="{}" y="{:.1f}" font-size="10" text-anchor="end" fill="#ccc">{:.2f}%</text>)",
                           left - 4, Y(v) + 3, v);
    }
    svg += fmt::format(R"(<text x="{}" y="{}" font-size="10" text-anchor="end" fill="#ccc">{} paid spins</text>)",
                       w - 10, h - 8, sim.trace.back().spins);
    // The y of 232 is h - 8 written out, the baseline of the spin count just above; a change of h
    // has to be carried over here by hand.
    svg +=
        R"(<text x="60" y="232" font-size="10" fill="#ccc">simulated return with its 95% band; dashed: exact</text></svg>)";
    return svg;
}

} // namespace

// Builds the page in one pass over a growing string. Sections whose input is null or empty are
// skipped, and tags opened in one branch may be closed further down, so moving a section means
// checking what is open around it.
std::string ParSheetHtml(const ParSheetInput& in) {
    const MachineFile& m = *in.machine;
    // Rows per reel of the window. Its size is taken as the number of reels in the pay table and
    // the line pictures.
    const auto rows = MachineReelRows(m);
    const auto lines = MachineLineRows(m);
    std::string h;
    h += "<!DOCTYPE html>\n<html lang=\"en\"><head><meta charset=\"utf-8\">";
    h += fmt::format("<title>{} - par sheet</title>", Escape(m.name));
    h += R"(<style>
body{background:#12131d;color:#eee;font:14px/1.4 "DejaVu Sans",sans-serif;margin:24px}
h1{color:#f2c14e;margin:0 0 4px}h2{color:#f2c14e;border-bottom:1px solid #444;margin-top:28px}
table{border-collapse:collapse;margin:8px 0}td,th{border:1px solid #3a3d55;padding:3px 8px;text-align:right}
th{background:#23263a}td:first-child,th:first-child{text-align:left}
.syms span{display:inline-block;text-align:center;margin:4px 10px;font-size:12px}.sym{display:block;margin:auto}
.lines{display:flex;flex-wrap:wrap;gap:8px}.lines figure{margin:0;text-align:center;font-size:10px}
.note{color:#aaa;font-size:12px}td.name .sym{display:inline;vertical-align:middle;margin-right:6px}
#paytable .sym{margin:auto}summary{cursor:pointer;color:#aaa;margin:6px 0}.cols{display:flex;flex-wrap:wrap;gap:32px}
</style></head><body>
)";
    h += fmt::format("<h1>{}</h1><p class=\"note\">{} window, {} lines, {} reels</p>\n", Escape(m.name),
                     Escape(m.layout), lines.size(), rows.size());

    h += "<h2>Symbols</h2><div class=\"syms\">";
    for (size_t s = 0; s < m.def.slotIcons.size(); ++s)
        h += fmt::format("<span>{}{}</span>", SymbolPicture(m, static_cast<int>(s), 56),
                         Escape(m.def.slotIcons[s].iconSprite.name));
    h += "</div>\n";

    h += "<h2>Strips</h2><table id=\"strips\"><tr><th>symbol</th>";
    const auto strips = m.ReelsData();
    for (size_t d = 0; d < strips.size(); ++d) h += fmt::format("<th>reel {}</th>", d + 1);
    h += "</tr>";
    for (size_t s = 0; s < m.def.slotIcons.size(); ++s) {
        h += fmt::format("<tr><td class=\"name\">{} {}</td>", SymbolPicture(m, static_cast<int>(s), 20),
                         Escape(m.def.slotIcons[s].iconSprite.name));
        // Counts how often the symbol's index occurs on each strip; a strip without an order shows
        // 0.
        for (const auto& strip : strips)
            h += fmt::format("<td>{}</td>", strip.symbOrder ? std::count(strip.symbOrder->begin(),
                                                                         strip.symbOrder->end(), static_cast<int>(s))
                                                            : 0);
        h += "</tr>";
    }
    h += "<tr><th>length</th>";
    for (const auto& strip : strips) h += fmt::format("<th>{}</th>", strip.Length());
    h += "</tr></table>\n";

    h += "<h2>Pay table</h2><table id=\"paytable\"><tr><th>entry</th>";
    for (size_t d = 0; d < rows.size(); ++d) h += fmt::format("<th>reel {}</th>", d + 1);
    h += "<th>pay</th><th>free spins</th><th>multiplier</th><th>event</th></tr>";
    for (size_t k = 0; k < m.def.payTable.size(); ++k) {
        const PayLine& e = m.def.payTable[k];
        h += fmt::format("<tr><td>{}</td>", k + 1);
        for (size_t d = 0; d < rows.size(); ++d) {
            // A position holds a symbol id. A missing line, a line shorter than the window or an
            // id outside the symbol list all come out as "any", and the range test also protects
            // the lookup in SymbolPicture.
            const int id = e.line && d < e.line->size() ? (*e.line)[d] : -1;
            h += id >= 0 && id < static_cast<int>(m.def.slotIcons.size()) ? "<td>" + SymbolPicture(m, id, 28) + "</td>"
                                                                          : std::string("<td>any</td>");
        }
        // A multiplier below 1 is shown as 1, meaning the win is paid as it is.
        h += fmt::format("<td>{}</td><td>{}</td><td>{}</td><td>{}</td></tr>", e.pay, e.freeSpins,
                         std::max(e.payMult, 1), e.LineEvent ? Escape(EventWords(e.LineEvent->Hook())) : "");
    }
    h += "</table>";
    if (m.def.useScatter && !m.def.scatterPayTable.empty()) {
        h += "<table id=\"scatterpays\"><tr><th>scatters</th><th>pay</th><th>free "
             "spins</th><th>multiplier</th><th>event</th></tr>";
        for (const ScatterPay& sp : m.def.scatterPayTable)
            h += fmt::format("<tr><td class=\"name\">{} {}</td><td>{}</td><td>{}</td><td>{}</td><td>{}</td></tr>",
                             sp.scattersCount, SymbolPicture(m, m.def.scatter_id, 20), sp.pay, sp.freeSpins,
                             std::max(sp.payMult, 1), sp.WinEvent ? Escape(EventWords(sp.WinEvent->Hook())) : "");
        h += "</table>";
    }
    if (in.payTable) {
        h += "<details><summary>The full table with wild variants and the report's percentages (an estimate: a line's "
             "lower entries count again when a higher one pays)</summary><table id=\"fulltable\">";
        // Row 0 of the report table holds the titles, hence the th cells. Cells are optional, and
        // one without a value is written as an empty cell so the columns stay aligned.
        for (size_t r = 0; r < in.payTable->size(); ++r) {
            h += "<tr>";
            for (const auto& cell : (*in.payTable)[r])
                h += (r == 0 ? "<th>" : "<td>") + Escape(cell.value_or("")) + (r == 0 ? "</th>" : "</td>");
            h += "</tr>";
        }
        h += "</table></details>";
    }
    h += "\n";

    // Caps the size of the page on machines with many lines: of 243 lines, 40 are drawn and the
    // note below counts the other 203. That subtraction is unsigned, so it must stay behind the
    // size comparison.
    constexpr size_t kLinePictures = 40;
    h += "<h2>Lines</h2><div class=\"lines\">";
    for (size_t k = 0; k < lines.size() && k < kLinePictures; ++k)
        h += fmt::format("<figure>{}<figcaption>{}</figcaption></figure>",
                         LinePicture(lines[k], rows, static_cast<int>(k + 1)), k + 1);
    h += "</div>";
    if (lines.size() > kLinePictures)
        h += fmt::format("<p class=\"note\">and {} more (every combination of window points)</p>",
                         lines.size() - kLinePictures);

    const ExactFigures* e = in.exact;
    const SimResult* sim = in.simulated;
    h += "\n<h2>Return feature by feature</h2><table id=\"features\"><tr><th>feature</th><th>exact %</th><th>simulated "
         "%</th></tr>";
    auto row = [&](const char* key, const char* label, double exact, double simulated) {
        h += fmt::format("<tr data-key=\"{}\"><td>{}</td><td>{}</td><td>{}</td></tr>", key, label, e ? Num(exact) : "",
                         sim ? Num(simulated) : "");
    };
    // An empty set of features to refer to when a source is null, so the calls below can read
    // fields without testing each time. It must outlive both references.
    const FeatureReturn none;
    const FeatureReturn& fe = e ? e->features : none;
    const FeatureReturn& fs = sim ? sim->features : none;
    row("lines", "lines", fe.lines, fs.lines);
    row("scatters", "scatters", fe.scatters, fs.scatters);
    row("wheel", "fortune wheel", fe.wheel, fs.wheel);
    // Jackpots the machine does not use are left out here and again in the figures table; the
    // order mini, maxi, mega matches the indexes of the jackPots arrays.
    const bool on[3] = {m.controller.useMiniJacPot, m.controller.useMaxiJacPot, m.controller.useMegaJacPot};
    const char* keys[3] = {"mini", "maxi", "mega"};
    for (int i = 0; i < 3; ++i)
        if (on[i]) row(keys[i], fmt::format("jackpot {}", keys[i]).c_str(), fe.jackPots[i], fs.jackPots[i]);
    row("freeSpins", "free spins", fe.freeSpins, fs.freeSpins);
    row("total", "total", fe.total, fs.total);
    if (sim) h += fmt::format("<tr><td>95% half-width</td><td></td><td>{}</td></tr>", Num(sim->ci95));
    // This row is in coins, not percent, so it stands after the total and uses three decimals.
    h += fmt::format(
        "<tr data-key=\"levelRewardCoinsPerSpin\"><td>level rewards, coins per paid "
        "spin</td><td>{}</td><td>{}</td></tr>",
        e ? Num(fe.levelRewardCoins, 3) : "", sim ? Num(fs.levelRewardCoins, 3) : "");
    h += "</table>";
    if (e)
        h += fmt::format("<p class=\"note\">Exact: every one of {} combinations at line bet {}.", e->combinations,
                         e->lineBet);
    if (sim) h += fmt::format(" Simulated: {} paid spins, seed {}.", sim->spins, sim->seed);
    h += "</p>\n";

    if (e) {
        // Turns a probability into odds: 0.0005 reads "1 in 2000". Zero is caught first, as its
        // inverse is not a finite number.
        auto odds = [](double p) { return p > 0 ? fmt::format("1 in {:.0f}", 1.0 / p) : std::string("never"); };
        h += "<h2>Figures</h2><table id=\"figures\">";
        auto fig = [&](const std::string& label, const std::string& value) {
            h += fmt::format("<tr><td>{}</td><td>{}</td></tr>", Escape(label), Escape(value));
        };
        fig("hit rate", Num(e->hitFrequency, 3) + " %");
        fig("standard deviation", Num(e->standardDeviation, 3) + " total bets");
        fig("max win", fmt::format("{:g} total bets, 1 in {:.0f}", e->maxWin, e->maxWinOdds));
        for (int i = 0; i < 3; ++i)
            if (on[i])
                fig(fmt::format("jackpot {}", keys[i]),
                    fmt::format("{}, grows {:g} a spin from {}", odds(e->jackPotProbability[i]), e->jackPotGrowth[i],
                                e->jackPotSeed[i]));
        fig("fortune wheel", fmt::format("{}, mean prize {:g} coins", odds(e->wheelProbability), e->wheelMean));
        fig("free-spin triggers",
            e->spinsPerFreeSpinTrigger ? fmt::format("1 in {:.1f} spins", *e->spinsPerFreeSpinTrigger) : "never");
        // Both branches open the "cols" container, which holds the two charts side by side and is
        // closed after the simulated one. Dropping the else branch would leave that closing tag
        // without a partner.
        h += "</table>\n<div class=\"cols\"><div><h2>Win distribution</h2>" + BarChart(e->distribution) + "</div>";
    } else {
        h += "<div class=\"cols\">";
    }
    if (sim)
        h += "<div><h2>Simulated return</h2>" + ConvergencePlot(*sim, e ? e->returnTotal : std::optional<double>()) +
             "</div>";
    h += "</div>\n";

    // Shared by the two bet tables. A null or empty list writes nothing, not even the heading.
    auto bets = [&](const char* id, const std::string& title, const std::vector<BetReturn>* list) {
        if (!list || list->empty()) return;
        h += fmt::format(
            "<h2>{}</h2><table id=\"{}\"><tr><th>lines</th><th>line bet</th><th>total bet</th><th>return "
            "%</th><th>lines and scatters %</th><th>wheel %</th><th>pools %</th><th>free spins "
            "%</th></tr>",
            Escape(title), id);
        for (const BetReturn& b : *list) {
            // To keep the table narrow, lines and scatters share a column and the three jackpots
            // are summed into one; free spins and the wheel stay separate.
            const FeatureReturn& f = b.features;
            h += fmt::format(
                "<tr><td>{}</td><td>{}</td><td>{}</td><td>{}</td><td>{}</td><td>{}</td><td>{}</td><td>{}</td>"
                "</tr>",
                b.lines, b.lineBet, b.totalBet, b.returnTotal ? Num(*b.returnTotal) : "none", Num(f.lines + f.scatters),
                Num(f.wheel), Num(f.jackPots[0] + f.jackPots[1] + f.jackPots[2]), Num(f.freeSpins));
        }
        h += "</table>";
    };
    bets("bets", "Return at each line bet", in.atEachBet);
    if (in.atEachBet && !in.atEachBet->empty())
        h += "<p class=\"note\">Exact, all lines. The wheel and the pools pay the same coins at any bet, so their "
             "share falls as the bet rises.</p>";
    // The title is built before the lambda can test the list, so front() needs its own guard here.
    // The fallback of 1 is not seen, because the lambda then returns without writing.
    bets("linecounts",
         fmt::format("Return at each number of lines, line bet {}",
                     in.atEachLineCount && !in.atEachLineCount->empty() ? in.atEachLineCount->front().lineBet : 1),
         in.atEachLineCount);

    if (in.compared) {
        h += fmt::format(
            "<h2>Compared with {}</h2><table id=\"compare\"><tr><th>figure</th><th>old</th><th>new</th>"
            "<th>difference</th></tr>",
            Escape(in.compareWith));
        // The unit goes into the label's cell, so "before", "after" and their difference are
        // formatted by the same function and read alike.
        for (const ComparedFigure& c : *in.compared)
            h += fmt::format("<tr data-key=\"{}\"><td>{} ({})</td><td>{}</td><td>{}</td><td>{}</td></tr>", c.key,
                             Escape(c.label), Escape(c.unit), FigureText(c, c.before), FigureText(c, c.after),
                             FigureText(c, c.Difference(), true));
        h += "</table>";
    }
    h += "\n</body></html>\n";
    return h;
}

} // namespace Goldrift::App
