#pragma once
// The random stops of a machine: one order position per reel, redrawn on every Refresh
// (once per frame), from the platform's random source or from the game's Mersenne Twister.
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "engine/machine/MachineDef.h"
#include "engine/rules/RandomMT.h"
#include "platform/Random.h"

namespace Zorvan {

class RNG {
public:
    // One zero draw per reel. MersenneTwister draws from a default-seeded RandomMT; any other
    // type from `platformRandom`, which must outlive this object. A null platformRandom makes
    // the generator use a source of its own, seeded by the system.
    RNG(RNGType rngType, std::vector<ReelData> reelsData, Goldrift::IRandom* platformRandom);
    RNG(const RNG&) = delete; // UpdateRNGAction is bound to this very object
    RNG& operator=(const RNG&) = delete;

    // Runs the bound refresh routine once.
    void Refresh() { UpdateRNGAction(); }
    // The current draws themselves (not a copy): they change at the next Refresh.
    const std::vector<int>& GetRandSymbols() const { return randSymb; }

    // Each reel in order: a uniform position in [0, Length) from the platform source.
    void PlatformRNGUpdate();
    // Each reel in order: randomMT.RandomRange(0, Length - 1).
    void MTRNGUpdate();

    std::vector<int> randSymb;
    RNGType rngType;
    std::function<void()> UpdateRNGAction;
    std::vector<ReelData> reelsData;
    std::optional<RandomMT> randomMT; // present only for MersenneTwister
    int rand = 0;                     // last value drawn

private:
    Goldrift::IRandom* platform_ = nullptr;
    std::unique_ptr<Goldrift::IRandom> ownPlatform_;
};

} // namespace Zorvan
