// The spin controller's pending-spin record: written with the charge, moved on with each
// payment, and, when a run ended in the middle of a spin, finished at the next start.
#include <algorithm>
#include <climits>
#include <cstdint>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <fmt/ranges.h>

#include "engine/machine/MachineLines.h"
#include "engine/rules/RNG.h"
#include "engine/rules/SpinEvaluator.h"
#include "engine/rules/SpinRules.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Prefs.h"
#include "platform/Random.h"
#include "player/SlotPlayer.h"
#include "slot/PlayerMoney.h"
#include "slot/SlotController.h"
#include "slot/SlotEvents.h"
#include "slot/SpinRecall.h"

namespace Zorvan {

namespace {

constexpr const char* kStoreFailingMessage =
    "Your game cannot be saved right now: the disk is full or the save file cannot be written. "
    "Play on: it is saved again as soon as it can be.";
constexpr float kNoticeTime = 4.0f;

// Why `lines` cannot be lines of a machine of `lineCount` lines; empty when they can.
std::string LineMismatch(const std::vector<int>& lines, size_t lineCount) {
    for (int line : lines)
        if (line > static_cast<int>(lineCount)) return fmt::format("line {} does not exist", line);
    return {};
}

// Why `lineBet` cannot be a bet of the game (line bets 1 to `maxLineBet`); empty when it can.
std::string BetMismatch(int lineBet, int maxLineBet) {
    if (lineBet < 1 || lineBet > maxLineBet)
        return fmt::format("line bet {} is not one of the game's line bets (1 to {})", lineBet, maxLineBet);
    return {};
}

// Why `spin` cannot be a spin of `machine`; empty when it can.
std::string Mismatch(const PendingSpin& spin, const MachineFile& machine, size_t lineCount, int maxLineBet) {
    if (std::string bet = BetMismatch(spin.lineBet, maxLineBet); !bet.empty()) return bet;
    if (spin.stops.size() != machine.reels.size())
        return fmt::format("{} stops for {} reels", spin.stops.size(), machine.reels.size());
    for (size_t i = 0; i < spin.stops.size(); ++i)
        if (spin.stops[i] < 0 || spin.stops[i] >= static_cast<int>(machine.reels[i].symbOrder->size()))
            return fmt::format("stop {} is off reel {}", spin.stops[i], i + 1);
    return LineMismatch(spin.lines, lineCount);
}

} // namespace

std::vector<int> SlotController::NextStops() const {
    const std::vector<int>& draws = rng->GetRandSymbols();
    std::vector<int> stops;
    for (size_t i = 0; i < slotGroupsBeh.size(); ++i) {
        const SlotGroupBehavior* reel = slotGroupsBeh[i];
        stops.push_back(reel->simulate ? reel->simPos : i < draws.size() ? draws[i] : 0);
    }
    return stops;
}

std::vector<int> SlotController::SelectedLineNumbers() const {
    std::vector<int> numbers;
    for (const LineBehavior* line : FindLines())
        if (line->IsSelected()) numbers.push_back(line->number);
    return numbers;
}

void SlotController::WritePending(int paid) {
    Goldrift::IPrefs* store = recording_ && SPlayer() ? SPlayer()->SaveStore() : nullptr;
    if (!store) return;
    if (paid == kDone) {
        store->DeleteKey(PendingSpin::kKey);
        recording_ = false;
        return;
    }
    pending_.paid = paid;
    pending_.ToText(pendingText_);
    store->SetString(PendingSpin::kKey, pendingText_);
}

void SlotController::PayStep(int paid, const std::function<void()>& changes) {
    SlotPlayer& player = *SPlayer();
    const int before = player.Coins();
    NoteSaved(player.Atomically([&] {
        changes();
        pending_.won =
            static_cast<int>(std::clamp<int64_t>(int64_t{pending_.won} + player.Coins() - before, 0, INT_MAX));
        WritePending(paid);
    }));
}

void SlotController::NoteSaved(bool saved) {
    if (!saved && !storeFailing_) {
        // A store that will save nothing this session says why; else it saves again when it can.
        const Goldrift::IPrefs* store = SPlayer() ? SPlayer()->SaveStore() : nullptr;
        const std::string why = store ? store->NotSavedReason() : std::string();
        Goldrift::Log::Warning(why.empty() ? "The game cannot be saved for now; it goes on and saves again when it can."
                                           : "The game is not saved in this session.");
        if (ISlotGui* gui = SGUI())
            gui->ShowMessage("", why.empty() ? kStoreFailingMessage : why, kNoticeTime + (why.empty() ? 0 : 2),
                             nullptr);
    }
    storeFailing_ = !saved;
}

namespace {

int SatAdd(int a, int64_t b) { return static_cast<int>(std::clamp<int64_t>(int64_t{a} + b, 0, INT_MAX)); }

bool HasWheel(const MachineFile& machine) { return machine.wheel && !machine.wheel->sectors.empty(); }

// The prize of a wheel that `machine` starts, drawn with the wheel's own odds: every sector
// alike, or the test sector when the wheel is set to land on it.
int DrawWheel(const MachineFile& machine, Goldrift::IRandom& random) {
    if (!HasWheel(machine)) return 0;
    const auto& sectors = machine.wheel->sectors;
    const int n = static_cast<int>(sectors.size());
    const int s = machine.wheel->simulate ? std::clamp(machine.wheel->simPos, 0, n - 1) : random.Range(0, n);
    return std::max(sectors[static_cast<size_t>(s)].coins, 0);
}

// What the level hooks do when the spin routine raises them: a level's worth of progress each.
void AddLevels(SlotPlayer& player, int hooks) {
    for (int i = 0; i < hooks; ++i) player.SetLevelProgress(player.LevelProgress() + SlotEvents::kLevelHookProgress);
}

// One machine's rules over a set of its lines (recorded by number), all of them in play.
struct RecalledRules {
    RecalledRules(const MachineFile& m, const std::vector<LineRows>& allLines, const std::vector<int>& lines)
        : rules(MachineRules::FromMachine(m)) {
        rules.settings.Validate();
        rules.lines.clear();
        for (int line : lines) rules.lines.push_back(allLines[static_cast<size_t>(line - 1)]);
        selection = LineSelection::All(static_cast<int>(rules.lines.size()));
    }
    SpinResult Evaluate(std::span<const int> stops, const SpinPlayerValues& values) const {
        return EvaluateSpin(rules, stops, selection, values);
    }

