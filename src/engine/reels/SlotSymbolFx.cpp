// SlotSymbol: the win animations of a tile (jump copies, zoom pulses, glow blinks) and its
// particle effect. Each animation is a step sequence of tweens; the tweens that change the
// tile itself run on the tile's object, so one cancel by object stops all of them.
#include "engine/machine/MachineDef.h"
#include "engine/reels/SlotSymbol.h"
#include "input/Creator.h"
#include "platform/Engine.h"
#include "tween/SimpleTween.h"

namespace Zorvan {

using Goldrift::Handle;
using Goldrift::ObjectHandle;
using Goldrift::SceneObject;
using Goldrift::SpriteRenderer;

namespace {

constexpr float kGrowTime = 0.2f;
constexpr float kJumpTime = 0.5f;
// The shrink ends 0.26 + 0.25 = 0.51 s into the fall, just after the 0.5 s move, so the copy is
// not destroyed before it has landed. Growth, bounce and this last stretch add up to 0.2 + 0.5 +
// 0.51 = 1.21 s; change one of these times and the others have to be checked against it.
constexpr float kShrinkDelay = 0.26f;
constexpr float kShrinkTime = 0.25f;
constexpr float kPulseTime = 0.15f;
constexpr float kPulseScale = 1.1f;
constexpr float kBlinkTime = 0.25f;

// Takes null because the tween updates pass in a handle's object, which may be gone by then.
void SetScale(SceneObject* object, float v) {
    if (object) object->transform().SetLocalScale({v, v, v});
}

// Resets the handle even when its object is already gone, so a repeated call does nothing.
void DestroyObject(ObjectHandle& handle) {
    if (SceneObject* o = handle.Get()) o->engine().Destroy(o);
    handle.Reset();
}

// The tile's glow picture; without one the glow shows the tile's own picture.
Goldrift::SpritePtr GlowSprite(const Goldrift::SpritePtr& glow, const SpriteRenderer* tile) {
    return glow ? glow : (tile ? tile->sprite : nullptr);
}

} // namespace

// The copy becomes a sibling of the tile, not a child, so scaling the tile does not scale it. A
// tile without a renderer gives a copy with no picture on layer 0.
SceneObject* SlotSymbol::CreateJumpClone(int addOrder) {
    SpriteRenderer* tile = sR.Get();
    SpriteRenderer* clone = Creator::CreateSpriteAtPosition(
        engine(), sceneObject().Parent(), tile ? tile->sprite : nullptr, transform().Position(),
        tile ? tile->sortingLayerID : 0, (tile ? tile->sortingOrder : 0) + addOrder);
    clone->sceneObject().name = "JumpClone";
    clone->changingSize = true; // grows to twice the tile, then shrinks away
    return &clone->sceneObject();
}

// Three steps run in order: grow, move to the first target, then fall and shrink together. The
// callback hangs on the end of the shrink, not on the end of the sequence.
void SlotSymbol::WinJump(std::function<void()> completeCallBack, SceneObject* firstPos, SceneObject* secPos,
                         int addOrder, float delay) {
    jumpTS.emplace();
    SceneObject* clone = CreateJumpClone(addOrder);
    clone->transform().SetRotation(transform().Rotation());
    clone->SetActive(false); // shown by the first step of the growth, after its delay
    tweenClone = clone;
    // The steps run long after this call returns, so they hold handles, not pointers, and look
    // each object up again when they need it.
    const ObjectHandle cloneH = clone->Handle();
    const ObjectHandle first = firstPos ? firstPos->Handle() : ObjectHandle{};
    const ObjectHandle second = secPos ? secPos->Handle() : ObjectHandle{};
    const float sx = transform().localScale().x;
    const Handle<SlotSymbol> self(this);

    jumpTS->Add([cloneH, sx, delay](Continuation done) {
        SimpleTween::Value(cloneH, sx, 2.0f * sx, kGrowTime)
            .SetDelay(delay)
            .SetOnUpdate([cloneH](float v) {
                SceneObject* c = cloneH.Get();
                if (!c) return;
                if (!c->ActiveSelf()) c->SetActive(true);
                SetScale(c, v);
            })
            .AddCompleteCallBack(std::move(done));
    });
    auto moveTo = [cloneH](ObjectHandle target, EaseAnim ease, Continuation done) {
        SceneObject* c = cloneH.Get();
        // Returning without calling done leaves the later steps unstarted, so the completion
        // callback does not run either.
        if (!c) return; // cancelled: the sequence stops here
        const glm::vec3 from = c->transform().Position();
        // The target's position is read when the move starts, not when the jump was requested.
        // Without a target the tween still runs its 0.5 s from a point to itself, which keeps the
        // timing of the steps.
        const glm::vec3 to = target ? target->transform().Position() : from;
        SimpleTween::Move(cloneH, from, to, kJumpTime).SetEase(ease).AddCompleteCallBack(std::move(done));
    };
    jumpTS->Add([moveTo, first](Continuation done) { moveTo(first, EaseAnim::EaseOutBounce, std::move(done)); });
    jumpTS->Add([moveTo, second, cloneH, self, completeCallBack = std::move(completeCallBack)](Continuation done) {
        // The move and the shrink below run side by side on the copy. The move's end finishes the
        // sequence at 0.5 s, while the shrink's end does the cleanup.
        moveTo(second, EaseAnim::EaseInCirc, std::move(done));
        SceneObject* c = cloneH.Get();
        if (!c) return;
        SimpleTween::Value(cloneH, c->transform().localScale().x, 0.0f, kShrinkTime)
            .SetDelay(kShrinkDelay)
            .SetOnUpdate([cloneH](float v) { SetScale(cloneH.Get(), v); })
            .AddCompleteCallBack([cloneH, self, completeCallBack] {
                // The tile may hold a newer copy by now, so its handle is cleared only if it still
                // names this one.
                if (SlotSymbol* tile = self.Get(); tile && tile->tweenClone == cloneH) tile->tweenClone.Reset();
                if (SceneObject* gone = cloneH.Get()) gone->engine().Destroy(gone);
                if (completeCallBack) completeCallBack();
            });
    });
    jumpTS->Start();
}

// Each pulse is two steps, up to 1.1 times the starting width and back. The delay is waited before
// each half: 3 pulses with a delay of 0.1 s take 6 * (0.1 + 0.15) = 1.5 s. With a count of 0 only
// the closing step runs, which resets the scale and calls back.
void SlotSymbol::WinZoom(std::function<void()> completeCallBack, float delay, int count) {
    blinkTS.emplace();
    localScale = transform().localScale();
    const float lx = localScale.x;
    const ObjectHandle tileH = sceneObject().Handle();
    auto pulse = [tileH, delay](float from, float to) {
        return [tileH, delay, from, to](Continuation done) {
            SimpleTween::Value(tileH, from, to, kPulseTime)
                .SetEase(EaseAnim::EaseInSine)
                .SetDelay(delay)
                .SetOnUpdate([tileH](float v) {
                    if (SceneObject* t = tileH.Get()) t->transform().SetLocalScale({v, v, 1.0f});
                })
                .AddCompleteCallBack(std::move(done));
        };
    };
    for (int i = 0; i < count; ++i) {
        blinkTS->Add(pulse(lx, kPulseScale * lx));
        blinkTS->Add(pulse(kPulseScale * lx, lx));
    }
    blinkTS->Add([tileH, completeCallBack = std::move(completeCallBack)](Continuation done) {
        if (SceneObject* t = tileH.Get()) t->transform().SetLocalScale({1.0f, 1.0f, 1.0f});
        if (completeCallBack) completeCallBack();
        done();
    });
    blinkTS->Start();
}

// The glow is a sibling drawn one order above the tile, with the tile's rotation and scale. Each
// blink fades its alpha from 1 to 0 and back, and the last step destroys it.
void SlotSymbol::WinLight(std::function<void()> completeCallBack, float delay, int count) {
    lightTS.emplace();
    SpriteRenderer* tile = sR.Get();
    SpriteRenderer* glow = Creator::CreateSpriteAtPosition(
        engine(), sceneObject().Parent(), GlowSprite(winLightSprite, tile), transform().Position(),
        tile ? tile->sortingLayerID : 0, (tile ? tile->sortingOrder : 0) + 1);
    glow->sceneObject().name = "WinLight";
    glow->sceneObject().transform().SetRotation(transform().Rotation());
    glow->sceneObject().transform().SetLocalScale(transform().localScale());
    // Kept so that each update changes only the alpha of the starting colour.
    const Goldrift::Color color = glow->color;
    winLightGO = &glow->sceneObject();
    const Handle<SpriteRenderer> glowH(glow);
    const ObjectHandle tileH = sceneObject().Handle();
    const Handle<SlotSymbol> self(this);
    auto blink = [tileH, glowH, color, delay](float from, float to) {
        return [tileH, glowH, color, delay, from, to](Continuation done) {
            // The tween belongs to the tile's object, though it changes the glow; cancelling by
            // the tile is what stops it.
            SimpleTween::Value(tileH, from, to, kBlinkTime)
                .SetEase(EaseAnim::EaseInSine)
                .SetDelay(delay)
                .SetOnUpdate([glowH, color](float v) {
                    if (SpriteRenderer* g = glowH.Get()) g->color = color.WithAlpha(v);
                })
                .AddCompleteCallBack(std::move(done));
        };
    };
    for (int i = 0; i < count; ++i) {
        lightTS->Add(blink(1.0f, 0.0f));
        lightTS->Add(blink(0.0f, 1.0f));
    }
    lightTS->Add([glowH, color, self, completeCallBack = std::move(completeCallBack)](Continuation done) {
        // This animation's own glow: a later light on the tile has a glow of its own.
        if (SpriteRenderer* g = glowH.Get()) {
            g->color = color;
            SceneObject& object = g->sceneObject();
            if (SlotSymbol* t = self.Get(); t && t->winLightGO.Get() == &object) t->winLightGO.Reset();
            object.engine().Destroy(object);
        }
        if (completeCallBack) completeCallBack();
        done();
    });
    lightTS->Start();
}

// The sequence is broken before its tween is cancelled, so no further step can follow. A pulse cut
// off halfway would leave the tile enlarged, hence the scale reset.
void SlotSymbol::WinZoomCancel() {
    if (blinkTS) blinkTS->Break();
    SimpleTween::Cancel(sceneObject(), false, 1.0f);
    transform().SetLocalScale({1.0f, 1.0f, 1.0f});
}

void SlotSymbol::WinLightCancel() {
    if (lightTS) lightTS->Break();
    SimpleTween::Cancel(sceneObject(), false);
    // The closing step that normally removes the glow no longer runs after a break, so it is
    // removed here.
    DestroyObject(winLightGO);
}

// Both the moves and the shrink run on the copy, so the cancel goes by the copy's object and must
// come before the handle is reset.
void SlotSymbol::WinJumpCancel() {
    if (jumpTS) jumpTS->Break();
    if (tweenClone) SimpleTween::Cancel(tweenClone, false);
    DestroyObject(tweenClone);
}

void SlotSymbol::ShowParticles(bool activity, const SceneObject* particlesTemplate) {
    if (!activity) {
        DestroyObject(particles);
        return;
    }
    // A second request while particles exist keeps the present copy.
    if (!particlesTemplate || particles) return;
    SceneObject& copy = engine().Instantiate(*particlesTemplate, transform().Position(), transform().Rotation());
    copy.transform().SetParent(sceneObject().Parent() ? &sceneObject().Parent()->transform() : nullptr, true);
    // Set after parenting, because a local scale is relative to the parent; sharing the tile's
    // parent, the copy gets the tile's size.
    copy.transform().SetLocalScale(transform().localScale());
    particles = &copy;
}

// The glow and the jump copy are siblings of the tile and would outlive it in the scene. Each
// cancel also copes with an animation that was never started.
void SlotSymbol::OnDisable() {
    WinZoomCancel();
    WinLightCancel();
    WinJumpCancel();
}

} // namespace Zorvan
