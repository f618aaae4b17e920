#include "ui/windows/WindowTemplates.h"

#include <glm/common.hpp>
#include <string>

#include "platform/Device.h"
#include "platform/Engine.h"
#include "platform/Services.h"
#include "platform/render/Sprite.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "tween/SimpleTween.h"
#include "ui/faders/GuiFader_v2.h"
#include "ui/loading/ScreenFit.h"
#include "ui/windows/CoinShower.h"
#include "ui/windows/GuiController.h"
#include "ui/windows/WarningMessController.h"

namespace Zorvan {

using Goldrift::Button;
using Goldrift::Color;
using Goldrift::Engine;
using Goldrift::Image;
using Goldrift::RectTransform;
using Goldrift::SceneObject;
using Goldrift::Text;

namespace {

constexpr glm::vec2 kMiddle{0.5f, 0.5f};
constexpr const char* kPanelArt = "art/common/panel.svg";
constexpr const char* kButtonArt = "art/common/button.svg";
constexpr const char* kButtonPressedArt = "art/common/button_pressed.svg";
constexpr const char* kRoundArt = "art/common/line_button.svg";
constexpr const char* kRoundPressedArt = "art/common/line_button_pressed.svg";
constexpr const char* kCoinArt = "art/common/coin.svg";
constexpr const char* kStarArt = "art/common/star.svg";
// Applies only to the canvas made in BuildWindowTemplates; a popup layer that `gui` already has
// keeps its own order.
constexpr int kPopupSortingOrder = 30; // over the HUD (10)

const Color kGold = Color::Hex(0xffd860);
const Color kPaleGold = Color::Hex(0xfff6c0);
const Color kInk = Color::Hex(0x2a1400); // labels on the gold buttons
const Color kWhite = Color::White();

// Every part of a window stands on the middle of its parent.
SceneObject& Place(Engine& e, const char* name, SceneObject& parent, glm::vec2 at, glm::vec2 size) {
    SceneObject& o = e.CreateObject(name, &parent);
    o.AddComponent<RectTransform>().Set(kMiddle, kMiddle, at, size);
    return o;
}

Image& Picture(Engine& e, const char* name, SceneObject& parent, glm::vec2 at, glm::vec2 size, const char* art) {
    Image& image = Place(e, name, parent, at, size).AddComponent<Image>();
    // The sprite is sized in hundredths of the layout size, so a {96, 96} star gets a 0.96 x 0.96
    // sprite. The buttons and the panel use the same scale.
    image.sprite = Goldrift::MakeSprite(art, size / 100.0f);
    // Decoration must not take presses; the lining, for example, covers the whole panel.
    image.raycastTarget = false;
    return image;
}

Text& Label(Engine& e, const char* name, SceneObject& parent, glm::vec2 at, glm::vec2 size, int fontSize, Color color,
            const std::string& text = {}) {
    Text& label = Place(e, name, parent, at, size).AddComponent<Text>();
    label.fontSize = fontSize;
    label.color = color;
    label.bold = true;
    label.role = Goldrift::FontRole::Display;
    label.alignment = Goldrift::TextAnchor::MiddleCenter;
    label.raycastTarget = false;
    label.text = text;
    return label;
}

Button& GoldButton(Engine& e, const char* name, SceneObject& parent, glm::vec2 at, glm::vec2 size,
                   const char* caption) {
    const int fontSize = static_cast<int>(size.y * 0.45f);
    size = glm::max(size, glm::vec2(kTouchSide)); // a thumb's press, whatever the window asked
    SceneObject& o = Place(e, name, parent, at, size);
    o.AddComponent<Image>().sprite = Goldrift::MakeSprite(kButtonArt, size / 100.0f);
    Button& button = o.AddComponent<Button>();
    button.pressedSprite = Goldrift::MakeSprite(kButtonPressedArt, size / 100.0f);
    Label(e, "Label", o, {0, 0}, size, fontSize, kInk, caption);
    return button;
}

// The small round X in a panel's top-right corner.
Button& CornerCloseButton(Engine& e, SceneObject& panel, glm::vec2 at) {
    const glm::vec2 side(kTouchSide);
    SceneObject& o = Place(e, "CloseButton", panel, at, side);
    o.AddComponent<Image>().sprite = Goldrift::MakeSprite(kRoundArt, side / 100.0f);
    Button& button = o.AddComponent<Button>();
    button.pressedSprite = Goldrift::MakeSprite(kRoundPressedArt, side / 100.0f);
    Label(e, "Label", o, {0, 2}, side, 36, kPaleGold, "X");
    return button;
}

// Pointers into the tree under construction, used only while a Build function fills the panel.
// What outlives it is the root's handle, taken in BuildWindowTemplates.
struct Window {
    SceneObject* root;
    SceneObject* panel;
    WarningMessController* box;
};

// A window root filling the popup canvas: a dimming background (which also keeps taps
// from the windows below) and a rounded panel in the middle.
Window MakeWindow(Engine& e, const char* name, glm::vec2 panelSize, const WindowOpions& options, float dim = 0.6f) {
    SceneObject& root = e.CreateTemplate(name);
    root.AddComponent<RectTransform>().Fill();
    auto& fader = root.AddComponent<GuiFader_v2>();
    fader.winOptions = options;
    SceneObject& background = e.CreateObject("Background", &root);
    background.AddComponent<RectTransform>().Fill();
    // No art is set, so this is a plain black layer with `dim` as its opacity: 0.6 unless the
    // caller passes another value, as BuildBigWin does.
    background.AddComponent<Image>().color = Color::Black().WithAlpha(dim);
    SceneObject& panel = Place(e, "Panel", root, {0, 0}, panelSize);
    panel.AddComponent<Image>().sprite = Goldrift::MakeSprite(kPanelArt, panelSize / 100.0f);
    // The panel art is translucent; a second layer of it keeps the scene from showing through.
    Picture(e, "Lining", panel, {0, 0}, panelSize, kPanelArt);
    // The fader is added before these two objects exist, so its references to them can only be
    // filled in here.
    fader.backGround = background.GetComponent<RectTransform>();
    fader.guiPanel = panel.GetComponent<RectTransform>();
    // Every window gets this controller, the jackpot banners included, so all of them are filled
    // through the same caption and message fields. Buttons a window does not have stay empty
    // handles, which the controller skips.
    auto& box = root.AddComponent<WarningMessController>();
    return {&root, &panel, &box};
}

WindowOpions Scales(ScaleType in, ScaleType out) {
    WindowOpions o(ScaleAnim{in, 0.25f}, ScaleAnim{out, 0.2f});
    // A scaling window does not travel, so it is made where it will stand.
    o.instantiatePosition = Position::Center;
    return o;
}

// Made just outside `side`, it moves to the middle; it leaves for `leaveTo`.
WindowOpions Moves(Position side, Position leaveTo) {
    WindowOpions o(MoveAnim{Position::Center, 0.3f}, MoveAnim{leaveTo, 0.25f});
    // The opening MoveAnim names only the target, the centre; the starting place has to be given
    // here.
    o.instantiatePosition = side;
    return o;
}

WindowOpions Fades(float seconds) {
    WindowOpions o(FadeAnim{seconds}, FadeAnim{seconds});
    o.instantiatePosition = Position::Center;
    return o;
}

// Caption, message, YES / CANCEL / NO and the corner close button.
SceneObject& BuildMessage(Engine& e) {
    Window w = MakeWindow(e, "MessageWindow", {640, 380}, Scales(ScaleType::CenterXY, ScaleType::CenterXY));
    SceneObject& p = *w.panel;
    w.box->caption = &Label(e, "Caption", p, {0, 128}, {540, 56}, 40, kGold);
    w.box->message = &Label(e, "Message", p, {0, 30}, {560, 130}, 30, kWhite);
    w.box->message->role = Goldrift::FontRole::Body;
    w.box->yesButton = &GoldButton(e, "YesButton", p, {-200, -124}, {170, 60}, "YES");
    w.box->cancelButton = &GoldButton(e, "CancelButton", p, {0, -124}, {170, 60}, "CANCEL");
    w.box->noButton = &GoldButton(e, "NoButton", p, {200, -124}, {170, 60}, "NO");
    w.box->BindCloseButton(CornerCloseButton(e, p, {292, 162}));
    w.box->BindButtons();
    return *w.root;
}

// Out of coins: the refusal (message) and the ways on, in this order: FREE COINS (or when
// they come), LOWER BET, then SHOP (yes) and DEAL (no); the corner button closes it.
SceneObject& BuildNoCredit(Engine& e) {
    Window w = MakeWindow(e, "NoCreditWindow", {640, 600}, Moves(Position::MiddleTopOut, Position::MiddleTopOut));
    SceneObject& p = *w.panel;
    Picture(e, "CoinLeft", p, {-236, 236}, {70, 70}, kCoinArt);
    Picture(e, "CoinRight", p, {236, 236}, {70, 70}, kCoinArt);
    w.box->caption = &Label(e, "Caption", p, {0, 236}, {380, 60}, 46, kGold);
    w.box->message = &Label(e, "Message", p, {0, 166}, {560, 50}, 30, kWhite);
    w.box->message->role = Goldrift::FontRole::Body;
    Text& hint = Label(e, "Hint", p, {0, 118}, {560, 40}, 26, kPaleGold, "Get coins in the shop or take the deal.");
    hint.bold = false;
    hint.role = Goldrift::FontRole::Body;
    auto& offers = w.root->AddComponent<NoCreditOffersView>();
    Button& free = GoldButton(e, "FreeCoinsButton", p, {0, 38}, {440, 88}, "FREE COINS");
    free.onClick.AddListener([root = w.root->Handle()] {
        if (SceneObject* r = root.Get())
            if (auto* v = r->GetComponent<NoCreditOffersView>()) v->FreeCoins_Click();
    });
    offers.freeCoinsButton = &free;
    Text& rest = Label(e, "FreeCoinsRest", p, {0, 38}, {560, 88}, 30, kPaleGold, "");
    offers.freeCoinsRest = &rest;
    Button& lower = GoldButton(e, "LowerBetButton", p, {0, -64}, {440, 88}, "LOWER BET");
    lower.onClick.AddListener([root = w.root->Handle()] {
        if (SceneObject* r = root.Get())
            if (auto* v = r->GetComponent<NoCreditOffersView>()) v->LowerBet_Click();
    });
    offers.lowerBetButton = &lower;
    Text& note = Label(e, "LowerBetNote", p, {0, -64}, {560, 88}, 26, kPaleGold, "");
    note.bold = false;
    note.role = Goldrift::FontRole::Body;
    offers.lowerBetNote = &note;
    w.box->yesButton = &GoldButton(e, "YesButton", p, {-115, -180}, {210, 88}, "SHOP");
    w.box->noButton = &GoldButton(e, "NoButton", p, {115, -180}, {210, 88}, "DEAL");
    w.box->BindCloseButton(CornerCloseButton(e, p, {292, 272}));
    w.box->BindButtons();
    return *w.root;
}

// The new level (message) and its reward (caption), paid by COLLECT; no other way out.
SceneObject& BuildLevelUp(Engine& e) {
    Window w =
        MakeWindow(e, "LevelUpCongratulation", {560, 420}, Moves(Position::MiddleTopOut, Position::MiddleBottomOut));
    SceneObject& p = *w.panel;
    Picture(e, "StarLeft", p, {-215, 150}, {96, 96}, kStarArt);
    Picture(e, "StarRight", p, {215, 150}, {96, 96}, kStarArt);
    Label(e, "Title", p, {0, 150}, {400, 70}, 54, kGold, "LEVEL UP!");
    Label(e, "LevelCaption", p, {0, 88}, {300, 32}, 24, kPaleGold, "LEVEL");
    w.box->message = &Label(e, "Message", p, {0, 38}, {300, 76}, 64, kWhite);
    w.box->message->effect = Goldrift::TextEffect::Outline;
    Label(e, "RewardCaption", p, {0, -28}, {300, 32}, 24, kPaleGold, "REWARD");
    Picture(e, "Coin", p, {-110, -80}, {62, 62}, kCoinArt);
    w.box->caption = &Label(e, "Caption", p, {20, -80}, {220, 62}, 46, kGold);
    w.box->yesButton = &GoldButton(e, "YesButton", p, {0, -160}, {240, 64}, "COLLECT");
    w.box->BindButtons();
    return *w.root;
}

SceneObject& BuildAbout(Engine& e) {
    Window w = MakeWindow(e, "About", {560, 340}, Moves(Position::LeftMiddleOut, Position::RightMiddleOut));
    SceneObject& p = *w.panel;
    Picture(e, "Badge", p, {0, 168}, {96, 96}, kCoinArt);
    Text& caption = Label(e, "Caption", p, {0, 80}, {520, 50}, 28, kGold, "DEVELOPED BY BRIGHTLOOM");
    caption.horizontalOverflow = Goldrift::HorizontalWrapMode::Overflow;
    w.box->caption = &caption;
    w.box->message = &Label(e, "Message", p, {0, 12}, {500, 70}, 30, kWhite, "Need Help??");
    w.box->message->role = Goldrift::FontRole::Body;
    w.box->yesButton = &GoldButton(e, "YesButton", p, {0, -104}, {230, 62}, "SUPPORT");
    w.box->BindCloseButton(CornerCloseButton(e, p, {252, 142}));
    w.box->BindButtons();
    return *w.root;
}

// The offered amount (caption) with BUY and LATER.
SceneObject& BuildBigDeal(Engine& e) {
    Window w = MakeWindow(e, "BigDeal", {600, 420}, Moves(Position::RightMiddleOut, Position::AsIs));
    SceneObject& p = *w.panel;
    Label(e, "Title", p, {0, 156}, {500, 70}, 54, kGold, "BIG DEAL!");
    Picture(e, "CoinLeft", p, {-190, 62}, {100, 100}, kCoinArt);
    Picture(e, "CoinRight", p, {190, 62}, {100, 100}, kCoinArt);
    w.box->caption = &Label(e, "Caption", p, {0, 70}, {280, 80}, 62, kGold);
    Label(e, "CoinsCaption", p, {0, 16}, {280, 32}, 26, kPaleGold, "COINS");
    Label(e, "Offer", p, {0, -34}, {520, 44}, 30, kWhite, "A LIMITED TIME OFFER");
    w.box->message = &Label(e, "Message", p, {0, -76}, {520, 36}, 24, kPaleGold);
    w.box->yesButton = &GoldButton(e, "YesButton", p, {-125, -150}, {210, 64}, "BUY");
    w.box->cancelButton = &GoldButton(e, "CancelButton", p, {125, -150}, {210, 64}, "LATER");
    w.box->BindButtons();
    return *w.root;
}

// A win tier's banner: the amount (message) under the tier's title, coins raining over it
// (`coins` of them); it closes by itself. A tap anywhere on it (SkipButton, a clear layer
// over the whole window) ends the count-up on the final amount.
SceneObject& BuildWinBanner(Engine& e, const char* name, const char* title, Color titleColor, int coins) {
    Window w = MakeWindow(e, name, {760, 360}, Fades(0.3f), 0.5f);
    SceneObject& p = *w.panel;
    Picture(e, "Star1", p, {-330, 140}, {120, 120}, kStarArt);
    Picture(e, "Star2", p, {330, 140}, {120, 120}, kStarArt);
    Picture(e, "Star3", p, {-300, -130}, {90, 90}, kStarArt);
    Picture(e, "Star4", p, {300, -130}, {90, 90}, kStarArt);
    // Coins rain over the banner while it shows, behind its title and amount, so that a dense
    // shower never hides the figure; the window manager counts the amount up.
    SceneObject& rain = e.CreateObject("CoinShower", &p);
    rain.AddComponent<RectTransform>().Set({0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {760, 360});
    rain.AddComponent<CoinShower>().count = coins;
    w.box->caption = &Label(e, "Caption", p, {0, 150}, {600, 36}, 24, kPaleGold);
    Label(e, "Title", p, {0, 80}, {640, 110}, 92, titleColor, title).effect = Goldrift::TextEffect::Outline;
    Picture(e, "CoinLeft", p, {-250, -50}, {110, 110}, kCoinArt);
    Picture(e, "CoinRight", p, {250, -50}, {110, 110}, kCoinArt);
    Text& amount = Label(e, "Message", p, {0, -50}, {360, 100}, 76, kWhite);
    amount.effect = Goldrift::TextEffect::Outline;
    w.box->message = &amount;
    SceneObject& skip = e.CreateObject("SkipButton", w.root);
    skip.AddComponent<RectTransform>().Fill();
    skip.AddComponent<Image>().color = Color::Black().WithAlpha(0.0f);
    // The count-up is a tween of the amount's label: cancelled with its completion, it
    // shows the final amount.
    skip.AddComponent<Button>().onClick.AddListener([label = Goldrift::Handle<Text>(&amount)] {
        if (Text* l = label.Get()) SimpleTween::Cancel(&l->sceneObject(), true);
    });
    return *w.root;
}

// Free spins: "FREE SPINS" (caption) over the number won (message), or the number played
// (caption) over what they won in all (message); `button` (CloseButton) closes it early.
SceneObject& BuildFreeSpins(Engine& e, const char* name, const char* title, const char* button) {
    Window w = MakeWindow(e, name, {640, 400}, Scales(ScaleType::CenterXY, ScaleType::CenterXY));
    SceneObject& p = *w.panel;
    Picture(e, "StarLeft", p, {-266, 140}, {80, 80}, kStarArt);
    Picture(e, "StarRight", p, {266, 140}, {80, 80}, kStarArt);
    if (title) Label(e, "Title", p, {0, 140}, {440, 64}, 46, kGold, title);
    w.box->caption =
        &Label(e, "Caption", p, {0, title ? 80.0f : 130.0f}, {540, 44}, title ? 28 : 46, title ? kPaleGold : kGold);
    // A coin beside an amount of coins; the number of spins stands alone.
    if (title) Picture(e, "Coin", p, {-190, -4}, {84, 84}, kCoinArt);
    w.box->message = &Label(e, "Message", p, {title ? 30.0f : 0.0f, -4}, {360, 96}, 80, kWhite);
    w.box->message->effect = Goldrift::TextEffect::Outline;
    w.box->BindCloseButton(GoldButton(e, "CloseButton", p, {0, -136}, {240, 64}, button));
    return *w.root;
}

// A jackpot tier's banner: its name in its colour, the amount (message) and COLLECT, which
// closes it (without a time it stays until then).
SceneObject& BuildJackpot(Engine& e, const char* name, const char* title, Color color, const WindowOpions& options) {
    Window w = MakeWindow(e, name, {680, 380}, options);
    SceneObject& p = *w.panel;
    Picture(e, "StarLeft", p, {-295, 145}, {100, 100}, kStarArt);
    Picture(e, "StarRight", p, {295, 145}, {100, 100}, kStarArt);
    Label(e, "Title", p, {0, 112}, {560, 80}, 62, color, title).effect = Goldrift::TextEffect::Outline;
    w.box->caption = &Label(e, "Caption", p, {0, 58}, {560, 34}, 24, kPaleGold);
    Picture(e, "Coin", p, {-200, -12}, {96, 96}, kCoinArt);
    w.box->message = &Label(e, "Message", p, {40, -12}, {380, 90}, 66, kWhite);
    w.box->message->effect = Goldrift::TextEffect::Outline;
    w.box->BindCloseButton(GoldButton(e, "CloseButton", p, {0, -130}, {240, 64}, "COLLECT"));
    return *w.root;
}

} // namespace

WindowTemplates BuildWindowTemplates(Engine& engine, GuiController& gui) {
    if (!gui.popup) {
        SceneObject& layer = engine.CreateObject("PopupCanvas");
        auto& canvas = layer.AddComponent<Goldrift::Canvas>();
        canvas.referenceResolution = {1280.0f, 720.0f};
        canvas.sortingOrder = kPopupSortingOrder;
        // Laid out now, so that a window made before the next frame is placed right.
        if (const Goldrift::IDevice* device = Goldrift::Services(engine).device) canvas.Layout(device->ScreenSize());
        gui.popup = &canvas;
    }
    WindowOpions mega = Moves(Position::MiddleBottomOut, Position::Center);
    mega.outAnim = WinAnimType::Scale;
    mega.outScaleAnim = ScaleAnim{ScaleType::CenterY, 0.25f};

    WindowTemplates t;
    t.message = BuildMessage(engine).Handle();
    t.levelUpCongratulation = BuildLevelUp(engine).Handle();
    t.about = BuildAbout(engine).Handle();
    t.bigDeal = BuildBigDeal(engine).Handle();
    t.bigWin = BuildWinBanner(engine, "BigWin", "BIG WIN!", kGold, 14).Handle();
    t.megaWin = BuildWinBanner(engine, "MegaWin", "MEGA WIN!", Color::Hex(0xff8a3c), 28).Handle();
    t.epicWin = BuildWinBanner(engine, "EpicWin", "EPIC WIN!", Color::Hex(0xff5ad2), 48).Handle();
    t.freeSpins = BuildFreeSpins(engine, "FreeSpinsWindow", nullptr, "START").Handle();
    t.freeSpinsSummary = BuildFreeSpins(engine, "FreeSpinsSummary", "FREE SPINS WIN", "COLLECT").Handle();
    t.miniJackpot = BuildJackpot(engine, "MiniJackpot", "MINI JACKPOT", Color::Hex(0x7ff6e6),
                                 Scales(ScaleType::Bottom, ScaleType::Top))
                        .Handle();
    t.maxiJackpot = BuildJackpot(engine, "MaxiJackpot", "MAXI JACKPOT", Color::Hex(0xff6a4a),
                                 Scales(ScaleType::Left, ScaleType::Right))
                        .Handle();
    t.megaJackpot = BuildJackpot(engine, "MegaJackpot", "MEGA JACKPOT", kGold, mega).Handle();
    t.noCredit = BuildNoCredit(engine).Handle();

    gui.MessageWindowTemplate = t.message;
    gui.LevelUpCongratulationTemplate = t.levelUpCongratulation;
    gui.AboutTemplate = t.about;
    gui.BigDealTemplate = t.bigDeal;
    gui.BigWinTemplate = t.bigWin;
    gui.MiniJackpotTemplate = t.miniJackpot;
    gui.MaxiJackpotTemplate = t.maxiJackpot;
    gui.MegaJackpotTemplate = t.megaJackpot;
    gui.NoCreditTemplate = t.noCredit;
    gui.MegaWinTemplate = t.megaWin;
    gui.EpicWinTemplate = t.epicWin;
    gui.FreeSpinsTemplate = t.freeSpins;
    gui.FreeSpinsSummaryTemplate = t.freeSpinsSummary;
    return t;
}

} // namespace Zorvan
