#pragma once
// The player's three sound settings kept in the preference store, for a scene without a sound
// master: the settings window then still changes and keeps them ("zv_soundon", "zv_musicon"
// as 1/0, "zv_volume" as 0..1), and the sound master reads them when it comes. It plays no
// sound itself.
#include "engine/machine/GameSettings.h"
#include "platform/Component.h"
#include "platform/Prefs.h"
#include "sound/ISoundControls.h"

namespace Zorvan {

class StoredSoundSettings : public Goldrift::ComponentT<StoredSoundSettings>, public ISoundControls {
public:
    SoundSettings defaults; // what a store without the keys gives

    bool SoundOn() const override;
    void SetSoundOn(bool on) override;
    bool MusicOn() const override;
    void SetMusicOn(bool on) override;
    float Volume() const override;
    void SetVolume(float volume) override;
    void SoundPlayClick(float) override {}
    void SoundPlayPopUp(float) override {}

private:
    // The store, when there is one and the player keeps its data.
    Goldrift::IPrefs* Store() const;
};

} // namespace Zorvan

namespace Goldrift {
class Engine;
}

namespace Zorvan {

// Gives the scene a StoredSoundSettings (with `defaults`) when nothing in it offers the sound
// controls yet; returns what the scene offers now.
ISoundControls& EnsureSoundControls(Goldrift::Engine& engine, const SoundSettings& defaults);

} // namespace Zorvan
