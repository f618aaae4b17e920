#pragma once
// The window manager of a scene: makes popup windows from window templates under the popup
// layer, places them, opens them, knows which are open and destroys each one when it has
// closed. It offers the game's message windows (plain messages, questions, the level-up
// congratulation, the about box, the deal offer, the big-win and jackpot banners) and plays
// the window manager for the spin controller (ISlotGui).
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/machine/EventList.h"
#include "platform/ChangeEvent.h"
#include "platform/Component.h"
#include "platform/Handle.h"
#include "platform/Log.h"
#include "slot/SlotHooks.h"
#include "ui/windows/PopUpsController.h"

namespace Goldrift {
class Button;
class Canvas;
class SceneObject;
class Text;
} // namespace Goldrift

namespace Zorvan {

class WarningMessController;

// The ways on that the out-of-coins window offers before the shop and the deal; the scene
// that knows the player sets them (an empty function: that way is not offered).
struct NoCreditOffers {
    std::function<bool()> freeCoinsReady;       // a free-coin bonus can be collected now
    std::function<std::string()> freeCoinsRest; // else the time until one can: "02:14:09"
    std::function<int()> collectFreeCoins;      // collects it: the coins paid
    std::function<bool()> lowerBetAffordable;   // a smaller bet than the current one fits the coins
    std::function<void()> lowerBet;             // sets the largest bet that fits
};

// The out-of-coins window's own buttons: FREE COINS while a bonus is ready (else, in its place,
// when the next one is), LOWER BET while a smaller bet fits; each acts and closes the window.
class NoCreditOffersView : public Goldrift::ComponentT<NoCreditOffersView> {
public:
    Goldrift::Handle<Goldrift::Button> freeCoinsButton, lowerBetButton;
    Goldrift::Handle<Goldrift::Text> freeCoinsRest;
    Goldrift::Handle<Goldrift::Text> lowerBetNote; // in LOWER BET's place while no smaller bet fits
    void Update() override;
    void FreeCoins_Click();
    void LowerBet_Click();

private:
    const NoCreditOffers* Offers() const;
};

class GuiController : public Goldrift::ComponentT<GuiController>, public ISlotGui {
public:
    NoCreditOffers noCreditOffers;
    using WindowCallback = PopUpsController::WindowCallback;

    // The window manager of `engine`'s scene, or null while there is none.
    static GuiController* Instance(const Goldrift::Engine& engine);

    // Set in the scene: the popup layer (windows are made under it) and the window templates.
    Goldrift::Handle<Goldrift::Canvas> popup;
    Goldrift::ObjectHandle MainMenuWindowTemplate, MessageWindowTemplate, SettingsWindowTemplate, LevelXPWindowTemplate,
        LevelUpCongratulationTemplate, AboutTemplate, BigDealTemplate, BigWinTemplate, ShopWindowTemplate,
        GameInfoTemplate3x3, GameInfoTemplate3x5, GameInfoTemplate4x5, MiniJackpotTemplate, MaxiJackpotTemplate,
        MegaJackpotTemplate, NoCreditTemplate, MegaWinTemplate, EpicWinTemplate, FreeSpinsTemplate,
        FreeSpinsSummaryTemplate;
    Goldrift::ObjectHandle GameInfoTemplateUpright; // the pay table laid out for an upright screen
    EventList GUIrefreshers;                        // fired by RefreshGui
    // The windows this manager opened and that have not finished closing, from their creation
    // on: a window still fading in counts as open.
    std::vector<Goldrift::Handle<PopUpsController>> PopupsList;
    // Handed to every window made here that has no popup sound of its own.
    PopUpsController::PopUpSoundHook soundPlayPopUp;

    ~GuiController() override;

