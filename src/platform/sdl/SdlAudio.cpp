#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#ifndef __EMSCRIPTEN__
#include <dlfcn.h>
#endif

#include "platform/Log.h"
#include "platform/sdl/SdlInternal.h"

namespace Goldrift {

namespace {
constexpr int kChannels = 32;
// A stop fades out over this many samples (8 ms); a volume change takes at most a frame.
constexpr float kStopSamples = 353.0f;
constexpr float kVolumeSamples = 735.0f;
// A voice id carries the mixer channel in its low byte and the play's serial above it.
VoiceId MakeVoice(int channel, uint32_t serial) { return (VoiceId(serial) << 8) | VoiceId(channel); }

// Runs on the audio thread over one channel's samples (16-bit, interleaved) before they are
// mixed: the gain walks towards its target, so no change of level steps, and a stereo
// device's two sides take the play's pan.
void GainEffect(int, void* stream, int len, void* udata) {
    auto& g = *static_cast<SdlAudio::Gain*>(udata);
    auto* s = static_cast<int16_t*>(stream);
    const int frames = len / int(sizeof(int16_t)) / g.channels;
    const float target = g.target.load(std::memory_order_relaxed);
    const float slew = g.slew.load(std::memory_order_relaxed);
    if (g.reset.exchange(false)) g.gain = target;
    const bool stereo = g.channels == 2;
    const float side[2] = {stereo ? g.left.load(std::memory_order_relaxed) : 1.0f,
                           stereo ? g.right.load(std::memory_order_relaxed) : 1.0f};
    for (int i = 0; i < frames; ++i) {
        if (g.gain < target)
            g.gain = std::min(target, g.gain + slew);
        else if (g.gain > target)
            g.gain = std::max(target, g.gain - slew);
        for (int c = 0; c < g.channels; ++c) {
            int16_t& v = s[i * g.channels + c];
            v = int16_t(std::lround(float(v) * g.gain * side[c & 1]));
        }
    }
    if (g.stopping.load(std::memory_order_relaxed) && g.gain <= 0.0f) g.silent.store(true);
}

#ifndef __EMSCRIPTEN__
// libasound reports every failed probe on stderr ("ALSA lib pcm.c:...: Unknown PCM default")
// before SDL's own error says the same once. Its lines are debug lines here: the handler
// is set in the library SDL loads (the same soname, so the same copy), which stays loaded.
// It may run on the audio thread, so it prints without the log's captures.
void AlsaLine(const char* file, int line, const char* function, int, const char* format, ...) {
    if (!Log::Prints(LogLevel::Debug)) return;
    char text[512];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    std::fprintf(stderr, "ALSA lib %s:%d:(%s) %s\n", file, line, function, text);
}

void QuietAlsa() {
    static const bool done = [] {
        void* lib = dlopen("libasound.so.2", RTLD_LAZY | RTLD_LOCAL);
        if (!lib) return false;
        using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
        auto set = reinterpret_cast<int (*)(Handler)>(dlsym(lib, "snd_lib_error_set_handler"));
        if (set) set(&AlsaLine);
        return set != nullptr;
    }();
    (void)done;
}
#else
void QuietAlsa() {} // the browser's Web Audio: no ALSA to quieten
#endif

// Finds the device SDL_mixer opened (the ids of opened devices start at 2).
SDL_AudioDeviceID MixerDevice() {
    for (SDL_AudioDeviceID id = 2; id < 32; ++id)
        if (SDL_GetAudioDeviceStatus(id) != SDL_AUDIO_STOPPED) return id;
    return 0;
}
} // namespace

SdlAudio::SdlAudio(bool capture) : capture_(capture) {
    QuietAlsa();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::Warning(std::string("No sound device: the game runs silent (") + SDL_GetError() + ")");
        return;
    }
    if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, capture ? 256 : 1024) != 0) {
        Log::Warning(std::string("No sound device: the game runs silent (") + Mix_GetError() + ")");
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return;
    }
    Mix_Init(MIX_INIT_OGG);
    uint16_t format = 0;
    Mix_QuerySpec(&rate_, &format, &channels_);
    Mix_AllocateChannels(kChannels);
    serials_.assign(kChannels, 0);
    for (Gain& g : gains_) g.channels = std::max(1, channels_);
    open_ = true;
    if (capture_) {
        deviceId_ = MixerDevice();
        if (deviceId_ != 0) {
            SDL_PauseAudioDevice(deviceId_, 1);
            Mix_SetPostMix(&SdlAudio::PostMix, this);
        } else {
            Log::Warning("Sound capture unavailable: the mixer's device was not found");
        }
    }
}

