#pragma once
// What a recorded session and its replay share: a throwaway store, the seeded random source
// and a wall clock that follows the frames, and the player's state at the end.
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "platform/Engine.h"
#include "platform/host/InputRecording.h"

namespace Goldrift::App {

// A private folder for a throwaway preference store, removed with everything in it.
class TempPrefs {
public:
    explicit TempPrefs(const char* what = "goldrift-shot") {
        std::string pattern = (std::filesystem::temp_directory_path() / (std::string(what) + "-XXXXXX")).string();
        if (mkdtemp(pattern.data())) dir_ = pattern;
    }
    ~TempPrefs() {
        std::error_code ec;
        if (!dir_.empty()) std::filesystem::remove_all(dir_, ec);
    }
    TempPrefs(const TempPrefs&) = delete;
    TempPrefs& operator=(const TempPrefs&) = delete;
    // Empty when no folder could be made: the store then keeps its values in memory.
    std::string Path() const { return dir_.empty() ? std::string() : dir_ + "/prefs.db"; }

private:
    std::string dir_;
};

// Sets the random source to the recording's seed and the wall clock to one that starts at
// its clock line; returns that clock, which SyncClock moves on after every frame.
ManualWallClock& UseRecordedServices(EngineServices& services, const Recording& recording);
inline void SyncClock(ManualWallClock& clock, const Recording& recording, int64_t framesDone) {
    clock.SetPrecise(recording.ClockAt(framesDone));
}

// "coins=N level=N progress=X mini=N maxi=N mega=N freeSpins=N": the player in the scene,
// or the store's values when no scene has a player.
std::string PlayerStateText(Engine& engine);
// 64-bit FNV-1a of `text`, as 16 hex digits.
std::string StateHash(std::string_view text);

} // namespace Goldrift::App