    // ---- window life ----
    // A copy of `templ` under `parent`, placed by its fader's options, buttons dead; none when
    // the template or the parent is missing or the template is no window.
    PopUpsController* CreateWindow(const Goldrift::SceneObject* templ, Goldrift::SceneObject* parent);
    // The same, placed at `position` when the options say CustomPosition.
    PopUpsController* CreateWindow(const Goldrift::SceneObject* templ, Goldrift::SceneObject* parent,
                                   glm::vec3 position);
    // Creates and opens a window; the callbacks follow the manager's own open and close reports.
    PopUpsController* ShowPopup(const Goldrift::SceneObject* templ, Goldrift::SceneObject* parent,
                                WindowCallback closeCallBack);
    PopUpsController* ShowPopup(const Goldrift::SceneObject* templ, Goldrift::SceneObject* parent,
                                WindowCallback openCallBack, WindowCallback closeCallBack);
    PopUpsController* ShowPopup(const Goldrift::SceneObject* templ, Goldrift::SceneObject* parent, glm::vec3 position,
                                WindowCallback openCallBack, WindowCallback closeCallBack);
    // ShowPopup under the popup layer without callbacks.
    PopUpsController* ShowPopUp(const Goldrift::SceneObject* templ);
    // The windows' open and close reports: a closed window leaves the list and is destroyed.
    void PopUpOpenH(PopUpsController* window);
    void PopUpCloseH(PopUpsController* window);
    // True when no window of this manager is open (from its creation to the end of its close).
    bool HasNoPopUp() const override;
    // Closes the window shown last that is still open (as its close button does, without
    // the sound); false when none is open. Escape does this on the desktop. A sheet over
    // every window (the store's purchase confirmation) is closed first, by `closeOverlay`
    // (true when it closed one).
    bool CloseTopWindow();
    std::function<bool()> closeOverlay;
    // Every button under the manager's object takes input or none does.
    void SetControlActivity(bool activity);
    // Fires GUIrefreshers.
    void RefreshGui();

    // ---- named windows ----
    void ShowMainMenu();
    void ShowSettings();
    void ShowShop();
    // The level window, showing `xp` as "00.0" (07.2, 45.0, 100.0).
    void ShowLevelXP(float xp);
    void ShowRateUs() {}
    // The deal offer: "10000" coins; BUY opens the shop, LATER closes it.
    void ShowDeal();

    // ---- messages ----
    // A message window of `templ` under the popup layer; only the buttons whose callback is
    // given show, and the answer that closes it runs its callback.
    WarningMessController* CreateMessage(const Goldrift::SceneObject* templ, const std::string& caption,
                                         const std::string& message, HookCallback yesCallBack,
                                         HookCallback cancelCallBack, HookCallback noCallBack);
    void ShowMessageWithCloseButton(const std::string& caption, const std::string& message,
                                    HookCallback cancelCallBack);
    void ShowMessageWithYesNoCloseButton(const std::string& caption, const std::string& message,
                                         HookCallback yesCallBack, HookCallback cancelCallBack,
                                         HookCallback noCallBack);
    void ShowMessageWithYesCloseButton(const std::string& caption, const std::string& message, HookCallback yesCallBack,
                                       HookCallback cancelCallBack);
    void ShowMessageWithYesNoButton(const std::string& caption, const std::string& message, HookCallback yesCallBack,
                                    HookCallback noCallBack);
    void ShowMessageLevelUpCongratulation(const std::string& caption, const std::string& message,
                                          HookCallback yesCallBack, HookCallback cancelCallBack,
                                          HookCallback noCallBack);
    void ShowMessageAbout(const std::string& caption, const std::string& message, HookCallback yesCallBack,
                          HookCallback cancelCallBack, HookCallback noCallBack);
    void ShowMessageBigDeal(const std::string& caption, const std::string& message, HookCallback yesCallBack,
                            HookCallback cancelCallBack, HookCallback noCallBack);
    // The big-win banner for 3 s; then `completeCallBack`, then the banner closes. A whole
    // amount counts up from 0 over its first 2 s, raising BigWinCountEvent (shown, amount)
    // at every step, the last with shown == amount.
    void ShowMessageBigWin(const std::string& caption, const std::string& message,
                           HookCallback completeCallBack) override;
    // The banner of a win tier: BIG WIN as ShowMessageBigWin; MEGA WIN and EPIC WIN count longer
    // under a denser coin shower and stay longer (None: just the callback). A tap on the
    // banner (its SkipButton) shows the final amount at once; the banner keeps its time.
    void ShowMessageWinTier(WinTier tier, const std::string& message, HookCallback completeCallBack) override;
    // "FREE SPINS" and the number won, for 2.5 s or until START (its CloseButton).
    void ShowFreeSpinsWon(int count) override;
    // The free spins' total win, for 4 s or until COLLECT (its CloseButton).
    void ShowFreeSpinsSummary(int spins, int coins) override;
    struct CountEvent : Goldrift::ChangeEvent<int, int> {
        // A copy of the window manager (a template's) starts with no listeners.
        CountEvent() = default;
        CountEvent(const CountEvent&) : CountEvent() {}
        CountEvent& operator=(const CountEvent&) { return *this; }
    };
    CountEvent BigWinCountEvent;
    // The banner of the tier (None: just the callback). For `time` > 0 seconds, then the
    // callback and the close; otherwise it stays until its own close control closes it.
    void ShowMessageJackpot(float time, const std::string& message, JackPotType jackPotType,
                            HookCallback completeCallBack) override;
    void ShowMessageMiniJackpot(float time, const std::string& message, HookCallback completeCallBack);
    void ShowMessageMaxiJackpot(float time, const std::string& message, HookCallback completeCallBack);
    void ShowMessageMegaJackpot(float time, const std::string& message, HookCallback completeCallBack);
    // The not-enough-coins window: "OUT OF COINS", `message`, and the ways on: FREE COINS and
    // LOWER BET (noCreditOffers), SHOP (the yes
    // answer) opens the shop, DEAL (the no answer) the deal offer; the corner button closes
    // it. It stays until answered (`showTime` is not used); `completeCallBack` runs when it
    // has closed, however it closed.
    void ShowMessageNoCredit(const std::string& message, float showTime, HookCallback completeCallBack) override;
    // Starts ShowMessageC as a routine of the manager.
    void ShowMessage(const std::string& caption, const std::string& message, float showTime,
                     HookCallback completeCallBack) override;
    // A message window for `showTime` seconds, then the callback, then the window closes.
    Goldrift::Routine ShowMessageC(std::string caption, std::string message, float showTime,
                                   HookCallback completeCallBack);

