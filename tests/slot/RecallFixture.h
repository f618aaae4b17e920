#pragma once
// A game that runs on a store file and is dropped at any moment, as a kill drops it, then
// started again on the same file: the test machine's scene with a recording HUD, windows
// and sound, what the store holds of the player, and a random source that gives the draws
// a test chooses.
#include <gmock/gmock.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <fmt/ranges.h>

#include "platform/Log.h"
#include "platform/Random.h"
#include "slot/PendingSpin.h"
#include "slot/SpinRecall.h"
#include "support/TestMachine.h"

namespace machinetest {

// What the store holds of the player.
struct Stored {
    int coins = 0, level = 0;
    float progress = 0;
    int mini = 0, maxi = 0, mega = 0;
    bool pending = false;
    int owedFreeSpins = 0; // free spins left to play, by their record
    bool wheel = false;    // a fortune wheel owed
    bool operator==(const Stored&) const = default;
};

inline void PrintTo(const Stored& s, std::ostream* os) {
    *os << fmt::format("coins {} level {} progress {} pools {}/{}/{}{} owed free spins {}", s.coins, s.level,
                       s.progress, s.mini, s.maxi, s.mega, s.pending ? " pending" : "", s.owedFreeSpins);
    if (s.wheel) *os << " wheel owed";
}

inline Stored ReadStore(const std::string& file) {
    auto prefs = Goldrift::OpenSqlitePrefs(file);
    std::string error;
    const auto owed = OwedFreeSpins::Parse(prefs->GetString(OwedFreeSpins::kKey), error);
    return {prefs->GetInt("zv_slot_coins"),
            prefs->GetInt("zv_slot_level"),
            prefs->GetFloat("zv_slot_level_progress"),
            prefs->GetInt("zv_slot_minijackpot"),
            prefs->GetInt("zv_slot_maxijackpot"),
            prefs->GetInt("zv_slot_megajackpot"),
            prefs->HasKey(PendingSpin::kKey),
            owed ? owed->count : 0,
            prefs->HasKey(PendingWheel::kKey)};
}

// The recording parts, with banners that stay open as a player's unattended screen keeps them.
class HoldingParts : public RecordingParts {
public:
    bool hold = false;
    void ShowMessageBigWin(const std::string& caption, const std::string& message, HookCallback done) override {
        RecordingParts::ShowMessageBigWin(caption, message, std::move(done));
        popUpOpen = hold;
    }
};

// One run of the game on a store file: the test machine's scene with a recording HUD,
// windows and sound.
struct GameRun {
    // `more` adds to the scene before its first frame (the wheel's launcher, say).
    GameRun(const std::string& file, const SlotPlayerSettings& settings, const MachineFile& machine,
            const std::function<void(GameRun&)>& more = {}) {
        Goldrift::HeadlessOptions options;
        options.prefs = Goldrift::OpenSqlitePrefs(file);
        engine = std::make_unique<HeadlessEngine>(std::move(options));
        scene = BuildMachineScene(*engine, machine, settings);
        parts = &engine->CreateObject("Parts").AddComponent<HoldingParts>();
        c().menuController = parts;
        c().guiController = parts;
        c().soundController = parts;
        if (more) more(*this);
        engine->RunFrames(1);
    }
    SlotController& c() { return *scene.controller; }
    SlotPlayer& player() { return *SlotPlayer::Instance(*engine); }
    bool RunUntil(const std::function<bool()>& done, double seconds = 60.0) {
        for (double t = 0; t < seconds; t += HeadlessEngine::kFrameStep) {
            if (done()) return true;
            engine->RunFrames(1);
        }
        return done();
    }

    std::unique_ptr<HeadlessEngine> engine;
    Zorvan::MachineScene scene;
    HoldingParts* parts = nullptr;
};

// Gives the values of `draws` in turn, the last one again and again, each brought into range.
class ScriptedRandom final : public Goldrift::IRandom {
public:
    explicit ScriptedRandom(std::vector<int> draws) : draws_(std::move(draws)) {}
    int Range(int lo, int hiExclusive) override {
        const int v = draws_.empty() ? lo : draws_[std::min(next_++, draws_.size() - 1)];
        return std::clamp(v, lo, std::max(lo, hiExclusive - 1));
    }
    float Range(float lo, float) override { return lo; }

private:
    std::vector<int> draws_;
    size_t next_ = 0;
};

} // namespace machinetest
