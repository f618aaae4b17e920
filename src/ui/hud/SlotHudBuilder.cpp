/*
 * Builds a slot machine's controls and popup windows in code, and handles Escape and Space while
 * the machine is on screen. BuildSlotWindows makes the popup canvas with its GuiController;
 * BuildSlotHud runs a chain of Add steps that share one HudBuild, storing the texts they make in
 * the SlotMenuController and the group rectangles in the HudLayout. Child order decides what draws
 * on top within a canvas, while sorting orders stack the canvases: HUD 10, auto-play panel 15,
 * popups 20. Click handlers reach the HUD and the panel through handles, so a click after either
 * is gone does nothing.
 */
#include "ui/hud/SlotHudBuilder.h"

#include <algorithm>
#include <memory>
#include <string>

#include <fmt/format.h>

#include "engine/machine/MachineFile.h"
#include "lines/LinesController.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Services.h"
#include "platform/input/Input.h"
#include "platform/render/Sprite.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "player/FreeCoins.h"
#include "player/SlotPlayer.h"
#include "slot/SlotController.h"
#include "ui/faders/GuiFader_v2.h"
#include "ui/hud/AutoPlayPanel.h"
#include "ui/hud/HudLayout.h"
#include "ui/hud/SlotMenuController.h"
#include "ui/hud/StartButtonBehavior.h"
#include "ui/loading/SceneLoader.h"
#include "ui/menus/MenuWindows.h"
#include "ui/windows/GuiController.h"
#include "ui/windows/WindowTemplates.h"

