/*
 * Runs a fortune wheel from the press on its button to the coins it reports. SpinButton turns
 * touches and mouse presses into clickEvent; whoever listens calls WheelController::StartSpin,
 * which fixes the drawn sector, and RotateWheel turns the reel there in a chain of tweens. The
 * landing makes that sector current, plays its hit effects, and EndOfSpin hands coins and the
 * big-win flag to the caller. The optional sequences held in tS and lightTS double as busy flags:
 * set while running, reset at the end or on cancel. Callbacks hold handles, not raw pointers,
 * because objects may be destroyed while a tween is pending.
 */
#include "minigame/Wheel.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include <fmt/format.h>

#include "minigame/Lamps.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Physics2D.h"
#include "platform/Services.h"
#include "platform/anim/AnimationPlayer.h"
#include "platform/audio/AudioSource.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/TextMesh.h"
#include "sound/ISoundControls.h"

namespace ZorvanFW {

using Goldrift::Color;
using Goldrift::Handle;
using Zorvan::Continuation;
using Zorvan::SimpleTween;

namespace {

constexpr float kDegToRad = 0.0174532924f;

Color White(float alpha) { return Color{1.0f, 1.0f, 1.0f, alpha}; }

} // namespace

// Null when the scene has no sound master; the callers then treat sound as on, at volume 1.
const Zorvan::ISoundControls* FindSoundMaster(const Goldrift::Engine& engine) {
    return engine.FindObjectOfType<Zorvan::ISoundControls>();
}

std::string FormatN0(long long value) {
    const bool negative = value < 0;
    std::string digits = std::to_string(negative ? -value : value);
    std::string out;
    out.reserve(digits.size() + digits.size() / 3 + 1);
    for (size_t i = 0; i < digits.size(); ++i) {
        // A comma goes in wherever a multiple of three digits is left: 1234567 gets one with 6
        // left and one with 3 left, giving 1,234,567. The sign is kept apart, so it never counts
        // as a digit.
        if (i > 0 && (digits.size() - i) % 3 == 0) out.push_back(',');
        out.push_back(digits[i]);
    }
    return negative ? "-" + out : out;
}

// ---- Sector ----

void Sector::SetCoins(int value) {
    // A negative prize is stored as 0.
    coins = std::max(value, 0);
    RefreshText();
}

void Sector::RefreshText() {
    if (Goldrift::TextMesh* label = textMesh.Get()) label->text = FormatN0(coins);
}

void Sector::PlayHit(glm::vec3 position) {
    // Each live template yields its own copy, unrotated, which is removed after destroyTime.
    // hitEvent fires even when there are no templates.
    for (const Goldrift::ObjectHandle& templ : hitTemplates) {
        const Goldrift::SceneObject* t = templ.Get();
        if (!t) continue;
        Goldrift::SceneObject& copy = engine().Instantiate(*t, position, glm::quat(1, 0, 0, 0));
        engine().Destroy(copy, destroyTime);
    }
    hitEvent.Invoke();
}

void Sector::Start() {
    if (!textMesh) textMesh = GetComponentInChildren<Goldrift::TextMesh>(true);
    RefreshText();
}

// ---- ArrowBeviour ----

void ArrowBeviour::SetAlpha(float alpha) {
    if (Goldrift::SpriteRenderer* sprite = sR.Get()) sprite->color = White(alpha);
}

void ArrowBeviour::Show(int count, float delay) {
    if (!sR) sR = GetComponent<Goldrift::SpriteRenderer>();
    // A set tS means a blink sequence is still running, so a second call does not stack another on
    // it.
    if (!showArrow || tS || !sR) return;
    SetAlpha(0.0f);
    ArrowTween(count, delay, nullptr);
}

// Queues two fades per blink: a fade in after `delay`, then a fade out after stayTime, so a count
// of 3 makes six steps. A step that finds the arrow gone does not call next, which ends the chain
// there.
void ArrowBeviour::ArrowTween(int count, float delay, std::function<void()> completeCallBack) {
    TweenSeq seq;
    const Handle<ArrowBeviour> self(this);
    auto fade = [self](float from, float to, float wait) {
        return [self, from, to, wait](Continuation next) {
            ArrowBeviour* a = self.Get();
            if (!a) return;
            SimpleTween::Value(a->sceneObject(), from, to, a->fadeTime)
                .SetDelay(wait)
                .SetEase(a->ease)
                .SetOnUpdate([self](float v) {
                    if (ArrowBeviour* b = self.Get()) b->SetAlpha(v);
                })
                .AddCompleteCallBack(std::move(next));
        };
    };
    for (int i = 0; i < std::max(count, 0); ++i) {
        seq.Add(fade(0.0f, 1.0f, delay));
        seq.Add(fade(1.0f, 0.0f, stayTime));
    }
    // The last step hides the arrow and frees tS, without which Show would refuse to blink again.
    seq.Add([self, done = std::move(completeCallBack)](Continuation next) {
        if (ArrowBeviour* a = self.Get()) {
            a->SetAlpha(0.0f);
            a->tS.reset();
        }
        if (done) done();
        next();
    });
    // Stored before Start, so that a last step reached during Start would still clear it, and
    // CancelTween has something to break.
    tS = seq;
    seq.Start();
}

void ArrowBeviour::CancelTween() {
    if (tS) {
        tS->Break();
        tS.reset();
    }
    // Cancelled without completion, so the running fade cannot start the next step; the callback
    // given to ArrowTween does not run either.
    SimpleTween::Cancel(sceneObject(), false);
    SetAlpha(0.0f);
}

void ArrowBeviour::OnDestroy() { CancelTween(); }

// ---- PointerBehavior ----

void PointerBehavior::Start() {
    if (!audioSource) audioSource = GetComponent<Goldrift::AudioSource>();
    if (Goldrift::AudioSource* source = audioSource.Get()) {
        const Zorvan::ISoundControls* sound = FindSoundMaster(engine());
        source->clip = pointerHit;
        source->loop = false;
        source->volume = sound ? sound->Volume() : 1.0f;
    }
}

void PointerBehavior::Hithandler() {
    const Zorvan::ISoundControls* sound = FindSoundMaster(engine());
    const bool soundOn = !sound || sound->SoundOn();
    Goldrift::AudioSource* source = audioSource.Get();
    // A tick that comes while the last one still sounds is dropped, not restarted.
    if (!soundOn || !pointerHit || !source || source->isPlaying()) return;
    // Set again on each hit because ApplyClips can replace pointerHit after Start has filled the
    // source.
    source->clip = pointerHit;
    source->Play();
}

// ---- SpinButton ----

void SpinButton::Start() {
    if (!bCollider) bCollider = GetComponent<Goldrift::Collider2D>();
    if (!sR) sR = GetComponent<Goldrift::SpriteRenderer>();
}

void SpinButton::Update() {
    const Goldrift::InputState* input = Goldrift::Services(engine()).input;
    if (!input || !bCollider) return;
    const auto& touches = input->Touches();
    // Only the first touch counts, and only in the phase where it begins, so a finger held down
    // presses once.
    if (!touches.empty() && touches[0].phase == Goldrift::TouchPhase::Began) PressAt(touches[0].position);
    // A mouse press counts as a touch: on the desktop and in scripts the mouse is the finger.
    const bool held = input->MouseHeld();
    // Acts on the change from released to held; mouseWasHeld_ must be updated after this test, or
    // no press would ever be seen.
    if (held && !mouseWasHeld_) PressAt(input->MousePosition());
    mouseWasHeld_ = held;
}

void SpinButton::PressAt(glm::vec2 screen) {
    Goldrift::Camera* camera = Goldrift::Camera::Main(engine());
    if (!camera) return;
    const glm::vec3 world = camera->ScreenToWorldPoint({screen.x, screen.y, 0.0f});
    engine().Physics().OverlapPointAll(glm::vec2(world), hitList);
    const Handle<SpinButton> self(this);
    const Goldrift::Collider2D* own = bCollider.Get();
    // The hits are moved to a local list because a click runs outside listeners: they may destroy
    // this button or cause another press, which would refill hitList during the loop. The handle
    // is checked before each click for the same reason.
    const std::vector<Goldrift::Collider2D*> hits = std::move(hitList);
    hitList.clear();
    for (const Goldrift::Collider2D* hit : hits) {
        // The button reacts whenever its collider is among the hits, even if others overlap it at
        // that point.
        if (hit == own && self) OnClickEvent();
    }
}

void SpinButton::OnClickEvent() {
    if (!interactable) return;
    clickEvent.Invoke();
    const Handle<SpinButton> self(this);
    auto tint = [self](float level) {
        SpinButton* b = self.Get();
        if (Goldrift::SpriteRenderer* sprite = b ? b->sR.Get() : nullptr)
            sprite->color = Color{level, level, level, 1.0f};
    };
    // Darkens the button and brings it back within 0.3 s: the level is 1 at v = -0.2, falls to 0.8
    // at v = 0 and returns to 1 at v = 0.2.
    SimpleTween::Value(sceneObject(), -0.2f, 0.2f, 0.3f)
        .SetOnUpdate([tint](float v) { tint(v < 0.0f ? 1.0f - (v + 0.2f) : 1.0f + (v - 0.2f)); })
        .AddCompleteCallBack([tint] { tint(1.0f); });
}

// ---- SetTextPosition ----

void SetTextPosition::SetPostion() {
    std::vector<Sector*> list = GetComponentsInChildren<Sector>(true);
    const size_t n = list.size();
    for (size_t i = 0; i < n; ++i) {
        // Sector 0 sits at the top and the rest follow clockwise: with 12 sectors the angles are
        // 90, 60, 30 and so on. RotateWheel relies on this direction, since a positive turn brings
        // higher indexes to the top.
        const float a = 90.0f - float(i) * 360.0f / float(n);
        Goldrift::Transform& t = list[i]->transform();
        t.SetLocalPosition({dist * std::cos(a * kDegToRad), dist * std::sin(a * kDegToRad), 0.0f});
        t.SetLocalEulerAngles({0.0f, 0.0f, a});
    }
}

// ---- TestEvent ----

void TestEvent::TestEvent_1() { Goldrift::Log::Write("Test Event _1"); }
void TestEvent::HitEvent_2500000() { Goldrift::Log::Write("Hit Event 2 500 000"); }
void TestEvent::HitEvent_10000000() { Goldrift::Log::Write("Hit Event 10 000 000"); }
void TestEvent::ResultEvent() { Goldrift::Log::Write("Result event"); }

// ---- WheelController ----

void WheelController::ApplyClips(const WheelClips& clips) {
    spinSound = clips.spin;
    // Searches the hierarchy instead of `sectors`, so it also works before Start has filled that
    // list. Clips are assigned even when null, which removes the old sound.
    for (Sector* s : GetComponentsInChildren<Sector>(true)) s->hitSound = clips.hit;
    for (PointerBehavior* p : GetComponentsInChildren<PointerBehavior>(true)) p->pointerHit = clips.tick;
}

void WheelController::Start() {
    sectors.clear();
    const Goldrift::SceneObject* reel = Reel.Get();
    // The order found here defines the sector index used by rand, simPos, nextSector and
    // currSector, so it must match the order round the reel.
    for (Sector* s : reel ? reel->GetComponentsInChildren<Sector>(true) : GetComponentsInChildren<Sector>(true))
        sectors.emplace_back(s);
    sectorsCount = static_cast<int>(sectors.size());
    if (debug) Goldrift::Log::Write(fmt::format("sectorsCount: {}", sectorsCount));
    if (sectorsCount > 0) {
        sectorAngleDeg = 360.0f / float(sectorsCount);
        sectorAngleRad = sectorAngleDeg * kDegToRad;
    }
    StopPointer();
    SetLamps(lampsFlashAtStart);
    // Draws once now, so that a spin started before the first Update already has a sector from the
    // real count.
    UpdateRand();
    if (ArrowBeviour* arrow = arrowBeviour.Get()) arrow->Show(arrowBlinkCount, 0.1f);
    if (!audioSource) audioSource = GetComponent<Goldrift::AudioSource>();
}

void WheelController::Update() { UpdateRand(); }

void WheelController::OnDestroy() { CancelSpin(); }

// Redrawn on each Update, so the result depends on the frame in which the spin starts.
void WheelController::UpdateRand() { rand = engine().Random().Range(0, sectorsCount); }

int WheelController::DrawnSector() const {
    // Tells beforehand where a spin started in this same frame will land; MiniGameInstantiator
    // saves that prize before it calls StartSpin. A simulated position is clamped to the list:
    // with 12 sectors, 20 becomes 11.
    return simulate ? std::clamp(simPos, 0, std::max(0, sectorsCount - 1)) : rand;
}

void WheelController::Validate() { WheelControllerSettings::Validate(sectorsCount); }

void WheelController::StartSpin(CompleteCallBack completeCallBack) {
    if (ArrowBeviour* arrow = arrowBeviour.Get()) arrow->CancelTween();
    // A call during a spin is ignored, and its callback is dropped without being called.
    if (tS) return;
    if (debug) Goldrift::Log::Write(fmt::format("rand: {}", rand));
    // Frozen here because Update keeps changing rand while the wheel turns.
    nextSector = rand;
    if (SpinButton* button = spinButton.Get()) button->interactable = false;
    CancelLight();

    const Zorvan::ISoundControls* sound = SSound();
    const bool soundOn = !sound || sound->SoundOn();
    Goldrift::AudioSource* source = audioSource.Get();
    if (source) source->Stop();
    if (source && spinSound && soundOn) {
        source->volume = sound ? sound->Volume() : 1.0f;
        source->clip = spinSound;
        source->loop = true;
        source->Play();
    }
    const Handle<WheelController> self(this);
    // soundOn is captured now, so the setting at the start of the spin also decides whether the
    // hit sound plays at its end.
    RotateWheel([self, done = std::move(completeCallBack), soundOn] {
        if (WheelController* w = self.Get()) w->EndOfSpin(done, soundOn);
    });
}

void WheelController::EndOfSpin(const CompleteCallBack& completeCallBack, bool soundOn) {
    // The button and the arrow hint are restored before the callback runs, so the callback has the
    // last word: MiniGameInstantiator::Payout switches both off again once the prize is paid.
    if (SpinButton* button = spinButton.Get()) button->interactable = true;
    if (ArrowBeviour* arrow = arrowBeviour.Get()) arrow->Show(arrowBlinkCount, 3.0f);
    if (sectorLight) SectorLightShow(nullptr);
    Goldrift::AudioSource* source = audioSource.Get();
    // The spin sound loops, so it has to be stopped even when no hit sound follows.
    if (source) source->Stop();
    const bool valid = currSector >= 0 && currSector < static_cast<int>(sectors.size());
    const Sector* won = valid ? sectors[size_t(currSector)].Get() : nullptr;
    if (source && won && won->hitSound && soundOn) {
        const Zorvan::ISoundControls* sound = SSound();
        source->volume = sound ? sound->Volume() : 1.0f;
        source->clip = won->hitSound;
        source->loop = false;
        source->Play();
    }
    bool isBigWin = false;
    const int coins = GetWin(isBigWin);
    if (completeCallBack) completeCallBack(coins, isBigWin);
}

void WheelController::TurnReel(float degrees) {
    // The running total is kept unwrapped and only the angle written to the transform is brought
    // into 0 to 360, so -30 shows as 330. Keeping the total here avoids reading the turn back from
    // Euler angles.
    reelAngle_ += degrees;
    Goldrift::SceneObject* reel = Reel.Get();
    if (!reel) return;
    Goldrift::Transform& t = reel->transform();
    const double z = std::fmod(reelAngle_, 360.0);
    t.SetLocalEulerAngles({t.localEulerAngles().x, t.localEulerAngles().y, float(z < 0 ? z + 360.0 : z)});
}

void WheelController::StopPointer() {
    Goldrift::AnimationPlayer* pointer = pointerAnimator.Get();
    if (!pointer) return;
    pointer->SetEnabled(false);
    pointer->speed = 0.0f;
    pointer->transform().SetLocalEulerAngles({0.0f, 0.0f, 0.0f});
}

void WheelController::SetLamps(LampsFlash mode) {
    if (LampsController* lamps = lampsController.Get()) lamps->lampFlash = mode;
}

float WheelController::GetAngleToNextSector(int next) const {
    // The way is always forward and never zero. With 12 sectors of 30 degrees, going from 2 to 5
    // takes 90, from 10 to 2 takes (2 - 10 + 12) * 30 = 120, and landing on the same sector again
    // takes a full 360.
    if (currSector < next) return float(next - currSector) * sectorAngleDeg;
    return float(next - currSector + sectorsCount) * sectorAngleDeg;
}

// Turns the reel in three moves: a short swing back by inRotAngle, the main turn that overshoots
// by outRotAngle, and a return by outRotAngle. With toNext 120, a multiplier of 2, and angles of
// 10 and 5, the moves are -10, +855 and -5, together 840: two full turns plus 120.
void WheelController::RotateWheel(std::function<void()> rotCallBack) {
    Validate();
    SetLamps(lampsFlashDuringSpin);
    // Replaces the random draw, so it has to come before the angle is worked out.
    if (simulate) nextSector = simPos;
    const float toNext = GetAngleToNextSector(nextSector);
    if (debug) Goldrift::Log::Write(fmt::format("next: {} ;angle: {}", nextSector, toNext));

    const Handle<WheelController> self(this);
    // Each step turns the reel by the change of its tween's value since the last update.
    auto turn = [self](float from, float to, float time, float delay, EaseAnim ease, float sign,
                       bool main) -> Zorvan::SimpleTweenObject& {
        // Shared by the copies of the update callback and new for each tween, so every move starts
        // counting from its own `from` and the moves add up on the reel.
        auto last = std::make_shared<float>(from);
        // Requires a live wheel; the steps below check the handle before they call turn.
        return SimpleTween::Value(self.Get()->sceneObject(), from, to, time)
            .SetDelay(delay)
            .SetEase(ease)
            .SetOnUpdate([self, last, sign, main](float v) {
                WheelController* w = self.Get();
                if (!w) return;
                const float step = sign * (v - *last);
                *last = v;
                w->TurnReel(step);
                // Only the main move drives the pointer, whose animation speed follows the degrees
                // turned since the last update.
                if (!main) return;
                w->angleSpeed = step;
                if (Goldrift::AnimationPlayer* pointer = w->pointerAnimator.Get()) pointer->speed = std::abs(step);
            });
    };
    TweenSeq seq;
    seq.Add([self, turn](Continuation next) {
        if (WheelController* w = self.Get())
            turn(0.0f, w->inRotAngle, w->inRotTime, w->spinStartDelay, EaseAnim::EaseLinear, -1.0f, false)
                .AddCompleteCallBack(std::move(next));
    });
    seq.Add([self, turn, toNext](Continuation next) {
        WheelController* w = self.Get();
        if (!w) return;
        if (Goldrift::AnimationPlayer* pointer = w->pointerAnimator.Get()) pointer->SetEnabled(true);
        const float angleZ = toNext + 360.0f * float(w->spinSpeedMultiplier);
        // The target is negative and the sign is -1, so the reel turns by a positive amount.
        // inRotAngle is added to make up for the swing back.
        turn(0.0f, -(angleZ + w->outRotAngle + w->inRotAngle), w->mainRotTime, 0.0f,
             static_cast<EaseAnim>(w->mainRotEase), -1.0f, true)
            .AddCompleteCallBack([self, next = std::move(next)] {
                if (WheelController* c = self.Get()) {
                    c->StopPointer();
                    c->SetLamps(c->lampsFlashEnd);
                }
                next();
            });
    });
    seq.Add([self, turn](Continuation next) {
        if (WheelController* w = self.Get())
            turn(0.0f, w->outRotAngle, w->outRotTime, 0.0f, EaseAnim::EaseLinear, -1.0f, false)
                .AddCompleteCallBack([self, next = std::move(next)] {
                    if (WheelController* c = self.Get()) {
                        if (Goldrift::AnimationPlayer* pointer = c->pointerAnimator.Get())
                            pointer->transform().SetLocalEulerAngles({0.0f, 0.0f, 0.0f});
                        // Must be set before CheckResult and EndOfSpin, which read the prize from
                        // currSector; the next spin also measures its angle from here.
                        c->currSector = c->nextSector;
                        c->CheckResult();
                    }
                    next();
                });
    });
    seq.Add([self, done = std::move(rotCallBack)](Continuation next) {
        if (WheelController* w = self.Get()) {
            w->resultEvent.Invoke();
            if (done) done();
            // Freed only after the callback, so a StartSpin called from inside it is still
            // refused.
            w->tS.reset();
        }
        next();
    });
    tS = seq;
    seq.Start();
}

void WheelController::CheckResult() {
    if (currSector < 0 || currSector >= static_cast<int>(sectors.size())) return;
    Sector* sector = sectors[size_t(currSector)].Get();
    if (!sector) return;
    const Goldrift::SceneObject* reel = Reel.Get();
    // The effects appear at the centre of the reel, not at the winning sector.
    sector->PlayHit(reel ? reel->transform().Position() : transform().Position());
    if (debug)
        Goldrift::Log::Write(
            fmt::format("Coins: {} ;IsBigWin: {}", sector->Coins(), sector->BigWin() ? "True" : "False"));
}

int WheelController::GetWin(bool& isBigWin) const {
    isBigWin = false;
    // Without a valid sector the win is 0 and not big.
    if (currSector < 0 || currSector >= static_cast<int>(sectors.size())) return 0;
    const Sector* sector = sectors[size_t(currSector)].Get();
    if (!sector) return 0;
    isBigWin = sector->BigWin();
    return sector->Coins();
}

void WheelController::SectorLightShow(std::function<void()> completeCallBack) {
    Goldrift::SpriteRenderer* light = sectorLight.Get();
    // With no light, or a show already running, the callback runs at once.
    if (!light || lightTS) {
        if (completeCallBack) completeCallBack();
        return;
    }
    const Handle<Goldrift::SpriteRenderer> lightRef(light);
    auto blink = [lightRef](float from, float to) {
        return [lightRef, from, to](Continuation next) {
            Goldrift::SpriteRenderer* l = lightRef.Get();
            if (!l) return;
            SimpleTween::Value(l->sceneObject(), from, to, 0.2f)
                .SetDelay(0.2f)
                .SetEase(EaseAnim::EaseInOutSine)
                .SetOnUpdate([lightRef](float v) {
                    if (Goldrift::SpriteRenderer* s = lightRef.Get()) s->color = White(v);
                })
                .AddCompleteCallBack(std::move(next));
        };
    };
    TweenSeq seq;
    // Each blink is two steps of 0.2 s wait plus 0.2 s fade, 0.8 s in all, so a count of 3 lasts
    // 2.4 s.
    for (int i = 0; i < lightBlinkCount; ++i) {
        seq.Add(blink(0.0f, 1.0f));
        seq.Add(blink(1.0f, 0.0f));
    }
    const Handle<WheelController> self(this);
    seq.Add([self, done = std::move(completeCallBack)](Continuation next) {
        if (WheelController* w = self.Get()) w->lightTS.reset();
        if (done) done();
        next();
    });
    lightTS = seq;
    seq.Start();
}

void WheelController::CancelLight() {
    if (Goldrift::SpriteRenderer* light = sectorLight.Get()) {
        // The blinks run on the light's own object, so cancelling the tweens of the wheel's object
        // would not reach them when the two differ.
        SimpleTween::Cancel(light->sceneObject(), false);
        light->color = White(0.0f);
    }
    if (lightTS) {
        lightTS->Break();
        lightTS.reset();
    }
}

// A cancelled spin reports no result: breaking the chain and cancelling its tweens without
// completion keep the last step, and so the caller's callback, from running.
void WheelController::CancelSpin() {
    CancelLight();
    if (tS) {
        tS->Break();
        tS.reset();
    }
    SimpleTween::Cancel(sceneObject(), false);
    StopPointer();
}

} // namespace ZorvanFW
