#pragma once
// The spin controller, the heart of one machine scene. At start it builds the reels, the
// full pay table, the win controller and the random generator. Every spin request goes
// through RunSlots: it checks the line selection and the balance, charges a free spin or
// the bet, and starts SpinRoutine, which runs these phases (private members below) in order:
//    1. BeginSpin
//    2. TurnReels
//    3. Evaluate
//    4. PayLosingSpin, SummarizeFreeSpins, EndLosingSpin  (a spin without a win ends here)
//    5. ShowLines
//    6. PayJackpot
//    7. PayWin
//    8. PayFreeSpins
//    9. AnnounceFreeSpins
//   10. ProgressLevel
//   11. WaitMiniGame
//   12. SummarizeFreeSpins
//   13. EndSpin
//   14. ShowWin
//   15. ChainNextSpin
// After every wait up to ShowWin the player is looked up again; when it is gone the spin
// ends there. The charge is one durable step with a PendingSpin record of the spin's stops,
// and each payment one step with the record's progress (the last removes it); Start finishes
// a spin that a previous run left unpaid (SpinRecall.cpp). All player values change through SlotPlayer; the money rules
// of a spin are those of SpinRules, which the simulator shares. The payout report's operations (GetIconNames,
// CreatePropabilityTable, CreatePayTable, SetRow) come with the base SlotMachineReport,
// over the reels' own strips.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/machine/MachineDef.h"
#include "engine/machine/MachineFile.h"
#include "engine/machine/Settings.h"
#include "engine/payout/PayoutReport.h"
#include "engine/reels/ReelSet.h"
#include "engine/reels/SlotGroupBehavior.h"
#include "engine/rules/RNG.h"
#include "engine/rules/SpinEvaluator.h"
#include "lines/LineBehavior.h"
#include "platform/Component.h"
#include "platform/Handle.h"
#include "platform/Routine.h"
#include "slot/PendingSpin.h"
#include "slot/SlotHooks.h"
#include "slot/WinController.h"

namespace Zorvan {

class SlotPlayer;
struct SpinPayout;

class SlotController : public Goldrift::ComponentT<SlotController>, public IReelSet {
public:
    SlotController() = default;
    SlotController(const SlotController& other);
    ~SlotController() override;

    // The machine: its definition (symbols, pay tables, wild, scatter, jackpot symbol) with the
    // reels' strips, and the controller's settings (rotation, win show, bets, jackpots, level
    // progress). Set by the scene builder before the controller starts.
    SlotMachineReport machine;
    SlotControllerSettings settings;

    // The payout report over the machine (engine/payout/PayoutReport.h).
    std::optional<std::vector<std::string>> GetIconNames(bool addAny) const { return machine.GetIconNames(addAny); }
    ReportTable CreatePropabilityTable() const { return machine.CreatePropabilityTable(); }
    ReportTable CreatePayTable(float& sumPayOut, float& sumPayoutFreeSpins) {
        return machine.CreatePayTable(sumPayOut, sumPayoutFreeSpins);
    }
    template <class T>
    static void SetRow(ReportTable& table, const std::vector<T>& values, int beginColumn, int rowNumber) {
        SlotMachineReport::SetRow(table, values, beginColumn, rowNumber);
    }

    // The controller of `engine`'s running machine, or null.
    static SlotController* Instance(const Goldrift::Engine& engine);

    // Scene references. The reels are children of this controller's object and live as long
    // as it does; the other parts are found in the scene when not set.
    std::vector<SlotGroupBehavior*> slotGroupsBeh;
    std::vector<ReelWindow*> ReelWindows() const override { return {slotGroupsBeh.begin(), slotGroupsBeh.end()}; }
    Goldrift::Handle<ISlotMenu> menuController;
    Goldrift::Handle<ISlotGui> guiController;
    Goldrift::Handle<ISlotSound> soundController;
    Goldrift::ObjectHandle tileTemplate;
    Goldrift::ObjectHandle particlesStars, topJumpTarget, bottomJumpTarget;

