/*
 * Picks the pay-table entry that the tiles under one line's window points win, and keeps it in
 * win. The FindWin overloads differ in their sources: tiles come from the points directly or from
 * a WindowTiles read beforehand, entries from a whole table or a list of pointers. They fill
 * tiles_, one slot per point, and leave the choice to FindWinOnTiles. GetPayLineWin tests a single
 * entry against the points and stores nothing.
 */
#include "engine/rules/LineBehavior.h"

#include "engine/reels/WindowTiles.h"

namespace Zorvan {

namespace {

// Every specific entry of the pattern names the id of the tile on its reel; "any" entries
// accept whatever lies there, a missing tile included.
bool Matches(const std::vector<int>& pattern, const std::vector<SlotSymbol*>& tiles) {
    if (pattern.size() != tiles.size()) return false;
    for (size_t i = 0; i < pattern.size(); ++i) {
        const int id = pattern[i];
        // With tiles 7, 7 and none, the pattern {7, 7, -1} matches and {7, 7, 7} does not.
        if (id >= 0 && (!tiles[i] || tiles[i]->iconID != id)) return false;
    }
    return true;
}

// The win of `entry`, its tile list built in the storage of `symbols`.
WinData MakeWin(const PayLine& entry, const std::vector<SlotSymbol*>& tiles, std::vector<SlotSymbol*>&& symbols) {
    const std::vector<int>& pattern = *entry.line;
    symbols.clear();
    // The tiles pushed here are not null, because Matches has already required one for each
    // specific entry.
    for (size_t i = 0; i < pattern.size(); ++i)
        if (pattern[i] >= 0) symbols.push_back(tiles[i]);
    return WinData(std::move(symbols), entry.freeSpins, entry.pay, entry.payMult, entry.LineEvent);
}

// Lets FindWinOnTiles loop over entries held by value or by pointer.
const PayLine& Deref(const PayLine& entry) { return entry; }
const PayLine& Deref(const PayLine* entry) { return *entry; }

} // namespace

// A member missing from this list starts at its default in the copy, so a new field that copies
// should keep must be added here.
LineBehavior::LineBehavior(const LineBehavior& other)
    : ComponentT(other),
      number(other.number),
      rayCasters(other.rayCasters),
      dotSprite(other.dotSprite),
      dotMaterial(other.dotMaterial),
      dotSortingLayerID(other.dotSortingLayerID),
      dotSortingOrder(other.dotSortingOrder),
      dotDistance(other.dotDistance),
      lineInfoColor(other.lineInfoColor),
      lineInfoBGColor(other.lineInfoBGColor),
      isSelected_(other.isSelected_) {}

void LineBehavior::FindWin(const std::vector<PayLine>& payTable) {
    // The window does not change during one evaluation, so each point is asked once.
    tiles_.resize(rayCasters.size());
    for (size_t i = 0; i < rayCasters.size(); ++i) tiles_[i] = rayCasters[i] ? rayCasters[i]->GetSymbol() : nullptr;
    FindWinOnTiles(payTable);
}

void LineBehavior::FindWin(const std::vector<PayLine>& payTable, const WindowTiles& window) {
    tiles_.resize(rayCasters.size());
    for (size_t i = 0; i < rayCasters.size(); ++i) tiles_[i] = window.TileUnder(rayCasters[i]);
    FindWinOnTiles(payTable);
}

// The pointers in `entries` must not be null, since they are dereferenced unchecked.
void LineBehavior::FindWin(std::span<const PayLine* const> entries) {
    tiles_.resize(rayCasters.size());
    for (size_t i = 0; i < rayCasters.size(); ++i) tiles_[i] = rayCasters[i] ? rayCasters[i]->GetSymbol() : nullptr;
    FindWinOnTiles(entries);
}

template <class Entries> void LineBehavior::FindWinOnTiles(const Entries& entries) {
    ReleaseWin(win, spare_);
    const PayLine* best = nullptr;
    for (const auto& item : entries) {
        const PayLine& entry = Deref(item);
        if (!entry.line || !Matches(*entry.line, tiles_)) continue;
        // Strict comparisons keep the earlier of two equal entries.
        if (!best || best->pay < entry.pay || best->freeSpins < entry.freeSpins) best = &entry;
    }
    if (best) win.emplace(MakeWin(*best, tiles_, std::move(spare_)));
}

// Gives no win for a null entry, a missing pattern or one of another length. A pattern of "any"
// entries alone wins with an empty symbol list.
std::optional<WinData> LineBehavior::GetPayLineWin(const PayLine* payLine) const {
    if (!payLine || !payLine->line || payLine->line->size() != rayCasters.size()) return std::nullopt;
    const std::vector<int>& pattern = *payLine->line;
    std::vector<SlotSymbol*> symbols;
    for (size_t i = 0; i < pattern.size(); ++i) {
        if (pattern[i] < 0) continue;
        SlotSymbol* tile = rayCasters[i] ? rayCasters[i]->GetSymbol() : nullptr;
        if (!tile || tile->iconID != pattern[i]) return std::nullopt;
        symbols.push_back(tile);
    }
    return WinData(std::move(symbols), payLine->freeSpins, payLine->pay, payLine->payMult, payLine->LineEvent);
}

} // namespace Zorvan