    // Becomes its engine's Instance, or removes its own object when the engine has one.
    void Awake() override;
    void OnDestroy() override;

private:
    Goldrift::SceneObject* PopupLayer() const;
    // The template behind `field`, logging `what` when it is missing.
    const Goldrift::SceneObject* Template(const Goldrift::ObjectHandle& field, std::string_view what,
                                          Goldrift::SourceLine where = Goldrift::SourceLine::current()) const;
    PopUpsController* Create(const Goldrift::SceneObject* templ, Goldrift::SceneObject* parent,
                             const glm::vec3* position);
    // Follows a window from its creation: it counts as open until its close has ended.
    void Track(PopUpsController& window);
    // Every open window but the top one carries a veil ("Veil", a dark layer over its panel),
    // so that only the top window's caption and buttons are read; the top one carries none.
    void UpdateVeils();
    void SetVeiled(PopUpsController& window, bool veiled);
    // Tracks and opens `window` (none: nothing) with the manager's reports, then the callbacks.
    PopUpsController* Open(PopUpsController* window, WindowCallback openCallBack, WindowCallback closeCallBack);
    // A window's close report: to the manager, or, when it is gone, the window just goes.
    static void Closed(const Goldrift::Handle<GuiController>& manager, PopUpsController* window);
    // A banner of `templ` for `time` seconds (> 0), then `completeCallBack` and the close.
    void ShowBanner(const Goldrift::ObjectHandle& templ, std::string_view what, float time, const std::string& caption,
                    const std::string& message, HookCallback completeCallBack);
    void CloseAfter(float seconds, WarningMessController& banner, HookCallback completeCallBack);
    // A win banner of `templ` that counts `message` (a whole amount) up from 0 for
    // `countSeconds`, then holds it until it closes after `showSeconds`.
    void ShowCountingBanner(const Goldrift::ObjectHandle& templ, std::string_view what, const std::string& caption,
                            const std::string& message, float countSeconds, float showSeconds,
                            HookCallback completeCallBack);
};

} // namespace Zorvan
