/*
 * Puts an evaluated spin result onto the scene's lines and tiles, then answers for what is shown.
 * SearchWinSymbols clears the previous wins, turns window cells into symbol tiles and hands them
 * to the lines, and keeps the result's totals. HasAnyWinn, StartLineEvents and the hook queries
 * read that stored state, so they describe the last search until the next reset.
 */
#include "slot/WinController.h"

#include <algorithm>

namespace Zorvan {

WinController::WinController(std::vector<ReelWindow*> slotGroupsBeh, std::vector<LineBehavior*> lineBeh,
                             SlotController* sC)
    : lineBehL(std::move(lineBeh)), slotGroupsBeh(std::move(slotGroupsBeh)), sC(sC) {
    for (LineBehavior* line : lineBehL) {
        if (!line || line->number < 1) continue;
        if (line->number >= static_cast<int>(byNumber_.size())) byNumber_.resize(line->number + 1, nullptr);
        // Two lines with one number: the first in the list shows its win, as it was evaluated.
        if (!byNumber_[line->number]) byNumber_[line->number] = line;
    }
}

// A reel or row outside the window, a null reel or a null ray caster gives null, and the callers
// leave that cell out of their lists.
SlotSymbol* WinController::TileAt(const WindowCell& cell) const {
    if (cell.reel < 0 || cell.reel >= static_cast<int>(slotGroupsBeh.size()) || !slotGroupsBeh[cell.reel])
        return nullptr;
    const std::vector<RayCaster*>& points = slotGroupsBeh[cell.reel]->rayCasters;
    if (cell.row < 0 || cell.row >= static_cast<int>(points.size()) || !points[cell.row]) return nullptr;
    return points[cell.row]->GetSymbol();
}

void WinController::TilesAt(const std::vector<WindowCell>& cells, std::optional<std::vector<SlotSymbol*>>& tiles,
                            std::vector<SlotSymbol*>& spare) const {
    // Taking over the spare's storage saves an allocation; the clear is needed because that list
    // may still hold earlier tiles.
    auto& list = tiles.emplace(std::move(spare));
    list.clear();
    for (const WindowCell& cell : cells)
        if (SlotSymbol* tile = TileAt(cell)) list.push_back(tile);
}

void WinController::SearchWinSymbols(const SpinResult& result) {
    ResetLineWinning();
    for (const LineWin& win : result.lines) {
        // A number past the table or without a line gives null, and that win is marked nowhere;
        // its coins still count, as shown_ is copied whole from the result.
        LineBehavior* line = win.number < static_cast<int>(byNumber_.size()) ? byNumber_[win.number] : nullptr;
        if (!line) continue;
        tiles_.clear();
        for (const WindowCell& cell : win.cells)
            if (SlotSymbol* tile = TileAt(cell)) tiles_.push_back(tile);
        line->PresentWin(*win.entry, tiles_);
    }
    if (result.scatter) {
        TilesAt(result.scatter->cells, scatterWinSymbols, spareScatterTiles_);
        // Copied, not moved: scatterWinSymbols keeps its own list while this one goes into the
        // WinData.
        spareScatterWin_.assign(scatterWinSymbols->begin(), scatterWinSymbols->end());
        const ScatterPay& paid = *result.scatter->entry;
        scatterWin.emplace(std::move(spareScatterWin_), paid.freeSpins, paid.pay, paid.payMult, paid.WinEvent);
    } else {
        // Without a scatter win the list is present but empty, so HasScatterWin tests scatterWin
        // instead.
        scatterWinSymbols.emplace(std::move(spareScatterTiles_));
        scatterWinSymbols->clear();
    }
    if (result.jackPot != JackPotType::None) TilesAt(result.jackPotCells, jackPotWinSymbols, spareJackPotTiles_);
    shown_ = result.win;
}

bool WinController::HasAnyWinn(bool& hasLineWin, bool& hasScatterWin, JackPotType& jackPotType) const {
    hasLineWin = shown_.lineWin;
    hasScatterWin = shown_.scatterWin;
    jackPotType = shown_.jackPot;
    return shown_.anyWin;
}

void WinController::StartLineEvents() {
    // By index and with the list held here: a handler may change the lines or their wins.
    for (size_t i = 0; i < lineBehL.size(); ++i) {
        const LineBehavior* line = lineBehL[i];
        // Checked before win is dereferenced below, on each pass, since an earlier handler may
        // have reset this line.
        if (!line || !line->IsWinningLine()) continue;
        EventListPtr event = line->win->WinEvent();
        if (event) event->Invoke();
    }
}

int WinController::LineHookCount(std::string_view hook) const {
    int count = 0;
    for (const LineBehavior* line : lineBehL) {
        const EventListPtr event = line && line->IsWinningLine() ? line->win->WinEvent() : nullptr;
        // Adds 1 or 0: two winning lines bound to the same hook count as 2.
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
    // The totals go together with the tiles, so the getters stop reporting the previous spin.
    shown_ = {};
}

} // namespace Zorvan
