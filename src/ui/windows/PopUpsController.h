#pragma once
// The base of every popup window: its life from creation to close. It shows and hides the
// window through the GuiFader_v2 on the same object, keeps the window's buttons dead while
// it animates, knows whether the window is shown, and reports the end of the opening and
// of the closing to whoever made it (the window manager).
#include <functional>
#include <string>

#include "platform/Component.h"

namespace Goldrift {
class Button;
class SceneObject;
} // namespace Goldrift

namespace Zorvan {

class PopUpsController : public Goldrift::ComponentT<PopUpsController> {
public:
    using WindowCallback = std::function<void(PopUpsController*)>;
    // Plays the popup sound after `playDelay` seconds.
    using PopUpSoundHook = std::function<void(float playDelay)>;

    bool showed = false;           // from the end of the show to the end of the hide
    WindowCallback openDelelegate; // the window has finished opening
    WindowCallback closeDelegate;  // the window has finished closing
    PopUpSoundHook soundPlayPopUp; // empty: no sound (until the sound master plays it)

    // Called at the start of every ShowWindow; windows that show live values override it.
    virtual void RefreshWindow() {}

    // Takes the two reports; a missing one becomes one that does nothing.
    void PopUpInit(WindowCallback openDel, WindowCallback closeDel);
    // Opens the window: its buttons come alive when the show animation ends. Ignored while the
    // window is opening, open or closing.
    void ShowWindow();
    // Closes the window (buttons dead at once) without a sound; ignored when a close has begun.
    void CloseWindow();
    // The same with the popup sound; for the window's own close button.
    void CloseButton_click();
    // The end of the close: not shown any more, then the close report.
    void CloseHandler();
    // Every button under the window takes input or none does.
    void SetControlActivity(bool activity);
    bool IsVisible() const { return showed; }
    // True from the start of a close on: the window will not open (any more).
    bool IsClosing() const { return phase_ == Phase::Closing || phase_ == Phase::Closed; }
    Goldrift::SceneObject& WindowObject() const { return sceneObject(); }

    // Makes `button` close this window with CloseButton_click (windows built in code).
    void BindCloseButton(Goldrift::Button& button);

private:
    enum class Phase { Created, Opening, Open, Closing, Closed };
    void Opened();
    void StartClose(bool withSound);

    Phase phase_ = Phase::Created;
};

// What the window manager writes the level progress into; the level display implements it.
class ILevelXPWindow {
public:
    virtual ~ILevelXPWindow() = default;
    virtual void SetXPValue(const std::string& text) = 0;
};

} // namespace Zorvan
