#pragma once
// One pay line of a machine: the window point it crosses on each reel, whether the player
// has it in play, and the best win it found in the last evaluation. The line set adds the
// selection operations and the drawing; this is the part the win evaluation uses.
#include <optional>
#include <vector>

#include "engine/MachineDef.h"
#include "engine/RayCaster.h"
#include "engine/WinData.h"

namespace Zorvan {

class LineBehavior {
public:
    LineBehavior() = default;
    // Line `number` (1-based) over `rayCasters`, one per reel (null where it crosses none).
    LineBehavior(int number, std::vector<RayCaster*> rayCasters)
        : number(number), rayCasters(std::move(rayCasters)) {}

    // Matches every entry of `payTable` against the tiles under this line and keeps the best
    // match in `win`: the first of the most coins, unless a later one brings more free spins.
    void FindWin(const std::vector<PayLine>& payTable);
    // The win of the single entry `payLine` on the tiles under this line; none when it does
    // not match (also for a null entry or a pattern of another length).
    std::optional<WinData> GetPayLineWin(const PayLine* payLine) const;
    void ResetLineWinning() { ReleaseWin(win, spare_); }

    bool IsSelected() const { return isSelected_; }
    void IsSelected(bool selected) { isSelected_ = selected; }
    bool IsWinningLine() const { return win.has_value(); }
    int WonCoins() const { return win ? win->Pay() : 0; }
    int WonSpins() const { return win ? win->FreeSpins() : 0; }

    int number = 0;
    std::vector<RayCaster*> rayCasters;
    std::optional<WinData> win;

private:
    bool isSelected_ = false;
    // The tiles under the line, read once per FindWin, and the storage of the last win's
    // tile list: kept so that evaluating a line allocates nothing once it has won before.
    std::vector<SlotSymbol*> tiles_;
    std::vector<SlotSymbol*> spare_;
};

}  // namespace Zorvan
