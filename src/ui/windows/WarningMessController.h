#pragma once
// The message window: a caption, a message and up to three answer buttons. It remembers
// which button closed it.
#include <string>

#include "platform/Handle.h"
#include "ui/windows/PopUpsController.h"

namespace Goldrift {
class Button;
class Text;
} // namespace Goldrift

namespace Zorvan {

enum class MessageAnswer : int { Yes = 0, Cancel = 1, No = 2, None = 3 };

class WarningMessController : public Goldrift::ComponentT<WarningMessController, PopUpsController> {
public:
    Goldrift::Handle<Goldrift::Text> caption;
    Goldrift::Handle<Goldrift::Text> message;
    Goldrift::Handle<Goldrift::Button> yesButton;
    Goldrift::Handle<Goldrift::Button> noButton;
    Goldrift::Handle<Goldrift::Button> cancelButton;
    MessageAnswer answer = MessageAnswer::None;

    // The button that closed the window; None until one did (and when it closed otherwise).
    MessageAnswer Answer() const { return answer; }
    // The labels' texts: "" for a missing label; writing to a missing label does nothing.
    std::string Caption() const;
    void SetCaption(const std::string& text);
    std::string Message() const;
    void SetMessage(const std::string& text);
    // Both texts, then shows or hides the yes, the cancel and the no button.
    void SetMessage(const std::string& captionText, const std::string& messageText, bool yesButtonActive,
                    bool cancelButtonActive, bool noButtonActive);

    // The answer buttons: record the answer and close. Ignored once a close has begun.
    void Yes_Click();
    void Cancel_Click();
    void No_Click();

    // Makes the three answer buttons call the handlers above (windows built in code).
    void BindButtons();

private:
    void AnswerWith(MessageAnswer a);
};

} // namespace Zorvan
