#include "platform/audio/RecordingAudio.h"

#include <cstring>
#include <fstream>

namespace Goldrift {

std::optional<float> WavLength(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    char riff[12];
    if (!in.read(riff, 12) || std::memcmp(riff, "RIFF", 4) != 0 || std::memcmp(riff + 8, "WAVE", 4) != 0)
        return std::nullopt;
    uint32_t byteRate = 0;
    for (;;) {
        char head[8];
        if (!in.read(head, 8)) return std::nullopt;
        uint32_t size =
            uint8_t(head[4]) | uint8_t(head[5]) << 8 | uint8_t(head[6]) << 16 | uint32_t(uint8_t(head[7])) << 24;
        if (std::memcmp(head, "fmt ", 4) == 0 && size >= 16) {
            char fmt[16];
            if (!in.read(fmt, 16)) return std::nullopt;
            byteRate =
                uint8_t(fmt[8]) | uint8_t(fmt[9]) << 8 | uint8_t(fmt[10]) << 16 | uint32_t(uint8_t(fmt[11])) << 24;
            in.seekg(size - 16 + (size & 1), std::ios::cur);
        } else if (std::memcmp(head, "data", 4) == 0) {
            if (byteRate == 0) return std::nullopt;
            return float(double(size) / byteRate);
        } else {
            in.seekg(size + (size & 1), std::ios::cur);
        }
    }
}

AudioClip RecordingAudio::LoadClip(std::string_view path) {
    if (auto it = files_.find(path); it != files_.end()) return it->second;
    AudioClip clip{nextClip_++, std::string(path), WavLength(std::string(path)).value_or(0.0f)};
    files_.emplace(std::string(path), clip);
    return clip;
}

AudioClip RecordingAudio::CreateClip(std::string_view name, std::span<const float> samples, int rate) {
    return AudioClip{nextClip_++, std::string(name), rate > 0 ? float(samples.size()) / float(rate) : 0.0f};
}

VoiceId RecordingAudio::Play(const AudioClip& clip, float volume, bool loop) {
    if (!clip) return 0;
    VoiceId id = nextVoice_++;
    played_.push_back({clip.name, volume, loop, Now(), id});
    events_.push_back({Event::Kind::Play, id, clip.name, volume, Now()});
    voices_[id] = Voice{clip.name, clip.length, volume, loop, false, Now()};
    return id;
}

void RecordingAudio::Stop(VoiceId voice) {
    auto it = voices_.find(voice);
    if (it == voices_.end() || it->second.stopped) return;
    it->second.stopped = true;
    ++stops_;
    events_.push_back({Event::Kind::Stop, voice, it->second.clip, 0.0f, Now()});
}

void RecordingAudio::SetVolume(VoiceId voice, float volume) {
    auto it = voices_.find(voice);
    if (it == voices_.end()) return;
    it->second.volume = volume;
    events_.push_back({Event::Kind::Volume, voice, it->second.clip, volume, Now()});
}

bool RecordingAudio::IsPlaying(VoiceId voice) const {
    auto it = voices_.find(voice);
    if (it == voices_.end() || it->second.stopped) return false;
    return it->second.loop || Now() - it->second.start < it->second.length;
}

std::string RecordingAudio::VoiceClip(VoiceId voice) const {
    auto it = voices_.find(voice);
    return it == voices_.end() ? std::string() : it->second.clip;
}

float RecordingAudio::VoiceVolume(VoiceId voice) const {
    auto it = voices_.find(voice);
    return it == voices_.end() ? -1.0f : it->second.volume;
}

} // namespace Goldrift
