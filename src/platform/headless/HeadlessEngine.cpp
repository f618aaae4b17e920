/*
 * Builds an engine from a seeded random source and a hand-driven wall clock, so runs do not depend
 * on the machine's time. RunSeconds turns a duration into a frame count for RunFrames, which steps
 * the engine and, if asked, moves the wall clock along behind the frames.
 */
#include "platform/headless/HeadlessEngine.h"

#include <cmath>

namespace Goldrift {
namespace {

EngineServices MakeServices(HeadlessOptions& options) {
    EngineServices s;
    s.prefs = std::move(options.prefs);
    s.random = std::make_unique<StdRandom>(options.seed);
    s.wallClock = std::make_unique<ManualWallClock>(options.startTime ? *options.startTime
                                                                      : *MakeLocalTime(2026, 1, 1, 12, 0, 0));
    return s;
}

} // namespace

// The services were made just above with these exact types.
HeadlessEngine::HeadlessEngine(HeadlessOptions options)
    : Engine(MakeServices(options)),
      manualClock_(static_cast<ManualWallClock*>(&WallClock())),
      seededRandom_(static_cast<StdRandom*>(&Random())),
      followFrames_(options.wallClockFollowsFrames) {}

void HeadlessEngine::RunFrames(int frames, float dt) {
    for (int i = 0; i < frames; ++i) {
        Step(dt);
        if (!followFrames_) continue;
        pendingWallSeconds_ += dt;
        // The clock moves by whole seconds, with the fraction carried over, also between calls: at
        // 0.25 s a frame it advances on every fourth one.
        if (pendingWallSeconds_ >= 1.0) {
            double whole = std::floor(pendingWallSeconds_);
            manualClock_->Advance(std::chrono::seconds(static_cast<long long>(whole)));
            pendingWallSeconds_ -= whole;
        }
    }
}

void HeadlessEngine::RunSeconds(double seconds, float dt) {
    if (dt <= 0.0f || seconds <= 0.0) return;
    // The tolerance keeps 1 s at 1/60 s steps to exactly 60 frames.
    RunFrames(static_cast<int>(std::ceil(seconds / dt - 1e-6)), dt);
}

} // namespace Goldrift
