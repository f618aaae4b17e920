#pragma once
// The three progressive jackpot pools as one value, indexed by their tier.
#include "engine/machine/MachineDef.h"

namespace Zorvan {

// The tiers that have a pool, in the order the pools are listed (and announced).
inline constexpr JackPotType kJackPotTypes[] = {JackPotType::Mini, JackPotType::Maxi, JackPotType::Mega};

// The three progressive pools (current values, or their start values).
struct JackPotPools {
    int mini = 0;
    int maxi = 0;
    int mega = 0;

    int& operator[](JackPotType type) {
        return type == JackPotType::Mini ? mini : type == JackPotType::Maxi ? maxi : mega;
    }
    int operator[](JackPotType type) const { return const_cast<JackPotPools&>(*this)[type]; }
    bool operator==(const JackPotPools&) const = default;
};

} // namespace Zorvan
