#pragma once
// The engine without window or sound card: a seeded random source, a manual wall clock and
// a fixed frame step. Tests and the command-line tools drive it frame by frame.
#include <cstdint>
#include <memory>
#include <optional>

#include "platform/Engine.h"

namespace Goldrift {

struct HeadlessOptions {
    uint64_t seed = 1;
    // The preference store; without one, Prefs() is unavailable until SetPrefs.
    std::unique_ptr<IPrefs> prefs = nullptr;
    // The wall clock's start (01/01/2026 12:00:00 when unset).
    std::optional<LocalTime> startTime = std::nullopt;
    // Advance the wall clock with the frames, by whole seconds of real frame time.
    bool wallClockFollowsFrames = true;
};

class HeadlessEngine : public Engine {
public:
    static constexpr float kFrameStep = 1.0f / 60.0f;

    explicit HeadlessEngine(HeadlessOptions options = {});

    // Runs `frames` frames of `dt` seconds each.
    void RunFrames(int frames, float dt = kFrameStep);
    // Runs as many frames of `dt` as `seconds` takes (the last one may end a little later).
    void RunSeconds(double seconds, float dt = kFrameStep);

    ManualWallClock& ManualClock() { return *manualClock_; }
    StdRandom& SeededRandom() { return *seededRandom_; }

private:
    ManualWallClock* manualClock_;
    StdRandom* seededRandom_;
    bool followFrames_;
    double pendingWallSeconds_ = 0.0;
};

} // namespace Goldrift
