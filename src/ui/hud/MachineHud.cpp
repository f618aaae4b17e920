/*
 * Runs the machine screen's HUD and builds its objects in code. Taps and the space key go to the
 * slot controller, the lines controller or the player; the numbers come back through the player's
 * change events, which all lead to one Refresh. The controller reaches the HUD as its menu and its
 * GUI, to lock controls and to show messages. One message box serves every message, and its
 * completion callback runs when the message times out, is tapped away or is replaced.
 * BuildMachineHud creates the widgets and fills the handles; Start then subscribes to the player
 * and writes the first values.
 */
#include "ui/hud/MachineHud.h"

#include "engine/slot/SlotController.h"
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
#include "player/SlotPlayer.h"

namespace Zorvan {

using Goldrift::Color;
using Goldrift::SceneObject;

namespace {

// Big win messages take no time from their caller, so they stay up this long unless closed sooner.
constexpr float kBigWinSeconds = 3.0f;
const Color kGold = Color::Hex(0xffd860);
const Color kLabel = Color::Hex(0xc8b890);

// An unset or dead handle is skipped, so a HUD that lacks some of its texts still runs.
template <class T> void SetText(const Goldrift::Handle<Goldrift::Text>& text, const T& value) {
    if (Goldrift::Text* t = text.Get()) t->text = value;
}

void SetInteractable(const Goldrift::Handle<Goldrift::Button>& button, bool on) {
    if (Goldrift::Button* b = button.Get()) b->interactable = on;
}

// None and values outside the enumeration both leave the switch and get the plain name.
const char* JackPotName(JackPotType type) {
    switch (type) {
    case JackPotType::Mini: return "MINI JACKPOT";
    case JackPotType::Maxi: return "MAXI JACKPOT";
    case JackPotType::Mega: return "MEGA JACKPOT";
    case JackPotType::None: break;
    }
    return "JACKPOT";
}

} // namespace

// ---- actions ----

void MachineHud::Spin_Click() {
    SlotController* c = controller.Get();
    if (!Goldrift::Need(c, "MachineHud.controller")) return;
    // A tap during auto-play ends it; the running spin finishes.
    if (autoArmed_) {
        ResetAuto();
        return;
    }
    // Auto-play goes off before the press, so the press asks for a single spin.
    c->SetAutoPlay(false);
    c->SpinPress();
}

void MachineHud::Auto_Click() {
    SlotController* c = controller.Get();
    if (!Goldrift::Need(c, "MachineHud.controller")) return;
    if (autoArmed_) {
        ResetAuto();
        return;
    }
    // The flag is set before the press because SetControlActivity reads it: if the controls are
    // locked while the spin runs, the auto button stays usable as the stop button.
    autoArmed_ = true;
    SetText(autoLabel, "STOP");
    c->SetAutoPlay(true);
    c->SpinPress();
}

void MachineHud::LinesPlus_Click() {
    if (LinesController* l = lines.Get()) l->IncSelectedLines();
}

void MachineHud::LinesMinus_Click() {
    if (LinesController* l = lines.Get()) l->DecSelectedLines();
}

void MachineHud::BetPlus_Click() {
    // The label is not written here; Refresh rewrites it when the player raises its line bet
    // event.
    if (SlotPlayer* p = SlotPlayer::Instance()) p->AddLineBet(1);
}

void MachineHud::BetMinus_Click() {
    if (SlotPlayer* p = SlotPlayer::Instance()) p->AddLineBet(-1);
}

void MachineHud::MaxBet_Click() {
    if (LinesController* l = lines.Get()) l->SelectAllLines(true);
    if (SlotPlayer* p = SlotPlayer::Instance()) p->SetMaxLineBet();
}

void MachineHud::Lobby_Click() {
    // Not while the reels turn or a win is paid: the spin would be lost half-way.
    if (const SlotController* c = controller.Get(); c && c->slotsRunned) return;
    // Scene 0 is loaded only if it exists; otherwise the tap does nothing. A missing controller
    // does not block leaving, since the test above needs one to refuse.
    if (engine().Scenes().HasScene(0)) engine().Scenes().LoadScene(0);
}

// ---- ISlotMenu ----

void MachineHud::SetWinInfo(int coins) { SetText(winText, coins > 0 ? std::to_string(coins) : std::string("0")); }

// Clears the HUD's flag and the controller's auto-play together, so the two agree. It does not
// stop a spin already running.
void MachineHud::ResetAuto() {
    autoArmed_ = false;
    if (SlotController* c = controller.Get()) c->SetAutoPlay(false);
    SetText(autoLabel, autoArmed_ ? "STOP" : "AUTO");
}

void MachineHud::SetControlActivity(bool activity) { SetControlActivity(activity, activity); }

// The spin button has its own switch, and the auto button also stays on while auto-play is armed.
// With (false, false) during auto-play, the line and bet buttons and the spin button go dead, but
// the auto button still answers.
void MachineHud::SetControlActivity(bool activity, bool startButtonAcivity) {
    for (auto* b : {&linesMinus, &linesPlus, &betMinus, &betPlus, &maxBet}) SetInteractable(*b, activity);
    SetInteractable(autoButton, activity || autoArmed_);
    SetInteractable(spinButton, startButtonAcivity);
}

// ---- ISlotGui ----

void MachineHud::Show(const std::string& text, float seconds, bool popUp, HookCallback done) {
    // A new message replaces the one shown; the replaced one counts as closed.
    if (messageShown_) CloseMessage();
    SetText(messageText, text);
    // The text's parent is the message box, so activating it brings up the panel, the text and the
    // tap target together.
    if (Goldrift::Text* t = messageText.Get()) t->sceneObject().Parent()->SetActive(true);
    messageShown_ = true;
    popUpOpen_ = popUp;
    messageDone_ = std::move(done);
    // A time of zero or less stores -1, which Update takes as no time limit. A 3 second message
    // shown at clock time 12 closes in the first Update at or after 15.
    messageUntil_ = seconds > 0.0f ? engine().Clock().time + seconds : -1.0;
}

void MachineHud::ShowMessage(const std::string& caption, const std::string& message, float showTime,
                             HookCallback completeCallBack) {
    Show(caption.empty() ? message : caption + "\n" + message, showTime, false, std::move(completeCallBack));
}

void MachineHud::ShowMessageJackpot(float time, const std::string& message, JackPotType jackPotType,
                                    HookCallback completeCallBack) {
    // With no jackpot there is nothing to show, but the callback still runs at once, so a caller
    // waiting for it can go on. A message already on screen is left alone.
    if (jackPotType == JackPotType::None) {
        if (completeCallBack) completeCallBack();
        return;
    }
    Show(std::string(JackPotName(jackPotType)) + "\n" + message, time, true, std::move(completeCallBack));
}

void MachineHud::ShowMessageBigWin(const std::string& caption, const std::string& message,
                                   HookCallback completeCallBack) {
    Show((caption.empty() ? std::string("BIG WIN") : caption) + "\n" + message, kBigWinSeconds, true,
         std::move(completeCallBack));
}

// Shared end of every message, whether by timeout, tap or replacement. A second call does nothing,
// so a callback cannot run twice.
void MachineHud::CloseMessage() {
    if (!messageShown_) return;
    messageShown_ = false;
    popUpOpen_ = false;
    SetText(messageText, "");
    if (Goldrift::Text* t = messageText.Get()) t->sceneObject().Parent()->SetActive(false);
    // The callback is moved out and run last, after the state is cleared. It may show the next
    // message itself, and clearing afterwards would wipe that message.
    HookCallback done = std::move(messageDone_);
    messageDone_ = nullptr;
    if (done) done();
}

const std::string& MachineHud::Message() const {
    // The result is a reference, so the empty case needs a string that outlives the call.
    static const std::string none;
    const Goldrift::Text* t = messageText.Get();
    return t && messageShown_ ? t->text : none;
}

// ---- lifecycle ----

void MachineHud::Subscribe(SlotPlayer& player) {
    // Kept so that OnDestroy removes the listeners from this same player, even if
    // SlotPlayer::Instance() has changed by then.
    subscribed_ = &player;
    // The generic parameters let one lambda fit events with different arguments; the values are
    // ignored because Refresh reads the player afresh. It captures a bare `this`, so the listeners
    // must be removed before the HUD goes away.
    auto refresh = [this](auto...) { Refresh(); };
    listeners_[0] = player.ChangeCoinsEvent.AddListener(refresh);
    listeners_[1] = player.ChangeTotalBetEvent.AddListener(refresh);
    listeners_[2] = player.ChangeLineBetEvent.AddListener(refresh);
    listeners_[3] = player.ChangeSelectedLinesEvent.AddListener(refresh);
    listeners_[4] = player.ChangeFreeSpinsEvent.AddListener(refresh);
}

// Subscribing comes first because Refresh reads the subscribed player. Without a player, Refresh
// returns early and the number labels keep their text.
void MachineHud::Start() {
    if (SlotPlayer* player = SlotPlayer::Instance()) Subscribe(*player);
    ResetAuto();
    SetWinInfo(0);
    Refresh();
}

// Each index must pair with the same event as in Subscribe, or a listener would stay behind
// holding a dead HUD.
void MachineHud::OnDestroy() {
    if (SlotPlayer* player = subscribed_.Get()) {
        player->ChangeCoinsEvent.RemoveListener(listeners_[0]);
        player->ChangeTotalBetEvent.RemoveListener(listeners_[1]);
        player->ChangeLineBetEvent.RemoveListener(listeners_[2]);
        player->ChangeSelectedLinesEvent.RemoveListener(listeners_[3]);
        player->ChangeFreeSpinsEvent.RemoveListener(listeners_[4]);
    }
}

// Rewrites every label that mirrors the player. The win text is not among them; it changes through
// SetWinInfo. At zero free spins the label is emptied rather than showing 0.
void MachineHud::Refresh() {
    const SlotPlayer* player = subscribed_.Get();
    if (!Goldrift::Need(player, "MachineHud.player")) return;
    SetText(balanceText, std::to_string(player->Coins()));
    SetText(totalBetText, std::to_string(player->TotalBet()));
    SetText(lineBetText, std::to_string(player->LineBet()));
    SetText(linesText, std::to_string(player->SelectedLinesCount()));
    SetText(freeSpinsText, player->FreeSpins() > 0 ? "FREE SPINS " + std::to_string(player->FreeSpins()) : "");
}

void MachineHud::Update() {
    if (messageShown_ && messageUntil_ >= 0.0 && engine().Clock().time >= messageUntil_) CloseMessage();
    const Goldrift::InputState* input = Goldrift::Services(engine()).input;
    if (input && input->GetKeyDown("space")) {
        const Goldrift::Button* spin = spinButton.Get();
        // The key obeys the same lock as the button on screen, and a HUD without a spin button
        // still accepts it. During auto-play it stops the series, as a tap would.
        if (!spin || spin->interactable) Spin_Click();
    }
}

} // namespace Zorvan

