#include "ui/hud/StartButtonBehavior.h"

#include <string>

#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/ui/Button.h"
#include "platform/ui/Graphic.h"

namespace Zorvan {

const char* SpinTypeName(SpinTypes type) { return type == SpinTypes::Auto ? "Auto" : "Single"; }

void StartButtonBehavior::SetSpinType(SpinTypes type) {
    spinType = type;
    if (ChangeStateDelegate) ChangeStateDelegate(type == SpinTypes::Auto);
    SetButtonText();
}

void StartButtonBehavior::SetButtonText() {
    if (Goldrift::Text* label = autoText.Get()) label->text = spinType == SpinTypes::Auto ? "AUTO" : "";
}

bool StartButtonBehavior::Interactable() const {
    const Goldrift::Button* button = GetComponent<Goldrift::Button>();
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
    if (!holdCheck_.Running()) holdCheck_ = StartRoutine(HoldCheck());
}

Goldrift::Routine StartButtonBehavior::HoldCheck() {
    while (!up) {
        co_await Goldrift::WaitForEndOfFrame{};
        if (up) break;
        if (static_cast<float>(engine().Clock().time) - downTime > kArmHoldSeconds) {
            SetSpinType(SpinTypes::Auto);
            break;
        }
    }
}

void StartButtonBehavior::OnPointerExit(Goldrift::PointerEventData&) {
    up = true;
    clickOnRelease_ = false; // dragged off the button: no spin
}

void StartButtonBehavior::OnPointerUp(Goldrift::PointerEventData&) {
    const bool click = clickOnRelease_ && !up;
    up = true;
    clickOnRelease_ = false;
    Goldrift::Log::Debug(sceneObject().name + " Was up. SpinType: " + SpinTypeName(spinType));
    if (click && ClickDelegate) ClickDelegate();
}

} // namespace Zorvan
