#pragma once
// Builds a playable machine scene from a loaded machine file: the camera and the theme's
// background, the spin controller on the machine's root object, its reels with their window
// points behind the reel window (which clips the drums), the tile template with its frame,
// symbol and collider, the line set with its buttons, the touch pad over them, the slot
// event hooks bound to the pay-table events by name, and the player when the game has none
// yet. The HUD comes on top of this (src/ui/hud).
#include <string>

#include <glm/vec2.hpp>

#include "engine/machine/MachineFile.h"
#include "platform/Component.h"
#include "slot/SlotController.h"

namespace Goldrift {
class Engine;
class SceneObject;
} // namespace Goldrift

namespace Zorvan {

class SlotEvents;

class LinesController;

// Where the machine stands in the world: the reel window and the screen around it.
struct MachineLayout {
    float reelGap = 0.32f;         // between neighbouring tiles across reels
    float symbolScale = 0.84f;     // the symbol's share of its tile
    float hudBottom = 0.19f;       // share of the screen height the HUD covers below
    float hudTop = 0.09f;          // and above
    glm::vec2 window{0.0f};        // the window's inner size (set by the builder)
    float orthographicSize = 0.0f; // the camera's half height (set by the builder)
};

struct MachineScene {
    SlotController* controller = nullptr;
    SlotEvents* events = nullptr;
    LinesController* lines = nullptr;
    Goldrift::SceneObject* tileTemplate = nullptr; // its root; copies become the tiles
    MachineLayout layout;
};

// Builds the machine of `machine` in `engine`'s current scene; `player` configures the
// player made when there is no SlotPlayer instance yet (it then survives scene changes).
// The controller finishes an interrupted spin of this machine; to finish those of the
// game's other machines too, set its findMachine.
MachineScene BuildMachineScene(Goldrift::Engine& engine, const MachineFile& machine, const SlotPlayerSettings& player,
                               MachineLayout layout = {});

// The art folder's theme of a machine ("fruit" for art/fruit/...), from its first symbol;
// empty when its pictures sit elsewhere.
std::string MachineTheme(const MachineFile& machine);

} // namespace Zorvan
