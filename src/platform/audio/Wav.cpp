/*
 * Writes and reads RIFF WAVE files of 16-bit PCM, with an optional text note in a chunk of its
 * own. Writing builds the header in memory, puts header and samples in a temporary file and
 * renames that into place; the float overload converts its samples and hands them to the 16-bit
 * one. The readers walk the chunks in file order, skip those they do not need and give up when the
 * file ends early.
 */
#include "platform/audio/Wav.h"

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>

namespace Goldrift {

namespace {
// The chunk that carries a file's note (after "fmt ", before "data"; players skip it).
constexpr char kNoteChunk[] = "note";
void Put16(std::string& s, uint16_t v) {
    s += char(v & 0xff);
    s += char(v >> 8);
}
void Put32(std::string& s, uint32_t v) {
    Put16(s, uint16_t(v & 0xffff));
    Put16(s, uint16_t(v >> 16));
}
uint32_t Get32(const char* p) {
    // Going through uint8_t keeps bytes from 0x80 up from sign-extending into the higher ones.
    return uint8_t(p[0]) | uint8_t(p[1]) << 8 | uint8_t(p[2]) << 16 | uint32_t(uint8_t(p[3])) << 24;
}
uint16_t Get16(const char* p) { return uint16_t(uint8_t(p[0]) | uint8_t(p[1]) << 8); }
} // namespace

bool WriteWav(const std::string& path, std::span<const int16_t> samples, int rate, int channels, std::string& error,
              std::string_view note) {
    if (rate <= 0 || channels <= 0) {
        error = "bad rate or channel count";
        return false;
    }
    const uint32_t bytes = uint32_t(samples.size() * 2);
    // A 5-byte note takes 8 header bytes, 5 of text and 1 of padding: 14.
    const uint32_t noteChunk = note.empty() ? 0 : uint32_t(8 + note.size() + (note.size() & 1));
    std::string head;
    head += "RIFF";
    // 36 covers "WAVE" (4), the whole fmt chunk (24) and the data chunk's header (8); the first 8
    // bytes of the file are not counted.
    Put32(head, 36 + noteChunk + bytes);
    head += "WAVEfmt ";
    Put32(head, 16);
    Put16(head, 1); // PCM
    Put16(head, uint16_t(channels));
    Put32(head, uint32_t(rate));
    Put32(head, uint32_t(rate * channels * 2));
    Put16(head, uint16_t(channels * 2));
    Put16(head, 16);
    if (!note.empty()) {
        head += kNoteChunk;
        // The stored size leaves out the pad byte, so readers add it themselves when skipping.
        Put32(head, uint32_t(note.size()));
        head += note;
        if (note.size() & 1) head += '\0';
    }
    head += "data";
    Put32(head, bytes);
    // A temporary file of this writer's own beside the clip, renamed over it when whole: a
    // reader sees the old file or the new one, and two writers never share the temporary.
    static std::atomic<unsigned> serial{0};
    const std::string temp = path + "." + std::to_string(::getpid()) + "-" + std::to_string(serial++) + ".part";
    std::error_code ec;
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        if (!out) {
            error = "cannot write " + path;
            return false;
        }
        out.write(head.data(), std::streamsize(head.size()));
        std::vector<char> body(bytes);
        for (size_t i = 0; i < samples.size(); ++i) {
            const uint16_t v = uint16_t(samples[i]);
            body[2 * i] = char(v & 0xff);
            body[2 * i + 1] = char(v >> 8);
        }
        out.write(body.data(), std::streamsize(body.size()));
        // Closed before the check, so that a failed final flush is caught too and the old file at
        // the path stays as it was.
        out.close();
        if (!out) {
            std::filesystem::remove(temp, ec);
            error = "cannot write " + path;
            return false;
        }
    }
    std::filesystem::rename(temp, path, ec);
    if (ec) {
        std::filesystem::remove(temp, ec);
        error = "cannot write " + path;
        return false;
    }
    return true;
}

bool WriteWav(const std::string& path, std::span<const float> samples, int rate, int channels, std::string& error,
              std::string_view note) {
    std::vector<int16_t> pcm(samples.size());
    // 1.0 becomes 32767 and -1.0 becomes -32767; louder input is clamped first, since it would not
    // fit in 16 bits.
    for (size_t i = 0; i < samples.size(); ++i)
        pcm[i] = int16_t(std::lround(std::clamp(samples[i], -1.0f, 1.0f) * 32767.0f));
    return WriteWav(path, std::span<const int16_t>(pcm), rate, channels, error, note);
}

std::string ReadWavNote(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    char riff[12];
    if (!in.read(riff, 12) || std::memcmp(riff, "RIFF", 4) != 0 || std::memcmp(riff + 8, "WAVE", 4) != 0) return {};
    for (char head[8]; in.read(head, 8);) {
        const uint32_t size = Get32(head + 4);
        // The writer puts the note before the data, so the search can end here.
        if (std::memcmp(head, "data", 4) == 0) return {};
        // A longer note is skipped like any other chunk, which bounds the allocation.
        if (std::memcmp(head, kNoteChunk, 4) == 0 && size <= 4096) {
            std::string note(size, '\0');
            return in.read(note.data(), std::streamsize(size)) ? note : std::string();
        }
        in.seekg(size + (size & 1), std::ios::cur);
    }
    return {};
}

bool ReadWav(const std::string& path, WavData& out) {
    std::ifstream in(path, std::ios::binary);
    char riff[12];
    if (!in.read(riff, 12) || std::memcmp(riff, "RIFF", 4) != 0 || std::memcmp(riff + 8, "WAVE", 4) != 0) return false;
    bool pcm16 = false;
    for (char head[8]; in.read(head, 8);) {
        const uint32_t size = Get32(head + 4);
        if (std::memcmp(head, "fmt ", 4) == 0 && size >= 16) {
            char fmt[16];
            if (!in.read(fmt, 16)) return false;
            pcm16 = Get16(fmt) == 1 && Get16(fmt + 14) == 16;
            // Filled while reading, so channels and rate may already be set in out when the call
            // fails later.
            out.channels = Get16(fmt + 2);
            out.rate = int(Get32(fmt + 4));
            in.seekg(size - 16 + (size & 1), std::ios::cur);
        } else if (std::memcmp(head, "data", 4) == 0) {
            // The format has to come before the data: until then pcm16 is false.
            if (!pcm16 || out.channels <= 0) return false;
            std::vector<char> body(size);
            if (!in.read(body.data(), std::streamsize(size))) return false;
            // Counts the samples of all channels together; -32768 reads as -1.0 and 32767 as just
            // under 1.0.
            out.samples.resize(size / 2);
            for (size_t i = 0; i < out.samples.size(); ++i)
                out.samples[i] = float(int16_t(Get16(&body[2 * i]))) / 32768.0f;
            return true;
        } else {
            in.seekg(size + (size & 1), std::ios::cur);
        }
    }
    return false;
}

} // namespace Goldrift
