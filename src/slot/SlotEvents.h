#pragma once
// The slot scene's hooks that pay-table events call by name ("StartFortuneWheel",
// "Scatter_3", "Scatter_5", "Bonus5", "LineEventAAA"), and the answer to whether a mini game
// started by a win is running (the spin routine waits while it is).
#include <functional>
#include <string_view>
#include <utility>

#include "engine/rules/SpinEvaluator.h"
#include "platform/Component.h"
#include "platform/Handle.h"

namespace Zorvan {

class EventList;

// A mini game's launcher as the hooks see it (the fortune wheel's MiniGameInstantiator).
class IMiniGameLauncher {
public:
    virtual ~IMiniGameLauncher() = default;
    // Shows the mini game; with `autoStart` it starts by itself (else by its own button).
    virtual void Create(bool autoStart) = 0;
    // The mini game shown now, or null.
    virtual Goldrift::SceneObject* MiniGame() const = 0;
};

class SlotEvents : public Goldrift::ComponentT<SlotEvents> {
public:
    // The hook that starts the fortune wheel, and those that add a level's worth of progress
    // (the rule book's names).
    static constexpr std::string_view kFortuneWheelHook = Zorvan::kFortuneWheelHook;
    static constexpr const auto& kLevelHooks = Zorvan::kLevelHooks;
    static constexpr float kLevelHookProgress = 100.0f;

    // The hooks of `engine`'s scene: the one woken last.
    static SlotEvents* Instance(const Goldrift::Engine& engine);

    // Starts a mini game (the fortune wheel) when the scene has a launcher for it. During a
    // spin only its first call starts one: a spin whose several winning lines (or ways, or a
    // line and the scatter) bind the wheel plays one wheel and is paid one prize.
    void StartFortuneWheel();
    // A level's worth of progress.
    void Scatter_3();
    // As Scatter_3.
    void Scatter_5();
    void Bonus5();
    void LineEventAAA();

    // The launcher of the scene's mini game (set by the scene that has a wheel); without
    // one the wheel hook only logs.
    Goldrift::Handle<IMiniGameLauncher> Instantiator;
    // Whether a launched mini game starts by itself (else it waits for its own button).
    bool autoStartMiniGame = true;

    // True while a mini game is shown.
    bool MiniGameStarted() const;
    // Whether the scene has a mini game for the wheel hook to launch.
    bool HasMiniGame() const { return Instantiator.Get() != nullptr; }
    // The mini game paid `coins` into the balance; the spin that waits for it shows them.
    void MiniGamePaid(int coins) { miniGameWin_ += coins; }
    // What mini games paid since the last take, which clears it.
    int TakeMiniGameWin() { return std::exchange(miniGameWin_, 0); }
    int MiniGameWin() const { return miniGameWin_; }

    // The spin controller's word that a spin begins (which clears the prize tally) and that
    // it has ended (its events run; a later call, as from a script, starts a new wheel).
    void SpinBegins();
    void SpinEnds() { spinOpen_ = false; }

    // Adds the hook named `hook` to `event`; false for a name that is no hook (nothing added).
    bool Bind(EventList& event, std::string_view hook);

    void Awake() override;
    void OnDestroy() override;

private:
    int miniGameWin_ = 0;
    bool spinOpen_ = false;
    bool spinStartedWheel_ = false;
};

} // namespace Zorvan
