/*
 * Lays the tiles of all reels end to end in one buffer, with a parallel buffer of window points
 * and a table of where each reel begins. Lookups, symbol changes and stop display all turn a reel
 * and row into an index through that table. The constructor fixes the layout and the pointers
 * between the buffers; afterwards only the symbol ids change.
 */
#include "engine/reels/SymbolGrid.h"

#include <algorithm>

namespace Zorvan {

// Rows {3, 4, 3} give start indices {0, 3, 7, 10}; the last is the total, so every reel's end is
// the next entry.
SymbolGrid::SymbolGrid(std::span<const int> rowsPerReel) {
    firstTile_.reserve(rowsPerReel.size() + 1);
    int total = 0;
    for (int rows : rowsPerReel) {
        firstTile_.push_back(total);
        total += rows > 0 ? rows : 0;
    }
    firstTile_.push_back(total);

    // Sized once: the points and reels below keep pointers into these buffers.
    tiles_.resize(total);
    points_.reserve(total);
    for (auto& tile : tiles_) points_.emplace_back(&tile);

    reels_.reserve(rowsPerReel.size());
    reelPtrs_.reserve(rowsPerReel.size());
    for (size_t r = 0; r < rowsPerReel.size(); ++r) {
        std::vector<RayCaster*> column;
        for (int i = firstTile_[r]; i < firstTile_[r + 1]; ++i) column.push_back(&points_[i]);
        reels_.emplace_back(std::move(column));
    }
    // Addresses are taken only once reels_ has its final size.
    for (auto& reel : reels_) reelPtrs_.push_back(&reel);
}

int SymbolGrid::RowsCount(int reel) const {
    if (reel < 0 || reel >= ReelsCount()) return 0;
    return firstTile_[reel + 1] - firstTile_[reel];
}

SlotSymbol* SymbolGrid::Tile(int reel, int row) {
    // A reel outside the grid has 0 rows, so this one test rejects bad reels too.
    if (row < 0 || row >= RowsCount(reel)) return nullptr;
    return &tiles_[firstTile_[reel] + row];
}

RayCaster* SymbolGrid::Point(int reel, int row) {
    if (row < 0 || row >= RowsCount(reel)) return nullptr;
    return &points_[firstTile_[reel] + row];
}

void SymbolGrid::SetSymbols(const std::vector<std::vector<int>>& ids) {
    for (int reel = 0; reel < ReelsCount() && reel < static_cast<int>(ids.size()); ++reel) {
        const auto& column = ids[reel];
        for (int row = 0; row < RowsCount(reel) && row < static_cast<int>(column.size()); ++row)
            tiles_[firstTile_[reel] + row].iconID = column[row];
    }
}

void SymbolGrid::ShowStops(std::span<const ReelData> strips, std::span<const int> stops) {
    const size_t reels = std::min({reels_.size(), strips.size(), stops.size()});
    for (size_t reel = 0; reel < reels; ++reel) {
        const int length = strips[reel].Length();
        if (length <= 0) continue;
        const std::vector<int>& strip = *strips[reel].symbOrder;
        // The remainder of a negative stop is negative and is lifted into range: on a strip of 5,
        // stop -1 becomes 4, and three rows show entries 4, 0, 1 from the bottom up.
        int pos = stops[reel] % length;
        if (pos < 0) pos += length;
        // The bottom point shows the stop; the rows above show the strip upwards.
        for (int i = firstTile_[reel + 1] - 1; i >= firstTile_[reel]; --i) {
            tiles_[i].iconID = strip[pos];
            if (++pos == length) pos = 0;
        }
    }
}

std::vector<RayCaster*> SymbolGrid::LinePoints(std::span<const int> rows) {
    std::vector<RayCaster*> points;
    points.reserve(rows.size());
    // Row 0 becomes -1, for which Point gives null; the entry is kept so that index i still means
    // reel i.
    for (size_t reel = 0; reel < rows.size(); ++reel) points.push_back(Point(static_cast<int>(reel), rows[reel] - 1));
    return points;
}

} // namespace Zorvan
