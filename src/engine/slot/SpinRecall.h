#pragma once
// Finishing a spin that an earlier run charged and did not pay in full (docs/recall.md). The
// spin controller does it when a machine scene starts; any other first screen (the lobby)
// can do the same before the player sees the balance, and show RecallMessage.
#include <functional>
#include <string>
#include <string_view>

#include "engine/machine/MachineFile.h"

namespace Zorvan {

class SlotPlayer;

// The game's machines by name; null for a name the game does not have.
using MachineFinder = std::function<const MachineFile*(std::string_view name)>;

struct RecallOutcome {
    bool found = false;    // the store held a record
    bool finished = false; // it was a spin of a machine of the game, now paid (else dropped)
    int won = 0;           // the coins the whole spin won, when finished
    bool saved = true;     // the step that paid or dropped it reached the store
};

// Pays what the recorded spin still owes and removes the record, in one durable step of the
// player's store; a record that cannot be read or finished is dropped with a log line.
// Does nothing before the player has loaded its values (SlotPlayer::Loaded).
RecallOutcome FinishPendingSpin(SlotPlayer& player, const MachineFinder& findMachine);
// "Your last spin was finished: you won N coins."
std::string RecallMessage(int won);

} // namespace Zorvan
