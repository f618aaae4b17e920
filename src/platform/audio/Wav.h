#pragma once
// 16-bit PCM WAV files: what the sound renderer writes and `goldrift shot --audio` records.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Goldrift {

// Writes interleaved samples (-1..1, clamped) as 16-bit PCM, atomically (a temporary file of
// the writer's own, then a rename), with `note` (a short text) in a chunk of its own when
// given. False with `error` when the file cannot be written.
bool WriteWav(const std::string& path, std::span<const float> samples, int rate, int channels, std::string& error,
              std::string_view note = {});
bool WriteWav(const std::string& path, std::span<const int16_t> samples, int rate, int channels, std::string& error,
              std::string_view note = {});
// The note a WAV file was written with; empty when it has none or is not one.
std::string ReadWavNote(const std::string& path);

// A 16-bit PCM WAV file's samples as -1..1 floats, interleaved; false when it is not one.
struct WavData {
    int rate = 0, channels = 0;
    std::vector<float> samples;
    size_t Frames() const { return channels > 0 ? samples.size() / size_t(channels) : 0; }
};
bool ReadWav(const std::string& path, WavData& out);

} // namespace Goldrift
