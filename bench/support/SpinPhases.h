#pragma once
// What the machine benchmarks keep about a group of frames (the frames that start a spin,
// those while the reels turn, ...): each frame's logic time and the heap allocations in all.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "engine/reels/SlotGroupBehavior.h"
#include "slot/SlotController.h"

namespace BenchSpin {

struct Phase {
    std::vector<double> micros;
    uint64_t allocations = 0;
    void Add(double us, uint64_t allocs) {
        micros.push_back(us);
        allocations += allocs;
    }
    // Reorders the kept times (nth_element) to find their median.
    double Median() {
        if (micros.empty()) return 0.0;
        std::nth_element(micros.begin(), micros.begin() + micros.size() / 2, micros.end());
        return micros[micros.size() / 2];
    }
    double PerFrame() const { return micros.empty() ? 0.0 : double(allocations) / double(micros.size()); }
};

// Whether any reel of the machine still turns.
inline bool AnyReelTurning(const Zorvan::SlotController& c) {
    return std::any_of(c.slotGroupsBeh.begin(), c.slotGroupsBeh.end(),
                       [](const Zorvan::SlotGroupBehavior* r) { return r->IsSpinning(); });
}

} // namespace BenchSpin