SdlAudio::~SdlAudio() {
    if (!open_) return;
    Mix_SetPostMix(nullptr, nullptr);
    Mix_HaltChannel(-1);
    for (Clip& c : clips_)
        if (c.chunk) Mix_FreeChunk(c.chunk);
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlAudio::Pause(bool paused) {
    if (!open_) return;
    if (paused)
        Mix_Pause(-1);
    else
        Mix_Resume(-1);
}

void SdlAudio::PostMix(void* self, Uint8* stream, int len) {
    auto* a = static_cast<SdlAudio*>(self);
    const auto* s = reinterpret_cast<const int16_t*>(stream);
    const size_t count = size_t(len) / sizeof(int16_t);
    std::lock_guard<std::mutex> lock(a->captureLock_);
    a->captured_.insert(a->captured_.end(), s, s + count);
    a->capturedFrames_.store(a->captured_.size() / size_t(std::max(1, a->channels_)));
}

bool SdlAudio::Advance(double seconds) {
    if (!Capturing()) return false;
    wantedSeconds_ += seconds;
    wantedFrames_ = size_t(std::llround(wantedSeconds_ * rate_));
    if (capturedFrames_.load() >= wantedFrames_) return true;
    SDL_PauseAudioDevice(deviceId_, 0);
    const uint32_t start = SDL_GetTicks();
    bool ok = true;
    while (capturedFrames_.load() < wantedFrames_) {
        if (SDL_GetTicks() - start > 5000) {
            ok = false;
            break;
        }
        SDL_Delay(1);
    }
    SDL_PauseAudioDevice(deviceId_, 1);
    return ok;
}

std::vector<int16_t> SdlAudio::Captured(size_t frames) {
    std::lock_guard<std::mutex> lock(captureLock_);
    std::vector<int16_t> out = captured_;
    out.resize(frames * size_t(std::max(1, channels_)), 0);
    return out;
}

AudioClip SdlAudio::LoadClip(std::string_view path) {
    if (auto it = files_.find(path); it != files_.end()) return it->second;
    AudioClip clip;
    std::string file(path);
    if (open_) {
        Mix_Chunk* chunk = Mix_LoadWAV(file.c_str());
        if (!chunk) {
            Log::Warning("Cannot load sound " + file + ": " + Mix_GetError());
        } else {
            clips_.push_back({chunk, {}});
            float frames = float(chunk->alen) / float(2 * std::max(1, channels_));
            clip = AudioClip{uint32_t(clips_.size()), file, frames / float(rate_)};
        }
    }
    files_.emplace(file, clip);
    return clip;
}

AudioClip SdlAudio::CreateClip(std::string_view name, std::span<const float> samples, int rate, int channels) {
    if (!open_ || rate <= 0 || (channels != 1 && channels != 2)) return {};
    const size_t given = samples.size() / size_t(channels);
    if (given == 0) return {};
    // Resample linearly to the device rate and write 16-bit frames for every channel: a mono
    // clip on both sides, a stereo one side by side (or folded together on a mono device).
    size_t frames = size_t(double(given) * rate_ / rate);
    Clip c;
    c.pcm.resize(frames * size_t(channels_) * 2);
    auto* out = reinterpret_cast<int16_t*>(c.pcm.data());
    auto at = [&](size_t frame, int side) {
        return samples[frame * size_t(channels) + size_t(channels == 2 ? side : 0)];
    };
    for (size_t i = 0; i < frames; ++i) {
        double src = double(i) * rate / rate_;
        size_t k = std::min(size_t(src), given - 1);
        size_t k1 = std::min(k + 1, given - 1);
        float frac = float(src - double(k));
        float side[2];
        for (int ch = 0; ch < 2; ++ch) side[ch] = std::clamp(at(k, ch) * (1 - frac) + at(k1, ch) * frac, -1.0f, 1.0f);
        if (channels_ == 1) side[0] = 0.5f * (side[0] + side[1]);
        for (int ch = 0; ch < channels_; ++ch)
            out[i * size_t(channels_) + size_t(ch)] = int16_t(std::lround(side[ch & 1] * 32767.0f));
    }
    c.chunk = Mix_QuickLoad_RAW(c.pcm.data(), uint32_t(c.pcm.size()));
    if (!c.chunk) return {};
    clips_.push_back(std::move(c));
    return AudioClip{uint32_t(clips_.size()), std::string(name), float(frames) / float(rate_)};
}

void SdlAudio::Sweep() const {
    for (int c = 0; c < kChannels; ++c) {
        Gain& g = const_cast<Gain&>(gains_[size_t(c)]);
        if (g.silent.exchange(false)) {
            g.stopping.store(false);
            Mix_HaltChannel(c);
        }
    }
}

VoiceId SdlAudio::Play(const AudioClip& clip, float volume, bool loop, float pan) {
    if (!open_ || clip.id == 0 || clip.id > clips_.size()) return 0;
    Sweep();
    int channel = -1;
    for (int c = 0; c < kChannels && channel < 0; ++c)
        if (!Mix_Playing(c)) channel = c;
    if (channel < 0) return 0;
    // Effects go with a channel's end, so each play registers the gain again.
    Gain& g = gains_[size_t(channel)];
    g.target.store(std::clamp(volume, 0.0f, 1.0f));
    g.slew.store(1.0f / kVolumeSamples);
    g.stopping.store(false);
    g.silent.store(false);
    g.reset.store(true);
    const PanGains sides = PanGainsOf(pan);
    g.left.store(sides.left);
    g.right.store(sides.right);
    Mix_Volume(channel, MIX_MAX_VOLUME);
    Mix_RegisterEffect(channel, GainEffect, nullptr, &g);
    if (Mix_PlayChannel(channel, clips_[clip.id - 1].chunk, loop ? -1 : 0) != channel) return 0;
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
    if (!Current(voice, channel)) return;
    // Fade out over a few milliseconds instead of cutting the wave (a click); the channel
    // is halted once it is silent.
    serials_[size_t(channel)] = 0;
    Gain& g = gains_[size_t(channel)];
    g.slew.store(1.0f / kStopSamples);
    g.target.store(0.0f);
    g.stopping.store(true);
    Sweep();
}

void SdlAudio::SetVolume(VoiceId voice, float volume) {
    int channel = 0;
    if (!Current(voice, channel)) return;
    Gain& g = gains_[size_t(channel)];
    g.slew.store(1.0f / kVolumeSamples);
    g.target.store(std::clamp(volume, 0.0f, 1.0f));
}

bool SdlAudio::IsPlaying(VoiceId voice) const {
    Sweep();
    int channel = 0;
    return Current(voice, channel) && Mix_Playing(channel) != 0;
}

} // namespace Goldrift
