#pragma once
// The rule book of a spin, as one pure function: from the stops the reels were drawn to, the
// lines in play and the player's values, everything the spin pays: the line (or ways) wins,
// the scatter win, the jackpot tier, the free spins and multipliers, the scene hooks the
// wins raise (the fortune wheel, the level hooks) and the pay-out with its level progress.
// No scene, no window points, no clock, no random source: the game's spin calls it with the
// stops it drew, the finishing of an interrupted spin with the recorded ones, the tests on
// windows they lay out; the win controller, the lines and the win show only present what it
// found. The fast tables of the author's tools are built from its building blocks at the
// bottom (BestLineEntry, ScatterEntry, JackPotTier).
#include <memory>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "engine/machine/MachineDef.h"
#include "engine/machine/MachineFile.h"
#include "engine/machine/MachineLines.h"
#include "engine/machine/PayTableIndex.h"
#include "engine/machine/Settings.h"
#include "engine/rules/SpinRules.h"

namespace Zorvan {

// The scene hooks whose wins pay outside the spin's coins: the fortune wheel and the level
// hooks, each of which adds a level's worth of progress.
inline constexpr std::string_view kFortuneWheelHook = "StartFortuneWheel";
inline constexpr std::string_view kLevelHooks[] = {"Scatter_3", "Scatter_5"};

// A machine as the rules read it: its definition (symbols, pay tables; payTableFull built),
// the spin controller's settings, the strips, the window points of each reel and the lines.
struct MachineRules {
    const SlotMachineDef* def = nullptr; // must outlive the rules and every result
    SlotControllerSettings settings;
    std::vector<ReelData> strips;
    std::vector<int> reelRows; // window points per reel
    std::vector<LineRows> lines;
    // The full pay table indexed by symbol, so a line tries only the entries that can match
    // it (the same choice as the whole table); none: every entry is tried.
    std::shared_ptr<const PayTableIndex> index;

    // Builds `index` over the definition's payTableFull (call again after changing it).
    void IndexPayTable();
    // The machine file's strips, window and its first `lines` lines (0: all of them), indexed.
    static MachineRules FromMachine(const MachineFile& machine, int lines = 0);
};

// A window point: the reel from the left and the row from the top, both from 0.
struct WindowCell {
    int reel = 0;
    int row = 0;
    bool operator==(const WindowCell&) const = default;
};

// The symbols a window shows, reel by reel, each reel from the top.
class SpinWindow {
public:
    SpinWindow() = default;
    explicit SpinWindow(std::span<const int> reelRows);
    // What the reels show stopped at `stops`: each reel's bottom point its strip's entry
    // stops[i], each point above the next entry (modulo the strip's length). A reel without
    // a strip or a stop shows -1, no symbol.
    static SpinWindow AtStops(const MachineRules& rules, std::span<const int> stops);
    // The same in this window's storage.
    void ShowStops(const MachineRules& rules, std::span<const int> stops);

    int Reels() const { return static_cast<int>(first_.size()) - 1; }
    int Rows(int reel) const { return first_[reel + 1] - first_[reel]; }
    // The symbol at a point; -1 for a point the window lacks.
    int At(int reel, int row) const {
        return reel >= 0 && reel < Reels() && row >= 0 && row < Rows(reel) ? ids_[first_[reel] + row] : -1;
    }
    // Sets a point of the window; points it lacks are ignored.
    void Set(int reel, int row, int id) {
        if (reel >= 0 && reel < Reels() && row >= 0 && row < Rows(reel)) ids_[first_[reel] + row] = id;
    }

private:
    std::vector<int> ids_;
    std::vector<int> first_{0}; // index of each reel's top point; one extra entry at the end
};

// The lines in play, by number (1 is the machine's first line), in ascending order.
struct LineSelection {
    std::vector<int> numbers;
    // Lines 1 to `count`.
    static LineSelection All(int count);
};

// One winning line: the pay-table entry it matched (the first of the most coins, unless a
// later one brings more free spins) and the window points its pattern names.
struct LineWin {
    int number = 0;
    const PayLine* entry = nullptr; // in the definition's payTableFull
    std::vector<WindowCell> cells;  // reel order

