#include "slot/MachineScene.h"

#include "slot/MachineView.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include <fmt/format.h>

#include "engine/reels/RayCaster.h"
#include "input/TouchPad.h"
#include "lines/LineButtonLayout.h"
#include "lines/LineSetBuilder.h"
#include "lines/LinesController.h"
#include "platform/Engine.h"
#include "platform/Physics2D.h"
#include "platform/render/Camera.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/SpriteClip.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "player/SlotPlayer.h"
#include "slot/MachineView.h"
#include "slot/SlotEvents.h"
#include "tween/SimpleTween.h"

namespace Zorvan {

using Goldrift::SceneObject;

namespace {

constexpr float kDegToRad = 0.017453292f;
// Drawing orders on the default layer: the pay lines' dots and buttons draw above 10.
constexpr int kBackgroundOrder = -100;
constexpr int kWindowOrder = -10;
constexpr int kTileFrameOrder = 0;
constexpr int kSymbolOrder = 1;

// A fresh event list with the same hook name: the machine file's lists stay untouched, so a
// scene built again from the same file does not pile up listeners.
EventListPtr FreshList(const EventListPtr& list) {
    return std::make_shared<EventList>(list ? list->Hook() : std::string());
}

void BindHooks(SlotController& controller, SlotEvents& events) {
    for (PayLine& entry : controller.machine.payTable) {
        entry.LineEvent = FreshList(entry.LineEvent);
        if (!entry.LineEvent->Hook().empty()) events.Bind(*entry.LineEvent, entry.LineEvent->Hook());
    }
    for (ScatterPay& entry : controller.machine.scatterPayTable) {
        entry.WinEvent = FreshList(entry.WinEvent);
        if (!entry.WinEvent->Hook().empty()) events.Bind(*entry.WinEvent, entry.WinEvent->Hook());
    }
}

// The reel window picture of a layout, and the share of its size its border takes.
struct WindowArt {
    const char* path;
    glm::vec2 border; // border width over the picture's width and height
};
WindowArt WindowArtFor(const std::string& layout) {
    if (layout == "3x3") return {"art/common/reel_window_3x3.svg", {26.0f / 300.0f, 26.0f / 300.0f}};
    if (layout == "4x5") return {"art/common/reel_window_4x5.svg", {26.0f / 500.0f, 26.0f / 400.0f}};
    return {"art/common/reel_window.svg", {26.0f / 500.0f, 26.0f / 300.0f}};
}

Goldrift::SpriteRenderer& AddSprite(SceneObject& object, const std::string& path, glm::vec2 size, int order) {
    auto& renderer = object.AddComponent<Goldrift::SpriteRenderer>();
    renderer.sprite = Goldrift::MakeSprite(path, size);
    renderer.sortingOrder = order;
    return renderer;
}

// The tile every drum tile is a copy of: its symbol (drawn by its own renderer), the frame
// behind it, and the collider the window points hit. Both pictures show only through the
// reel window.
SceneObject& MakeTileTemplate(Goldrift::Engine& engine, glm::vec2 size,
                              const Goldrift::Handle<Goldrift::SpriteClip>& clip) {
    SceneObject& tile = engine.CreateTemplate("Tile");
    auto& symbol = tile.AddComponent<Goldrift::SpriteRenderer>();
    symbol.sortingOrder = kSymbolOrder;
    symbol.clip = clip;
    tile.AddComponent<SlotSymbol>();
    tile.AddComponent<Goldrift::BoxCollider2D>(size);
    SceneObject& frame = engine.CreateObject("Frame", &tile);
    AddSprite(frame, "art/common/tile_frame.svg", size, kTileFrameOrder).clip = clip;
    return tile;
}

// The camera, kept fitted to the screen by its MachineView; it starts fitted to a 16:9 screen.
MachineView& AddCamera(Goldrift::Engine& engine, MachineLayout& layout, glm::vec2 frameSize, float sideRoom) {
    SceneObject& camera = engine.CreateObject("Main Camera");
    camera.transform().SetLocalPosition({0.0f, 0.0f, -10.0f});
    auto& cam = camera.AddComponent<Goldrift::Camera>();
    cam.backgroundColor = Goldrift::Color::Hex(0x0a0612);
    auto& view = camera.AddComponent<MachineView>();
    // The window with room for the line buttons at its sides.
    view.content = {frameSize.x + 2.0f * sideRoom, frameSize.y};
    view.hudBottom = layout.hudBottom;
    view.hudTop = layout.hudTop;
    view.Fit({1280, 720});
    layout.orthographicSize = cam.orthographicSize;
    return view;
}

// A surface over the whole screen that turns presses on the line buttons into touches.
void AddTouchPad(Goldrift::Engine& engine, SlotController& controller, SceneObject& window, glm::vec2 size) {
    SceneObject& canvasObject = engine.CreateObject("TouchCanvas");
    auto& canvas = canvasObject.AddComponent<Goldrift::Canvas>();
    canvas.referenceResolution = {1280, 720};
    canvas.sortingOrder = 0;
    SceneObject& pad = engine.CreateObject("TouchPad", &canvasObject);
    pad.AddComponent<Goldrift::RectTransform>().Set({0, 0}, {1, 1}, {0, 0}, {0, 0});
    pad.AddComponent<Goldrift::Image>().color = Goldrift::Color::Clear();
    // A tap inside the reel window while the reels turn stops them at once.
    pad.AddComponent<TouchPad>().pressWhileOff = [controller = Goldrift::Handle<SlotController>(&controller),
                                                  window = Goldrift::ObjectHandle(&window),
                                                  half = 0.5f * size](const TouchPadEventArgs& press) {
        SlotController* c = controller.Get();
        const SceneObject* w = window.Get();
        if (!c || !w || !c->ReelsTurning()) return;
        const glm::vec3 at = w->transform().InverseTransformPoint(press.WorldPos());
        if (std::abs(at.x) <= half.x && std::abs(at.y) <= half.y) c->QuickStop();
    };
}

// The sparkle on winning tiles: stars rising around the tile while it is marked as winning.
SceneObject& MakeStarsTemplate(Goldrift::Engine& engine, float tile) {
    SceneObject& stars = engine.CreateTemplate("WinStars");
    auto& ps = stars.AddComponent<Goldrift::ParticleSystem>();
    ps.sprite = Goldrift::MakeSprite("art/common/star.svg", {1.0f, 1.0f});
    ps.burstCount = 8;
    ps.rate = 10.0f;
    ps.duration = 1.0f;
    ps.lifetimeMin = 0.5f;
    ps.lifetimeMax = 0.9f;
    ps.speedMin = 0.4f * tile;
    ps.speedMax = 0.8f * tile;
    ps.sizeStart = 0.5f * tile;
    ps.sizeEnd = 0.1f * tile;
    ps.emitRadius = 0.4f * tile;
    ps.colorEnd = Goldrift::Color::Hex(0xffd860, 0.0f);
    ps.sortingOrder = 12;
    return stars;
}

} // namespace

std::string MachineTheme(const MachineFile& machine) {
    if (machine.def.slotIcons.empty()) return {};
    const std::string& path = machine.def.slotIcons[0].iconSprite.path;
    constexpr std::string_view prefix = "art/";
    if (path.rfind(prefix, 0) != 0) return {};
    const size_t slash = path.find('/', prefix.size());
    return slash == std::string::npos ? std::string() : path.substr(prefix.size(), slash - prefix.size());
}

MachineScene BuildMachineScene(Goldrift::Engine& engine, const MachineFile& machine, const SlotPlayerSettings& player,
                               MachineLayout layout) {
    SimpleTween::Create(engine);
    if (!SlotPlayer::Instance(engine)) {
        SceneObject& playerObject = engine.CreateObject("SlotPlayer");
        engine.DontDestroyOnLoad(playerObject);
        playerObject.AddComponent<SlotPlayer>(player);
    }

    MachineScene scene;
    SceneObject& root = engine.CreateObject(machine.name.empty() ? "SlotMachine" : machine.name);
    SlotController& controller = root.AddComponent<SlotController>();
    static_cast<SlotMachineDef&>(controller.machine) = machine.def;
    controller.settings = machine.controller;
    controller.Validate();
    controller.touchActivity = [eng = &engine](bool on) { TouchManager::SetTouchActivity(*eng, on); };
    // An interrupted spin of this machine is finished with it; a game lets its others be found too.
    controller.machineName = machine.name;
    controller.findMachine = [own = std::make_shared<const MachineFile>(machine)](std::string_view name) {
        return name == own->name ? own.get() : nullptr;
    };
    scene.controller = &controller;

    // The window: as wide as the reels, as high as the rows the drums show.
    const SlotGroupSettings first =
        machine.reels.empty() ? SlotGroupSettings{} : static_cast<const SlotGroupSettings&>(machine.reels[0]);
    const int rows = machine.reels.empty() ? 0 : machine.reels[0].rows;
    const int reels = static_cast<int>(machine.reels.size());
    const float tile = first.tileSizeY;
    const float spacing = tile + layout.reelGap;
    const float step = 360.0f / static_cast<float>(std::max(controller.settings.slotTilesCount, 1)) * kDegToRad;
    const float halfHeight = SlotGroupBehavior::DrumRadius(first, controller.settings.slotTilesCount) *
                             std::sin(std::min(step * static_cast<float>(rows) * 0.5f, 1.5f));
    layout.window = {static_cast<float>(reels) * spacing + layout.reelGap, 2.0f * halfHeight};

    const WindowArt art = WindowArtFor(machine.layout);
    const glm::vec2 frameSize = layout.window / (glm::vec2(1.0f) - 2.0f * art.border);
    MachineView& view = AddCamera(engine, layout, frameSize, 0.9f * spacing);

    const std::string theme = MachineTheme(machine);
    if (!theme.empty()) {
        SceneObject& background = engine.CreateObject("Background");
        const float h = 2.0f * layout.orthographicSize;
        background.transform().SetLocalPosition({0.0f, view.transform().localPosition().y, 5.0f});
        // The view of a 16:9 screen; the picture is drawn for that, and grown to cover others.
        view.backgroundSize = {h * 16.0f / 9.0f, h};
        AddSprite(background, "art/common/background_" + theme + ".svg", view.backgroundSize, kBackgroundOrder);
        view.background = &background;
    }

    SceneObject& window = engine.CreateObject("ReelWindow", &root);
    AddSprite(window, art.path, frameSize, kWindowOrder);
    auto& clip = window.AddComponent<Goldrift::SpriteClip>(layout.window);

    // Every tile is a copy of this; the symbol pictures are sized for it.
    SceneObject& tileTemplate = MakeTileTemplate(engine, {tile, tile}, &clip);
    controller.tileTemplate = &tileTemplate;
    scene.tileTemplate = &tileTemplate;
    const glm::vec2 symbolSize(tile * layout.symbolScale);
    for (SlotIcon& icon : controller.machine.slotIcons) {
        if (icon.iconSprite.IsSet()) icon.iconRender = Goldrift::MakeSprite(icon.iconSprite.path, symbolSize);
        if (icon.addIconSprite.IsSet()) icon.addIconRender = Goldrift::MakeSprite(icon.addIconSprite.path, symbolSize);
    }

    // Winning tiles jump to the top of the window and drop out at its bottom.
    controller.particlesStars = &MakeStarsTemplate(engine, tile);
    SceneObject& top = engine.CreateObject("TopJumpTarget", &root);
    top.transform().SetLocalPosition({0.0f, 0.5f * frameSize.y, -1.0f});
    SceneObject& bottom = engine.CreateObject("BottomJumpTarget", &root);
    bottom.transform().SetLocalPosition({0.0f, -0.5f * frameSize.y - tile, -1.0f});
    controller.topJumpTarget = &top;
    controller.bottomJumpTarget = &bottom;

    std::vector<ReelWindow*> windows;
    for (int i = 0; i < reels; ++i) {
        const MachineReel& data = machine.reels[i];
        SceneObject& reelObject = engine.CreateObject(fmt::format("Reel {}", i + 1), &root);
        const float x = (static_cast<float>(i) - static_cast<float>(reels - 1) * 0.5f) * spacing;
        reelObject.transform().SetLocalPosition({x, 0.0f, 0.0f});
        SlotGroupBehavior& reel = reelObject.AddComponent<SlotGroupBehavior>();
        static_cast<SlotGroupSettings&>(reel) = data;
        reel.Validate();
        reel.symbOrder = data.symbOrder;
        for (int row = 0; row < data.rows; ++row) {
            SceneObject& point = engine.CreateObject(fmt::format("RayCaster {}", row + 1), &reelObject);
            point.transform().SetLocalPosition(
                {0.0f, reel.WindowPointHeight(row, data.rows, controller.settings.slotTilesCount), 0.0f});
            reel.rayCasters.push_back(&point.AddComponent<RayCaster>());
        }
        controller.slotGroupsBeh.push_back(&reel);
        windows.push_back(&reel);
    }

    LineSetLook look;
    look.frame = frameSize;
    scene.lines = &BuildLineSet(engine, root, machine, windows, look);
    // The view: the frame and the line buttons around it as far as they reach for the
    // screen's shape, with a little room at the sides, rather than a fixed allowance that
    // leaves the screen's width bare in portrait.
    if (auto* buttons = scene.lines->GetComponent<LineButtonLayout>()) {
        view.arrange = [buttons = Goldrift::Handle<LineButtonLayout>(buttons), frameSize, spacing](bool upright) {
            LineButtonLayout* b = buttons.Get();
            const glm::vec2 reach = b ? b->Arrange(upright) : 0.5f * frameSize;
            return glm::vec2(2.0f * (reach.x + 0.06f * spacing), std::max(frameSize.y, 2.0f * reach.y));
        };
    } else {
        view.content.x = frameSize.x + 0.12f * spacing;
    }
    AddTouchPad(engine, controller, window, layout.window);

    SceneObject& eventsObject = engine.CreateObject("SlotEvents", &root);
    scene.events = &eventsObject.AddComponent<SlotEvents>();
    BindHooks(controller, *scene.events);
    scene.layout = layout;
    return scene;
}

} // namespace Zorvan
