#pragma once
// The sound interface: clips loaded from files or made from samples, played on voices that
// can be stopped, re-levelled and asked whether they still sound, each placed between the
// left and right speaker. The SDL_mixer backend plays them; the headless backend only
// records what was played.
#include <cmath>
#include <cstdint>
#include <numbers>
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

// What a voice at `pan` (-1 left .. 0 centre .. 1 right, clamped) keeps of each side: the far
// side falls away as a balance control does, the near one stays whole, so panning never
// raises a level (and never clips).
struct PanGains {
    float left = 1.0f, right = 1.0f;
};
inline PanGains PanGainsOf(float pan) {
    const float p = std::fmax(-1.0f, std::fmin(1.0f, pan));
    const float away = std::cos(std::numbers::pi_v<float> / 2 * std::fabs(p));
    return p >= 0 ? PanGains{away, 1.0f} : PanGains{1.0f, away};
}

class IAudio {
public:
    virtual ~IAudio() = default;
    // Loads (once per path) a WAV or OGG file. An empty clip when it cannot be read.
    virtual AudioClip LoadClip(std::string_view path) = 0;
    // A clip from samples in -1..1 at `rate` frames a second: mono, or left and right
    // interleaved when `channels` is 2.
    virtual AudioClip CreateClip(std::string_view name, std::span<const float> samples, int rate, int channels) = 0;
    AudioClip CreateClip(std::string_view name, std::span<const float> samples, int rate) {
        return CreateClip(name, samples, rate, 1);
    }
    // Starts `clip`; volume 0..1, pan as PanGainsOf takes it. 0 when nothing could be played.
    virtual VoiceId Play(const AudioClip& clip, float volume, bool loop, float pan) = 0;
    VoiceId Play(const AudioClip& clip, float volume, bool loop) { return Play(clip, volume, loop, 0.0f); }
    virtual void Stop(VoiceId voice) = 0;
    virtual void SetVolume(VoiceId voice, float volume) = 0;
    virtual bool IsPlaying(VoiceId voice) const = 0;
};

} // namespace Goldrift
