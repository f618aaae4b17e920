/*
 * Turns a name from a script into an action on the running scene: opening one of the window
 * manager's windows, or firing a machine hook. Windows go through a constant table that pairs each
 * name with a template field and an opener, while hook names are resolved by the scene's
 * SlotEvents. Both entry points look up their scene object afresh on each call and keep no state
 * between calls. Both write `error` only when they return false.
 */
#include "app/ScriptActions.h"

#include <array>
#include <string_view>

#include "engine/machine/EventList.h"
#include "slot/SlotEvents.h"
#include "slot/SlotHooks.h"
#include "ui/windows/GuiController.h"

namespace Goldrift::App {

namespace {

using Zorvan::GuiController;

// Passed as a handler by the rows whose sample buttons must change nothing in the game.
void Nothing() {}

// One window a script can open: the manager's template field that makes it (a screen without
// it has no such window) and how it opens with sample contents. A new window is one more row.
struct ScriptWindow {
    std::string_view name;
    // A pointer to member, not a handle: the table exists before any scene does, and the handle is
    // read from the current scene's manager at each call.
    ObjectHandle GuiController::*templ;
    // A plain function pointer, so a row's lambda can capture nothing; whatever it needs comes
    // through the manager or a constant.
    void (*open)(GuiController&);
};

constexpr float kSampleLevelProgress = 42.5f;

// The size must grow with the rows: too many rows do not compile, but too few leave an entry with
// null pointers that an empty name would match. Row order is also the order of names in the error
// text.
const std::array<ScriptWindow, 17> kWindows{{
    {"MainMenu", &GuiController::MainMenuWindowTemplate, [](GuiController& g) { g.ShowMainMenu(); }},
    {"Settings", &GuiController::SettingsWindowTemplate, [](GuiController& g) { g.ShowSettings(); }},
    {"Shop", &GuiController::ShopWindowTemplate, [](GuiController& g) { g.ShowShop(); }},
    {"LevelXP", &GuiController::LevelXPWindowTemplate, [](GuiController& g) { g.ShowLevelXP(kSampleLevelProgress); }},
    {"Message", &GuiController::MessageWindowTemplate,
     [](GuiController& g) {
         g.ShowMessageWithYesNoCloseButton("MESSAGE", "A question for the player: yes, no or cancel?", Nothing, Nothing,
                                           Nothing);
     }},
    {"NoCredit", &GuiController::NoCreditTemplate,
     [](GuiController& g) { g.ShowMessageNoCredit(Zorvan::kNoCreditMessage, 0.0f, nullptr); }},
    // The sample reward is not paid: COLLECT only closes the window.
    {"LevelUp", &GuiController::LevelUpCongratulationTemplate,
     [](GuiController& g) { g.ShowMessageLevelUpCongratulation("500", "7", Nothing, nullptr, nullptr); }},
    {"About", &GuiController::AboutTemplate,
     [](GuiController& g) { g.ShowMessageAbout("DEVELOPED BY BRIGHTLOOM", "Need Help??", Nothing, nullptr, nullptr); }},
    {"BigDeal", &GuiController::BigDealTemplate, [](GuiController& g) { g.ShowDeal(); }},
    {"BigWin", &GuiController::BigWinTemplate, [](GuiController& g) { g.ShowMessageBigWin("", "12500", nullptr); }},
    {"MegaWin", &GuiController::MegaWinTemplate,
     [](GuiController& g) { g.ShowMessageWinTier(Zorvan::WinTier::Mega, "48000", nullptr); }},
    {"EpicWin", &GuiController::EpicWinTemplate,
     [](GuiController& g) { g.ShowMessageWinTier(Zorvan::WinTier::Epic, "250000", nullptr); }},
    {"FreeSpins", &GuiController::FreeSpinsTemplate, [](GuiController& g) { g.ShowFreeSpinsWon(10); }},
    {"FreeSpinsSummary", &GuiController::FreeSpinsSummaryTemplate,
     [](GuiController& g) { g.ShowFreeSpinsSummary(10, 8450); }},
    {"MiniJackpot", &GuiController::MiniJackpotTemplate,
     [](GuiController& g) { g.ShowMessageMiniJackpot(0.0f, "2500", nullptr); }},
    {"MaxiJackpot", &GuiController::MaxiJackpotTemplate,
     [](GuiController& g) { g.ShowMessageMaxiJackpot(0.0f, "25000", nullptr); }},
    {"MegaJackpot", &GuiController::MegaJackpotTemplate,
     [](GuiController& g) { g.ShowMessageMegaJackpot(0.0f, "250000", nullptr); }},
}};

} // namespace

// The match is exact and case-sensitive: "MegaWin" on a screen without that template gives "this
// screen has no MegaWin window", while "megawin" gives the unknown-window text with the list of
// names.
bool OpenScriptWindow(Engine& engine, const std::string& name, std::string& error) {
    for (const ScriptWindow& w : kWindows) {
        if (w.name != name) continue;
        GuiController* gui = GuiController::Instance(engine);
        // The manager is tested first because the member pointer is applied to it.
        if (!gui || !(gui->*w.templ).Get()) {
            error = "this screen has no " + name + " window";
            return false;
        }
        w.open(*gui);
        return true;
    }
    // Reached only when no row matched, since a matching row returns either way.
    error = "unknown window '" + name + "' (known:";
    for (const ScriptWindow& w : kWindows) error += " " + std::string(w.name);
    error += ")";
    return false;
}

bool RunScriptHook(Engine& engine, const std::string& name, std::string& error) {
    Zorvan::SlotEvents* events = Zorvan::SlotEvents::Instance(engine);
    if (!events) {
        error = "this screen has no machine hooks";
        return false;
    }
    // Bound and fired as a winning pay-table entry's event is.
    Zorvan::EventList event;
    // Binding is what checks the name, so it must succeed before anything is fired.
    if (!events->Bind(event, name)) {
        error = "unknown hook '" + name + "'";
        return false;
    }
    // The list is local and holds just this binding, so the scene's own event lists are not added
    // to.
    event.Invoke();
    return true;
}

} // namespace Goldrift::App
