#pragma once
// Builds the machine screen's interface in code: the HUD (SlotMenuController with its labels,
// buttons and spin button, arranged by HudLayout) on a canvas of its own above the touch pad,
// and the window manager (GuiController) with its popup canvas above the HUD and the window
// templates of the screen: messages, the level-up congratulation, the big-win and jackpot
// banners, the level, the menu, the shop and the machine's game information.
#include "platform/Component.h"
#include "platform/Handle.h"
#include "ui/menus/MenuWindows.h"

namespace Goldrift {
class Engine;
}

namespace Zorvan {

class AutoPlayPanel;
class GuiController;
class LinesController;
class SlotController;
class SlotMenuController;
struct MachineFile;

// The keyboard of the machine screen: Escape (a phone's Back) closes the window on top, and
// with none open goes back to the lobby through the loading screen (a spin in flight, and
// whatever windows it opens, end first; automatic spinning stops after it); Space does what
// a tap on the spin button does (spins, or disarms automatic spinning) while the spin button
// takes input. While the auto-play panel is open, Escape closes it and Space does nothing.
class HudKeys : public Goldrift::ComponentT<HudKeys> {
public:
    Goldrift::Handle<SlotMenuController> menu;
    Goldrift::Handle<AutoPlayPanel> autoPlay; // while open it has the keys
    void Update() override;
    // Escape asked for the lobby and the spin has not ended yet.
    bool LeavingForLobby() const { return leaving_; }

private:
    bool leaving_ = false;
};

// The popup canvas with the window manager of `machine`'s screen and its window templates:
// the messages and banners, and the menus of `menus` with the machine's pay table.
GuiController& BuildSlotWindows(Goldrift::Engine& engine, const MachineFile& machine, MenuSettings menus = {});

// The HUD over the machine of `controller` (its line set `lines`, may be null), with the
// window manager `gui` (may be null: the HUD's window buttons then only say it is missing).
// Sets the controller's menuController and guiController.
SlotMenuController& BuildSlotHud(Goldrift::Engine& engine, SlotController& controller, LinesController* lines,
                                 const MachineFile& machine, GuiController* gui);

} // namespace Zorvan