    int Pay() const { return entry->pay; } // coins per unit of line bet, before multipliers
    int FreeSpins() const { return entry->freeSpins; }
    int PayMult() const { return entry->payMult; }
    const EventListPtr& WinEvent() const { return entry->LineEvent; }
};

// The scatter win: the entry for exactly the scatters shown (the last such entry) and their
// points, reels in order, each from the top.
struct ScatterWin {
    const ScatterPay* entry = nullptr;
    std::vector<WindowCell> cells;

    int Pay() const { return entry->pay; }
    int FreeSpins() const { return entry->freeSpins; }
    int PayMult() const { return entry->payMult; }
    const EventListPtr& WinEvent() const { return entry->WinEvent; }
};

// Everything one spin decides.
struct SpinResult {
    std::vector<LineWin> lines; // the winning lines in number order
    std::optional<ScatterWin> scatter;
    JackPotType jackPot = JackPotType::None;
    std::vector<WindowCell> jackPotCells; // the counted symbol's points, when a tier is won
    SpinWin win;                          // the totals the pay-out is settled from
    SpinPayout payout;                    // EvaluateSpin only; EvaluateWindow leaves it empty

    // How many winning lines raise the scene hook `hook`; whether the scatter win does.
    int LineHookCount(std::string_view hook) const;
    bool ScatterRaises(std::string_view hook) const;
    bool RaisesHook(std::string_view hook) const { return LineHookCount(hook) > 0 || ScatterRaises(hook); }
    // The level hooks the scatter win (`scatter`) or the winning lines raise.
    int LevelHooks(bool scatter) const;
};

// Working storage that evaluations may share, one after the other, so that a spin allocates
// nothing once the storage has grown to the wins it meets.
struct SpinScratch {
    SpinWindow window;
    std::vector<int> shown;
    std::vector<const PayLine*> candidates;
    std::vector<uint64_t> words;
    std::vector<std::pair<int, int>> counts;
    std::vector<WindowCell> cells;
    std::vector<LineWin> spareLines;
};

// The line, scatter and jackpot wins of a window, with their totals (`payout` not set).
SpinResult EvaluateWindow(const MachineRules& rules, const SpinWindow& window, const LineSelection& lines);
// One spin: the window the stops show, its wins, and the pay-out settled for the player.
SpinResult EvaluateSpin(const MachineRules& rules, std::span<const int> stops, const LineSelection& lines,
                        const SpinPlayerValues& player);
// The same into `out`, reusing its storage and the scratch's (what the game's spin calls).
void EvaluateWindow(const MachineRules& rules, const SpinWindow& window, const LineSelection& lines, SpinResult& out,
                    SpinScratch& scratch);
void EvaluateSpin(const MachineRules& rules, std::span<const int> stops, const LineSelection& lines,
                  const SpinPlayerValues& player, SpinResult& out, SpinScratch& scratch);

// ---- the building blocks ----

// The entry a line showing `shown` (one symbol a reel; -1 where it crosses no point) wins
// from `entries`, taken in their order: the first of the most coins, unless a later one
// brings more free spins; null when none matches. A pattern of another length never does.
const PayLine* BestLineEntry(std::span<const PayLine* const> entries, std::span<const int> shown);
const PayLine* BestLineEntry(const std::vector<PayLine>& entries, std::span<const int> shown);
// The scatter entry for exactly `count` scatters (the last one listed); null without one or
// when the machine does not use scatters.
const ScatterPay* ScatterEntry(const SlotMachineDef& def, int count);
// The jackpot tier `count` tiles of the counted symbol win, the highest enabled one first.
JackPotType JackPotTier(int count, const SlotControllerSettings& settings);
bool PlaysJackPots(const SlotControllerSettings& settings);

} // namespace Zorvan
