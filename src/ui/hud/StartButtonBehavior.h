#pragma once
// The spin button's behaviour: a tap spins once, a hold of more than two seconds arms
// automatic spinning (the label shows "AUTO") and its release starts it, and a tap while
// armed disarms it. It sits on the spin button's object beside its Button, which only gives
// the look and the interactable flag; presses while the button is not interactable do nothing.
//
// Two presses do not send a spin request, so that a player is never charged for a spin they
// did not ask for: the tap that disarms (during the win show the controller would take it
// as a new spin), and a press dragged off the button before it is released.
#include <functional>
#include <vector>

#include "engine/machine/MachineDef.h"
#include "platform/Component.h"
#include "platform/Handle.h"
#include "platform/Routine.h"
#include "platform/ui/PointerEvents.h"

namespace Goldrift {
class Image;
class Text;
} // namespace Goldrift

namespace Zorvan {

// "Single" or "Auto".
const char* SpinTypeName(SpinTypes type);

class StartButtonBehavior : public Goldrift::ComponentT<StartButtonBehavior>,
                            public Goldrift::IPointerDownHandler,
                            public Goldrift::IPointerUpHandler,
                            public Goldrift::IPointerExitHandler {
public:
    // A hold longer than this arms automatic spinning.
    static constexpr float kArmHoldSeconds = 2.0f;

    Goldrift::Handle<Goldrift::Text> autoText; // the label on the button; may be absent
    // The ring round the button that fills while it is held, segment by segment in the
    // order given, and stays full while automatic spinning is armed. May be empty.
    std::vector<Goldrift::Handle<Goldrift::Image>> ring;
    // Armed or not. Written through SetSpinType, so that the delegate and the label follow.
    SpinTypes spinType = SpinTypes::Single;
    std::function<void(bool)> ChangeStateDelegate; // told whether automatic spinning is armed
    std::function<void()> ClickDelegate;           // a spin request
    bool up = true;                                // the pointer does not hold the button
    float downTime = 0.0f;                         // frame-clock time of the last press

    SpinTypes SpinType() const { return spinType; }
    // Stores the type, tells ChangeStateDelegate whether it is Auto, then relabels.
    void SetSpinType(SpinTypes type);
    // "AUTO" on the label while armed, empty otherwise.
    void SetButtonText();
    void ResetAuto() { SetSpinType(SpinTypes::Single); }

    void OnPointerDown(Goldrift::PointerEventData& e) override;
    void OnPointerUp(Goldrift::PointerEventData& e) override;
    void OnPointerExit(Goldrift::PointerEventData& e) override;
    void Start() override { SetButtonText(); }

private:
    bool Interactable() const;
    // Lights the ring's first `share` of segments (0 none, 1 all).
    void FillRing(float share);
    Goldrift::Routine HoldCheck();

    bool clickOnRelease_ = false; // the press began a spin request that its release sends
    Goldrift::RoutineHandle holdCheck_;
};

} // namespace Zorvan
