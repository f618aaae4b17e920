/*
 * Makes no sound itself: it keeps a history of the calls and works out from the frame clock which
 * voices would still sound. Play is the hub: it stores the clip name once, records the play and
 * its event, then puts the voice in voices_, where Stop, SetVolume and the queries look it up.
 * Ended voices linger there until a later Play sweeps them out, so their clip and volume can still
 * be asked for until then.
 */
#include "platform/audio/RecordingAudio.h"

#include <algorithm>
#include <cstring>
#include <fstream>

namespace Goldrift {

std::optional<float> WavLength(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    char riff[12];
    if (!in.read(riff, 12) || std::memcmp(riff, "RIFF", 4) != 0 || std::memcmp(riff + 8, "WAVE", 4) != 0)
        return std::nullopt;
    // Stays 0 until a "fmt " chunk is read, so a data chunk that comes first gives no length
    // instead of a division by zero.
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
            // Skips any format extension plus the pad byte that RIFF puts after an odd-sized
            // chunk.
            in.seekg(size - 16 + (size & 1), std::ios::cur);
        } else if (std::memcmp(head, "data", 4) == 0) {
            if (byteRate == 0) return std::nullopt;
            // 176400 data bytes at 88200 bytes a second give 2 s.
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
    Name(clip.name); // kept now, so that playing it records without allocating
    return clip;
}

AudioClip RecordingAudio::CreateClip(std::string_view name, std::span<const float> samples, int rate, int channels) {
    Name(name);
    // Samples are interleaved: 88200 of them in 2 channels are 44100 frames, 1 s at rate 44100.
    const size_t frames = samples.size() / size_t(std::max(channels, 1));
    return AudioClip{nextClip_++, std::string(name), rate > 0 ? float(frames) / float(rate) : 0.0f};
}

std::string_view RecordingAudio::Name(std::string_view name) {
    auto it = names_.find(name);
    if (it == names_.end()) it = names_.emplace(name).first;
    // Set elements never move, so the view survives later insertions.
    return *it;
}

template <class T> void RecordingAudio::Keep(std::vector<T>& records, T record) {
    // Room for the whole history at the first record, so that recording never allocates again.
    if (records.capacity() < kLongHistory) records.reserve(kLongHistory);
    // At 16384 records the oldest 8192 go before the new one is added, leaving 8193, so indexes
    // into the history shift at that point.
    if (records.size() >= kLongHistory) records.erase(records.begin(), records.begin() + kLongHistory / 2);
    records.push_back(std::move(record));
}

RecordingAudio::VoiceMap::node_type RecordingAudio::FreeVoiceEntry() {
    // Ended voices leave the map at the next play; up to a few of their entries wait here.
    constexpr size_t kSpare = 16;
    if (spareVoices_.capacity() < kSpare) {
        // The first play makes the entries of the first voices in one go.
        spareVoices_.reserve(kSpare);
        // These temporary keys count down from the largest id while real ids count up from 1, so
        // the two do not meet; extracting keeps the allocated entry for reuse.
        for (VoiceId k = 0; spareVoices_.size() < kSpare / 2; ++k) {
            auto [it, made] = voices_.try_emplace(~k);
            if (made) spareVoices_.push_back(voices_.extract(it));
        }
    }
    for (auto it = voices_.begin(); it != voices_.end();) {
        // Taken first, because extracting or erasing the entry invalidates its iterator.
        auto next = std::next(it);
        if (!Sounding(it->second)) {
            if (spareVoices_.size() < kSpare) {
                spareVoices_.push_back(voices_.extract(it));
            } else {
                voices_.erase(it);
            }
        }
        it = next;
    }
    if (spareVoices_.empty()) return {};
    VoiceMap::node_type node = std::move(spareVoices_.back());
    spareVoices_.pop_back();
    return node;
}

VoiceId RecordingAudio::Play(const AudioClip& clip, float volume, bool loop, float pan) {
    if (!clip) return 0;
    VoiceId id = nextVoice_++;
    const std::string_view name = Name(clip.name);
    Keep(played_, {name, volume, loop, Now(), id, pan});
    Keep(events_, {Event::Kind::Play, id, name, volume, Now()});
    const Voice voice{name, clip.length, volume, loop, false, Now()};
    if (VoiceMap::node_type node = FreeVoiceEntry()) {
        // The key may change only while the entry is outside the map.
        node.key() = id;
        node.mapped() = voice;
        voices_.insert(std::move(node));
    } else {
        voices_.emplace(id, voice);
    }
    return id;
}

void RecordingAudio::Stop(VoiceId voice) {
    auto it = voices_.find(voice);
    // Unknown or already stopped voices add neither to the count nor to the history.
    if (it == voices_.end() || it->second.stopped) return;
    it->second.stopped = true;
    ++stops_;
    Keep(events_, {Event::Kind::Stop, voice, it->second.clip, 0.0f, Now()});
}

void RecordingAudio::SetVolume(VoiceId voice, float volume) {
    auto it = voices_.find(voice);
    if (it == voices_.end()) return;
    it->second.volume = volume;
    Keep(events_, {Event::Kind::Volume, voice, it->second.clip, volume, Now()});
}

bool RecordingAudio::IsPlaying(VoiceId voice) const {
    auto it = voices_.find(voice);
    return it != voices_.end() && Sounding(it->second);
}

std::string RecordingAudio::VoiceClip(VoiceId voice) const {
    auto it = voices_.find(voice);
    return it == voices_.end() ? std::string() : std::string(it->second.clip);
}

float RecordingAudio::VoiceVolume(VoiceId voice) const {
    auto it = voices_.find(voice);
    return it == voices_.end() ? -1.0f : it->second.volume;
}

} // namespace Goldrift
