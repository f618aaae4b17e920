#include "ui/hud/SlotHudBuilder.h"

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
#include "slot/SlotController.h"
#include "ui/faders/GuiFader_v2.h"
#include "ui/hud/HudLayout.h"
#include "ui/hud/SlotMenuController.h"
#include "ui/hud/StartButtonBehavior.h"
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
    const Goldrift::InputState* input = Goldrift::Services(engine()).input;
    if (!input) return;
    if (input->GetKeyDown("escape")) {
        if (GuiController* gui = GuiController::Instance(engine())) gui->CloseTopWindow();
        return;
    }
    if (!input->GetKeyDown("space")) return;
    SlotMenuController* hud = menu.Get();
    const Goldrift::Button* spin = hud ? hud->spinButton.Get() : nullptr;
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
    SceneObject& o = engine.CreateObject(name, &parent);
    auto& rect = o.AddComponent<RectTransform>();
    rect.Set(anchor, anchor, position, size);
    return rect;
}

Text& AddText(Engine& engine, const std::string& name, SceneObject& parent, glm::vec2 position, glm::vec2 size,
              int fontSize, Color color, const std::string& value = {}, bool bold = true) {
    auto& text = AddRect(engine, name, parent, {0.5f, 0.5f}, position, size).sceneObject().AddComponent<Text>();
    text.text = value;
    text.fontSize = fontSize;
    text.color = color;
    text.bold = bold;
    text.alignment = Goldrift::TextAnchor::MiddleCenter;
    text.horizontalOverflow = Goldrift::HorizontalWrapMode::Overflow;
    text.raycastTarget = false;
    return text;
}

Goldrift::Image& AddPicture(SceneObject& o, const char* picture, glm::vec2 size, bool raycast) {
    auto& image = o.AddComponent<Goldrift::Image>();
    image.sprite = Goldrift::MakeSprite(picture, size / 100.0f);
    image.raycastTarget = raycast;
    return image;
}

// A group of the HUD: a rectangle HudLayout places, with the panel picture behind it or none.
RectTransform& AddGroup(Engine& engine, const std::string& name, SceneObject& parent, glm::vec2 size,
                        const char* picture = kPanel) {
    RectTransform& rect = AddRect(engine, name, parent, {0.0f, 0.0f}, {0.0f, 0.0f}, size);
    if (picture) AddPicture(rect.sceneObject(), picture, size, false);
    return rect;
}

// A gold button with a dark label; `click` runs when it is released over it.
Goldrift::Button& AddButton(Engine& engine, const std::string& name, SceneObject& parent, glm::vec2 position,
                            glm::vec2 size, const std::string& label, int fontSize, std::function<void()> click,
                            glm::vec2 anchor = {0.5f, 0.5f}) {
    SceneObject& o = AddRect(engine, name, parent, anchor, position, size).sceneObject();
    AddPicture(o, kButton, size, true);
    auto& button = o.AddComponent<Goldrift::Button>();
    button.pressedSprite = Goldrift::MakeSprite(kButtonPressed, size / 100.0f);
    button.onClick.AddListener(std::move(click));
    AddText(engine, "Label", o, {0.0f, 0.0f}, size, fontSize, kOnGold, label);
    return button;
}

// A caption over a value in a group of `size`; returns the value.
Text& AddInfo(Engine& engine, SceneObject& group, glm::vec2 size, const char* caption, int valueSize = 30) {
    AddText(engine, "Caption", group, {0.0f, 0.5f * size.y - 18.0f}, {size.x - 12.0f, 24.0f}, 20, kLabel, caption);
    return AddText(engine, std::string(caption) + " Value", group, {0.0f, -10.0f}, {size.x - 12.0f, 40.0f}, valueSize,
                   kGold, "0");
}

// A handler of the HUD, run while the HUD still exists.
std::function<void()> On(SlotMenuController& hud, void (SlotMenuController::*click)()) {
    return [h = Goldrift::Handle<SlotMenuController>(&hud), click] {
        if (SlotMenuController* m = h.Get()) (m->*click)();
    };
}

