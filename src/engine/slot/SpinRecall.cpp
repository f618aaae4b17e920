// The spin controller's pending-spin record: written with the charge, moved on with each
// payment, and, when a run ended in the middle of a spin, finished at the next start.
#include <algorithm>
#include <climits>
#include <cstdint>
#include <string>

#include <fmt/format.h>

#include "engine/machine/MachineLines.h"
#include "engine/payout/FastEval.h"
#include "engine/rules/SpinRules.h"
#include "engine/slot/PlayerMoney.h"
#include "engine/slot/SlotController.h"
#include "engine/slot/SpinRecall.h"
#include "platform/Log.h"
#include "player/SlotPlayer.h"

namespace Zorvan {

namespace {

// Carries a charged spin to its end even when the run breaks off. Each payment goes through
// PayStep, which changes the player and, while recording is on, rewrites the record within one
// Atomically call, so the stored stage and the stored money move together. At the next start
// RecallPendingSpin calls FinishPendingSpin, which checks the record against the machine,
// evaluates the recorded stops again and pays the stages not yet marked. The results of these
// saves go through NoteSaved, which tells the player when saving begins to fail.
constexpr const char* kStoreFailingMessage =
    "Your game cannot be saved right now: the disk is full or the save file cannot be written. "
    "Play on: it is saved again as soon as it can be.";
constexpr float kNoticeTime = 4.0f;

// Why `spin` cannot be a spin of `machine`; empty when it can.
std::string Mismatch(const PendingSpin& spin, const MachineFile& machine, size_t lineCount) {
    // The sizes must agree first, because the loop below indexes the machine's reels with the
    // spin's own index.
    if (spin.stops.size() != machine.reels.size())
        return fmt::format("{} stops for {} reels", spin.stops.size(), machine.reels.size());
    for (size_t i = 0; i < spin.stops.size(); ++i)
        if (spin.stops[i] >= static_cast<int>(machine.reels[i].symbOrder->size()))
            return fmt::format("stop {} is off reel {}", spin.stops[i], i + 1);
    // Line numbers count from 1, so the last one equals lineCount: with 20 lines, 20 passes and 21
    // is refused.
    for (int line : spin.lines)
        if (line > static_cast<int>(lineCount)) return fmt::format("line {} does not exist", line);
    return {};
}

} // namespace

// Gives one stop per reel group, in group order. A simulated reel uses its fixed simPos instead of
// the draw, and a reel beyond the end of the draws gets stop 0, so the result has the size
// Mismatch later compares with the machine's reels.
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

// Does nothing unless a record is being kept and the player has a store. kDone deletes the record
// and ends the recording, so later calls write nothing until recording_ is set again.
void SlotController::WritePending(int paid) {
    Goldrift::IPrefs* store = recording_ && SPlayer() ? SPlayer()->SaveStore() : nullptr;
    if (!store) return;
    if (paid == kDone) {
        store->DeleteKey(PendingSpin::kKey);
        recording_ = false;
        return;
    }
    pending_.paid = paid;
    store->SetString(PendingSpin::kKey, pending_.ToText());
}

// Runs one payment and advances the record with it. `changes` must run inside the Atomically call:
// if the money and the stage were stored apart, a run ending between them would pay the step twice
// or lose it. A player must exist, as the pointer is not tested here.
void SlotController::PayStep(int paid, const std::function<void()>& changes) {
    SlotPlayer& player = *SPlayer();
    const int before = player.Coins();
    NoteSaved(player.Atomically([&] {
        changes();
        // The win grows by what the step did to the balance: with 100 won so far and coins going
        // from 1000 to 1250, it becomes 350. The sum is made in 64 bits and then held between 0
        // and INT_MAX, so it cannot wrap.
        pending_.won =
            static_cast<int>(std::clamp<int64_t>(int64_t{pending_.won} + player.Coins() - before, 0, INT_MAX));
        WritePending(paid);
    }));
}

// Warns only on the change from saving to failing, so a row of failed saves shows one message. A
// successful save clears the flag, and the next failure warns again.
void SlotController::NoteSaved(bool saved) {
    if (!saved && !storeFailing_) {
        Goldrift::Log::Warning("The game cannot be saved for now; it goes on and saves again when it can.");
        if (ISlotGui* gui = SGUI()) gui->ShowMessage("", kStoreFailingMessage, kNoticeTime, nullptr);
    }
    storeFailing_ = !saved;
}

RecallOutcome FinishPendingSpin(SlotPlayer& player, const MachineFinder& findMachine) {
    RecallOutcome out;
    Goldrift::IPrefs* store = player.SaveStore();
    // Before the player has loaded its values, a payment would replace the stored coins
    // instead of adding to them: the record waits for the next start.
    if (!store || !player.Loaded() || !store->HasKey(PendingSpin::kKey)) return out;
    out.found = true;

    std::string error;
    const std::optional<PendingSpin> spin = PendingSpin::Parse(store->GetString(PendingSpin::kKey), error);
    // An empty findMachine gives no machine, as calling an empty std::function would throw. The
    // record is then dropped like one for an unknown name.
    const MachineFile* machine = spin && findMachine ? findMachine(spin->machine) : nullptr;
    std::vector<LineRows> allLines;
    if (machine) {
        allLines = MachineLineRows(*machine);
        // Replaces the parse error, which matters only when there is no spin; an empty result lets
        // the spin be finished.
        error = Mismatch(*spin, *machine, allLines.size());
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
        // A record that cannot be finished is deleted, or each later start would meet it again.
        // `finished` stays false while `saved` tells whether the deletion was stored.
        out.saved = player.Atomically([&] { store->DeleteKey(PendingSpin::kKey); });
        return out;
    }

    // The stops evaluated by the game's own rules, on the recorded machine, lines and bet.
    EvalSetup setup = EvalSetup::FromMachine(*machine);
    setup.settings.Validate();
    setup.lines.clear();
    for (int line : spin->lines) setup.lines.push_back(allLines[static_cast<size_t>(line - 1)]);
    PlainEvaluator evaluator(setup);
    const SpinWin win = evaluator.Evaluate(spin->stops);
    SpinPlayerValues values = PlayerValues(player);
    // The other values are the player's present ones, but the bet must be the one the spin was
    // charged for, as the player's current bet may differ.
    values.lineBet = spin->lineBet;
    // What was paid already is in the player's values: a jackpot paid has emptied its pool,
    // so settling again from them leaves only what is still owed.
    const SpinPayout pay = SettleSpin(win, values, setup.settings);
    const int before = player.Coins();
    // Pays the rest and deletes the record in one step, so a stored payment cannot be repeated at
    // another start. Each test skips a stage the record has reached: with `paid` at WinCoins,
    // winCoins is not added again. Level progress has no test and is added whenever a record is
    // finished.
    out.saved = player.Atomically([&] {
        if (spin->paid < PendingSpin::JackPot && pay.jackPotPaid != JackPotType::None)
            player.AddCoins(pay.jackPotCoins);
        if (spin->paid < PendingSpin::WinCoins) player.AddCoins(pay.winCoins);
        if (spin->paid < PendingSpin::FreeSpins) {
            player.AddFreeSpins(pay.freeSpinsWon);
            SetPools(player, pay.pools);
        }
        player.AddLevelProgress(pay.levelProgress);
        store->DeleteKey(PendingSpin::kKey);
    });
    out.finished = true;
    // Adds the coins paid before the interruption to those paid now: a recorded win of 300 and a
    // balance going from 1000 to 1200 give 500, of which the log reports 200 as paid now.
    out.won = static_cast<int>(std::clamp<int64_t>(int64_t{spin->won} + player.Coins() - before, 0, INT_MAX));
    Goldrift::Log::Write(fmt::format("Finished the interrupted spin of '{}': {} coins won, {} of them paid now.",
                                     spin->machine, out.won, player.Coins() - before));
    return out;
}

std::string RecallMessage(int won) { return fmt::format("Your last spin was finished: you won {} coins.", won); }

// Leaves before NoteSaved when no record was found: `saved` is true by default, and passing it on
// would clear the failing state though nothing was stored. A dropped record reports its save but
// shows no win message.
void SlotController::RecallPendingSpin() {
    SlotPlayer* player = SPlayer();
    if (!player) return;
    const RecallOutcome recall = FinishPendingSpin(*player, findMachine);
    if (!recall.found) return;
    NoteSaved(recall.saved);
    if (!recall.finished) return;
    if (ISlotGui* gui = SGUI())
        gui->ShowMessage("", RecallMessage(recall.won), kNoticeTime, nullptr);
    else
        Goldrift::Log::Write(RecallMessage(recall.won));
}

} // namespace Zorvan
