/*
 * Builds a lit overlay above each lamp sprite and blinks the overlays in the mode held in
 * lampFlash. Start creates them and launches the Flash routine, which reads lampFlash again on
 * each pass, so another object changes the pattern just by writing that field. An active overlay
 * marks a lamp as lit or flashing, while enabledCount counts running flashes only. The flash
 * tweens run on the controller's own object, so one cancel ends them together. LampsPositions
 * separately places its children on a circle.
 */
#include "minigame/Lamps.h"

#include <cmath>

#include "platform/Engine.h"
#include "platform/render/SpriteRenderer.h"
#include "tween/SimpleTween.h"

namespace ZorvanFW {

using Goldrift::Color;
using Zorvan::SimpleTween;

namespace {

constexpr float kDegToRad = 0.0174532924f;

void SetOverlay(Goldrift::SpriteRenderer& overlay, float alpha, bool active) {
    overlay.color = Color{1.0f, 1.0f, 1.0f, alpha};
    overlay.sceneObject().SetActive(active);
}

} // namespace

void LampsController::Start() {
    enabledCount = 0;
    lampsOn.clear();
    if (lampOn) {
        // The lamps are the sprites under the controller, in hierarchy order.
        for (Goldrift::SpriteRenderer* lamp : GetComponentsInChildren<Goldrift::SpriteRenderer>(true)) {
            // The search also returns a sprite on the controller itself, which is not a lamp.
            if (&lamp->sceneObject() == &sceneObject()) continue;
            // A child of its lamp at its centre: it has the lamp's world scale.
            Goldrift::SceneObject& on = engine().CreateObject(sceneObject().name + "On", &lamp->sceneObject());
            auto& overlay = on.AddComponent<Goldrift::SpriteRenderer>();
            overlay.sortingLayerID = lamp->sortingLayerID;
            overlay.sortingOrder = lamp->sortingOrder + 1;
            overlay.sprite = lampOn;
            lampsOn.emplace_back(&overlay);
        }
    }
    // Overlays must start inactive: EnableLamp takes an active one for a lamp already lit and
    // would skip it.
    DisableAll();
    StartRoutine(Flash());
}

void LampsController::OnDestroy() { CancelTween(); }

void LampsController::EnableLamp(int i, float lightDuration, std::function<void()> completeCallBack) {
    Goldrift::SpriteRenderer* overlay = IndexOk(i) ? lampsOn[size_t(i)].Get() : nullptr;
    // A bad index, a lost overlay or a lamp already lit still reports completion, so a caller
    // waiting for it can go on. Refusing an active lamp also keeps two flashes from fighting over
    // one overlay.
    if (!overlay || overlay->sceneObject().ActiveSelf()) {
        if (completeCallBack) completeCallBack();
        return;
    }
    overlay->sceneObject().SetActive(true);
    ++enabledCount;
    const Goldrift::Handle<Goldrift::SpriteRenderer> lamp(overlay);
    const Goldrift::Handle<LampsController> self(this);
    // With lightDuration 1 the tween lasts 1.2 s: alpha rises for 0.12 s, the formula gives 1 or
    // more for 0.96 s, then alpha falls for 0.12 s. Both v = 0.05 and v = 0.95 give 0.5.
    SimpleTween::Value(sceneObject(), 0.0f, 1.0f, 1.2f * lightDuration)
        .SetOnUpdate([lamp](float v) {
            if (Goldrift::SpriteRenderer* l = lamp.Get())
                l->color = Color{1.0f, 1.0f, 1.0f, v <= 0.1f ? 10.0f * v : 10.0f * (1.0f - v)};
        })
        .AddCompleteCallBack([lamp, self, done = std::move(completeCallBack)] {
            if (Goldrift::SpriteRenderer* l = lamp.Get()) SetOverlay(*l, 0.0f, false);
            if (LampsController* c = self.Get()) --c->enabledCount;
            if (done) done();
        });
}

void LampsController::CancelFlashes() {
    // With completion: each running flash switches its lamp off and counts itself out.
    SimpleTween::Cancel(sceneObject(), true);
}

void LampsController::DisableAll() {
    // Ends the flashes first; the loop then also darkens lamps that EnableAll lit, which have no
    // tween to switch them off.
    CancelFlashes();
    for (const auto& h : lampsOn)
        if (Goldrift::SpriteRenderer* l = h.Get()) SetOverlay(*l, 0.0f, false);
}

void LampsController::EnableAll() {
    // A flash left running would dim its lamp and switch it off at its end.
    CancelFlashes();
    for (const auto& h : lampsOn)
        if (Goldrift::SpriteRenderer* l = h.Get()) SetOverlay(*l, 1.0f, true);
}

void LampsController::CancelTween() {
    cancel = true;
    CancelFlashes();
}

Goldrift::Routine LampsController::Flash() {
    constexpr float kPass = 0.05f;
    while (!cancel) {
        // Clearing on a mode change matters most after EnableAll: overlays left active would make
        // EnableLamp skip their lamps.
        if (lampFlash != lampFlashOld) {
            DisableAll();
            co_await Goldrift::WaitForSeconds(0.02f);
        }
        const int count = static_cast<int>(lampsOn.size());
        switch (lampFlash) {
        case LampsFlash::Random: {
            lampFlashOld = LampsFlash::Random;
            const int lamp = engine().Random().Range(0, count);
            const float duration = float(engine().Random().Range(1, 4));
            if (enabledCount < kMaxRandomLamps) EnableLamp(lamp, duration);
            co_await Goldrift::WaitForSeconds(kPass);
            break;
        }
        case LampsFlash::All:
            lampFlashOld = LampsFlash::All;
            for (int i = 0; i < count; ++i) EnableLamp(i, 1.0f);
            // Each flash lasts 1.2 s, so all lamps are dark again 0.3 s before the next round
            // tries to light them.
            co_await Goldrift::WaitForSeconds(1.5f);
            break;
        case LampsFlash::Sequence:
            lampFlashOld = LampsFlash::Sequence;
            // Each flash lasts 0.36 s and the next lamp starts 0.05 s later, so about seven lamps
            // glow at once as a moving tail. A mode change takes effect only after the whole
            // round.
            for (int i = 0; i < count; ++i) {
                EnableLamp(i, 0.3f);
                co_await Goldrift::WaitForSeconds(kPass);
            }
            co_await Goldrift::WaitForSeconds(kPass);
            break;
        case LampsFlash::NoneEnabled:
            // Lights the ring once on entering the mode; later passes only wait for a change.
            if (lampFlashOld != LampsFlash::NoneEnabled) EnableAll();
            lampFlashOld = LampsFlash::NoneEnabled;
            co_await Goldrift::WaitForSeconds(kPass);
            break;
        case LampsFlash::NoneDisabled:
            lampFlashOld = LampsFlash::NoneDisabled;
            co_await Goldrift::WaitForSeconds(kPass);
            break;
        default: co_await Goldrift::WaitForSeconds(kPass); break;
        }
    }
}

void LampsPositions::SetPostion() {
    const auto& children = sceneObject().Children();
    const size_t n = children.size();
    transform().SetLocalPosition({0.0f, 0.0f, 0.0f});
    for (size_t i = 0; i < n; ++i) {
        // With 12 lamps the angles are 75, 45, 15 and so on: clockwise, starting half a step past
        // the top. Without children the loop is skipped, so nothing is divided by zero.
        const float a = 90.0f - 180.0f / float(n) - float(i) * 360.0f / float(n);
        Goldrift::Transform& t = children[i]->transform();
        t.SetLocalPosition({dist * std::cos(a * kDegToRad), dist * std::sin(a * kDegToRad), 0.0f});
        t.SetLocalEulerAngles({0.0f, 0.0f, a});
    }
}

} // namespace ZorvanFW
