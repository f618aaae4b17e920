/*
 * Builds the lobby scene in code and keeps it arranged for the screen. BuildLobby sets up the
 * shared objects and the camera, then passes one LobbyBuild through a series of steps; these
 * create the buttons, texts and cards at a placeholder position and store their rects in
 * LobbyLayout. LobbyLayout::Arrange gives them their real places, once at the end of building and
 * again when the screen size or the top reserve changes. Clicks reach LobbyMenuController or
 * LobbyController through handles, and LobbyKeys turns the escape key into closing a window or
 * opening the main menu.
 */
#include "ui/lobby/LobbyBuilder.h"

#include <algorithm>
#include <string>

#include <fmt/format.h>

#include "engine/machine/MachineLoader.h"
#include "platform/Device.h"
#include "platform/Engine.h"
#include "platform/Services.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/render/Sprite.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "player/SlotPlayer.h"
#include "slot/MachineScene.h"
#include "tween/SimpleTween.h"
#include "ui/loading/SceneLoader.h"
#include "ui/loading/ScreenFit.h"
#include "ui/lobby/DailyBonusWindow.h"
#include "ui/lobby/LobbyMenuController.h"
#include "ui/menus/MenuArt.h"
#include "ui/menus/MenuWindows.h"
#include "ui/windows/GuiController.h"
#include "ui/windows/WindowTemplates.h"

