#include "engine/rules/RNG.h"

namespace Zorvan {

RNG::RNG(RNGType rngType, std::vector<ReelData> reelsData, Goldrift::IRandom* platformRandom)
    : randSymb(reelsData.size(), 0), rngType(rngType), reelsData(std::move(reelsData)) {
    if (rngType == RNGType::MersenneTwister) {
        randomMT.emplace();
        UpdateRNGAction = [this] { MTRNGUpdate(); };
        return;
    }
    platform_ = platformRandom;
    if (!platform_) {
        ownPlatform_ = std::make_unique<Goldrift::StdRandom>();
        platform_ = ownPlatform_.get();
    }
    UpdateRNGAction = [this] { PlatformRNGUpdate(); };
}

void RNG::PlatformRNGUpdate() {
    if (!platform_) return; // a MersenneTwister generator has no platform source
    for (size_t i = 0; i < reelsData.size(); ++i) {
        // An empty strip has no position to draw; IRandom answers 0 for the empty range.
        rand = platform_->Range(0, reelsData[i].Length());
        randSymb[i] = rand;
    }
}

void RNG::MTRNGUpdate() {
    if (!randomMT) randomMT.emplace();
    for (size_t i = 0; i < reelsData.size(); ++i) {
        rand = randomMT->RandomRange(0, reelsData[i].Length() - 1);
        randSymb[i] = rand;
    }
}

} // namespace Zorvan
