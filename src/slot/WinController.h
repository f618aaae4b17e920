#pragma once
// The machine's wins as the scene shows them: after the reels stop, the spin controller hands
// it the rule book's SpinResult (engine/rules/SpinEvaluator.h) and it puts each win on the
// tiles and lines that show it: WinData records for the pay-out's events and the win show,
// the scatter and jackpot tiles, and the totals. It decides nothing itself. One per machine,
// made by the spin controller at start.
#include <functional>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/machine/MachineDef.h"
#include "engine/reels/ReelWindow.h"
#include "engine/rules/SpinEvaluator.h"
#include "lines/LineBehavior.h"
#include "lines/WinData.h"
#include "platform/Handle.h"
#include "tween/TweenSeq.h"

namespace Zorvan {

class SlotController;

class WinController {
public:
    // Over the machine's reels in order and every pay line of the scene; `sC` is the spin
    // controller that owns it (the jump targets, the particles and the player of the show).
    WinController(std::vector<ReelWindow*> slotGroupsBeh, std::vector<LineBehavior*> lineBeh,
                  SlotController* sC = nullptr);

    // Shows the wins of `result` (evaluated over these reels' window and these lines): each
    // winning line's win on its line, the scatter and jackpot tiles. What was shown before
    // is forgotten.
    void SearchWinSymbols(const SpinResult& result);
    // The wins shown: line, scatter and jackpot; true when any.
    bool HasAnyWinn(bool& hasLineWin, bool& hasScatterWin, JackPotType& jackPotType) const;
    bool HasScatterWin() const { return scatterWin.has_value(); }
    // The jackpot tier shown (its tiles in jackPotWinSymbols).
    JackPotType GetJackPotWin() const { return shown_.jackPot; }

    // Totals of the wins shown (the rule book's, kept within the int range).
    int GetWinCoins() const { return shown_.coins; }
    int GetWinSpins() const { return shown_.freeSpins; }
    int GetPayMultiplier() const { return shown_.payMultiplier; } // 1 without wins
    int GetWinLinesCount() const { return shown_.winningLines; }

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
    std::optional<std::vector<SlotSymbol*>> scatterWinSymbols; // none between reset and search
    std::optional<std::vector<SlotSymbol*>> jackPotWinSymbols;
    std::optional<WinData> scatterWin;
    std::vector<ReelWindow*> slotGroupsBeh;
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

    // The tile under a point of the window; null for a point the reels lack.
    SlotSymbol* TileAt(const WindowCell& cell) const;
    // `tiles` (in the storage of `spare`) set to the tiles under `cells`.
    void TilesAt(const std::vector<WindowCell>& cells, std::optional<std::vector<SlotSymbol*>>& tiles,
                 std::vector<SlotSymbol*>& spare) const;

    SpinWin shown_; // the totals of the wins shown
    // Scratch lists kept between spins so that showing a win allocates only for what it finds.
    std::vector<SlotSymbol*> tiles_, spareScatterTiles_, spareScatterWin_, spareJackPotTiles_;
    std::vector<LineBehavior*> byNumber_; // lineBehL by line number (index 0 unused)
};

} // namespace Zorvan
