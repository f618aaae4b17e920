/*
 * Shows the player's level, progress and coins, the countdowns of the deal and the free coins, and
 * answers the lobby's buttons. Start draws the labels once and subscribes to the player's events,
 * which from then on bring changes of coins, level and progress; what depends on the clock, and
 * the level-up rewards still owed, Update looks at each frame. Button handlers find the window
 * manager through the engine at the moment of the press and open their windows there. LevelFiller
 * reads a picture's fill amount and turns it into a sideways shift.
 */
#include "ui/lobby/LobbyMenuController.h"

#include <fmt/format.h>

#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/ui/Button.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "player/FreeCoins.h"
#include "player/SlotPlayer.h"
#include "tween/GlobalTimer.h"
#include "ui/loading/SceneLoader.h"
#include "ui/lobby/DealTimeString.h"
#include "ui/windows/GuiController.h"

namespace Zorvan {

LobbyMenuController* LobbyMenuController::Instance(const Goldrift::Engine& engine) {
    return engine.Service<LobbyMenuController>();
}

void LobbyMenuController::Awake() {
    // A component the registry refuses takes its whole scene object with it, not just itself.
    if (!engine().Registry().Register(*this)) engine().Destroy(sceneObject());
}

SlotPlayer* LobbyMenuController::SP() const { return SlotPlayer::Instance(engine()); }

void LobbyMenuController::Start() {
    BindRewards();
    // Handles are kept instead of pointers, so a button destroyed later is simply skipped in
    // SetControlActivity.
    buttons.clear();
    for (Goldrift::Button* b : GetComponentsInChildren<Goldrift::Button>(true)) buttons.emplace_back(b);

    // Without prefs no timer is made: gT stays null, the countdown label is left alone and Update
    // stops before its timer part.
    if (engine().HasPrefs()) {
        gT = std::make_shared<GlobalTimer>(engine().Prefs(), engine().WallClock(), dealTimerName,
                                           static_cast<float>(dealTimerDays), static_cast<float>(dealTimerHours),
                                           static_cast<float>(dealTimerMinutes), static_cast<float>(dealTimerSeconds),
                                           createNewTimer);
        gT->OnTickRestDaysHourMinSec = [this](int d, int h, int m, float s) { ShowRest(d, h, m, s); };
        // The first tick at once: the countdown shows from the first frame.
        gT->Update();
        // The rest is also read and shown directly, so the label does not depend on that first
        // update having raised the tick event.
        int d = 0, h = 0, m = 0;
        float s = 0;
        gT->RestTime(d, h, m, s);
        ShowRest(d, h, m, s);
    }
    if (SlotPlayer* player = SP()) {
        // Old subscriptions go first, so running Start again would not handle each event twice.
        // The listeners capture this, which is why OnDestroy has to clear them.
        playerEvents_.Clear();
        playerEvents_ += player->ChangeCoinsEvent.AddListener([this](int coins) { ChangeBalanceHandler(coins); });
        playerEvents_ +=
            player->ChangeLevelProgressEvent.AddListener([this](float p) { ChangeLevelProgressHandler(p); });
        playerEvents_ += player->ChangeLevelEvent.AddListener(
            [this](int level, int reward, bool use) { ChangeLevelHandler(level, reward, use); });
    }
    // The events tell only of later changes; the values the player already has are drawn here.
    RefreshLevel();
    RefreshBalance();
}

void LobbyMenuController::Update() {
    // The bonuses and the owed rewards come before the timer check, so they keep working when the
    // deal timer is switched off or was never made.
    RefreshBonuses();
    // A level-up reward an earlier run left uncollected, or one the lobby's recall of an
    // interrupted spin raised, is offered in the congratulation window, as on a machine.
    if (const SlotPlayer* player = SP(); player && GuiController::Instance(engine())) rewards_.OfferOwed(*player);
    if (!enableTimer || !gT) return;
    gT->Update();
    if (gT->IsTimePassed()) gT->Restart(); // the deal comes round again: its end pays and shows nothing
}

void LobbyMenuController::OnDestroy() {
    engine().Registry().Unregister(*this);
    playerEvents_.Clear();
}

void LobbyMenuController::ShowRest(int days, int hours, int minutes, float seconds) {
    if (Goldrift::Text* text = DealTimeText.Get()) text->text = DealTimeString(days, hours, minutes, seconds);
}

void LobbyMenuController::Refresh() {
    RefreshLevel();
    RefreshBalance();
}

void LobbyMenuController::RefreshLevel() {
    const SlotPlayer* player = SP();
    if (!player) return;
    // Progress is a percentage and the fill a fraction: 45 becomes 0.45.
    if (Goldrift::Image* bar = levelSlider.Get()) bar->fillAmount = player->LevelProgress() / 100.0f;
    if (Goldrift::Text* text = LevelNumberText.Get()) text->text = fmt::format("{}", player->Level());
}

void LobbyMenuController::RefreshBalance() {
    const SlotPlayer* player = SP();
    if (!player) return;
    if (Goldrift::Text* text = BalanceSumText.Get()) text->text = fmt::format("{}", player->Coins());
}

void LobbyMenuController::SetControlActivity(bool activity) {
    for (const auto& handle : buttons)
        if (Goldrift::Button* b = handle.Get()) b->interactable = activity;
}

void LobbyMenuController::ResetPlayer() {
    // Nothing is redrawn here: the labels follow the player's change events, or a call of Refresh.
    if (SlotPlayer* player = SP()) player->SetDefaultData();
}

void LobbyMenuController::MainMenu_Click() {
    if (GuiController* gui = Goldrift::Need(GuiController::Instance(engine()), "LobbyMenuController.gui"))
        gui->ShowMainMenu();
}

void LobbyMenuController::Shop_Click() {
    if (GuiController* gui = Goldrift::Need(GuiController::Instance(engine()), "LobbyMenuController.gui"))
        gui->ShowShop();
}

void LobbyMenuController::Level_Click() {
    const SlotPlayer* player = SP();
    GuiController* gui = GuiController::Instance(engine());
    // The window gets the percentage as it is, not the 0 to 1 fraction the bar uses.
    if (player && gui) gui->ShowLevelXP(player->LevelProgress());
}

void LobbyMenuController::FaceBook_Click() {
    if (faceBookLogin) faceBookLogin();
}

// The argument is not used. The deal itself pays no coins here: the first callback only leads on
// to the shop, and the second does nothing.
void LobbyMenuController::Deal_Click(int) {
    GuiController* gui = GuiController::Instance(engine());
    if (!gui) return;
    // The callback holds the engine, not this component, and looks the window manager up again
    // when it runs, so it does not rely on the lobby controller still being there.
    gui->CreateMessage(
        gui->BigDealTemplate.Get(), dealAmount, "",
        [eng = &engine()] {
            if (GuiController* g = GuiController::Instance(*eng)) g->ShowShop();
        },
        [] {}, nullptr);
}

void LobbyMenuController::ChangeBalanceHandler(int newBalance) {
    if (Goldrift::Text* text = BalanceSumText.Get()) text->text = fmt::format("{}", newBalance);
}

void LobbyMenuController::ChangeLevelHandler(int newLevel, int, bool) {
    // Only the number changes here; the reward the level-up owes is offered by Update, from
    // the player's record, like a reward an earlier run left.
    if (Goldrift::Text* text = LevelNumberText.Get()) text->text = fmt::format("{}", newLevel);
}

// Both callbacks capture the engine instead of this, and the player is looked up on each call, so
// no pointer to a player is held between offers.
void LobbyMenuController::BindRewards() {
    Goldrift::Engine* eng = &engine();
    rewards_ = LevelRewardOffers(
        [eng](int reward, int level, std::function<void()> collect) {
            return ShowLevelUp(*eng, reward, level, std::move(collect));
        },
        [eng] { return SlotPlayer::Instance(*eng); });
}

// Being static, it can run from the callback in BindRewards with nothing but the engine. False
// means that no window was opened, and collect is then dropped without being called.
bool LobbyMenuController::ShowLevelUp(Goldrift::Engine& engine, int reward, int level, std::function<void()> collect) {
    GuiController* gui = Goldrift::Need(GuiController::Instance(engine), "LobbyMenuController.gui");
    if (!gui) return false;
    gui->ShowMessageLevelUpCongratulation(std::to_string(reward), std::to_string(level), std::move(collect), nullptr,
                                          nullptr);
    return true;
}

void LobbyMenuController::ChangeLevelProgressHandler(float newProgress) {
    if (Goldrift::Image* bar = levelSlider.Get()) bar->fillAmount = newProgress / 100.0f;
}

// Null also while a player exists but has not loaded yet; callers must check on every call, since
// the test comes before the cached object is returned. The object is built once, for the player of
// the first successful call.
FreeCoins* LobbyMenuController::Bonus() {
    SlotPlayer* player = SP();
    if (!player || !player->Loaded()) return nullptr;
    if (!freeCoins_) freeCoins_ = std::make_shared<FreeCoins>(*player, engine().WallClock(), freeCoinSettings);
    return freeCoins_.get();
}

void LobbyMenuController::RefreshBonuses() {
    FreeCoins* bonus = Bonus();
    // With no bonus object the labels keep the text they had.
    if (!bonus) return;
    auto show = [bonus](const Goldrift::Handle<Goldrift::Text>& label, FreeCoinBonus kind) {
        if (Goldrift::Text* text = label.Get())
            text->text = bonus->Ready(kind) ? "COLLECT" : "Next bonus in " + BonusTimeString(bonus->Rest(kind));
    };
    show(HourlyBonusText, FreeCoinBonus::Hourly);
    show(DailyBonusText, FreeCoinBonus::Daily);
}

void LobbyMenuController::HourlyBonus_Click() {
    FreeCoins* bonus = Bonus();
    GuiController* gui = Goldrift::Need(GuiController::Instance(engine()), "LobbyMenuController.gui");
    // Both are checked before Collect, so no coins are paid out when there is no window to report
    // them.
    if (!bonus || !gui) return;
    // Collect is tried without asking Ready first; a result of 0 counts as not yet due, and the
    // waiting time is shown instead.
    if (const int coins = bonus->Collect(FreeCoinBonus::Hourly); coins > 0)
        gui->ShowMessageWithCloseButton("HOURLY BONUS", fmt::format("You collected {} coins!", coins), nullptr);
    else
        gui->ShowMessageWithCloseButton(
            "HOURLY BONUS", "Next bonus in " + BonusTimeString(bonus->Rest(FreeCoinBonus::Hourly)), nullptr);
    // The button's second line switches to the new countdown at once, not with the next Update.
    RefreshBonuses();
}

void LobbyMenuController::DailyBonus_Click() {
    // Only opens the window; nothing is collected by this press.
    if (GuiController* gui = Goldrift::Need(GuiController::Instance(engine()), "LobbyMenuController.gui"))
        gui->ShowPopUp(Goldrift::Need(dailyBonusTemplate.Get(), "LobbyMenuController.dailyBonusTemplate"));
}

// ---- LobbyController ----

void LobbyController::SceneLoad(int scene) { LoadSceneThroughLoader(engine(), scene); }

void LobbyController::Slider_Click() {
    if (GuiController* gui = GuiController::Instance(engine())) gui->ShowShop();
}

// ---- LevelFiller ----

void LevelFiller::Update() {
    const Goldrift::Image* fill = image.Get();
    Goldrift::RectTransform* rect = rt.Get();
    if (!fill || !rect) return;
    const glm::vec2 at = rect->anchoredPosition();
    // With a width of 200 and a fill of 0.25 x becomes -150, leaving a quarter of the bar in
    // place; y is kept as it was.
    rect->SetAnchoredPosition({(fill->fillAmount - 1.0f) * rect->sizeDelta.x, at.y});
}

} // namespace Zorvan
