/*
 * Runs the slot machine from a press of the spin button to the next spin. RunSlots charges the
 * player and records the spin, then SpinRoutine turns the reels, evaluates the stops and applies
 * the payments one stage at a time, with waits for windows and shows in between. The outcome is
 * settled before the first coin is paid, so skipping or stopping early changes only what is seen.
 * `slotsRunned` bars a second charge while a spin runs, and `spinGoesOn_` tells the routine after
 * each wait whether it may continue. Start must have finished before any spin.
 */
#include "slot/SlotController.h"

#include <algorithm>
#include <string>
#include <utility>

#include <fmt/format.h>

#include "engine/rules/SpinRules.h"
#include "lines/LinesController.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Prefs.h"
#include "player/SlotPlayer.h"
#include "slot/PlayerMoney.h"
#include "slot/SlotEvents.h"
#include "slot/SpinRecall.h"

namespace Zorvan {

namespace {

constexpr const char* kSelectLineMessage = "Please select a any line.";
constexpr float kRefusalTime = 1.5f;

// A plain cast by number: both enums must give the same value to the same easing.
EaseAnim Ease(EaseAnimValue value) { return static_cast<EaseAnim>(value); }

} // namespace

// Copies the setup and the scene references only. Whatever is left out of this list, such as
// slotGroupsBeh, winController and rng, begins as the class declares it, so a new setup field has
// to be added here by hand.
SlotController::SlotController(const SlotController& other)
    : Goldrift::ComponentT<SlotController>(other),
      machine(other.machine),
      settings(other.settings),
      menuController(other.menuController),
      guiController(other.guiController),
      soundController(other.soundController),
      tileTemplate(other.tileTemplate),
      particlesStars(other.particlesStars),
      topJumpTarget(other.topJumpTarget),
      bottomJumpTarget(other.bottomJumpTarget) {}

SlotController::~SlotController() = default;

SlotController* SlotController::Instance(const Goldrift::Engine& engine) { return engine.Service<SlotController>(); }

SlotPlayer* SlotController::SPlayer() const { return SlotPlayer::Instance(engine()); }

// A scatter multiplier below 1 is raised to 1, so that it can't wipe out or reverse a win.
void SlotController::Validate() {
    settings.Validate();
    for (ScatterPay& s : machine.scatterPayTable) s.payMult = std::max(s.payMult, 1);
}

// One controller at a time is registered; when the registry refuses this one, its whole object
// goes.
void SlotController::Awake() {
    if (!engine().Registry().Register(*this)) engine().Destroy(sceneObject());
}

// Fills only the references that are still empty, so those set beforehand win over the scene
// search.
void SlotController::FindSceneParts() {
    Goldrift::Engine& eng = engine();
    if (!menuController) menuController = eng.FindObjectOfType<ISlotMenu>();
    if (!guiController) guiController = eng.FindObjectOfType<ISlotGui>();
    if (!soundController) soundController = eng.FindObjectOfType<ISlotSound>();
}

std::vector<LineBehavior*> SlotController::FindLines() const {
    std::vector<LineBehavior*> lines = sceneObject().GetComponentsInChildren<LineBehavior>();
    // Stable, so lines that share a number keep their order in the object tree; MakeRules relies
    // on that to choose the first.
    std::stable_sort(lines.begin(), lines.end(),
                     [](const LineBehavior* a, const LineBehavior* b) { return a->number < b->number; });
    return lines;
}

// Needs the reels' window points, the filled reelsData and the full pay table, so Start calls it
// after all of these are ready.
MachineRules SlotController::MakeRules(const std::vector<LineBehavior*>& lines) const {
    MachineRules rules;
    // A pointer to this controller's own machine, not a copy: the rules must not outlive the
    // controller. The strips below are copied.
    rules.def = &machine;
    rules.settings = settings;
    rules.strips = machine.reelsData;
    for (const SlotGroupBehavior* reel : slotGroupsBeh)
        rules.reelRows.push_back(static_cast<int>(reel->rayCasters.size()));
    // Each line as the window points it crosses: entry i the point of reel i from the top
    // (1 the top one), 0 where it crosses none of that reel's.
    for (const LineBehavior* line : lines) {
        if (line->number < 1) continue;
        if (line->number > static_cast<int>(rules.lines.size())) rules.lines.resize(line->number);
        LineRows& rows = rules.lines[line->number - 1];
        if (!rows.empty()) continue; // two lines with one number: the first counts
        for (size_t reel = 0; reel < line->rayCasters.size(); ++reel) {
            int row = 0;
            if (const RayCaster* point = line->rayCasters[reel]; point && reel < slotGroupsBeh.size()) {
                const std::vector<RayCaster*>& points = slotGroupsBeh[reel]->rayCasters;
                const auto it = std::find(points.begin(), points.end(), point);
                // The third point from the top is at index 2 and becomes row 3. A point that isn't
                // among this reel's leaves the 0.
                if (it != points.end()) row = static_cast<int>(it - points.begin()) + 1;
            }
            rows.push_back(row);
        }
    }
    rules.IndexPayTable();
    return rules;
}

// The steps build on each other: strips and drums first, then the pay table, the lines, the rules
// that index them both, and the win controller and generator. `started_` is set last, as RunSlots
// refuses to spin without it.
void SlotController::Start() {
    if (Instance(engine()) != this) return;
    FindSceneParts();

    // The strips are taken afresh from the reels, so reelsData matches the drums reel for reel,
    // whatever the machine held before.
    machine.reelsData.clear();
    for (SlotGroupBehavior* reel : slotGroupsBeh) {
        machine.reelsData.emplace_back(reel->symbOrder);
        reel->CreateSlotCylinder(machine.slotIcons, settings.slotTilesCount, tileTemplate.Get());
    }
    machine.BuildFullPayTable();
    // The line set makes generated lines when it starts; have it do so now, whichever of the
    // two components starts first.
    if (auto* lines = sceneObject().GetComponentInChildren<LinesController>()) lines->BuildLines();
    const std::vector<LineBehavior*> lines = FindLines();
    rules_ = MakeRules(lines);
    winController = std::make_unique<WinController>(ReelWindows(), lines, this);
    winController->topJumpTarget = topJumpTarget;
    winController->bottomJumpTarget = bottomJumpTarget;
    rng = std::make_unique<RNG>(RNGType::PlatformRandom, machine.reelsData, &engine().Random());
    // Comes before the recall, so that this reset can't overwrite free spins the recall may hand
    // back. The input state follows both because it depends on the free spin count.
    if (SlotPlayer* player = SPlayer()) player->SetFreeSpinsCount(player->defFreeSpins);
    RecallPendingSpin();
    SetInputActivity(true);
    started_ = true;
}

void SlotController::Update() {
    // The generator doesn't exist until Start has run.
    if (rng) rng->Refresh();
}

void SlotController::OnDisable() {
    if (winController) {
        winController->WinLightCancel();
        winController->WinZoomCancel();
    }
}

void SlotController::OnDestroy() { engine().Registry().Unregister(*this); }

// One button with three meanings, tested in this order: stop turning reels, end a running
// presentation, or start a spin.
void SlotController::SpinPress() {
    if (ReelsTurning()) {
        QuickStop();
        return;
    }
    // While the spin pays, and while its win is still being counted up, a press ends the
    // presentation; once the amount stands, a press spins again (and clears the show).
    const ISlotMenu* menu = SMenu();
    if (slotsRunned || (showing_ && menu && menu->WinCounting())) {
        SkipWinShow();
        return;
    }
    // Each press that starts a spin reloads the number of automatic spins from the player;
    // BeginSpin then counts it down.
    if (SlotPlayer* player = SPlayer()) autoCount = player->AutoSpinCount();
    RunSlots();
}

void SlotController::SetAutoPlay(bool autoPlay) {
    // The balance is noted only when auto-play goes from off to on. Setting it again while it runs
    // must not move the starting point the loss limit is measured from.
    if (autoPlay && !auto_)
        if (const SlotPlayer* player = SPlayer()) autoStartCoins_ = player->Coins();
    auto_ = autoPlay;
}

// Does nothing during a spin. The count must reach the player before SpinPress, which copies it
// from there, and SetAutoPlay covers the case without a menu to arm the controller.
void SlotController::StartAutoPlay(int spins, const AutoPlayLimits& limits) {
    SlotPlayer* player = SPlayer();
    if (slotsRunned || !Goldrift::Need(player, "SlotController.player")) return;
    autoLimits = limits;
    player->SetAutoSpinsCount(spins);
    if (ISlotMenu* menu = SMenu()) menu->ArmAuto(); // the spin button shows it and arms this controller
    SetAutoPlay(true);
    SpinPress();
}

// Returns null to go on. The win limit must be exceeded, the loss limit only reached: with
// winAbove 500 a win of 500 continues, while a start at 1000 coins with lossLimit 200 stops at
// 800. A limit of 0 is off. The subtraction is done in 64 bits so that it can't overflow.
const char* SlotController::AutoPlayStopReason(int win, bool feature) const {
    if (autoLimits.winAbove > 0 && win > autoLimits.winAbove) return "a win above its limit";
    if (autoLimits.onFeature && feature) return "a feature";
    const SlotPlayer* player = SPlayer();
    if (autoLimits.lossLimit > 0 && player && int64_t{autoStartCoins_} - player->Coins() >= autoLimits.lossLimit)
        return "the loss limit";
    return nullptr;
}

void SlotController::QuickStop() {
    if (!ReelsTurning()) return;
    // Each reel lands on the stop it was turning to; the last one to land calls the spin's
    // completion, which the routine finds at its next poll.
    for (SlotGroupBehavior* reel : slotGroupsBeh) reel->QuickStop();
}

// Accepted from the moment the reels stand until the show ends. Payments aren't touched: the
// routine still goes through each of them.
void SlotController::SkipWinShow() {
    if (!showing_ && (!slotsRunned || !reelsStopped_)) return;
    // A window (a banner) open over the machine takes the presses itself.
    if (const ISlotGui* gui = SGUI(); gui && !gui->HasNoPopUp()) return;
    skipShow_ = true;
    if (ISlotMenu* menu = SMenu()) menu->FinishWinCount();
    if (!showing_) return; // the show has not begun: ShowWin leaves it out
    switch (settings.winShowType) {
    case WinShowType::JumpSymbols: winController->WinJumpCancel(); break;
    case WinShowType::Zoom: winController->WinZoomCancel(); break;
    case WinShowType::LightFlashing: winController->WinLightCancel(); break;
    }
    // ShowWin polls this flag, so setting it here ends its wait without relying on the cancelled
    // show to report back.
    showComplete_ = true;
}

void SlotController::ShowMessage(const char* message) {
    if (ISlotGui* gui = SGUI())
        gui->ShowMessage("", message, kRefusalTime, nullptr);
    else
        Goldrift::Log::Write(message);
}

// Clears the last win's show, decides how the spin is paid for, and only then commits. Every
// refusal returns before any coin, free spin or record has changed, and the refusals for missing
// lines, credit or automatic spins also switch auto-play off.
void SlotController::RunSlots() {
    if (slotsRunned || !started_) return;
    SlotPlayer* player = SPlayer();
    if (!Goldrift::Need(player, "SlotController.player")) return;

    winController->WinEffectsShow(false, false);
    winController->WinZoomCancel();
    winController->WinLightCancel();
    winController->ResetLineWinning();

    const SpinCharge charge =
        ChooseCharge(player->SelectedLinesCount(), player->FreeSpins(), player->Coins(), player->TotalBet());
    if (charge == SpinCharge::NoLines || charge == SpinCharge::NoCredit) {
        if (charge == SpinCharge::NoLines)
            ShowMessage(kSelectLineMessage);
        else if (ISlotGui* gui = SGUI())
            gui->ShowMessageNoCredit(kNoCreditMessage, kRefusalTime, nullptr);
        else
            Goldrift::Log::Write(kNoCreditMessage);
        if (ISlotMenu* menu = SMenu()) menu->ResetAuto();
        return;
    }
    // BeginSpin lowers the count once per spin, so a count of 3 allows three spins and the fourth
    // call ends here.
    if (auto_ && autoCount <= 0) {
        if (ISlotMenu* menu = SMenu()) menu->ResetAuto();
        return;
    }
    // The charge and the record of what the spin will show are one durable step: a spin cut
    // short from here on is finished at the next start, never charged again.
    spinStops_ = NextStops();
    // The values follow the field order of PendingSpin; a field inserted there shifts them. The
    // lines are fixed now, so a later change of the selection doesn't alter this spin.
    pending_ = PendingSpin{machineName.empty() ? sceneObject().name : machineName,
                           player->LineBet(),
                           SelectedLineNumbers(),
                           spinStops_,
                           charge == SpinCharge::FreeSpin,
                           PendingSpin::Nothing,
                           0};
    recording_ = player->SaveStore() != nullptr;
    // Charge, owed free spins and record belong in one step. Apart, a cut between them could take
    // the bet without a spin to finish, or leave a played free spin still owed.
    NoteSaved(player->Atomically([&] {
        if (charge == SpinCharge::FreeSpin) {
            player->ApllyFreeSpin();
            if (Goldrift::IPrefs* store = player->SaveStore()) UseOwedFreeSpin(*store);
        } else {
            player->ApplyBet();
        }
        WritePending(PendingSpin::Nothing);
    }));

    spinIsFree_ = charge == SpinCharge::FreeSpin;
    // Counts the spins of the current free run for the summary, which resets it.
    if (spinIsFree_) ++freeRun_.spins;
    spinRoutine_ = StartRoutine(SpinRoutine());
}

// Starts every reel towards its stop and calls `rotCallBack` once all have landed. A stop list
// whose size doesn't match the reels is drawn anew, so the indexing below stays within it.
void SlotController::RotateSlots(std::function<void()> rotCallBack) {
    // A spin turns to the stops recorded at its charge; a call outside a spin to the draws.
    if (!slotsRunned || spinStops_.size() != slotGroupsBeh.size()) spinStops_ = NextStops();
    const std::vector<int>& draws = spinStops_;
    if (settings.debugPredictSymbols) {
        for (size_t i = 0; i < slotGroupsBeh.size(); ++i) {
            Goldrift::Log::Write(fmt::format("------- Reel: {} ------- (down up)", i));
            const std::vector<int>& strip = *slotGroupsBeh[i]->symbOrder;
            if (strip.empty()) continue;
            for (size_t j = 0; j < slotGroupsBeh[i]->rayCasters.size(); ++j) {
                // The window reads on from the stop and wraps at the strip's end: with 5 symbols,
                // stop 4 and three points, the entries are 4, 0 and 1.
                const int id = strip[(j + static_cast<size_t>(draws[i])) % strip.size()];
                const std::string name = id >= 0 && id < static_cast<int>(machine.slotIcons.size())
                                             ? machine.slotIcons[id].iconSprite.name
                                             : "";
                Goldrift::Log::Write(fmt::format("NextSymb ID: {} ;name : {}", id, name));
            }
        }
    }

    const SlotPlayer* player = SPlayer();
    const float timeScale = player && player->Turbo() ? kTurboTimeScale : 1.0f;
    ParallelTween group;
    for (size_t i = 0; i < slotGroupsBeh.size(); ++i) {
        SlotGroupBehavior* reel = slotGroupsBeh[i];
        reel->timeScale = timeScale;
        const int stop = i < draws.size() ? draws[i] : 0;
        // Captured by value, since the step may run after this loop's variables are gone.
        group.Add([this, reel, stop](Continuation done) {
            reel->NextRotateCylinderEase(Ease(settings.mainRotateType), Ease(settings.inRotType),
                                         Ease(settings.outRotType), settings.mainRotateTime,
                                         static_cast<float>(settings.mainRotateTimeRandomize) / 100.0f,
                                         settings.inRotTime, settings.outRotTime, settings.inRotAngle,
                                         settings.outRotAngle, stop, std::move(done));
        });
    }
    // Without reels nothing would ever land, so completion is reported at once; otherwise
    // TurnReels could wait forever.
    if (slotGroupsBeh.empty()) {
        if (rotCallBack) rotCallBack();
        return;
    }
    group.Start(std::move(rotCallBack));
}

// Asking for activity while free spins are left gives the same state as asking for none: the touch
// pad and controls stay locked until the free run is over.
void SlotController::SetInputActivity(bool activity) {
    SlotPlayer* player = SPlayer();
    ISlotMenu* menu = SMenu();
    if (activity && (!player || player->FreeSpins() < 1)) {
        SetTouchActivity(true);
        if (menu) menu->SetControlActivity(true);
    } else if (activity) {
        SetTouchActivity(false);
        if (menu) menu->SetControlActivity(false, true);
    } else {
        // The spin button stays live: a tap stops the reels at once, or ends auto-play.
        SetTouchActivity(false);
        if (menu) menu->SetControlActivity(false, true);
    }
}

void SlotController::SetTouchActivity(bool activity) {
    if (touchActivity) touchActivity(activity);
}

// The order of a spin. Payments go in the order of PendingSpin's stages, because the record's
// `paid` means that the earlier ones are done too. Each step that waits may find the player gone,
// hence the test of spinGoesOn_ after it; going on regardless would dereference a null player.
Goldrift::Routine SlotController::SpinRoutine() {
    BeginSpin();
    co_await TurnReels();
    if (!spinGoesOn_) co_return;
    // `pay` lives in this routine's frame until the end, so the awaited steps can hold references
    // to it across their waits.
    const auto [anyWin, pay] = Evaluate();
    if (!anyWin) {
        PayLosingSpin(pay);
        co_await SummarizeFreeSpins();
        if (!spinGoesOn_) co_return;
        EndLosingSpin();
        co_return;
    }
    co_await ShowLines();
    if (!spinGoesOn_) co_return;
    co_await PayJackpot(pay);
    if (!spinGoesOn_) co_return;
    co_await PayWin(pay);
    if (!spinGoesOn_) co_return;
    PayFreeSpins(pay);
    co_await AnnounceFreeSpins(pay.freeSpinsWon);
    if (!spinGoesOn_) co_return;
    co_await ProgressLevel(pay.levelProgress);
    if (!spinGoesOn_) co_return;
    co_await WaitMiniGame(pay.Coins());
    if (!spinGoesOn_) co_return;
    co_await SummarizeFreeSpins();
    if (!spinGoesOn_) co_return;
    EndSpin();
    co_await ShowWin();
    ChainNextSpin();
}

// Run after a wait, during which the player may have vanished. It ends the spin properly, so that
// `slotsRunned` doesn't stay set, and leaves it to the caller to test spinGoesOn_ and return.
void SlotController::RecheckPlayer() {
    if (Goldrift::Need(SPlayer(), "SlotController.player")) return;
    SpinOver();
    spinGoesOn_ = false;
}

void SlotController::SpinOver() {
    slotsRunned = false;
    if (SlotEvents* events = SlotEvents::Instance(engine())) events->SpinEnds();
}

// Looks every 0.1 seconds until no window is open. Without a GUI it passes straight on, but the
// player is checked all the same.
Goldrift::Routine SlotController::WaitNoWindow() {
    auto windowOpen = [this] {
        ISlotGui* gui = SGUI();
        return gui && !gui->HasNoPopUp();
    };
    co_await Goldrift::PollWhile(0.1f, windowOpen);
    RecheckPlayer();
}

// Resets what the previous spin left behind, before the reels move. From here until SpinOver,
// RunSlots turns away any further call.
void SlotController::BeginSpin() {
    if (SlotEvents* events = SlotEvents::Instance(engine())) events->SpinBegins();
    if (ISlotMenu* menu = SMenu()) menu->SetWinInfo(0);
    slotsRunned = true;
    spinGoesOn_ = true;
    skipShow_ = false;
    spinWin_ = 0;
    spinFeature_ = false;
    // Counted for manual spins too, where it has no effect: the number is read only during
    // auto-play, and a press reloads it.
    --autoCount;
    ++spinCount;
    if (ISlotMenu* menu = auto_ ? SMenu() : nullptr) menu->ShowAutoSpinsLeft(std::max(autoCount, 0));
    Goldrift::Log::Write(fmt::format("Spins count from game start: {}", spinCount));

    SetInputActivity(false);
    winController->HideAllLines();
    if (ISlotSound* sound = SSound()) {
        // Effects stop at a new spin; the scene's music plays on.
        sound->StopAllClip(false);
        sound->SoundPlayRotation(0.0f, true);
    }
}

Goldrift::Routine SlotController::TurnReels() {
    // Must come before RotateSlots: with no reels the callback runs inside that call, and clearing
    // the flag afterwards would lose it.
    reelsStopped_ = false;
    // The callback holds a handle rather than `this`, as the controller may be destroyed while the
    // reels still turn.
    RotateSlots([self = Goldrift::Handle<SlotController>(this)] {
        SlotController* c = self.Get();
        if (!c) return;
        if (ISlotSound* sound = c->SSound()) sound->StopLoopClip();
        c->reelsStopped_ = true;
    });
    co_await Goldrift::PollUntil(0.2f, [this] { return reelsStopped_; });
    RecheckPlayer();
}

// Works out the whole payout once from the recorded stops and lines, with the player's bet and
// pools as they stand. The later steps only apply it. It also keeps the win and whether a feature
// came up for ChainNextSpin's auto-play limits.
std::pair<bool, SpinPayout> SlotController::Evaluate() {
    rules_.settings = settings; // the settings as they stand now
    // The lines recorded with the charge, as the finishing of an interrupted spin reads them.
    selection_.numbers.assign(pending_.lines.begin(), pending_.lines.end());
    EvaluateSpin(rules_, spinStops_, selection_, PlayerValues(*SPlayer()), result_, scratch_);
    winController->SearchWinSymbols(result_);
    spinWin_ = result_.payout.Coins();
    spinFeature_ = result_.payout.freeSpinsWon > 0 || result_.payout.jackPotPaid != JackPotType::None;
    if (spinIsFree_) freeRun_.coins += result_.payout.Coins();
    return {result_.win.anyWin, result_.payout};
}

// A losing spin still grows the pools and the level. With no stages in between, one step settles
// it and closes the record.
void SlotController::PayLosingSpin(const SpinPayout& pay) {
    SlotPlayer& player = *SPlayer();
    PayStep(kDone, [&] {
        SetPools(player, pay.pools);
        player.AddLevelProgress(pay.levelProgress);
    });
    if (ISlotSound* sound = SSound()) sound->SoundPlaySlotLoose(0.0f, false);
}

void SlotController::EndLosingSpin() {
    SlotPlayer& player = *SPlayer();
    // Worked out here because the losing path never reaches PayFreeSpins, which does it for wins.
    playFreeSpins = player.AutoPlayFreeSpins() && player.FreeSpins() > 0;
    // The spin must be over before ChainNextSpin, since RunSlots returns at once while one is
    // running.
    SpinOver();
    SetInputActivity(true);
    ChainNextSpin();
}

Goldrift::Routine SlotController::ShowLines() {
    // Flashes all lines together only in that mode; the sequenced kind is left to ShowWin.
    winController->WinEffectsShow(settings.winLineFlashing == WinLineFlashing::All, settings.winSymbolParticles);
    co_await WaitNoWindow();
}

Goldrift::Routine SlotController::PayJackpot(const SpinPayout& pay) {
    if (pay.jackPotPaid == JackPotType::None) co_return;
    co_await Goldrift::WaitForSeconds(CreditJackpot(pay));
    RecheckPlayer();
}

// Credits the pool, starts its sound and banner, and returns the seconds the routine should wait.
// Unattended, the wait equals the banner's 5 seconds; otherwise it is 1.5, 2 or 3 by tier, and the
// later waits for windows hold the spin while the banner is open.
float SlotController::CreditJackpot(const SpinPayout& pay) {
    struct Tier {
        const char* log;
        float wait;
    };
    const Tier tier = pay.jackPotPaid == JackPotType::Mini   ? Tier{"JP mini: ", 1.5f}
                      : pay.jackPotPaid == JackPotType::Maxi ? Tier{"JP maxi: ", 2.0f}
                                                             : Tier{"JP mega: ", 3.0f};
    Goldrift::Log::Write(tier.log + std::to_string(pay.jackPotCoins));
    SlotPlayer& player = *SPlayer();
    // Coins in and pool emptied together, so that a cut can't leave a pool that has been paid and
    // is still full.
    PayStep(PendingSpin::JackPot, [&] {
        player.AddCoins(pay.jackPotCoins);
        player.SetJackPot(pay.jackPotPaid, 0);
    });
    if (ISlotSound* sound = SSound()) sound->SoundPlayJackPot(pay.jackPotPaid, 0.3f);
    if (ISlotMenu* menu = SMenu()) menu->SetWinInfo(pay.jackPotCoins);
    // During free spins or auto-play the banner closes by itself.
    const bool unattended = player.FreeSpins() > 0 || auto_;
    if (ISlotGui* gui = SGUI())
        gui->ShowMessageJackpot(unattended ? 5.0f : 0.0f, std::to_string(pay.jackPotCoins), pay.jackPotPaid, nullptr);
    return unattended ? 5.0f : tier.wait;
}

Goldrift::Routine SlotController::PayWin(const SpinPayout& pay) {
    // A big win is counted up once, by the banner, the meter and the balance together; the
    // store has the coins at once all the same.
    if (ISlotMenu* menu = SMenu()) {
        // The hold comes before the coins are added, so the meters know of the big win when the
        // balance changes.
        if (pay.bigWin) menu->HoldBigWin(pay.winCoins);
        menu->SetWinInfo(pay.Coins());
        if (skipShow_) menu->FinishWinCount();
    }
    // Only the line and scatter coins: the jackpot's were added in its own step, while the win
    // display above shows the total.
    PayStep(PendingSpin::WinCoins, [&] { SPlayer()->AddCoins(pay.winCoins); });
    if (pay.bigWin) {
        // The tier only chooses the celebration: BIG WIN at least, as the settlement has it.
        const WinTier tier = std::max(ChooseWinTier(pay.winCoins, *SPlayer()), WinTier::Big);
        if (ISlotSound* sound = SSound()) sound->SoundPlayWinTier(tier, 0.0f);
        co_await WaitNoWindow();
        ISlotGui* gui = SGUI();
        if (!spinGoesOn_ || !gui) {
            // No banner will come to count the win up, so the hold is released; otherwise the
            // meters would keep waiting for it.
            if (ISlotMenu* menu = SMenu()) menu->HoldBigWin(0);
            co_return;
        }
        gui->ShowMessageWinTier(tier, std::to_string(pay.winCoins), nullptr);
    } else if (pay.winCoins > 0) {
        if (ISlotSound* sound = SSound()) sound->SoundPlayWinCoins(0.0f);
    }
}

// Adds the free spins and pools, and stores what is still owed to the player. A wheel counts as a
// feature for the auto-play limits.
void SlotController::PayFreeSpins(const SpinPayout& pay) {
    SlotPlayer& player = *SPlayer();
    if (pay.freeSpinsWon > 0) {
        if (ISlotSound* sound = SSound())
            sound->SoundPlayWinFreeSpin(pay.winCoins > 0 || pay.jackPotCoins > 0 ? 1.5f : 0.0f);
    }
    // Free spins won, and a fortune wheel this spin's events will start, are owed from this
    // step on: a run cut short after it plays or pays them at the next start.
    SlotEvents* events = SlotEvents::Instance(engine());
    // Asked before the wheel starts: its record has to be stored in the step below, ahead of the
    // line events that ProgressLevel raises.
    const bool startsWheel =
        events && events->HasMiniGame() && winController->RaisesHook(SlotEvents::kFortuneWheelHook);
    PayStep(PendingSpin::FreeSpins, [&] {
        Goldrift::IPrefs* store = player.SaveStore();
        if (pay.freeSpinsWon > 0) {
            player.AddFreeSpins(pay.freeSpinsWon);
            // The bet and lines come from the record of this spin, not from the player, whose
            // choice may have changed since the charge.
            if (store) AddOwedFreeSpins(*store, {pending_.machine, pending_.lineBet, pending_.lines, pay.freeSpinsWon});
        }
        if (startsWheel) spinFeature_ = true;
        if (store && startsWheel) store->SetString(PendingWheel::kKey, PendingWheel{pending_.machine}.ToText());
        SetPools(player, pay.pools);
        // The scatter's event in the same step: the level progress a hook adds is saved with it.
        if (winController->scatterWin && winController->scatterWin->WinEvent())
            winController->scatterWin->WinEvent()->Invoke();
    });
    // Read after the step, so free spins won just now already count.
    playFreeSpins = player.AutoPlayFreeSpins() && player.FreeSpins() > 0;
}

Goldrift::Routine SlotController::AnnounceFreeSpins(int won) {
    if (won <= 0) co_return;
    co_await WaitNoWindow();
    if (!spinGoesOn_) co_return;
    if (ISlotGui* gui = SGUI()) gui->ShowFreeSpinsWon(won);
}

// The charge has already taken this spin off the count, so 0 means it was the last. If the last of
// 10 wins 5 more, the count is 5, no summary appears and the run goes on to 15.
Goldrift::Routine SlotController::SummarizeFreeSpins() {
    // Only the last free spin of a run ends it; a free spin that wins more goes on with it.
    if (!spinIsFree_ || SPlayer()->FreeSpins() > 0) co_return;
    // Takes the tallies and zeroes them before the first wait, so the next run starts from nothing
    // even if this one's summary is never shown.
    const FreeSpinsRun run = std::exchange(freeRun_, FreeSpinsRun{});
    co_await WaitNoWindow();
    if (!spinGoesOn_) co_return;
    if (ISlotGui* gui = SGUI()) gui->ShowFreeSpinsSummary(run.spins, SpinRulesDetail::ClampInt(run.coins));
    // Holds the spin until the summary is closed, so that the next one doesn't start beneath it.
    co_await WaitNoWindow();
}

// The last payment of a winning spin, after which its record is done. Windows are waited for
// first, so that what the line events open doesn't land on top of another banner.
Goldrift::Routine SlotController::ProgressLevel(float progress) {
    co_await WaitNoWindow();
    if (!spinGoesOn_) co_return;
    // The line events in the same step: the level progress a hook adds is saved with it.
    PayStep(kDone, [&] {
        SPlayer()->AddLevelProgress(progress);
        winController->StartLineEvents();
    });
}

// Waits for a mini game the events may have started and shows its prize on top of the spin's win:
// 300 shown and a prize of 500 give 800. It adds no coins itself, it only updates the display and
// the free run's tally.
Goldrift::Routine SlotController::WaitMiniGame(int shownWin) {
    int prize = 0;
    auto showPrize = [&] {
        SlotEvents* events = SlotEvents::Instance(engine());
        if (!events || events->MiniGameWin() == prize) return;
        prize = events->MiniGameWin();
        if (ISlotMenu* menu = SMenu()) menu->SetWinInfo(SpinRulesDetail::ClampInt(int64_t{shownWin} + prize));
    };
    co_await Goldrift::PollWhile(0.1f, [&] {
        // Runs before the test, so a prize set just as the game ends is still shown on the last
        // pass.
        showPrize();
        return SlotEvents::Instance(engine()) && SlotEvents::Instance(engine())->MiniGameStarted();
    });
    if (SlotEvents* events = SlotEvents::Instance(engine())) {
        const int taken = events->TakeMiniGameWin();
        if (spinIsFree_) freeRun_.coins += taken;
    }
    RecheckPlayer();
}

// With free spins still to play the controls stay locked. The spin itself ends before its win
// show, so once the count has finished a press can start the next one.
void SlotController::EndSpin() {
    SpinOver();
    if (!playFreeSpins) SetInputActivity(true);
}

Goldrift::Routine SlotController::ShowWin() {
    if (skipShow_) co_return; // the player skipped it
    // Lowered before the show starts, since the show's callback or a skip raises it and the poll
    // below waits for that.
    showComplete_ = false;
    winController->WinSymbolShow(
        settings.winShowType, settings.winLineFlashing == WinLineFlashing::Sequenced,
        [](const WinData* shown) {
            if (shown) Goldrift::Log::Debug("lineWin : " + shown->ToString());
        },
        {}, {},
        [self = Goldrift::Handle<SlotController>(this)] {
            if (SlotController* c = self.Get()) c->showComplete_ = true;
        });
    // While this is set, SpinPress and SkipWinShow know that a show is running although the spin
    // is already over.
    showing_ = true;
    co_await Goldrift::PollUntil(0.2f, [this] { return showComplete_; });
    showing_ = false;
}

// The last step of both paths. A reached limit ends auto-play but not free spins already won:
// `auto_` is read again below, and playFreeSpins alone is enough to go on.
void SlotController::ChainNextSpin() {
    if (const char* reason = auto_ ? AutoPlayStopReason(spinWin_, spinFeature_) : nullptr) {
        Goldrift::Log::Write(fmt::format("Auto-play stopped: {}", reason));
        if (ISlotMenu* menu = SMenu())
            menu->ResetAuto();
        else
            SetAutoPlay(false);
    }
    if (auto_ || playFreeSpins) RunSlots();
}

} // namespace Zorvan
