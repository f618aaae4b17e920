// LineBehavior: the win show of one line (its winning tiles animated together) and the
// particle effects on them.
#include "lines/LineBehavior.h"
#include "lines/WinShowTiles.h"
#include "platform/Engine.h"

namespace Zorvan {

namespace {

// Passed as the count by LineWinLight, whose callers cannot choose one.
constexpr int kLightBlinks = 5;

} // namespace

// Starts one animation per tile as a group and calls `done` when the group has finished. With no
// tiles, `done` runs at once, before this function returns.
void AnimateTilesTogether(const std::vector<SlotSymbol*>& tiles, WinShowType kind, int count,
                          Goldrift::SceneObject* topJumpTarget, Goldrift::SceneObject* bottomJumpTarget,
                          Continuation done) {
    if (tiles.empty()) {
        if (done) done();
        return;
    }
    ParallelTween group;
    // The jump targets are held by handle because an animation may outlive them; a missing target
    // becomes an empty handle.
    const Goldrift::ObjectHandle top = topJumpTarget ? topJumpTarget->Handle() : Goldrift::ObjectHandle{};
    const Goldrift::ObjectHandle bottom = bottomJumpTarget ? bottomJumpTarget->Handle() : Goldrift::ObjectHandle{};
    int addOrder = 0;
    for (SlotSymbol* tile : tiles) {
        const Goldrift::Handle<SlotSymbol> t(tile);
        // Numbers the tiles 1, 2, 3 in list order, for the jump alone to use.
        ++addOrder;
        group.Add([t, kind, count, top, bottom, addOrder](Continuation tileDone) {
            SlotSymbol* s = t.Get();
            // The tile must still report itself done, or the group would wait for it forever.
            if (!s) return tileDone(); // a tile that is gone has nothing to show
            switch (kind) {
            case WinShowType::JumpSymbols:
                s->WinJump(std::move(tileDone), top.Get(), bottom.Get(), addOrder, 0.0f);
                break;
            case WinShowType::Zoom: s->WinZoom(std::move(tileDone), 0.0f, count); break;
            case WinShowType::LightFlashing: s->WinLight(std::move(tileDone), 0.0f, count); break;
            }
        });
    }
    group.Start(std::move(done));
}

void CancelTiles(const std::vector<SlotSymbol*>& tiles, WinShowType kind) {
    for (SlotSymbol* tile : tiles) {
        SlotSymbol* s = Goldrift::Handle<SlotSymbol>(tile).Get();
        if (!s) continue;
        switch (kind) {
        case WinShowType::JumpSymbols: s->WinJumpCancel(); break;
        case WinShowType::Zoom: s->WinZoomCancel(); break;
        case WinShowType::LightFlashing: s->WinLightCancel(); break;
        }
    }
}

// Common path of the three shows. `winTweenComplete` is false while the tiles run and true again
// before the callback, so the callback already sees the show as finished. A line without a win
// completes at once and passes null.
void LineBehavior::LineWinShow(WinShowType kind, int count, Goldrift::SceneObject* top, Goldrift::SceneObject* bottom,
                               bool cancelAfter, WinCallBack callBack) {
    winTweenComplete = false;
    if (!win) {
        // Nothing to animate, so nothing is running.
        winTweenComplete = true;
        if (callBack) callBack(nullptr);
        return;
    }
    // The line may be destroyed while its tiles are still moving. The handle detects this, and
    // then the callback is not called either.
    const Goldrift::Handle<LineBehavior> self(this);
    AnimateTilesTogether(win->symbols, kind, count, top, bottom, [self, kind, cancelAfter, callBack] {
        LineBehavior* line = self.Get();
        if (!line) return;
        line->winTweenComplete = true;
        // The win is checked again because it may have been released during the animation. Tiles
        // are cancelled before the callback, so a show started from there is not cancelled by this
        // one.
        if (cancelAfter && line->win) CancelTiles(line->win->symbols, kind);
        // The pointer refers to the line's own record, so it must not be kept beyond that record's
        // release.
        if (callBack) callBack(line->win ? &*line->win : nullptr);
    });
}

void LineBehavior::LineWinJumps(float, Goldrift::SceneObject* topJumpTarget, Goldrift::SceneObject* bottomJumpTarget,
                                WinCallBack comleteCallBack) {
    LineWinShow(WinShowType::JumpSymbols, 0, topJumpTarget, bottomJumpTarget, true, std::move(comleteCallBack));
}

void LineBehavior::LineWinZoom(float, int count, WinCallBack comleteCallBack) {
    LineWinShow(WinShowType::Zoom, count, nullptr, nullptr, true, std::move(comleteCallBack));
}

void LineBehavior::LineWinLight(float, WinCallBack comleteCallBack) {
    // Unlike jumps and zoom, the light is not cancelled when it completes; that is left to
    // LineWinLightCancel.
    LineWinShow(WinShowType::LightFlashing, kLightBlinks, nullptr, nullptr, false, std::move(comleteCallBack));
}

// This and the two cancels below act on the tiles of the current win, so they must run before it
// is released. They do not set `winTweenComplete` themselves.
void LineBehavior::LineWinJumpCancel() {
    if (win) CancelTiles(win->symbols, WinShowType::JumpSymbols);
}

void LineBehavior::LineWinZoomCancel() {
    if (win) CancelTiles(win->symbols, WinShowType::Zoom);
}

void LineBehavior::LineWinLightCancel() {
    if (win) CancelTiles(win->symbols, WinShowType::LightFlashing);
}

// Does nothing without a win, so particles have to be switched off while the record still exists.
void LineBehavior::ShowWinSymbolsParticles(bool activate, const Goldrift::SceneObject* particlesTemplate) {
    if (!win) return;
    for (SlotSymbol* tile : win->symbols)
        if (SlotSymbol* s = Goldrift::Handle<SlotSymbol>(tile).Get()) s->ShowParticles(activate, particlesTemplate);
}

} // namespace Zorvan
