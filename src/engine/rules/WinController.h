#pragma once
// The machine's win evaluation: after the reels stop it finds the wins of the selected pay
// lines, the scatter win and the jackpot tier, keeps them as WinData records for the pay-out
// and the win show, and sums them up. One per machine, made by the spin controller at start.
#include <concepts>
#include <functional>
#include <optional>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/machine/MachineDef.h"
#include "engine/machine/Settings.h"
#include "engine/reels/ReelWindow.h"
#include "engine/reels/WindowTiles.h"
#include "engine/rules/LineBehavior.h"
#include "engine/rules/WinData.h"
#include "platform/Handle.h"
#include "tween/TweenSeq.h"

namespace Zorvan {

class SlotController;

class WinController {
public:
    // Takes the spin controller's machine definition and settings, its reels in order and
    // every pay line of the scene. The pay tables are the controller's own lists, read in
    // place (so `machine` must outlive this); the settings are copied now.
    WinController(const SlotMachineDef& machine, const SlotControllerSettings& settings,
                  std::vector<ReelWindow*> slotGroupsBeh, std::vector<LineBehavior*> lineBeh,
                  SlotController* sC = nullptr);
    WinController(const SlotMachineDef&&, const SlotControllerSettings&, std::vector<ReelWindow*>,
                  std::vector<LineBehavior*>, SlotController* = nullptr) = delete;

    // From the spin controller itself (a machine definition with its settings and its reels
    // `slotGroupsBeh`), which becomes `sC` when it is the SlotController.
    template <class Controller>
    requires std::derived_from<Controller, SlotMachineDef> && std::derived_from<Controller, SlotControllerSettings>
    WinController(Controller& controller, std::vector<LineBehavior*> lineBeh)
        : WinController(controller, controller,
                        std::vector<ReelWindow*>(controller.slotGroupsBeh.begin(), controller.slotGroupsBeh.end()),
                        std::move(lineBeh), OwnerOf(&controller)) {}

    // Finds the wins of the selected lines and the scatter win; jackpots are left to HasAnyWinn.
    void SearchWinSymbols();
    // Reports line, scatter and jackpot wins (running the jackpot check); true when any.
    bool HasAnyWinn(bool& hasLineWin, bool& hasScatterWin, JackPotType& jackPotType);
    bool HasScatterWin() const { return scatterWin.has_value(); }
    // The jackpot check alone: the tier won by the counted symbol; sets jackPotWinSymbols.
    JackPotType GetJackPotWin();

    // Totals over the current wins. Sums and products beyond the int range stop at its ends.
    int GetWinCoins() const;
    int GetWinSpins() const;
    int GetPayMultiplier() const; // product of the non-zero multipliers; 1 without wins
    int GetWinLinesCount() const;

    // Raises the event list of every winning line, in line order.
    void StartLineEvents();
    // How many winning lines have an event list bound to the scene hook `hook`; whether the
    // scatter win's is; whether either is.
    int LineHookCount(std::string_view hook) const;
    bool ScatterRaises(std::string_view hook) const;
    bool RaisesHook(std::string_view hook) const { return LineHookCount(hook) > 0 || ScatterRaises(hook); }
    // Forgets every win: line wins, scatter win and tiles, jackpot tiles.
    void ResetLineWinning();

    // ---- win presentation (WinShow.cpp) ----
    using LineWinCallBack = std::function<void(const WinData*)>;
    using ShowCallBack = std::function<void()>;

