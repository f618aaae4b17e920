#pragma once
// The fortune wheel of a machine as data: its prize sectors and WheelController's settings.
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

    void Validate() {
        inRotTime = std::clamp(inRotTime, 0.0f, 1.0f);
        inRotAngle = std::clamp(inRotAngle, 0.0f, 10.0f);
        mainRotTime = std::max(mainRotTime, 0.1f);
        outRotTime = std::clamp(outRotTime, 0.0f, 1.0f);
        outRotAngle = std::clamp(outRotAngle, 0.0f, 10.0f);
        spinStartDelay = std::max(spinStartDelay, 0.0f);
        spinSpeedMultiplier = std::max(spinSpeedMultiplier, 1);
        lightBlinkCount = std::max(lightBlinkCount, 0);
        simPos = std::clamp(simPos, 0, std::max(0, static_cast<int>(sectors.size()) - 1));
        for (auto& s : sectors) s.Validate();
    }
};

} // namespace ZorvanFW
