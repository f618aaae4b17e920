#pragma once
// Game-wide settings from game.json, as plain structs named after the owning component:
// the player, the lobby, the sound master, the coin store and its products, the ads.
#include <algorithm>
#include <string>
#include <vector>

#include "engine/machine/MachineDef.h"

namespace Zorvan {

// SlotPlayer's configuration.
struct SlotPlayerSettings {
    int defCoinsCount = 500;
    int defFBCoinsCount = 100;
    int defFreeSpins = 0;
    int maxLineBet = 20;
    int defLineBet = 1;
    bool useLevelRevard = true;
    int levelUpReward = 3000;
    int maxAutoSpins = 100;
    int defAutoSpins = 1;
    bool useBigWinCongratulation = true;
    int minWin = 5000;
    int megaWin = 25000;  // smallest MEGA WIN; above minWin (engine/rules/WinTier.h)
    int epicWin = 100000; // smallest EPIC WIN; above megaWin
    bool autoPlayFreeSpins = true;
    int miniStart = 10;
    int maxiStart = 20;
    int megaStart = 1000;
    bool saveData = false;

    // The bounds, in field order (so the defaults are clamped against bounded maxima).
    void Validate() {
        defCoinsCount = std::max(defCoinsCount, 0);
        defFBCoinsCount = std::max(defFBCoinsCount, 0);
        defFreeSpins = std::max(defFreeSpins, 0);
        maxLineBet = std::max(maxLineBet, 1);
        defLineBet = std::clamp(defLineBet, 1, maxLineBet);
        levelUpReward = std::max(levelUpReward, 0);
        maxAutoSpins = std::max(maxAutoSpins, 1);
        defAutoSpins = std::clamp(defAutoSpins, 1, maxAutoSpins);
        miniStart = std::max(miniStart, 0);
        maxiStart = std::max(maxiStart, 0);
        megaStart = std::max(megaStart, 0);
    }
};

// LobbyMenuController's configuration: the recurring deal countdown.
struct LobbySettings {
    bool enableTimer = false;
    bool createNewTimer = false;
    int dealTimerDays = 0;
    int dealTimerHours = 3;
    int dealTimerMinutes = 0;
    int dealTimerSeconds = 0;
    std::string dealTimerName = "dealTimer";

    void Validate() {}
};

// The free coins of the lobby: an hourly bonus that grows with the level and a daily bonus
// whose amount climbs with the days collected in a row (src/player/FreeCoins.h).
struct FreeCoinSettings {
    int hourlyHours = 3;          // between two hourly collects
    int hourlyCoins = 500;        // the hourly bonus at level 0
    int hourlyCoinsPerLevel = 50; // added per level
    int dailyHours = 24;          // between two daily collects
    int dailyStreakHours = 48;    // a later collect starts the streak again at day 1
    std::vector<int> dailyCoins{1000, 1500, 2000, 3000, 4000, 5000, 10000}; // day 1 ... day 7

    void Validate() {}
};

// SoundMasterController's configuration. Clips are data paths ("" for none).
struct SoundSettings {
    bool soundOn = true;
    bool musicOn = true;
    float volume = 1.0f;
    int audioSoucesMaxCount = 5;
    std::string menuClick, menuPopup, menuCheck, screenChange, bkgMusic;
    std::string winCoins, slotRotation, slotLoose, bigWin, megaWin, epicWin, reelStop;
    std::string miniJackPot, maxiJackPot, megaJackPot, winFreeSpin;

    void Validate() {
        volume = std::clamp(volume, 0.0f, 1.0f);
        audioSoucesMaxCount = std::max(audioSoucesMaxCount, 0);
    }
};

// One product of the coin store. Copies share the two event lists.
struct ShopThingData {
    std::string name;
    SpriteRef thingImage;
    SpriteRef thingLabelImage; // optional
    int thingCount = 0;
    int thingCountOld = 0;
    float thingPrice = 0.0f;
    std::string currency;
    std::string kProductID; // entries without an id are not sold
    bool showInShop = true;
    EventListPtr PurchaseEvent = std::make_shared<EventList>();
    EventListPtr clickEvent = std::make_shared<EventList>();
    int addCoins = 0; // what PurchaseEvent credits when the scene binds the coin credit

    void Validate() {}
};

// The price as the shop's entry and the store's sheet show it: the currency directly before
// the number in its shortest form (0.99, 4.99, 5).
std::string PriceText(const ShopThingData& thing);

// Purchaser's products and store keys (deployment settings, never built in: empty default).
struct PurchaserSettings {
    std::string appKey;
    std::string googleKey;
    std::vector<ShopThingData> consumable;
    std::vector<ShopThingData> nonConsumable;
    std::vector<ShopThingData> subscriptions;

    void Validate() {}
};

// AdManager's deployment settings.
struct AdSettings {
    std::string applicationId;
    std::string bannerUnitId;

    void Validate() {}
};

// Outside links (store rating pages, support); "" for none, else an http(s) address.
struct LinkSettings {
    std::string ANDROID_RATE_URL;
    std::string IOS_RATE_URL;
    std::string SUPPORT_URL;

    void Validate() {}
};

} // namespace Zorvan
