/*
 * Drives one voice of the engine's audio backend from the source's fields, looking the backend up
 * at each call. Play remembers the voice and the level it sent, LateUpdate passes on later level
 * changes, and Stop forgets the voice. Voices of PlayOneShot are not remembered, so Stop leaves
 * them sounding.
 */
#include "platform/audio/AudioSource.h"

#include <algorithm>

#include "platform/Engine.h"
#include "platform/Services.h"

namespace Goldrift {

IAudio* AudioSource::Backend() const { return Services(engine()).audio; }

void AudioSource::Start() {
    if (playOnAwake && clip) Play();
}

void AudioSource::Play() {
    IAudio* a = Backend();
    if (!a) return;
    if (voice_) a->Stop(voice_);
    applied_ = std::clamp(volume, 0.0f, 1.0f);
    voice_ = clip ? a->Play(clip, applied_, loop, panStereo) : 0;
}

void AudioSource::Stop() {
    if (IAudio* a = Backend(); a && voice_) a->Stop(voice_);
    voice_ = 0;
}

bool AudioSource::isPlaying() const {
    IAudio* a = Backend();
    return a && voice_ && a->IsPlaying(voice_);
}

void AudioSource::PlayOneShot(const AudioClip& c, float volumeScale) {
    if (IAudio* a = Backend(); a && c) a->Play(c, std::clamp(volume * volumeScale, 0.0f, 1.0f), false, panStereo);
}

void AudioSource::LateUpdate() {
    float v = std::clamp(volume, 0.0f, 1.0f);
    // Compares clamped levels: a volume going from 1.5 to 2 is 1 both times, so nothing is sent.
    if (voice_ && v != applied_) {
        if (IAudio* a = Backend()) a->SetVolume(voice_, v);
        applied_ = v;
    }
}

void AudioSource::OnDisable() { Stop(); }
void AudioSource::OnDestroy() { Stop(); }

AudioSource* AudioSource::CreateAt(Engine& engine, const glm::vec3& position, const char* name) {
    SceneObject& o = engine.CreateObject(name);
    o.transform().SetPosition(position);
    return &o.AddComponent<AudioSource>();
}

void AudioSource::PlayClipAtPoint(Engine& engine, const AudioClip& c, const glm::vec3& position, float volume) {
    if (!c) return;
    AudioSource* s = CreateAt(engine, position);
    s->clip = c;
    s->volume = volume;
    s->Play();
    // Destroying the object stops its voice, so 0.05 s is added to the clip's length.
    engine.Destroy(&s->sceneObject(), std::max(c.length, 0.0f) + 0.05f);
}

} // namespace Goldrift
