#pragma once
// The spin controller, the heart of one machine scene. At start it builds the reels, the
// full pay table, the win controller and the random generator. Every spin request goes
// through RunSlots: it checks the line selection and the balance, charges a free spin or
// the bet, and runs the spin routine, which turns the reels to the random stops, evaluates
// the window, pays jackpot, line and scatter wins, adds free spins, grows the jackpot pools,
// feeds the level progress, shows the win and chains the next spin when auto-play or free
// spins call for it. All player values change through SlotPlayer; the money rules of a
// spin are those of SpinRules, which the simulator shares. The payout report's operations
// (GetIconNames, CreatePropabilityTable, CreatePayTable, SetRow) come with the base
// SlotMachineReport, over the reels' own strips.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "engine/rules/LineBehavior.h"
#include "engine/machine/MachineDef.h"
#include "engine/payout/PayoutReport.h"
#include "engine/rules/RNG.h"
#include "engine/machine/Settings.h"
#include "engine/reels/ReelSet.h"
#include "engine/reels/SlotGroupBehavior.h"
#include "engine/slot/SlotHooks.h"
#include "engine/rules/WinController.h"
#include "platform/Component.h"
#include "platform/Handle.h"
#include "platform/Routine.h"

namespace Zorvan {

class SlotPlayer;

class SlotController : public Goldrift::ComponentT<SlotController>,
                       public SlotMachineReport,
                       public SlotControllerSettings,
                       public IReelSet {
public:
    SlotController() = default;
    SlotController(const SlotController& other);
    ~SlotController() override;

    // The controller of the running machine, or null.
    static SlotController* Instance();

    // Scene references. The reels are children of this controller's object and live as long
    // as it does; the other parts are found in the scene when not set.
    std::vector<SlotGroupBehavior*> slotGroupsBeh;
    std::vector<ReelWindow*> ReelWindows() const override { return {slotGroupsBeh.begin(), slotGroupsBeh.end()}; }
    Goldrift::Handle<ISlotMenu> menuController;
    Goldrift::Handle<ISlotGui> guiController;
    Goldrift::Handle<ISlotSound> soundController;
    Goldrift::ObjectHandle tileTemplate;
    Goldrift::ObjectHandle particlesStars, topJumpTarget, bottomJumpTarget;

    // Run-time state.
    std::unique_ptr<WinController> winController;
    std::unique_ptr<RNG> rng;
    bool auto_ = false;  // auto-play is on (`auto` in the game's model; a C++ keyword here)
    int autoCount = 1;
    uint32_t spinCount = 0;
    bool slotsRunned = false;
    bool playFreeSpins = false;

    // The spin button's action: loads the auto-spin count and requests a spin.
    void SpinPress();
    void SetAutoPlay(bool autoPlay) { auto_ = autoPlay; }
    // One spin request; refused with a message when no line is selected or the bet is not
    // covered, ignored while a spin runs.
    void RunSlots();
    // Spins every reel to the current random draws; `rotCallBack` runs when the last stops.
    void RotateSlots(std::function<void()> rotCallBack);
    // Switches the player's input on (all of it, or only the spin button while free spins
    // are pending) or off (the spin button stays live during auto-play).
    void SetInputActivity(bool activity);
    // Switches the touch input over the line buttons; set by the scene that has a touch pad.
    std::function<void(bool)> touchActivity;

    // The single instances the controller works with; null when missing.
    SlotPlayer* SPlayer() const;
    ISlotGui* SGUI() const { return guiController.Get(); }
    ISlotSound* SSound() const { return soundController.Get(); }
    ISlotMenu* SMenu() const { return menuController.Get(); }

    // Applies the configuration bounds (also to the scatter pay multipliers).
    void Validate();

    // True while the spin routine is between its start and the end of its win show.
    bool SpinRoutineRunning() const { return spinRoutine_.Running(); }

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    Goldrift::Routine SpinRoutine();
    void ShowMessage(const char* message);
    void FindSceneParts();
    void SetTouchActivity(bool activity);
    // The pay lines below this controller, by number.
    std::vector<LineBehavior*> FindLines() const;

    static inline SlotController* instance_ = nullptr;
    static inline Goldrift::ObjectHandle instanceObject_;
    Goldrift::RoutineHandle spinRoutine_;
    bool started_ = false;
    bool reelsStopped_ = false;  // set by the last reel of the running spin
    bool showComplete_ = false;  // set when the win show of the running spin has ended
};

}  // namespace Zorvan
