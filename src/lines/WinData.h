#pragma once
// One win found by the evaluation: the tiles that make it up, what it pays and which event
// list its pattern raises. A plain record, built once and not changed afterwards.
#include <optional>
#include <string>
#include <vector>

#include "engine/machine/EventList.h"
#include "engine/reels/SlotSymbol.h"

namespace Zorvan {

struct WinData {
    // Tiles in reel order (line win) or window order (scatter win). They belong to the
    // machine's reels, which outlive every record of the machine's win controller.
    std::vector<SlotSymbol*> symbols;
    int freeSpins = 0;
    int pay = 0; // coins per unit of line bet, before any multiplier
    int payMult = 1;
    EventListPtr winEvent; // may be null: no handlers

    WinData(std::vector<SlotSymbol*> symbols, int freeSpins, int pay, int payMult, EventListPtr event)
        : symbols(std::move(symbols)), freeSpins(freeSpins), pay(pay), payMult(payMult), winEvent(std::move(event)) {}

    const std::vector<SlotSymbol*>& Symbols() const { return symbols; }
    int FreeSpins() const { return freeSpins; }
    int Pay() const { return pay; }
    int PayMult() const { return payMult; }
    const EventListPtr& WinEvent() const { return winEvent; }

    // "Pay: 5 ; FreeSpin: 0 ; PayMult: 1"
    std::string ToString() const;
};

// Forget a record or a tile list but keep its storage in `spare`, so that the next one
// built from `spare` needs no allocation.
inline void ReleaseWin(std::optional<WinData>& win, std::vector<SlotSymbol*>& spare) {
    if (win) spare = std::move(win->symbols);
    win.reset();
}
inline void ReleaseTiles(std::optional<std::vector<SlotSymbol*>>& tiles, std::vector<SlotSymbol*>& spare) {
    if (tiles) spare = std::move(*tiles);
    tiles.reset();
}

} // namespace Zorvan
