#pragma once
// The debug log: the game's literal diagnostic lines, each with a level. A line goes to
// stderr when its level is at most the printed level (and echo is on), and always to each
// live Log::Capture, so tests can read what the game logged whatever is printed.
#include <optional>
#if __has_include(<source_location>)
#include <source_location>
#endif
#include <string>
#include <string_view>
#include <vector>

namespace Goldrift {

// From the most to the least urgent; printing a level prints every level before it too.
enum class LogLevel { Error, Warning, Info, Debug };

class Log {
public:
    // Writes one line (no trailing newline needed); Write without a level is an info line.
    static void Write(std::string_view line);
    static void Write(LogLevel level, std::string_view line);
    static void Error(std::string_view line) { Write(LogLevel::Error, line); }
    static void Warning(std::string_view line) { Write(LogLevel::Warning, line); }
    static void Debug(std::string_view line) { Write(LogLevel::Debug, line); }

    // The least urgent level printed: Info unless set (the game), Warning for the tools.
    static void SetLevel(LogLevel level);
    static LogLevel Level();
    // Whether a line of `level` reaches stderr (to skip building a costly debug line).
    static bool Prints(LogLevel level);
    // "error", "warning" (or "warn"), "info", "debug", in any case; nothing for another word.
    static std::optional<LogLevel> ParseLevel(std::string_view name);

    // Whether lines are printed to stderr at all; on by default.
    static void SetEcho(bool echo);
    static bool Echo();

    // Collects every line written while it lives. Captures nest; each sees all lines.
    class Capture {
    public:
        Capture();
        ~Capture();
        Capture(const Capture&) = delete;
        Capture& operator=(const Capture&) = delete;
        const std::vector<std::string>& Lines() const { return lines_; }
        // The level of each line, in the order of Lines().
        const std::vector<LogLevel>& Levels() const { return levels_; }
        // True when some line equals `line` exactly.
        bool Has(std::string_view line) const;
        // True when some line contains `part`.
        bool HasPart(std::string_view part) const;
        size_t Count(std::string_view line) const;
        void Clear() {
            lines_.clear();
            levels_.clear();
        }

    private:
        friend class Log;
        std::vector<std::string> lines_;
        std::vector<LogLevel> levels_;
    };
};

// The file and line of a call, taken as a default argument. It is the compiler's own
// builtins rather than std::source_location, which clang 14 (the fuzzers' compiler) cannot
// build with this standard library; a std::source_location converts where there is one.
struct SourceLine {
    const char* file = "";
    unsigned line = 0;

    static constexpr SourceLine current(const char* file = __builtin_FILE(), unsigned line = __builtin_LINE()) {
        return {file, line};
    }
#if defined(__cpp_lib_source_location)
    constexpr SourceLine(const std::source_location& where) : file(where.file_name()), line(where.line()) {}
#endif
    constexpr SourceLine(const char* file, unsigned line) : file(file), line(line) {}
    constexpr const char* file_name() const { return file; }
};

namespace detail {
// Writes the warning "FILE:LINE: missing WHAT"; FILE is the path below the source tree (whole outside it).
void LogMissing(std::string_view what, SourceLine where);
} // namespace detail

// Logs "FILE:LINE: missing WHAT" when `part` is null and returns it, for
// `if (!Need(p, "...")) return;` where a missing scene part would otherwise leave no clue.
template <class T> T* Need(T* part, std::string_view what, SourceLine where = SourceLine::current()) {
    if (!part) detail::LogMissing(what, where);
    return part;
}

} // namespace Goldrift