    // Shows the winning lines (flashing) and particles on the winning tiles; both false
    // removes them.
    void WinEffectsShow(bool flashingLines, bool showSymbolParticles);
    // Hides every line and stops its flashing and burn.
    void HideAllLines();
    // Shows every selected line and sets the flashing of every line.
    void ShowSelectedLines(bool flashing);
    // The animated show: each winning line in turn, then the jackpot tiles, then the scatter
    // tiles; completeCallBack once, after the first pass (zoom and light: at the latest 10 s
    // after the show began). Zoom and light repeat every 10 s until cancelled. With
    // flashLine, each line flashes during its own turn.
    void WinSymbolShow(WinShowType winShowType, bool flashLine, LineWinCallBack lineWinCallBack,
                       ShowCallBack scatterWinCallBack, ShowCallBack jackPotWinCallBack, ShowCallBack completeCallBack);
    void WinSymbolShow(WinShowType winShowType, LineWinCallBack lineWinCallBack, ShowCallBack scatterWinCallBack,
                       ShowCallBack jackPotWinCallBack, ShowCallBack completeCallBack);
    // Single passes.
    void WinSymbolJumpsShow(LineWinCallBack lineWinCallBack, ShowCallBack scatterWinCallBack,
                            ShowCallBack jackPotWinCallBack, ShowCallBack completeCallBack);
    void WinSymbolZoomShow(LineWinCallBack lineWinCallBack, ShowCallBack scatterWinCallBack,
                           ShowCallBack jackPotWinCallBack, ShowCallBack completeCallBack);
    void WinSymbolLightShow(LineWinCallBack lineWinCallBack, ShowCallBack scatterWinCallBack,
                            ShowCallBack jackPotWinCallBack, ShowCallBack completeCallBack);
    // Repeating shows.
    void WinSymbolZoomShowContinuous(LineWinCallBack lineWinCallBack, ShowCallBack scatterWinCallBack,
                                     ShowCallBack jackPotWinCallBack, ShowCallBack completeCallBack);
    void WinSymbolLightShowCont(LineWinCallBack lineWinCallBack, ShowCallBack scatterWinCallBack,
                                ShowCallBack jackPotWinCallBack, ShowCallBack completeCallBack);
    // Stop a show and its repeats at once, without callbacks.
    void WinJumpCancel();
    void WinZoomCancel();
    void WinLightCancel();

    std::optional<TweenSeq> contTS; // the running repeating show
    int contID = 0;                 // its 10-second repeat tween
    int contReportID = 0;           // the tween that reports a long first pass's end to the caller

    std::vector<LineBehavior*> lineBehL;
    const std::vector<PayLine>* payTable = nullptr;            // the controller's payTableFull
    const std::vector<ScatterPay>* scatterPayTable = nullptr;  // the controller's scatterPayTable
    std::optional<std::vector<SlotSymbol*>> scatterWinSymbols; // none between reset and search
    std::optional<std::vector<SlotSymbol*>> jackPotWinSymbols;
    std::optional<WinData> scatterWin;
    std::vector<ReelWindow*> slotGroupsBeh;
    int scatter_id = 0;
    bool useScatter = false;
    int megaJackPotCount = 10;
    int maxiJackPotCount = 9;
    int miniJackPotCount = 7;
    bool useMegaJackPot = false;
    bool useMaxiJackPot = false;
    bool useMiniJackPot = false;
    int jp_symb_id = -1; // -1: whichever symbol shows most often in the window
    bool winLineFlashing = false;
    // Where the jump show's tile copies fly first and then fall to; the spin controller hands
    // over its own when it makes the win controller.
    Goldrift::ObjectHandle topJumpTarget, bottomJumpTarget;
    SlotController* sC = nullptr;

private:
    void SinglePass(WinShowType kind, LineWinCallBack lineWinCallBack, ShowCallBack scatterWinCallBack,
                    ShowCallBack jackPotWinCallBack, ShowCallBack completeCallBack);
    void RepeatingShow(WinShowType kind, LineWinCallBack lineWinCallBack, ShowCallBack scatterWinCallBack,
                       ShowCallBack jackPotWinCallBack, ShowCallBack completeCallBack);
    // Stops `kind` on the tiles of every turn: the lines, the jackpot and the scatter tiles.
    void CancelTurns(WinShowType kind);
    // A show cancel: no further step, no repeat, every tile stopped.
    void StopShow(WinShowType kind);

    template <class Controller> static SlotController* OwnerOf(Controller* controller) {
        if constexpr (std::is_same_v<Controller, SlotController>)
            return controller;
        else
            return nullptr;
    }

    // Scratch lists kept between calls so that an evaluation allocates only for what it finds.
    std::vector<SlotSymbol*> found_;
    WindowTiles window_; // the window as the lines read it, once per search
    std::vector<SlotSymbol*> spareScatterTiles_, spareScatterWin_, spareJackPotTiles_;
    std::vector<std::pair<int, int>> symbolCounts_; // (id, tiles) in the order first met
};

} // namespace Zorvan
