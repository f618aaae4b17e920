#pragma once
// A player on a test store, with every change event written down in the order raised.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "player/SlotPlayer.h"
#include "support/RecordingPrefs.h"

namespace playertest {

using namespace Zorvan;
using testsupport::RecordingPrefs;

// Subscribes to every event of `p` and appends "Name value..." to `log`.
inline void RecordEvents(SlotPlayer& p, std::vector<std::string>& log) {
    auto one = [&log](const char* name) {
        return [&log, name](auto v) { log.push_back(std::string(name) + " " + RecordingPrefs::FloatText(float(v))); };
    };
    p.ChangeCoinsEvent.AddListener(one("Coins"));
    p.ChangeLevelProgressEvent.AddListener(one("Progress"));
    p.ChangeLevelEvent.AddListener([&log](int level, int reward, bool use) {
        log.push_back("Level " + std::to_string(level) + " " + std::to_string(reward) + (use ? " use" : " nouse"));
    });
    p.ChangeFreeSpinsEvent.AddListener(one("FreeSpins"));
    p.ChangeAutoSpinsEvent.AddListener(one("AutoSpins"));
    p.ChangeTotalBetEvent.AddListener(one("TotalBet"));
    p.ChangeLineBetEvent.AddListener(one("LineBet"));
    p.ChangeSelectedLinesEvent.AddListener(one("Lines"));
    p.ChangeMiniJackPotEvent.AddListener(one("Mini"));
    p.ChangeMaxiJackPotEvent.AddListener(one("Maxi"));
    p.ChangeMegaJackPotEvent.AddListener(one("Mega"));
}

using Log = std::vector<std::string>;

class PlayerFixture : public ::testing::Test {
protected:
    PlayerFixture() : store(backing) { settings.saveData = true; }

    // A started player on the shared store, its events recorded from before the start.
    std::unique_ptr<SlotPlayer> StartPlayer() {
        auto p = std::make_unique<SlotPlayer>(&store, settings);
        RecordEvents(*p, events);
        p->Start();
        return p;
    }
    void Forget() {
        events.clear();
        store.writes.clear();
    }

    testsupport::MemoryPrefs backing;
    RecordingPrefs store;
    SlotPlayerSettings settings;
    Log events;
};

} // namespace playertest
