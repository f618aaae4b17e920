#pragma once
// Whatever component holds a machine's reels (the spin controller does). The line set looks
// for one among its ancestors when it generates lines and was handed no reels, so it needs to
// know only the reels, not the component that spins them.
#include <vector>

#include "engine/reels/ReelWindow.h"

namespace Zorvan {

class IReelSet {
public:
    virtual ~IReelSet() = default;
    // The reels in order, left to right.
    virtual std::vector<ReelWindow*> ReelWindows() const = 0;
};

} // namespace Zorvan
