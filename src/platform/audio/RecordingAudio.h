#pragma once
// The headless audio backend: remembers every play, stop and volume change, and treats a voice as
// sounding for its clip's length of frame-clock time (looped voices until stopped).
#include <map>
#include <optional>
#include <vector>

#include "platform/Clock.h"
#include "platform/audio/Audio.h"

namespace Goldrift {

class RecordingAudio final : public IAudio {
public:
    struct Play {
        std::string clip;
        float volume = 1.0f;
        bool loop = false;
        double at = 0.0; // unscaled frame time when it started
        VoiceId voice = 0;
    };
    // Everything asked of the backend, in order.
    struct Event {
        enum class Kind { Play, Stop, Volume } kind = Kind::Play;
        VoiceId voice = 0;
        std::string clip;
        float volume = 0.0f; // the play's or the new volume
        double at = 0.0;
    };

    // `clock` (may be null: time stands still) tells when voices end.
    explicit RecordingAudio(const FrameClock* clock = nullptr) : clock_(clock) {}
    void SetClock(const FrameClock* clock) { clock_ = clock; }

    AudioClip LoadClip(std::string_view path) override;
    AudioClip CreateClip(std::string_view name, std::span<const float> samples, int rate) override;
    VoiceId Play(const AudioClip& clip, float volume, bool loop) override;
    void Stop(VoiceId voice) override;
    void SetVolume(VoiceId voice, float volume) override;
    bool IsPlaying(VoiceId voice) const override;

    const std::vector<struct Play>& Played() const { return played_; }
    size_t StopCount() const { return stops_; }
    const std::vector<Event>& Events() const { return events_; }
    // The clip a voice plays ("" for an unknown voice).
    std::string VoiceClip(VoiceId voice) const;
    // Volume of a voice as last set; -1 for an unknown voice.
    float VoiceVolume(VoiceId voice) const;

private:
    struct Voice {
        std::string clip;
        float length = 0, volume = 1;
        bool loop = false, stopped = false;
        double start = 0;
    };
    double Now() const { return clock_ ? clock_->unscaledTime : 0.0; }

    const FrameClock* clock_;
    uint32_t nextClip_ = 1;
    VoiceId nextVoice_ = 1;
    std::map<std::string, AudioClip, std::less<>> files_;
    std::map<VoiceId, Voice> voices_;
    std::vector<struct Play> played_;
    std::vector<Event> events_;
    size_t stops_ = 0;
};

// The length in seconds of a PCM WAV file's data; nullopt when it is not one.
std::optional<float> WavLength(const std::string& path);

} // namespace Goldrift
