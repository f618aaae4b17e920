/*
 * Turns a recorded session into line-based text and back, and converts pointer positions between
 * the game's bottom-left origin and the text's top-left one. A live InputRecorder and
 * FormatRecording both go through WriteRecordingHeader and WriteRecordedInput, so either way the
 * output has the one format that ParseRecording reads. The recorder writes the header when it is
 * built, stamps inputs with its count of finished frames and adds the end line in Finish. The
 * parser works a line at a time and keeps the rule the rest relies on: inputs stand in frame
 * order.
 */
#include "platform/host/InputRecording.h"

#include <charconv>
#include <cmath>
#include <sstream>

#include <fmt/format.h>

#include "platform/Compat.h"

namespace Goldrift {

namespace {

using Kind = RecordedInput::Kind;

constexpr std::string_view kMagic = "goldrift-replay";

// The writer and the parser share this table: NameOf goes from kind to word, ParseRecording from
// word to kind. A kind without a row would be written as "?", which the parser refuses.
struct KindName {
    Kind kind;
    std::string_view name;
};
constexpr KindName kKinds[] = {{Kind::Down, "down"},     {Kind::Move, "move"},       {Kind::Up, "up"},
                               {Kind::Cancel, "cancel"}, {Kind::KeyDown, "keydown"}, {Kind::KeyUp, "keyup"}};

std::string_view NameOf(Kind k) {
    for (const KindName& n : kKinds)
        if (n.kind == k) return n.name;
    return "?";
}

bool IsKey(Kind k) { return k == Kind::KeyDown || k == Kind::KeyUp; }

// The words are views into `line`, so they last only as long as the text given to ParseRecording.
// Runs of spaces and tabs count as one gap.
std::vector<std::string_view> Words(std::string_view line) {
    std::vector<std::string_view> words;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
        size_t j = i;
        while (j < line.size() && line[j] != ' ' && line[j] != '\t') ++j;
        // Blanks at the end of the line leave j equal to i; without this test they would add an
        // empty word, and the parser calls front() on the first word.
        if (j > i) words.push_back(line.substr(i, j - i));
        i = j;
    }
    return words;
}

template <typename T> bool Number(std::string_view word, T& value) {
    const char* end = word.data() + word.size();
    auto [p, ec] = Goldrift::from_chars(word.data(), end, value);
    // The whole word has to be used up: "60fps" stops at the "f" and is refused instead of passing
    // as 60.
    return ec == std::errc() && p == end;
}

// A coordinate: finite and within any screen a phone or desktop has.
bool Coordinate(std::string_view word, double& value) {
    return Number(word, value) && std::isfinite(value) && std::fabs(value) <= 1e6;
}

} // namespace

LocalTicks Recording::ClockAt(int64_t frames) const {
    // Whole ticks from the frame count, so no error adds up over a long session.
    const int64_t ticks = frames * 10'000'000 / framesPerSecond;
    // Multiplying before dividing keeps full seconds exact: at 60 frames per second one frame
    // gives 166666 ticks, but 60 frames give 10,000,000 and not 60 times 166666. framesPerSecond
    // must not be zero; the parser admits 1 to 1000.
    return LocalTicks(clockStart) + LocalTicksDuration(ticks);
}

int64_t Recording::TotalFrames() const {
    if (frames) return *frames;
    // An input at frame 41 arrived after 41 steps, so 42 are needed for a frame to follow it. The
    // last entry has the highest frame because the inputs are kept in order.
    return inputs.empty() ? 0 : inputs.back().frame + 1;
}

// Only the first line has a fixed place for the parser. The scene must be a single word, as the
// parser takes exactly one after "scene".
void WriteRecordingHeader(std::ostream& out, const Recording& r) {
    out << kMagic << ' ' << Recording::kVersion << '\n'
        << "seed " << r.seed << '\n'
        << "clock " << FormatLocalTime(r.clockStart) << '\n'
        << "size " << r.width << ' ' << r.height << '\n'
        << "scene " << r.scene << '\n'
        << "step " << r.framesPerSecond << '\n'
        << "store " << (r.freshStore ? "fresh" : "given") << '\n';
}

// A key line reads like "120 keydown left ctrl", a pointer line like "120 down 0 640 360.5". The
// key name comes last because it may contain a space.
void WriteRecordedInput(std::ostream& out, const RecordedInput& in) {
    if (IsKey(in.kind))
        out << fmt::format("{} {} {}\n", in.frame, NameOf(in.kind), in.key);
    else // shortest text that reads back as the same number
        out << fmt::format("{} {} {} {} {}\n", in.frame, NameOf(in.kind), in.pointerId, in.x, in.y);
}

