/*
 * Answers the sound controls from the preference store when the player keeps its data, and from
 * `defaults` in memory otherwise. The setters write `defaults` as well as the store, so a choice
 * holds for this component's life even without a store. EnsureSoundControls adds the component
 * only when the scene offers no sound controls.
 */
#include "ui/menus/StoredSoundSettings.h"

#include <algorithm>

#include "platform/Engine.h"
#include "player/SlotPlayer.h"

namespace Zorvan {

namespace {
// Renaming a key loses the saved choice: the getters would then fall back to `defaults`.
constexpr const char* kSound = "zv_soundon";
constexpr const char* kMusic = "zv_musicon";
constexpr const char* kVolume = "zv_volume";
} // namespace

// Looked up on every call, so a player that appears later or changes SaveData counts at once.
Goldrift::IPrefs* StoredSoundSettings::Store() const {
    const SlotPlayer* player = SlotPlayer::Instance(engine());
    if (!player || !player->SaveData() || !engine().HasPrefs()) return nullptr;
    return &engine().Prefs();
}

bool StoredSoundSettings::SoundOn() const {
    const Goldrift::IPrefs* prefs = Store();
    return prefs ? prefs->GetInt(kSound, defaults.soundOn ? 1 : 0) != 0 : defaults.soundOn;
}

void StoredSoundSettings::SetSoundOn(bool on) {
    defaults.soundOn = on;
    if (Goldrift::IPrefs* prefs = Store()) prefs->SetInt(kSound, on ? 1 : 0);
}

bool StoredSoundSettings::MusicOn() const {
    const Goldrift::IPrefs* prefs = Store();
    return prefs ? prefs->GetInt(kMusic, defaults.musicOn ? 1 : 0) != 0 : defaults.musicOn;
}

void StoredSoundSettings::SetMusicOn(bool on) {
    defaults.musicOn = on;
    if (Goldrift::IPrefs* prefs = Store()) prefs->SetInt(kMusic, on ? 1 : 0);
}

float StoredSoundSettings::Volume() const {
    const Goldrift::IPrefs* prefs = Store();
    // Clamped on reading too, since the store may hold any number: 1.7 gives 1.
    return std::clamp(prefs ? prefs->GetFloat(kVolume, defaults.volume) : defaults.volume, 0.0f, 1.0f);
}

void StoredSoundSettings::SetVolume(float volume) {
    defaults.volume = std::clamp(volume, 0.0f, 1.0f);
    if (Goldrift::IPrefs* prefs = Store()) prefs->SetFloat(kVolume, defaults.volume);
}

} // namespace Zorvan

namespace Zorvan {

ISoundControls& EnsureSoundControls(Goldrift::Engine& engine, const SoundSettings& defaults) {
    // Controls already in the scene win, and `defaults` is then not used.
    if (ISoundControls* live = engine.FindObjectOfType<ISoundControls>()) return *live;
    auto& stored = engine.CreateObject("SoundSettings").AddComponent<StoredSoundSettings>();
    stored.defaults = defaults;
    return stored;
}

} // namespace Zorvan