    // The machine's name in the pending-spin record, and the machines of the game by name,
    // which a record left by an interrupted spin is finished with (the builder sets both).
    std::string machineName;
    std::function<const MachineFile*(std::string_view name)> findMachine; // a MachineFinder

    // Run-time state.
    std::unique_ptr<WinController> winController;
    std::unique_ptr<RNG> rng;
    bool auto_ = false; // auto-play is on (`auto` in the game's model; a C++ keyword here)
    int autoCount = 1;
    uint32_t spinCount = 0;
    bool slotsRunned = false;
    bool playFreeSpins = false;

    // The stop conditions of an auto-play run; 0 (or false) leaves a condition out.
    struct AutoPlayLimits {
        int winAbove = 0;       // stop after a spin that wins more than this
        bool onFeature = false; // stop after a spin that wins free spins, the fortune wheel or a jackpot
        int lossLimit = 0;      // stop once the balance has fallen this much since auto-play began
    };
    AutoPlayLimits autoLimits; // for every auto-play run, also one armed by holding SPIN
    // Arms auto-play for `spins` spins (the player's auto-spin count) under `limits` and
    // starts the first spin.
    void StartAutoPlay(int spins, const AutoPlayLimits& limits);
    // Why auto-play stops after a spin that won `win` coins (`feature`: free spins, the
    // wheel or a jackpot among them), or null when it goes on.
    const char* AutoPlayStopReason(int win, bool feature) const;

    // The spin button's action. Idle, or once the last win stands (its show may play on):
    // loads the auto-spin count and requests a spin. While the reels turn: QuickStop. After
    // they have stopped, while the spin pays or its win is counted up: SkipWinShow.
    void SpinPress();
    // Brings the turning reels to rest at once on the stops drawn at the charge; the spin
    // then goes on as after a full turn. Nothing happens when the reels are not turning.
    void QuickStop();
    // The running spin's presentation goes to its end: the win line shows the final amount
    // now and the symbol show stops (or is left out when it has not begun); the spin then
    // ends, or auto-play and free spins go on at once. What the spin pays does not change.
    void SkipWinShow();
    // True from the charge until the last reel of the running spin has stopped.
    bool ReelsTurning() const { return slotsRunned && !reelsStopped_; }
    // The share of their time the reels take in turbo mode.
    static constexpr float kTurboTimeScale = 0.5f;
    // Arms or disarms auto-play; arming notes the balance the loss limit counts from.
    void SetAutoPlay(bool autoPlay);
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

    // The parts of its engine the controller works with; null when missing.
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
    // One spin, phase by phase; a phase that finds the player gone clears spinGoesOn_.
    Goldrift::Routine SpinRoutine();

    // ---- SpinRoutine's phases, in their order ----
    // HUD win to 0, spin counted and logged, input off, lines hidden, rotation sound.
    void BeginSpin();
    // Turns the reels to the random draws; polls every 0.2 s until the last one has stopped.
    Goldrift::Routine TurnReels();
    // The rule book on the spin's stops: whether anything won and what the spin pays; the
    // win controller shows the wins on the stopped reels.
    std::pair<bool, SpinPayout> Evaluate();
    // A spin without a win pays its pools and level progress with the lose sound; then
    // (after the free spins' summary, when it was their last) input is back and the next
    // spin comes.
    void PayLosingSpin(const SpinPayout& pay);
    void EndLosingSpin();
    // Shows the winning lines and waits until no window is open.
    Goldrift::Routine ShowLines();
    // Pays the jackpot won, if any, and holds its banner for the tier's time (5 s unattended).
    Goldrift::Routine PayJackpot(const SpinPayout& pay);
    // Pays the line and scatter coins; a big win waits for no window, then shows its banner.
    Goldrift::Routine PayWin(const SpinPayout& pay);
    // Adds the free spins won, sets the grown pools and fires the scatter event.
    void PayFreeSpins(const SpinPayout& pay);
    // Free spins won: waits until no window is open, then announces them.
    Goldrift::Routine AnnounceFreeSpins(int won);
    // After the last free spin of a run: its summary (spins played, coins won), then waits
    // until it has closed. Nothing after any other spin.
    Goldrift::Routine SummarizeFreeSpins();
    // Waits until no window is open, then adds the level progress and starts the line events.
    Goldrift::Routine ProgressLevel(float progress);
    // Polls every 0.1 s while a mini game runs; what it pays joins the spin's `shownWin` on
    // the HUD's win line as soon as it is paid.
    Goldrift::Routine WaitMiniGame(int shownWin);
    // The spin is over for the player: requests are taken, input is back unless free spins go on.
    void EndSpin();
    // Runs the win show; polls every 0.2 s until it has ended.
    Goldrift::Routine ShowWin();
    // Requests the next spin when auto-play or free spins call for it.
    void ChainNextSpin();

