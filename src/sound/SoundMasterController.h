#pragma once
// The game's one sound service: an effect source shared by short effects, a music source, a
// loop source for loopable effects (the reel rotation), up to `audioSoucesMaxCount`
// positioned sources, the named clips, and the player's persisted sound, music and volume
// settings. Every effect is a routine of the sound master that waits its delay, plays and
// calls back when the clip has finished (never when sound is off). The positioned sources
// are kept on objects under the sound master's own and reused, so that a reel stop or any
// other one-shot sound costs no allocation once the game runs.
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec3.hpp>

#include "platform/Component.h"
#include "platform/Handle.h"
#include "platform/audio/AudioSource.h"
#include "slot/SlotHooks.h"
#include "sound/ISoundControls.h"

namespace Zorvan {

using Goldrift::AudioClip;
using Goldrift::AudioSource;

// The fortune wheel's sounds: its spin loop, the winning sector's hit and the pointer tick.
struct WheelClips {
    AudioClip spinLoop;
    AudioClip sectorHit;
    AudioClip pointerTick;
};

class SoundMasterController : public Goldrift::ComponentT<SoundMasterController>,
                              public ISlotSound,
                              public ISoundControls {
public:
    using CallBack = std::function<void()>;

    static SoundMasterController* Instance(const Goldrift::Engine& engine);

    bool soundOn = true;
    bool musicOn = true;
    float volume = 1.0f;

    Goldrift::Handle<AudioSource> aSclick; // the effect source
    Goldrift::Handle<AudioSource> aSbkg;   // the music source
    Goldrift::Handle<AudioSource> aSloop;  // the loopable-effect source

    AudioClip menuClick, menuPopup, menuCheck, screenChange;
    AudioClip bkgMusic;
    AudioClip winCoins, slotRotation, slotLoose, bigWin, reelStop, miniJackPot, maxiJackPot, megaJackPot, winFreeSpin;
    AudioClip megaWin, epicWin; // the win tiers above the big win
    WheelClips wheelClips;
    // Clips by their recipe's name ("click", "wheel_tick", "music_frost"), for screens that
    // bring sounds of their own: those asked for so far, each loaded by clipLoader at the
    // first NamedClip (when there is one).
    std::map<std::string, AudioClip, std::less<>> namedClips;
    std::function<AudioClip(std::string_view)> clipLoader;
    bool machineSoundsLoaded = false; // the spin, win and wheel clips are set

    std::string saveNameSound = "zv_soundon";
    std::string saveNameMusic = "zv_musicon";
    std::string saveNameVolume = "zv_volume";

    // The positioned sources playing now (at most audioSoucesMaxCount).
    std::vector<Goldrift::Handle<AudioSource>> tempAudioSources;
    int audioSoucesMaxCount = 5;

    // Settings. Each set persists (when the player saves); MusicOn fades the music in or out,
    // Volume clamps to 0..1 and applies at once.
    bool SoundOn() const override { return soundOn; }
    void SetSoundOn(bool on) override;
    bool MusicOn() const override { return musicOn; }
    void SetMusicOn(bool on) override;
    float Volume() const override { return volume; }
    void SetVolume(float value) override;

    // Music.
    void PlayBkgMusik(bool play);
    void UpdateLevelBkgMusik();
    void SetNewBackGroundClipAndPlay(const AudioClip& clip);
    void ApplyVolume();

    // Effects (each a routine of the sound master; the callback is optional).
    void PlayClip(float playDelay, const AudioClip& clip, CallBack callBack);
    void PlayLoopClip(float playDelay, bool loop, const AudioClip& clip, CallBack callBack);
    void PlayLoopClip(float playDelay, bool loop, AudioSource* source, const AudioClip& clip, CallBack callBack);
    // `pan`: where it sounds between the speakers (-1 left .. 1 right; the reel stops spread
    // across them).
    void SoundPlayClipAtPos(float playDelay, const AudioClip& clip, CallBack callBack, glm::vec3 pos, float volumeK,
                            float pan = 0.0f);
    // A new object at `pos` under the sound master's, carrying a new audio source.
    AudioSource* CreateASAtPos(glm::vec3 pos);
    void StopAllClip();
    void StopAllClip(bool stopBackgroundMusik) override;
    void StopLoopClip() override;

    // The named sounds.
    void SoundPlayClick(float playDelay) override { SoundPlayClick(playDelay, nullptr); }
    void SoundPlayClick(float playDelay, CallBack callBack) { PlayClip(playDelay, menuClick, std::move(callBack)); }
    void SoundPlayPopUp(float playDelay) override { SoundPlayPopUp(playDelay, nullptr); }
    void SoundPlayPopUp(float playDelay, CallBack callBack) { PlayClip(playDelay, menuPopup, std::move(callBack)); }
    void SoundPlayCheck(float playDelay, CallBack callBack = nullptr) {
        PlayClip(playDelay, menuCheck, std::move(callBack));
    }
    void SoundPlayScreenChange(float playDelay, CallBack callBack = nullptr) {
        PlayClip(playDelay, screenChange, std::move(callBack));
    }
    void SoundPlayWinCoins(float playDelay) override { PlayClip(playDelay, winCoins, nullptr); }
    void SoundPlayWinCoins(float playDelay, CallBack callBack) { PlayClip(playDelay, winCoins, std::move(callBack)); }
    void SoundPlayWinFreeSpin(float playDelay) override { PlayClip(playDelay, winFreeSpin, nullptr); }
    void SoundPlayWinFreeSpin(float playDelay, CallBack callBack) {
        PlayClip(playDelay, winFreeSpin, std::move(callBack));
    }
    void SoundPlayMiniJackPot(float playDelay) override { PlayClip(playDelay, miniJackPot, nullptr); }
    void SoundPlayMiniJackPot(float playDelay, CallBack callBack) {
        PlayClip(playDelay, miniJackPot, std::move(callBack));
    }
    void SoundPlayMaxiJackPot(float playDelay) override { PlayClip(playDelay, maxiJackPot, nullptr); }
    void SoundPlayMaxiJackPot(float playDelay, CallBack callBack) {
        PlayClip(playDelay, maxiJackPot, std::move(callBack));
    }
    void SoundPlayMegaJackPot(float playDelay) override { PlayClip(playDelay, megaJackPot, nullptr); }
    void SoundPlayMegaJackPot(float playDelay, CallBack callBack) {
        PlayClip(playDelay, megaJackPot, std::move(callBack));
    }
    void SoundPlayRotation(float playDelay, bool loop) override { SoundPlayRotation(playDelay, loop, nullptr); }
    void SoundPlayRotation(float playDelay, bool loop, CallBack callBack) {
        PlayLoopClip(playDelay, loop, slotRotation, std::move(callBack));
    }
    void SoundPlaySlotLoose(float playDelay, bool loop) override { SoundPlaySlotLoose(playDelay, loop, nullptr); }
    void SoundPlaySlotLoose(float playDelay, bool loop, CallBack callBack) {
        PlayLoopClip(playDelay, loop, slotLoose, std::move(callBack));
    }
    void SoundPlayBigWin(float playDelay, bool loop) override { SoundPlayBigWin(playDelay, loop, nullptr); }
    void SoundPlayBigWin(float playDelay, bool loop, CallBack callBack) {
        PlayLoopClip(playDelay, loop, bigWin, std::move(callBack));
    }
    // On the loop source, as the big win, so that a new spin's effects stop them.
    void SoundPlayMegaWin(float playDelay) override { PlayLoopClip(playDelay, false, megaWin, nullptr); }
    void SoundPlayEpicWin(float playDelay) override { PlayLoopClip(playDelay, false, epicWin, nullptr); }
    void SoundPlayReelStop(float playDelay, bool loop, CallBack callBack = nullptr) {
        PlayLoopClip(playDelay, loop, reelStop, std::move(callBack));
    }

    // A clip by its recipe's name; an empty clip when there is none.
    AudioClip NamedClip(std::string_view name);

    // Becomes its engine's Instance, or removes its own object when the engine has one.
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    // The routines take the clip by reference and read it only before their first wait (the
    // caller's clip lives that long), so that a clip's name is not copied for every sound.
    Goldrift::Routine PlayClipC(float playDelay, Goldrift::Handle<AudioSource> source, const AudioClip& clip,
                                bool setLoop, bool loop, bool fallback, CallBack callBack);
    Goldrift::Routine PlayClipAtPointC(float playDelay, const AudioClip& clip, CallBack callBack, glm::vec3 pos,
                                       float volumeK, float pan);
    // A positioned source from the idle ones (or a new one) at `pos`; back when it has played.
    Goldrift::Handle<AudioSource> TakePositionedSource(glm::vec3 pos);
    void ReturnPositionedSource(const Goldrift::Handle<AudioSource>& source);
    Goldrift::Routine Delay(float playDelay);
    AudioSource* Fallback() const;
    AudioSource* EffectSource() const;
    AudioSource* LoopSource() const;
    bool Saving() const;
    // Fades the music from its present level to `to` (0..1 of the volume) over `seconds`
    // at full range; `stopAtEnd` stops it when the fade ends uncancelled.
    void FadeMusic(float to, float seconds, bool stopAtEnd);
    void SetMusicFade(float fade);

    std::vector<Goldrift::Handle<AudioSource>> idleSources_; // positioned sources not in use
    // A delayed effect's clip, copied because the caller's may be gone when the delay ends:
    // each routine waiting keeps one, and a finished routine's copy is reused by the next.
    std::vector<AudioClip> spareClips_;
    float musicFade_ = 0.0f; // the music's share of the volume while it fades
    int fadeSerial_ = 0;     // the running fade; older fades' completions do nothing
};

} // namespace Zorvan
