/*
 * Turns a loaded machine file into live scene objects: a root with the spin controller, one child
 * per reel with its window points, a tile template and an events object. The file's data is copied
 * into the components first and validated there, then the reels are hooked to the controller, and
 * last the pay-table events are bound. The controller gets only references here; it fills the
 * reels with tiles when it starts.
 */
#include "engine/MachineScene.h"

#include <memory>
#include <string>

#include <fmt/format.h>

#include "engine/RayCaster.h"
#include "engine/SlotEvents.h"
#include "platform/Engine.h"
#include "player/SlotPlayer.h"
#include "tween/SimpleTween.h"

namespace Zorvan {

namespace {

// A fresh event list with the same hook name: the machine file's lists stay untouched, so a
// scene built again from the same file does not pile up listeners.
EventListPtr FreshList(const EventListPtr& list) {
    // A null list gives an empty hook name, so the result is never null.
    return std::make_shared<EventList>(list ? list->Hook() : std::string());
}

// Must run after the definition has been copied into the controller, because it replaces the lists
// in the controller's own tables. An entry without a hook name still gets a fresh list, only
// unbound.
void BindHooks(SlotController& controller, SlotEvents& events) {
    for (PayLine& entry : controller.payTable) {
        entry.LineEvent = FreshList(entry.LineEvent);
        if (!entry.LineEvent->Hook().empty()) events.Bind(*entry.LineEvent, entry.LineEvent->Hook());
    }
    for (ScatterPay& entry : controller.scatterPayTable) {
        entry.WinEvent = FreshList(entry.WinEvent);
        if (!entry.WinEvent->Hook().empty()) events.Bind(*entry.WinEvent, entry.WinEvent->Hook());
    }
}

}  // namespace

MachineScene BuildMachineScene(Goldrift::Engine& engine, const MachineFile& machine,
                               const SlotPlayerSettings& player, const MachineLayout& layout) {
    SimpleTween::Create(engine);
    // The player outlives the scene, so a second machine finds the first one's player and the
    // `player` settings passed for it have no effect.
    if (!SlotPlayer::Instance()) {
        Goldrift::SceneObject& playerObject = engine.CreateObject("SlotPlayer");
        engine.DontDestroyOnLoad(playerObject);
        playerObject.AddComponent<SlotPlayer>(player);
    }

    MachineScene scene;
    Goldrift::SceneObject& root = engine.CreateObject(machine.name.empty() ? "SlotMachine" : machine.name);
    SlotController& controller = root.AddComponent<SlotController>();
    // The casts assign only the data bases and leave the component part of the controller alone.
    // Validate has to follow both copies, or it would check defaults that are then overwritten.
    static_cast<SlotMachineDef&>(controller) = machine.def;
    static_cast<SlotControllerSettings&>(controller) = machine.controller;
    controller.Validate();
    scene.controller = &controller;

    // Every tile is a copy of this: the symbol and the collider the window points hit.
    const float tileHeight = machine.reels.empty() ? SlotGroupSettings{}.tileSizeY : machine.reels[0].tileSizeY;
    // The template is sized by the first reel alone, and the controller passes this one template
    // to every reel.
    Goldrift::SceneObject& tile = engine.CreateTemplate("Tile");
    tile.AddComponent<SlotSymbol>();
    tile.AddComponent<Goldrift::BoxCollider2D>(glm::vec2(layout.tileWidth, tileHeight));
    controller.tileTemplate = &tile;
    scene.tileTemplate = &tile;

    const int reels = static_cast<int>(machine.reels.size());
    for (int i = 0; i < reels; ++i) {
        const MachineReel& data = machine.reels[i];
        Goldrift::SceneObject& reelObject = engine.CreateObject(fmt::format("Reel {}", i + 1), &root);
        // Centres the row of reels on the root: three reels at spacing 3.6 stand at -3.6, 0 and
        // 3.6, four at -5.4, -1.8, 1.8 and 5.4.
        const float x = (static_cast<float>(i) - static_cast<float>(reels - 1) * 0.5f) * layout.reelSpacing;
        reelObject.transform().SetLocalPosition({x, 0.0f, 0.0f});
        SlotGroupBehavior& reel = reelObject.AddComponent<SlotGroupBehavior>();
        static_cast<SlotGroupSettings&>(reel) = data;
        reel.Validate();
        reel.symbOrder = data.symbOrder;
        for (int row = 0; row < data.rows; ++row) {
            Goldrift::SceneObject& point = engine.CreateObject(fmt::format("RayCaster {}", row + 1), &reelObject);
            point.transform().SetLocalPosition(
                {0.0f, reel.WindowPointHeight(row, data.rows, controller.slotTilesCount), 0.0f});
            // Pushed in row order; the controller's symbol prediction counts on point j lying j
            // places after the drawn stop.
            reel.rayCasters.push_back(&point.AddComponent<RayCaster>());
        }
        controller.slotGroupsBeh.push_back(&reel);
    }

    Goldrift::SceneObject& eventsObject = engine.CreateObject("SlotEvents", &root);
    scene.events = &eventsObject.AddComponent<SlotEvents>();
    BindHooks(controller, *scene.events);
    return scene;
}

}  // namespace Zorvan
