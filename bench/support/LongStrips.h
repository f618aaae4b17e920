#pragma once
// A machine with every strip `stops` long: each strip's own symbols repeated from its start
// (stop k shows entry k % 45 of the strip, wrapped), so that 90 stops are the 45-stop strip
// twice and the two play the same game at the same speed of their rules.
#include <memory>
#include <vector>

#include "engine/machine/MachineFile.h"

namespace benchsupport {

inline Zorvan::MachineFile WithLongStrips(Zorvan::MachineFile machine, int stops) {
    for (auto& reel : machine.reels) {
        const std::vector<int> strip = *reel.symbOrder;
        auto longer = std::make_shared<std::vector<int>>();
        for (int k = 0; k < stops; ++k) longer->push_back(strip[static_cast<size_t>(k % 45) % strip.size()]);
        reel.symbOrder = std::move(longer);
    }
    return machine;
}

} // namespace benchsupport
