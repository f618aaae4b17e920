#pragma once
// 16-bit PCM WAV files: what the sound renderer writes and `goldrift shot --audio` records.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace Goldrift {

// Writes interleaved samples (-1..1, clamped) as 16-bit PCM, atomically (a temporary file,
// then a rename). False with `error` when the file cannot be written.
bool WriteWav(const std::string& path, std::span<const float> samples, int rate, int channels, std::string& error);
bool WriteWav(const std::string& path, std::span<const int16_t> samples, int rate, int channels, std::string& error);

// A 16-bit PCM WAV file's samples as -1..1 floats, interleaved; false when it is not one.
struct WavData {
    int rate = 0, channels = 0;
    std::vector<float> samples;
    size_t Frames() const { return channels > 0 ? samples.size() / size_t(channels) : 0; }
};
bool ReadWav(const std::string& path, WavData& out);

} // namespace Goldrift
