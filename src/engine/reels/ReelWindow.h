#pragma once
// The window of one reel as the win show finds its tiles: the reel's window points from top
// to bottom. The reel group (SlotGroupBehavior) is a ReelWindow; so is each reel of a fixed
// SymbolGrid, which the tests use where no drum turns.
#include <vector>

#include "engine/reels/RayCaster.h"

namespace Zorvan {

class ReelWindow {
public:
    // `rayCasters`: the window points, top to bottom. They are not owned.
    explicit ReelWindow(std::vector<RayCaster*> rayCasters = {}) : rayCasters(std::move(rayCasters)) {}

    const std::vector<RayCaster*>& RayCasters() const { return rayCasters; }

    // Fills `slotSymbols` (emptied first) with every tile under this reel's window points
    // whose iconID is `symbID`, in window-point order; true when it found any.
    bool HasSymbolInAnyRayCaster(int symbID, std::vector<SlotSymbol*>& slotSymbols) const;

    std::vector<RayCaster*> rayCasters;
};

} // namespace Zorvan
