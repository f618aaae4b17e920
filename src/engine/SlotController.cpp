/*
 * Runs the slot machine's spin cycle. A press goes through RunSlots, which checks lines, credit
 * and the auto count and takes the bet, then starts SpinRoutine, a coroutine that turns the reels,
 * evaluates the window, pays and shows the wins, and may call RunSlots again for auto play or free
 * spins. Start must have built the win controller and the random generator before any spin.
 * Callbacks and the coroutine talk through flags: slotsRunned blocks a second spin, reelsStopped_
 * and showComplete_ end the waits. Menu, gui and sound are optional, so each use tests for null.
 */
#include "engine/SlotController.h"

#include <algorithm>
#include <string>

#include <fmt/format.h>

#include "engine/SlotEvents.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "player/SlotPlayer.h"

namespace Zorvan {

namespace {

constexpr const char* kSelectLineMessage = "Please select a any line.";
constexpr const char* kNoCreditMessage = "You don't have enough credit.";
constexpr float kRefusalTime = 1.5f;

// Carries the number over unchanged, so both enums must keep their values in step.
EaseAnim Ease(EaseAnimValue value) { return static_cast<EaseAnim>(value); }

// The win show of the line set, called when the win controller offers it; a show it does
// not offer yet counts as over at once.
template <class W>
void WinEffectsShow(W& w, bool flashingLines, bool showSymbolParticles) {
    // The test works only because W is a template parameter: when the member is missing the call
    // is dropped instead of failing to compile.
    if constexpr (requires { w.WinEffectsShow(flashingLines, showSymbolParticles); })
        w.WinEffectsShow(flashingLines, showSymbolParticles);
}
template <class W>
void WinZoomCancel(W& w) {
    if constexpr (requires { w.WinZoomCancel(); }) w.WinZoomCancel();
}
template <class W>
void WinLightCancel(W& w) {
    if constexpr (requires { w.WinLightCancel(); }) w.WinLightCancel();
}
template <class W>
void HideAllLines(W& w) {
    if constexpr (requires { w.HideAllLines(); }) w.HideAllLines();
}
template <class W, class LineCb, class Done>
void WinSymbolShow(W& w, WinShowType type, bool flashLine, LineCb lineWin, Done complete) {
    // Without a show, `complete` must still be called, since SpinRoutine waits for the flag it
    // sets.
    if constexpr (requires { w.WinSymbolShow(type, flashLine, lineWin, Callback{}, Callback{}, Callback(complete)); })
        w.WinSymbolShow(type, flashLine, lineWin, Callback{}, Callback{}, Callback(complete));
    else
        complete();
}

}  // namespace

// Copies the settings and the scene references but no run state: reels, win controller, generator
// and spin flags keep their defaults, so a copy has to be given its own reels and go through
// Start.
SlotController::SlotController(const SlotController& other)
    : Goldrift::ComponentT<SlotController>(other),
      SlotMachineDef(other),
      SlotControllerSettings(other),
      menuController(other.menuController),
      guiController(other.guiController),
      soundController(other.soundController),
      tileTemplate(other.tileTemplate),
      particlesStars(other.particlesStars),
      topJumpTarget(other.topJumpTarget),
      bottomJumpTarget(other.bottomJumpTarget) {}

SlotController::~SlotController() {
    // A duplicate that Awake turned away must not clear the pointer of the controller in charge.
    if (instance_ == this) instance_ = nullptr;
}

// The handle is asked first, so once the object is gone callers get null and not a stale pointer.
SlotController* SlotController::Instance() { return instanceObject_.Get() ? instance_ : nullptr; }

SlotPlayer* SlotController::SPlayer() const { return SlotPlayer::Instance(); }

void SlotController::Validate() {
    SlotControllerSettings::Validate();
    // Raises a multiplier of 0 or less to 1, so 0 and -2 both become 1 while 3 stays.
    for (ScatterPay& s : scatterPayTable) s.payMult = std::max(s.payMult, 1);
}

void SlotController::Awake() {
    // The first controller keeps the role; a later one destroys its own object. Start repeats the
    // test so that a rejected controller builds nothing.
    if (Instance() && Instance() != this) {
        engine().Destroy(sceneObject());
        return;
    }
    instance_ = this;
    instanceObject_ = &sceneObject();
}

void SlotController::FindSceneParts() {
    Goldrift::Engine& eng = engine();
    // Only unset references are searched for, so ones assigned beforehand win. Any of the three
    // may still be null afterwards.
    if (!menuController) menuController = eng.FindObjectOfType<ISlotMenu>();
    if (!guiController) guiController = eng.FindObjectOfType<ISlotGui>();
    if (!soundController) soundController = eng.FindObjectOfType<ISlotSound>();
}

std::vector<LineBehavior*> SlotController::FindLines() const {
    std::vector<LineBehavior*> lines = sceneObject().GetComponentsInChildren<LineBehavior>();
    // Puts lines in number order whatever their place in the hierarchy: 3, 1, 2 becomes 1, 2, 3.
    // Lines with equal numbers keep the order they were found in.
    std::stable_sort(lines.begin(), lines.end(),
                     [](const LineBehavior* a, const LineBehavior* b) { return a->number < b->number; });
    return lines;
}

void SlotController::Start() {
    if (Instance() != this) return;
    FindSceneParts();

    std::vector<ReelData> reelsData;
    reelsData.reserve(slotGroupsBeh.size());
    // Strips are gathered in reel order, which is what makes draw i of the generator belong to
    // reel i in RotateSlots.
    for (SlotGroupBehavior* reel : slotGroupsBeh) {
        reelsData.emplace_back(reel->symbOrder);
        reel->CreateSlotCylinder(slotIcons, slotTilesCount, tileTemplate.Get());
    }
    BuildFullPayTable();
    winController = std::make_unique<WinController>(*this, FindLines());
    rng = std::make_unique<RNG>(RNGType::PlatformRandom, std::move(reelsData), &engine().Random());
    // The player may come from another machine's scene; its free spins are set back to the default
    // here, not carried over.
    if (SlotPlayer* player = SPlayer()) player->SetFreeSpinsCount(player->defFreeSpins);
    SetInputActivity(true);
    // Set last, because RunSlots uses winController and rng without testing them and relies on
    // this flag alone.
    started_ = true;
}

void SlotController::Update() {
    // Null until Start has run.
    if (rng) rng->Refresh();
}

void SlotController::OnDisable() {
    // The controller can be disabled before Start, when there is no win controller yet.
    if (winController) {
        WinLightCancel(*winController);
        WinZoomCancel(*winController);
    }
}

void SlotController::OnDestroy() {
    if (instance_ == this) {
        instance_ = nullptr;
        instanceObject_.Reset();
    }
}

void SlotController::SpinPress() {
    // Reloads the auto count on a press only. The repeat calls from SpinRoutine go straight to
    // RunSlots, so the count can run down.
    if (SlotPlayer* player = SPlayer()) autoCount = player->AutoSpinCount();
    RunSlots();
}

void SlotController::ShowMessage(const char* message) {
    if (ISlotGui* gui = SGUI())
        gui->ShowMessage("", message, kRefusalTime, nullptr);
    else
        Goldrift::Log::Write(message);
}

void SlotController::RunSlots() {
    // A request during a running spin or before Start is dropped without a message.
    if (slotsRunned || !started_) return;
    SlotPlayer* player = SPlayer();
    if (!player) return;

    // The lines may have been made after this controller started (the line set builds them
    // when it starts); take the set as it stands now.
    winController->lineBehL = FindLines();
    // The last win's show is stopped before its results are wiped by ResetLineWinning. This
    // happens even when the spin is refused below.
    WinEffectsShow(*winController, false, false);
    WinZoomCancel(*winController);
    WinLightCancel(*winController);
    winController->ResetLineWinning();

    // All refusals come before the free spin or the bet is taken, so a refused spin costs nothing;
    // each also ends auto play.
    if (player->SelectedLinesCount() <= 0) {
        ShowMessage(kSelectLineMessage);
        if (ISlotMenu* menu = SMenu()) menu->ResetAuto();
        return;
    }
    // Coins equal to the total bet are enough: 25 coins cover a bet of 25, 24 do not. With a free
    // spin left, coins are not looked at.
    if (player->FreeSpins() <= 0 && player->Coins() < player->TotalBet()) {
        ShowMessage(kNoCreditMessage);
        if (ISlotMenu* menu = SMenu()) menu->ResetAuto();
        return;
    }
    // SpinRoutine lowers the count once per spin, so a count of 3 gives three spins and the fourth
    // request ends here.
    if (auto_ && autoCount <= 0) {
        if (ISlotMenu* menu = SMenu()) menu->ResetAuto();
        return;
    }
    // A free spin is always used before coins.
    if (player->FreeSpins() > 0)
        player->ApllyFreeSpin();
    else
        player->ApplyBet();

    spinRoutine_ = StartRoutine(SpinRoutine());
}

void SlotController::RotateSlots(std::function<void()> rotCallBack) {
    // One draw decides the whole spin; the animation below only brings the reels to these stops.
    const std::vector<int>& draws = rng->GetRandSymbols();
    if (debugPredictSymbols) {
        for (size_t i = 0; i < slotGroupsBeh.size(); ++i) {
            Goldrift::Log::Write(fmt::format("------- Reel: {} ------- (down up)", i));
            const std::vector<int>& strip = *slotGroupsBeh[i]->symbOrder;
            if (strip.empty()) continue;
            for (size_t j = 0; j < slotGroupsBeh[i]->rayCasters.size(); ++j) {
                // Wraps past the strip's end: with 20 symbols, a draw of 18 and three window
                // points, the positions are 18, 19 and 0.
                const int id = strip[(j + static_cast<size_t>(draws[i])) % strip.size()];
                const std::string name =
                    id >= 0 && id < static_cast<int>(slotIcons.size()) ? slotIcons[id].iconSprite.name : "";
                Goldrift::Log::Write(fmt::format("NextSymb ID: {} ;name : {}", id, name));
            }
        }
    }

    ParallelTween group;
    for (size_t i = 0; i < slotGroupsBeh.size(); ++i) {
        SlotGroupBehavior* reel = slotGroupsBeh[i];
        // A reel without a draw stops at position 0.
        const int stop = i < draws.size() ? draws[i] : 0;
        group.Add([this, reel, stop](Continuation done) {
            // The randomize setting is a percentage, so 20 is passed on as 0.2.
            reel->NextRotateCylinderEase(Ease(mainRotateType), Ease(inRotType), Ease(outRotType), mainRotateTime,
                                         static_cast<float>(mainRotateTimeRandomize) / 100.0f, inRotTime,
                                         outRotTime, inRotAngle, outRotAngle, stop, std::move(done));
        });
    }
    // With no reels the callback must still run, or SpinRoutine would wait forever for
    // reelsStopped_.
    if (slotGroupsBeh.empty()) {
        if (rotCallBack) rotCallBack();
        return;
    }
    group.Start(std::move(rotCallBack));
}

void SlotController::SetInputActivity(bool activity) {
    SlotPlayer* player = SPlayer();
    ISlotMenu* menu = SMenu();
    // Full control returns only when no free spins are left. With some left, `activity` true still
    // keeps touch and the controls off, differing from a running spin only in the second argument
    // given to the menu.
    if (activity && (!player || player->FreeSpins() < 1)) {
        SetTouchActivity(true);
        if (menu) menu->SetControlActivity(true);
    } else if (activity) {
        SetTouchActivity(false);
        if (menu) menu->SetControlActivity(false, true);
    } else {
        SetTouchActivity(false);
        if (menu) menu->SetControlActivity(false, auto_);
    }
}

void SlotController::SetTouchActivity(bool activity) {
    // The hook is optional; when unset, touch is left alone.
    if (touchActivity) touchActivity(activity);
}

// Called once for each evaluated spin, won or lost. The caller must have made sure a player
// exists, as it is used here without a test.
void SlotController::GrowJackPots() {
    SlotPlayer& player = *SPlayer();
    auto growth = [this](int start) {
        if (jackPotIncType == JackPotIncType::Const) return jackPotIncValue;
        // A percentage of the start value, not of the current pool, so growth is the same each
        // spin. The result is cut to whole coins: a start of 1000 at 5 gives 50, a start of 30
        // gives 1.
        return static_cast<int>(static_cast<float>(start) * static_cast<float>(jackPotIncValue) / 100.0f);
    };
    if (useMiniJacPot) player.AddMiniJackPot(growth(player.MiniJackPotStart()));
    if (useMaxiJacPot) player.AddMaxiJackPot(growth(player.MaxiJackPotStart()));
    if (useMegaJacPot) player.AddMegaJackPot(growth(player.MegaJackPotStart()));
}

Goldrift::Routine SlotController::SpinRoutine() {
    using Goldrift::WaitForSeconds;
    SlotPlayer* player = SPlayer();
    // The reel and show callbacks hold this handle instead of `this`, so one that fires after the
    // controller is destroyed finds null and does nothing.
    const Goldrift::Handle<SlotController> self(this);
    auto noPopUp = [this] {
        ISlotGui* gui = SGUI();
        // Without a gui there can be no pop-up, so the waits below end at once.
        return !gui || gui->HasNoPopUp();
    };

    if (ISlotMenu* menu = SMenu()) menu->SetWinInfo(0);
    // From here until it is cleared, RunSlots turns away every request.
    slotsRunned = true;
    --autoCount;
    ++spinCount;
    Goldrift::Log::Write(fmt::format("Spins count from game start: {}", spinCount));

    SetInputActivity(false);
    HideAllLines(*winController);
    if (ISlotSound* sound = SSound()) {
        sound->StopAllClip(true);
        sound->SoundPlayRotation(0.0f, true);
    }

    // Cleared before the reels start, because with no reels the callback runs inside RotateSlots;
    // clearing it afterwards would lose the signal.
    reelsStopped_ = false;
    RotateSlots([self] {
        SlotController* c = self.Get();
        if (!c) return;
        if (ISlotSound* sound = c->SSound()) sound->StopLoopClip();
        c->reelsStopped_ = true;
    });
    while (!reelsStopped_) co_await WaitForSeconds(0.2f);

    // Only now, with the reels at rest, do the window points lie over the tiles that count.
    winController->SearchWinSymbols();
    bool hasLineWin = false, hasScatterWin = false;
    JackPotType jackPotType = JackPotType::None;
    // Also fills in the three results; of these the jackpot tier steers the payout below.
    if (!winController->HasAnyWinn(hasLineWin, hasScatterWin, jackPotType)) {
        GrowJackPots();
        if (ISlotSound* sound = SSound()) sound->SoundPlaySlotLoose(0.0f, false);
        player->AddLevelProgress(loseSpinLevelProgress);
        playFreeSpins = player->AutoPlayFreeSpins() && player->FreeSpins() > 0;
        // The flag has to fall before RunSlots, which would otherwise refuse the follow-up spin.
        // That spin runs in its own routine, so this one ends here.
        slotsRunned = false;
        SetInputActivity(true);
        if (auto_ || playFreeSpins) RunSlots();
        co_return;
    }

    WinEffectsShow(*winController, winLineFlashing == WinLineFlashing::All, winSymbolParticles);
    int jackPotCoins = 0;
    while (!noPopUp()) co_await WaitForSeconds(0.1f);

    // The jackpot pool of the tier won; an empty pool pays nothing and shows nothing.
    int pool = 0;
    switch (jackPotType) {
        case JackPotType::Mini: pool = player->MiniJackPot(); break;
        case JackPotType::Maxi: pool = player->MaxiJackPot(); break;
        case JackPotType::Mega: pool = player->MegaJackPot(); break;
        case JackPotType::None: break;
    }
    if (pool > 0) {
        // Kept in a local because the pool is set to 0 below while the amount is still needed for
        // the messages and the win total.
        jackPotCoins = pool;
        ISlotSound* sound = SSound();
        float wait = 0.0f;
        switch (jackPotType) {
            case JackPotType::Mini:
                Goldrift::Log::Write(fmt::format("JP mini: {}", jackPotCoins));
                player->AddCoins(jackPotCoins);
                player->SetMiniJackPotCount(0);
                if (sound) sound->SoundPlayMiniJackPot(0.3f);
                wait = 1.5f;
                break;
            case JackPotType::Maxi:
                Goldrift::Log::Write(fmt::format("JP maxi: {}", jackPotCoins));
                player->AddCoins(jackPotCoins);
                player->SetMaxiJackPotCount(0);
                if (sound) sound->SoundPlayMaxiJackPot(0.3f);
                wait = 2.0f;
                break;
            case JackPotType::Mega:
                Goldrift::Log::Write(fmt::format("JP mega: {}", jackPotCoins));
                player->AddCoins(jackPotCoins);
                player->SetMegaJackPotCount(0);
                if (sound) sound->SoundPlayMegaJackPot(0.3f);
                wait = 3.0f;
                break;
            case JackPotType::None: break;
        }
        if (ISlotMenu* menu = SMenu()) menu->SetWinInfo(jackPotCoins);
        const std::string amount = std::to_string(jackPotCoins);
        // When the next spin starts by itself, the message and the wait both last 5 seconds.
        // Otherwise the wait depends on the tier: 1.5, 2 or 3 seconds.
        if (player->FreeSpins() > 0 || auto_) {
            if (ISlotGui* gui = SGUI()) gui->ShowMessageJackpot(5.0f, amount, jackPotType, nullptr);
            co_await WaitForSeconds(5.0f);
        } else {
            if (ISlotGui* gui = SGUI()) gui->ShowMessageJackpot(0.0f, amount, jackPotType, nullptr);
            co_await WaitForSeconds(wait);
        }
    }

    // The multiplier applies to the sum of the wins; the jackpot is never multiplied.
    int64_t coins = static_cast<int64_t>(winController->GetWinCoins()) * winController->GetPayMultiplier();
    // For example 40 coins with multiplier 3 and a line bet of 5 pay 600. The product is built in
    // 64 bits and then limited to the int range, so a huge win is capped and cannot wrap to a
    // negative amount.
    if (useLineBetMultiplier) coins *= player->LineBet();
    const int winCoins = static_cast<int>(std::clamp<int64_t>(coins, 0, INT32_MAX));
    if (ISlotMenu* menu = SMenu()) menu->SetWinInfo(winCoins + jackPotCoins);
    player->AddCoins(winCoins);

    if (winCoins > 0) {
        // A win equal to MinWin already counts as big; smaller ones get just the coin sound.
        if (winCoins >= player->MinWin()) {
            if (ISlotSound* sound = SSound()) sound->SoundPlayBigWin(0.0f, false);
            while (!noPopUp()) co_await WaitForSeconds(0.1f);
            if (ISlotGui* gui = SGUI()) gui->ShowMessageBigWin("", std::to_string(winCoins), nullptr);
        } else if (ISlotSound* sound = SSound()) {
            sound->SoundPlayWinCoins(0.0f);
        }
    }

    int64_t spins = winController->GetWinSpins();
    // Five free spins at a line bet of 3 become 15, limited to the int range like the coins.
    if (useLineBetFreeSpinMultiplier) spins *= player->LineBet();
    const int freeSpinsWon = static_cast<int>(std::clamp<int64_t>(spins, 0, INT32_MAX));
    const int winningLines = winController->GetWinLinesCount();
    if (freeSpinsWon > 0) {
        // Delayed by 1.5 when coins or a jackpot were won, as their sounds have just been started.
        if (ISlotSound* sound = SSound()) sound->SoundPlayWinFreeSpin(winCoins > 0 || jackPotCoins > 0 ? 1.5f : 0.0f);
        player->AddFreeSpins(freeSpinsWon);
    }
    // Read after the new free spins are added, so spins won just now can start the automatic play.
    playFreeSpins = player->AutoPlayFreeSpins() && player->FreeSpins() > 0;
    GrowJackPots();

    // The scatter event fires before the wait for pop-ups, the line events after it.
    if (winController->scatterWin && winController->scatterWin->WinEvent())
        winController->scatterWin->WinEvent()->Invoke();

    while (!noPopUp()) co_await WaitForSeconds(0.1f);
    // Scales with the winning lines: a setting of 2 with three lines gives 6, doubled to 12 at a
    // line bet of 2 when that option is on. No winning line gives 0.
    float progress = winSpinLevelProgress * static_cast<float>(winningLines);
    if (useLineBetProgressMultiplier) progress *= static_cast<float>(player->LineBet());
    player->AddLevelProgress(progress);
    winController->StartLineEvents();

    while (SlotEvents::Instance() && SlotEvents::Instance()->MiniGameStarted()) co_await WaitForSeconds(0.1f);
    // Cleared before the win show and not after it, so a press during the show can already start
    // the next spin. With automatic free spins ahead, input stays off.
    slotsRunned = false;
    if (!playFreeSpins) SetInputActivity(true);

    // Cleared before the call, since the show may complete inside it.
    showComplete_ = false;
    WinSymbolShow(
        *winController, winShowType, winLineFlashing == WinLineFlashing::Sequenced,
        [](const WinData* win) {
            if (win) Goldrift::Log::Write("lineWin : " + win->ToString());
        },
        [self] {
            if (SlotController* c = self.Get()) c->showComplete_ = true;
        });
    while (!showComplete_) co_await WaitForSeconds(0.2f);
    // RunSlots checks the count, lines and credit again, so auto play stops there and not here.
    if (auto_ || playFreeSpins) RunSlots();
}

}  // namespace Zorvan
