#pragma once
// Audio sources: a clip with loop flag and volume on a scene object, played through the
// platform's audio backend. Disabling or destroying the source stops its sound.
#include <glm/vec3.hpp>

#include "platform/Component.h"
#include "platform/audio/Audio.h"

namespace Goldrift {

class Engine;

class AudioSource final : public ComponentT<AudioSource> {
public:
    AudioClip clip;
    bool loop = false;
    float volume = 1.0f;    // 0..1; a change is heard from the next frame on
    float panStereo = 0.0f; // -1 left .. 1 right (PanGainsOf); taken by each Play
    bool playOnAwake = false;

    // Starts the clip from the beginning (stopping what this source was playing).
    void Play();
    void Stop();
    bool isPlaying() const;
    // Plays `c` once over whatever this source plays, at volume x `volumeScale` and this pan.
    void PlayOneShot(const AudioClip& c, float volumeScale = 1.0f);

    // A new object named `name` at `position` carrying an audio source.
    static AudioSource* CreateAt(Engine& engine, const glm::vec3& position, const char* name = "One shot audio");
    // Plays `c` once from a new object at `position` that removes itself when the clip ends.
    static void PlayClipAtPoint(Engine& engine, const AudioClip& c, const glm::vec3& position, float volume = 1.0f);

    void Start() override;
    void LateUpdate() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    IAudio* Backend() const;
    VoiceId voice_ = 0;
    float applied_ = -1.0f;
};

} // namespace Goldrift
