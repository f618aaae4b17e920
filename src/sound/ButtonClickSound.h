#pragma once
// Makes the button on its object play the sound master's click when it is clicked.
#include "platform/Component.h"
#include "platform/Handle.h"
#include "platform/ui/Button.h"

namespace Zorvan {

class ButtonClickSound : public Goldrift::ComponentT<ButtonClickSound> {
public:
    Goldrift::Handle<Goldrift::Button> b;

    ButtonClickSound() = default;
    // A copy registers on its own button when it starts.
    ButtonClickSound(const ButtonClickSound& other) : Goldrift::ComponentT<ButtonClickSound>(other), b() {}

    void Start() override;
    void ClickSound();

private:
    Goldrift::Button* registeredOn_ = nullptr; // registered once, never twice
};

// Gives every button of the scene (inactive ones too) a ButtonClickSound, once. Returns how
// many buttons got one.
int AttachButtonClickSounds(Goldrift::Engine& engine);

} // namespace Zorvan