namespace Zorvan {

namespace {

// One anchor serves as both minimum and maximum, so the rectangle keeps its fixed size and
// `position` is measured from that point of the parent.
Goldrift::RectTransform& AddRect(Goldrift::Engine& engine, const char* name, SceneObject& parent, glm::vec2 anchor,
                                 glm::vec2 position, glm::vec2 size) {
    SceneObject& o = engine.CreateObject(name, &parent);
    auto& rect = o.AddComponent<Goldrift::RectTransform>();
    rect.Set(anchor, anchor, position, size);
    return rect;
}

Goldrift::Text& AddText(Goldrift::Engine& engine, const char* name, SceneObject& parent, glm::vec2 anchor,
                        glm::vec2 position, glm::vec2 size, int fontSize, Color color, bool bold = false) {
    auto& text = AddRect(engine, name, parent, anchor, position, size).sceneObject().AddComponent<Goldrift::Text>();
    text.fontSize = fontSize;
    text.color = color;
    text.bold = bold;
    text.alignment = Goldrift::TextAnchor::MiddleCenter;
    // Labels lie over buttons and the message box, so they must not take the taps meant for those.
    text.raycastTarget = false;
    return text;
}

// Separate anchors let a panel stretch: from {0, 1} to {1, 1} with width 0 it spans its parent's
// whole width, and only the height is fixed.
Goldrift::Image& AddPanel(Goldrift::Engine& engine, const char* name, SceneObject& parent, glm::vec2 anchorMin,
                          glm::vec2 anchorMax, glm::vec2 position, glm::vec2 size, glm::vec2 pivot) {
    SceneObject& o = engine.CreateObject(name, &parent);
    o.AddComponent<Goldrift::RectTransform>().Set(anchorMin, anchorMax, position, size, pivot);
    auto& image = o.AddComponent<Goldrift::Image>();
    image.sprite = Goldrift::MakeSprite("art/common/panel.svg", {4.0f, 2.4f});
    return image;
}

// A button with a picture and a label; `click` runs on the HUD when it still exists.
Goldrift::Button& AddButton(Goldrift::Engine& engine, MachineHud& hud, const char* name, SceneObject& parent,
                            glm::vec2 position, glm::vec2 size, const char* label, const char* picture,
                            void (MachineHud::*click)(), Goldrift::Handle<Goldrift::Text>* labelOut = nullptr) {
    // Anchored at the parent's bottom-left corner, so button positions count from there.
    SceneObject& o = AddRect(engine, name, parent, {0.0f, 0.0f}, position, size).sceneObject();
    o.AddComponent<Goldrift::Image>().sprite = Goldrift::MakeSprite(picture, size / 100.0f);
    auto& button = o.AddComponent<Goldrift::Button>();
    button.onClick.AddListener([h = Goldrift::Handle<MachineHud>(&hud), click] {
        if (MachineHud* m = h.Get()) (m->*click)();
    });
    auto& text = AddText(engine, "Label", o, {0.5f, 0.5f}, {0.0f, 0.0f}, size, size.y > 80.0f ? 34 : 20,
                         Color::Hex(0x2a1400), true);
    text.text = label;
    // Handed out only on request, for a label that changes later, as the auto button's does
    // between AUTO and STOP.
    if (labelOut) *labelOut = &text;
    return button;
}

// A caption over a value, centred on `x` of the bottom bar; returns the value's text.
Goldrift::Text& AddInfo(Goldrift::Engine& engine, SceneObject& bar, const char* caption, float x, float width) {
    // In the 136 high bar the caption is centred at 116 and the value at 88, whose box reaches
    // down to 70. That clears the small buttons, which are centred at 34 and end at 54.
    AddText(engine, "Caption", bar, {0.0f, 0.0f}, {x, 116.0f}, {width, 24.0f}, 17, kLabel).text = caption;
    return AddText(engine, caption, bar, {0.0f, 0.0f}, {x, 88.0f}, {width, 36.0f}, 30, kGold, true);
}

} // namespace

// `lines` may be null: the line buttons then do nothing. The HUD component is added before any
// button because each click listener holds a handle to it.
MachineHud& BuildMachineHud(Goldrift::Engine& engine, SlotController& controller, LinesController* lines,
                            const std::string& title) {
    SceneObject& canvasObject = engine.CreateObject("HudCanvas");
    auto& canvas = canvasObject.AddComponent<Goldrift::Canvas>();
    canvas.referenceResolution = {1280.0f, 720.0f};
    canvas.sortingOrder = 10; // above the touch pad
    MachineHud& hud = canvasObject.AddComponent<MachineHud>();
    hud.controller = &controller;
    hud.lines = lines;

    // Top: the machine's name and the free spins left.
    Goldrift::Image& top = AddPanel(engine, "TopBar", canvasObject, {0, 1}, {1, 1}, {0, 0}, {0, 64}, {0.5f, 1});
    top.raycastTarget = false;
    AddText(engine, "Title", top.sceneObject(), {0.5f, 0.5f}, {0, 0}, {600, 50}, 34, kGold, true).text = title;
    AddButton(engine, hud, "LobbyButton", top.sceneObject(), {80, 32}, {120, 44}, "LOBBY", "art/common/button.svg",
              &MachineHud::Lobby_Click);
    hud.freeSpinsText = &AddText(engine, "FreeSpins", top.sceneObject(), {1.0f, 0.5f}, {-170, 0}, {300, 40}, 26,
                                 Color::Hex(0x7fe0ff), true);

    // Bottom: the player's numbers and the controls.
    Goldrift::Image& bar = AddPanel(engine, "BottomBar", canvasObject, {0, 0}, {1, 0}, {0, 0}, {0, 136}, {0.5f, 0});
    bar.raycastTarget = false;
    SceneObject& b = bar.sceneObject();
    hud.balanceText = &AddInfo(engine, b, "BALANCE", 110, 180);
    hud.linesText = &AddInfo(engine, b, "LINES", 320, 110);
    hud.lineBetText = &AddInfo(engine, b, "LINE BET", 530, 110);
    hud.totalBetText = &AddInfo(engine, b, "TOTAL BET", 720, 150);
    hud.winText = &AddInfo(engine, b, "WIN", 900, 180);

    const char* button = "art/common/button.svg";
    const glm::vec2 small{96, 40};
    // Each pair of buttons straddles its value: centres 270 and 372 have their middle at 321,
    // under LINES at 320. At 96 wide they leave a gap of 6.
    hud.linesMinus = &AddButton(engine, hud, "LinesMinusButton", b, {270, 34}, small, "- LINES", button,
                                &MachineHud::LinesMinus_Click);
    hud.linesPlus = &AddButton(engine, hud, "LinesPlusButton", b, {372, 34}, small, "LINES +", button,
                               &MachineHud::LinesPlus_Click);
    hud.betMinus = &AddButton(engine, hud, "LineBetMinusButton", b, {480, 34}, small, "- BET", button,
                              &MachineHud::BetMinus_Click);
    hud.betPlus =
        &AddButton(engine, hud, "LineBetPlusButton", b, {582, 34}, small, "BET +", button, &MachineHud::BetPlus_Click);
    hud.maxBet =
        &AddButton(engine, hud, "MaxBetButton", b, {720, 34}, {130, 40}, "MAX BET", button, &MachineHud::MaxBet_Click);
    hud.autoButton = &AddButton(engine, hud, "AutoButton", b, {1030, 68}, {110, 46}, "AUTO", button,
                                &MachineHud::Auto_Click, &hud.autoLabel);
    // Centred at half the bar's height, the 124 high button leaves 6 above and below.
    hud.spinButton = &AddButton(engine, hud, "SpinButton", b, {1180, 68}, {124, 124}, "", "art/common/spin_button.svg",
                                &MachineHud::Spin_Click);

    // The message line: hidden until there is a message; a tap closes it.
    Goldrift::Image& box =
        AddPanel(engine, "MessageBox", canvasObject, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 30}, {620, 170}, {0.5f, 0.5f});
    // A tap ends the message just as a timeout does, so its callback runs then too.
    box.sceneObject().AddComponent<Goldrift::Button>().onClick.AddListener([h = Goldrift::Handle<MachineHud>(&hud)] {
        if (MachineHud* m = h.Get()) m->CloseMessage();
    });
    hud.messageText = &AddText(engine, "Message", box.sceneObject(), {0.5f, 0.5f}, {0, 0}, {580, 150}, 40, kGold, true);
    // Hidden through the box rather than the text; Show and CloseMessage switch this same object.
    box.sceneObject().SetActive(false);

    // Linked last, when the widgets and handles exist, so a call from the controller finds a
    // complete HUD. One object fills both roles.
    controller.menuController = &hud;
    controller.guiController = &hud;
    return hud;
}

} // namespace Zorvan
