/*
 * Keeps the machine screen's labels, level bar and buttons in step with SlotPlayer. Start wires
 * the spin button to SlotController, gathers the buttons, subscribes to the player's events and
 * draws everything once through Refresh; after that the event handlers rewrite what changed. The
 * click handlers change the player or the lines, or open a window, and write no label themselves.
 * The win meter and the balance share winCoins, oldWinCoins and the held big win: SetWinInfo and
 * HoldBigWin set them up, and BigWinCount releases the held coins as the banner counts.
 */
#include "ui/hud/SlotMenuController.h"

#include <algorithm>

#include "lines/LinesController.h"
#include "platform/Device.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Services.h"
#include "platform/ui/Button.h"
#include "platform/ui/Graphic.h"
#include "player/SlotPlayer.h"
#include "slot/SlotController.h"
#include "tween/SimpleTween.h"
#include "ui/hud/StartButtonBehavior.h"
#include "ui/loading/SceneLoader.h"
#include "ui/windows/GuiController.h"

namespace Zorvan {

namespace {

// Seconds the level bar takes to grow to a higher value, whatever the distance.
constexpr float kLevelBarTime = 0.3f;
constexpr const char* kAutoSpinsCaption = "AUTO SPINS";
constexpr float kDimmedLabelAlpha = 0.45f;
constexpr const char* kAutoSpinsLeftCaption = "SPINS LEFT";
// Off: the gold picture darkened, its label light on it (dark ink on the full gold when on).
const Goldrift::Color kTurboOff = Goldrift::Color::Hex(0x5a4a38);
const Goldrift::Color kLabelOn = Goldrift::Color::Hex(0x2a1400), kLabelOff = Goldrift::Color::Hex(0xf0dca0);

// An absent label is skipped here, so callers pass their handles on without testing them.
void SetText(const Goldrift::Handle<Goldrift::Text>& label, const std::string& text) {
    if (Goldrift::Text* t = label.Get()) t->text = text;
}

// Switches the label's whole scene object, so anything placed under it goes with it.
void SetVisible(const Goldrift::Handle<Goldrift::Text>& label, bool visible) {
    if (Goldrift::Text* t = label.Get()) t->sceneObject().SetActive(visible);
}

} // namespace

// Looked up afresh on each call and may be null, which is why callers test the result before they
// use it.
SlotPlayer* SlotMenuController::SPlayer() const { return SlotPlayer::Instance(engine()); }

std::string SlotMenuController::GetMoneyName(int count) { return count > 1 ? "coins" : "coin"; }

// ---- life ----

void SlotMenuController::Start() {
    // Comes before Subscribe: a level event is passed to rewards_, which can offer nothing until
    // its two functions are bound.
    BindRewards();
    if (StartButtonBehavior* start = StartButton()) {
        // The controller is looked up at the press and not now, so the HUD does not depend on the
        // controller being there when it starts.
        start->ClickDelegate = [eng = &engine()] {
            if (SlotController* c = Goldrift::Need(SlotController::Instance(*eng), "SlotMenuController.slotController"))
                c->SpinPress();
        };
        // Holds the HUD through a handle, since the button may call this after the HUD is gone. On
        // disarming, RefreshSpins runs after SetAutoPlay and puts back the "AUTO SPINS" caption
        // with the chosen count in place of the spins left.
        start->ChangeStateDelegate = [self = Goldrift::Handle<SlotMenuController>(this), eng = &engine()](bool armed) {
            if (SlotController* c = SlotController::Instance(*eng)) c->SetAutoPlay(armed);
            if (SlotMenuController* hud = self.Get(); hud && !armed) hud->RefreshSpins();
        };
    }
    // A list taken once: a button added under the HUD later is not switched by SetControlActivity
    // until this is filled again.
    buttons.clear();
    for (Goldrift::Button* b : GetComponentsInChildren<Goldrift::Button>(true)) buttons.emplace_back(b);
    if (SlotPlayer* player = SPlayer()) Subscribe(*player);
    if (GuiController* gui = GuiController::Instance(engine()))
        guiEvents_ += gui->BigWinCountEvent.AddListener([this](int shown, int amount) { BigWinCount(shown, amount); });
    // The events report changes only, so the values that already stand are drawn once here, after
    // the subscriptions are in place.
    Refresh();
}

void SlotMenuController::Update() {
    // A reward owed from an earlier run, or from a level raised before the HUD listened (an
    // interrupted spin finished as the scene starts), is offered here; one the HUD offered
    // is not offered twice. Without a window manager nothing is offered: the reward stays owed.
    if (const SlotPlayer* player = SPlayer(); player && GuiController::Instance(engine())) rewards_.OfferOwed(*player);
}

void SlotMenuController::Subscribe(SlotPlayer& player) {
    // Drops the earlier subscriptions first, so that subscribing again does not run each handler
    // twice.
    playerEvents_.Clear();
    playerEvents_ += player.ChangeCoinsEvent.AddListener([this](int n) { ChangeBalanceHandler(n); });
    playerEvents_ += player.ChangeLevelEvent.AddListener(
        [this](int level, int reward, bool use) { ChangeLevelHandler(level, reward, use); });
    playerEvents_ += player.ChangeLevelProgressEvent.AddListener([this](float p) { ChangeLevelProgressHandler(p); });
    playerEvents_ += player.ChangeFreeSpinsEvent.AddListener([this](int n) { ChangeFreeSpinsHandler(n); });
    playerEvents_ += player.ChangeAutoSpinsEvent.AddListener([this](int n) { ChangeAutoSpinsHandler(n); });
    playerEvents_ += player.ChangeTotalBetEvent.AddListener([this](int n) { ChangeTotalBetHandler(n); });
    playerEvents_ += player.ChangeLineBetEvent.AddListener([this](int n) { ChangeLineBetHandler(n); });
    playerEvents_ += player.ChangeSelectedLinesEvent.AddListener([this](int n) { ChangeSelectedLinesHandler(n); });
    playerEvents_ += player.ChangeTurboEvent.AddListener([this](bool on) { ChangeTurboHandler(on); });
    // The tier is captured by value: one handler serves all the pools, and each listener must
    // remember its own tier.
    for (JackPotType type : kJackPotTypes)
        playerEvents_ += player.JackPotEvent(type).AddListener([this, type](int n) { ChangeJackPotHandler(type, n); });
}

// The listeners hold a bare `this`, so they must be removed before the HUD goes; otherwise the
// next change event would call into a destroyed object.
void SlotMenuController::OnDestroy() {
    playerEvents_.Clear();
    guiEvents_.Clear();
}

Goldrift::Handle<Goldrift::Text> SlotMenuController::JackPotLabel(JackPotType type) const {
    switch (type) {
    case JackPotType::Mini: return MiniJackpotSumText;
    case JackPotType::Maxi: return MaxiJackpotSumText;
    case JackPotType::Mega: return MegaJackpotSumText;
    case JackPotType::None: break;
    }
    // An empty handle, which SetText ignores, so callers need no special case for a tier without a
    // label.
    return {};
}

StartButtonBehavior* SlotMenuController::StartButton() const {
    const Goldrift::Button* button = spinButton.Get();
    // Null when the button is absent or carries no StartButtonBehavior; ResetAuto and ArmAuto then
    // do nothing.
    return button ? button->GetComponent<StartButtonBehavior>() : nullptr;
}

// Without a line controller the count is shown as plain lines.
bool SlotMenuController::AllWays() const {
    const LinesController* lines = linesController.Get();
    return lines && lines->createAllPossibleLines;
}

// ---- what the HUD shows ----

void SlotMenuController::Refresh() {
    RefreshLevel();
    RefreshBalance();
    RefreshJackPots();
    RefreshBetLines();
    RefreshSpins();
    RefreshInfo();
    if (const SlotPlayer* player = SPlayer()) ChangeTurboHandler(player->Turbo());
}

// Moves the bar from what it shows (oldLevelxp) to the player's progress. The running tween is
// cancelled first, and because it keeps oldLevelxp up to date, a new one goes on from where the
// bar stands: stopped at 48 on the way from 40 to 55, with progress now 60, the bar runs on from
// 48 to 60.
void SlotMenuController::RefreshLevel() {
    SimpleTween::Cancel(engine(), levelTweenId, false);
    levelTweenId = 0;
    const SlotPlayer* player = SPlayer();
    Goldrift::Image* bar = levelSlider.Get();
    if (player && bar) {
        levelxp = player->LevelProgress();
        if (levelxp > oldLevelxp) {
            // The update takes its own handle to the image and tests it at each step, as the bar
            // may go while the tween runs. Progress is on a scale of 0 to 100 and the fill on 0 to
            // 1, so 55 fills 0.55.
            const Goldrift::Handle<Goldrift::Image> slider = levelSlider;
            levelTweenId = SimpleTween::Value(&sceneObject(), oldLevelxp, levelxp, kLevelBarTime)
                               .SetOnUpdate([this, slider](float value) {
                                   oldLevelxp = value;
                                   if (Goldrift::Image* b = slider.Get()) b->fillAmount = value / 100.0f;
                               })
                               .ID();
        } else {
            // Equal or lower (a new level starts at 0): no animation.
            bar->fillAmount = levelxp / 100.0f;
            oldLevelxp = levelxp;
        }
    }
    if (player) SetText(LevelNumberText, std::to_string(player->Level()));
}

void SlotMenuController::RefreshBalance() {
    // The player already owns the coins of a big win; the part the banner has not counted yet is
    // taken off for display only. With 1500 coins, 500 of them held and 200 counted, the label
    // shows 1200.
    if (const SlotPlayer* player = SPlayer()) SetText(BalanceSumText, std::to_string(player->Coins() - HeldRest()));
}

void SlotMenuController::RefreshJackPots() {
    const SlotPlayer* player = SPlayer();
    if (!player) return;
    for (JackPotType type : kJackPotTypes) ChangeJackPotHandler(type, player->JackPot(type));
}

void SlotMenuController::RefreshBetLines() {
    const SlotPlayer* player = SPlayer();
    if (!player) return;
    SetText(LineBetSumText, std::to_string(player->LineBet()));
    SetText(TotalBetSumText, std::to_string(player->TotalBet()));
    // Goes through the handler so that the "WAYS" wording is decided in one place.
    ChangeSelectedLinesHandler(player->SelectedLinesCount());
}

void SlotMenuController::RefreshSpins() {
    // Also ends the "SPINS LEFT" display: both the caption and the count return to the number
    // chosen by the player.
    const SlotPlayer* player = SPlayer();
    if (!player) return;
    SetText(AutoSpinsCaptionText, kAutoSpinsCaption);
    SetText(AutoSpinsCountText, std::to_string(player->AutoSpinCount()));
    ChangeFreeSpinsHandler(player->FreeSpins());
}

void SlotMenuController::RefreshInfo() {
    const SlotPlayer* player = SPlayer();
    if (!player) return;
    // The order matters: a held big win shows the part counted so far, and showing winCoins would
    // give the total away before the banner reaches it. Only with no win at all does the idle text
    // appear, which asks for a line while the total bet is 0.
    if (heldBigWin_ > 0)
        SetText(InfoText, std::to_string(oldWinCoins));
    else if (winCoins != 0)
        SetText(InfoText, std::to_string(winCoins));
    else
        SetText(InfoText, player->TotalBet() > 0 ? "GOLDRIFT" : "Select any slot line!");
}

// Sets the win to show and counts the meter up to it from oldWinCoins, so a win that grows from 50
// to 80 counts on from 50 and does not start over. While a big win is held no tween starts,
// because the banner drives the meter.
void SlotMenuController::SetWinInfo(int coins) {
    winCoinsTweenTime = std::max(winCoinsTweenTime, 0.0f);
    SimpleTween::Cancel(engine(), coinsTweenId, false);
    coinsTweenId = 0;
    winCoins = coins;
    if (heldBigWin_ > 0) {
        // The banner counts the rest: the meter starts from what is not the big win.
        ShowHeld(0);
        return;
    }
    if (winCoins >= 1) {
        const Goldrift::Handle<Goldrift::Text> info = InfoText;
        // The update writes oldWinCoins as well as the label: WinCounting compares it with
        // winCoins, and the next count-up starts from it.
        coinsTweenId = SimpleTween::Value(&sceneObject(), static_cast<float>(oldWinCoins), static_cast<float>(winCoins),
                                          winCoinsTweenTime)
                           .SetOnUpdate([this, info](float value) {
                               oldWinCoins = static_cast<int>(value);
                               SetText(info, std::to_string(oldWinCoins));
                           })
                           .ID();
    } else {
        // No win: the next count-up starts from 0 again.
        oldWinCoins = 0;
    }
    RefreshInfo();
}

// A positive amount starts a hold with nothing counted yet; 0 or less ends it. Ending it brings
// oldWinCoins level with winCoins, so WinCounting turns false, and then redraws the meter and the
// balance without any deduction.
void SlotMenuController::HoldBigWin(int coins) {
    heldBigWin_ = std::max(coins, 0);
    heldShown_ = 0;
    if (heldBigWin_ > 0) {
        ShowHeld(0);
        return;
    }
    oldWinCoins = winCoins;
    RefreshInfo();
    RefreshBalance();
}

void SlotMenuController::BigWinCount(int shown, int amount) {
    // A count for another amount belongs to a different banner and must not release these coins.
    if (heldBigWin_ <= 0 || amount != heldBigWin_) return;
    // The last step ends the hold altogether, so the full win and the full balance show even if
    // the banner counts past the amount.
    if (shown >= amount) {
        HoldBigWin(0);
        return;
    }
    ShowHeld(std::max(shown, 0));
}

// Moves the meter and the balance together, so that coins appear in both at the same moment. For a
// win of 520 with 500 held, 0 counted shows 20 on the meter, and 200 counted leaves 300 to come
// and shows 220. The floor of 0 covers a hold larger than the win set so far.
void SlotMenuController::ShowHeld(int shown) {
    heldShown_ = shown;
    oldWinCoins = std::max(winCoins - HeldRest(), 0);
    SetText(InfoText, std::to_string(oldWinCoins));
    RefreshBalance();
}

// Writes the label only; the player's chosen count stays as it is, and RefreshSpins brings it
// back.
void SlotMenuController::ShowAutoSpinsLeft(int count) {
    SetText(AutoSpinsCaptionText, kAutoSpinsLeftCaption);
    SetText(AutoSpinsCountText, std::to_string(count));
}

void SlotMenuController::FinishWinCount() {
    // Without a tween there is nothing to cut short. This also leaves a held big win alone, since
    // SetWinInfo clears the id before it hands the meter to the banner.
    if (coinsTweenId == 0) return;
    SimpleTween::Cancel(engine(), coinsTweenId, false);
    coinsTweenId = 0;
    // Must follow the cancel: the meter jumps to the full win and WinCounting turns false.
    oldWinCoins = winCoins;
    RefreshInfo();
}

void SlotMenuController::ResetAuto() {
    if (StartButtonBehavior* start = StartButton()) start->ResetAuto();
}

void SlotMenuController::ArmAuto() {
    // Arms through SetSpinType, so the controller, the button's label and its ring all follow,
    // just as after a long hold.
    if (StartButtonBehavior* start = StartButton()) start->SetSpinType(SpinTypes::Auto);
}

void SlotMenuController::SetControlActivity(bool activity) {
    for (const auto& handle : buttons)
        if (Goldrift::Button* b = handle.Get()) SetButtonActivity(*b, activity);
}

// The spin button comes last because the general pass may have switched it too; this way its own
// flag wins, and it can stay live while the other buttons are off.
void SlotMenuController::SetControlActivity(bool activity, bool startButtonAcivity) {
    SetControlActivity(activity);
    if (Goldrift::Button* b = spinButton.Get()) SetButtonActivity(*b, startButtonAcivity);
}

void SlotMenuController::SetButtonActivity(Goldrift::Button& button, bool activity) {
    button.interactable = activity;
    // The button's picture takes the disabled tint; its label fades with it, so that a
    // control that does nothing now plainly looks it.
    for (Goldrift::SceneObject* child : button.sceneObject().Children())
        if (auto* label = child->GetComponent<Goldrift::Text>()) label->color.a = activity ? 1.0f : kDimmedLabelAlpha;
}

// ---- buttons ----

void SlotMenuController::Turbo_Click() {
    // Only the player's flag changes here; the button and its label follow through
    // ChangeTurboEvent.
    if (SlotPlayer* player = SPlayer()) player->SetTurbo(!player->Turbo());
}

void SlotMenuController::ChangeTurboHandler(bool on) {
    SetText(TurboText, on ? "TURBO ON" : "TURBO OFF");
    // Keeps the label's present alpha: SetButtonActivity dims labels through it, and a plain
    // colour would make the label of a disabled button look live again.
    if (Goldrift::Text* label = TurboText.Get()) label->color = (on ? kLabelOn : kLabelOff).WithAlpha(label->color.a);
    // Lit while on: the button's own picture at full colour, a dark gold while off.
    if (Goldrift::Button* b = turboButton.Get())
        if (auto* image = b->GetComponent<Goldrift::Image>()) image->color = on ? Goldrift::Color::White() : kTurboOff;
}

void SlotMenuController::MainMenu_Click() {
    if (GuiController* gui = Goldrift::Need(GuiController::Instance(engine()), "SlotMenuController.gui"))
        gui->ShowMainMenu();
}

const Goldrift::SceneObject* SlotMenuController::GameInfoTemplateNow() const {
    const Goldrift::IDevice* device = Goldrift::Services(engine()).device;
    // Upright means higher than wide, so a square screen counts as wide, and so does a missing
    // device. Without an upright pay table the common one is used on both.
    const bool upright = device && device->ScreenSize().y > device->ScreenSize().x;
    if (upright && gameInfoTemplateUpright) return gameInfoTemplateUpright.Get();
    return gameInfoTemplate.Get();
}

void SlotMenuController::GameInfo_Click(const Goldrift::SceneObject* templ) {
    if (GuiController* gui = Goldrift::Need(GuiController::Instance(engine()), "SlotMenuController.gui"))
        gui->ShowPopUp(templ);
}

void SlotMenuController::Lobby_Click() {
    // Through the loading screen, as every scene change.
    LoadSceneThroughLoader(engine(), 0);
}

void SlotMenuController::Level_Click() {
    SlotPlayer* player = SPlayer();
    GuiController* gui = Goldrift::Need(GuiController::Instance(engine()), "SlotMenuController.gui");
    // Needs both: the window manager to open the window and the player for the progress shown in
    // it.
    if (player && gui) gui->ShowLevelXP(player->LevelProgress());
}

void SlotMenuController::Shop_Click() {
    if (GuiController* gui = Goldrift::Need(GuiController::Instance(engine()), "SlotMenuController.gui"))
        gui->ShowShop();
}

void SlotMenuController::LinesPlus_Click() {
    if (LinesController* lines = Goldrift::Need(linesController.Get(), "SlotMenuController.linesController"))
        lines->IncSelectedLines();
}

void SlotMenuController::LinesMinus_Click() {
    if (LinesController* lines = Goldrift::Need(linesController.Get(), "SlotMenuController.linesController"))
        lines->DecSelectedLines();
}

void SlotMenuController::LineBetPlus_Click() {
    // Asks for one more and checks no range here; the label changes when the player reports the
    // new bet, not on the tap.
    if (SlotPlayer* player = SPlayer()) player->SetLineBet(player->LineBet() + 1);
}

void SlotMenuController::LineBetMinus_Click() {
    if (SlotPlayer* player = SPlayer()) player->SetLineBet(player->LineBet() - 1);
}

void SlotMenuController::AutoSpinPlus_Click() {
    if (SlotPlayer* player = SPlayer()) player->SetAutoSpinsCount(player->AutoSpinCount() + 1);
}

void SlotMenuController::AutoSpinMinus_Click() {
    if (SlotPlayer* player = SPlayer()) player->SetAutoSpinsCount(player->AutoSpinCount() - 1);
}

void SlotMenuController::MaxBet_Click() {
    // The line controller is optional here, unlike in the plus and minus handlers, so the line bet
    // still goes to its maximum on a machine without one.
    if (LinesController* lines = linesController.Get()) lines->SelectAllLines(true);
    if (SlotPlayer* player = SPlayer()) player->SetMaxLineBet();
}

// ---- the player's events ----

void SlotMenuController::ChangeBalanceHandler(int newBalance) {
    // Uses the value the event brings, less the part of a big win not counted yet, exactly as
    // RefreshBalance does; the two must agree or the balance would jump during the banner.
    SetText(BalanceSumText, std::to_string(newBalance - HeldRest()));
}

void SlotMenuController::ChangeLevelHandler(int newLevel, int reward, bool useLevelReward) {
    RefreshLevel();
    rewards_.OnLevelUp(newLevel, reward, useLevelReward);
}

void SlotMenuController::BindRewards() {
    // The callbacks capture the engine and not the HUD, and look up the window manager and the
    // player when they run, so they hold no pointer to this object.
    Goldrift::Engine* eng = &engine();
    rewards_ = LevelRewardOffers(
        [eng](int reward, int level, std::function<void()> collect) {
            return ShowLevelUp(*eng, reward, level, std::move(collect));
        },
        [eng] { return SlotPlayer::Instance(*eng); });
}

bool SlotMenuController::ShowLevelUp(Goldrift::Engine& engine, int reward, int level, std::function<void()> collect) {
    GuiController* gui = Goldrift::Need(GuiController::Instance(engine), "SlotMenuController.gui");
    // False tells the caller that no window was shown; `collect` has not been called, so nothing
    // is paid.
    if (!gui) return false;
    gui->ShowMessageLevelUpCongratulation(std::to_string(reward), std::to_string(level), std::move(collect), nullptr,
                                          nullptr);
    return true;
}

// The value passed in is ignored: RefreshLevel reads the progress from the player and needs
// oldLevelxp to choose between a tween and a jump.
void SlotMenuController::ChangeLevelProgressHandler(float) { RefreshLevel(); }

void SlotMenuController::ChangeFreeSpinsHandler(int count) {
    // At 0 the caption's object is switched off, while the count label stays active and is only
    // emptied.
    SetVisible(FreeSpinText, count > 0);
    SetText(FreeSpinCountText, count > 0 ? std::to_string(count) : "");
}

void SlotMenuController::ChangeAutoSpinsHandler(int count) { SetText(AutoSpinsCountText, std::to_string(count)); }
void SlotMenuController::ChangeTotalBetHandler(int count) { SetText(TotalBetSumText, std::to_string(count)); }
void SlotMenuController::ChangeLineBetHandler(int count) { SetText(LineBetSumText, std::to_string(count)); }

void SlotMenuController::ChangeSelectedLinesHandler(int count) {
    // Every combination of window points in play is counted in ways, not lines.
    SetText(LinesCountText, AllWays() ? std::to_string(count) + " WAYS" : std::to_string(count));
}

void SlotMenuController::ChangeJackPotHandler(JackPotType type, int count) {
    SetText(JackPotLabel(type), std::to_string(count));
}

} // namespace Zorvan
