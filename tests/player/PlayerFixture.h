#pragma once
// A player on a test store, with every change event written down in the order raised.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "player/SlotPlayer.h"
#include "support/TestStore.h"

namespace playertest {

using namespace Zorvan;
using testsupport::RecordingPrefs;

// Floats as the shortest text that reads back the same ("0.5", "99.9").
inline std::string Text(float v) { return fmt::format("{}", v); }

// Listens to every event of `p`, for its whole life, and appends "Name value..." to `log`.
inline void RecordEvents(SlotPlayer& p, std::vector<std::string>& log) {
    auto one = [&log](const char* name) {
        return [&log, name](auto v) { log.push_back(std::string(name) + " " + Text(float(v))); };
    };
    p.ChangeCoinsEvent.AddPermanentListener(one("Coins"));
    p.ChangeLevelProgressEvent.AddPermanentListener(one("Progress"));
    p.ChangeLevelEvent.AddPermanentListener([&log](int level, int reward, bool use) {
        log.push_back("Level " + std::to_string(level) + " " + std::to_string(reward) + (use ? " use" : " nouse"));
    });
    p.ChangeFreeSpinsEvent.AddPermanentListener(one("FreeSpins"));
    p.ChangeAutoSpinsEvent.AddPermanentListener(one("AutoSpins"));
    p.ChangeTotalBetEvent.AddPermanentListener(one("TotalBet"));
    p.ChangeLineBetEvent.AddPermanentListener(one("LineBet"));
    p.ChangeSelectedLinesEvent.AddPermanentListener(one("Lines"));
    p.ChangeMiniJackPotEvent.AddPermanentListener(one("Mini"));
    p.ChangeMaxiJackPotEvent.AddPermanentListener(one("Maxi"));
    p.ChangeMegaJackPotEvent.AddPermanentListener(one("Mega"));
}

using Log = std::vector<std::string>;

// A player on the real store in a temporary folder; `store` records the writes it is given.
class PlayerFixture : public ::testing::Test {
protected:
    PlayerFixture() {
        settings.saveData = true;
        Reopen();
    }

    // Opens the store file again, as a new run of the game does.
    void Reopen() {
        store.reset();
        backing.reset();
        backing = Goldrift::OpenSqlitePrefs(dir.File("prefs.db"));
        store = std::make_unique<RecordingPrefs>(*backing);
    }

    // A started player on the store, its events recorded from before the start.
    std::unique_ptr<SlotPlayer> StartPlayer() {
        auto p = std::make_unique<SlotPlayer>(store.get(), settings);
        RecordEvents(*p, events);
        p->Start();
        return p;
    }
    void Forget() {
        events.clear();
        store->writes.clear();
    }

    testsupport::TempDir dir;
    std::unique_ptr<Goldrift::IPrefs> backing;
    std::unique_ptr<RecordingPrefs> store;
    SlotPlayerSettings settings;
    Log events;
};

} // namespace playertest
