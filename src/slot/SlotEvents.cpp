/*
 * Turns the hook names of pay-table events into calls on the scene's SlotEvents component. Bind
 * looks a name up in a fixed table and gives the event a listener that runs the matching method.
 * The wheel hook and SpinBegins share two flags that hold a spin to one wheel, so SpinBegins has
 * to run before the spin's events do.
 */
#include "slot/SlotEvents.h"

#include <array>
#include <utility>

#include "engine/machine/EventList.h"
#include "platform/Engine.h"
#include "platform/Handle.h"
#include "platform/Log.h"
#include "player/SlotPlayer.h"
#include "slot/SlotHooks.h"

namespace Zorvan {

namespace {

void AddLevel(const Goldrift::Engine& engine) {
    // Progress of 30 goes to SetLevelProgress as 130; without a player the hook adds nothing.
    if (SlotPlayer* player = SlotPlayer::Instance(engine))
        player->SetLevelProgress(player->LevelProgress() + SlotEvents::kLevelHookProgress);
}

struct Hook {
    std::string_view name;
    void (SlotEvents::*call)();
};
// Keep the size equal to the number of rows: a spare element would have an empty name and a null
// method pointer, and Bind would match it to an empty hook name.
constexpr std::array<Hook, 5> kHooks{{{SlotEvents::kFortuneWheelHook, &SlotEvents::StartFortuneWheel},
                                      {SlotEvents::kLevelHooks[0], &SlotEvents::Scatter_3},
                                      {SlotEvents::kLevelHooks[1], &SlotEvents::Scatter_5},
                                      {"Bonus5", &SlotEvents::Bonus5},
                                      {"LineEventAAA", &SlotEvents::LineEventAAA}}};

} // namespace

SlotEvents* SlotEvents::Instance(const Goldrift::Engine& engine) { return engine.Service<SlotEvents>(); }

void SlotEvents::Awake() { engine().Registry().Replace(*this); }

void SlotEvents::OnDestroy() { engine().Registry().Unregister(*this); }

void SlotEvents::StartFortuneWheel() {
    if (spinOpen_ && spinStartedWheel_) return;
    // Inside a spin this stores true, so a second call returns above; outside one it stores false,
    // so repeated calls go through. It is set before the launcher is looked up, so a call without
    // a launcher counts too.
    spinStartedWheel_ = spinOpen_;
    Goldrift::Log::Write("-------------- mini game start --------------------");
    if (IMiniGameLauncher* launcher = Instantiator.Get()) launcher->Create(autoStartMiniGame);
}

bool SlotEvents::MiniGameStarted() const {
    const IMiniGameLauncher* launcher = Instantiator.Get();
    return launcher && launcher->MiniGame();
}

void SlotEvents::SpinBegins() {
    // A mini game's prize belongs to the spin that launched it.
    miniGameWin_ = 0;
    spinOpen_ = true;
    spinStartedWheel_ = false;
}

void SlotEvents::Scatter_3() {
    Goldrift::Log::Write("-------------- Scatter 3 win --------------------");
    AddLevel(engine());
}

void SlotEvents::Scatter_5() {
    Goldrift::Log::Write("-------------- Scatter 5 win --------------------");
    AddLevel(engine());
    // The big-win clip once, on the sound master's loop source.
    if (ISlotSound* sound = engine().FindObjectOfType<ISlotSound>()) sound->SoundPlayBigWin(0.0f, false);
}

void SlotEvents::Bonus5() { Goldrift::Log::Write("-------------- Bonus 5 win --------------------"); }

void SlotEvents::LineEventAAA() { Goldrift::Log::Write("-------------- AAA win --------------------"); }

bool SlotEvents::Bind(EventList& event, std::string_view hook) {
    for (const Hook& h : kHooks) {
        if (h.name != hook) continue;
        // The list outlives nothing in particular: reach the hooks through a handle.
        event.AddListener([self = Goldrift::Handle<SlotEvents>(this), call = h.call] {
            // The handle is resolved at each call, so an event that fires after this component is
            // gone does nothing.
            if (SlotEvents* e = self.Get()) (e->*call)();
        });
        return true;
    }
    return false;
}

} // namespace Zorvan
