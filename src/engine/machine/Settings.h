#pragma once
// Scene settings of the machine's components, as plain structs named after the component
// that owns them (the component derives from its struct). Defaults are the components'
// constructor defaults; Validate applies the bounds a component enforces when its
// configuration is edited.
#include <algorithm>
#include <array>
#include <string_view>

#include "engine/machine/MachineDef.h"

namespace Zorvan {

// An easing curve by its EaseAnim number (0 EaseLinear ... 30 EaseInOutBounce). Kept as the
// number, which is what scene data stores, so settings do not depend on the tween engine.
using EaseAnimValue = int;
inline constexpr std::array<std::string_view, 31> kEaseAnimNames{
    "EaseLinear",     "EaseInSine",    "EaseOutSine",    "EaseInOutSine",    "EaseInQuad",   "EaseOutQuad",
    "EaseInOutQuad",  "EaseInCubic",   "EaseOutCubic",   "EaseInOutCubic",   "EaseInQuart",  "EaseOutQuart",
    "EaseInOutQuart", "EaseInQuint",   "EaseOutQuint",   "EaseInOutQuint",   "EaseInExpo",   "EaseOutExpo",
    "EaseInOutExpo",  "EaseInCirc",    "EaseOutCirc",    "EaseInOutCirc",    "EaseInBack",   "EaseOutBack",
    "EaseInOutBack",  "EaseInElastic", "EaseOutElastic", "EaseInOutElastic", "EaseInBounce", "EaseOutBounce",
    "EaseInOutBounce"};
inline constexpr EaseAnimValue kEaseLinear = 0;
inline constexpr EaseAnimValue kEaseOutBack = 23;
inline constexpr EaseAnimValue kEaseInElastic = 25;

// SlotController's settings beside the machine definition (rotation, win show, bets,
// jackpots, level progress).
struct SlotControllerSettings {
    int slotTilesCount = 30;
    EaseAnimValue inRotType = kEaseLinear;
    EaseAnimValue outRotType = kEaseLinear;
    EaseAnimValue mainRotateType = kEaseLinear;
    float inRotTime = 0.3f;
    float inRotAngle = 7.0f;
    float outRotTime = 0.3f;
    float outRotAngle = 7.0f;
    float mainRotateTime = 4.0f;
    int mainRotateTimeRandomize = 10; // percent
    WinShowType winShowType = WinShowType::JumpSymbols;
    WinLineFlashing winLineFlashing = WinLineFlashing::Sequenced;
    bool winSymbolParticles = true;
    bool useLineBetMultiplier = true;
    bool useLineBetFreeSpinMultiplier = true;
    bool debugPredictSymbols = false;
    bool useMiniJacPot = false;
    bool useMaxiJacPot = false;
    bool useMegaJacPot = false;
    int miniJackPotCount = 7;
    int maxiJackPotCount = 9;
    int megaJackPotCount = 10;
    JackPotIncType jackPotIncType = JackPotIncType::Const;
    int jackPotIncValue = 1;
    bool useLineBetProgressMultiplier = true;
    float loseSpinLevelProgress = 0.5f;
    float winSpinLevelProgress = 2.0f;

    void Validate() {
        mainRotateTimeRandomize = std::clamp(mainRotateTimeRandomize, 0, 20);
        inRotTime = std::clamp(inRotTime, 0.0f, 1.0f);
        outRotTime = std::clamp(outRotTime, 0.0f, 1.0f);
        inRotAngle = std::clamp(inRotAngle, 0.0f, 10.0f);
        outRotAngle = std::clamp(outRotAngle, 0.0f, 10.0f);
        jackPotIncValue = std::max(jackPotIncValue, 0);
        miniJackPotCount = std::max(miniJackPotCount, 7);
        maxiJackPotCount = std::max(maxiJackPotCount, 9);
        megaJackPotCount = std::max(megaJackPotCount, 10);
    }
};

// A reel's (SlotGroupBehavior's) optional settings.
struct SlotGroupSettings {
    float tileSizeY = 3.13f;
    float gapY = 0.35f;
    bool baseLink = false;
    bool randomStartPosition = false;
    float spinStartDelay = 0.0f;
    int spinStartRandomize = 0; // percent
    int spinSpeedMultiplier = 1;
    float addRotateTime = 0.0f;
    bool simulate = false;
    int simPos = 0;

    void Validate() {
        spinStartRandomize = std::clamp(spinStartRandomize, 0, 20);
        spinStartDelay = std::max(spinStartDelay, 0.0f);
        spinSpeedMultiplier = std::max(spinSpeedMultiplier, 0);
        addRotateTime = std::max(addRotateTime, 0.0f);
    }
};

// LinesController's settings. Whether lines are generated (`createAllPossibleLines`) is a
// top-level key of the machine file, because it decides how `lines` is read.
struct LinesControllerSettings {
    bool selectAllLines = true;
    bool burnLinesAtStart = true;
    float dotDistance = 0.4f;
    SpriteRef dotSprite;     // dot look of generated lines; empty: the line set's default
    int dotSortingOrder = 0; // drawing order of those dots

    void Validate() {}
};

} // namespace Zorvan
