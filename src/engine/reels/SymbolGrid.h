#pragma once
// A fixed window of symbol tiles, one column per reel, each tile under its own window point.
// It stands in for turning reels where the tests need tiles under window points: they lay
// out windows and stops on it. Tiles, points and reels
// keep their addresses for the grid's life (moving the grid keeps them too).
#include <span>
#include <vector>

#include "engine/machine/MachineDef.h"
#include "engine/reels/ReelWindow.h"

namespace Zorvan {

class SymbolGrid {
public:
    // One reel per entry, with that many window points (negative counts as 0).
    explicit SymbolGrid(std::span<const int> rowsPerReel);
    SymbolGrid(std::initializer_list<int> rowsPerReel)
        : SymbolGrid(std::span<const int>(rowsPerReel.begin(), rowsPerReel.size())) {}
    SymbolGrid(const SymbolGrid&) = delete;
    SymbolGrid& operator=(const SymbolGrid&) = delete;
    SymbolGrid(SymbolGrid&&) = default;
    SymbolGrid& operator=(SymbolGrid&&) = default;

    int ReelsCount() const { return static_cast<int>(reels_.size()); }
    int RowsCount(int reel) const;

    // Tile and window point of `reel` at `row` (0 is the top row); null outside the grid.
    SlotSymbol* Tile(int reel, int row);
    RayCaster* Point(int reel, int row);

    // The reels in order, as the win controller takes them.
    const std::vector<ReelWindow*>& Reels() const { return reelPtrs_; }

    // Sets every tile: ids[reel][row], rows from the top. Missing entries are left alone.
    void SetSymbols(const std::vector<std::vector<int>>& ids);
    // Shows what reel i stopped at order position stops[i] shows: its bottom point
    // symbOrder[r], each point above the next strip entry (indices modulo the strip length).
    // Reels without a strip or a stop are left alone.
    void ShowStops(std::span<const ReelData> strips, std::span<const int> stops);

    // The window points a pay line crosses: entry i is the point of reel i counted from the
    // top (1 = top), 0 (or a row the reel lacks) for none.
    std::vector<RayCaster*> LinePoints(std::span<const int> rows);

private:
    std::vector<SlotSymbol> tiles_;
    std::vector<RayCaster> points_;
    std::vector<int> firstTile_; // index of each reel's top tile; one extra entry at the end
    std::vector<ReelWindow> reels_;
    std::vector<ReelWindow*> reelPtrs_;
};

} // namespace Zorvan
