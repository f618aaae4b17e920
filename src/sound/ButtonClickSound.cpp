/*
 * Hooks a click listener onto a button that asks the engine's sound master for its click, and can
 * fit this to a whole scene in one pass.
 */
#include "sound/ButtonClickSound.h"

#include "platform/Engine.h"
#include "platform/SceneObject.h"
#include "sound/SoundMasterController.h"

namespace Zorvan {

void ButtonClickSound::Start() {
    b = GetComponent<Goldrift::Button>();
    Goldrift::Button* button = b.Get();
    // A second Start on the same button would add a second listener, and one click would then ask
    // for two sounds.
    if (!button || registeredOn_ == button) return;
    registeredOn_ = button;
    // A copied button copies this listener too; it only sounds on the button it was made for.
    button->onClick.AddListener([self = Goldrift::Handle<ButtonClickSound>(this), button] {
        if (ButtonClickSound* s = self.Get(); s && s->registeredOn_ == button) s->ClickSound();
    });
}

void ButtonClickSound::ClickSound() {
    if (SoundMasterController* sound = SoundMasterController::Instance(engine())) sound->SoundPlayClick(0.0f, nullptr);
}

int AttachButtonClickSounds(Goldrift::Engine& engine) {
    int added = 0;
    for (Goldrift::Button* button : engine.FindObjectsOfType<Goldrift::Button>(true)) {
        Goldrift::SceneObject& o = button->sceneObject();
        // Calling this again after new buttons appear counts and equips just the new ones.
        if (o.GetComponent<ButtonClickSound>()) continue;
        o.AddComponent<ButtonClickSound>();
        ++added;
    }
    return added;
}

} // namespace Zorvan