// A value with a minus button at its left and a plus button at its right.
Text& AddStepper(Engine& engine, SlotMenuController& hud, RectTransform& group, const char* caption,
                 const std::string& minusName, const std::string& plusName, void (SlotMenuController::*minus)(),
                 void (SlotMenuController::*plus)()) {
    const glm::vec2 size = group.sizeDelta;
    SceneObject& g = group.sceneObject();
    Text& value = AddInfo(engine, g, size, caption);
    const glm::vec2 button{50.0f, 46.0f};
    const float x = 0.5f * size.x - 6.0f - 0.5f * button.x;
    AddButton(engine, minusName, g, {-x, -10.0f}, button, "-", 34, On(hud, minus));
    AddButton(engine, plusName, g, {x, -10.0f}, button, "+", 34, On(hud, plus));
    return value;
}

} // namespace

GuiController& BuildSlotWindows(Engine& engine, const MachineFile& machine, MenuSettings menus) {
    SceneObject& layer = engine.CreateObject("PopupCanvas");
    auto& canvas = layer.AddComponent<Goldrift::Canvas>();
    canvas.referenceResolution = {1280.0f, 720.0f};
    canvas.sortingOrder = 20; // above the HUD
    GuiController& gui = layer.AddComponent<GuiController>();
    gui.popup = &canvas;

    // The message windows and banners, then the menus and the machine's pay table.
    BuildWindowTemplates(engine, gui);
    menus.machine = &machine;
    BuildMenuWindows(engine, gui, menus);
    return gui;
}