    MachineRules rules;
    LineSelection selection;
};

std::optional<OwedFreeSpins> StoredFreeSpins(const Goldrift::IPrefs& store) {
    if (!store.HasKey(OwedFreeSpins::kKey)) return std::nullopt;
    std::string error;
    return OwedFreeSpins::Parse(store.GetString(OwedFreeSpins::kKey), error);
}

void WriteFreeSpins(Goldrift::IPrefs& store, const OwedFreeSpins& owed) {
    if (owed.count > 0)
        store.SetString(OwedFreeSpins::kKey, owed.ToText());
    else
        store.DeleteKey(OwedFreeSpins::kKey);
}

// The interrupted spin: what it still owes, paid in one step that removes its record. Free
// spins it won join those owed; a wheel it started and never recorded is drawn and paid.
void FinishSpin(SlotPlayer& player, Goldrift::IPrefs& store, const MachineFinder& findMachine,
                Goldrift::IRandom& random, RecallOutcome& out) {
    std::string error;
    const std::optional<PendingSpin> spin = PendingSpin::Parse(store.GetString(PendingSpin::kKey), error);
    const MachineFile* machine = spin && findMachine ? findMachine(spin->machine) : nullptr;
    std::vector<LineRows> allLines;
    if (machine) {
        allLines = MachineLineRows(*machine);
        error = Mismatch(*spin, *machine, allLines.size(), player.maxLineBet);
    }
    if (!spin || !machine || !error.empty()) {
        if (!spin)
            Goldrift::Log::Write("Dropped the record of an interrupted spin: it cannot be read (" + error + ").");
        else if (!machine)
            Goldrift::Log::Write("Dropped the record of an interrupted spin of '" + spin->machine +
                                 "': the game has no such machine.");
        else
            Goldrift::Log::Write("Dropped the record of an interrupted spin of '" + spin->machine + "': " + error +
                                 ".");
        out.saved = player.Atomically([&] { store.DeleteKey(PendingSpin::kKey); }) && out.saved;
        return;
    }

    // The stops evaluated by the game's own rules, on the recorded machine, lines and bet.
    const RecalledRules rules(*machine, allLines, spin->lines);
    SpinPlayerValues values = PlayerValues(player);
    values.lineBet = spin->lineBet;
    // What was paid already is in the player's values: a jackpot paid has emptied its pool,
    // so settling again from them leaves only what is still owed.
    const SpinResult result = rules.Evaluate(spin->stops, values);
    const SpinPayout& pay = result.payout;
    // The wheel is recorded with the free spins' payment: before it, a wheel the spin starts
    // is owed and has no record yet.
    const bool wheel =
        spin->paid < PendingSpin::FreeSpins && HasWheel(*machine) && result.RaisesHook(kFortuneWheelHook);
    const int wheelCoins = wheel ? DrawWheel(*machine, random) : 0;
    const int before = player.Coins();
    int paidNow = 0;
    out.saved = player.Atomically([&] {
        if (spin->paid < PendingSpin::JackPot && pay.jackPotPaid != JackPotType::None)
            player.AddCoins(pay.jackPotCoins);
        if (spin->paid < PendingSpin::WinCoins) player.AddCoins(pay.winCoins);
        if (spin->paid < PendingSpin::FreeSpins) {
            if (pay.freeSpinsWon > 0)
                AddOwedFreeSpins(store, {spin->machine, spin->lineBet, spin->lines, pay.freeSpinsWon});
            SetPools(player, pay.pools);
            AddLevels(player, result.LevelHooks(true));
        }
        player.AddLevelProgress(pay.levelProgress);
        AddLevels(player, result.LevelHooks(false));
        paidNow = player.Coins() - before;
        if (wheel) player.AddCoins(wheelCoins);
        store.DeleteKey(PendingSpin::kKey);
    }) && out.saved;
    out.finished = true;
    out.won = SatAdd(spin->won, paidNow);
    Goldrift::Log::Write(fmt::format("Finished the interrupted spin of '{}': {} coins won, {} of them paid now.",
                                     spin->machine, out.won, paidNow));
    if (wheel) {
        out.wheelPaid = true;
        out.wheelWon = SatAdd(out.wheelWon, player.Coins() - before - int64_t{paidNow});
        Goldrift::Log::Write(fmt::format("Paid the fortune wheel it started: {} coins.", out.wheelWon));
    }
}

// A wheel launched and not paid: its drawn prize, or one drawn now when it never turned, paid
// in one step that removes the record.
void PayWheel(SlotPlayer& player, Goldrift::IPrefs& store, const MachineFinder& findMachine, Goldrift::IRandom& random,
              RecallOutcome& out) {
    std::string error;
    const std::optional<PendingWheel> wheel = PendingWheel::Parse(store.GetString(PendingWheel::kKey), error);
    const MachineFile* machine = wheel && findMachine ? findMachine(wheel->machine) : nullptr;
    int coins = 0;
    if (wheel && wheel->sector != PendingWheel::kNotDrawn) {
        coins = wheel->coins;
    } else if (machine && HasWheel(*machine)) {
        coins = DrawWheel(*machine, random);
    } else {
        Goldrift::Log::Write(wheel ? "Dropped the record of a fortune wheel of '" + wheel->machine +
                                         "': the game has no such wheel."
                                   : "Dropped the record of a fortune wheel: it cannot be read (" + error + ").");
        out.saved = player.Atomically([&] { store.DeleteKey(PendingWheel::kKey); }) && out.saved;
        return;
    }
    const int before = player.Coins();
    out.saved = player.Atomically([&] {
        player.AddCoins(coins);
        store.DeleteKey(PendingWheel::kKey);
    }) && out.saved;
    out.wheelPaid = true;
    out.wheelWon = SatAdd(out.wheelWon, player.Coins() - before);
    Goldrift::Log::Write(fmt::format("Paid the fortune wheel left unpaid: {} coins.", player.Coins() - before));
}

// The free spins left: each one drawn by the machine's generator, settled by the game's rules
// at the bet that won them and paid, free spins it wins included, in one step of its own
// that moves the record on.
void PlayFreeSpins(SlotPlayer& player, Goldrift::IPrefs& store, const MachineFinder& findMachine,
                   Goldrift::IRandom& random, RecallOutcome& out) {
    std::string error;
    std::optional<OwedFreeSpins> owed = OwedFreeSpins::Parse(store.GetString(OwedFreeSpins::kKey), error);
    const MachineFile* machine = owed && findMachine ? findMachine(owed->machine) : nullptr;
    std::vector<LineRows> allLines;
    if (machine) {
        allLines = MachineLineRows(*machine);
        error = BetMismatch(owed->lineBet, player.maxLineBet);
        if (error.empty()) error = LineMismatch(owed->lines, allLines.size());
    }
    if (!owed || !machine || !error.empty()) {
        Goldrift::Log::Write(!owed ? "Dropped the record of free spins left: it cannot be read (" + error + ")."
                             : !machine
                                 ? "Dropped the record of free spins left on '" + owed->machine +
                                       "': the game has no such machine."
                                 : "Dropped the record of free spins left on '" + owed->machine + "': " + error + ".");
        out.saved = player.Atomically([&] { store.DeleteKey(OwedFreeSpins::kKey); }) && out.saved;
        return;
    }
    const RecalledRules rules(*machine, allLines, owed->lines);
    RNG rng(RNGType::PlatformRandom, rules.rules.strips, &random);
    const int before = player.Coins();
    int played = 0;
    while (owed->count > 0 && played < kMaxRecalledFreeSpins) {
        rng.Refresh();
        SpinPlayerValues values = PlayerValues(player);
        values.lineBet = owed->lineBet;
        const SpinResult result = rules.Evaluate(rng.GetRandSymbols(), values);
        const SpinPayout& pay = result.payout;
        const int wheelCoins =
            HasWheel(*machine) && result.RaisesHook(kFortuneWheelHook) ? DrawWheel(*machine, random) : 0;
        OwedFreeSpins next = *owed;
        next.count = SatAdd(owed->count - 1, pay.freeSpinsWon);
        const bool saved = player.Atomically([&] {
            if (pay.jackPotPaid != JackPotType::None) player.AddCoins(pay.jackPotCoins);
            player.AddCoins(pay.winCoins);
            player.AddCoins(wheelCoins);
            SetPools(player, pay.pools);
            AddLevels(player, result.LevelHooks(true));
            player.AddLevelProgress(pay.levelProgress);
            AddLevels(player, result.LevelHooks(false));
            WriteFreeSpins(store, next);
        });
        out.saved = saved && out.saved;
        owed = next;
        ++played;
    }
    out.freeSpinsPlayed = played;
    out.freeSpinsWon = player.Coins() - before;
    Goldrift::Log::Write(fmt::format("Played the free spins left on '{}': {} spins, {} coins won{}.", owed->machine,
                                     played, out.freeSpinsWon,
                                     owed->count > 0 ? fmt::format("; {} more at the next start", owed->count) : ""));
}

} // namespace

void AddOwedFreeSpins(Goldrift::IPrefs& store, const OwedFreeSpins& won) {
    OwedFreeSpins owed = won;
    if (const std::optional<OwedFreeSpins> stored = StoredFreeSpins(store))
        owed.count = SatAdd(stored->count, won.count);
    WriteFreeSpins(store, owed);
}

void UseOwedFreeSpin(Goldrift::IPrefs& store) {
    std::optional<OwedFreeSpins> owed = StoredFreeSpins(store);
    if (!owed) return;
    owed->count = std::max(owed->count - 1, 0);
    WriteFreeSpins(store, *owed);
}

std::optional<PendingWheel> StoredWheel(const Goldrift::IPrefs& store) {
    if (!store.HasKey(PendingWheel::kKey)) return std::nullopt;
    std::string error;
    return PendingWheel::Parse(store.GetString(PendingWheel::kKey), error);
}

RecallOutcome FinishPendingSpin(SlotPlayer& player, const MachineFinder& findMachine, Goldrift::IRandom* random) {
    RecallOutcome out;
    Goldrift::IPrefs* store = player.SaveStore();
    // Before the player has loaded its values, a payment would replace the stored coins
    // instead of adding to them: the records wait for the next start.
    if (!store || !player.Loaded()) return out;
    Goldrift::StdRandom ownRandom;
    Goldrift::IRandom& draws = random ? *random : ownRandom;
    // In the order they were left: the spin (whose pay-out may add a wheel or free spins),
    // the wheel it launched, the free spins left.
    if (store->HasKey(PendingSpin::kKey)) {
        out.found = true;
        FinishSpin(player, *store, findMachine, draws, out);
    }
    if (store->HasKey(PendingWheel::kKey)) {
        out.found = true;
        PayWheel(player, *store, findMachine, draws, out);
    }
    if (store->HasKey(OwedFreeSpins::kKey)) {
        out.found = true;
        PlayFreeSpins(player, *store, findMachine, draws, out);
    }
    return out;
}

std::string RecallMessage(int won) { return fmt::format("Your last spin was finished: you won {} coins.", won); }

float RecallMessageTime(const RecallOutcome& recall) {
    const int sentences = int{recall.finished} + int{recall.wheelPaid} + int{recall.freeSpinsPlayed > 0};
    return kNoticeTime + 2.0f * static_cast<float>(std::max(sentences - 1, 0));
}

std::string RecallMessage(const RecallOutcome& recall) {
    std::vector<std::string> told;
    if (recall.finished) told.push_back(RecallMessage(recall.won));
    if (recall.wheelPaid) told.push_back(fmt::format("Your fortune wheel paid {} coins.", recall.wheelWon));
    if (recall.freeSpinsPlayed > 0)
        told.push_back(fmt::format("Your {} free spin{} {} played: {} {} coins.", recall.freeSpinsPlayed,
                                   recall.freeSpinsPlayed == 1 ? "" : "s", recall.freeSpinsPlayed == 1 ? "was" : "were",
                                   recall.freeSpinsPlayed == 1 ? "it won" : "they won", recall.freeSpinsWon));
    return fmt::format("{}", fmt::join(told, " "));
}

void SlotController::RecallPendingSpin() {
    SlotPlayer* player = SPlayer();
    if (!player) return;
    // A session that saves nothing says so before the first spin.
    if (const Goldrift::IPrefs* store = player->SaveStore(); store && !store->NotSavedReason().empty())
        NoteSaved(false);
    const RecallOutcome recall = FinishPendingSpin(*player, findMachine, &engine().Random());
    if (!recall.found) return;
    NoteSaved(recall.saved);
    if (!recall.Tells()) return;
    if (ISlotGui* gui = SGUI())
        gui->ShowMessage("", RecallMessage(recall), RecallMessageTime(recall), nullptr);
    else
        Goldrift::Log::Write(RecallMessage(recall));
}

} // namespace Zorvan