std::string FormatRecording(const Recording& r) {
    std::ostringstream out;
    WriteRecordingHeader(out, r);
    for (const RecordedInput& in : r.inputs) WriteRecordedInput(out, in);
    // A recording that stopped short gets no end line, so it reads back with `frames` unset as
    // well.
    if (r.frames) out << "end " << *r.frames << '\n';
    return out.str();
}

// Collects into a local Recording, so a failure hands back nothing half-filled. Seed and clock are
// required; size, scene, step and store keep the defaults of Recording when their lines are
// absent, and a repeated header line replaces the earlier value.
std::optional<Recording> ParseRecording(std::string_view text, std::string& error) {
    Recording r;
    int lineNo = 0;
    bool versionSeen = false, ended = false;
    bool seedSeen = false, clockSeen = false;
    while (!text.empty()) {
        const size_t nl = text.find('\n');
        // Without a newline `nl` is npos and substr takes the rest, so a last line that lacks its
        // line break is still read.
        std::string_view line = text.substr(0, nl);
        text = nl == std::string_view::npos ? std::string_view() : text.substr(nl + 1);
        // Blank and comment lines are counted too, so the number in an error matches what a text
        // editor shows.
        ++lineNo;
        // Files saved with CRLF line ends would otherwise carry the '\r' into the last word, and
        // numbers there would fail.
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        auto fail = [&](const std::string& what) {
            error = "line " + std::to_string(lineNo) + ": " + what;
            return std::nullopt;
        };
        const std::vector<std::string_view> w = Words(line);
        // Runs before the version check, so comments may stand above the first real line, and also
        // below the end line.
        if (w.empty() || w[0].front() == '#') continue;
        if (!versionSeen) {
            int version = 0;
            if (w.size() != 2 || w[0] != kMagic || !Number(w[1], version))
                return fail("not a recording (the first line must be '" + std::string(kMagic) + " " +
                            std::to_string(Recording::kVersion) + "')");
            if (version != Recording::kVersion)
                return fail("recording version " + std::to_string(version) + " is not known here (this build reads " +
                            std::to_string(Recording::kVersion) + ")");
            versionSeen = true;
            continue;
        }
        if (ended) return fail("nothing may follow the end line");
        const std::string_view head = w[0];
        if (head == "seed") {
            if (w.size() != 2 || !Number(w[1], r.seed)) return fail("seed takes one whole number");
            seedSeen = true;
        } else if (head == "clock") {
            // "clock MM/dd/yyyy HH:mm:ss": two words
            std::optional<LocalTime> t;
            // With the wrong number of words `t` stays unset, so a malformed line and an
            // unreadable time end in the same message.
            if (w.size() == 3) t = ParseLocalTime(std::string(w[1]) + " " + std::string(w[2]));
            if (!t) return fail("clock takes a time as MM/dd/yyyy HH:mm:ss");
            r.clockStart = *t;
            clockSeen = true;
        } else if (head == "size") {
            if (w.size() != 3 || !Number(w[1], r.width) || !Number(w[2], r.height) || r.width < 1 || r.height < 1 ||
                r.width > 16384 || r.height > 16384)
                return fail("size takes a width and a height from 1 to 16384");
        } else if (head == "scene") {
            if (w.size() != 2) return fail("scene takes one name");
            r.scene = std::string(w[1]);
        } else if (head == "step") {
            if (w.size() != 2 || !Number(w[1], r.framesPerSecond) || r.framesPerSecond < 1 || r.framesPerSecond > 1000)
                return fail("step takes the frames per second, 1 to 1000");
        } else if (head == "store") {
            if (w.size() != 2 || (w[1] != "fresh" && w[1] != "given")) return fail("store is 'fresh' or 'given'");
            r.freshStore = w[1] == "fresh";
        } else if (head == "end") {
            int64_t frames = 0;
            if (w.size() != 2 || !Number(w[1], frames) || frames < 0) return fail("end takes the frame count");
            // Inputs at the end's frame came after the last frame (the key that quit): a
            // replay still hands them over, as the game did.
            if (!r.inputs.empty() && frames < r.inputs.back().frame) return fail("the end comes before the last input");
            r.frames = frames;
            ended = true;
        } else {
            RecordedInput in;
            // Whatever is not a header word must start with a frame number, so a misspelt header
            // word ends up here as an unknown line.
            if (!Number(head, in.frame) || in.frame < 0) return fail("unknown line '" + std::string(head) + "'");
            // Equal frames are fine: several inputs can arrive before the same frame. TotalFrames
            // and the check of the end line depend on this order.
            if (!r.inputs.empty() && in.frame < r.inputs.back().frame) return fail("frames go backwards");
            if (w.size() < 2) return fail("an input needs its kind");
            bool known = false;
            for (const KindName& n : kKinds)
                if (n.name == w[1]) in.kind = n.kind, known = true;
            if (!known) return fail("unknown input '" + std::string(w[1]) + "'");
            if (IsKey(in.kind)) {
                // Some names have a space ("left ctrl"): the name is the rest of the line.
                for (size_t i = 2; i < w.size(); ++i) in.key += (i > 2 ? " " : "") + std::string(w[i]);
                // The name has to be shorter than KeyName's array, which leaves at least one
                // element spare.
                if (in.key.empty() || in.key.size() >= KeyName().chars.size())
                    return fail("a key input takes a key name");
            } else if (w.size() != 5 || !Number(w[2], in.pointerId) || in.pointerId < kMousePointerId ||
                       in.pointerId > 9 || !Coordinate(w[3], in.x) || !Coordinate(w[4], in.y)) {
                return fail("a pointer input takes a pointer id (-1 the mouse, 0-9 fingers) and x y");
            }
            r.inputs.push_back(std::move(in));
        }
    }
    if (!versionSeen) {
        error = "empty file: not a recording";
        return std::nullopt;
    }
    // Flags are needed because the defaults look like real values: a missing seed would pass as 0
    // and the replay would run with another seed than the game did.
    if (!seedSeen || !clockSeen) {
        error = "a recording needs its seed and clock lines";
        return std::nullopt;
    }
    return r;
}

