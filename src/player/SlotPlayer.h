#pragma once
// The player: coins, level and level progress, line bet, selected lines, free spins, the
// auto-spin count and the three jackpot pools. Every change goes through a setter that
// clamps the value, persists it when it changed (with saveData on) and then announces it.
// One player per engine: the first one in an engine's scene becomes Instance(engine), a
// later one there removes its own object. Outside a scene a player works on the store it is given.
#include <functional>
#include <string_view>
#include <type_traits>

#include "engine/machine/GameSettings.h"
#include "engine/rules/JackPotPools.h"
#include "platform/ChangeEvent.h"
#include "platform/Component.h"
#include "platform/Prefs.h"

namespace Zorvan {

class SlotPlayer : public Goldrift::ComponentT<SlotPlayer>, public SlotPlayerSettings {
public:
    // The store keys, with the types kept under them.
    static constexpr std::string_view saveCoinsKey = "zv_slot_coins";                  // int
    static constexpr std::string_view saveFbCoinsKey = "zv_slot_fbcoins";              // int
    static constexpr std::string_view saveLevelKey = "zv_slot_level";                  // int
    static constexpr std::string_view saveLevelProgressKey = "zv_slot_level_progress"; // float
    static constexpr std::string_view saveAutoSpinsKey = "zv_slot_autospins";          // int
    static constexpr std::string_view saveMiniJackPotKey = "zv_slot_minijackpot";      // int
    static constexpr std::string_view saveMaxiJackPotKey = "zv_slot_maxijackpot";      // int
    static constexpr std::string_view saveMegaJackPotKey = "zv_slot_megajackpot";      // int
    // The level-up reward won and not yet collected (absent when none is owed).
    static constexpr std::string_view saveLevelRewardKey = "zv_slot_level_reward"; // int
    // Turbo spins: 1 on, 0 (or absent) off.
    static constexpr std::string_view saveTurboKey = "zv_slot_turbo"; // int

    // The jackpot pools are kept by tier: Mini, Maxi and Mega. JackPotType::None has no
    // pool: it reads 0, its key is empty, writes to it do nothing and its event is silent.

    // The store key of a tier's pool (one of the three above).
    static std::string_view JackPotKey(JackPotType type);
    // The pools as kept in `store`; `missing` for a pool it does not hold.
    static JackPotPools StoredJackPots(const Goldrift::IPrefs& store, int missing);

    // `prefs`: the preference store (not owned). Without one, a player in a scene uses the
    // engine's store; a player outside a scene reads and writes nothing.
    explicit SlotPlayer(Goldrift::IPrefs* prefs = nullptr, const SlotPlayerSettings& settings = {});
    explicit SlotPlayer(const SlotPlayerSettings& settings) : SlotPlayer(nullptr, settings) {}
    // A template copy: the configuration and the store, no values and no listeners.
    SlotPlayer(const SlotPlayer& other);
    ~SlotPlayer() override;

    // The player of `engine`'s game, or null while there is none.
    static SlotPlayer* Instance(const Goldrift::Engine& engine);

    // Takes new configuration values and applies their bounds.
    void Configure(const SlotPlayerSettings& settings);

    // Becomes its engine's Instance, or removes its own object when there already is one.
    void Awake() override;
    // Loads the persisted values (or the defaults) and announces them, in a fixed order.
    void Start() override;
    void OnDestroy() override;

    // Values.
    int Coins() const { return coins_; }
    int Level() const { return level_; }
    float LevelProgress() const { return levelProgress_; }
    int LineBet() const { return lineBet_; }
    int SelectedLinesCount() const { return selectedLinesCount_; }
    int FreeSpins() const { return freeSpins_; }
    int AutoSpinCount() const { return autoSpinCount_; }
    // The reels turn in about half their time.
    bool Turbo() const { return turbo_; }
    int JackPot(JackPotType type) const { return type == JackPotType::None ? 0 : jackPots_[type]; }
    JackPotPools JackPots() const { return jackPots_; }
    int MiniJackPot() const { return JackPot(JackPotType::Mini); }
    int MaxiJackPot() const { return JackPot(JackPotType::Maxi); }
    int MegaJackPot() const { return JackPot(JackPotType::Mega); }

    // Derived values.
    int TotalBet() const; // LineBet x SelectedLinesCount, kept within the int range
    bool HasFreeSpin() const { return freeSpins_ > 0; }
    bool AnyLineSelected() const { return selectedLinesCount_ > 0; }
    bool HasMoneyForBet() const { return coins_ >= TotalBet(); }
    int MinWin() const { return minWin; }
    // A pool's start value: a new player's pool, the pool after it is won, the base of
    // percentage growth.
    int JackPotStart(JackPotType type) const;
    JackPotPools JackPotStarts() const;
    int MiniJackPotStart() const { return JackPotStart(JackPotType::Mini); }
    int MaxiJackPotStart() const { return JackPotStart(JackPotType::Maxi); }
    int MegaJackPotStart() const { return JackPotStart(JackPotType::Mega); }
    bool AutoPlayFreeSpins() const { return autoPlayFreeSpins; }
    bool SaveData() const { return saveData; }
    // The level-up reward won and not yet collected: a level-up that offers its reward
    // records it with the level, in one durable step.
    int OwedLevelReward() const { return owedLevelReward_; }
    // Start has loaded the persisted values: amounts added from now on add to them.
    bool Loaded() const { return loaded_; }

