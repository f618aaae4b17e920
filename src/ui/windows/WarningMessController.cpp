/*
 * Fills in a message window's labels and buttons, and turns a button press into a stored answer
 * followed by a close. Labels and buttons are reached through handles looked up at each use, so a
 * window that lacks some of them still works. The three click handlers meet in AnswerWith, and
 * BindButtons connects them to the click events of the buttons that are set.
 */
#include "ui/windows/WarningMessController.h"

#include "platform/Engine.h"
#include "platform/ui/Button.h"
#include "platform/ui/Graphic.h"

namespace Zorvan {

namespace {

std::string TextOf(const Goldrift::Handle<Goldrift::Text>& label) {
    const Goldrift::Text* t = label.Get();
    return t ? t->text : std::string();
}

void SetTextOf(const Goldrift::Handle<Goldrift::Text>& label, const std::string& text) {
    if (Goldrift::Text* t = label.Get()) t->text = text;
}

void ShowButton(const Goldrift::Handle<Goldrift::Button>& button, bool show) {
    if (Goldrift::Button* b = button.Get()) b->sceneObject().SetActive(show);
}

} // namespace

std::string WarningMessController::Caption() const { return TextOf(caption); }
void WarningMessController::SetCaption(const std::string& text) { SetTextOf(caption, text); }
std::string WarningMessController::Message() const { return TextOf(message); }
void WarningMessController::SetMessage(const std::string& text) { SetTextOf(message, text); }

// The flags run yes, cancel, no, while the button fields are declared yes, no, cancel. All three
// are bools, so a swapped pair at a call still compiles.
void WarningMessController::SetMessage(const std::string& captionText, const std::string& messageText,
                                       bool yesButtonActive, bool cancelButtonActive, bool noButtonActive) {
    SetCaption(captionText);
    SetMessage(messageText);
    ShowButton(yesButton, yesButtonActive);
    ShowButton(cancelButton, cancelButtonActive);
    ShowButton(noButton, noButtonActive);
}

void WarningMessController::Yes_Click() { AnswerWith(MessageAnswer::Yes); }
void WarningMessController::Cancel_Click() { AnswerWith(MessageAnswer::Cancel); }
void WarningMessController::No_Click() { AnswerWith(MessageAnswer::No); }

void WarningMessController::AnswerWith(MessageAnswer a) {
    // One answer per window: a second press while it closes changes nothing.
    if (IsClosing()) return;
    // Stored before CloseWindow, so that code run by the close already reads the new answer.
    answer = a;
    CloseWindow();
}

void WarningMessController::BindButtons() {
    // Each listener keeps this handle rather than a raw pointer and looks the window up at the
    // press; if it gives null, the press does nothing.
    const Goldrift::Handle<WarningMessController> self(this);
    auto bind = [&self](const Goldrift::Handle<Goldrift::Button>& button, void (WarningMessController::*click)()) {
        if (Goldrift::Button* b = button.Get()) {
            b->onClick.AddListener([self, click] {
                if (WarningMessController* w = self.Get()) (w->*click)();
            });
        }
    };
    bind(yesButton, &WarningMessController::Yes_Click);
    bind(cancelButton, &WarningMessController::Cancel_Click);
    bind(noButton, &WarningMessController::No_Click);
}

} // namespace Zorvan
