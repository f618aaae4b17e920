#pragma once
// Finishing what an earlier run charged or won and did not pay in full (docs/recall.md): the
// interrupted spin, the fortune wheel it launched, and the free spins left to play. The spin
// controller does it when a machine scene starts; any other first screen (the lobby) can do
// the same before the player sees the balance, and show RecallMessage.
#include <functional>
#include <string>
#include <string_view>

#include "engine/machine/MachineFile.h"
#include "slot/PendingSpin.h"

namespace Goldrift {
class IPrefs;
class IRandom;
} // namespace Goldrift

namespace Zorvan {

class SlotPlayer;

// The game's machines by name; null for a name the game does not have.
using MachineFinder = std::function<const MachineFile*(std::string_view name)>;

// The most free spins one start plays out; any beyond (a machine whose free spins win more
// free spins again and again) stay in the record for the next start.
inline constexpr int kMaxRecalledFreeSpins = 1000;

struct RecallOutcome {
    bool found = false;      // the store held a record
    bool finished = false;   // an interrupted spin of a machine of the game, now paid (else dropped)
    int won = 0;             // the coins that whole spin won, when finished
    bool wheelPaid = false;  // a fortune wheel left unpaid was paid now
    int wheelWon = 0;        // its prize
    int freeSpinsPlayed = 0; // free spins played out now
    int freeSpinsWon = 0;    // the coins they won, with the prizes of the wheels they started
    bool saved = true;       // every step that paid or dropped a record reached the store

    // Something was paid that the player is told about.
    bool Tells() const { return finished || wheelPaid || freeSpinsPlayed > 0; }
};

// Pays what the recorded spin still owes, pays a wheel left unpaid, and plays out the free
// spins left, each in durable steps of the player's store that remove or move on their
// records; a record that cannot be read or finished is dropped with a log line. Free spins
// and wheels not yet drawn are drawn from `random` (a source of its own when null). Does
// nothing before the player has loaded its values (SlotPlayer::Loaded).
RecallOutcome FinishPendingSpin(SlotPlayer& player, const MachineFinder& findMachine,
                                Goldrift::IRandom* random = nullptr);
// "Your last spin was finished: you won N coins."
std::string RecallMessage(int won);
// The sentences for what `recall` paid, in one message, and how long it shows: 4 s, and 2 s
// more for each further sentence.
std::string RecallMessage(const RecallOutcome& recall);
float RecallMessageTime(const RecallOutcome& recall);

// The records' changes made inside a durable step of `store`, by the spin controller and the
// wheel's launcher.
// Free spins won: added to those owed, at the bet and lines of the spin that won them.
void AddOwedFreeSpins(Goldrift::IPrefs& store, const OwedFreeSpins& won);
// One free spin charged: one fewer owed (none below 0; nothing without a record).
void UseOwedFreeSpin(Goldrift::IPrefs& store);
// The wheel record as stored, or nullopt when there is none or it cannot be read.
std::optional<PendingWheel> StoredWheel(const Goldrift::IPrefs& store);

} // namespace Zorvan