    // ---- what the phases share ----
    // Looks the player up again after a wait; when it is gone the spin ends where it is.
    void RecheckPlayer();
    // slotsRunned off, and the hooks told that this spin's events are over.
    void SpinOver();
    // Polls every 0.1 s until no window is open, then rechecks the player.
    Goldrift::Routine WaitNoWindow();
    // PayJackpot's pay-out: coins, emptied pool, sound, banner; returns how long it holds.
    float CreditJackpot(const SpinPayout& pay);

    // ---- the pending-spin record (SpinRecall.cpp) ----
    // Each reel's stop for the next spin, and the selected line numbers.
    std::vector<int> NextStops() const;
    std::vector<int> SelectedLineNumbers() const;
    // Runs `changes` and moves the record on to `paid` (kDone removes it) as one durable step.
    static constexpr int kDone = -1;
    void PayStep(int paid, const std::function<void()>& changes);
    // Writes the record's new progress, or removes it; inside a durable step.
    void WritePending(int paid);
    // Finishes the spin a record left by an earlier run describes, once, when the scene starts.
    void RecallPendingSpin();
    // Remembers whether the last durable step reached the store; the first failure of an
    // outage is said once in a window.
    void NoteSaved(bool saved);

    void ShowMessage(const char* message);
    void FindSceneParts();
    void SetTouchActivity(bool activity);
    // The pay lines below this controller, by number.
    std::vector<LineBehavior*> FindLines() const;
    // The rule book's view of this machine: its definition, settings, strips, window and lines.
    MachineRules MakeRules(const std::vector<LineBehavior*>& lines) const;

    Goldrift::RoutineHandle spinRoutine_;
    bool started_ = false;
    bool reelsStopped_ = false;  // set by the last reel of the running spin
    bool showComplete_ = false;  // set when the win show of the running spin has ended
    bool skipShow_ = false;      // the player asked the running spin's win show to end
    bool showing_ = false;       // ShowWin waits for the win show's end
    int autoStartCoins_ = 0;     // the balance when auto-play was armed
    int spinWin_ = 0;            // what the running spin has paid
    bool spinFeature_ = false;   // it won free spins, the wheel or a jackpot
    bool spinGoesOn_ = false;    // cleared when a phase finds the player gone: the spin stops
    std::vector<int> spinStops_; // the stops of the running spin, as recorded at its charge
    MachineRules rules_;         // what the spins are evaluated with, made at start
    LineSelection selection_;    // the lines the last evaluation read (the charge's)
    SpinResult result_;          // the last evaluation's result, in storage reused by the next
    SpinScratch scratch_;
    PendingSpin pending_;       // the running spin's record
    std::string pendingText_;   // its text, written at every payment into the same storage
    bool recording_ = false;    // pending_ is in the store
    bool storeFailing_ = false; // the last durable step did not reach the store
    // The run of free spins being played, for its summary: spins charged as free and what
    // they won (jackpots and wheel prizes included).
    struct FreeSpinsRun {
        int spins = 0;
        int64_t coins = 0;
    };
    FreeSpinsRun freeRun_;
    bool spinIsFree_ = false; // the running spin was charged as a free spin
};

} // namespace Zorvan
