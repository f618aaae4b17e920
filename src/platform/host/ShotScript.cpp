/*
 * Turns script text into a list of steps, one line at a time: the comment is cut off, the rest
 * split into words, and the first word decides how the others are read. Number ranges and word
 * counts are checked here, while anything that depends on the running game, such as whether a
 * point is on the screen, is left to RunShotScript. The first bad line ends the parse and no steps
 * are returned.
 */
#include "platform/host/ShotScript.h"

#include <charconv>
#include <cmath>

#include "platform/Compat.h"

namespace Goldrift {

namespace {

// A step's longest wait: a day of game time, and as many frames as `shot --frames` takes.
constexpr float kMostScriptSeconds = 86400.0f;
// With the default frame length, the longest wait comes to 5,184,000 frames, well within an int.
constexpr int kMostScriptFrames = 100'000'000;

// The words are views into `line`, valid as long as its text is; the click step relies on this to
// find its place in the line. Counting '\r' as a blank lets files with Windows line ends parse
// alike.
std::vector<std::string_view> Words(std::string_view line) {
    std::vector<std::string_view> words;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) ++i;
        size_t start = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') ++i;
        // Blanks at the end of the line leave `start` at the end, which would otherwise add an
        // empty word.
        if (i > start) words.push_back(line.substr(start, i - start));
    }
    return words;
}

// The whole word must be used up, so "1.5s" fails, and an infinity or NaN is turned away.
bool ToFloat(std::string_view s, float& out) {
    auto [p, ec] = Goldrift::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && p == s.data() + s.size() && std::isfinite(out);
}

bool ToInt(std::string_view s, int& out) {
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && p == s.data() + s.size();
}

} // namespace

std::optional<std::vector<ScriptStep>> ParseShotScript(std::string_view script, std::string& error) {
    using K = ScriptStep::Kind;
    std::vector<ScriptStep> steps;
    int lineNo = 0;
    size_t pos = 0;
    // With `<=` the piece after the last newline is read too, even when empty; `pos` then becomes
    // size + 1 and ends the loop.
    while (pos <= script.size()) {
        size_t end = script.find('\n', pos);
        if (end == std::string_view::npos) end = script.size();
        std::string_view line = script.substr(pos, end - pos);
        pos = end + 1;
        // Counted before blank and comment lines are skipped, so the numbers match the file.
        ++lineNo;
        if (auto hash = line.find('#'); hash != std::string_view::npos) line = line.substr(0, hash);
        auto w = Words(line);
        if (w.empty()) continue;
        auto fail = [&](const std::string& what) {
            error = "line " + std::to_string(lineNo) + ": " + what;
            return std::nullopt;
        };
        ScriptStep s;
        s.line = lineNo;
        std::string_view op = w[0];
        size_t args = w.size() - 1;
        if (op == "wait") {
            s.kind = K::Wait;
            // The count is tested first, so w[1] is read when it exists.
            if (args != 1 || !ToFloat(w[1], s.seconds) || s.seconds < 0 || s.seconds > kMostScriptSeconds)
                return fail("wait needs seconds (a number of 0 to 86400)");
        } else if (op == "frames") {
            s.kind = K::Frames;
            if (args != 1 || !ToInt(w[1], s.frames) || s.frames < 0 || s.frames > kMostScriptFrames)
                return fail("frames needs a count of 0 to 100000000");
        } else if (op == "tap" || op == "press" || op == "drag" || op == "release") {
            s.kind = op == "tap" ? K::Tap : op == "press" ? K::Press : op == "drag" ? K::Drag : K::Release;
            if (args != 2 || !ToFloat(w[1], s.point.x) || !ToFloat(w[2], s.point.y))
                return fail(std::string(op) + " needs a screen point X Y");
        } else if (op == "click" || op == "key" || op == "shot" || op == "objects" || op == "texts" || op == "open" ||
                   op == "hook") {
            s.kind = op == "click"   ? K::Click
                     : op == "key"   ? K::Key
                     : op == "shot"  ? K::Shot
                     : op == "open"  ? K::Open
                     : op == "hook"  ? K::Hook
                     : op == "texts" ? K::Texts
                                     : K::Objects;
            if (args < 1)
                return fail(std::string(op) + " needs " +
                            (op == "click"  ? "an object name"
                             : op == "key"  ? "a key name"
                             : op == "open" ? "a window name"
                             : op == "hook" ? "a hook name"
                                            : "a file"));
            // Object names may hold spaces: take the rest of the line.
            if (op == "click") {
                s.text = std::string(line.substr(size_t(w[1].data() - line.data())));
                while (!s.text.empty() && (s.text.back() == ' ' || s.text.back() == '\t' || s.text.back() == '\r'))
                    s.text.pop_back();
            } else {
                if (args != 1) return fail(std::string(op) + " takes one word");
                s.text = std::string(w[1]);
            }
        } else {
            return fail("unknown step '" + std::string(op) + "'");
        }
        steps.push_back(std::move(s));
    }
    return steps;
}

} // namespace Goldrift
