/*
 * Puts a recording's seed and start time into the engine's services, and turns the player's state
 * into one line of text and a short hash, so that two runs can be compared by their end state.
 */
#include "app/Recorded.h"

#include <fmt/format.h>

#include "player/SlotPlayer.h"

namespace Goldrift::App {

ManualWallClock& UseRecordedServices(EngineServices& services, const Recording& recording) {
    services.random = std::make_unique<StdRandom>(recording.seed);
    auto clock = std::make_unique<ManualWallClock>(recording.clockStart);
    // The reference is taken before the move because `clock` is null afterwards; it stays valid
    // only as long as `services.wallClock` keeps this object.
    ManualWallClock& kept = *clock;
    services.wallClock = std::move(clock);
    return kept;
}

std::string PlayerStateText(Engine& engine) {
    using Zorvan::SlotPlayer;
    // Floats print as the shortest text that reads back the same: one value, one text.
    if (const SlotPlayer* p = SlotPlayer::Instance(engine)) {
        const Zorvan::JackPotPools pools = p->JackPots();
        return fmt::format("coins={} level={} progress={} mini={} maxi={} mega={} freeSpins={}", p->Coins(), p->Level(),
                           p->LevelProgress(), pools.mini, pools.maxi, pools.mega, p->FreeSpins());
    }
    if (!engine.HasPrefs()) return "no player";
    IPrefs& s = engine.Prefs();
    const Zorvan::JackPotPools pools = SlotPlayer::StoredJackPots(s, -1);
    return fmt::format("coins={} level={} progress={} mini={} maxi={} mega={} freeSpins=0",
                       s.GetInt(SlotPlayer::saveCoinsKey, -1), s.GetInt(SlotPlayer::saveLevelKey, -1),
                       s.GetFloat(SlotPlayer::saveLevelProgressKey, -1.0f), pools.mini, pools.maxi, pools.mega);
}

std::string StateHash(std::string_view text) {
    uint64_t h = 14695981039346656037ull;
    // Bytes are read as unsigned: a negative char would be sign-extended and flip the high bits of
    // the hash too.
    for (unsigned char c : text) {
        h ^= c;
        h *= 1099511628211ull;
    }
    return fmt::format("{:016x}", h);
}

} // namespace Goldrift::App
