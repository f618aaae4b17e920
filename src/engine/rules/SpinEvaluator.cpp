/*
 * Turns the stops of a spin into its wins, totals and pay-out, keeping no state between calls
 * beyond the result and scratch the caller passes in. EvaluateSpin lays the strips into a window,
 * EvaluateWindow finds the line, scatter and jackpot wins and sums them, and SettleSpin makes the
 * pay-out from those sums. The rules must be filled beforehand, and their index rebuilt when the
 * pay table or the reel rows change, because the line search draws its candidates from it. Wins
 * point into the definition's tables instead of copying entries.
 */
#include "engine/rules/SpinEvaluator.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <utility>

namespace Zorvan {

namespace {

using SpinRulesDetail::ClampInt;

// Every specific entry of the pattern names the symbol shown on its reel; "any" entries
// accept whatever is there, no point included.
bool Matches(const std::vector<int>& pattern, std::span<const int> shown) {
    // Checked first, so that shown[i] below stays within range.
    if (pattern.size() != shown.size()) return false;
    for (size_t i = 0; i < pattern.size(); ++i)
        if (pattern[i] >= 0 && shown[i] != pattern[i]) return false;
    return true;
}

const PayLine& Deref(const PayLine& entry) { return entry; }
const PayLine& Deref(const PayLine* entry) { return *entry; }

template <class Entries> const PayLine* Best(const Entries& entries, std::span<const int> shown) {
    const PayLine* best = nullptr;
    for (const auto& item : entries) {
        const PayLine& entry = Deref(item);
        if (!entry.line || !Matches(*entry.line, shown)) continue;
        // After an entry of 50 coins and no free spins, one of 20 coins and 5 spins takes over; an
        // exact equal does not, so table order decides ties.
        if (!best || best->pay < entry.pay || best->freeSpins < entry.freeSpins) best = &entry;
    }
    return best;
}

// The symbol the jackpot counts and how often the window shows it: the machine's jackpot
// symbol, or the one shown most (on a tie the one met first, reels in order, each from the
// top). Count 0 when the window shows no such symbol.
std::pair<int, int> CountedSymbol(const SpinWindow& window, int jackPotSymbol,
                                  std::vector<std::pair<int, int>>& counts) {
    counts.clear(); // (id, tiles) in the order first met
    for (int reel = 0; reel < window.Reels(); ++reel)
        for (int row = 0; row < window.Rows(reel); ++row) {
            const int id = window.At(reel, row);
            // Points without a symbol hold -1; counted, they could become the symbol shown most.
            if (id < 0) continue;
            auto it = std::find_if(counts.begin(), counts.end(), [id](const auto& e) { return e.first == id; });
            if (it == counts.end())
                counts.emplace_back(id, 1);
            else
                ++it->second;
        }
    const std::pair<int, int>* chosen = nullptr;
    for (const auto& entry : counts) {
        if (jackPotSymbol == -1) {
            // The strict comparison keeps the symbol met first: for 4, 2, 2, 4 both counts are 2
            // and 4 is chosen.
            if (!chosen || entry.second > chosen->second) chosen = &entry;
        } else if (entry.first == jackPotSymbol) {
            chosen = &entry;
        }
    }
    return chosen ? *chosen : std::pair<int, int>{-1, 0};
}

void CellsShowing(const SpinWindow& window, int id, std::vector<WindowCell>& cells) {
    cells.clear();
    for (int reel = 0; reel < window.Reels(); ++reel)
        for (int row = 0; row < window.Rows(reel); ++row)
            if (window.At(reel, row) == id) cells.push_back({reel, row});
}

} // namespace

// The rules keep a pointer to machine.def, so `machine` must outlive them. The definition and
// reelRows have to be set before IndexPayTable, which reads both.
MachineRules MachineRules::FromMachine(const MachineFile& machine, int lines) {
    MachineRules r;
    r.def = &machine.def;
    r.settings = machine.controller;
    r.strips = machine.ReelsData();
    r.reelRows = MachineReelRows(machine);
    r.lines = MachineLineRows(machine);
    // With 25 lines in the file, 20 keeps the first 20; zero, a negative number or 30 keeps all
    // 25.
    if (lines > 0 && lines < static_cast<int>(r.lines.size())) r.lines.resize(lines);
    r.IndexPayTable();
    return r;
}

void MachineRules::IndexPayTable() {
    if (!def) {
        index = nullptr;
        return;
    }
    // Every symbol a pattern names gets a set of its own; a symbol no pattern names can only
    // match "any", which is what the index makes of an unknown one.
    int symbols = static_cast<int>(def->slotIcons.size());
    // With 10 icons and a pattern naming id 12, the index is built for 13 symbols.
    for (const PayLine& entry : def->payTableFull)
        if (entry.line)
            for (int id : *entry.line) symbols = std::max(symbols, id + 1);
    index = std::make_shared<PayTableIndex>(def->payTableFull, static_cast<int>(reelRows.size()), symbols);
}

SpinWindow::SpinWindow(std::span<const int> reelRows) {
    // Running sums give each reel's start: rows {3, 4, 3} make first_ {0, 3, 7, 10}, so reel 1,
    // row 2 lies at ids_[5].
    for (int rows : reelRows) first_.push_back(first_.back() + std::max(rows, 0));
    ids_.assign(first_.back(), -1);
}

SpinWindow SpinWindow::AtStops(const MachineRules& rules, std::span<const int> stops) {
    SpinWindow window(rules.reelRows);
    window.ShowStops(rules, stops);
    return window;
}

void SpinWindow::ShowStops(const MachineRules& rules, std::span<const int> stops) {
    bool same = Reels() == static_cast<int>(rules.reelRows.size());
    // Compares with the clamped row count, as the constructor stores it; a negative entry would
    // otherwise never compare equal and the window would be rebuilt on every call.
    for (int reel = 0; same && reel < Reels(); ++reel) same = Rows(reel) == std::max(rules.reelRows[reel], 0);
    if (!same) *this = SpinWindow(rules.reelRows);
    // Reels skipped below must show -1, not the symbols of the previous stops.
    std::fill(ids_.begin(), ids_.end(), -1);
    const size_t reels = std::min({rules.reelRows.size(), rules.strips.size(), stops.size()});
    for (size_t reel = 0; reel < reels; ++reel) {
        const int length = rules.strips[reel].Length();
        // Also keeps the modulo below from dividing by zero.
        if (length <= 0) continue;
        const std::vector<int>& strip = *rules.strips[reel].symbOrder;
        int pos = stops[reel] % length;
        // The remainder of a negative stop is negative in C++: -1 on a strip of 10 gives -1, which
        // becomes position 9.
        if (pos < 0) pos += length;
        // The bottom point shows the stop; the rows above show the strip upwards.
        const int r = static_cast<int>(reel);
        // On a strip of 5 stopped at 4, a reel of three rows shows strip[4] at the bottom,
        // strip[0] in the middle and strip[1] on top.
        for (int row = Rows(r) - 1; row >= 0; --row) {
            Set(r, row, strip[pos]);
            if (++pos == length) pos = 0;
        }
    }
}

// A count of zero or less selects no lines.
LineSelection LineSelection::All(int count) {
    LineSelection s;
    for (int n = 1; n <= count; ++n) s.numbers.push_back(n);
    return s;
}

int SpinResult::LineHookCount(std::string_view hook) const {
    int count = 0;
    // The comparison adds 1 or 0, and a win without an event is ruled out before its hook is read.
    for (const LineWin& line : lines) count += line.WinEvent() && line.WinEvent()->Hook() == hook;
    return count;
}

bool SpinResult::ScatterRaises(std::string_view hook) const {
    return scatter && scatter->WinEvent() && scatter->WinEvent()->Hook() == hook;
}

int SpinResult::LevelHooks(bool scatterWin) const {
    int n = 0;
    // The scatter win adds at most 1 per hook, while lines add one for each that raises it: two
    // lines with the first hook and one with the second give 3.
    for (std::string_view hook : kLevelHooks) n += scatterWin ? ScatterRaises(hook) : LineHookCount(hook);
    return n;
}

const PayLine* BestLineEntry(std::span<const PayLine* const> entries, std::span<const int> shown) {
    return Best(entries, shown);
}

const PayLine* BestLineEntry(const std::vector<PayLine>& entries, std::span<const int> shown) {
    return Best(entries, shown);
}

const ScatterPay* ScatterEntry(const SlotMachineDef& def, int count) {
    if (!def.useScatter) return nullptr;
    // Entries for the same count overwrite each other: the last one pays.
    const ScatterPay* paid = nullptr;
    // An entry listed for zero scatters is passed over, so a window without scatters pays nothing
    // here.
    for (const ScatterPay& entry : def.scatterPayTable)
        if (entry.scattersCount > 0 && entry.scattersCount == count) paid = &entry;
    return paid;
}

bool PlaysJackPots(const SlotControllerSettings& s) { return s.useMiniJacPot || s.useMaxiJacPot || s.useMegaJacPot; }

// Tests the tiers from the top, so a count that reaches several wins the highest enabled one. With
// thresholds 3, 4 and 5, a count of 4 wins Maxi, or Mini when Maxi is switched off. A threshold
// below 1 disables its tier.
JackPotType JackPotTier(int count, const SlotControllerSettings& s) {
    if (s.useMegaJacPot && s.megaJackPotCount >= 1 && count >= s.megaJackPotCount) return JackPotType::Mega;
    if (s.useMaxiJacPot && s.maxiJackPotCount >= 1 && count >= s.maxiJackPotCount) return JackPotType::Maxi;
    if (s.useMiniJacPot && s.miniJackPotCount >= 1 && count >= s.miniJackPotCount) return JackPotType::Mini;
    return JackPotType::None;
}

// Replaces everything in `out`, which may still hold an earlier result whose storage is reused.
// rules.def must be set, since it is dereferenced unchecked.
void EvaluateWindow(const MachineRules& rules, const SpinWindow& window, const LineSelection& selection,
                    SpinResult& out, SpinScratch& scratch) {
    const SlotMachineDef& def = *rules.def;
    // The last result's line records go back to the spares, their storage with them.
    for (LineWin& line : out.lines) scratch.spareLines.push_back(std::move(line));
    out.lines.clear();

    for (int number : selection.numbers) {
        // Numbers outside the machine's lines are skipped without error.
        if (number < 1 || number > static_cast<int>(rules.lines.size())) continue;
        const LineRows& rows = rules.lines[static_cast<size_t>(number - 1)];
        std::vector<int>& shown = scratch.shown;
        shown.resize(rows.size());
        // Line rows count from 1 and window rows from 0. A row of 0 becomes -1, for which At
        // answers -1, so that reel can match "any" alone.
        for (size_t reel = 0; reel < rows.size(); ++reel)
            shown[reel] = window.At(static_cast<int>(reel), rows[reel] - 1);
        const PayLine* entry = nullptr;
        // The index is kept for lines of one point a reel; another line tries every entry.
        if (rules.index && rows.size() == rules.reelRows.size()) {
            // The index just narrows the search: BestLineEntry still matches each candidate in
            // full and chooses between them by their order in the list.
            rules.index->Candidates(shown, scratch.candidates, scratch.words);
            entry = BestLineEntry(scratch.candidates, shown);
        } else {
            entry = BestLineEntry(def.payTableFull, shown);
        }
        if (!entry) continue;
        if (scratch.spareLines.empty()) {
            out.lines.emplace_back();
        } else {
            // A reused record still holds an old win, so its number, entry and cells are all
            // overwritten below.
            out.lines.push_back(std::move(scratch.spareLines.back()));
            scratch.spareLines.pop_back();
        }
        LineWin& win = out.lines.back();
        win.number = number;
        win.entry = entry;
        win.cells.clear();
        const std::vector<int>& pattern = *entry->line;
        // The pattern is as long as `rows`, or it would not have matched, so rows[reel] is in
        // range.
        for (size_t reel = 0; reel < pattern.size(); ++reel)
            if (pattern[reel] >= 0) win.cells.push_back({static_cast<int>(reel), rows[reel] - 1});
    }

    // The scatters, counted in the scratch's list; a win takes the list, the last win's goes back.
    if (out.scatter) {
        // Takes the old list back before the reset would free it; CellsShowing then clears and
        // refills it.
        scratch.cells.swap(out.scatter->cells);
        out.scatter.reset();
    }
    CellsShowing(window, def.scatter_id, scratch.cells);
    if (const ScatterPay* entry = ScatterEntry(def, static_cast<int>(scratch.cells.size()))) {
        out.scatter.emplace().entry = entry;
        // The scratch is left with the new win's empty list, and the swap above returns the
        // storage at the next evaluation.
        out.scatter->cells.swap(scratch.cells);
    }

    // Reset first, because a machine that plays no jackpots skips the block below and would keep
    // the last tier.
    out.jackPot = JackPotType::None;
    out.jackPotCells.clear();
    if (PlaysJackPots(rules.settings)) {
        // The whole window is counted, whichever lines are in play.
        const auto [id, count] = CountedSymbol(window, def.jp_symbol_id, scratch.counts);
        if (count > 0) out.jackPot = JackPotTier(count, rules.settings);
        if (out.jackPot != JackPotType::None) CellsShowing(window, id, out.jackPotCells);
    }

    SpinWin& w = out.win;
    w = {};
    w.lineWin = !out.lines.empty();
    w.scatterWin = out.scatter.has_value();
    w.jackPot = out.jackPot;
    w.anyWin = w.lineWin || w.scatterWin || w.jackPot != JackPotType::None;
    // Sums in 64 bits, so adding many int pays cannot overflow before the clamp at the end.
    int64_t coins = 0, spins = 0, mult = 1;
    auto add = [&](int pay, int freeSpins, int payMult) {
        coins += pay;
        spins += freeSpins;
        // The product of the non-zero multipliers, kept within the int range.
        if (payMult != 0) mult = ClampInt(mult * payMult);
    };
    for (const LineWin& line : out.lines) add(line.Pay(), line.FreeSpins(), line.PayMult());
    if (out.scatter) add(out.scatter->Pay(), out.scatter->FreeSpins(), out.scatter->PayMult());
    // A jackpot adds no coins to this total; it is passed on as the tier in w.jackPot.
    w.coins = ClampInt(coins);
    w.freeSpins = ClampInt(spins);
    w.payMultiplier = static_cast<int>(mult);
    w.winningLines = static_cast<int>(out.lines.size());
    // Clears the pay-out of an earlier spin from a reused result.
    out.payout = {};
}

// SettleSpin has to come last: it needs the totals, and EvaluateWindow empties the pay-out as it
// finishes.
void EvaluateSpin(const MachineRules& rules, std::span<const int> stops, const LineSelection& lines,
                  const SpinPlayerValues& player, SpinResult& out, SpinScratch& scratch) {
    scratch.window.ShowStops(rules, stops);
    EvaluateWindow(rules, scratch.window, lines, out, scratch);
    out.payout = SettleSpin(out.win, player, rules.settings);
}

// Starts with new storage on each call, so it allocates every time; repeated evaluations do better
// with the overload that takes `out` and `scratch`.
SpinResult EvaluateWindow(const MachineRules& rules, const SpinWindow& window, const LineSelection& lines) {
    SpinResult out;
    SpinScratch scratch;
    EvaluateWindow(rules, window, lines, out, scratch);
    return out;
}

SpinResult EvaluateSpin(const MachineRules& rules, std::span<const int> stops, const LineSelection& lines,
                        const SpinPlayerValues& player) {
    SpinResult out;
    SpinScratch scratch;
    EvaluateSpin(rules, stops, lines, player, out, scratch);
    return out;
}

} // namespace Zorvan
