/*
 * Finds what the stopped window wins and keeps it for the totals, the hook queries and the win
 * show. SearchWinSymbols has to run first: it lets the selected lines and the scatters record
 * their wins, which the getters then only combine. HasAnyWinn reports those and runs the jackpot
 * check, which counts the window's tiles itself and needs no line result. ResetLineWinning drops
 * the wins and returns the lists' storage to the spares, where the next search and jackpot check
 * pick it up.
 */
#include "engine/rules/WinController.h"

#include <algorithm>
#include <climits>
#include <cstdint>

namespace Zorvan {

namespace {

int Saturate(int64_t v) { return static_cast<int>(std::clamp<int64_t>(v, INT_MIN, INT_MAX)); }

} // namespace

// Inside the initialisers slotGroupsBeh and sC name the parameters, not the members. The jackpot
// counts and switches are copies, so later changes to the settings do not reach this object, while
// the pay tables stay pointers into the machine definition.
WinController::WinController(const SlotMachineDef& machine, const SlotControllerSettings& settings,
                             std::vector<ReelWindow*> slotGroupsBeh, std::vector<LineBehavior*> lineBeh,
                             SlotController* sC)
    : lineBehL(std::move(lineBeh)),
      payTable(&machine.payTableFull),
      scatterPayTable(&machine.scatterPayTable),
      slotGroupsBeh(std::move(slotGroupsBeh)),
      scatter_id(machine.scatter_id),
      useScatter(machine.useScatter),
      megaJackPotCount(settings.megaJackPotCount),
      maxiJackPotCount(settings.maxiJackPotCount),
      miniJackPotCount(settings.miniJackPotCount),
      useMegaJackPot(settings.useMegaJacPot),
      useMaxiJackPot(settings.useMaxiJacPot),
      useMiniJackPot(settings.useMiniJacPot),
      jp_symb_id(machine.jp_symbol_id),
      sC(sC) {}

void WinController::SearchWinSymbols() {
    // The lines are matched against window_, so it must be refreshed from the reels before the
    // first FindWin.
    window_.Read(slotGroupsBeh);
    for (LineBehavior* line : lineBehL)
        if (line && line->IsSelected()) line->FindWin(*payTable, window_);

    // A fresh empty list, in the storage of the last one.
    if (!scatterWinSymbols) scatterWinSymbols.emplace(std::move(spareScatterTiles_));
    scatterWinSymbols->clear();
    // The previous scatter win has to go here: when no entry matches below, nothing replaces it
    // and it would count again.
    ReleaseWin(scatterWin, spareScatterWin_);

    for (const ReelWindow* reel : slotGroupsBeh)
        if (reel && reel->HasSymbolInAnyRayCaster(scatter_id, found_))
            scatterWinSymbols->insert(scatterWinSymbols->end(), found_.begin(), found_.end());

    if (useScatter) {
        const int count = static_cast<int>(scatterWinSymbols->size());
        // Entries for the same count overwrite each other: the last one pays.
        const ScatterPay* paid = nullptr;
        // The count must match exactly: with entries for 3 and 5 scatters, 4 tiles pay nothing.
        // Entries for 0 are skipped, or a window without scatters would win.
        for (const ScatterPay& entry : *scatterPayTable)
            if (entry.scattersCount > 0 && entry.scattersCount == count) paid = &entry;
        if (paid) {
            // The win gets its own copy of the tiles, so scatterWinSymbols keeps its list when the
            // copy is moved into the record.
            spareScatterWin_.assign(scatterWinSymbols->begin(), scatterWinSymbols->end());
            scatterWin.emplace(std::move(spareScatterWin_), paid->freeSpins, paid->pay, paid->payMult, paid->WinEvent);
        }
    }
    // Scatters that pay nothing are forgotten, so after a search the list holds tiles only
    // alongside a scatter win.
    if (!scatterWin) scatterWinSymbols->clear();
}

bool WinController::HasAnyWinn(bool& hasLineWin, bool& hasScatterWin, JackPotType& jackPotType) {
    hasLineWin = false;
    for (const LineBehavior* line : lineBehL)
        if (line && line->IsWinningLine()) {
            hasLineWin = true;
            break;
        }
    hasScatterWin = useScatter && scatterWin.has_value();
    // Runs even when a line or the scatters have won, because a jackpot can come on top and the
    // check also fills jackPotWinSymbols.
    jackPotType = GetJackPotWin();
    return hasLineWin || hasScatterWin || jackPotType != JackPotType::None;
}

// Works in two passes: the first counts tiles per symbol and picks the one symbol that can win,
// the second collects its tiles once a tier is reached.
JackPotType WinController::GetJackPotWin() {
    if (!useMiniJackPot && !useMaxiJackPot && !useMegaJackPot) return JackPotType::None;
    ReleaseTiles(jackPotWinSymbols, spareJackPotTiles_);

    // Tiles per symbol over the whole window, reels in order, each reel top to bottom.
    symbolCounts_.clear();
    for (const ReelWindow* reel : slotGroupsBeh) {
        if (!reel) continue;
        for (const RayCaster* rc : reel->rayCasters) {
            const SlotSymbol* tile = rc ? rc->GetSymbol() : nullptr;
            if (!tile) continue;
            auto it = std::find_if(symbolCounts_.begin(), symbolCounts_.end(),
                                   [id = tile->iconID](const auto& e) { return e.first == id; });
            if (it == symbolCounts_.end())
                symbolCounts_.emplace_back(tile->iconID, 1);
            else
                ++it->second;
        }
    }

    // Points into symbolCounts_, which must not grow from here on.
    const std::pair<int, int>* chosen = nullptr;
    for (const auto& entry : symbolCounts_) {
        if (jp_symb_id == -1) {
            // Most tiles; on a tie the symbol met first.
            if (!chosen || entry.second > chosen->second) chosen = &entry;
        } else if (entry.first == jp_symb_id) {
            chosen = &entry;
        }
    }
    if (!chosen) return JackPotType::None;

    const int count = chosen->second;
    JackPotType result = JackPotType::None;
    // The highest tier is tested first and only one is won. With all three on and counts of 10, 9
    // and 7, nine tiles give Maxi and eight give Mini; with Maxi off, nine give Mini. A count
    // below 1 disables its tier, since any symbol would reach it.
    if (useMegaJackPot && megaJackPotCount >= 1 && count >= megaJackPotCount)
        result = JackPotType::Mega;
    else if (useMaxiJackPot && maxiJackPotCount >= 1 && count >= maxiJackPotCount)
        result = JackPotType::Maxi;
    else if (useMiniJackPot && miniJackPotCount >= 1 && count >= miniJackPotCount)
        result = JackPotType::Mini;
    if (result == JackPotType::None) return result;

    const int id = chosen->first;
    auto& tiles = jackPotWinSymbols.emplace(std::move(spareJackPotTiles_));
    tiles.clear();
    for (const ReelWindow* reel : slotGroupsBeh) {
        if (!reel) continue;
        for (const RayCaster* rc : reel->rayCasters) {
            SlotSymbol* tile = rc ? rc->GetSymbol() : nullptr;
            if (tile && tile->iconID == id) tiles.push_back(tile);
        }
    }
    return result;
}

int WinController::GetWinCoins() const {
    // Added in 64 bits and cut once at the end: two pays of 2,000,000,000 give INT_MAX instead of
    // wrapping. The multiplier is not included; WinCoins in SpinRules.h applies it.
    int64_t sum = 0;
    for (const LineBehavior* line : lineBehL)
        if (line && line->IsWinningLine()) sum += line->win->Pay();
    if (scatterWin) sum += scatterWin->Pay();
    return Saturate(sum);
}

int WinController::GetWinSpins() const {
    int64_t sum = 0;
    for (const LineBehavior* line : lineBehL)
        if (line && line->IsWinningLine()) sum += line->win->FreeSpins();
    if (scatterWin) sum += scatterWin->FreeSpins();
    return Saturate(sum);
}

int WinController::GetPayMultiplier() const {
    int64_t product = 1;
    auto apply = [&product](int mult) {
        // A multiplier of 0 means no effect, so 2, 0 and 3 give 6. Cutting after each factor keeps
        // the next product of two ints within 64 bits.
        if (mult != 0) product = Saturate(product * mult);
    };
    for (const LineBehavior* line : lineBehL)
        if (line && line->IsWinningLine()) apply(line->win->PayMult());
    if (scatterWin) apply(scatterWin->PayMult());
    return static_cast<int>(product);
}

// A spin won by scatters or jackpot alone gives 0 here, and SettleSpin then grants no level
// progress.
int WinController::GetWinLinesCount() const {
    int count = 0;
    for (const LineBehavior* line : lineBehL)
        if (line && line->IsWinningLine()) ++count;
    return count;
}

void WinController::StartLineEvents() {
    // By index and with the list held here: a handler may change the lines or their wins.
    for (size_t i = 0; i < lineBehL.size(); ++i) {
        const LineBehavior* line = lineBehL[i];
        // Tested at each line's own turn, so a line whose win an earlier handler removed raises
        // nothing.
        if (!line || !line->IsWinningLine()) continue;
        EventListPtr event = line->win->WinEvent();
        if (event) event->Invoke();
    }
}

int WinController::LineHookCount(std::string_view hook) const {
    int count = 0;
    for (const LineBehavior* line : lineBehL) {
        const EventListPtr event = line && line->IsWinningLine() ? line->win->WinEvent() : nullptr;
        // Adds 1 for a match and 0 otherwise; a line without a win or an event list adds 0.
        count += event && event->Hook() == hook;
    }
    return count;
}

bool WinController::ScatterRaises(std::string_view hook) const {
    return scatterWin && scatterWin->WinEvent() && scatterWin->WinEvent()->Hook() == hook;
}

void WinController::ResetLineWinning() {
    for (LineBehavior* line : lineBehL)
        if (line) line->ResetLineWinning();
    ReleaseTiles(jackPotWinSymbols, spareJackPotTiles_);
    ReleaseWin(scatterWin, spareScatterWin_);
    ReleaseTiles(scatterWinSymbols, spareScatterTiles_);
}

} // namespace Zorvan
