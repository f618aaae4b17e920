#pragma once
// The sound interface: clips loaded from files or made from samples, played on voices that
// can be stopped, re-levelled and asked whether they still sound. The SDL_mixer backend
// plays them; the headless backend only records what was played.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace Goldrift {

// A loaded sound. Clips live as long as the audio backend that made them.
struct AudioClip {
    uint32_t id = 0;     // 0: no clip
    std::string name;    // the file path, or the name given to a generated clip
    float length = 0.0f; // seconds
    explicit operator bool() const { return id != 0; }
};

// One playing sound; stale ids are harmless.
using VoiceId = uint64_t;

class IAudio {
public:
    virtual ~IAudio() = default;
    // Loads (once per path) a WAV or OGG file. An empty clip when it cannot be read.
    virtual AudioClip LoadClip(std::string_view path) = 0;
    // A clip from mono samples in -1..1 at `rate` samples a second.
    virtual AudioClip CreateClip(std::string_view name, std::span<const float> samples, int rate) = 0;
    // Starts `clip`; volume 0..1. 0 when nothing could be played.
    virtual VoiceId Play(const AudioClip& clip, float volume, bool loop) = 0;
    virtual void Stop(VoiceId voice) = 0;
    virtual void SetVolume(VoiceId voice, float volume) = 0;
    virtual bool IsPlaying(VoiceId voice) const = 0;
};

} // namespace Goldrift
