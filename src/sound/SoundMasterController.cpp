/*
 * Plays the music and sound effects and keeps the player's sound settings. Awake registers the
 * controller with the engine; Start then reads the saved settings, fills the pool of positioned
 * sources and starts the music. Effects and loops run as routines that wait out a delay, play on a
 * shared source, wait until it falls silent and then call back. Positioned sounds borrow a source
 * from the pool and return it. The music's volume is the master volume times musicFade_, so a
 * volume change during a fade does not disturb the fade.
 */
#include "sound/SoundMasterController.h"

#include <algorithm>

#include "platform/Engine.h"
#include "platform/SceneObject.h"
#include "player/SlotPlayer.h"
#include "tween/SimpleTween.h"

namespace Zorvan {

using Goldrift::Handle;

namespace {
constexpr float kFadeInTime = 3.5f;
constexpr float kFadeOutTime = 2.0f;
constexpr size_t kClipNameRoom = 256; // characters; a longer path costs one allocation
constexpr size_t kSpareClips = 4;     // delayed effects waiting at once before one allocates
} // namespace

SoundMasterController* SoundMasterController::Instance(const Goldrift::Engine& engine) {
    return engine.Service<SoundMasterController>();
}

void SoundMasterController::Awake() {
    // When the registry refuses this controller, its whole object goes, child sources included.
    if (!engine().Registry().Register(*this)) engine().Destroy(sceneObject());
}

void SoundMasterController::OnDestroy() { engine().Registry().Unregister(*this); }

// When this is false, the setters still change the running sound, but nothing is written to the
// preferences.
bool SoundMasterController::Saving() const {
    const SlotPlayer* player = SlotPlayer::Instance(engine());
    return player && player->SaveData() && engine().HasPrefs();
}

void SoundMasterController::Start() {
    if (Saving()) {
        Goldrift::IPrefs& prefs = engine().Prefs();
        // Missing keys are filled from the current members first, so the reads below find the
        // builder's values on a first run.
        prefs.Atomically([&] {
            if (!prefs.HasKey(saveNameSound)) prefs.SetInt(saveNameSound, soundOn ? 1 : 0);
            if (!prefs.HasKey(saveNameMusic)) prefs.SetInt(saveNameMusic, musicOn ? 1 : 0);
            if (!prefs.HasKey(saveNameVolume)) prefs.SetFloat(saveNameVolume, volume);
        });
        soundOn = prefs.GetInt(saveNameSound) > 0;
        musicOn = prefs.GetInt(saveNameMusic) > 0;
        // A stored value outside 0..1 is pulled back into range before it reaches a source.
        volume = std::clamp(prefs.GetFloat(saveNameVolume, volume), 0.0f, 1.0f);
    }
    tempAudioSources.clear();
    // The positioned sources are made now, each with room for a clip's file path, so that
    // playing one later allocates nothing.
    const size_t sources = size_t(std::max(audioSoucesMaxCount, 0));
    // A negative limit was raised to 0 before the cast, as it would otherwise turn into a huge
    // size. Both lists get room for the full limit because sources move between them with every
    // positioned sound.
    tempAudioSources.reserve(sources);
    idleSources_.reserve(sources);
    while (idleSources_.size() < sources) {
        AudioSource* s = CreateASAtPos({});
        s->clip.name.reserve(kClipNameRoom);
        idleSources_.emplace_back(s);
    }
    spareClips_.reserve(kSpareClips);
    while (spareClips_.size() < kSpareClips) spareClips_.emplace_back().name.reserve(kClipNameRoom);
    PlayBkgMusik(musicOn);
    // Hands the loaded volume to the sources. Music that has just started stays silent, since its
    // fade is at 0.
    ApplyVolume();
}

void SoundMasterController::SetSoundOn(bool on) {
    // Stops new sounds only: the play routines read the flag once as they begin, so a sound that
    // is playing or waiting out its delay goes on.
    soundOn = on;
    if (Saving()) engine().Prefs().SetInt(saveNameSound, on ? 1 : 0);
}

void SoundMasterController::SetMusicOn(bool on) {
    // Setting the same value again must not cancel and restart a fade that is under way.
    const bool changed = musicOn != on;
    musicOn = on;
    if (Saving()) engine().Prefs().SetInt(saveNameMusic, on ? 1 : 0);
    if (changed) UpdateLevelBkgMusik();
}

void SoundMasterController::SetVolume(float value) {
    volume = std::clamp(value, 0.0f, 1.0f);
    if (Saving()) engine().Prefs().SetFloat(saveNameVolume, volume);
    ApplyVolume();
}

void SoundMasterController::ApplyVolume() {
    if (AudioSource* s = aSclick.Get()) s->volume = volume;
    if (AudioSource* s = aSloop.Get()) s->volume = volume;
    // With a volume of 0.8 and a fade of 0.5 the music plays at 0.4.
    if (AudioSource* s = aSbkg.Get()) s->volume = volume * musicFade_;
    for (const Handle<AudioSource>& h : tempAudioSources)
        if (AudioSource* s = h.Get()) s->volume = volume;
}

void SoundMasterController::SetMusicFade(float fade) {
    musicFade_ = std::clamp(fade, 0.0f, 1.0f);
    if (AudioSource* s = aSbkg.Get()) s->volume = volume * musicFade_;
}

void SoundMasterController::FadeMusic(float to, float seconds, bool stopAtEnd) {
    // Numbers the fades so that an old one cannot stop the music. If turning it off starts fade 5
    // and turning it on again starts fade 6, the late completion of 5 sees 6 and leaves the music
    // playing. FadeMusic cancels nothing itself; UpdateLevelBkgMusik does that before calling it.
    const int serial = ++fadeSerial_;
    // The tween's callbacks hold a handle, not this, so they do nothing once the controller is
    // gone.
    Handle<SoundMasterController> self(this);
    SimpleTween::Value(sceneObject(), musicFade_, to, seconds)
        .SetEase(EaseAnim::EaseLinear)
        .SetOnUpdate([self](float v) {
            if (SoundMasterController* s = self.Get()) s->SetMusicFade(v);
        })
        .AddCompleteCallBack([self, serial, stopAtEnd] {
            SoundMasterController* s = self.Get();
            // A cancelled fade completes a step later: by then a newer fade may own the music.
            if (!s || s->fadeSerial_ != serial || !stopAtEnd) return;
            if (AudioSource* music = s->aSbkg.Get()) music->Stop();
        });
}

void SoundMasterController::PlayBkgMusik(bool play) {
    AudioSource* music = aSbkg.Get();
    // Fills in a missing clip only; replacing one that is already set is the work of
    // UpdateLevelBkgMusik.
    if (music && !music->clip && bkgMusic) music->clip = bkgMusic;
    if (!music) return;
    if (play) {
        if (music->isPlaying()) return;
        SetMusicFade(0.0f);
        music->loop = true;
        music->Play();
        // Up to the player's volume (the music source then follows ApplyVolume).
        FadeMusic(1.0f, kFadeInTime, false);
    } else {
        // The time shrinks with the fade so the speed stays the same: from 1 it takes 2 seconds,
        // from 0.5 one second.
        FadeMusic(0.0f, kFadeOutTime * musicFade_, true);
    }
}

void SoundMasterController::UpdateLevelBkgMusik() {
    AudioSource* music = aSbkg.Get();
    // The same clip plays on without a restart, for example when two screens ask for the same
    // music.
    if (music && music->clip.id != bkgMusic.id) {
        music->Stop();
        music->clip = bkgMusic;
    }
    // Must come before the new fades below, or two tweens would both write musicFade_. A fade-in
    // cut short here is taken up from its current level: at 0.6 the rest takes 3.5 * 0.4 = 1.4
    // seconds.
    SimpleTween::Cancel(sceneObject(), true);
    if (!music) return;
    if (musicOn) {
        if (!music->isPlaying()) {
            SetMusicFade(0.0f);
            music->loop = true;
            music->Play();
            FadeMusic(1.0f, kFadeInTime, false);
        } else if (musicFade_ < 1.0f) {
            // Turned on again during its fade-out: back up from where it was.
            FadeMusic(1.0f, kFadeInTime * (1.0f - musicFade_), false);
        }
    } else if (music->isPlaying()) {
        FadeMusic(0.0f, kFadeOutTime * musicFade_, true);
    }
}

// With music off the clip is just put in place, ready for when music is turned on.
void SoundMasterController::SetNewBackGroundClipAndPlay(const AudioClip& clip) {
    bkgMusic = clip;
    UpdateLevelBkgMusik();
}

AudioSource* SoundMasterController::Fallback() const { return GetComponent<AudioSource>(); }
AudioSource* SoundMasterController::EffectSource() const {
    AudioSource* s = aSclick.Get();
    return s ? s : Fallback();
}
AudioSource* SoundMasterController::LoopSource() const {
    AudioSource* s = aSloop.Get();
    return s ? s : Fallback();
}

Goldrift::Routine SoundMasterController::Delay(float playDelay) {
    float waited = 0.0f;
    // Zero or a negative delay returns without waiting a frame. Otherwise the wait is rounded up
    // to whole frames: 0.1 seconds at 0.04 per frame takes three frames, 0.12 seconds.
    while (waited < playDelay) {
        co_await Goldrift::WaitForEndOfFrame();
        waited += engine().Clock().deltaTime;
    }
}

// Shared by PlayClip and both forms of PlayLoopClip. With sound off it ends without calling back,
// so game flow must not depend on the callback alone.
Goldrift::Routine SoundMasterController::PlayClipC(float playDelay, Handle<AudioSource> source, const AudioClip& clip,
                                                   bool setLoop, bool loop, bool fallback, CallBack callBack) {
    if (!soundOn) co_return;
    if (!source && fallback) source = Fallback();
    // A caller's own source is not replaced: if it or the clip is missing, the routine ends here
    // without the callback. With fallback, an empty clip plays nothing but still leads to the
    // callback.
    if (!fallback && (!source || !clip)) co_return;
    auto play = [&](const AudioClip& what) {
        if (AudioSource* s = source.Get(); s && what) {
            s->clip = what;
            // PlayClip leaves the source's loop flag as it is.
            if (setLoop) s->loop = loop;
            s->Play();
        }
    };
    if (playDelay > 0.0f) {
        // The clip waits in a copy of its own; the copies' strings are reused from sound to sound.
        AudioClip held;
        if (!spareClips_.empty()) {
            held = std::move(spareClips_.back());
            spareClips_.pop_back();
        }
        // Must be copied before the wait: clip refers to the caller's object, which may have
        // changed or gone by the time the routine resumes.
        held = clip;
        co_await Delay(playDelay);
        play(held);
        // The list can grow past its first four: if six delayed effects wait at once, two start
        // with new strings, and all six are kept for reuse.
        spareClips_.push_back(std::move(held));
    } else {
        play(clip);
    }
    while (source.Get() && source.Get()->isPlaying()) co_await Goldrift::WaitForEndOfFrame();
    // The wait above watches the source, not the clip. If a newer effect takes over the shared
    // source, this callback comes after that one ends too, and for a looping clip it comes once
    // the loop is stopped.
    if (callBack) callBack();
}

void SoundMasterController::PlayClip(float playDelay, const AudioClip& clip, CallBack callBack) {
    StartRoutine(PlayClipC(playDelay, aSclick, clip, false, false, true, std::move(callBack)));
}

void SoundMasterController::PlayLoopClip(float playDelay, bool loop, const AudioClip& clip, CallBack callBack) {
    StartRoutine(PlayClipC(playDelay, aSloop, clip, true, loop, true, std::move(callBack)));
}

void SoundMasterController::PlayLoopClip(float playDelay, bool loop, AudioSource* source, const AudioClip& clip,
                                         CallBack callBack) {
    StartRoutine(PlayClipC(playDelay, source, clip, true, loop, false, std::move(callBack)));
}

AudioSource* SoundMasterController::CreateASAtPos(glm::vec3 pos) {
    Goldrift::SceneObject& o = engine().CreateObject("Positioned sound", &sceneObject());
    o.transform().SetPosition(pos);
    return &o.AddComponent<AudioSource>();
}

Handle<AudioSource> SoundMasterController::TakePositionedSource(glm::vec3 pos) {
    // Handles whose source has been destroyed are dropped on the way, and a new source is made
    // when no usable one is left.
    while (!idleSources_.empty()) {
        Handle<AudioSource> source = idleSources_.back();
        idleSources_.pop_back();
        if (AudioSource* s = source.Get()) {
            s->transform().SetPosition(pos);
            return source;
        }
    }
    return Handle<AudioSource>(CreateASAtPos(pos));
}

void SoundMasterController::ReturnPositionedSource(const Handle<AudioSource>& source) {
    // Leaving this list frees a place under the limit for the next positioned sound.
    std::erase(tempAudioSources, source);
    AudioSource* s = source.Get();
    if (!s) return;
    s->Stop();
    if (int(idleSources_.size()) < audioSoucesMaxCount) {
        idleSources_.push_back(source);
    } else {
        engine().Destroy(s->sceneObject()); // more than the limit were made (it was lowered)
    }
}

Goldrift::Routine SoundMasterController::PlayClipAtPointC(float playDelay, const AudioClip& clip, CallBack callBack,
                                                          glm::vec3 pos, float volumeK, float pan) {
    if (!soundOn) co_return;
    // Dead handles go first, so that destroyed sources do not use up the limit checked below.
    std::erase_if(tempAudioSources, [](const Handle<AudioSource>& h) { return !h; });
    // Over the limit the sound is dropped and its callback is not called. Sounds still in their
    // delay count as well, because the source is taken before the wait.
    if (int(tempAudioSources.size()) >= audioSoucesMaxCount) co_return;
    Handle<AudioSource> source = TakePositionedSource(pos);
    tempAudioSources.push_back(source);
    AudioSource* s = source.Get();
    // A volume of 0.5 with a volumeK of 3 gives 1.5, which is cut to 1.
    s->volume = std::clamp(volume * volumeK, 0.0f, 1.0f);
    s->loop = false;
    s->panStereo = pan;
    s->clip = clip; // the source keeps the clip through the delay
    co_await Delay(playDelay);
    if (AudioSource* p = source.Get(); p && p->clip) p->Play();
    while (source.Get() && source.Get()->isPlaying()) co_await Goldrift::WaitForEndOfFrame();
    // Returned before the callback, so a callback that starts another positioned sound finds this
    // source free.
    ReturnPositionedSource(source);
    if (callBack) callBack();
}

void SoundMasterController::SoundPlayClipAtPos(float playDelay, const AudioClip& clip, CallBack callBack, glm::vec3 pos,
                                               float volumeK, float pan) {
    StartRoutine(PlayClipAtPointC(playDelay, clip, std::move(callBack), pos, volumeK, pan));
}

void SoundMasterController::StopAllClip() { StopAllClip(true); }

// The routines are not cancelled: one whose sound is stopped here sees a silent source and goes on
// to its callback, and one still in its delay plays afterwards.
void SoundMasterController::StopAllClip(bool stopBackgroundMusik) {
    if (AudioSource* s = aSloop.Get()) s->Stop();
    if (AudioSource* s = aSclick.Get()) s->Stop();
    if (stopBackgroundMusik)
        if (AudioSource* s = aSbkg.Get()) s->Stop();
    for (const Handle<AudioSource>& h : tempAudioSources)
        if (AudioSource* s = h.Get()) s->Stop();
}

void SoundMasterController::StopLoopClip() {
    // Loops started on a caller's own source are not reached from here and must be stopped by that
    // caller.
    if (AudioSource* s = aSloop.Get()) s->Stop();
}

AudioClip SoundMasterController::NamedClip(std::string_view name) {
    auto it = namedClips.find(name);
    if (it != namedClips.end()) return it->second;
    if (!clipLoader) return {};
    // An empty clip is stored as well, so a name that fails to load is not tried again. Without a
    // loader nothing is stored, and a loader set later still gets its chance.
    return namedClips.emplace(std::string(name), clipLoader(name)).first->second;
}

} // namespace Zorvan
