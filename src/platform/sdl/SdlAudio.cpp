/*
 * Plays sounds through SDL_mixer, from files or from samples converted to the device's format.
 * Both kinds of clip end up in one list that only grows, and a clip's id is its position there
 * plus one, so 0 means no clip. Play stamps the channel it gets with a fresh serial, and the later
 * calls on a voice act only while that stamp still matches. If the device does not open, the
 * object stays usable but silent.
 */
#include <algorithm>
#include <cmath>

#include "platform/Log.h"
#include "platform/sdl/SdlInternal.h"

namespace Goldrift {

namespace {
constexpr int kChannels = 32;
// A voice id carries the mixer channel in its low byte and the play's serial above it.
VoiceId MakeVoice(int channel, uint32_t serial) { return (VoiceId(serial) << 8) | VoiceId(channel); }
// A 0..1 volume as the mixer's channel volume.
int MixVolume(float volume) { return int(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME)); }
} // namespace

SdlAudio::SdlAudio() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::Write(std::string("Audio unavailable: ") + SDL_GetError());
        return;
    }
    if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
        Log::Write(std::string("Audio unavailable: ") + Mix_GetError());
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return;
    }
    Mix_Init(MIX_INIT_OGG);
    uint16_t format = 0;
    // The device may settle on another rate or channel count than the one asked for; clip lengths
    // and resampling depend on the real values.
    Mix_QuerySpec(&rate_, &format, &channels_);
    Mix_AllocateChannels(kChannels);
    serials_.assign(kChannels, 0);
    open_ = true;
}

// When opening failed, the constructor has already undone its part. Otherwise playback stops
// before the chunks it reads are freed, and the chunks go before the mixer closes.
SdlAudio::~SdlAudio() {
    if (!open_) return;
    Mix_HaltChannel(-1);
    for (Clip& c : clips_)
        if (c.chunk) Mix_FreeChunk(c.chunk);
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

AudioClip SdlAudio::LoadClip(std::string_view path) {
    if (auto it = files_.find(path); it != files_.end()) return it->second;
    AudioClip clip;
    std::string file(path);
    if (open_) {
        Mix_Chunk* chunk = Mix_LoadWAV(file.c_str());
        if (!chunk) {
            Log::Write("Cannot load sound " + file + ": " + Mix_GetError());
        } else {
            clips_.push_back({chunk, {}});
            // A frame is one 16-bit sample per channel: 176400 bytes in stereo are 44100 frames,
            // one second at 44100 Hz.
            float frames = float(chunk->alen) / float(2 * std::max(1, channels_));
            clip = AudioClip{uint32_t(clips_.size()), file, frames / float(rate_)};
        }
    }
    // Failures are stored as empty clips too, so a bad file is tried and logged once.
    files_.emplace(file, clip);
    return clip;
}

AudioClip SdlAudio::CreateClip(std::string_view name, std::span<const float> samples, int rate) {
    if (!open_ || rate <= 0 || samples.empty()) return {};
    // Resample linearly to the device rate and write 16-bit frames for every channel.
    size_t frames = size_t(double(samples.size()) * rate_ / rate);
    Clip c;
    c.pcm.resize(frames * size_t(channels_) * 2);
    auto* out = reinterpret_cast<int16_t*>(c.pcm.data());
    for (size_t i = 0; i < frames; ++i) {
        // From 22050 to 44100 Hz, output frame 3 reads position 1.5, the mean of samples 1 and 2.
        // Past the last sample, k and k1 coincide and its value is held.
        double src = double(i) * rate / rate_;
        size_t k = std::min(size_t(src), samples.size() - 1);
        size_t k1 = std::min(k + 1, samples.size() - 1);
        float frac = float(src - double(k));
        float v = std::clamp(samples[k] * (1 - frac) + samples[k1] * frac, -1.0f, 1.0f);
        for (int ch = 0; ch < channels_; ++ch)
            out[i * size_t(channels_) + size_t(ch)] = int16_t(std::lround(v * 32767.0f));
    }
    // The chunk points into pcm without copying it, so that buffer must stay in place, even as the
    // Clip is moved into the list, until the chunk is freed.
    c.chunk = Mix_QuickLoad_RAW(c.pcm.data(), uint32_t(c.pcm.size()));
    if (!c.chunk) return {};
    clips_.push_back(std::move(c));
    return AudioClip{uint32_t(clips_.size()), std::string(name), float(frames) / float(rate_)};
}

VoiceId SdlAudio::Play(const AudioClip& clip, float volume, bool loop) {
    if (!open_ || clip.id == 0 || clip.id > clips_.size()) return 0;
    int channel = Mix_PlayChannel(-1, clips_[clip.id - 1].chunk, loop ? -1 : 0);
    if (channel < 0 || channel >= kChannels) return 0;
    // The channel is known only once it plays, and it would otherwise keep the volume of its
    // previous sound.
    Mix_Volume(channel, MixVolume(volume));
    uint32_t serial = nextSerial_++;
    serials_[size_t(channel)] = serial;
    return MakeVoice(channel, serial);
}

// A voice for channel 5 with serial 3 is 3 * 256 + 5 = 773. Once channel 5 is given to another
// play its serial differs, so a stale voice cannot stop or change the newer sound. `channel` is
// meaningful only when this returns true.
bool SdlAudio::Current(VoiceId voice, int& channel) const {
    if (!open_ || voice == 0) return false;
    channel = int(voice & 0xff);
    return channel < kChannels && serials_[size_t(channel)] == uint32_t(voice >> 8);
}

void SdlAudio::Stop(VoiceId voice) {
    int channel = 0;
    if (Current(voice, channel)) Mix_HaltChannel(channel);
}

void SdlAudio::SetVolume(VoiceId voice, float volume) {
    int channel = 0;
    if (Current(voice, channel)) Mix_Volume(channel, MixVolume(volume));
}

bool SdlAudio::IsPlaying(VoiceId voice) const {
    int channel = 0;
    return Current(voice, channel) && Mix_Playing(channel) != 0;
}

} // namespace Goldrift
