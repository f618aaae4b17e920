#pragma once
// What the spin controller asks of the parts around the machine: the HUD, the window
// manager and the sound master. Each is an interface that the component playing that part
// implements; the controller finds the first of each in its engine's scene and skips what is
// missing (no HUD, no sound; without a window manager no window is ever open).
#include <functional>
#include <string>
#include <utility>

#include "engine/machine/MachineDef.h"
#include "engine/rules/WinTier.h"

namespace Zorvan {

using HookCallback = std::function<void()>;

// The spin controller's refusal of a spin the balance cannot pay for.
inline constexpr const char* kNoCreditMessage = "You don't have enough credit.";

// The machine's HUD: win display, spin button mode and which controls take input.
class ISlotMenu {
public:
    virtual ~ISlotMenu() = default;
    // Shows a win (0 clears it).
    virtual void SetWinInfo(int coins) = 0;
    // Puts the spin button back to single spins, which also ends auto-play.
    virtual void ResetAuto() = 0;
    // Puts the spin button in auto-play, which arms it.
    virtual void ArmAuto() {}
    // Every control takes input or none does.
    virtual void SetControlActivity(bool activity) = 0;
    // The same, then the spin button alone set to `startButtonAcivity`.
    virtual void SetControlActivity(bool activity, bool startButtonAcivity) = 0;
    // Auto-play has started a spin; `count` spins are still to come after it.
    virtual void ShowAutoSpinsLeft(int count) { (void)count; }
    // A win being counted up shows its final amount now.
    virtual void FinishWinCount() {}
    // True while a win is being counted up.
    virtual bool WinCounting() const { return false; }
    // A big win of `coins` is being paid (0: no more): the win meter and the balance hold
    // back that much and count it up with the big-win banner, ending with it.
    virtual void HoldBigWin(int coins) { (void)coins; }
};

// The window manager: message windows and whether any window is open.
class ISlotGui {
public:
    virtual ~ISlotGui() = default;
    // True while no popup window is open.
    virtual bool HasNoPopUp() const = 0;
    // A message window shown for `showTime` seconds (0: until closed).
    virtual void ShowMessage(const std::string& caption, const std::string& message, float showTime,
                             HookCallback completeCallBack) = 0;
    // The banner of a jackpot tier; `time` 0 keeps it until closed.
    virtual void ShowMessageJackpot(float time, const std::string& message, JackPotType jackPotType,
                                    HookCallback completeCallBack) = 0;
    virtual void ShowMessageBigWin(const std::string& caption, const std::string& message,
                                   HookCallback completeCallBack) = 0;
    // The banner of a win tier; by default the big-win banner for each of them.
    virtual void ShowMessageWinTier(WinTier tier, const std::string& message, HookCallback completeCallBack) {
        (void)tier;
        ShowMessageBigWin("", message, std::move(completeCallBack));
    }
    // Free spins have been won: "FREE SPINS" and `count`. Nothing by default.
    virtual void ShowFreeSpinsWon(int count) { (void)count; }
    // A run of free spins has ended: `spins` played, `coins` won by them in all. Nothing by default.
    virtual void ShowFreeSpinsSummary(int spins, int coins) { (void)spins, (void)coins; }
    // The refusal of a spin the balance cannot pay for. By default the timed message; a
    // window manager may instead offer the player a way on (the shop, a deal).
    virtual void ShowMessageNoCredit(const std::string& message, float showTime, HookCallback completeCallBack) {
        ShowMessage("", message, showTime, std::move(completeCallBack));
    }
};

// The sound effects of a spin; fire and forget.
class ISlotSound {
public:
    virtual ~ISlotSound() = default;
    virtual void StopAllClip(bool stopBackgroundMusik) = 0;
    virtual void StopLoopClip() = 0;
    virtual void SoundPlayRotation(float playDelay, bool loop) = 0;
    virtual void SoundPlaySlotLoose(float playDelay, bool loop) = 0;
    virtual void SoundPlayBigWin(float playDelay, bool loop) = 0;
    virtual void SoundPlayWinCoins(float playDelay) = 0;
    virtual void SoundPlayWinFreeSpin(float playDelay) = 0;
    virtual void SoundPlayMiniJackPot(float playDelay) = 0;
    virtual void SoundPlayMaxiJackPot(float playDelay) = 0;
    virtual void SoundPlayMegaJackPot(float playDelay) = 0;
    // The tiers above the big win; by default they sound as the big win does.
    virtual void SoundPlayMegaWin(float playDelay) { SoundPlayBigWin(playDelay, false); }
    virtual void SoundPlayEpicWin(float playDelay) { SoundPlayBigWin(playDelay, false); }
    // The sound of a win tier; none for WinTier::None.
    void SoundPlayWinTier(WinTier tier, float playDelay) {
        switch (tier) {
        case WinTier::Big: SoundPlayBigWin(playDelay, false); break;
        case WinTier::Mega: SoundPlayMegaWin(playDelay); break;
        case WinTier::Epic: SoundPlayEpicWin(playDelay); break;
        case WinTier::None: break;
        }
    }
    // The sound of a tier's jackpot; none for JackPotType::None.
    void SoundPlayJackPot(JackPotType type, float playDelay) {
        switch (type) {
        case JackPotType::Mini: SoundPlayMiniJackPot(playDelay); break;
        case JackPotType::Maxi: SoundPlayMaxiJackPot(playDelay); break;
        case JackPotType::Mega: SoundPlayMegaJackPot(playDelay); break;
        case JackPotType::None: break;
        }
    }
};

} // namespace Zorvan