    // Setters: clamp, store, persist if changed, announce if changed.
    void SetCoinsCount(int count);
    void SetLevel(int count);
    void SetLevelProgress(float count); // 100 or more raises the level and restarts at 0
    void SetFreeSpinsCount(int count);
    void SetLineBet(int count);
    void SetAutoSpinsCount(int count);
    void SetTurbo(bool on);
    void SetJackPot(JackPotType type, int count);
    // Sets the three pools, Mini first, each the setter way.
    void SetJackPots(const JackPotPools& pools);
    void SetMiniJackPotCount(int count) { SetJackPot(JackPotType::Mini, count); }
    void SetMaxiJackPotCount(int count) { SetJackPot(JackPotType::Maxi, count); }
    void SetMegaJackPotCount(int count) { SetJackPot(JackPotType::Mega, count); }

    // Add the amount (which may be negative) through the matching setter; a sum beyond the
    // int range stops at its end instead of wrapping around.
    void AddCoins(int count);
    void AddLevel(int count);
    void AddLevelProgress(float count);
    void AddFreeSpins(int count);
    void AddLineBet(int count);
    void AddAutoSpins(int count);
    void AddJackPot(JackPotType type, int count);
    void AddMiniJackPot(int count) { AddJackPot(JackPotType::Mini, count); }
    void AddMaxiJackPot(int count) { AddJackPot(JackPotType::Maxi, count); }
    void AddMegaJackPot(int count) { AddJackPot(JackPotType::Mega, count); }

    // Stores the count as given and announces it and the total bet, changed or not.
    void SetSelectedLinesCount(int newSelectedLinesCount);
    void SetMaxLineBet();
    // Charges the total bet when the coins cover it.
    bool ApplyBet();
    // Uses one free spin when there is one.
    bool ApllyFreeSpin();
    void ResetPrevSession();
    // Collects up to `amount` of the owed level-up reward: the coins and what is still owed
    // in one durable step. Returns the coins paid (never more than is owed).
    int PayLevelReward(int amount);
    // Pays the social-network login bonus once per installation.
    void AddFbCoins();
    // Back to a new player's values.
    void SetDefaultData();

    // The store the player's values are saved in, or null when none are saved (saveData off,
    // or no store).
    Goldrift::IPrefs* SaveStore() const { return saveData ? Store() : nullptr; }
    // Runs `changes` (setters, and writes to SaveStore) as one durable step of that store:
    // they reach the file together or not at all. True when the step is on disk, or when
    // nothing is saved at all; false when the store could not write it.
    bool Atomically(const std::function<void()>& changes);

    // Loaders used by Start.
    void LoadCoins();
    void LoadLevel();
    void LoadLevelProgress();
    void LoadLevelReward();
    void LoadFreeSpins();
    void LoadLineBet();
    void LoadAutoSpins();
    void LoadTurbo();
    void LoadJackPot(JackPotType type);
    void LoadMiniJackPot() { LoadJackPot(JackPotType::Mini); }
    void LoadMaxiJackPot() { LoadJackPot(JackPotType::Maxi); }
    void LoadMegaJackPot() { LoadJackPot(JackPotType::Mega); }

    // Change events.
    Goldrift::ChangeEvent<int> ChangeCoinsEvent;
    Goldrift::ChangeEvent<float> ChangeLevelProgressEvent;
    Goldrift::ChangeEvent<int, int, bool> ChangeLevelEvent; // level, reward, useLevelRevard
    Goldrift::ChangeEvent<int> ChangeFreeSpinsEvent;
    Goldrift::ChangeEvent<int> ChangeAutoSpinsEvent;
    Goldrift::ChangeEvent<bool> ChangeTurboEvent;
    Goldrift::ChangeEvent<int> ChangeTotalBetEvent;
    Goldrift::ChangeEvent<int> ChangeLineBetEvent;
    Goldrift::ChangeEvent<int> ChangeSelectedLinesEvent;
    Goldrift::ChangeEvent<int> ChangeMiniJackPotEvent;
    Goldrift::ChangeEvent<int> ChangeMaxiJackPotEvent;
    Goldrift::ChangeEvent<int> ChangeMegaJackPotEvent;
    // The event of a tier's pool (one of the three above).
    Goldrift::ChangeEvent<int>& JackPotEvent(JackPotType type);

    // Invoke the listeners when there are any.
    template <class... Args>
    static void RaiseEvent(Goldrift::ChangeEvent<Args...>& listeners, std::type_identity_t<Args>... values) {
        if (!listeners.Empty()) listeners.Invoke(values...);
    }
    void OnChangeLevelEvent(int level, int reward, bool useLevelRevard);
    void OnChangeSelectedLinesEvent(int newLinesCount);

private:
    // Sets an int value kept under `key` the setter way: store, persist and announce when changed.
    void SetPersisted(int& value, int newValue, std::string_view key, Goldrift::ChangeEvent<int>& event);
    void SaveInt(std::string_view key, int value);
    void SaveLevelReward(int owed);
    // The store to use now: the given one, else the engine's while in a scene.
    Goldrift::IPrefs* Store() const;
    int SavedInt(std::string_view key, int def) const;
    // After a load: a stored value that the player's rules changed (a balance of -500 is 0)
    // is written back, so the file holds what the game shows.
    void WriteBack(std::string_view key, int value);
    void WriteBack(std::string_view key, float value);

    Goldrift::IPrefs* prefs_ = nullptr;
    bool inScene_ = false;   // Awake ran: the player belongs to an object of an engine
    bool duplicate_ = false; // another player was Instance already; this one is on its way out
    bool loaded_ = false;    // Start has run
    int coins_ = 0;
    int level_ = 0;
    float levelProgress_ = 0.0f;
    int owedLevelReward_ = 0;
    int lineBet_ = 0;
    int selectedLinesCount_ = 0;
    int freeSpins_ = 0;
    int autoSpinCount_ = 0;
    bool turbo_ = false;
    JackPotPools jackPots_;
    Goldrift::ChangeEvent<int> noJackPotEvent_; // JackPotEvent(None): never raised
};

} // namespace Zorvan
