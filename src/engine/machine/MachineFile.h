#pragma once
// Everything a machine file (data/machines/NAME.json) and the game file (data/game.json)
// hold, once loaded and checked.
#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/machine/GameSettings.h"
#include "engine/machine/MachineDef.h"
#include "engine/machine/Settings.h"
#include "engine/machine/WheelSettings.h"

namespace Zorvan {

// One reel: its strip, its window points and its SlotGroupBehavior settings.
struct MachineReel : SlotGroupSettings {
    std::shared_ptr<std::vector<int>> symbOrder = std::make_shared<std::vector<int>>();
    int rows = 0; // window points, counted from the top
};

// A feature's odds as `goldrift tune` keeps them: from 1 in `from` to 1 in `to` spins.
struct OddsBand {
    double from = 0;
    double to = 0;
};

// The bands the tuner keeps each feature's trigger odds in; a feature without a band keeps
// its odds within 30% of the machine's own.
struct FeatureOddsBands {
    std::optional<OddsBand> wheel, freeSpins, mini, maxi, mega;
};

struct MachineFile {
    std::string name;
    std::string layout; // "ROWSxREELS": "3x3", "3x5" or "4x5"
    int rows = 0;       // from the layout
    int reelsCount = 0; // from the layout
    SlotMachineDef def; // symbols, pay tables, wild, scatter, jackpot symbol; full table built
    std::vector<MachineReel> reels;
    // Authored pay lines: lines[k] is line k + 1, entry i the window point of reel i
    // (1 = top, 0 = none). Ignored when createAllPossibleLines is on.
    std::vector<std::vector<int>> lines;
    // Hand-shaped paths: lineHandles[k] the handles of line k + 1 as (reel, row) in window
    // units (1 the first reel or the top row; fractions between and beyond), empty when
    // the line has none. As long as `lines` once loaded.
    std::vector<std::vector<std::array<float, 2>>> lineHandles;
    bool createAllPossibleLines = false;
    SlotControllerSettings controller;
    LinesControllerSettings linesController;
    std::optional<ZorvanFW::WheelSettings> wheel;
    FeatureOddsBands featureOdds; // read by the tuner only

    std::string file;    // the file as given
    std::string dataDir; // the data folder its paths are relative to

    // The strips for the random generator, in reel order (sharing the reels' strips).
    std::vector<ReelData> ReelsData() const;
};

struct GameFile {
    std::string title;
    std::vector<std::string> machines; // machines[k] is scene k + 1; paths in the data folder
    SlotPlayerSettings player;
    LobbySettings lobby;
    FreeCoinSettings freeCoins;
    SoundSettings sound;
    LinkSettings links;
    PurchaserSettings store;
    AdSettings ads;

    std::string file;
    std::string dataDir;
};

} // namespace Zorvan
