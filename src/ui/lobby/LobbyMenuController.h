#pragma once
// The lobby's screen: the player's level, level bar and balance, the deal countdown, and the
// handlers of its buttons. LobbyController opens the machines (through the loading screen)
// and the coin store; LevelFiller slides the level bar's picture by its fill amount.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/machine/GameSettings.h"
#include "platform/ChangeEvent.h"
#include "platform/Component.h"
#include "platform/Handle.h"
#include "player/LevelRewardOffers.h"

namespace Goldrift {
class Button;
class Image;
class RectTransform;
class Text;
} // namespace Goldrift

namespace Zorvan {

class FreeCoins;
class GlobalTimer;
class SlotPlayer;

class LobbyMenuController : public Goldrift::ComponentT<LobbyMenuController> {
public:
    static LobbyMenuController* Instance(const Goldrift::Engine& engine);

    Goldrift::Handle<Goldrift::Image> levelSlider; // fill = progress / 100
    Goldrift::Handle<Goldrift::Text> LevelNumberText, BalanceSumText, DealTimeText;
    bool enableTimer = false;
    bool createNewTimer = false;
    int dealTimerDays = 0;
    int dealTimerHours = 3;
    int dealTimerMinutes = 0;
    int dealTimerSeconds = 0;
    std::string dealTimerName = "dealTimer";
    std::string dealAmount = "10000";                        // the deal window's caption
    std::vector<Goldrift::Handle<Goldrift::Button>> buttons; // collected at start
    std::shared_ptr<GlobalTimer> gT;                         // made at start
    // The social login (the account component's FBlogin); empty until the account is wired:
    // the button then does nothing.
    std::function<void()> faceBookLogin;
    // The free coins (player/FreeCoins.h): the amounts and periods, the second lines of the
    // two bonus buttons ("COLLECT" or "Next bonus in 02:14:09") and the daily bonus window.
    FreeCoinSettings freeCoinSettings;
    Goldrift::Handle<Goldrift::Text> HourlyBonusText, DailyBonusText;
    Goldrift::ObjectHandle dailyBonusTemplate;

    // The player's free coins; null while there is no player.
    FreeCoins* Bonus();
    // HourlyBonusButton: collects a ready bonus and says what it paid, else when it is next.
    void HourlyBonus_Click();
    // DailyBonusButton: the daily bonus window.
    void DailyBonus_Click();
    void RefreshBonuses();

    SlotPlayer* SP() const;
    void Refresh();
    void RefreshLevel();
    void RefreshBalance();
    void SetControlActivity(bool activity);
    void ResetPlayer();

    void MainMenu_Click();
    void Shop_Click();
    void Level_Click();
    void FaceBook_Click();
    void Deal_Click(int level);
    void GameIcon_Click(int) {}

    void ChangeBalanceHandler(int newBalance);
    void ChangeLevelHandler(int newLevel, int reward, bool useLevelReward);
    void ChangeLevelProgressHandler(float newProgress);

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void ShowRest(int days, int hours, int minutes, float seconds);
    static bool ShowLevelUp(Goldrift::Engine& engine, int reward, int level, std::function<void()> collect);
    // Offers the level-up rewards of this engine's player through its window manager.
    void BindRewards();

    std::shared_ptr<FreeCoins> freeCoins_;        // made with the first use
    Goldrift::Subscriptions playerEvents_;        // the three handlers above, while the lobby lives
    LevelRewardOffers rewards_{nullptr, nullptr}; // offers nothing until BindRewards
};

class LobbyController : public Goldrift::ComponentT<LobbyController> {
public:
    void SceneLoad(int scene);
    void Slider_Click();
};

// Slides its own rectangle to x = (fill - 1) x width every frame: a full bar at 0, an empty
// one a whole width to the left (under a mask, so it shows as a bar filling up).
class LevelFiller : public Goldrift::ComponentT<LevelFiller> {
public:
    Goldrift::Handle<Goldrift::Image> image;
    Goldrift::Handle<Goldrift::RectTransform> rt;
    void Update() override;
};

} // namespace Zorvan
