#pragma once
// Brings the fortune wheel into a slot machine: a copy of the wheel template pops up over
// the machine, spins by itself half a second later (or when its own button is tapped, with
// the same payment), pays its prize into the player's balance and goes away three seconds
// after that. A new launch while a wheel is up removes the old wheel together with
// everything still pending for it, so each launch pays at most once and only the wheel that
// is shown pays.
#include <functional>

#include "minigame/Wheel.h"
#include "platform/Component.h"
#include "platform/Handle.h"
#include "slot/SlotEvents.h"
#include "tween/SimpleTween.h"

namespace ZorvanFW {

class MiniGameInstantiator : public Goldrift::ComponentT<MiniGameInstantiator>, public Zorvan::IMiniGameLauncher {
public:
    static constexpr float kPopUpTime = 0.25f;
    static constexpr float kStartDelay = 0.5f;
    static constexpr float kResultTime = 3.0f;

    Goldrift::ObjectHandle fortuneWheelTemplate;
    Zorvan::EaseAnim ease = Zorvan::EaseAnim::EaseOutBack;
    // Asked at each launch for the wheel's sounds (the sound master's); without it, or when
    // it gives none, the wheel keeps the template's.
    std::function<WheelClips()> clipSource;

    // The wheel shown now, or null.
    Goldrift::SceneObject* MiniGame() const override { return miniGame_.Get(); }
    // Shows a new wheel; with `autoStart` it spins by itself after kStartDelay.
    void Create(bool autoStart) override;
    // How many wheels this launcher has shown.
    int Launches() const { return launch_; }

private:
    // Starts the paid spin of launch `launch` once (the timer or the wheel's button).
    void StartPaidSpin(int launch);
    void Payout(int launch, int coins);
    void CancelPending();

    Goldrift::ObjectHandle miniGame_;
    int launch_ = 0;
    bool spinStarted_ = false;
    bool paid_ = false;
    int popUpTween_ = 0;
    int startTween_ = 0;
};

} // namespace ZorvanFW
