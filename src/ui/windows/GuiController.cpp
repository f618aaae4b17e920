/*
 * Opens windows and message boxes by copying templates, keeps the open ones in PopupsList in order
 * of opening, and destroys them when they close. Create makes and places the copy; Open or
 * CreateMessage then tracks it, hands it callbacks through PopUpInit and shows it, in that order.
 * On closing, the manager's own handling comes first and the caller's callback after it. Timed
 * banners add tweens that count an amount up and close the window. Callbacks hold handles, since
 * the manager or the window may go first. NoCreditOffersView refreshes the out-of-coins window
 * from hooks kept in the manager.
 */
#include "ui/windows/GuiController.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>

#include <fmt/format.h>

#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "tween/SimpleTween.h"
#include "ui/faders/GuiFader_v2.h"
#include "ui/windows/WarningMessController.h"

namespace Zorvan {

using Goldrift::Handle;
using Goldrift::SceneObject;

namespace {

// Each show time must be longer than its count time, because both start together. The final figure
// stands for the difference: 3.0 - 2.0 = 1 second for Big, 1.5 for Mega and 2 for Epic.
constexpr float kBigWinSeconds = 3.0f;
constexpr float kBigWinCountSeconds = 2.0f; // the amount counts up, then holds
// The tiers above count longer and stay longer, the higher the longer.
constexpr float kMegaWinSeconds = 5.5f;
constexpr float kMegaWinCountSeconds = 4.0f;
constexpr float kEpicWinSeconds = 8.0f;
constexpr float kEpicWinCountSeconds = 6.0f;
constexpr float kFreeSpinsWonSeconds = 2.5f;
constexpr float kFreeSpinsSummarySeconds = 4.0f;
constexpr const char* kFreeSpinsCaption = "FREE SPINS";
// A window under another is veiled: its caption and close button are not read with the upper one.
constexpr const char* kVeilName = "Veil";
constexpr float kVeilAlpha = 0.85f;
constexpr const char* kNoCreditCaption = "OUT OF COINS";
// Text and not a number: ShowDeal passes it as the caption, so it is shown as it stands and does
// not count up.
constexpr const char* kDealCoins = "10000";

// "00.0": at least two integer digits and one decimal, halves rounded away from zero.
std::string LevelXPText(float xp) {
    // Rounds to whole tenths before formatting, so the sign is judged on what will be shown: 5.25
    // gives 53 tenths and "05.3", -3.5 gives "-03.5", and -0.04 gives 0 tenths and loses its
    // minus.
    const double tenths = std::round(std::abs(static_cast<double>(xp)) * 10.0);
    return fmt::format("{}{:04.1f}", xp < 0.0f && tenths > 0.0 ? "-" : "", tenths / 10.0);
}

} // namespace

GuiController::~GuiController() = default;

// May give null, so callers check it first, as NoCreditOffersView::Offers does.
GuiController* GuiController::Instance(const Goldrift::Engine& engine) { return engine.Service<GuiController>(); }

void GuiController::Awake() {
    // When the registry refuses this manager, its whole object is destroyed, not just the
    // component.
    if (!engine().Registry().Register(*this)) engine().Destroy(sceneObject());
}

void GuiController::OnDestroy() { engine().Registry().Unregister(*this); }

// Null when `popup` holds no canvas; Create then makes no window.
SceneObject* GuiController::PopupLayer() const {
    Goldrift::Canvas* layer = Goldrift::Need(popup.Get(), "GuiController.popup");
    return layer ? &layer->sceneObject() : nullptr;
}

const SceneObject* GuiController::Template(const Goldrift::ObjectHandle& field, std::string_view what,
                                           Goldrift::SourceLine where) const {
    return Goldrift::Need(field.Get(), what, where);
}

// ---- window life ----

PopUpsController* GuiController::Create(const SceneObject* templ, SceneObject* parent, const glm::vec3* position) {
    // Makes and places the copy, but neither tracks nor shows it. That is left to Open,
    // CreateMessage or whoever called CreateWindow.
    if (!templ || !parent) return nullptr;
    SceneObject& copy = engine().Instantiate(*templ, parent);
    auto* window = copy.GetComponent<PopUpsController>();
    // The copy must carry a PopUpsController. Without one it is destroyed again, so no stray
    // object is left on the layer.
    if (!Goldrift::Need(window, "PopUpsController of window template " + templ->name)) {
        engine().Destroy(copy);
        return nullptr;
    }
    GuiFader_v2* fader = copy.GetComponent<GuiFader_v2>();
    // Must come before the options are read below. The position counts only when the options ask
    // for CustomPosition; with another setting PlacePoint decides.
    if (fader && position) fader->Options().position = {position->x, position->y};
    const auto* frame = copy.GetComponent<Goldrift::RectTransform>();
    Goldrift::RectTransform* panel = fader ? fader->guiPanel.Get() : nullptr;
    if (fader && fader->winOptions && frame && panel) {
        const WindowOpions& options = *fader->winOptions;
        Goldrift::Transform& t = panel->transform();
        if (options.instantiatePosition == Position::CustomPosition) {
            t.SetPosition({options.position.x, options.position.y, 0.0f});
        } else if (auto at = PlacePoint(options.instantiatePosition, WorldRectOf(*frame), WorldSizeOf(*panel),
                                        t.Position().z)) {
            // PlacePoint may give nothing, and the panel then stays where it is. It is handed the
            // panel's own z, while a custom position sets z to 0.
            t.SetPosition(*at);
        }
    }
    // A window's own sound wins; the manager's is only the fallback.
    if (!window->soundPlayPopUp) window->soundPlayPopUp = soundPlayPopUp;
    window->SetControlActivity(false);
    return window;
}

// Nothing here puts the window on PopupsList or calls PopUpInit, so CloseTopWindow and HasNoPopUp
// do not know about it.
PopUpsController* GuiController::CreateWindow(const SceneObject* templ, SceneObject* parent) {
    return Create(templ, parent, nullptr);
}

PopUpsController* GuiController::CreateWindow(const SceneObject* templ, SceneObject* parent, glm::vec3 position) {
    return Create(templ, parent, &position);
}

void GuiController::Track(PopUpsController& window) {
    const Handle<PopUpsController> h(&window);
    // Open and PopUpOpenH both track the same window, so the second call must not add it again.
    // New windows go to the back, which makes the last live entry the top one.
    if (std::find(PopupsList.begin(), PopupsList.end(), h) != PopupsList.end()) return;
    PopupsList.push_back(h);
    UpdateVeils();
}

void GuiController::UpdateVeils() {
    // Searches from the back and skips handles whose window is gone. With A, B and a dead handle
    // on the list, B is the top: it is unveiled and A is veiled. With no live window nothing is
    // touched.
    const auto top =
        std::find_if(PopupsList.rbegin(), PopupsList.rend(), [](const Handle<PopUpsController>& w) { return bool(w); });
    for (auto it = PopupsList.rbegin(); it != PopupsList.rend(); ++it)
        if (PopUpsController* window = it->Get()) SetVeiled(*window, it != top);
}

void GuiController::SetVeiled(PopUpsController& window, bool veiled) {
    // Without a fader or its panel there is nothing to cover, and the window is left as it is.
    const auto* fader = window.GetComponent<GuiFader_v2>();
    Goldrift::RectTransform* panel = fader ? fader->guiPanel.Get() : nullptr;
    if (!panel) return;
    SceneObject* veil = nullptr;
    // The veil is found again by name among the panel's direct children, so no other child there
    // may carry the name in kVeilName.
    for (SceneObject* child : panel->sceneObject().Children())
        if (child->name == kVeilName) veil = child;
    if (!veil) {
        // A window that was never covered gets no veil object just to have it hidden.
        if (!veiled) return;
        // The last child of the panel, so drawn over all of it; it also takes the panel's presses.
        veil = &engine().CreateObject(kVeilName, &panel->sceneObject());
        veil->AddComponent<Goldrift::RectTransform>().Fill();
        veil->AddComponent<Goldrift::Image>().color = Goldrift::Color::Black().WithAlpha(kVeilAlpha);
    }
    veil->SetActive(veiled);
}

PopUpsController* GuiController::ShowPopup(const SceneObject* templ, SceneObject* parent,
                                           WindowCallback closeCallBack) {
    // The single callback of this form is the one for closing; no open callback is set.
    return ShowPopup(templ, parent, nullptr, std::move(closeCallBack));
}

PopUpsController* GuiController::ShowPopup(const SceneObject* templ, SceneObject* parent, WindowCallback openCallBack,
                                           WindowCallback closeCallBack) {
    if (!templ) return nullptr;
    return Open(Create(templ, parent, nullptr), std::move(openCallBack), std::move(closeCallBack));
}

PopUpsController* GuiController::ShowPopup(const SceneObject* templ, SceneObject* parent, glm::vec3 position,
                                           WindowCallback openCallBack, WindowCallback closeCallBack) {
    if (!templ) return nullptr;
    return Open(Create(templ, parent, &position), std::move(openCallBack), std::move(closeCallBack));
}

// Runs from a window's close callback, perhaps after the manager is gone, so it works from a
// handle and touches no members directly. Without a manager there is no list to update and the
// window only has to be destroyed.
void GuiController::Closed(const Handle<GuiController>& manager, PopUpsController* window) {
    if (GuiController* g = manager.Get()) {
        g->PopUpCloseH(window);
    } else {
        window->engine().Destroy(window->sceneObject()); // its manager went first
    }
}

PopUpsController* GuiController::Open(PopUpsController* window, WindowCallback openCallBack,
                                      WindowCallback closeCallBack) {
    if (!window) return nullptr;
    // Tracked before it is shown, so HasNoPopUp is false and the windows below are veiled from
    // here on, not only once the open callback runs.
    Track(*window);
    const Handle<GuiController> self(this);
    window->PopUpInit(
        [self, open = std::move(openCallBack)](PopUpsController* w) {
            if (GuiController* g = self.Get()) g->PopUpOpenH(w);
            if (open) open(w);
        },
        [self, close = std::move(closeCallBack)](PopUpsController* w) {
            // The manager's part goes first: when the caller's callback runs, the window is
            // already off PopupsList, so the callback can ask HasNoPopUp or open the next window.
            Closed(self, w);
            if (close) close(w);
        });
    window->ShowWindow();
    return window;
}

// For a template handed in directly instead of one of the manager's own fields; it opens on the
// popup layer with no callbacks.
PopUpsController* GuiController::ShowPopUp(const SceneObject* templ) {
    if (!Goldrift::Need(templ, "window template")) return nullptr;
    return ShowPopup(templ, PopupLayer(), nullptr, nullptr);
}

void GuiController::PopUpOpenH(PopUpsController* window) {
    // A window whose close has begun never joins the open windows again.
    if (!window || window->IsClosing()) return;
    Track(*window);
}

void GuiController::PopUpCloseH(PopUpsController* window) {
    if (!window) return;
    const auto it = std::find(PopupsList.begin(), PopupsList.end(), Handle<PopUpsController>(window));
    // A window that is not on the list is left alone, so a second close of the same window does
    // nothing.
    if (it == PopupsList.end()) return;
    PopupsList.erase(it);
    // Must follow the erase: only then does the window below count as the top one and lose its
    // veil.
    UpdateVeils();
    // At the end of the frame: the rest of the close handling still reads the window.
    engine().Destroy(window->sceneObject());
}

bool GuiController::HasNoPopUp() const {
    // A window destroyed by someone else does not keep the manager busy.
    return std::none_of(PopupsList.begin(), PopupsList.end(),
                        [](const Handle<PopUpsController>& w) { return bool(w); });
}

bool GuiController::CloseTopWindow() {
    // The overlay hook is asked first. When it returns true the request is used up and no window
    // closes.
    if (closeOverlay && closeOverlay()) return true;
    for (auto it = PopupsList.rbegin(); it != PopupsList.rend(); ++it) {
        if (PopUpsController* window = it->Get()) {
            // One window per call, the newest live one; the rest wait for further calls.
            window->CloseWindow();
            return true;
        }
    }
    return false;
}

void GuiController::SetControlActivity(bool activity) {
    // Sets the same value on each button found and keeps no record of the old ones, so turning
    // controls back on also enables buttons that were off for another reason.
    for (Goldrift::Button* b : sceneObject().GetComponentsInChildren<Goldrift::Button>(true))
        b->interactable = activity;
}

void GuiController::RefreshGui() { GUIrefreshers.Invoke(); }

// ---- named windows ----

void GuiController::ShowMainMenu() {
    ShowPopup(Template(MainMenuWindowTemplate, "GuiController.MainMenuWindowTemplate"), PopupLayer(), nullptr, nullptr);
}

void GuiController::ShowSettings() {
    ShowPopup(Template(SettingsWindowTemplate, "GuiController.SettingsWindowTemplate"), PopupLayer(), nullptr, nullptr);
}

void GuiController::ShowShop() {
    ShowPopup(Template(ShopWindowTemplate, "GuiController.ShopWindowTemplate"), PopupLayer(), nullptr, nullptr);
}

void GuiController::ShowLevelXP(float xp) {
    PopUpsController* window = ShowPopup(Template(LevelXPWindowTemplate, "GuiController.LevelXPWindowTemplate"),
                                         PopupLayer(), nullptr, nullptr);
    if (!window) return;
    // Reached through an interface after the window has opened, so a template without
    // ILevelXPWindow still shows, just without the figure.
    if (auto* level = window->GetComponent<ILevelXPWindow>()) level->SetXPValue(LevelXPText(xp));
}

void GuiController::ShowDeal() {
    const Handle<GuiController> self(this);
    // Agreeing leads to the shop. The empty function is not the same as null: CreateMessage counts
    // it as a callback, so SetMessage is told there is a cancel choice, while the null for no
    // tells it there is none.
    ShowMessageBigDeal(
        kDealCoins, "",
        [self] {
            if (GuiController* g = self.Get()) g->ShowShop();
        },
        [] {}, nullptr);
}

// ---- messages ----

WarningMessController* GuiController::CreateMessage(const SceneObject* templ, const std::string& caption,
                                                    const std::string& message, HookCallback yesCallBack,
                                                    HookCallback cancelCallBack, HookCallback noCallBack) {
    if (!templ) return nullptr;
    PopUpsController* window = Create(templ, PopupLayer(), nullptr);
    if (!window) return nullptr;
    // The window must be of the message kind, since its text and its Answer are needed. A copy of
    // another kind is destroyed and nothing is shown.
    auto* box = dynamic_cast<WarningMessController*>(window);
    if (!Goldrift::Need(box, "WarningMessController of message template " + templ->name)) {
        engine().Destroy(window->sceneObject());
        return nullptr;
    }
    Track(*box);
    // Read before the callbacks are moved into the close function below: a moved-from function no
    // longer tells reliably whether it was set.
    const bool yes = bool(yesCallBack), cancel = bool(cancelCallBack), no = bool(noCallBack);
    const Handle<GuiController> self(this);
    box->PopUpInit(
        [self](PopUpsController* w) {
            if (GuiController* g = self.Get()) g->PopUpOpenH(w);
        },
        [self, yesCallBack = std::move(yesCallBack), cancelCallBack = std::move(cancelCallBack),
         noCallBack = std::move(noCallBack)](PopUpsController* w) {
            // The box leaves the list before the answer is handled, so an answer's callback may
            // open another window at once, as ShowDeal's does with the shop.
            Closed(self, w);
            // The cast holds because this function is given only to `box`, whose kind was checked
            // above. Answer can still be read, as destruction waits for the end of the frame.
            switch (static_cast<WarningMessController*>(w)->Answer()) {
            case MessageAnswer::Yes:
                if (yesCallBack) yesCallBack();
                break;
            case MessageAnswer::Cancel:
                if (cancelCallBack) cancelCallBack();
                break;
            case MessageAnswer::No:
                if (noCallBack) noCallBack();
                break;
            case MessageAnswer::None: break;
            }
        });
    // Text and choices are set before ShowWindow, so the box does not appear with whatever text
    // the template carries.
    box->SetMessage(caption, message, yes, cancel, no);
    box->ShowWindow();
    return box;
}

void GuiController::ShowMessageWithCloseButton(const std::string& caption, const std::string& message,
                                               HookCallback cancelCallBack) {
    // Only cancel can have a callback here. If that is null too, SetMessage gets false for all
    // three choices.
    CreateMessage(Template(MessageWindowTemplate, "GuiController.MessageWindowTemplate"), caption, message, nullptr,
                  std::move(cancelCallBack), nullptr);
}

void GuiController::ShowMessageWithYesNoCloseButton(const std::string& caption, const std::string& message,
                                                    HookCallback yesCallBack, HookCallback cancelCallBack,
                                                    HookCallback noCallBack) {
    CreateMessage(Template(MessageWindowTemplate, "GuiController.MessageWindowTemplate"), caption, message,
                  std::move(yesCallBack), std::move(cancelCallBack), std::move(noCallBack));
}

void GuiController::ShowMessageWithYesCloseButton(const std::string& caption, const std::string& message,
                                                  HookCallback yesCallBack, HookCallback cancelCallBack) {
    CreateMessage(Template(MessageWindowTemplate, "GuiController.MessageWindowTemplate"), caption, message,
                  std::move(yesCallBack), std::move(cancelCallBack), nullptr);
}

void GuiController::ShowMessageWithYesNoButton(const std::string& caption, const std::string& message,
                                               HookCallback yesCallBack, HookCallback noCallBack) {
    // CreateMessage takes its callbacks in the order yes, cancel, no, so the null for cancel
    // stands in the middle.
    CreateMessage(Template(MessageWindowTemplate, "GuiController.MessageWindowTemplate"), caption, message,
                  std::move(yesCallBack), nullptr, std::move(noCallBack));
}

void GuiController::ShowMessageLevelUpCongratulation(const std::string& caption, const std::string& message,
                                                     HookCallback yesCallBack, HookCallback cancelCallBack,
                                                     HookCallback noCallBack) {
    // Same path as the plain messages; this one, the about box and the big deal differ from them
    // only in the template.
    CreateMessage(Template(LevelUpCongratulationTemplate, "GuiController.LevelUpCongratulationTemplate"), caption,
                  message, std::move(yesCallBack), std::move(cancelCallBack), std::move(noCallBack));
}

void GuiController::ShowMessageAbout(const std::string& caption, const std::string& message, HookCallback yesCallBack,
                                     HookCallback cancelCallBack, HookCallback noCallBack) {
    CreateMessage(Template(AboutTemplate, "GuiController.AboutTemplate"), caption, message, std::move(yesCallBack),
                  std::move(cancelCallBack), std::move(noCallBack));
}

void GuiController::ShowMessageBigDeal(const std::string& caption, const std::string& message, HookCallback yesCallBack,
                                       HookCallback cancelCallBack, HookCallback noCallBack) {
    CreateMessage(Template(BigDealTemplate, "GuiController.BigDealTemplate"), caption, message, std::move(yesCallBack),
                  std::move(cancelCallBack), std::move(noCallBack));
}

// ---- the out-of-coins window's offers ----

const NoCreditOffers* NoCreditOffersView::Offers() const {
    // Looked up on each call and not kept, so a manager that has gone gives null here and not a
    // stale pointer.
    const GuiController* gui = GuiController::Instance(engine());
    return gui ? &gui->noCreditOffers : nullptr;
}

void NoCreditOffersView::Update() {
    const NoCreditOffers* offers = Offers();
    const bool free = offers && offers->freeCoinsReady && offers->freeCoinsReady();
    // The waiting text and the free-coins button are not shown together: once the coins are ready,
    // `rest` is false. With neither hook set both stay hidden.
    const bool rest = !free && offers && offers->freeCoinsRest;
    const bool lower = offers && offers->lowerBetAffordable && offers->lowerBetAffordable();
    if (Goldrift::Button* b = freeCoinsButton.Get()) b->sceneObject().SetActive(free);
    if (Goldrift::Text* t = freeCoinsRest.Get()) {
        if (rest) t->text = "FREE COINS in " + offers->freeCoinsRest();
        t->sceneObject().SetActive(rest);
    }
    if (Goldrift::Button* b = lowerBetButton.Get()) b->sceneObject().SetActive(lower);
    if (Goldrift::Text* t = lowerBetNote.Get()) {
        // The note takes the button's place whenever `lower` is false. It is blank when there is
        // no hook to ask, so the words are seen only when the hook has answered no.
        t->text = offers && offers->lowerBetAffordable ? "No smaller bet fits your coins." : "";
        t->sceneObject().SetActive(!lower);
    }
}

void NoCreditOffersView::FreeCoins_Click() {
    const NoCreditOffers* offers = Offers();
    // The hook runs before the close is requested, and the window closes even when no hook is set.
    if (offers && offers->collectFreeCoins) offers->collectFreeCoins();
    if (auto* window = GetComponent<PopUpsController>()) window->CloseButton_click();
}

void NoCreditOffersView::LowerBet_Click() {
    const NoCreditOffers* offers = Offers();
    if (offers && offers->lowerBet) offers->lowerBet();
    if (auto* window = GetComponent<PopUpsController>()) window->CloseButton_click();
}

// The time is not used: this window gets no timer and stays until something closes it.
void GuiController::ShowMessageNoCredit(const std::string& message, float, HookCallback completeCallBack) {
    const Handle<GuiController> self(this);
    // Turns one of the manager's methods into a callback that does nothing once the manager is
    // gone. Yes is given the shop and no the deal.
    auto then = [self](void (GuiController::*open)()) {
        return [self, open] {
            if (GuiController* g = self.Get()) (g->*open)();
        };
    };
    WarningMessController* box =
        CreateMessage(Template(NoCreditTemplate, "GuiController.NoCreditTemplate"), kNoCreditCaption, message,
                      then(&GuiController::ShowShop), nullptr, then(&GuiController::ShowDeal));
    if (!box || !completeCallBack) return;
    // After the manager's own close handling, whichever way the window closed.
    box->closeDelegate = [closed = std::move(box->closeDelegate),
                          completeCallBack = std::move(completeCallBack)](PopUpsController* w) {
        // The old delegate also handles the answer, so the shop or the deal has already been
        // opened when completeCallBack runs.
        if (closed) closed(w);
        completeCallBack();
    };
}

void GuiController::CloseAfter(float seconds, WarningMessController& banner, HookCallback completeCallBack) {
    // The tween serves as a clock, and its values go nowhere. It is started on the manager's
    // object and not on the banner's, so skipping the label's count does not shorten it.
    SimpleTween::Value(sceneObject(), 0.0f, 1.0f, seconds)
        .AddCompleteCallBack(
            [banner = Handle<WarningMessController>(&banner), completeCallBack = std::move(completeCallBack)] {
                // The callback comes before the close: a banner still open at this moment is on
                // PopupsList, and HasNoPopUp is false. If the banner has already gone, only the
                // callback runs.
                if (completeCallBack) completeCallBack();
                if (WarningMessController* b = banner.Get()) b->CloseWindow();
            });
}

void GuiController::ShowMessageBigWin(const std::string& caption, const std::string& message,
                                      HookCallback completeCallBack) {
    ShowCountingBanner(BigWinTemplate, "GuiController.BigWinTemplate", caption, message, kBigWinCountSeconds,
                       kBigWinSeconds, std::move(completeCallBack));
}

void GuiController::ShowCountingBanner(const Goldrift::ObjectHandle& templ, std::string_view what,
                                       const std::string& caption, const std::string& message, float countSeconds,
                                       float showSeconds, HookCallback completeCallBack) {
    WarningMessController* banner = CreateMessage(Template(templ, what), caption, message, nullptr, nullptr, nullptr);
    if (!banner) return;
    // An amount counts up from 0 over most of the banner's time and ends on the exact figure.
    // The tween belongs to the amount's label, so a skip (cancelling the label's tweens with
    // their completion) ends the count without touching the window's own animations.
    int amount = 0;
    const auto [end, error] = std::from_chars(message.data(), message.data() + message.size(), amount);
    Goldrift::Text* label = banner->message.Get();
    // Counts only when the whole message is a positive int: "12500" does, while "12 500", "+5",
    // "0" and a number too big for int are shown as given.
    if (label && error == std::errc() && end == message.data() + message.size() && amount > 0) {
        const Goldrift::Handle<WarningMessController> shown(banner);
        // Replaces the full figure at once, so it is not given away before the first step of the
        // count.
        banner->SetMessage("0");
        SimpleTween::Value(&label->sceneObject(), 0.0f, static_cast<float>(amount), countSeconds)
            .SetEase(EaseAnim::EaseOutCubic)
            .SetOnUpdate([self = Goldrift::Handle<GuiController>(this), shown, amount](float value) {
                // Short of the end until the end: only the last step shows the whole amount.
                const int now = std::min(static_cast<int>(value), amount - 1);
                if (WarningMessController* b = shown.Get()) b->SetMessage(std::to_string(now));
                // Here the first number stays below the second: for 500, even a value of 500.0 is
                // reported as 499. The two are equal only in the completion's call, which lets a
                // listener tell the end.
                if (GuiController* gui = self.Get()) gui->BigWinCountEvent.Invoke(now, amount);
            })
            .AddCompleteCallBack([self = Goldrift::Handle<GuiController>(this), shown, message, amount] {
                // Writes the original text and not the tween's value, because a float cannot hold
                // every int above 16777216.
                if (WarningMessController* b = shown.Get()) b->SetMessage(message);
                if (GuiController* gui = self.Get()) gui->BigWinCountEvent.Invoke(amount, amount);
            });
    }
    // Started together with the count, and for messages that do not count as well, so those
    // banners stay up just as long.
    CloseAfter(showSeconds, *banner, std::move(completeCallBack));
}

void GuiController::ShowMessageWinTier(WinTier tier, const std::string& message, HookCallback completeCallBack) {
    switch (tier) {
    case WinTier::Big: ShowMessageBigWin("", message, std::move(completeCallBack)); break;
    case WinTier::Mega:
        ShowCountingBanner(MegaWinTemplate, "GuiController.MegaWinTemplate", "", message, kMegaWinCountSeconds,
                           kMegaWinSeconds, std::move(completeCallBack));
        break;
    case WinTier::Epic:
        ShowCountingBanner(EpicWinTemplate, "GuiController.EpicWinTemplate", "", message, kEpicWinCountSeconds,
                           kEpicWinSeconds, std::move(completeCallBack));
        break;
    case WinTier::None:
        // There is nothing to show, so completion is reported at once and a caller waiting for it
        // goes on.
        if (completeCallBack) completeCallBack();
        break;
    }
}

void GuiController::ShowFreeSpinsWon(int count) {
    // The number goes in as the message and stands still, since ShowBanner does no counting.
    ShowBanner(FreeSpinsTemplate, "GuiController.FreeSpinsTemplate", kFreeSpinsWonSeconds, kFreeSpinsCaption,
               std::to_string(count), nullptr);
}

void GuiController::ShowFreeSpinsSummary(int spins, int coins) {
    // One spin reads "1 FREE SPIN PLAYED"; 0 and 8 take the plural.
    ShowBanner(FreeSpinsSummaryTemplate, "GuiController.FreeSpinsSummaryTemplate", kFreeSpinsSummarySeconds,
               fmt::format("{} {} PLAYED", spins, spins == 1 ? "FREE SPIN" : "FREE SPINS"), std::to_string(coins),
               nullptr);
}

void GuiController::ShowBanner(const Goldrift::ObjectHandle& templ, std::string_view what, float time,
                               const std::string& caption, const std::string& message, HookCallback completeCallBack) {
    // No answer callbacks are given, so closing the banner by hand does not call completeCallBack;
    // that hangs on the timer.
    WarningMessController* banner = CreateMessage(Template(templ, what), caption, message, nullptr, nullptr, nullptr);
    // Without a time the banner stays until its own close control closes it.
    if (banner && time > 0.0f) CloseAfter(time, *banner, std::move(completeCallBack));
}

void GuiController::ShowMessageJackpot(float time, const std::string& message, JackPotType jackPotType,
                                       HookCallback completeCallBack) {
    // `time` is passed on as it is, so zero or less leaves a jackpot banner without a timer.
    switch (jackPotType) {
    case JackPotType::Mini: ShowMessageMiniJackpot(time, message, std::move(completeCallBack)); break;
    case JackPotType::Maxi: ShowMessageMaxiJackpot(time, message, std::move(completeCallBack)); break;
    case JackPotType::Mega: ShowMessageMegaJackpot(time, message, std::move(completeCallBack)); break;
    case JackPotType::None:
        // As with WinTier::None, no banner opens and completion is reported at once.
        if (completeCallBack) completeCallBack();
        break;
    }
}

void GuiController::ShowMessageMiniJackpot(float time, const std::string& message, HookCallback completeCallBack) {
    // The caption is empty for all three jackpots; only the template tells them apart.
    ShowBanner(MiniJackpotTemplate, "GuiController.MiniJackpotTemplate", time, "", message,
               std::move(completeCallBack));
}

void GuiController::ShowMessageMaxiJackpot(float time, const std::string& message, HookCallback completeCallBack) {
    ShowBanner(MaxiJackpotTemplate, "GuiController.MaxiJackpotTemplate", time, "", message,
               std::move(completeCallBack));
}

void GuiController::ShowMessageMegaJackpot(float time, const std::string& message, HookCallback completeCallBack) {
    ShowBanner(MegaJackpotTemplate, "GuiController.MegaJackpotTemplate", time, "", message,
               std::move(completeCallBack));
}

void GuiController::ShowMessage(const std::string& caption, const std::string& message, float showTime,
                                HookCallback completeCallBack) {
    StartRoutine(ShowMessageC(caption, message, showTime, std::move(completeCallBack)));
}

// The strings are taken by value because the routine goes on after ShowMessage has returned, when
// the strings its references named may be gone.
Goldrift::Routine GuiController::ShowMessageC(std::string caption, std::string message, float showTime,
                                              HookCallback completeCallBack) {
    // Kept as a handle because the window may be closed during the wait; Get then gives null and
    // only the callback is left to run.
    const Handle<WarningMessController> window =
        CreateMessage(Template(MessageWindowTemplate, "GuiController.MessageWindowTemplate"), caption, message, nullptr,
                      nullptr, nullptr);
    // Past the wait only the routine's own locals are used: whoever started it may outlive
    // the manager.
    co_await Goldrift::WaitForSeconds(showTime);
    // Same order as in CloseAfter: the callback runs while a window nobody has closed is still
    // open.
    if (completeCallBack) completeCallBack();
    if (WarningMessController* w = window.Get()) w->CloseWindow();
}

} // namespace Zorvan
