#pragma once
// What the settings window and the other screens ask of the sound master: the player's three
// persisted sound settings and the interface sounds. The sound master implements it; a
// screen that is handed none leaves its sound controls inert.
namespace Zorvan {

class ISoundControls {
public:
    virtual ~ISoundControls() = default;

    // Effects allowed ("zv_soundon").
    virtual bool SoundOn() const = 0;
    virtual void SetSoundOn(bool on) = 0;
    // Background music allowed ("zv_musicon"); a change fades the music in or out.
    virtual bool MusicOn() const = 0;
    virtual void SetMusicOn(bool on) = 0;
    // Master volume, clamped to 0..1 and persisted ("zv_volume").
    virtual float Volume() const = 0;
    virtual void SetVolume(float volume) = 0;

    // Interface sounds, each after `playDelay` seconds.
    virtual void SoundPlayClick(float playDelay) = 0;
    virtual void SoundPlayPopUp(float playDelay) = 0;
};

} // namespace Zorvan
