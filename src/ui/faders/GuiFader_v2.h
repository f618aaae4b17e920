#pragma once
// The window fader: sits on a window's root and shows or hides the window with the
// animation its WindowOpions choose: an alpha fade of every image and text under the
// background and the panel, a move of the panel between named places of the window, or a
// scale of the panel from or to nothing. Every tween belongs to the fader's own object, so
// destroying the window (or the fader) stops them without running any completion.
#include <functional>
#include <optional>

#include <glm/vec3.hpp>

#include "engine/machine/EventList.h"
#include "platform/Component.h"
#include "platform/Handle.h"
#include "ui/faders/FaderObject.h"
#include "ui/faders/WindowOpions.h"

namespace Goldrift {
class RectTransform;
}

namespace Zorvan {

class GuiFader_v2 : public Goldrift::ComponentT<GuiFader_v2> {
public:
    using FadeCallback = std::function<void()>;

    // The animation choice; a fade that finds none makes the default (0.2 s alpha fades).
    std::optional<WindowOpions> winOptions;
    Goldrift::Handle<Goldrift::RectTransform> backGround; // may be missing
    Goldrift::Handle<Goldrift::RectTransform> guiPanel;   // what moves and scales; may be missing
    Goldrift::Handle<Goldrift::RectTransform> guiMask;    // activated on show; a move target
    EventList completeCallback_in;                        // after every completed show
    EventList completeCallback_out;                       // after every completed hide
    bool initialised = false;
    FaderObjectsRec fObjectR;
    glm::vec3 startPosition{0.0f}; // the panel's place when the last move in started

    // Shows the window with winOptions.inAnim; `completeCallBack` runs once when it is
    // shown (at once when there is neither background nor panel), before completeCallback_in.
    void FadeIn(float tweenDelay, FadeCallback completeCallBack = {});
    // Hides the window with winOptions.outAnim, likewise.
    void FadeOut(float tweenDelay, FadeCallback completeCallBack = {});

    // The six animations. Only the alpha fades use the delay and time given; moves and
    // scales start at once and take their time from winOptions.
    void AlphaFadeIn(float tweenDelay, float tweenTime, FadeCallback completeCallBack);
    void AlphaFadeOut(float tweenDelay, float tweenTime, FadeCallback completeCallBack);
    void MoveIn(float tweenDelay, float tweenTime, FadeCallback completeCallBack);
    void MoveOut(float tweenDelay, float tweenTime, FadeCallback completeCallBack);
    void ScaleIn(float tweenDelay, float tweenTime, FadeCallback completeCallBack);
    void ScaleOut(float tweenDelay, float tweenTime, FadeCallback completeCallBack);

    // Records the alpha and active state of every graphic under the background and panel.
    void Initialize();
    // Puts every recorded graphic back to its recorded alpha and active state.
    void SetInitState();
    // winOptions, made with the defaults when missing.
    WindowOpions& Options();

private:
    void Prepare();
    // The end of a show or hide: the caller's callback, then the scene's list.
    static void Finish(const FadeCallback& completeCallBack, const EventList& sceneList);
    void HidePanelAndBackground();
    // Tweens the panel's world position; the end runs `done` while the fader lives.
    void MovePanel(glm::vec3 from, glm::vec3 to, float time, std::function<void(GuiFader_v2&)> done);

    bool movedIn_ = false; // startPosition holds a real place
};

} // namespace Zorvan
