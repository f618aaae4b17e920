#pragma once
// The fortune wheel of a machine as data: its prize sectors and WheelController's settings.
#include <algorithm>
#include <vector>

#include "engine/machine/Settings.h"

namespace ZorvanFW {

enum class LampsFlash { Random = 0, All = 1, Sequence = 2, NoneEnabled = 3, NoneDisabled = 4 };

// The bounds of the wheel's settings, for the data file's record and the wheel component
// alike (both carry the fields by these names): `sectorCount` bounds the test sector.
template <class W> void ClampWheel(W& w, int sectorCount) {
    w.inRotTime = std::clamp(w.inRotTime, 0.0f, 1.0f);
    w.inRotAngle = std::clamp(w.inRotAngle, 0.0f, 10.0f);
    w.mainRotTime = std::max(w.mainRotTime, 0.1f);
    w.outRotTime = std::clamp(w.outRotTime, 0.0f, 1.0f);
    w.outRotAngle = std::clamp(w.outRotAngle, 0.0f, 10.0f);
    w.spinStartDelay = std::max(w.spinStartDelay, 0.0f);
    w.spinSpeedMultiplier = std::max(w.spinSpeedMultiplier, 1);
    w.lightBlinkCount = std::max(w.lightBlinkCount, 0);
    w.simPos = std::clamp(w.simPos, 0, std::max(0, sectorCount - 1));
}

// One prize field of the wheel (a Sector's data).
struct SectorData {
    int coins = 0;
    bool bigWin = false;
    float destroyTime = 3.0f; // lifetime of the hit effect objects

    void Validate() { coins = std::max(coins, 0); }
};

struct WheelSettings {
    float inRotTime = 0.2f;
    float inRotAngle = 5.0f;
    float mainRotTime = 1.0f;
    Zorvan::EaseAnimValue mainRotEase = Zorvan::kEaseLinear;
    float outRotTime = 0.2f;
    float outRotAngle = 5.0f;
    float spinStartDelay = 0.0f;
    int spinSpeedMultiplier = 1;
    LampsFlash lampsFlashAtStart = LampsFlash::Random;
    LampsFlash lampsFlashDuringSpin = LampsFlash::Sequence;
    LampsFlash lampsFlashEnd = LampsFlash::All;
    int lightBlinkCount = 4;
    int arrowBlinkCount = 2;
    bool simulate = false;
    int simPos = 0;
    bool debug = false;
    std::vector<SectorData> sectors; // clockwise from the top

    void Validate();
};

inline void WheelSettings::Validate() {
    ClampWheel(*this, static_cast<int>(sectors.size()));
    for (auto& s : sectors) s.Validate();
}

} // namespace ZorvanFW
