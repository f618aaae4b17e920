/*
 * Holds the player's values in memory and mirrors the lasting ones to a key-value store. Start
 * fills them, largely through the setters used in play, so loaded values meet the same clamps and
 * events. A setter that saves its value compares first, then assigns, saves and announces, so a
 * listener reads the new value from the player. Changes that must not be split, such as coins
 * against the reward owed, run inside Atomically. The jackpot tiers share one path, driven by a
 * table of keys, start values and events.
 */
#include "player/SlotPlayer.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <string>

#include "platform/Engine.h"

namespace Zorvan {

namespace {

// Callers compute in int64_t and narrow here, because signed int overflow is undefined: INT_MAX +
// 1 comes back as INT_MAX.
int Saturate(int64_t v) { return static_cast<int>(std::clamp<int64_t>(v, INT_MIN, INT_MAX)); }
int SaturatedAdd(int a, int b) { return Saturate(int64_t{a} + b); }

// Each pool's store key, start value and event, in the order of kJackPotTypes.
struct JackPotTier {
    std::string_view key;
    // Pointers to members let one constant table serve any player; the value or event is reached
    // with this->*.
    int SlotPlayerSettings::*start;
    Goldrift::ChangeEvent<int> SlotPlayer::*event;
};
// A tier's row is its enum value minus one, so reordering these rows would silently swap the
// stored pools.
constexpr JackPotTier kJackPotTiers[] = {
    {SlotPlayer::saveMiniJackPotKey, &SlotPlayerSettings::miniStart, &SlotPlayer::ChangeMiniJackPotEvent},
    {SlotPlayer::saveMaxiJackPotKey, &SlotPlayerSettings::maxiStart, &SlotPlayer::ChangeMaxiJackPotEvent},
    {SlotPlayer::saveMegaJackPotKey, &SlotPlayerSettings::megaStart, &SlotPlayer::ChangeMegaJackPotEvent},
};
static_assert(static_cast<int>(JackPotType::Mini) == 1 && static_cast<int>(JackPotType::Maxi) == 2 &&
              static_cast<int>(JackPotType::Mega) == 3);

// The row of a tier, or null for None.
const JackPotTier* Tier(JackPotType type) {
    // The cast is to an unsigned type, so a negative value becomes huge and fails the upper bound,
    // as 0 fails the lower one; Mega (3) gives row 2.
    const auto row = static_cast<std::size_t>(type);
    return row >= 1 && row <= std::size(kJackPotTiers) ? &kJackPotTiers[row - 1] : nullptr;
}

} // namespace

std::string_view SlotPlayer::JackPotKey(JackPotType type) {
    const JackPotTier* tier = Tier(type);
    return tier ? tier->key : std::string_view{};
}

JackPotPools SlotPlayer::StoredJackPots(const Goldrift::IPrefs& store, int missing) {
    JackPotPools pools;
    // Values come back as stored, without a clamp: a negative pool stays negative here, while
    // LoadJackPot raises it to 0.
    for (JackPotType type : kJackPotTypes) pools[type] = store.GetInt(JackPotKey(type), missing);
    return pools;
}

int SlotPlayer::JackPotStart(JackPotType type) const {
    const JackPotTier* tier = Tier(type);
    return tier ? this->*tier->start : 0;
}

JackPotPools SlotPlayer::JackPotStarts() const {
    JackPotPools starts;
    for (JackPotType type : kJackPotTypes) starts[type] = JackPotStart(type);
    return starts;
}

Goldrift::ChangeEvent<int>& SlotPlayer::JackPotEvent(JackPotType type) {
    const JackPotTier* tier = Tier(type);
    return tier ? this->*tier->event : noJackPotEvent_;
}

SlotPlayer::SlotPlayer(Goldrift::IPrefs* prefs, const SlotPlayerSettings& settings)
    : SlotPlayerSettings(settings), prefs_(prefs) {}

// Members left out of this list take their in-class defaults, so a copy has 0 coins and is not
// loaded until its own Start runs.
SlotPlayer::SlotPlayer(const SlotPlayer& other) : ComponentT(other), SlotPlayerSettings(other), prefs_(other.prefs_) {}

SlotPlayer::~SlotPlayer() = default;

SlotPlayer* SlotPlayer::Instance(const Goldrift::Engine& engine) { return engine.Service<SlotPlayer>(); }

void SlotPlayer::Awake() {
    inScene_ = true;
    // Registration fails when the engine already has a player; duplicate_ then keeps Start from
    // loading and announcing a second set of values.
    if (!engine().Registry().Register(*this)) {
        duplicate_ = true;
        engine().Destroy(sceneObject());
    }
}

void SlotPlayer::OnDestroy() { engine().Registry().Unregister(*this); }

Goldrift::IPrefs* SlotPlayer::Store() const {
    if (prefs_) return prefs_;
    // inScene_ is tested first so that engine() is asked only after Awake has run.
    return inScene_ && engine().HasPrefs() ? &engine().Prefs() : nullptr;
}

int SlotPlayer::SavedInt(std::string_view key, int def) const {
    Goldrift::IPrefs* store = saveData ? Store() : nullptr;
    return store ? store->GetInt(key, def) : def;
}

void SlotPlayer::WriteBack(std::string_view key, int value) {
    Goldrift::IPrefs* store = saveData ? Store() : nullptr;
    // A missing key stays missing. The value itself is passed as the default, so a key kept with
    // another type compares equal and is left alone.
    if (store && store->HasKey(key) && store->GetInt(key, value) != value) store->SetInt(key, value);
}

void SlotPlayer::WriteBack(std::string_view key, float value) {
    Goldrift::IPrefs* store = saveData ? Store() : nullptr;
    // NaN differs from everything, itself included: it is written back as the value used.
    if (store && store->HasKey(key) && !(store->GetFloat(key, value) == value)) store->SetFloat(key, value);
}

void SlotPlayer::Configure(const SlotPlayerSettings& settings) {
    // Replaces the settings part alone: a line bet already above a lowered maxLineBet stays until
    // the next SetLineBet.
    static_cast<SlotPlayerSettings&>(*this) = settings;
    Validate();
}

// The order matters. Validate comes first because the loaders use the settings as defaults and
// bounds. The owed reward and the level come before the progress, since a stored progress of 100
// or more raises the level and may add to that reward. loaded_ is set last, so that OfferOwed does
// nothing while the values are half loaded.
void SlotPlayer::Start() {
    if (duplicate_) return;
    Validate();
    LoadCoins();
    LoadLevelReward();
    LoadLevel();
    LoadLevelProgress();
    // Free spins and the line bet have no store key, so each start begins from the configured
    // defaults.
    SetFreeSpinsCount(defFreeSpins);
    SetLineBet(defLineBet);
    LoadAutoSpins();
    for (JackPotType type : kJackPotTypes) LoadJackPot(type);
    LoadTurbo();
    loaded_ = true;
}

int SlotPlayer::TotalBet() const { return Saturate(int64_t{lineBet_} * selectedLinesCount_); }

void SlotPlayer::SaveInt(std::string_view key, int value) {
    if (!saveData) return;
    if (Goldrift::IPrefs* store = Store()) store->SetInt(key, value);
}

void SlotPlayer::SetPersisted(int& value, int newValue, std::string_view key, Goldrift::ChangeEvent<int>& event) {
    if (newValue == value) return;
    // Assigned before the event, so a listener that sets the value again starts from the new one.
    value = newValue;
    SaveInt(key, value);
    RaiseEvent(event, value);
}

// --- setters ---

void SlotPlayer::SetCoinsCount(int count) { SetPersisted(coins_, std::max(0, count), saveCoinsKey, ChangeCoinsEvent); }

void SlotPlayer::SetLevel(int count) {
    const int newLevel = std::max(0, count);
    if (newLevel == level_) return;
    const int oldLevel = level_;
    // Pays for each level gained: from 3 to 5 with a levelUpReward of 100 is 200. The product
    // needs 64 bits, and a drop in level gives 0.
    const int reward = Saturate(std::max<int64_t>(0, (int64_t{newLevel} - oldLevel) * levelUpReward));
    // A reward that will be offered is owed from the moment the level is stored: both go in
    // one step (joining the caller's step when there is one), so no cut keeps the level
    // and loses the reward.
    Atomically([&] {
        level_ = newLevel;
        SaveInt(saveLevelKey, level_);
        if (useLevelRevard && reward > 0) SaveLevelReward(SaturatedAdd(owedLevelReward_, reward));
    });
    // Raised after the step, so a listener that opens a window finds the reward already owed and
    // can pay it at once.
    OnChangeLevelEvent(level_, reward, useLevelRevard);
}

void SlotPlayer::SetLevelProgress(float count) {
    // NaN and infinity end up as 0 here, like any negative amount (infinity would be
    // endless levels).
    float p = std::isfinite(count) && count > 0.0f ? count : 0.0f;
    if (p >= 100.0f) {
        // Whole hundreds are levels; the rest above the last hundred is dropped.
        const double levels = std::trunc(static_cast<double>(p) / 100.0);
        // Progress 250 at level 4 gives level 6 and progress 0. The double is capped at INT_MAX
        // before the cast, because converting one beyond the integer's range is undefined.
        SetLevel(Saturate(static_cast<int64_t>(std::min<double>(levels, INT_MAX)) + level_));
        p = 0.0f;
    }
    // A level-up from progress 0 stops here: the level was announced, but the progress did not
    // change.
    if (p == levelProgress_) return;
    levelProgress_ = p;
    if (Goldrift::IPrefs* store = saveData ? Store() : nullptr) store->SetFloat(saveLevelProgressKey, levelProgress_);
    RaiseEvent(ChangeLevelProgressEvent, levelProgress_);
}

void SlotPlayer::SetFreeSpinsCount(int count) {
    const int v = std::max(0, count);
    if (v == freeSpins_) return;
    freeSpins_ = v;
    RaiseEvent(ChangeFreeSpinsEvent, freeSpins_);
}

void SlotPlayer::SetLineBet(int count) {
    const int v = std::min(std::max(1, count), maxLineBet);
    if (v == lineBet_) return;
    lineBet_ = v;
    RaiseEvent(ChangeLineBetEvent, lineBet_);
    // The total bet is derived and has no setter, so whatever changes one of its factors must
    // raise this event too.
    RaiseEvent(ChangeTotalBetEvent, TotalBet());
}

void SlotPlayer::SetAutoSpinsCount(int count) {
    SetPersisted(autoSpinCount_, std::min(std::max(1, count), maxAutoSpins), saveAutoSpinsKey, ChangeAutoSpinsEvent);
}

void SlotPlayer::SetTurbo(bool on) {
    if (on == turbo_) return;
    turbo_ = on;
    SaveInt(saveTurboKey, on ? 1 : 0);
    RaiseEvent(ChangeTurboEvent, turbo_);
}

void SlotPlayer::SetJackPot(JackPotType type, int count) {
    if (const JackPotTier* tier = Tier(type))
        SetPersisted(jackPots_[type], std::max(0, count), tier->key, this->*tier->event);
}

void SlotPlayer::SetJackPots(const JackPotPools& pools) {
    for (JackPotType type : kJackPotTypes) SetJackPot(type, pools[type]);
}

// --- add ---

void SlotPlayer::AddCoins(int count) { SetCoinsCount(SaturatedAdd(coins_, count)); }
void SlotPlayer::AddLevel(int count) { SetLevel(SaturatedAdd(level_, count)); }
// Progress 80 plus 30 makes 110: one level up and progress 0, not 10.
void SlotPlayer::AddLevelProgress(float count) { SetLevelProgress(levelProgress_ + count); }
void SlotPlayer::AddFreeSpins(int count) { SetFreeSpinsCount(SaturatedAdd(freeSpins_, count)); }
void SlotPlayer::AddLineBet(int count) { SetLineBet(SaturatedAdd(lineBet_, count)); }
void SlotPlayer::AddAutoSpins(int count) { SetAutoSpinsCount(SaturatedAdd(autoSpinCount_, count)); }
void SlotPlayer::AddJackPot(JackPotType type, int count) { SetJackPot(type, SaturatedAdd(JackPot(type), count)); }

// --- other operations ---

void SlotPlayer::SetSelectedLinesCount(int newSelectedLinesCount) {
    selectedLinesCount_ = newSelectedLinesCount;
    OnChangeSelectedLinesEvent(selectedLinesCount_);
    RaiseEvent(ChangeTotalBetEvent, TotalBet());
}

void SlotPlayer::SetMaxLineBet() { SetLineBet(maxLineBet); }

bool SlotPlayer::ApplyBet() {
    const int bet = TotalBet();
    // Equal is enough: 50 coins cover a bet of 50 and leave 0. On false nothing has changed.
    if (coins_ < bet) return false;
    SetCoinsCount(coins_ - bet);
    return true;
}

bool SlotPlayer::ApllyFreeSpin() {
    if (freeSpins_ <= 0) return false;
    SetFreeSpinsCount(freeSpins_ - 1);
    return true;
}

void SlotPlayer::ResetPrevSession() { SetFreeSpinsCount(defFreeSpins); }

void SlotPlayer::AddFbCoins() {
    // The flag is kept whatever saveData says: the bonus is once per installation.
    if (Goldrift::IPrefs* store = Store()) {
        if (store->HasKey(saveFbCoinsKey) && store->GetInt(saveFbCoinsKey) != 0) return;
        store->SetInt(saveFbCoinsKey, 1);
    }
    SetCoinsCount(SaturatedAdd(coins_, defFBCoinsCount));
}

void SlotPlayer::SaveLevelReward(int owed) {
    // Set before the store is looked up, so without a store the reward is still owed, and can be
    // paid, during this run.
    owedLevelReward_ = std::max(0, owed);
    Goldrift::IPrefs* store = SaveStore();
    if (!store) return;
    if (owedLevelReward_ > 0)
        store->SetInt(saveLevelRewardKey, owedLevelReward_);
    else if (store->HasKey(saveLevelRewardKey))
        store->DeleteKey(saveLevelRewardKey);
}

int SlotPlayer::PayLevelReward(int amount) {
    // With 100 owed, a request for 150 pays 100 and one for -5 pays 0. The owed amount must never
    // be negative, since std::clamp needs its lower bound not above its upper one.
    const int pay = std::clamp(amount, 0, owedLevelReward_);
    if (pay == 0) return 0;
    Atomically([&] {
        // The debt goes down before AddCoins announces the coins, so a listener that pays again
        // cannot collect the same amount twice.
        SaveLevelReward(owedLevelReward_ - pay);
        AddCoins(pay);
    });
    return pay;
}

bool SlotPlayer::Atomically(const std::function<void()>& changes) {
    Goldrift::IPrefs* store = SaveStore();
    if (!store) {
        changes();
        return true;
    }
    // Only the store's writes are grouped: a false result does not bring the members back to their
    // old values.
    return store->Atomically(changes);
}

void SlotPlayer::SetDefaultData() {
    SetCoinsCount(defCoinsCount);
    // AddFbCoins takes a 0 as not yet paid, so the bonus can be collected again after a reset.
    if (Goldrift::IPrefs* store = Store()) store->SetInt(saveFbCoinsKey, 0);
    SetLineBet(defLineBet);
    // Going down yields no reward, so the reset itself adds nothing to what is owed.
    SetLevel(0);
    SetLevelProgress(0.0f);
    SaveLevelReward(0);
    SetAutoSpinsCount(defAutoSpins);
    SetJackPots(JackPotStarts());
}

// --- loaders ---
// With saveData off, or for a missing key, each loader takes the value a new player gets.
// A key kept with another type reads the same way.

void SlotPlayer::LoadCoins() {
    SetCoinsCount(SavedInt(saveCoinsKey, defCoinsCount));
    // The setter skips equal values: a stored -20 clamps to 0, which coins_ already holds at the
    // start, so without this line the file would keep -20.
    WriteBack(saveCoinsKey, coins_);
}

void SlotPlayer::LoadLevel() {
    // Placed directly, without a reward, and announced even when unchanged.
    level_ = std::max(0, SavedInt(saveLevelKey, 0));
    // Saved unconditionally, so a corrected level reaches the store without a WriteBack.
    SaveInt(saveLevelKey, level_);
    // Reward 0 and false tell listeners that this is a load and not a win, so OnLevelUp offers
    // nothing.
    OnChangeLevelEvent(level_, 0, false);
}

void SlotPlayer::LoadLevelReward() {
    // A tampered negative amount owes nothing, and the file is told so.
    const int owed = SavedInt(saveLevelRewardKey, 0);
    owedLevelReward_ = std::max(0, owed);
    if (owed < 0) SaveLevelReward(0);
}

void SlotPlayer::LoadLevelProgress() {
    Goldrift::IPrefs* store = saveData ? Store() : nullptr;
    SetLevelProgress(store ? store->GetFloat(saveLevelProgressKey, 0.0f) : 0.0f);
    // A stored 250 has just raised the level by 2, yet the progress was and stays 0, so the setter
    // saved nothing. Writing the 0 here keeps the next start from granting those levels again.
    WriteBack(saveLevelProgressKey, levelProgress_);
}

void SlotPlayer::LoadFreeSpins() { SetFreeSpinsCount(defFreeSpins); }
void SlotPlayer::LoadLineBet() { SetLineBet(defLineBet); }
void SlotPlayer::LoadAutoSpins() {
    SetAutoSpinsCount(SavedInt(saveAutoSpinsKey, defAutoSpins));
    WriteBack(saveAutoSpinsKey, autoSpinCount_);
}
void SlotPlayer::LoadTurbo() {
    // Announced even when off, so that a toggle shows the stored state.
    turbo_ = SavedInt(saveTurboKey, 0) == 1;
    RaiseEvent(ChangeTurboEvent, turbo_);
}
void SlotPlayer::LoadJackPot(JackPotType type) {
    const JackPotTier* tier = Tier(type);
    // None has no pool, so it must leave before jackPots_ is indexed.
    if (!tier) return;
    SetJackPot(type, SavedInt(tier->key, this->*tier->start));
    WriteBack(tier->key, jackPots_[type]);
}

// --- events ---

void SlotPlayer::OnChangeLevelEvent(int level, int reward, bool useLevelRevard) {
    // Does not compare levels: SetLevel filters out unchanged ones itself, while LoadLevel relies
    // on the event being raised regardless.
    RaiseEvent(ChangeLevelEvent, level, reward, useLevelRevard);
}

void SlotPlayer::OnChangeSelectedLinesEvent(int newLinesCount) { RaiseEvent(ChangeSelectedLinesEvent, newLinesCount); }

} // namespace Zorvan
