#pragma once
// The player's values a spin's pay-out reads and the pools it sets, shared by the spin
// routine and the finishing of an interrupted spin.
#include "engine/rules/SpinRules.h"
#include "player/SlotPlayer.h"

namespace Zorvan {

// The player's values the pay-out of a spin depends on, as they stand now.
inline SpinPlayerValues PlayerValues(const SlotPlayer& player) {
    SpinPlayerValues v;
    v.lineBet = player.LineBet();
    v.pools = player.JackPots();
    v.poolStarts = player.JackPotStarts();
    v.minWin = player.MinWin();
    return v;
}

inline void SetPools(SlotPlayer& player, const JackPotPools& pools) { player.SetJackPots(pools); }

} // namespace Zorvan
