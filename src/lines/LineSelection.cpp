// LineBehavior: selection, and the wiring to its button.
#include "lines/LineBehavior.h"
#include "lines/LineButtonBehavior.h"
#include "lines/LinesController.h"

namespace Zorvan {

void LineBehavior::Select(bool setVisible, float burnDelay) { Select(setVisible, true, burnDelay); }

void LineBehavior::Select(bool, bool burn, float burnDelay) {
    // Must come before LineBurn, which skips the burn and reports completion at once for a line
    // that isn't selected.
    isSelected_ = true;
    LineBurn(burn, burnDelay);
    OnChangeSelectionEvent();
}

void LineBehavior::DeSelect() {
    isSelected_ = false;
    // Stops a running burn and hides the dots before the listeners hear of the change.
    LineBurn(false, 0.0f);
    OnChangeSelectionEvent();
}

void LineBehavior::OnChangeSelectionEvent() { ChangeSelectionEvent.Invoke(isSelected_); }

void LineBehavior::ButtonClickHandler() {
    if (LinesController* controller = linesController.Get()) controller->LineButton_Click(this);
}

void LineBehavior::OnDestroy() {
    // The press listener captures this, so it must not outlive the line.
    buttonPress_.Reset();
    buttonRefresh_.Reset();
}

} // namespace Zorvan
