/*
 * Gathers one reel's matching tiles by asking each non-null window point afresh.
 */
#include "engine/reels/ReelWindow.h"

namespace Zorvan {

bool ReelWindow::HasSymbolInAnyRayCaster(int symbID, std::vector<SlotSymbol*>& slotSymbols) const {
    slotSymbols.clear();
    for (const RayCaster* rc : rayCasters) {
        if (!rc) continue;
        SlotSymbol* tile = rc->GetSymbol();
        // Duplicates stay: two points over one matching tile add it twice.
        if (tile && tile->iconID == symbID) slotSymbols.push_back(tile);
    }
    return !slotSymbols.empty();
}

} // namespace Zorvan
