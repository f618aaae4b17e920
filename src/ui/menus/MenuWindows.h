#pragma once
// Builds the menu windows in code and hands them to a window manager: the main menu, the
// settings, the level display, the shop frame and, for a machine, its pay table (the game
// information window of the machine's layout). The lobby and the machine screens share them.
#include <vector>

#include "engine/machine/GameSettings.h"
#include "platform/Handle.h"

namespace Goldrift {
class Engine;
}

namespace Zorvan {

class GuiController;
class ISoundControls;
struct MachineFile;

struct MenuSettings {
    LinkSettings links;
    // The sound settings the settings window changes; none: the scene's ISoundControls, when
    // it has one, found each time the window asks.
    ISoundControls* sound = nullptr;
    const MachineFile* machine = nullptr; // the pay table's machine; none in the lobby
    FreeCoinSettings freeCoins;           // what the out-of-coins window's FREE COINS pays
};

struct MenuTemplates {
    Goldrift::ObjectHandle mainMenu, settings, levelXP, shop, payTable;
};

// Builds the templates and sets the matching template fields of `gui` (the pay table as the
// game information template of the machine's layout).
MenuTemplates BuildMenuWindows(Goldrift::Engine& engine, GuiController& gui, const MenuSettings& settings);

// The pays of `symbol` for `count` in a row from the first reel (0 when there is none).
struct SlotMachineDef;
int PayFor(const SlotMachineDef& def, int symbol, int count);
// The symbols that pay on a line (the jackpot symbol too when it does; not the wild or the scatter),
// best paying first.
std::vector<int> PayingSymbols(const SlotMachineDef& def, int reels);

} // namespace Zorvan
