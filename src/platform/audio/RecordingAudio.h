#pragma once
// The headless audio backend: remembers every play, stop and volume change, and treats a voice as
// sounding for its clip's length of frame-clock time (looped voices until stopped). It is also
// the silent backend of a game without a sound device, so a long session must not make it grow
// or allocate at every sound: clip names are kept once and the history records refer to them,
// the records of the oldest plays and events go once there are kLongHistory of them, and the
// entries of voices that have ended are reused for new ones.
#include <map>
#include <optional>
#include <set>
#include <string_view>
#include <vector>

#include "platform/Clock.h"
#include "platform/audio/Audio.h"

namespace Goldrift {

class RecordingAudio final : public IAudio {
public:
    // Records kept of plays and of events; past this the older half is dropped.
    static constexpr size_t kLongHistory = 1 << 14;

    // The clip names of the records stay valid while this backend lives.
    struct Play {
        std::string_view clip;
        float volume = 1.0f;
        bool loop = false;
        double at = 0.0; // unscaled frame time when it started
        VoiceId voice = 0;
        float pan = 0.0f; // as asked: -1 left .. 1 right
    };
    // Everything asked of the backend, in order.
    struct Event {
        enum class Kind { Play, Stop, Volume } kind = Kind::Play;
        VoiceId voice = 0;
        std::string_view clip;
        float volume = 0.0f; // the play's or the new volume
        double at = 0.0;
    };

    // `clock` (may be null: time stands still) tells when voices end.
    explicit RecordingAudio(const FrameClock* clock = nullptr) : clock_(clock) {}
    void SetClock(const FrameClock* clock) { clock_ = clock; }

    using IAudio::CreateClip;
    using IAudio::Play;
    AudioClip LoadClip(std::string_view path) override;
    AudioClip CreateClip(std::string_view name, std::span<const float> samples, int rate, int channels) override;
    VoiceId Play(const AudioClip& clip, float volume, bool loop, float pan) override;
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
        std::string_view clip;
        float length = 0, volume = 1;
        bool loop = false, stopped = false;
        double start = 0;
    };
    using VoiceMap = std::map<VoiceId, struct Voice>;
    double Now() const { return clock_ ? clock_->unscaledTime : 0.0; }
    bool Sounding(const Voice& v) const { return !v.stopped && (v.loop || Now() - v.start < v.length); }
    // The one kept copy of a clip's name.
    std::string_view Name(std::string_view name);
    // A map entry for a new voice: one of an ended voice when there is one.
    VoiceMap::node_type FreeVoiceEntry();
    template <class T> static void Keep(std::vector<T>& records, T record);

    const FrameClock* clock_;
    uint32_t nextClip_ = 1;
    VoiceId nextVoice_ = 1;
    std::map<std::string, AudioClip, std::less<>> files_;
    std::set<std::string, std::less<>> names_;
    VoiceMap voices_;
    std::vector<VoiceMap::node_type> spareVoices_;
    std::vector<struct Play> played_;
    std::vector<Event> events_;
    size_t stops_ = 0;
};

// The length in seconds of a PCM WAV file's data; nullopt when it is not one.
std::optional<float> WavLength(const std::string& path);

} // namespace Goldrift
