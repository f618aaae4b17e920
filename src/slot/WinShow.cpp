// WinController: the win presentation. Static effects (winning lines shown, particles on
// winning tiles) follow the evaluation; the animated show runs after the pay-out: each
// winning line in turn, then the jackpot tiles, then the scatter tiles. Zoom and light
// shows start over every 10 seconds until the next spin cancels them.
#include "lines/WinShowTiles.h"
#include "platform/Engine.h"
#include "player/SlotPlayer.h"
#include "slot/SlotController.h"
#include "slot/WinController.h"
#include "tween/SimpleTween.h"

namespace Zorvan {

using Goldrift::Handle;
using Goldrift::SceneObject;

namespace {

constexpr float kRepeatTime = 10.0f;
constexpr int kTileShowCount = 5; // zoom pulses and light blinks of each turn

SceneObject* Target(const SlotController* sC, Goldrift::ObjectHandle SlotController::*target) {
    return sC ? (sC->*target).Get() : nullptr;
}

} // namespace

void WinController::HideAllLines() {
    for (LineBehavior* line : lineBehL) {
        if (!line) continue;
        line->LineFlashing(false);
        line->LineBurn(false, 0.0f);
        line->HideWinAmount();
    }
}

void WinController::ShowSelectedLines(bool flashing) {
    for (LineBehavior* line : lineBehL) {
        if (!line) continue;
        if (line->IsSelected()) line->SetLineVisible(true);
        line->LineFlashing(flashing);
    }
}

void WinController::WinEffectsShow(bool flashingLines, bool showSymbolParticles) {
    HideAllLines();
    const SceneObject* stars = Target(sC, &SlotController::particlesStars);
    for (LineBehavior* line : lineBehL) {
        if (!line) continue;
        if (line->IsWinningLine()) {
            line->SetLineVisible(flashingLines);
            line->LineFlashing(flashingLines);
        }
        line->ShowWinSymbolsParticles(showSymbolParticles, stars);
    }
    auto particlesOn = [&](const std::optional<std::vector<SlotSymbol*>>& tiles) {
        if (!tiles) return;
        for (SlotSymbol* tile : *tiles)
            if (SlotSymbol* s = Handle<SlotSymbol>(tile).Get()) s->ShowParticles(showSymbolParticles, stars);
    };
    particlesOn(scatterWinSymbols);
    particlesOn(jackPotWinSymbols);
}

void WinController::WinSymbolShow(WinShowType winShowType, bool flashLine, LineWinCallBack lineWinCallBack,
                                  ShowCallBack scatterWinCallBack, ShowCallBack jackPotWinCallBack,
                                  ShowCallBack completeCallBack) {
    winLineFlashing = flashLine;
    WinSymbolShow(winShowType, std::move(lineWinCallBack), std::move(scatterWinCallBack), std::move(jackPotWinCallBack),
                  std::move(completeCallBack));
}

void WinController::WinSymbolShow(WinShowType winShowType, LineWinCallBack lineWinCallBack,
                                  ShowCallBack scatterWinCallBack, ShowCallBack jackPotWinCallBack,
                                  ShowCallBack completeCallBack) {
    switch (winShowType) {
    case WinShowType::JumpSymbols:
        WinSymbolJumpsShow(std::move(lineWinCallBack), std::move(scatterWinCallBack), std::move(jackPotWinCallBack),
                           std::move(completeCallBack));
        break;
    case WinShowType::Zoom:
        WinSymbolZoomShowContinuous(std::move(lineWinCallBack), std::move(scatterWinCallBack),
                                    std::move(jackPotWinCallBack), std::move(completeCallBack));
        break;
    case WinShowType::LightFlashing:
        WinSymbolLightShowCont(std::move(lineWinCallBack), std::move(scatterWinCallBack), std::move(jackPotWinCallBack),
                               std::move(completeCallBack));
        break;
    }
}

void WinController::WinSymbolJumpsShow(LineWinCallBack l, ShowCallBack s, ShowCallBack j, ShowCallBack c) {
    SinglePass(WinShowType::JumpSymbols, std::move(l), std::move(s), std::move(j), std::move(c));
}
void WinController::WinSymbolZoomShow(LineWinCallBack l, ShowCallBack s, ShowCallBack j, ShowCallBack c) {
    SinglePass(WinShowType::Zoom, std::move(l), std::move(s), std::move(j), std::move(c));
}
void WinController::WinSymbolLightShow(LineWinCallBack l, ShowCallBack s, ShowCallBack j, ShowCallBack c) {
    SinglePass(WinShowType::LightFlashing, std::move(l), std::move(s), std::move(j), std::move(c));
}
void WinController::WinSymbolZoomShowContinuous(LineWinCallBack l, ShowCallBack s, ShowCallBack j, ShowCallBack c) {
    RepeatingShow(WinShowType::Zoom, std::move(l), std::move(s), std::move(j), std::move(c));
}
void WinController::WinSymbolLightShowCont(LineWinCallBack l, ShowCallBack s, ShowCallBack j, ShowCallBack c) {
    RepeatingShow(WinShowType::LightFlashing, std::move(l), std::move(s), std::move(j), std::move(c));
}

void WinController::SinglePass(WinShowType kind, LineWinCallBack lineWinCallBack, ShowCallBack scatterWinCallBack,
                               ShowCallBack jackPotWinCallBack, ShowCallBack completeCallBack) {
    SceneObject* top = topJumpTarget.Get();
    SceneObject* bottom = bottomJumpTarget.Get();
    const bool flash = winLineFlashing;
    // A line's amount is its pay at the line bet of the spin being shown.
    const SlotPlayer* player = sC ? sC->SPlayer() : nullptr;
    const int lineBet = player ? player->LineBet() : 1;
    TweenSeq ts;
    for (LineBehavior* lineBeh : lineBehL) {
        if (!lineBeh || !lineBeh->IsWinningLine()) continue;
        const Handle<LineBehavior> line(lineBeh);
        ts.Add([line, kind, top, bottom, flash, lineBet, lineWinCallBack](Continuation done) {
            LineBehavior* l = line.Get();
            if (!l) return done();
            if (flash) {
                l->LineFlashing(true);
                l->SetLineVisible(true);
            }
            if (l->win) l->ShowWinAmount(l->win->Pay() * lineBet);
            auto shown = [line, flash, lineWinCallBack, done = std::move(done)](const WinData* win) {
                if (LineBehavior* after = line.Get()) {
                    after->HideWinAmount();
                    if (flash) {
                        after->LineFlashing(false);
                        after->SetLineVisible(false);
                    }
                }
                if (lineWinCallBack) lineWinCallBack(win);
                done();
            };
            switch (kind) {
            case WinShowType::JumpSymbols: l->LineWinJumps(0.0f, top, bottom, std::move(shown)); break;
            case WinShowType::Zoom: l->LineWinZoom(0.0f, kTileShowCount, std::move(shown)); break;
            case WinShowType::LightFlashing: l->LineWinLight(0.0f, std::move(shown)); break;
            }
        });
    }
    // The tile lists are read when their turn comes: a new spin may have cleared them.
    auto groupTurn = [this, kind, top, bottom](bool scatter, ShowCallBack callBack) {
        return [this, kind, top, bottom, scatter, callBack = std::move(callBack)](Continuation done) {
            const auto& tiles = scatter ? scatterWinSymbols : jackPotWinSymbols;
            AnimateTilesTogether(tiles ? *tiles : std::vector<SlotSymbol*>{}, kind, kTileShowCount, top, bottom,
                                 [callBack, done = std::move(done)] {
                                     if (callBack) callBack();
                                     done();
                                 });
        };
    };
    if (jackPotWinSymbols && !jackPotWinSymbols->empty()) ts.Add(groupTurn(false, std::move(jackPotWinCallBack)));
    if (scatterWinSymbols && !scatterWinSymbols->empty()) ts.Add(groupTurn(true, std::move(scatterWinCallBack)));
    ts.Add([completeCallBack = std::move(completeCallBack)](Continuation done) {
        if (completeCallBack) completeCallBack();
        done();
    });
    ts.Start();
}

void WinController::RepeatingShow(WinShowType kind, LineWinCallBack lineWinCallBack, ShowCallBack scatterWinCallBack,
                                  ShowCallBack jackPotWinCallBack, ShowCallBack completeCallBack) {
    // The caller (auto-play and free spins wait for it) hears of the end once: when the first
    // pass ends, or one repeat period after the show began if the pass is longer. A ways
    // machine can win on a hundred ways or more, 1.5 s each: the pass goes on on screen until
    // the next spin, but the next auto spin does not wait minutes for it.
    auto reported = std::make_shared<bool>(false);
    ShowCallBack report = [reported, completeCallBack = std::move(completeCallBack)] {
        if (*reported) return;
        *reported = true;
        if (completeCallBack) completeCallBack();
    };
    if (sC) SimpleTween::Cancel(sC->engine(), contReportID, false);
    SceneObject* reportOwner = sC ? &sC->sceneObject() : nullptr;
    contReportID = SimpleTween::Value(reportOwner, 0.0f, 1.0f, kRepeatTime).AddCompleteCallBack(report).ID();
    contTS.emplace();
    contTS->Add([this, kind, lineWinCallBack = std::move(lineWinCallBack),
                 scatterWinCallBack = std::move(scatterWinCallBack), jackPotWinCallBack = std::move(jackPotWinCallBack),
                 report = std::move(report)](Continuation done) {
        SinglePass(kind, lineWinCallBack, scatterWinCallBack, jackPotWinCallBack,
                   [this, report, done = std::move(done)] {
                       if (sC) SimpleTween::Cancel(sC->engine(), contReportID, false);
                       report();
                       done();
                   });
    });
    // Never finishes: every cycle of the tween starts the show over, until a cancel.
    contTS->Add([this, kind](Continuation) {
        SceneObject* owner = sC ? &sC->sceneObject() : nullptr;
        SimpleTweenObject& repeat = SimpleTween::Value(owner, 0.0f, 1.0f, kRepeatTime).SetCycled();
        repeat.AddCompleteCallBack([this, kind] {
            // What is still running from the last pass goes first (tiles of every turn,
            // so a long pass never leaves a second glow on a tile), then a fresh pass.
            CancelTurns(kind);
            if (winLineFlashing) {
                for (LineBehavior* line : lineBehL) {
                    if (!line) continue;
                    line->LineFlashing(false);
                    line->SetLineVisible(false);
                }
            }
            SinglePass(kind, nullptr, nullptr, nullptr, nullptr);
        });
        contID = repeat.ID();
    });
    contTS->Start();
}

void WinController::CancelTurns(WinShowType kind) {
    for (LineBehavior* line : lineBehL)
        if (line && line->win) CancelTiles(line->win->symbols, kind);
    if (scatterWinSymbols) CancelTiles(*scatterWinSymbols, kind);
    if (jackPotWinSymbols) CancelTiles(*jackPotWinSymbols, kind);
}

void WinController::StopShow(WinShowType kind) {
    if (contTS) contTS->Break();
    CancelTurns(kind);
    if (sC) SimpleTween::Cancel(sC->engine(), contID, false);
    if (sC) SimpleTween::Cancel(sC->engine(), contReportID, false);
}

void WinController::WinJumpCancel() { StopShow(WinShowType::JumpSymbols); }
void WinController::WinZoomCancel() { StopShow(WinShowType::Zoom); }
void WinController::WinLightCancel() { StopShow(WinShowType::LightFlashing); }

} // namespace Zorvan