// Meant for pointer kinds; a key kind would fall through to Move. On a screen 720 high, y 100 in
// the recording becomes 620 for the game.
PointerInput ToPointerInput(const RecordedInput& in, int screenHeight) {
    PointerInput e;
    switch (in.kind) {
    case Kind::Down: e.phase = PointerPhase::Down; break;
    case Kind::Up: e.phase = PointerPhase::Up; break;
    case Kind::Cancel: e.phase = PointerPhase::Cancel; break;
    default: e.phase = PointerPhase::Move; break;
    }
    e.pointerId = in.pointerId;
    // In double, the flip is exact both ways for any point a screen gives (zero, or at least
    // 2^-15 px from it, on screens up to 16384 px): the game's float comes back bit for bit.
    e.position = glm::vec2(float(in.x), float(double(screenHeight) - in.y));
    return e;
}

// The reverse of ToPointerInput: a game y of 619.5 on a screen 720 high is stored as 100.5. Both
// operands are widened to double before the subtraction, so the flip does not round in float.
RecordedInput FromPointerInput(const PointerInput& e, int screenHeight, int64_t frame) {
    RecordedInput in;
    in.frame = frame;
    switch (e.phase) {
    case PointerPhase::Down: in.kind = Kind::Down; break;
    case PointerPhase::Up: in.kind = Kind::Up; break;
    case PointerPhase::Cancel: in.kind = Kind::Cancel; break;
    case PointerPhase::Move: in.kind = Kind::Move; break;
    }
    in.pointerId = e.pointerId;
    in.x = double(e.position.x);
    in.y = double(screenHeight) - double(e.position.y);
    return in;
}

// The header is flushed at once, so a game killed before its first input still leaves a recording
// that parses. The stream is held by reference and must outlive the recorder.
InputRecorder::InputRecorder(std::ostream& out, const Recording& header) : out_(out) {
    WriteRecordingHeader(out_, header);
    out_.flush();
}

// GameHost calls this before it hands the input to the game, so an input that brings the game down
// is already in the stream. The height is passed with the call because the flip needs the screen
// as it is at that moment.
void InputRecorder::Pointer(const PointerInput& e, int screenHeight) {
    WriteRecordedInput(out_, FromPointerInput(e, screenHeight, frames_));
    out_.flush(); // a game killed later keeps every input up to here
}

void InputRecorder::Key(const KeyInput& e) {
    RecordedInput in;
    // The count of finished frames is the stamp: inputs before the first FrameDone get 0, and
    // inputs after the last frame get the same number as the end line.
    in.frame = frames_;
    in.kind = e.down ? Kind::KeyDown : Kind::KeyUp;
    in.key = std::string(e.key.View());
    WriteRecordedInput(out_, in);
    out_.flush();
}

// Call it once, after the last input, since the parser accepts no input below the end line. A
// stream keeps its error state, so the one test here also covers the earlier writes.
bool InputRecorder::Finish() {
    out_ << "end " << frames_ << '\n';
    out_.flush();
    return bool(out_);
}

} // namespace Goldrift
