#pragma once
// The message window templates built in code: the generic message window, the
// not-enough-coins window, the level-up congratulation, the about box, the deal offer, the
// win banners of the three tiers (BIG, MEGA, EPIC), the free spins' announcement and
// summary and the three jackpot banners, laid out for a 1280x720 popup canvas in the casino look of
// data/art/common/.
#include "platform/Handle.h"

namespace Goldrift {
class Engine;
}

namespace Zorvan {

class GuiController;

// The template roots made (engine templates: copy them with GuiController's operations).
struct WindowTemplates {
    Goldrift::ObjectHandle message, levelUpCongratulation, about, bigDeal, bigWin, miniJackpot, maxiJackpot,
        megaJackpot, noCredit, megaWin, epicWin, freeSpins, freeSpinsSummary;
};

// Builds the thirteen templates and sets the matching template fields of `gui`. When `gui` has
// no popup layer yet, a popup canvas ("PopupCanvas", drawn over the HUD) is made for it.
WindowTemplates BuildWindowTemplates(Goldrift::Engine& engine, GuiController& gui);

} // namespace Zorvan
