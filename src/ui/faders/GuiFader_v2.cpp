/*
 * Shows and hides a window by fading, moving or scaling its panel; the background joins in the
 * alpha fade. FadeIn and FadeOut first make sure that the graphics are recorded and the options
 * exist, then hand over to the one animation the options choose. An animation starts a value tween
 * on the fader's scene object and returns; the tween's steps look the fader up again and write
 * alpha, position or scale. The tween's end goes through Finish, and on the way out panel and
 * background are switched off first. A move in also leaves its start position for a later move
 * out.
 */
#include "ui/faders/GuiFader_v2.h"

#include "platform/Engine.h"
#include "platform/ui/RectTransform.h"
#include "tween/SimpleTween.h"

namespace Zorvan {

using Goldrift::Handle;
using Goldrift::RectTransform;

namespace {

// A scale component over the full size it belongs to (0 where the full size is 0).
float Ratio(float v, float full) { return full != 0.0f ? v / full : 0.0f; }

// How far a panel of full world size `size`, scaled to `r` of its full scale, stands off
// its full-size place so that the edge `type` names stays where it is. Centre types: none.
glm::vec3 EdgeShift(ScaleType type, glm::vec3 r, glm::vec2 size) {
    // Half the size, since the shift is that of the panel's middle. For Top with a height of 200
    // and r.y of 0.25 it is 100 - 25 = 75 up; the panel now reaches 25 above its middle, so its
    // top edge is still 100 above the full-size place.
    const float w = size.x * 0.5f, h = size.y * 0.5f;
    switch (type) {
    case ScaleType::Top: return {0.0f, h - h * r.y, 0.0f};
    case ScaleType::Bottom: return {0.0f, h * r.y - h, 0.0f};
    case ScaleType::Left: return {w * r.x - w, 0.0f, 0.0f};
    case ScaleType::Right: return {w - w * r.x, 0.0f, 0.0f};
    case ScaleType::CenterXY:
    case ScaleType::CenterX:
    case ScaleType::CenterY: break;
    }
    return glm::vec3(0.0f);
}

// The scale a panel of `full` scale grows from (or shrinks to) for `type`: nothing, or
// flat along the axis it grows in.
glm::vec3 FlatScale(ScaleType type, glm::vec3 full) {
    // CenterX keeps the full x and grows in y, as Top and Bottom do; CenterY keeps y and grows in
    // x. A full scale of (2, 3, 1) gives (2, 0, 0) for Top and (0, 3, 0) for Left.
    switch (type) {
    case ScaleType::CenterXY: return glm::vec3(0.0f);
    case ScaleType::CenterX:
    case ScaleType::Top:
    case ScaleType::Bottom: return {full.x, 0.0f, 0.0f};
    case ScaleType::CenterY:
    case ScaleType::Left:
    case ScaleType::Right: return {0.0f, full.y, 0.0f};
    }
    return glm::vec3(0.0f);
}

// EdgeShift needs shares of the full scale, not raw scales: a panel with a full scale of 2 that
// stands at 1 is at 0.5.
glm::vec3 RatioOf(glm::vec3 v, glm::vec3 full) { return {Ratio(v.x, full.x), Ratio(v.y, full.y), Ratio(v.z, full.z)}; }

} // namespace

WindowOpions& GuiFader_v2::Options() {
    // Prepare relies on this creation: FadeIn and FadeOut read winOptions directly after it.
    if (!winOptions) winOptions.emplace();
    return *winOptions;
}

void GuiFader_v2::Initialize() {
    fObjectR = FaderObjectsRec();
    RectTransform* background = backGround.Get();
    if (background) fObjectR = FaderObjectsRec(background->sceneObject());
    if (RectTransform* panel = guiPanel.Get()) {
        FaderObjectsRec panelRec(panel->sceneObject());
        // A window without a background fades its panel alone.
        if (background) {
            // The background's entries come first. A panel that lies under the background is
            // listed twice, with the same recorded values, as both records are taken before
            // anything changes.
            fObjectR.Add(panelRec);
        } else {
            fObjectR = std::move(panelRec);
        }
    }
    initialised = true;
}

void GuiFader_v2::SetInitState() {
    if (initialised) fObjectR.SetInitState();
}

void GuiFader_v2::Prepare() {
    // Recorded once, ahead of the first fade's own changes. Recording again after an alpha
    // fade-out would take the faded alpha of 0 as the initial one, and every later factor times 0
    // would stay 0.
    if (!initialised) Initialize();
    Options();
}

void GuiFader_v2::Finish(const FadeCallback& completeCallBack, const EventList& sceneList) {
    if (completeCallBack) completeCallBack();
    sceneList.Invoke();
}

void GuiFader_v2::HidePanelAndBackground() {
    if (RectTransform* panel = guiPanel.Get()) panel->sceneObject().SetActive(false);
    if (RectTransform* background = backGround.Get()) background->sceneObject().SetActive(false);
}

void GuiFader_v2::FadeIn(float tweenDelay, FadeCallback completeCallBack) {
    if (!backGround && !guiPanel) {
        // With neither part there is nothing to animate: only the caller's callback runs, at once,
        // and the scene's event list is not invoked.
        if (completeCallBack) completeCallBack();
        return;
    }
    Prepare();
    // Comes after Prepare, so that the record holds the active states from before this call.
    for (const Handle<RectTransform>* part : {&guiMask, &guiPanel, &backGround}) {
        if (RectTransform* r = part->Get()) r->sceneObject().SetActive(true);
    }
    // Only the alpha fade uses the delay and time passed here; move and scale take their time from
    // their own options, so the 0 has no effect.
    switch (winOptions->inAnim) {
    case WinAnimType::AlphaFade:
        AlphaFadeIn(tweenDelay, winOptions->inFadeAnim.time, std::move(completeCallBack));
        break;
    case WinAnimType::Move: MoveIn(tweenDelay, 0.0f, std::move(completeCallBack)); break;
    case WinAnimType::Scale: ScaleIn(tweenDelay, 0.0f, std::move(completeCallBack)); break;
    }
}

void GuiFader_v2::FadeOut(float tweenDelay, FadeCallback completeCallBack) {
    if (!backGround && !guiPanel) {
        if (completeCallBack) completeCallBack();
        return;
    }
    Prepare();
    switch (winOptions->outAnim) {
    case WinAnimType::AlphaFade:
        AlphaFadeOut(tweenDelay, winOptions->outFadeAnim.time, std::move(completeCallBack));
        break;
    case WinAnimType::Move: MoveOut(tweenDelay, 0.0f, std::move(completeCallBack)); break;
    case WinAnimType::Scale: ScaleOut(tweenDelay, 0.0f, std::move(completeCallBack)); break;
    }
}

// The tweens' callbacks reach the fader through a handle: a fader destroyed on its own
// (its object living on) ends its animations without a word.

void GuiFader_v2::AlphaFadeIn(float tweenDelay, float tweenTime, FadeCallback completeCallBack) {
    // Set at once so that the graphics do not show at their old alpha while the delay runs.
    fObjectR.SetAlpha(0.0f);
    const Handle<GuiFader_v2> self(this);
    SimpleTween::Value(sceneObject(), 0.0f, 1.0f, tweenTime)
        .SetEase(EaseAnim::EaseInCirc)
        .SetDelay(tweenDelay)
        .SetOnUpdate([self](float v) {
            // The tween value is a factor, not an alpha: a graphic recorded at 0.8 stands at 0.4
            // when v is 0.5.
            if (GuiFader_v2* f = self.Get()) f->fObjectR.SetAlphaK(v);
        })
        .AddCompleteCallBack([self, cb = std::move(completeCallBack)] {
            if (GuiFader_v2* f = self.Get()) Finish(cb, f->completeCallback_in);
        });
}

void GuiFader_v2::AlphaFadeOut(float tweenDelay, float tweenTime, FadeCallback completeCallBack) {
    // The roots must be active for the fade to be seen, even if the window was switched off
    // before.
    fObjectR.SetActive(true);
    const Handle<GuiFader_v2> self(this);
    SimpleTween::Value(sceneObject(), 1.0f, 0.0f, tweenTime)
        .SetEase(EaseAnim::EaseInCirc)
        .SetDelay(tweenDelay)
        .SetOnUpdate([self](float v) {
            if (GuiFader_v2* f = self.Get()) f->fObjectR.SetAlphaK(v);
        })
        .AddCompleteCallBack([self, cb = std::move(completeCallBack)] {
            GuiFader_v2* f = self.Get();
            if (!f) return;
            // Only the roots are switched off, so the children keep their own flags and come back
            // as they were when FadeIn activates the roots.
            f->fObjectR.SetActive(false);
            Finish(cb, f->completeCallback_out);
        });
}

void GuiFader_v2::MovePanel(glm::vec3 from, glm::vec3 to, float time, std::function<void(GuiFader_v2&)> done) {
    const Handle<GuiFader_v2> self(this);
    SimpleTween::Value(sceneObject(), from, to, time)
        .SetOnUpdate([self](glm::vec3 v) {
            GuiFader_v2* f = self.Get();
            // The panel is looked up at each step, so one destroyed halfway is skipped, while
            // `done` still runs at the end as long as the fader exists.
            if (RectTransform* panel = f ? f->guiPanel.Get() : nullptr) panel->transform().SetPosition(v);
        })
        .AddCompleteCallBack([self, done = std::move(done)] {
            if (GuiFader_v2* f = self.Get()) done(*f);
        });
}

void GuiFader_v2::MoveIn(float, float, FadeCallback completeCallBack) {
    RectTransform* panel = guiPanel.Get();
    if (!panel) {
        // A window with only a background has nothing to move: it finishes before this call
        // returns, event list included.
        Finish(completeCallBack, completeCallback_in);
        return;
    }
    const MoveAnim anim = Options().inMoveAnim;
    const glm::vec3 from = panel->transform().Position();
    // Kept for MoveOut with AsIs: a panel that came in from x = -500 to 0 goes back to -500. Each
    // move in overwrites it.
    startPosition = from;
    movedIn_ = true;
    glm::vec3 to = from;
    if (anim.toPosition == Position::CustomPosition) {
        const RectTransform* mask = guiMask.Get();
        // The mask's place goes before customPosition, but only when useMask is set and the mask
        // exists.
        to = anim.useMask && mask ? mask->transform().Position() : anim.customPosition;
    } else if (const RectTransform* window = GetComponent<RectTransform>()) {
        // Where no point comes back, or the fader has no RectTransform, `to` remains `from`: the
        // tween still runs its time and completes, with the panel standing still.
        to = PlacePoint(anim.toPosition, WorldRectOf(*window), WorldSizeOf(*panel), from.z).value_or(from);
    }
    MovePanel(from, to, anim.time,
              [cb = std::move(completeCallBack)](GuiFader_v2& f) { Finish(cb, f.completeCallback_in); });
}

void GuiFader_v2::MoveOut(float, float, FadeCallback completeCallBack) {
    RectTransform* panel = guiPanel.Get();
    if (!panel) {
        Finish(completeCallBack, completeCallback_out);
        return;
    }
    const MoveAnim anim = Options().outMoveAnim;
    const glm::vec3 from = panel->transform().Position();
    // Set before the target is worked out, and not put back afterwards.
    panel->pivot = {0.5f, 0.5f};
    glm::vec3 to = from;
    if (anim.toPosition == Position::CustomPosition) {
        to = anim.customPosition;
    } else if (anim.toPosition == Position::AsIs) {
        // Back to where the last move in began; a panel that never moved in stays put.
        if (movedIn_) to = startPosition;
    } else if (const RectTransform* window = GetComponent<RectTransform>()) {
        to = PlacePoint(anim.toPosition, WorldRectOf(*window), WorldSizeOf(*panel), from.z).value_or(from);
    }
    MovePanel(from, to, anim.time, [cb = std::move(completeCallBack)](GuiFader_v2& f) {
        // Before Finish, so that the callbacks find panel and background already inactive.
        f.HidePanelAndBackground();
        Finish(cb, f.completeCallback_out);
    });
}

void GuiFader_v2::ScaleIn(float, float, FadeCallback completeCallBack) {
    RectTransform* panel = guiPanel.Get();
    if (!panel) {
        Finish(completeCallBack, completeCallback_in);
        return;
    }
    const ScaleAnim anim = Options().inScaleAnim;
    Goldrift::Transform& t = panel->transform();
    // Size, scale and place are all read before `apply` first changes the panel, because EdgeShift
    // counts from the full state. Full means the local scale the panel has at this call.
    const glm::vec2 size = WorldSizeOf(*panel);
    const glm::vec3 full = t.localScale();
    const glm::vec3 start = FlatScale(anim.scaleType, full);
    // Where the panel stands at full size; smaller, it stands off there by the edge shift.
    const glm::vec3 place = t.Position();
    // Captures values only, since the tween outlives this call. For Left with a width of 400 at
    // half scale the shift is 200 * 0.5 - 200 = -100: the left edge stays at 200 left of `place`.
    // At full scale the shift is 0, so the panel ends exactly on `place`.
    auto apply = [type = anim.scaleType, full, size, place](RectTransform& p, glm::vec3 v) {
        p.transform().SetLocalScale(v);
        p.transform().SetPosition(place + EdgeShift(type, RatioOf(v, full), size));
    };
    // The start state shows at once, not only from the first step on.
    apply(*panel, start);
    const Handle<GuiFader_v2> self(this);
    SimpleTween::Value(sceneObject(), start, full, anim.time)
        .SetOnUpdate([self, apply](glm::vec3 v) {
            GuiFader_v2* f = self.Get();
            if (RectTransform* p = f ? f->guiPanel.Get() : nullptr) apply(*p, v);
        })
        .AddCompleteCallBack([self, cb = std::move(completeCallBack)] {
            if (GuiFader_v2* f = self.Get()) Finish(cb, f->completeCallback_in);
        });
}

void GuiFader_v2::ScaleOut(float, float, FadeCallback completeCallBack) {
    RectTransform* panel = guiPanel.Get();
    if (!panel) {
        Finish(completeCallBack, completeCallback_out);
        return;
    }
    const ScaleAnim anim = Options().outScaleAnim;
    Goldrift::Transform& t = panel->transform();
    const glm::vec2 size = WorldSizeOf(*panel);
    const glm::vec3 full = t.localScale();
    const glm::vec3 end = FlatScale(anim.scaleType, full);
    const glm::vec3 place = t.Position();
    // The mirror of ScaleIn, with no first call by hand, as the panel already stands in the start
    // state. For Right with a width of 400 the last step shifts by 200 - 0 = 200, which leaves the
    // panel flat on its right edge.
    auto apply = [type = anim.scaleType, full, size, place](RectTransform& p, glm::vec3 v) {
        p.transform().SetPosition(place + EdgeShift(type, RatioOf(v, full), size));
        p.transform().SetLocalScale(v);
    };
    const Handle<GuiFader_v2> self(this);
    SimpleTween::Value(sceneObject(), full, end, anim.time)
        .SetOnUpdate([self, apply](glm::vec3 v) {
            GuiFader_v2* f = self.Get();
            if (RectTransform* p = f ? f->guiPanel.Get() : nullptr) apply(*p, v);
        })
        .AddCompleteCallBack([self, cb = std::move(completeCallBack)] {
            GuiFader_v2* f = self.Get();
            if (!f) return;
            f->HidePanelAndBackground();
            Finish(cb, f->completeCallback_out);
        });
}

} // namespace Zorvan
