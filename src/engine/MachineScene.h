#pragma once
// Builds a playable machine scene from a loaded machine file: the spin controller on the
// machine's root object, its reels with their window points and the tile template, the slot
// event hooks bound to the pay-table events by name, and the player when the game has none
// yet. The drawing side (sprites, HUD, line buttons) is added by the app's scene setup.
#include "engine/MachineFile.h"
#include "engine/SlotController.h"
#include "platform/Component.h"

namespace Goldrift {
class Engine;
class SceneObject;
}  // namespace Goldrift

namespace Zorvan {

class SlotEvents;

// World layout of a machine: where reels stand and how big their tiles are.
struct MachineLayout {
    float reelSpacing = 3.6f;  // distance between neighbouring reel centres
    float tileWidth = 3.13f;   // width of a tile's collider and picture
};

struct MachineScene {
    SlotController* controller = nullptr;
    SlotEvents* events = nullptr;
    Goldrift::SceneObject* tileTemplate = nullptr;  // its root; copies become the tiles
};

// Builds the machine of `machine` in `engine`'s current scene; `player` configures the
// player made when there is no SlotPlayer instance yet (it then survives scene changes).
MachineScene BuildMachineScene(Goldrift::Engine& engine, const MachineFile& machine,
                               const SlotPlayerSettings& player, const MachineLayout& layout = {});

}  // namespace Zorvan