namespace Zorvan {

using Goldrift::Color;
using Goldrift::Engine;
using Goldrift::RectTransform;
using Goldrift::SceneObject;
using Goldrift::Text;

// ---- keys ----

void HudKeys::Update() {
    // Keys are handled in order of precedence: the open auto-play panel, then Escape, then a
    // pending leave, then Space. Each of the first three can end the frame's handling, so a Space
    // press never reaches the spin button beneath them.
    const Goldrift::InputState* input = Goldrift::Services(engine()).input;
    if (!input) return;
    // The auto-play panel open: Escape closes it, Space does nothing under it.
    if (AutoPlayPanel* panel = autoPlay.Get(); panel && panel->IsOpen()) {
        // The return below is taken whether or not Escape was pressed, so the key that closes the
        // panel cannot also close a window or start leaving the machine in the same frame.
        if (input->GetKeyDown("escape")) panel->Close();
        return;
    }
    // Both pointers may be null, and the tests below allow for it: without a GuiController no
    // window can be open, so Escape goes straight to leaving.
    SlotMenuController* hud = menu.Get();
    GuiController* gui = GuiController::Instance(engine());
    // CloseTopWindow is called before leaving_ is tested, so Escape still closes windows while a
    // leave is pending. Only when it closes nothing does the press start a leave, and a second
    // press does not start another.
    if (input->GetKeyDown("escape") && !(gui && gui->CloseTopWindow()) && !leaving_) {
        // Leaving is only a request here; the block below carries it out, in this frame or a later
        // one.
        leaving_ = true;
        const Goldrift::Button* spin = hud ? hud->spinButton.Get() : nullptr;
        auto* start = spin ? spin->GetComponent<StartButtonBehavior>() : nullptr;
        // An armed auto start is reset at once, because the leave waits for the spin to end and
        // should not have to wait for a whole run of auto spins.
        if (start && start->SpinType() == SpinTypes::Auto) start->ResetAuto();
    }
    if (leaving_) {
        // The leave waits until the reels and the spin routine have both stopped and no popup is
        // open, so a spin's result and its windows are finished first. With no controller or no
        // GuiController, that part of the wait counts as over.
        const SlotController* c = SlotController::Instance(engine());
        const bool spinning = c && (c->slotsRunned || c->SpinRoutineRunning());
        if (!spinning && (!gui || gui->HasNoPopUp())) {
            // Cleared before the load, so the following frames do not ask for scene 0 again.
            leaving_ = false;
            LoadSceneThroughLoader(engine(), 0);
        }
        // While a leave is pending Space is ignored; otherwise a new spin could keep putting the
        // leave off.
        return;
    }
    if (!input->GetKeyDown("space")) return;
    const Goldrift::Button* spin = hud ? hud->spinButton.Get() : nullptr;
    // Space obeys the same lock as a tap: when the spin button is not interactable, the key does
    // nothing.
    if (!spin || !spin->IsInteractable()) return;
    auto* start = spin->GetComponent<StartButtonBehavior>();
    if (start && start->SpinType() == SpinTypes::Auto) {
        start->ResetAuto(); // as a tap while armed: disarm, no spin
        return;
    }
    if (SlotController* c = Goldrift::Need(SlotController::Instance(engine()), "HudKeys.slotController"))
        c->SpinPress();
}

namespace {

const Color kGold = Color::Hex(0xffd860);
const Color kLabel = Color::Hex(0xc8b890);
const Color kOnGold = Color::Hex(0x2a1400);
const Color kFree = Color::Hex(0x7fe0ff);

constexpr const char* kButton = "art/common/button.svg";
constexpr const char* kButtonPressed = "art/common/button_pressed.svg";
constexpr const char* kPanel = "art/common/panel.svg";

// ---- pieces ----

RectTransform& AddRect(Engine& engine, const std::string& name, SceneObject& parent, glm::vec2 anchor,
                       glm::vec2 position, glm::vec2 size) {
    // Both anchor corners get the same point, so size is the rectangle's real size and position is
    // its offset from that point in the parent. Callers that want a stretched rectangle call Set
    // again with two different corners.
    SceneObject& o = engine.CreateObject(name, &parent);
    auto& rect = o.AddComponent<RectTransform>();
    rect.Set(anchor, anchor, position, size);
    return rect;
}

Text& AddText(Engine& engine, const std::string& name, SceneObject& parent, glm::vec2 position, glm::vec2 size,
              int fontSize, Color color, const std::string& value = {}) {
    auto& text = AddRect(engine, name, parent, {0.5f, 0.5f}, position, size).sceneObject().AddComponent<Text>();
    // Text never takes presses, so a press on a label reaches the button picture behind it.
    text.text = value;
    text.fontSize = fontSize;
    text.color = color;
    text.bold = true;
    text.role = Goldrift::FontRole::Display;
    text.alignment = Goldrift::TextAnchor::MiddleCenter;
    text.horizontalOverflow = Goldrift::HorizontalWrapMode::Overflow;
    text.fitWidth = true; // a balance of ten digits fits its box
    text.raycastTarget = false;
    return text;
}

Goldrift::Image& AddPicture(SceneObject& o, const char* picture, glm::vec2 size, bool raycast) {
    auto& image = o.AddComponent<Goldrift::Image>();
    // The sprite's size is the rectangle's size divided by 100, so the 40 by 40 coin gets a sprite
    // of 0.4 by 0.4. AddButton divides the pressed picture in the same way, which keeps both
    // states of a button equal in size.
    image.sprite = Goldrift::MakeSprite(picture, size / 100.0f);
    image.raycastTarget = raycast;
    return image;
}

// A group of the HUD: a rectangle HudLayout places, with the panel picture behind it or none.
RectTransform& AddGroup(Engine& engine, const std::string& name, SceneObject& parent, glm::vec2 size,
                        const char* picture = kPanel) {
    // Anchor and position are left at zero because the layout sets them later. Without a picture
    // the group has no Image at all, so code that fetches one from a group depends on the default
    // panel picture.
    RectTransform& rect = AddRect(engine, name, parent, {0.0f, 0.0f}, {0.0f, 0.0f}, size);
    if (picture) AddPicture(rect.sceneObject(), picture, size, false);
    return rect;
}

// A gold button with a dark label; `click` runs when it is released over it.
Goldrift::Button& AddButton(Engine& engine, const std::string& name, SceneObject& parent, glm::vec2 position,
                            glm::vec2 size, const std::string& label, int fontSize, std::function<void()> click,
                            glm::vec2 anchor = {0.5f, 0.5f}) {
    SceneObject& o = AddRect(engine, name, parent, anchor, position, size).sceneObject();
    // This picture is the button's press target, as the label over it takes none. The label's
    // object name, "Label", matters too: AddTurbo and AddAutoPlayPanel find their texts by
    // searching the children for it.
    AddPicture(o, kButton, size, true);
    auto& button = o.AddComponent<Goldrift::Button>();
    button.pressedSprite = Goldrift::MakeSprite(kButtonPressed, size / 100.0f);
    button.onClick.AddListener(std::move(click));
    AddText(engine, "Label", o, {0.0f, 0.0f}, size, fontSize, kOnGold, label);
    return button;
}

// A number standing on the scenery or a panel: ringed in black, so it reads on any art.
Text& Outlined(Text& text) {
    // Returns the text it was given, so the call can wrap AddText and the result can still be
    // stored.
    text.effect = Goldrift::TextEffect::Outline;
    return text;
}

// A caption over a value in a group of `size`; returns the value.
Text& AddInfo(Engine& engine, SceneObject& group, glm::vec2 size, const char* caption, int valueSize = 30) {
    // The caption's centre lies 16 below the group's top edge: in a group 100 high that is 50 - 16
    // = 34 above the middle. AddAutoSpins looks this object up by the name "Caption", so the name
    // must stay the same in both places.
    AddText(engine, "Caption", group, {0.0f, 0.5f * size.y - 16.0f}, {size.x - 12.0f, 24.0f}, 20, kLabel, caption);
    return Outlined(AddText(engine, std::string(caption) + " Value", group, {0.0f, -10.0f}, {size.x - 12.0f, 40.0f},
                            valueSize, kGold, "0"));
}

// A handler of the HUD, run while the HUD still exists.
std::function<void()> On(SlotMenuController& hud, void (SlotMenuController::*click)()) {
    // The lambda keeps a handle instead of a reference and looks the HUD up at every click, so a
    // button that outlives the HUD calls nothing.
    return [h = Goldrift::Handle<SlotMenuController>(&hud), click] {
        if (SlotMenuController* m = h.Get()) (m->*click)();
    };
}

// A value with a minus button at its left and a plus button at its right.
Text& AddStepper(Engine& engine, SlotMenuController& hud, RectTransform& group, const char* caption,
                 const std::string& minusName, const std::string& plusName, void (SlotMenuController::*minus)(),
                 void (SlotMenuController::*plus)()) {
    // The size is read back from the rectangle, so the group must already have its final width and
    // height when it is passed in.
    const glm::vec2 size = group.sizeDelta;
    SceneObject& g = group.sceneObject();
    Text& value = AddInfo(engine, g, size, caption);
    const glm::vec2 button(HudLayout::kTouch);
    // Centres of the two buttons, measured from the group's middle: each sits 4 in from its side
    // edge and 2 up from the bottom. With a group of 200 by 100 and a button of 60, x would be 100
    // - 4 - 30 = 66 and y would be 30 + 2 - 50 = -18.
    const float x = 0.5f * size.x - 4.0f - 0.5f * button.x;
    const float y = 0.5f * button.y + 2.0f - 0.5f * size.y; // under the caption
    AddButton(engine, minusName, g, {-x, y}, button, "-", 40, On(hud, minus));
    AddButton(engine, plusName, g, {x, y}, button, "+", 40, On(hud, plus));
    return value;
}

} // namespace

namespace {

// The largest line bet below the current one whose total bet the coins cover; 0 for none.
int AffordableLowerLineBet(const SlotPlayer& player) {
    // At least one line is assumed, which keeps the division below from dividing by zero. With 100
    // coins, 30 lines and a line bet of 5 the result is min(4, 100 / 30) = 3, a total of 90. Fewer
    // coins than lines, or a line bet of 1, gives 0, and callers accept only results of 1 or more.
    const int lines = std::max(1, player.SelectedLinesCount());
    return std::min(player.LineBet() - 1, player.Coins() / lines);
}

// The out-of-coins window's free coins (the lobby's bonuses, on this machine's screen) and
// its lower bet, from this engine's player.
NoCreditOffers MachineNoCreditOffers(Engine& engine, const FreeCoinSettings& settings) {
    // The offers below each hold a copy of `get`, and the copies share this one pointer, so all of
    // them work on the same FreeCoins, which lives as long as any of them. The engine is captured
    // by reference and must outlive the offers.
    auto bonus = std::make_shared<std::unique_ptr<FreeCoins>>();
    auto get = [&engine, settings, bonus]() -> FreeCoins* {
        SlotPlayer* player = SlotPlayer::Instance(engine);
        // Until the player is loaded there is no bonus object, and the offers answer with "not
        // ready", an empty time and 0 coins.
        if (!player || !player->Loaded()) return nullptr;
        // Made on the first request after loading and then reused, so asking for the remaining
        // time and collecting see the same state.
        if (!*bonus) *bonus = std::make_unique<FreeCoins>(*player, engine.WallClock(), settings);
        return bonus->get();
    };
    NoCreditOffers offers;
    offers.freeCoinsReady = [get] {
        FreeCoins* b = get();
        return b && b->AnyReady();
    };
    offers.freeCoinsRest = [get] {
        FreeCoins* b = get();
        return b ? BonusTimeString(b->NextRest()) : std::string();
    };
    offers.collectFreeCoins = [get] {
        FreeCoins* b = get();
        return b ? b->CollectAny() : 0;
    };
    // The test and the action use the same function, so the bet is offered under the same
    // condition that lets it be set.
    offers.lowerBetAffordable = [&engine] {
        const SlotPlayer* player = SlotPlayer::Instance(engine);
        return player && AffordableLowerLineBet(*player) >= 1;
    };
    // The bet is worked out again at the click instead of being remembered from the test, because
    // coins or lines may have changed in between. If nothing is affordable by then, the line bet
    // stays as it is.
    offers.lowerBet = [&engine] {
        if (SlotPlayer* player = SlotPlayer::Instance(engine))
            if (const int bet = AffordableLowerLineBet(*player); bet >= 1) player->SetLineBet(bet);
    };
    return offers;
}

} // namespace

// Run this before BuildSlotHud when the HUD is to use these windows: the HUD copies the popup
// canvas and the game-info templates out of the GuiController once, while it is being built.
GuiController& BuildSlotWindows(Engine& engine, const MachineFile& machine, MenuSettings menus) {
    SceneObject& layer = engine.CreateObject("PopupCanvas");
    auto& canvas = layer.AddComponent<Goldrift::Canvas>();
    canvas.referenceResolution = {1280.0f, 720.0f};
    canvas.sortingOrder = 20; // above the HUD
    GuiController& gui = layer.AddComponent<GuiController>();
    gui.popup = &canvas;

    // The message windows and banners, then the menus and the machine's pay table.
    BuildWindowTemplates(engine, gui);
    // `menus` is this function's own copy, so the caller's settings are not changed. The machine
    // goes in by address and has to be set before the menu windows are built from these settings.
    menus.machine = &machine;
    BuildMenuWindows(engine, gui, menus);
    gui.noCreditOffers = MachineNoCreditOffers(engine, menus.freeCoins);
    return gui;
}

namespace {

// ---- the HUD's steps, in the order they add objects (later ones draw over earlier ones) ----

// What the steps of BuildSlotHud add to: the HUD's canvas, the HUD and its layout.
struct HudBuild {
    // Borrowed pointers, none of them owned here; the struct lives only while BuildSlotHud runs.
    Engine* engine;
    SceneObject* canvas;
    SlotMenuController* hud;
    HudLayout* layout;
};

// The HUD's canvas with the HUD, its keys and its layout (over the HUD's and the popups'
// canvases); the game-info window of the machine's layout.
HudBuild MakeHudCanvas(Engine& engine, LinesController* lines, const MachineFile& machine, GuiController* gui) {
    // The HUD, its keys and its layout are components of this one canvas object. AddAutoPlayButton
    // relies on that when it fetches HudKeys from the canvas.
    SceneObject& canvasObject = engine.CreateObject("HudCanvas");
    auto& canvas = canvasObject.AddComponent<Goldrift::Canvas>();
    canvas.referenceResolution = {1280.0f, 720.0f};
    canvas.sortingOrder = 10; // above the touch pad
    SlotMenuController& hud = canvasObject.AddComponent<SlotMenuController>();
    hud.linesController = lines;
    if (gui) {
        // Any layout other than "3x3" or "4x5" gets the 3x5 window, so a new layout name does not
        // fail here but shows that one. Without a GuiController the templates stay unset.
        hud.gameInfoTemplate = machine.layout == "3x3"   ? gui->GameInfoTemplate3x3
                               : machine.layout == "4x5" ? gui->GameInfoTemplate4x5
                                                         : gui->GameInfoTemplate3x5;
        hud.gameInfoTemplateUpright = gui->GameInfoTemplateUpright;
    }
    // Only the menu is known at this point; the keys get their auto-play panel near the end of the
    // build, once it exists.
    canvasObject.AddComponent<HudKeys>().menu = &hud;
    HudLayout& layout = canvasObject.AddComponent<HudLayout>();
    // The layout has to know every canvas it serves: the HUD's here, the popups' when there are
    // any, and the auto-play canvas when AddAutoPlayPanel creates it.
    layout.canvases.emplace_back(&canvas);
    if (gui) layout.canvases.emplace_back(gui->popup);
    return {&engine, &canvasObject, &hud, &layout};
}

// A button of the HUD's top or bottom row, placed by the layout.
RectTransform* AddRowButton(HudBuild& b, const std::string& name, glm::vec2 size, const std::string& label,
                            int fontSize, void (SlotMenuController::*click)()) {
    // Position and anchor are left at zero, and the rectangle is returned so that the caller can
    // store it in the layout, which does the placing.
    return AddButton(*b.engine, name, *b.canvas, {}, size, label, fontSize, On(*b.hud, click), {})
        .GetComponent<RectTransform>();
}

void AddBars(HudBuild& b) {
    b.layout->topBar = &AddGroup(*b.engine, "TopBar", *b.canvas, {0.0f, 84.0f});
    b.layout->bottomBar = &AddGroup(*b.engine, "BottomBar", *b.canvas, {0.0f, 124.0f});
}

void AddLobbyAndMenu(HudBuild& b) {
    const glm::vec2 size{100.0f, HudLayout::kTouch};
    b.layout->lobby = AddRowButton(b, "LobbyButton", size, "LOBBY", 22, &SlotMenuController::Lobby_Click);
    b.layout->mainMenu = AddRowButton(b, "MainMenuButton", size, "MENU", 22, &SlotMenuController::MainMenu_Click);
}

// The level number and bar, one button that opens the level window.
void AddLevel(HudBuild& b) {
    Engine& engine = *b.engine;
    RectTransform& level = AddGroup(engine, "LevelButton", *b.canvas, {180, HudLayout::kTouch});
    // The button is added to the group itself, so the whole panel with caption, number and bar
    // acts as one press area.
    level.sceneObject().AddComponent<Goldrift::Button>().onClick.AddListener(
        On(*b.hud, &SlotMenuController::Level_Click));
    // AddGroup creates its picture with presses turned off, and without this line the level button
    // could not be hit. The picture is there because the group was made with the default panel.
    level.sceneObject().GetComponent<Goldrift::Image>()->raycastTarget = true;
    SceneObject& g = level.sceneObject();
    AddText(engine, "Caption", g, {-52, 16}, {60, 22}, 20, kLabel, "LEVEL");
    b.hud->LevelNumberText = &Outlined(AddText(engine, "LevelNumber", g, {-52, -12}, {60, 32}, 30, kGold, "1"));
    // The fill has the same centre as this dark back but is 4 smaller each way, 106 by 14 inside
    // 110 by 18, which leaves a rim of 2 all round.
    RectTransform& back = AddRect(engine, "LevelBarBack", g, {0.5f, 0.5f}, {30, 0}, {110, 18});
    back.sceneObject().AddComponent<Goldrift::Image>().color = Color::Hex(0x1a0c00, 0.9f);
    back.sceneObject().GetComponent<Goldrift::Image>()->raycastTarget = false;
    RectTransform& fill = AddRect(engine, "LevelBar", g, {0.5f, 0.5f}, {30, 0}, {106, 14});
    auto& bar = fill.sceneObject().AddComponent<Goldrift::Image>();
    bar.color = Color::Hex(0xf4b828);
    // A filled image shows only the fillAmount share of its width, so the HUD moves the bar by
    // changing that value and leaves the rectangle alone. At 0 the bar starts out empty.
    bar.type = Goldrift::ImageType::Filled;
    bar.fillMethod = Goldrift::FillMethod::Horizontal;
    bar.fillAmount = 0.0f;
    bar.raycastTarget = false;
    b.hud->levelSlider = &bar;
    b.layout->level = &level;
}

// The three pools; one the machine does not play is dimmed, and says so in place of its sum.
void AddJackpotPools(HudBuild& b, const SlotControllerSettings& machine) {
    // One row per pool. `sum` and `rect` point at the HUD and layout members to fill, which lets a
    // single loop build all three groups and store the results in the right places.
    struct Pool {
        const char* name;
        const char* caption;
        Color color;
        Goldrift::Handle<Text>* sum;
        HudLayout::Rect* rect;
        bool played;
    };
    SlotMenuController& hud = *b.hud;
    for (const Pool& pool : {Pool{"MiniJackpot", "MINI", Color::Hex(0x9ef07a), &hud.MiniJackpotSumText, &b.layout->mini,
                                  machine.useMiniJacPot},
                             Pool{"MaxiJackpot", "MAXI", Color::Hex(0x7fc8ff), &hud.MaxiJackpotSumText, &b.layout->maxi,
                                  machine.useMaxiJacPot},
                             Pool{"MegaJackpot", "MEGA", Color::Hex(0xff7a9a), &hud.MegaJackpotSumText, &b.layout->mega,
                                  machine.useMegaJacPot}}) {
        RectTransform& group = AddGroup(*b.engine, pool.name, *b.canvas, {150, 56});
        SceneObject& g = group.sceneObject();
        Text& caption = AddText(*b.engine, "Caption", g, {0, 14}, {140, 22}, 20, pool.color, pool.caption);
        Text& sum =
            Outlined(AddText(*b.engine, std::string(pool.caption) + " Sum", g, {0, -10}, {140, 32}, 26, kGold, "0"));
        *pool.sum = &sum;
        *pool.rect = &group;
        // A pool the machine plays is finished here; the rest of the loop body only dresses up the
        // ones it does not play.
        if (pool.played) continue;
        const Color grey = Color::Hex(0xb4a8b8);
        caption.color = grey;
        // A greyed panel that still hides the scenery behind, so its grey words read.
        if (auto* back = g.GetComponent<Goldrift::Image>()) back->color = Color::Hex(0x6a6470);
        // The sum is hidden, not destroyed, so the handle stored in the HUD above stays valid and
        // writing to it does no harm.
        sum.sceneObject().SetActive(false);
        // Centred at 13 and 120 wide, the words run from -47 to 73 and so start just right of the
        // padlock, whose body ends at -50.
        AddText(*b.engine, "NotOnThisMachine", g, {13, -10}, {120, 30}, 20, Color::Hex(0xd8ccd8), "NOT HERE");
        // A padlock beside it: the shackle over the body.
        const auto flat = [&](const char* name, glm::vec2 at, glm::vec2 size) {
            // These pieces have no picture, just a grey rectangle, and take no presses.
            auto& image =
                AddRect(*b.engine, name, g, {0.5f, 0.5f}, at, size).sceneObject().AddComponent<Goldrift::Image>();
            image.color = grey;
            image.raycastTarget = false;
        };
        // The body covers -70 to -50 across and its top edge is at -6.5. The two posts reach down
        // to -8, so they overlap it by 1.5 and leave no gap, and the top bar runs from -69 to -51,
        // exactly the outer edges of the posts. Move the four pieces together.
        flat("LockBody", {-60, -14}, {20, 15});
        flat("LockLeft", {-67, -3}, {4, 10});
        flat("LockRight", {-53, -3}, {4, 10});
        flat("LockTop", {-60, 1}, {18, 4});
    }
}

void AddFreeSpins(HudBuild& b) {
    // The null picture leaves this group without a panel, so its texts stand directly on the
    // scenery.
    RectTransform& free = AddGroup(*b.engine, "FreeSpins", *b.canvas, {150, 64}, nullptr);
    b.hud->FreeSpinText =
        &AddText(*b.engine, "FreeSpinsCaption", free.sceneObject(), {0, 15}, {150, 22}, 20, kFree, "FREE SPINS");
    b.hud->FreeSpinCountText =
        &Outlined(AddText(*b.engine, "FreeSpinsCount", free.sceneObject(), {0, -10}, {150, 34}, 30, kFree, ""));
    b.layout->freeSpins = &free;
}

void AddShopAndInfo(HudBuild& b) {
    b.layout->shop =
        AddRowButton(b, "ShopButton", {110, HudLayout::kTouch}, "SHOP", 22, &SlotMenuController::Shop_Click);
    // This button needs a lambda of its own, since On only takes handlers without arguments. The
    // template is asked for at the click, not at build time, so the window suits the arrangement
    // in use at that moment.
    b.layout->info = AddButton(*b.engine, "InfoButton", *b.canvas, {}, glm::vec2(HudLayout::kTouch), "i", 36,
                               [h = Goldrift::Handle<SlotMenuController>(b.hud)] {
                                   if (SlotMenuController* m = h.Get()) m->GameInfo_Click(m->GameInfoTemplateNow());
                               },
                               {})
                         .GetComponent<RectTransform>();
}

void AddBalance(HudBuild& b) {
    RectTransform& balance = AddGroup(*b.engine, "Balance", *b.canvas, {210, 100});
    // The coin takes the left of the group, so the value is moved 16 to the right and narrowed to
    // 160. AddInfo would centre it, which is why this group is put together by hand.
    SceneObject& coin =
        AddRect(*b.engine, "Coin", balance.sceneObject(), {0.5f, 0.5f}, {-76, -8}, {40, 40}).sceneObject();
    AddPicture(coin, "art/common/coin.svg", {40, 40}, false);
    AddText(*b.engine, "Caption", balance.sceneObject(), {0, 30}, {200, 24}, 20, kLabel, "BALANCE");
    b.hud->BalanceSumText =
        &Outlined(AddText(*b.engine, "BALANCE Value", balance.sceneObject(), {16, -10}, {160, 40}, 30, kGold, "0"));
    b.layout->balance = &balance;
}

// The lines stepper; a machine that plays every combination has nothing to choose.
void AddLines(HudBuild& b, bool allCombinations) {
    SlotMenuController& hud = *b.hud;
    RectTransform& group = AddGroup(*b.engine, "Lines", *b.canvas, HudLayout::kStepper);
    hud.LinesCountText = &AddStepper(*b.engine, hud, group, "LINES", "LinesMinusButton", "LinesPlusButton",
                                     &SlotMenuController::LinesMinus_Click, &SlotMenuController::LinesPlus_Click);
    // The buttons are switched off, not left out, so the group keeps the same structure on every
    // machine. They are found by the names given to AddStepper above; a name changed in only one
    // place would leave its button visible.
    if (allCombinations) {
        for (const char* name : {"LinesMinusButton", "LinesPlusButton"})
            for (SceneObject* child : group.sceneObject().Children())
                if (child->name == name) child->SetActive(false);
        hud.LinesCountText->fontSize = 24; // "1024 WAYS" across the whole group
    }
    b.layout->lines = &group;
}

// The line bet stepper, the total bet and the maximum bet button.
void AddBets(HudBuild& b) {
    RectTransform& lineBet = AddGroup(*b.engine, "LineBet", *b.canvas, HudLayout::kStepper);
    b.hud->LineBetSumText =
        &AddStepper(*b.engine, *b.hud, lineBet, "LINE BET", "LineBetMinusButton", "LineBetPlusButton",
                    &SlotMenuController::LineBetMinus_Click, &SlotMenuController::LineBetPlus_Click);
    b.layout->lineBet = &lineBet;
    RectTransform& totalBet = AddGroup(*b.engine, "TotalBet", *b.canvas, {150, 100});
    // The value starts at "0", like those of the steppers, until the HUD writes the real one.
    b.hud->TotalBetSumText = &AddInfo(*b.engine, totalBet.sceneObject(), totalBet.sizeDelta, "TOTAL BET");
    b.layout->totalBet = &totalBet;
    b.layout->maxBet =
        AddRowButton(b, "MaxBetButton", {150, HudLayout::kTouch}, "MAX BET", 24, &SlotMenuController::MaxBet_Click);
}

void AddAutoSpins(HudBuild& b) {
    RectTransform& group = AddGroup(*b.engine, "AutoSpins", *b.canvas, HudLayout::kStepper);
    b.hud->AutoSpinsCountText =
        &AddStepper(*b.engine, *b.hud, group, "AUTO SPINS", "AutoSpinMinusButton", "AutoSpinPlusButton",
                    &SlotMenuController::AutoSpinMinus_Click, &SlotMenuController::AutoSpinPlus_Click);
    // AddStepper returns only the value, so the caption is found by its object name. The HUD keeps
    // it as well as the count and can therefore change both.
    for (SceneObject* child : group.sceneObject().Children())
        if (child->name == "Caption") b.hud->AutoSpinsCaptionText = child->GetComponent<Text>();
    b.layout->autoSpins = &group;
}

void AddInfoLine(HudBuild& b) {
    RectTransform& group = AddGroup(*b.engine, "InfoLine", *b.canvas, {480, 44});
    // The 460 by 40 given here is replaced just below: with anchors at opposite corners the size
    // becomes a difference from the parent, so -16 makes the text 464 wide in a line of 480, and
    // it changes with the line.
    b.hud->InfoText = &Outlined(AddText(*b.engine, "Info", group.sceneObject(), {0, 0}, {460, 40}, 28, kGold));
    // The text follows the line's width in both arrangements.
    b.hud->InfoText->sceneObject().GetComponent<RectTransform>()->Set({0, 0}, {1, 1}, {0, 0}, {-16, 0});
    b.layout->infoLine = &group;
}

// The spin button with its StartButtonBehavior and the "AUTO" label.
void AddSpinButton(HudBuild& b) {
    const glm::vec2 size(HudLayout::kLandscapeSpin);
    RectTransform& spin = AddRect(*b.engine, "SpinButton", *b.canvas, {0, 0}, {0, 0}, size);
    SceneObject& s = spin.sceneObject();
    AddPicture(s, "art/common/spin_button.svg", size, true);
    b.hud->spinButton = &s.AddComponent<Goldrift::Button>();
    b.hud->spinButton->pressedSprite = Goldrift::MakeSprite("art/common/spin_button_pressed.svg", size / 100.0f);
    // The behaviour has to sit on the same object as the button, because HudKeys gets it through
    // the HUD's spinButton.
    auto& start = s.AddComponent<StartButtonBehavior>();
    // The zero size is replaced at once by anchors that place the label in a band from 8% to 30%
    // of the button's height, over its full width.
    Text& label = AddText(*b.engine, "AutoLabel", s, {0, 0}, {0, 0}, 22, Color::White());
    label.sceneObject().GetComponent<RectTransform>()->Set({0.0f, 0.08f}, {1.0f, 0.3f}, {0, 0}, {0, 0});
    start.autoText = &label;
    // The hold's ring on the button's rim: 32 dots clockwise from the top, unlit.
    constexpr int kDots = 32;
    // Sine gives x and cosine gives y, so the dots start at the top and run clockwise: dot 0 is at
    // (0.5, 0.95) and dot 8, a quarter turn on, at (0.95, 0.5). They are stored in that order in
    // `ring`.
    for (int i = 0; i < kDots; ++i) {
        const float a = 6.2831853f * static_cast<float>(i) / static_cast<float>(kDots);
        SceneObject& dot = b.engine->CreateObject(fmt::format("HoldRing {}", i + 1), &s);
        // Anchored to the button's own rectangle, so the ring follows it in both arrangements.
        const glm::vec2 at = glm::vec2(0.5f) + 0.45f * glm::vec2(std::sin(a), std::cos(a));
        dot.AddComponent<RectTransform>().Set(at, at, {0, 0}, glm::vec2(20.0f));
        // The dots lie over the button, so they must not take presses, or a hold near the rim
        // would miss it. An alpha of 0 in the colour below keeps them invisible until they are
        // lit.
        auto& image = AddPicture(dot, "art/common/line_dot.svg", glm::vec2(20.0f), false);
        image.color = Color::Hex(0x80f0ff, 0.0f);
        start.ring.emplace_back(&image);
    }
    b.layout->spin = &spin;
}

// The turbo toggle beside the spin button.
void AddTurbo(HudBuild& b) {
    Goldrift::Button& turbo = AddButton(*b.engine, "TurboButton", *b.canvas, {}, HudLayout::kTurboSize, "TURBO OFF", 20,
                                        On(*b.hud, &SlotMenuController::Turbo_Click), {});
    b.hud->turboButton = &turbo;
    // AddButton returns the button and not its label, so the text the HUD changes on a toggle is
    // looked up by name.
    for (SceneObject* child : turbo.sceneObject().Children())
        if (child->name == "Label") b.hud->TurboText = child->GetComponent<Text>();
    b.layout->turbo = turbo.GetComponent<RectTransform>();
}

// The auto-play panel on a canvas of its own over the HUD (under the popups): a backdrop
// over the whole screen, the panel in the middle; closed at first.
AutoPlayPanel& AddAutoPlayPanel(HudBuild& b, int maxAutoSpins) {
    Engine& engine = *b.engine;
    SceneObject& canvasObject = engine.CreateObject("AutoPlayCanvas");
    auto& canvas = canvasObject.AddComponent<Goldrift::Canvas>();
    canvas.referenceResolution = {1280.0f, 720.0f};
    canvas.sortingOrder = 15; // over the HUD, under the popups
    b.layout->canvases.emplace_back(&canvas);
    AutoPlayPanel& panel = canvasObject.AddComponent<AutoPlayPanel>();
    // The choices must be set before the loop further down, which makes one button for each of
    // them.
    panel.choices = AutoPlayPanel::SpinChoices(maxAutoSpins);

    // The panel component is on the canvas object and only this root is switched off and on, so
    // closing the window does not deactivate the component that has to open it again.
    SceneObject& root = engine.CreateObject("AutoPlayWindow", &canvasObject);
    root.AddComponent<RectTransform>().Set({0, 0}, {1, 1}, {0, 0}, {0, 0});
    // Created before the panel, so it lies behind it, and stretched over the whole canvas so that
    // presses beside the panel do not reach the HUD.
    SceneObject& backdrop = engine.CreateObject("Backdrop", &root);
    backdrop.AddComponent<RectTransform>().Set({0, 0}, {1, 1}, {0, 0}, {0, 0});
    backdrop.AddComponent<Goldrift::Image>().color = Color::Hex(0x000000, 0.7f); // takes the presses
    const glm::vec2 size{680.0f, 600.0f};
    // A little below the middle: clear of a banner at the top of a landscape phone.
    SceneObject& g = AddRect(engine, "AutoPlayPanel", root, {0.5f, 0.5f}, {0, -45}, size).sceneObject();
    // A solid ground under the panel's frame, so the reels do not show through the choices.
    auto& ground = AddRect(engine, "Ground", g, {0.5f, 0.5f}, {0, 0}, size - glm::vec2(30.0f))
                       .sceneObject()
                       .AddComponent<Goldrift::Image>();
    // The ground is 650 by 570, which puts its edge 15 inside the panel's on each side.
    ground.color = Color::Hex(0x140a24, 0.96f);
    ground.raycastTarget = false;
    AddPicture(g, kPanel, size, true);

    // Turns an action on the panel into a plain click handler, holding a handle as On does for the
    // HUD.
    auto on = [h = Goldrift::Handle<AutoPlayPanel>(&panel)](auto action) {
        return [h, action] {
            if (AutoPlayPanel* p = h.Get()) action(*p);
        };
    };
    AddText(engine, "Title", g, {0, 262}, {600, 40}, 30, kGold, "AUTOPLAY");
    AddText(engine, "SpinsCaption", g, {0, 224}, {600, 26}, 20, kLabel, "SPINS");
    const glm::vec2 choice{120, HudLayout::kTouch};
    const float n = static_cast<float>(panel.choices.size());
    for (size_t i = 0; i < panel.choices.size(); ++i) {
        // Centres the row on the panel: button centres are 132 apart, the 120 width plus a gap of
        // 12. Five choices would stand at -264, -132, 0, 132 and 264, four at -198, -66, 66 and
        // 198.
        const float x = (static_cast<float>(i) - 0.5f * (n - 1.0f)) * (choice.x + 12.0f);
        const int count = panel.choices[i];
        // The buttons are stored in the order of the choices, so index i means the same entry in
        // both lists, and Choose gets that index, not the spin count.
        panel.choiceButtons.emplace_back(&AddButton(engine, "AutoPlay" + std::to_string(count), g, {x, 172}, choice,
                                                    std::to_string(count), 26,
                                                    on([i](AutoPlayPanel& p) { p.Choose(i); })));
    }
    // A value with a minus and a plus button; returns the value's text.
    auto stepper = [&](const char* caption, const std::string& minus, const std::string& plus, float y,
                       void (AutoPlayPanel::*step)(int)) -> Text& {
        // The caption stands 56 above its value, so the row at 62 has its caption at 118 and the
        // row at -52 has it at 4, below the first row's buttons. Moving a row means checking both
        // distances.
        AddText(engine, std::string(caption) + " Caption", g, {0, y + 56}, {600, 26}, 20, kLabel, caption);
        const glm::vec2 button(HudLayout::kTouch);
        // Both buttons share one step method and differ only in the sign they pass.
        AddButton(engine, minus, g, {-150, y}, button, "-", 34, on([step](AutoPlayPanel& p) { (p.*step)(-1); }));
        AddButton(engine, plus, g, {150, y}, button, "+", 34, on([step](AutoPlayPanel& p) { (p.*step)(1); }));
        return AddText(engine, std::string(caption) + " Value", g, {0, y}, {220, 40}, 28, kGold, "OFF");
    };
    panel.winLimitText =
        &stepper("STOP IF A SINGLE WIN EXCEEDS", "WinLimitMinus", "WinLimitPlus", 62, &AutoPlayPanel::StepWinLimit);
    panel.lossLimitText =
        &stepper("STOP AT A LOSS OF", "LossLimitMinus", "LossLimitPlus", -52, &AutoPlayPanel::StepLossLimit);
    Goldrift::Button& feature = AddButton(engine, "FeatureStopButton", g, {0, -142}, {380, HudLayout::kTouch}, "", 22,
                                          on([](AutoPlayPanel& p) { p.ToggleFeatureStop(); }));
    panel.featureButton = &feature;
    for (SceneObject* child : feature.sceneObject().Children())
        if (child->name == "Label") panel.featureText = child->GetComponent<Text>();
    AddButton(engine, "AutoPlayCancel", g, {-130, -236}, {220, HudLayout::kTouch}, "CANCEL", 26,
              on([](AutoPlayPanel& p) { p.Close(); }));
    AddButton(engine, "AutoPlayStart", g, {130, -236}, {220, HudLayout::kTouch}, "START", 26,
              on([](AutoPlayPanel& p) { p.StartAutoPlay(); }));
    panel.panel = &root;
    // Done last, when the window is complete; the panel keeps the root so it can show it later.
    root.SetActive(false);
    return panel;
}

// The button that opens the auto-play panel, beside the turbo toggle.
void AddAutoPlayButton(HudBuild& b, AutoPlayPanel& panel) {
    // The panel must exist before its button, so AddAutoPlayPanel runs first and hands its result
    // in here.
    Goldrift::Button& button =
        AddButton(*b.engine, "AutoPlayButton", *b.canvas, {}, HudLayout::kAutoPlaySize, "AUTO", 22,
                  [h = Goldrift::Handle<AutoPlayPanel>(&panel)] {
                      if (AutoPlayPanel* p = h.Get()) p->Open();
                  },
                  {});
    b.layout->autoPlay = button.GetComponent<RectTransform>();
    // Gives HudKeys its panel. Without this, Escape would not close the panel and Space would spin
    // underneath it.
    if (auto* keys = b.canvas->GetComponent<HudKeys>()) keys->autoPlay = &panel;
}

} // namespace

SlotMenuController& BuildSlotHud(Engine& engine, SlotController& controller, LinesController* lines,
                                 const MachineFile& machine, GuiController* gui) {
    // Must come first, since each step below adds to the canvas, HUD and layout it returns.
    HudBuild b = MakeHudCanvas(engine, lines, machine, gui);
    AddBars(b); // first: the groups draw over them
    // The top row.
    AddLobbyAndMenu(b);
    AddLevel(b);
    AddJackpotPools(b, machine.controller);
    AddFreeSpins(b);
    AddShopAndInfo(b);
    // The bottom row.
    AddBalance(b);
    // Either the machine file or the line set can declare that all combinations play; `lines` may
    // be null, and then the file alone decides.
    AddLines(b, machine.createAllPossibleLines || (lines && lines->createAllPossibleLines));
    AddBets(b);
    AddAutoSpins(b);
    AddInfoLine(b);
    AddTurbo(b);
    // There may be no player yet; the panel then takes its limit from the default player settings.
    const SlotPlayer* player = SlotPlayer::Instance(engine);
    AddAutoPlayButton(b, AddAutoPlayPanel(b, player ? player->maxAutoSpins : SlotPlayerSettings{}.maxAutoSpins));
    AddSpinButton(b);

    // The controller is connected only now, so it never sees a HUD with some of its texts still
    // unset. `gui` may be null here, as it may throughout the build.
    controller.menuController = b.hud;
    controller.guiController = gui;
    return *b.hud;
}

} // namespace Zorvan
