#pragma once
// A recorded session: the seed, the wall clock's start, the screen, the first scene and
// every input the host received with the frame it arrived before. `goldrift play --record`
// and `goldrift shot --record` write one; `goldrift replay` plays it back headless, frame by
// frame, to the same end. The text format is in docs/replay.md.
#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Clock.h"
#include "platform/input/Input.h"

namespace Goldrift {

struct RecordedInput {
    enum class Kind { Down, Move, Up, Cancel, KeyDown, KeyUp };
    int64_t frame = 0; // frames stepped before this input arrived
    Kind kind = Kind::Move;
    int pointerId = kMousePointerId;
    double x = 0, y = 0; // picture coordinates: pixels, top-left origin
    std::string key;     // key inputs: the key's name
};

struct Recording {
    static constexpr int kVersion = 1;
    uint64_t seed = 0;
    LocalTime clockStart{};
    int width = 1280, height = 720;
    std::string scene = "0";
    int framesPerSecond = 60;
    bool freshStore = true; // false: recorded on a store the player named
    std::vector<RecordedInput> inputs;
    // The frames stepped in all; unset when the recording stops short (a killed game).
    std::optional<int64_t> frames;

    float FrameStep() const { return 1.0f / float(framesPerSecond); }
    // The wall clock after `frames` frames: the start plus the frames' time, to 100 ns.
    LocalTicks ClockAt(int64_t frames) const;
    // Frames to step in all: the end line's count, else one past the last input.
    int64_t TotalFrames() const;
};

// The header lines (version, seed, clock, size, scene, step, store).
void WriteRecordingHeader(std::ostream& out, const Recording& r);
// One input line.
void WriteRecordedInput(std::ostream& out, const RecordedInput& in);
// The whole recording.
std::string FormatRecording(const Recording& r);
// Parses a recording; nullopt with `error` naming the line when it is not one.
std::optional<Recording> ParseRecording(std::string_view text, std::string& error);

// The input as the game receives it (screen pixels, bottom-left origin), on a screen
// `screenHeight` pixels high; and back.
PointerInput ToPointerInput(const RecordedInput& in, int screenHeight);
RecordedInput FromPointerInput(const PointerInput& e, int screenHeight, int64_t frame);

// Writes inputs as a host receives them, line by line, to a stream the caller keeps open.
// The host calls Pointer and Key as inputs arrive and FrameDone after each frame.
class InputRecorder {
public:
    InputRecorder(std::ostream& out, const Recording& header);
    void Pointer(const PointerInput& e, int screenHeight);
    void Key(const KeyInput& e);
    void FrameDone() { ++frames_; }
    int64_t Frames() const { return frames_; }
    // Writes the end line; false when the stream has failed somewhere along the way.
    bool Finish();

private:
    std::ostream& out_;
    int64_t frames_ = 0;
};

} // namespace Goldrift
