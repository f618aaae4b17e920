/*
 * Turns presses on the spin button into either one spin request or a change of the automatic mode.
 * OnPointerDown disarms at once or starts HoldCheck, which fills the ring and arms after
 * kArmHoldSeconds; OnPointerUp then sends the request unless the press was a disarming one or left
 * the button. `up`, clickOnRelease_ and downTime link the handlers to the routine.
 */
#include "ui/hud/StartButtonBehavior.h"

#include <algorithm>
#include <string>

#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/ui/Button.h"
#include "platform/ui/Graphic.h"

namespace Zorvan {

const char* SpinTypeName(SpinTypes type) { return type == SpinTypes::Auto ? "Auto" : "Single"; }

void StartButtonBehavior::SetSpinType(SpinTypes type) {
    // Stored before the delegate runs, so code it calls already sees the new type. The delegate is
    // told even if the type has not changed.
    spinType = type;
    if (ChangeStateDelegate) ChangeStateDelegate(type == SpinTypes::Auto);
    SetButtonText();
    FillRing(type == SpinTypes::Auto ? 1.0f : 0.0f);
}

void StartButtonBehavior::FillRing(float share) {
    // Cut down, not rounded: with 10 segments a share of 0.95 lights 9, and the last one lights
    // only at 1.
    const size_t lit = static_cast<size_t>(std::clamp(share, 0.0f, 1.0f) * static_cast<float>(ring.size()));
    for (size_t i = 0; i < ring.size(); ++i)
        if (Goldrift::Image* segment = ring[i].Get()) segment->color.a = i < lit ? 1.0f : 0.0f;
}

void StartButtonBehavior::SetButtonText() {
    if (Goldrift::Text* label = autoText.Get()) label->text = spinType == SpinTypes::Auto ? "AUTO" : "";
}

bool StartButtonBehavior::Interactable() const {
    const Goldrift::Button* button = GetComponent<Goldrift::Button>();
    // Without a Button beside it nothing can disable the press.
    return !button || button->IsInteractable();
}

void StartButtonBehavior::OnPointerDown(Goldrift::PointerEventData&) {
    if (!Interactable()) return;
    up = false;
    clickOnRelease_ = false;
    if (spinType == SpinTypes::Auto) {
        SetSpinType(SpinTypes::Single); // disarm; the release sends nothing
        return;
    }
    clickOnRelease_ = true;
    downTime = static_cast<float>(engine().Clock().time);
    // A quick second press can come before the old routine has noticed the release; that routine
    // then carries on with the new downTime, and no second one is started.
    if (!holdCheck_.Running()) holdCheck_ = StartRoutine(HoldCheck());
}

Goldrift::Routine StartButtonBehavior::HoldCheck() {
    while (!up) {
        co_await Goldrift::WaitForEndOfFrame{};
        // The release may have come during the wait, and must not arm.
        if (up) break;
        const float held = static_cast<float>(engine().Clock().time) - downTime;
        if (held > kArmHoldSeconds) {
            SetSpinType(SpinTypes::Auto);
            break;
        }
        FillRing(held / kArmHoldSeconds);
    }
    if (spinType != SpinTypes::Auto) FillRing(0.0f);
}

void StartButtonBehavior::OnPointerExit(Goldrift::PointerEventData&) {
    up = true;
    clickOnRelease_ = false; // dragged off the button: no spin
}

void StartButtonBehavior::OnPointerUp(Goldrift::PointerEventData&) {
    // Read before the flags are reset; an exit has already cleared them. A hold that armed still
    // counts as a click, which starts the automatic spins.
    const bool click = clickOnRelease_ && !up;
    up = true;
    clickOnRelease_ = false;
    Goldrift::Log::Debug(sceneObject().name + " Was up. SpinType: " + SpinTypeName(spinType));
    if (click && ClickDelegate) ClickDelegate();
}

} // namespace Zorvan
