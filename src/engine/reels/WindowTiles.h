#pragma once
// The tiles under the reels' window points, read once for a whole evaluation. With many
// pay lines every point is crossed by hundreds of lines; asking the physics once per point
// instead of once per line and point gives the same tiles, since the window does not change
// while it is evaluated.
#include <algorithm>
#include <functional>
#include <utility>
#include <vector>

#include "engine/reels/RayCaster.h"
#include "engine/reels/ReelWindow.h"

namespace Zorvan {

class WindowTiles {
public:
    // Asks every window point of `reels` for its tile now (null reels and points skipped).
    void Read(const std::vector<ReelWindow*>& reels) {
        tiles_.clear();
        for (const ReelWindow* reel : reels) {
            if (!reel) continue;
            for (const RayCaster* point : reel->rayCasters)
                if (point) tiles_.emplace_back(point, point->GetSymbol());
        }
        std::sort(tiles_.begin(), tiles_.end(),
                  [](const Entry& a, const Entry& b) { return std::less<>{}(a.first, b.first); });
    }

    // The tile read for `point`; a point that was not read (not on the reels) is asked now.
    SlotSymbol* TileUnder(const RayCaster* point) const {
        if (!point) return nullptr;
        auto it = std::lower_bound(tiles_.begin(), tiles_.end(), point,
                                   [](const Entry& e, const RayCaster* p) { return std::less<>{}(e.first, p); });
        return it != tiles_.end() && it->first == point ? it->second : point->GetSymbol();
    }

private:
    using Entry = std::pair<const RayCaster*, SlotSymbol*>;
    std::vector<Entry> tiles_; // sorted by point
};

} // namespace Zorvan
