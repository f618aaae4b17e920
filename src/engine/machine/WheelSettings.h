#pragma once
// The fortune wheel of a machine as data: WheelController's settings and the prize sectors.
#include <algorithm>
#include <vector>

#include "engine/machine/Settings.h"

namespace ZorvanFW {

enum class LampsFlash { Random = 0, All = 1, Sequence = 2, NoneEnabled = 3, NoneDisabled = 4 };

// One prize field of the wheel (a Sector's data).
struct SectorData {
    int coins = 0;
    bool bigWin = false;
    float destroyTime = 3.0f; // lifetime of the hit effect objects

    void Validate() { coins = std::max(coins, 0); }
};

// WheelController's settings (the component derives from them, as the machine's other
// components derive from theirs in Settings.h).
struct WheelControllerSettings {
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

    // The bounds the wheel holds; `sectorCount` bounds the test sector.
    void Validate(int sectorCount) {
        inRotTime = std::clamp(inRotTime, 0.0f, 1.0f);
        inRotAngle = std::clamp(inRotAngle, 0.0f, 10.0f);
        mainRotTime = std::max(mainRotTime, 0.1f);
        outRotTime = std::clamp(outRotTime, 0.0f, 1.0f);
        outRotAngle = std::clamp(outRotAngle, 0.0f, 10.0f);
        spinStartDelay = std::max(spinStartDelay, 0.0f);
        spinSpeedMultiplier = std::max(spinSpeedMultiplier, 1);
        lightBlinkCount = std::max(lightBlinkCount, 0);
        simPos = std::clamp(simPos, 0, std::max(0, sectorCount - 1));
    }
};

// A machine file's wheel: the controller's settings and the prize sectors of its template.
struct WheelSettings : WheelControllerSettings {
    std::vector<SectorData> sectors; // clockwise from the top

    void Validate() {
        WheelControllerSettings::Validate(static_cast<int>(sectors.size()));
        for (auto& s : sectors) s.Validate();
    }
};

} // namespace ZorvanFW
