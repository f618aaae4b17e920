#pragma once
// The machine screen's HUD: the player's balance, level and level bar, line bet, total bet,
// selected lines (or "N WAYS" on a machine whose lines are every combination), automatic
// spins, free spins, the three jackpot pools and the information line that counts the last
// win up. It follows the player's change events, offers the screen's button handlers, pays
// the level-up reward through the congratulation window, and lets the spin controller switch
// the screen's buttons on and off (ISlotMenu). Every label may be absent.
#include <functional>
#include <string>
#include <vector>

#include "platform/ChangeEvent.h"
#include "platform/Component.h"
#include "platform/Handle.h"
#include "player/LevelRewardOffers.h"
#include "slot/SlotHooks.h"

namespace Goldrift {
class Button;
class Image;
class SceneObject;
class Text;
} // namespace Goldrift

namespace Zorvan {

class LinesController;
class SlotPlayer;
class StartButtonBehavior;

class SlotMenuController : public Goldrift::ComponentT<SlotMenuController>, public ISlotMenu {
public:
    // The win count-up's length in seconds; never negative.
    float winCoinsTweenTime = 1.0f;

    Goldrift::Handle<Goldrift::Image> levelSlider; // fill = level progress / 100
    Goldrift::Handle<Goldrift::Text> LevelNumberText, BalanceSumText, LineBetSumText, TotalBetSumText, LinesCountText,
        AutoSpinsCountText, FreeSpinText, FreeSpinCountText, InfoText, MiniJackpotSumText, MaxiJackpotSumText,
        MegaJackpotSumText;
    // The automatic spins' caption: "AUTO SPINS" (the count chosen), "SPINS LEFT" while they run.
    Goldrift::Handle<Goldrift::Text> AutoSpinsCaptionText;
    Goldrift::Handle<Goldrift::Button> spinButton; // carries the StartButtonBehavior
    // The turbo toggle and its label ("TURBO ON" / "TURBO OFF").
    Goldrift::Handle<Goldrift::Button> turboButton;
    Goldrift::Handle<Goldrift::Text> TurboText;
    Goldrift::Handle<LinesController> linesController;
    // The game-info window of this machine's layout, for InfoButton.
    Goldrift::ObjectHandle gameInfoTemplate;
    Goldrift::ObjectHandle gameInfoTemplateUpright; // the pay table opened on an upright screen, when set
    // The pay table for the screen as it stands now.
    const Goldrift::SceneObject* GameInfoTemplateNow() const;

    int winCoins = 0;    // shown in the information line (0: no win)
    int oldWinCoins = 0; // where the count-up has got to
    int coinsTweenId = 0;
    float levelxp = 0.0f;    // level progress last read
    float oldLevelxp = 0.0f; // what the bar shows
    int levelTweenId = 0;
    std::vector<Goldrift::Handle<Goldrift::Button>> buttons; // every button under the HUD

    SlotPlayer* SPlayer() const;
    // "coins" for more than one, else "coin".
    static std::string GetMoneyName(int count);

    void Refresh();
    void RefreshLevel();
    void RefreshBalance();
    void RefreshJackPots();
    void RefreshBetLines();
    void RefreshSpins();
    void RefreshInfo();

    // ISlotMenu.
    void SetWinInfo(int coins) override;
    // The meter and the balance hold back `coins` until the big-win banner counts them up
    // (BigWinCount); 0 ends the hold and shows what is there.
    void HoldBigWin(int coins) override;
    // The banner has counted `shown` of `amount`: the meter and the balance show as much.
    void BigWinCount(int shown, int amount);
    int HeldBigWin() const { return heldBigWin_; }
    void ResetAuto() override;
    void ArmAuto() override;
    void SetControlActivity(bool activity) override;
    void SetControlActivity(bool activity, bool startButtonAcivity) override;
    // While automatic spins run the count shows how many are still to come; when they end
    // (or are disarmed) it shows the count chosen again.
    void ShowAutoSpinsLeft(int count) override;
    void FinishWinCount() override;
    bool WinCounting() const override { return winCoins >= 1 && oldWinCoins < winCoins; }

    // The screen's buttons.
    void MainMenu_Click();
    void GameInfo_Click(const Goldrift::SceneObject* templ);
    void Lobby_Click();
    void Level_Click();
    void Shop_Click();
    void LinesPlus_Click();
    void LinesMinus_Click();
    void LineBetPlus_Click();
    void LineBetMinus_Click();
    void AutoSpinPlus_Click();
    void AutoSpinMinus_Click();
    void MaxBet_Click();
    void Turbo_Click();

    // The player's events.
    void ChangeBalanceHandler(int newBalance);
    void ChangeLevelHandler(int newLevel, int reward, bool useLevelReward);
    void ChangeLevelProgressHandler(float newProgress);
    void ChangeFreeSpinsHandler(int count);
    void ChangeAutoSpinsHandler(int count);
    void ChangeTotalBetHandler(int count);
    void ChangeLineBetHandler(int count);
    void ChangeSelectedLinesHandler(int count);
    void ChangeTurboHandler(bool on);
    // A pool's label shows the pool's new value.
    void ChangeJackPotHandler(JackPotType type, int count);
    void ChangeMiniJackPotHandler(int count) { ChangeJackPotHandler(JackPotType::Mini, count); }
    void ChangeMaxiJackPotHandler(int count) { ChangeJackPotHandler(JackPotType::Maxi, count); }
    void ChangeMegaJackPotHandler(int count) { ChangeJackPotHandler(JackPotType::Mega, count); }

    void Start() override;
    // Offers a level-up reward the player is owed and no window shows yet.
    void Update() override;
    void OnDestroy() override;

private:
    static void SetButtonActivity(Goldrift::Button& button, bool activity);
    static bool ShowLevelUp(Goldrift::Engine& engine, int reward, int level, std::function<void()> collect);
    // Offers the level-up rewards of this engine's player through its window manager.
    void BindRewards();
    StartButtonBehavior* StartButton() const;
    bool AllWays() const;
    void Subscribe(SlotPlayer& player);
    // The label of a tier's pool (none for JackPotType::None).
    Goldrift::Handle<Goldrift::Text> JackPotLabel(JackPotType type) const;

    LevelRewardOffers rewards_{nullptr, nullptr}; // offers nothing until BindRewards
    Goldrift::Subscriptions playerEvents_;        // the handlers above, while the HUD lives
    Goldrift::Subscriptions guiEvents_;           // the big-win banner's count, while the HUD lives
    int heldBigWin_ = 0;                          // coins of a big win being counted up
    int heldShown_ = 0;                           // how many of them the banner has counted
    int HeldRest() const { return heldBigWin_ > 0 ? heldBigWin_ - heldShown_ : 0; }
    void ShowHeld(int shown);
};

} // namespace Zorvan
