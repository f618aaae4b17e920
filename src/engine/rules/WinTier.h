#pragma once
// How loudly a win is celebrated: no banner, BIG WIN, MEGA WIN or EPIC WIN, by the line and
// scatter coins a spin pays against the game file's thresholds (player.minWin, megaWin,
// epicWin). Presentation only: what the spin pays is settled before and never depends on it.
#include "engine/machine/GameSettings.h"

namespace Zorvan {

enum class WinTier { None, Big, Mega, Epic };

// The tier of `winCoins`: each threshold belongs to its own tier (a win of exactly megaWin is
// a MEGA WIN). A tier is reached only with every lower one, so BIG WIN is the tier exactly
// when the settlement calls the spin a big win (winCoins > 0 and at least minWin).
constexpr WinTier ChooseWinTier(int winCoins, const SlotPlayerSettings& thresholds) {
    if (winCoins <= 0 || winCoins < thresholds.minWin) return WinTier::None;
    if (winCoins < thresholds.megaWin) return WinTier::Big;
    if (winCoins < thresholds.epicWin) return WinTier::Mega;
    return WinTier::Epic;
}

} // namespace Zorvan