SlotMenuController& BuildSlotHud(Engine& engine, SlotController& controller, LinesController* lines,
                                 const MachineFile& machine, GuiController* gui) {
    SceneObject& canvasObject = engine.CreateObject("HudCanvas");
    auto& canvas = canvasObject.AddComponent<Goldrift::Canvas>();
    canvas.referenceResolution = {1280.0f, 720.0f};
    canvas.sortingOrder = 10; // above the touch pad
    SlotMenuController& hud = canvasObject.AddComponent<SlotMenuController>();
    hud.linesController = lines;
    if (gui) {
        hud.gameInfoTemplate = machine.layout == "3x3"   ? gui->GameInfoTemplate3x3
                               : machine.layout == "4x5" ? gui->GameInfoTemplate4x5
                                                         : gui->GameInfoTemplate3x5;
    }
    canvasObject.AddComponent<HudKeys>().menu = &hud;
    HudLayout& layout = canvasObject.AddComponent<HudLayout>();
    layout.canvases.emplace_back(&canvas);
    if (gui) layout.canvases.emplace_back(gui->popup);
    SceneObject& c = canvasObject;

    // The bars first: the groups draw over them.
    layout.topBar = &AddGroup(engine, "TopBar", c, {0.0f, 84.0f});
    layout.bottomBar = &AddGroup(engine, "BottomBar", c, {0.0f, 124.0f});

    // ---- top ----
    layout.lobby =
        AddButton(engine, "LobbyButton", c, {}, {84, 60}, "LOBBY", 20, On(hud, &SlotMenuController::Lobby_Click), {})
            .GetComponent<RectTransform>();
    layout.mainMenu = AddButton(engine, "MainMenuButton", c, {}, {84, 60}, "MENU", 20,
                                On(hud, &SlotMenuController::MainMenu_Click), {})
                          .GetComponent<RectTransform>();
    {
        RectTransform& level = AddGroup(engine, "LevelButton", c, {190, 60});
        level.sceneObject().AddComponent<Goldrift::Button>().onClick.AddListener(
            On(hud, &SlotMenuController::Level_Click));
        level.sceneObject().GetComponent<Goldrift::Image>()->raycastTarget = true;
        SceneObject& g = level.sceneObject();
        AddText(engine, "Caption", g, {-58, 14}, {60, 22}, 20, kLabel, "LEVEL");
        hud.LevelNumberText = &AddText(engine, "LevelNumber", g, {-58, -10}, {60, 32}, 28, kGold, "1");
        RectTransform& back = AddRect(engine, "LevelBarBack", g, {0.5f, 0.5f}, {30, 0}, {110, 18});
        back.sceneObject().AddComponent<Goldrift::Image>().color = Color::Hex(0x1a0c00, 0.9f);
        back.sceneObject().GetComponent<Goldrift::Image>()->raycastTarget = false;
        RectTransform& fill = AddRect(engine, "LevelBar", g, {0.5f, 0.5f}, {30, 0}, {106, 14});
        auto& bar = fill.sceneObject().AddComponent<Goldrift::Image>();
        bar.color = Color::Hex(0xf4b828);
        bar.type = Goldrift::ImageType::Filled;
        bar.fillMethod = Goldrift::FillMethod::Horizontal;
        bar.fillAmount = 0.0f;
        bar.raycastTarget = false;
        hud.levelSlider = &bar;
        layout.level = &level;
    }
    struct Pool {
        const char* name;
        const char* caption;
        Color color;
        Goldrift::Handle<Text>* sum;
        HudLayout::Rect* rect;
    };
    for (const Pool& pool :
         {Pool{"MiniJackpot", "MINI", Color::Hex(0x9ef07a), &hud.MiniJackpotSumText, &layout.mini},
          Pool{"MaxiJackpot", "MAXI", Color::Hex(0x7fc8ff), &hud.MaxiJackpotSumText, &layout.maxi},
          Pool{"MegaJackpot", "MEGA", Color::Hex(0xff7a9a), &hud.MegaJackpotSumText, &layout.mega}}) {
        RectTransform& group = AddGroup(engine, pool.name, c, {150, 64});
        AddText(engine, "Caption", group.sceneObject(), {0, 15}, {140, 22}, 20, pool.color, pool.caption);
        *pool.sum = &AddText(engine, std::string(pool.caption) + " Sum", group.sceneObject(), {0, -10}, {140, 32}, 26,
                             kGold, "0");
        *pool.rect = &group;
    }
    {
        RectTransform& free = AddGroup(engine, "FreeSpins", c, {150, 64}, nullptr);
        hud.FreeSpinText =
            &AddText(engine, "FreeSpinsCaption", free.sceneObject(), {0, 15}, {150, 22}, 20, kFree, "FREE SPINS");
        hud.FreeSpinCountText =
            &AddText(engine, "FreeSpinsCount", free.sceneObject(), {0, -10}, {150, 34}, 30, kFree, "");
        layout.freeSpins = &free;
    }
    layout.shop =
        AddButton(engine, "ShopButton", c, {}, {110, 60}, "SHOP", 22, On(hud, &SlotMenuController::Shop_Click), {})
            .GetComponent<RectTransform>();
    layout.info = AddButton(engine, "InfoButton", c, {}, {70, 60}, "i", 32,
                            [h = Goldrift::Handle<SlotMenuController>(&hud)] {
                                if (SlotMenuController* m = h.Get()) m->GameInfo_Click(m->gameInfoTemplate.Get());
                            },
                            {})
                      .GetComponent<RectTransform>();

    // ---- bottom ----
    {
        RectTransform& balance = AddGroup(engine, "Balance", c, {210, 84});
        SceneObject& coin =
            AddRect(engine, "Coin", balance.sceneObject(), {0.5f, 0.5f}, {-76, -8}, {40, 40}).sceneObject();
        AddPicture(coin, "art/common/coin.svg", {40, 40}, false);
        AddText(engine, "Caption", balance.sceneObject(), {0, 24}, {200, 24}, 20, kLabel, "BALANCE");
        hud.BalanceSumText =
            &AddText(engine, "BALANCE Value", balance.sceneObject(), {16, -10}, {160, 40}, 30, kGold, "0");
        layout.balance = &balance;
    }
    {
        RectTransform& group = AddGroup(engine, "Lines", c, {192, 84});
        hud.LinesCountText = &AddStepper(engine, hud, group, "LINES", "LinesMinusButton", "LinesPlusButton",
                                         &SlotMenuController::LinesMinus_Click, &SlotMenuController::LinesPlus_Click);
        // Every combination is in play on such a machine: nothing to choose.
        if (machine.createAllPossibleLines || (lines && lines->createAllPossibleLines)) {
            for (const char* name : {"LinesMinusButton", "LinesPlusButton"})
                for (SceneObject* child : group.sceneObject().Children())
                    if (child->name == name) child->SetActive(false);
            hud.LinesCountText->fontSize = 24; // "1024 WAYS" across the whole group
        }
        layout.lines = &group;
    }
    {
        RectTransform& group = AddGroup(engine, "LineBet", c, {192, 84});
        hud.LineBetSumText =
            &AddStepper(engine, hud, group, "LINE BET", "LineBetMinusButton", "LineBetPlusButton",
                        &SlotMenuController::LineBetMinus_Click, &SlotMenuController::LineBetPlus_Click);
        layout.lineBet = &group;
    }
    {
        RectTransform& group = AddGroup(engine, "TotalBet", c, {150, 84});
        hud.TotalBetSumText = &AddInfo(engine, group.sceneObject(), group.sizeDelta, "TOTAL BET");
        layout.totalBet = &group;
    }
    layout.maxBet = AddButton(engine, "MaxBetButton", c, {}, {130, 64}, "MAX BET", 24,
                              On(hud, &SlotMenuController::MaxBet_Click), {})
                        .GetComponent<RectTransform>();
    {
        RectTransform& group = AddGroup(engine, "AutoSpins", c, {176, 84});
        hud.AutoSpinsCountText =
            &AddStepper(engine, hud, group, "AUTO SPINS", "AutoSpinMinusButton", "AutoSpinPlusButton",
                        &SlotMenuController::AutoSpinMinus_Click, &SlotMenuController::AutoSpinPlus_Click);
        for (SceneObject* child : group.sceneObject().Children())
            if (child->name == "Caption") hud.AutoSpinsCaptionText = child->GetComponent<Text>();
        layout.autoSpins = &group;
    }
    {
        RectTransform& group = AddGroup(engine, "InfoLine", c, {480, 44});
        hud.InfoText = &AddText(engine, "Info", group.sceneObject(), {0, 0}, {460, 40}, 28, kGold);
        // The text follows the line's width in both arrangements.
        hud.InfoText->sceneObject().GetComponent<RectTransform>()->Set({0, 0}, {1, 1}, {0, 0}, {-16, 0});
        layout.infoLine = &group;
    }
    {
        const glm::vec2 size(HudLayout::kLandscapeSpin);
        RectTransform& spin = AddRect(engine, "SpinButton", c, {0, 0}, {0, 0}, size);
        SceneObject& s = spin.sceneObject();
        AddPicture(s, "art/common/spin_button.svg", size, true);
        hud.spinButton = &s.AddComponent<Goldrift::Button>();
        hud.spinButton->pressedSprite = Goldrift::MakeSprite("art/common/spin_button_pressed.svg", size / 100.0f);
        auto& start = s.AddComponent<StartButtonBehavior>();
        Text& label = AddText(engine, "AutoLabel", s, {0, 0}, {0, 0}, 22, Color::White());
        label.sceneObject().GetComponent<RectTransform>()->Set({0.0f, 0.08f}, {1.0f, 0.3f}, {0, 0}, {0, 0});
        start.autoText = &label;
        layout.spin = &spin;
    }

    controller.menuController = &hud;
    controller.guiController = gui;
    return hud;
}

} // namespace Zorvan
