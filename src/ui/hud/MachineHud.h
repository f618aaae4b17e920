#pragma once
// The machine's HUD until the full slot HUD and window manager exist: a top bar with the
// machine's name and the free spins, a bottom bar with the balance, the total bet, the line
// bet, the line count and the win, buttons for lines minus/plus, bet minus/plus, max bet,
// auto and spin, and a message line in the middle for the spin controller's messages
// (refusals, jackpots, big wins), and a way back to the lobby. Space spins. It plays the HUD and the window manager for
// the spin controller.
#include <string>

#include "engine/slot/SlotHooks.h"
#include "platform/Component.h"
#include "platform/Handle.h"

namespace Goldrift {
class Button;
class Engine;
class SceneObject;
class Text;
} // namespace Goldrift

namespace Zorvan {

class LinesController;
class SlotController;
class SlotPlayer;

class MachineHud : public Goldrift::ComponentT<MachineHud>, public ISlotMenu, public ISlotGui {
public:
    // Scene references, set by BuildMachineHud.
    Goldrift::Handle<SlotController> controller;
    Goldrift::Handle<LinesController> lines;
    Goldrift::Handle<Goldrift::Text> balanceText, totalBetText, lineBetText, linesText, winText, freeSpinsText,
        messageText, autoLabel;
    Goldrift::Handle<Goldrift::Button> spinButton, autoButton, linesMinus, linesPlus, betMinus, betPlus, maxBet;

    // The button actions.
    void Spin_Click();
    void Auto_Click();
    void LinesPlus_Click();
    void LinesMinus_Click();
    void BetPlus_Click();
    void BetMinus_Click();
    void MaxBet_Click();
    // Back to scene 0 (the lobby).
    void Lobby_Click();

    // ISlotMenu.
    void SetWinInfo(int coins) override;
    void ResetAuto() override;
    void SetControlActivity(bool activity) override;
    void SetControlActivity(bool activity, bool startButtonAcivity) override;

    // ISlotGui: one message at a time in the message line. A message with a show time of 0
    // stays until the message line is tapped; while a jackpot or big-win message shows,
    // a window counts as open.
    bool HasNoPopUp() const override { return !popUpOpen_; }
    void ShowMessage(const std::string& caption, const std::string& message, float showTime,
                     HookCallback completeCallBack) override;
    void ShowMessageJackpot(float time, const std::string& message, JackPotType jackPotType,
                            HookCallback completeCallBack) override;
    void ShowMessageBigWin(const std::string& caption, const std::string& message,
                           HookCallback completeCallBack) override;
    // Closes the message shown now (its completion runs).
    void CloseMessage();
    // The message shown now ("" when none).
    const std::string& Message() const;

    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void Subscribe(SlotPlayer& player);
    void Refresh();
    void Show(const std::string& text, float seconds, bool popUp, HookCallback done);

    Goldrift::Handle<SlotPlayer> subscribed_;
    size_t listeners_[5] = {};
    HookCallback messageDone_;
    double messageUntil_ = -1.0; // game time the message closes; < 0: until closed
    bool messageShown_ = false;
    bool popUpOpen_ = false;
    bool autoArmed_ = false;
};

// Builds the HUD over the machine of `controller` (with its line set `lines`) on a canvas
// of its own, above the touch pad.
MachineHud& BuildMachineHud(Goldrift::Engine& engine, SlotController& controller, LinesController* lines,
                            const std::string& title);

} // namespace Zorvan
