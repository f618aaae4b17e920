/*
 * Moves a window through its phases: ShowWindow fades it in and Opened enables the buttons and
 * reports, then StartClose fades it out and CloseHandler reports the end. phase_ decides whether a
 * show, the end of an opening or a close still counts. PopUpInit has to come before ShowWindow for
 * the reports to be heard. Without a GuiFader_v2 the end steps run at once, inside the call.
 */
#include "ui/windows/PopUpsController.h"

#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/ui/Button.h"
#include "ui/faders/GuiFader_v2.h"

namespace Zorvan {

namespace {
constexpr float kPopUpSoundDelay = 0.2f;
}

void PopUpsController::PopUpInit(WindowCallback openDel, WindowCallback closeDel) {
    openDelelegate = openDel ? std::move(openDel) : [](PopUpsController*) {};
    closeDelegate = closeDel ? std::move(closeDel) : [](PopUpsController*) {};
}

void PopUpsController::ShowWindow() {
    if (phase_ == Phase::Opening || phase_ == Phase::Open || phase_ == Phase::Closing) return;
    phase_ = Phase::Opening;
    RefreshWindow();
    if (soundPlayPopUp) soundPlayPopUp(kPopUpSoundDelay);
    // Holds a handle because the window can be destroyed while the fade runs.
    auto opened = [self = Goldrift::Handle<PopUpsController>(this)] {
        if (PopUpsController* w = self.Get()) w->Opened();
    };
    if (GuiFader_v2* fader = Goldrift::Need(GetComponent<GuiFader_v2>(), "GuiFader_v2 of the window")) {
        fader->FadeIn(0.0f, opened);
    } else {
        opened();
    }
}

void PopUpsController::Opened() {
    // A window whose close began while it was still opening never opens: its buttons stay
    // dead and its open report never comes.
    if (phase_ != Phase::Opening) return;
    phase_ = Phase::Open;
    SetControlActivity(true);
    showed = true;
    if (openDelelegate) openDelelegate(this);
}

void PopUpsController::CloseWindow() { StartClose(false); }

void PopUpsController::CloseButton_click() { StartClose(true); }

void PopUpsController::StartClose(bool withSound) {
    if (IsClosing()) return;
    // Set before the fade-out starts, so that an Opened still to come from the fade-in finds
    // Closing and returns.
    phase_ = Phase::Closing;
    SetControlActivity(false);
    if (withSound && soundPlayPopUp) soundPlayPopUp(kPopUpSoundDelay);
    auto closed = [self = Goldrift::Handle<PopUpsController>(this)] {
        if (PopUpsController* w = self.Get()) w->CloseHandler();
    };
    if (GuiFader_v2* fader = Goldrift::Need(GetComponent<GuiFader_v2>(), "GuiFader_v2 of the window")) {
        fader->FadeOut(0.0f, closed);
    } else {
        closed();
    }
}

void PopUpsController::CloseHandler() {
    phase_ = Phase::Closed;
    showed = false;
    // Comes last, when the state is already final, because the report may hand the window over for
    // destruction.
    if (closeDelegate) closeDelegate(this);
}

void PopUpsController::SetControlActivity(bool activity) {
    for (Goldrift::Button* b : sceneObject().GetComponentsInChildren<Goldrift::Button>(true))
        b->interactable = activity;
}

void PopUpsController::BindCloseButton(Goldrift::Button& button) {
    button.onClick.AddListener([self = Goldrift::Handle<PopUpsController>(this)] {
        if (PopUpsController* w = self.Get()) w->CloseButton_click();
    });
}

} // namespace Zorvan