namespace Zorvan {

using Goldrift::Color;
using Goldrift::Engine;
using Goldrift::RectTransform;
using Goldrift::SceneObject;
using namespace MenuArt;

// ---- keys ----

void LobbyKeys::Update() {
    const Goldrift::InputState* input = Goldrift::Services(engine()).input;
    if (!input || !input->GetKeyDown("escape")) return;
    GuiController* gui = GuiController::Instance(engine());
    // One press does one thing: if CloseTopWindow returns true the press is used up, and the main
    // menu opens only when it returns false.
    if (!gui || gui->CloseTopWindow()) return;
    gui->ShowMainMenu();
}

// ---- layout ----

namespace {

// These lengths are in the canvas's design pixels, not screen pixels; Arrange works out the design
// area before it uses them.
constexpr float kMargin = 12.0f;
constexpr float kTouch = kTouchSide; // the least side of what a thumb presses
constexpr float kGap = 10.0f;
// Leaves 7 above and below a button of kTouch height: (96 - 82) / 2.
constexpr float kBar = 96.0f;   // the top bar's height (a row of it upright)
constexpr float kTitle = 92.0f; // the title's band
constexpr float kDeal = 96.0f;  // the deal's band at the bottom

RectTransform* Get(const LobbyLayout::Rect& r) { return r.Get(); }
// A missing rect counts as 0 wide, so the sums in Arrange still work without it.
float Width(const LobbyLayout::Rect& r) { return Get(r) ? Get(r)->sizeDelta.x : 0.0f; }

void Place(const LobbyLayout::Rect& r, glm::vec2 centre, float scale = 1.0f) {
    if (RectTransform* t = Get(r)) {
        // Both anchors sit at the canvas's lower left corner, so centre is measured from there
        // with y going up. The size stays as built; only the position and scale change.
        t->Set({0.0f, 0.0f}, {0.0f, 0.0f}, centre, t->sizeDelta);
        t->transform().SetLocalScale({scale, scale, 1.0f});
    }
}

// From `x` on, to the right (dir 1) or to the left (-1), on the line y.
void Run(const std::vector<const LobbyLayout::Rect*>& items, float x, float y, float dir) {
    for (const auto* r : items) {
        // x is the near edge of the next item, so the centre lies half a width further on. From 12
        // rightwards, items 120 and 270 wide get their centres at 72 and 277. A missing item still
        // uses up one gap.
        const float w = Width(*r);
        Place(*r, {x + dir * 0.5f * w, y});
        x += dir * (w + kGap);
    }
}

} // namespace

void LobbyLayout::Start() {
    if (const Goldrift::IDevice* device = Goldrift::Services(engine()).device) Arrange(device->ScreenSize());
}

void LobbyLayout::LateUpdate() {
    const Goldrift::IDevice* device = Goldrift::Services(engine()).device;
    // Compares with the values of the last Arrange, so an unchanged frame costs no new layout.
    // Whoever changes topReserve need not call Arrange, but a change of bannerWidth alone is not
    // noticed here.
    if (device && (device->ScreenSize() != arranged_ || topReserve != reserveArranged_)) Arrange(device->ScreenSize());
}

// Places everything from the outside in: the top bar and title from the top, the deal and free
// coins from the bottom, and the cards in the band left between them. Each part uses the edges
// worked out before it, so the order of the steps matters.
void LobbyLayout::Arrange(glm::ivec2 screen) {
    // Stored first, because LateUpdate compares against these two to decide whether to arrange
    // again.
    arranged_ = screen;
    reserveArranged_ = topReserve;
    const ScreenFit fit = FitScreen(screen);
    portrait_ = fit.portrait;
    // Must come before ScaleFactor is read below, since FitCanvas changes the reference and match
    // of the lobby's canvas.
    for (const auto& handle : canvases)
        if (Goldrift::Canvas* canvas = handle.Get()) FitCanvas(*canvas, screen);
    const glm::ivec2 s = glm::max(screen, glm::ivec2(1));
    // The first canvas in the list sets the design area, so the lobby's own canvas has to be added
    // before the popup one.
    const Goldrift::Canvas* lobby = canvases.empty() ? nullptr : canvases.front().Get();
    // Turns screen pixels into design pixels: a 2400x1080 screen matches the height of 720, so the
    // factor is 1.5 and the area 1600x720.
    design_ = glm::vec2(s) / (lobby ? lobby->ScaleFactor(s) : 1.0f);
    const float w = design_.x, h = design_.y;
    bool bannerInBar = false;
    // A centred banner may share the bar's line when it clears the button groups on both sides by
    // a gap. With the widths built below, a design area 1280 wide leaves free x from 412 to 722,
    // so a banner of 320 centred on 640 does not fit. At 1600 wide the free part runs to 1042, and
    // it does.
    if (!portrait_ && topReserve > 0.0f && bannerWidth > 0.0f) {
        const float left = kMargin + Width(mainMenu) + kGap + Width(level);
        const float right = w - kMargin - Width(facebook) - Width(shop) - Width(balance) - 2.0f * kGap;
        bannerInBar = 0.5f * (w - bannerWidth) - kGap >= left && 0.5f * (w + bannerWidth) + kGap <= right;
    }
    // If the banner fits in the bar nothing moves down; otherwise the whole layout starts below
    // the reserve. A negative reserve counts as 0.
    const float top = h - (bannerInBar ? 0.0f : std::max(topReserve, 0.0f));

    float barHeight = kBar;
    if (!portrait_) {
        const float y = top - 0.5f * kBar;
        Run({&mainMenu, &level}, kMargin, y, 1.0f);
        // Laid from the right edge inwards, so the first in the list ends up outermost: facebook,
        // then shop, then balance.
        Run({&facebook, &shop, &balance}, w - kMargin, y, -1.0f);
    } else {
        // Upright, the groups do not fit on one line, so the bar is two rows high and the title
        // starts below both.
        barHeight = 2.0f * kBar;
        const float y1 = top - 0.5f * kBar, y2 = top - 1.5f * kBar;
        Run({&mainMenu, &level}, kMargin, y1, 1.0f);
        Run({&shop}, w - kMargin, y1, -1.0f);
        Run({&balance}, kMargin, y2, 1.0f);
        Run({&facebook}, w - kMargin, y2, -1.0f);
    }
    if (RectTransform* bar = Get(topBar)) {
        // Set directly rather than through Place, because the bar also needs a new size to span
        // the full width.
        bar->Set({0.0f, 0.0f}, {0.0f, 0.0f}, {0.5f * w, top - 0.5f * barHeight}, {w, barHeight});
    }
    const float titleY = top - barHeight - 0.5f * kTitle;
    Place(title, {0.5f * w, titleY});
    // The deal with the free-coin buttons either side of it, or upright in a row above it.
    const float dealY = kMargin + 0.5f * kDeal;
    Place(deal, {0.5f * w, dealY});
    float bottomBand = kDeal;
    if (!portrait_) {
        // The free-coin buttons start one gap outside the deal's edges. With the deal 400 wide
        // that is 210 from the centre on either side.
        const float half = 0.5f * Width(deal) + kGap;
        Run({&hourly}, 0.5f * w - half, dealY, -1.0f);
        Run({&daily}, 0.5f * w + half, dealY, 1.0f);
    } else {
        const float y = dealY + kDeal;
        // The two buttons meet around the centre line with half a gap each. At 330 wide they take
        // 670, which fits the 720 of an upright design area with its margins.
        Run({&hourly}, 0.5f * w - 0.5f * kGap, y, -1.0f);
        Run({&daily}, 0.5f * w + 0.5f * kGap, y, 1.0f);
        // The extra row raises the lower edge of the card band, so the cards stay clear of it.
        bottomBand += kDeal;
    }

    // The cards in the band between the title and the deal: one row landscape, rows of two
    // upright, as large as the band allows (never above their design size).
    const float bandTop = titleY - 0.5f * kTitle - kGap;
    const float bandBottom = kMargin + bottomBand + kGap;
    const int n = static_cast<int>(cards.size());
    // Without cards there would be zero columns, and the row count below would divide by zero.
    if (n == 0) return;
    const int columns = portrait_ ? std::min(2, n) : n;
    // Rounds up, so a part-filled last row counts: five cards upright make 2 columns and 3 rows.
    const int rows = (n + columns - 1) / columns;
    const float gap = 28.0f;
    const float needW = columns * kCard.x + (columns - 1) * gap;
    const float needH = rows * kCard.y + (rows - 1) * gap;
    // The tighter of width and height decides the scale, so the grid keeps its proportions. The
    // lower limit keeps the scale positive even when the band has shrunk to nothing, and the upper
    // limit stops a few cards from growing without end on a large screen.
    const float scale = std::clamp(std::min((w - 2.0f * kMargin) / needW, (bandTop - bandBottom) / needH), 0.2f, 1.2f);
    // The gap is scaled along with the card, to match needW and needH, which include the gaps.
    const glm::vec2 pitch = (kCard + glm::vec2(gap)) * scale;
    const float midY = 0.5f * (bandTop + bandBottom);
    for (int i = 0; i < n; ++i) {
        const int row = i / columns;
        // The last row may hold fewer cards and is centred by its own count: the fifth of five
        // cards stands alone in the middle.
        const int inRow = std::min(columns, n - row * columns);
        const int col = i % columns;
        // Row 0 is the highest because y goes up; with three rows the offsets are +1, 0 and -1
        // pitch.
        Place(cards[i],
              {0.5f * w + pitch.x * (static_cast<float>(col) - 0.5f * static_cast<float>(inRow - 1)),
               midY + pitch.y * (0.5f * static_cast<float>(rows - 1) - static_cast<float>(row))},
              scale);
    }
}

// ---- building ----

namespace {

// A group of the top bar: a panel of `size`, pressable when `click` is given.
RectTransform& Group(Engine& e, const std::string& name, SceneObject& parent, glm::vec2 size,
                     std::function<void()> click = {}) {
    // The position is a placeholder until Arrange runs; the size is final for groups placed
    // through Place or Run, which read it back.
    RectTransform& rect = Rect(e, name, parent, {0, 0}, size, {0, 0});
    auto& image = rect.sceneObject().AddComponent<Goldrift::Image>();
    image.sprite = Goldrift::MakeSprite(kPanelArt, size / 100.0f);
    // A plain panel lets presses pass through. This has to read click before the next line moves
    // it away.
    image.raycastTarget = static_cast<bool>(click);
    if (click) rect.sceneObject().AddComponent<Goldrift::Button>().onClick.AddListener(std::move(click));
    return rect;
}

std::function<void()> On(LobbyMenuController& lobby, void (LobbyMenuController::*click)()) {
    // Holds a handle instead of a pointer, so a press after the lobby is gone does nothing.
    return [h = Goldrift::Handle<LobbyMenuController>(&lobby), click] {
        if (LobbyMenuController* l = h.Get()) (l->*click)();
    };
}

std::string Kind(const MachineFile& m) {
    if (m.createAllPossibleLines) {
        int ways = 1;
        // Each reel multiplies the ways by its visible rows, so five reels of three rows give 243.
        // A reel with fewer than 1 row counts as 1 and cannot turn the product to zero.
        for (const MachineReel& reel : m.reels) ways *= std::max(reel.rows, 1);
        return fmt::format("{} REELS  -  {} WAYS", m.reelsCount, ways);
    }
    return fmt::format("{} REELS  -  {} LINES", m.reelsCount, m.lines.size());
}

// The card of machine `k` (scene k + 1): its backdrop with three of its best-paying symbols,
// its name, its shape and PLAY. The whole card is the button.
RectTransform& Card(Engine& e, SceneObject& parent, const MachineFile& m, int k, LobbyController& opener) {
    const glm::vec2 size = LobbyLayout::kCard;
    RectTransform& rect = Rect(e, fmt::format("Machine{}", k + 1), parent, {0, 0}, size, {0, 0});
    SceneObject& card = rect.sceneObject();
    auto& image = card.AddComponent<Goldrift::Image>();
    image.sprite = Goldrift::MakeSprite(kPanelArt, size / 100.0f);
    const int scene = k + 1;
    // The scene number is captured by value, so each card keeps its own after the building loop
    // has moved on.
    card.AddComponent<Goldrift::Button>().onClick.AddListener([h = Goldrift::Handle<LobbyController>(&opener), scene] {
        if (LobbyController* c = h.Get()) c->SceneLoad(scene);
    });
    Picture(e, "Lining", card, {0, 0}, size, kPanelArt);
    // The backdrop at its own 16:9 shape, so its art is not stretched.
    const std::string theme = MachineTheme(m);
    const glm::vec2 art{size.x - 28.0f, (size.x - 28.0f) * 9.0f / 16.0f};
    // Puts the top edge of the art 16 below the top edge of the card.
    const float artY = 0.5f * size.y - 16.0f - 0.5f * art.y;
    if (!theme.empty()) Picture(e, "Backdrop", card, {0, artY}, art, "art/common/background_" + theme + ".svg");
    const std::vector<int> symbols = PayingSymbols(m.def, m.reelsCount);
    // Takes fewer than three when the machine has fewer paying symbols; the row below is centred
    // on the number shown, so two sit at x -48 and 48.
    const int shown = std::min<int>(3, static_cast<int>(symbols.size()));
    for (int i = 0; i < shown; ++i) {
        const float x = 96.0f * (static_cast<float>(i) - 0.5f * static_cast<float>(shown - 1));
        // The symbols straddle the lower edge of the backdrop, their centres 8 above it. They are
        // added after the backdrop so that they draw over it.
        Picture(e, fmt::format("Symbol{}", i + 1), card, {x, artY - 0.5f * art.y + 8.0f}, {92, 92},
                m.def.slotIcons[symbols[i]].iconSprite.path);
    }
    Label(e, "Name", card, {0, -62}, {size.x - 24.0f, 44}, 32, kGold, m.name);
    Label(e, "Kind", card, {0, -102}, {size.x - 24.0f, 30}, 26, kMuted, Kind(m));
    Picture(e, "PlayPlate", card, {0, -160}, {200, 62}, kButtonArt);
    Label(e, "Play", card, {0, -160}, {200, 62}, 30, kInk, "PLAY");
    return rect;
}

// ---- the lobby's steps, in the order they add objects (later ones draw over earlier ones) ----

// What the steps of BuildLobby add to: the lobby's canvas, its components and its layout.
struct LobbyBuild {
    // Plain pointers, meant for the time of building only; click handlers that live on take
    // handles instead.
    Engine* engine;
    SceneObject* canvas;
    LobbyMenuController* lobby;
    LobbyController* opener;
    LobbyLayout* layout;
};

// The lobby's canvas with the lobby (its deal timer from the game file), the machine opener,
// the keys and the layout.
LobbyBuild MakeLobbyCanvas(Engine& engine, const LobbySettings& s, const LobbyOptions& options) {
    SceneObject& c = engine.CreateObject("LobbyCanvas");
    auto& canvas = c.AddComponent<Goldrift::Canvas>();
    // Lower than the popup canvas's 20, so the windows draw over the lobby.
    canvas.sortingOrder = 10;
    LobbyMenuController& lobby = c.AddComponent<LobbyMenuController>();
    lobby.enableTimer = s.enableTimer;
    lobby.createNewTimer = s.createNewTimer;
    lobby.dealTimerDays = s.dealTimerDays;
    lobby.dealTimerHours = s.dealTimerHours;
    lobby.dealTimerMinutes = s.dealTimerMinutes;
    lobby.dealTimerSeconds = s.dealTimerSeconds;
    lobby.faceBookLogin = options.faceBookLogin;
    LobbyController& opener = c.AddComponent<LobbyController>();
    c.AddComponent<LobbyKeys>();
    LobbyLayout& layout = c.AddComponent<LobbyLayout>();
    // Has to be the first canvas in the list: Arrange takes the design area from it.
    layout.canvases.emplace_back(&canvas);
    return {&engine, &c, &lobby, &opener, &layout};
}

// The backdrop: night with a warm glow behind the title.
void AddBackdrop(LobbyBuild& b) {
    // The first object added to the canvas, so everything after it draws on top.
    SceneObject& back = b.engine->CreateObject("Backdrop", b.canvas);
    back.AddComponent<RectTransform>().Fill();
    back.AddComponent<Goldrift::Image>().color = kNight;
    back.GetComponent<Goldrift::Image>()->raycastTarget = false;
}

void AddTopBarAndMenu(LobbyBuild& b) {
    // Added before the buttons so that it lies behind them. Arrange replaces this width and height
    // with those of the current screen.
    b.layout->topBar = &Group(*b.engine, "TopBar", *b.canvas, {1280, kBar});
    b.layout->mainMenu = GoldButton(*b.engine, "MainMenuButton", *b.canvas, {0, 0}, {120, kTouch}, "MENU",
                                    On(*b.lobby, &LobbyMenuController::MainMenu_Click), {0, 0})
                             .GetComponent<RectTransform>();
}

// The level number and bar, one button that opens the level window.
void AddLevel(LobbyBuild& b) {
    Engine& engine = *b.engine;
    RectTransform& g =
        Group(engine, "LevelButton", *b.canvas, {270, kTouch}, On(*b.lobby, &LobbyMenuController::Level_Click));
    SceneObject& o = g.sceneObject();
    Label(engine, "Caption", o, {-88, 14}, {80, 24}, 20, kMuted, "LEVEL");
    b.lobby->LevelNumberText = &Label(engine, "LevelNumber", o, {-88, -11}, {80, 32}, 28, kGold, "1");
    b.lobby->LevelNumberText->effect = Goldrift::TextEffect::Outline;
    Flat(engine, "BarFrame", o, {40, 0}, {160, 24}, Color::Hex(0xb8862a));
    // The mask leaves a rim of 3 on each side of the frame: (160 - 154) / 2 across and (24 - 18) /
    // 2 down. The bar and its back are children of the mask, so they are clipped to it.
    RectTransform& mask = Rect(engine, "BarMask", o, {40, 0}, {154, 18});
    mask.sceneObject().AddComponent<Goldrift::RectMask>();
    Flat(engine, "BarBack", mask.sceneObject(), {0, 0}, {154, 18}, Color::Hex(0x2a1400));
    Goldrift::Image& bar = Flat(engine, "LevelBar", mask.sceneObject(), {0, 0}, {154, 18}, Color::Hex(0xffc43a));
    bar.fillAmount = 0.0f;
    auto& filler = bar.sceneObject().AddComponent<LevelFiller>();
    // The filler and the lobby's levelSlider refer to the same image, so both act on one fill
    // amount, which starts empty.
    filler.image = &bar;
    filler.rt = bar.sceneObject().GetComponent<RectTransform>();
    b.lobby->levelSlider = &bar;
    b.layout->level = &g;
}

void AddBalanceAndShop(LobbyBuild& b) {
    // No click is given, so the balance is a plain panel and does not catch presses.
    RectTransform& g = Group(*b.engine, "Balance", *b.canvas, {236, kTouch});
    Picture(*b.engine, "Coin", g.sceneObject(), {-86, 0}, {48, 48}, kCoinArt);
    b.lobby->BalanceSumText = &Label(*b.engine, "BalanceSum", g.sceneObject(), {22, 0}, {170, 44}, 34, kGold, "0");
    b.lobby->BalanceSumText->effect = Goldrift::TextEffect::Outline;
    b.lobby->BalanceSumText->fitWidth = true; // a balance of ten digits fits its box
    b.layout->balance = &g;
    b.layout->shop = GoldButton(*b.engine, "ShopButton", *b.canvas, {0, 0}, {120, kTouch}, "SHOP",
                                On(*b.lobby, &LobbyMenuController::Shop_Click), {0, 0})
                         .GetComponent<RectTransform>();
}

// The social login: blue, as the network's own buttons are.
void AddSocialLogin(LobbyBuild& b) {
    const glm::vec2 size{170.0f, kTouch};
    RectTransform& g = Rect(*b.engine, "FacebookButton", *b.canvas, {0, 0}, size, {0, 0});
    auto& image = g.sceneObject().AddComponent<Goldrift::Image>();
    // The dark panel tinted blue under a light label: the name reads on it at any length.
    image.sprite = Goldrift::MakeSprite(kPanelArt, size / 100.0f);
    image.color = Color::Hex(0x7ea4ff);
    g.sceneObject().AddComponent<Goldrift::Button>().onClick.AddListener(
        On(*b.lobby, &LobbyMenuController::FaceBook_Click));
    Label(*b.engine, "Label", g.sceneObject(), {0, 0}, size, 24, Color::Hex(0xeef3ff), "f  LOGIN");
    b.layout->facebook = &g;
}

void AddTitle(LobbyBuild& b, const std::string& title) {
    RectTransform& t = Rect(*b.engine, "Title", *b.canvas, {0, 0}, {700, kTitle}, {0, 0});
    // The stars reach from 268 to 332 either side of the centre: outside the text's half width of
    // 260 and inside the box's 350.
    Picture(*b.engine, "StarLeft", t.sceneObject(), {-300, 0}, {64, 64}, kStarArt);
    Picture(*b.engine, "StarRight", t.sceneObject(), {300, 0}, {64, 64}, kStarArt);
    Logo(Label(*b.engine, "TitleText", t.sceneObject(), {0, 0}, {520, kTitle}, 76, kGold,
               title.empty() ? "GOLDRIFT" : title));
    b.layout->title = &t;
}

// The deal button with its countdown.
void AddDeal(LobbyBuild& b) {
    // Deal_Click takes an argument, which On cannot pass, so the handler is written out with the
    // same handle check.
    Goldrift::Button& deal = GoldButton(*b.engine, "DealButton", *b.canvas, {0, 0}, {400, 84}, "",
                                        [h = Goldrift::Handle<LobbyMenuController>(b.lobby)] {
                                            if (LobbyMenuController* l = h.Get()) l->Deal_Click(0);
                                        },
                                        {0, 0});
    SceneObject& o = deal.sceneObject();
    Picture(*b.engine, "Coin", o, {-160, 0}, {56, 56}, kCoinArt);
    Label(*b.engine, "Caption", o, {20, 17}, {300, 30}, 24, kInk, "BIG DEAL IN");
    b.lobby->DealTimeText = &Label(*b.engine, "DealTime", o, {20, -14}, {300, 40}, 34, kInk, "03:00:00");
    b.layout->deal = deal.GetComponent<RectTransform>();
}

// A free-coin button: its name over "COLLECT" or the time until the bonus is ready.
Goldrift::Text& BonusButton(LobbyBuild& b, const char* name, const char* caption, void (LobbyMenuController::*click)(),
                            LobbyLayout::Rect& slot) {
    // Keep the width in step with Arrange, which puts two of these side by side on an upright
    // screen.
    const glm::vec2 size{330, 84};
    Goldrift::Button& button = GoldButton(*b.engine, name, *b.canvas, {0, 0}, size, "", On(*b.lobby, click), {0, 0});
    SceneObject& o = button.sceneObject();
    Picture(*b.engine, "Coin", o, {-140, 0}, {40, 40}, kCoinArt);
    Label(*b.engine, "Caption", o, {18, 17}, {280, 30}, 24, kInk, caption);
    Goldrift::Text& rest = Label(*b.engine, "Rest", o, {18, -15}, {280, 32}, 20, kInk, "COLLECT");
    // slot is a field of the layout, filled here so that Arrange can place the button; the
    // returned text goes to the lobby, which shows the waiting time in it.
    slot = button.GetComponent<RectTransform>();
    return rest;
}

void AddFreeCoins(LobbyBuild& b, const FreeCoinSettings& settings) {
    b.lobby->freeCoinSettings = settings;
    b.lobby->HourlyBonusText =
        &BonusButton(b, "HourlyBonusButton", "HOURLY BONUS", &LobbyMenuController::HourlyBonus_Click, b.layout->hourly);
    b.lobby->DailyBonusText =
        &BonusButton(b, "DailyBonusButton", "DAILY BONUS", &LobbyMenuController::DailyBonus_Click, b.layout->daily);
}

void AddMachineCards(LobbyBuild& b, const GameData& game) {
    // The cards go in machine order, so a card's place in the layout and its scene number (index +
    // 1) follow the same list.
    for (size_t k = 0; k < game.machines.size(); ++k)
        b.layout->cards.emplace_back(&Card(*b.engine, *b.canvas, game.machines[k], static_cast<int>(k), *b.opener));
}

// The windows over the lobby: messages, the deal, the menus.
void AddLobbyWindows(LobbyBuild& b, const GameData& game, const LobbyOptions& options) {
    SceneObject& layer = b.engine->CreateObject("PopupCanvas");
    auto& popup = layer.AddComponent<Goldrift::Canvas>();
    popup.sortingOrder = 20;
    GuiController& gui = layer.AddComponent<GuiController>();
    gui.popup = &popup;
    BuildWindowTemplates(*b.engine, gui);
    MenuSettings menus;
    menus.links = game.game.links;
    menus.sound = options.sound;
    BuildMenuWindows(*b.engine, gui, menus);
    b.lobby->dailyBonusTemplate = BuildDailyBonusWindow(*b.engine).Handle();
    // Added second, so Arrange fits this canvas as well without taking the design area from it.
    b.layout->canvases.emplace_back(&popup);
}

} // namespace

LobbyMenuController& BuildLobby(Engine& engine, const GameData& game, const LobbyOptions& options) {
    SimpleTween::Create(engine);
    // The player survives scene loads, so a return to the lobby finds the existing one and keeps
    // its state; a second one is not created from the game file.
    if (!SlotPlayer::Instance(engine)) {
        SceneObject& playerObject = engine.CreateObject("SlotPlayer");
        engine.DontDestroyOnLoad(playerObject);
        playerObject.AddComponent<SlotPlayer>(game.game.player);
    }
    EnsureSceneLoader(engine);

    SceneObject& camera = engine.CreateObject("Main Camera");
    camera.transform().SetLocalPosition({0, 0, -10});
    camera.AddComponent<Goldrift::Camera>().backgroundColor = kNight;

    // The canvas comes first because the steps after it add to its objects. Their order is also
    // the drawing order, so moving a step changes what covers what.
    LobbyBuild b = MakeLobbyCanvas(engine, game.game.lobby, options);
    AddBackdrop(b);
    AddTopBarAndMenu(b);
    AddLevel(b);
    AddBalanceAndShop(b);
    AddSocialLogin(b);
    AddTitle(b, game.game.title);
    AddDeal(b);
    AddFreeCoins(b, game.game.freeCoins);
    AddMachineCards(b, game);
    AddLobbyWindows(b, game, options);
    // Runs last, when the rects and cards are all stored; an earlier call would leave later
    // objects at their placeholder positions. Without a device nothing is placed here.
    if (const Goldrift::IDevice* device = Goldrift::Services(engine).device) b.layout->Arrange(device->ScreenSize());
    return *b.lobby;
}

} // namespace Zorvan
