#include "platform/Log.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cstdio>

namespace Goldrift {
namespace {
// The game is single-threaded; the tools' worker threads never log.
std::vector<Log::Capture*>& Captures() {
    static std::vector<Log::Capture*> captures;
    return captures;
}
bool& EchoFlag() {
    static bool echo = true;
    return echo;
}
// Atomic: a tool's worker thread may ask whether a level prints.
std::atomic<LogLevel>& PrintedLevel() {
    static std::atomic<LogLevel> level{LogLevel::Info};
    return level;
}
} // namespace

void Log::Write(std::string_view line) { Write(LogLevel::Info, line); }

void Log::Write(LogLevel level, std::string_view line) {
    if (Prints(level)) std::fprintf(stderr, "%.*s\n", static_cast<int>(line.size()), line.data());
    for (Capture* c : Captures()) {
        c->lines_.emplace_back(line);
        c->levels_.push_back(level);
    }
}

void Log::SetLevel(LogLevel level) { PrintedLevel().store(level); }
LogLevel Log::Level() { return PrintedLevel().load(); }
bool Log::Prints(LogLevel level) { return EchoFlag() && level <= PrintedLevel().load(); }

std::optional<LogLevel> Log::ParseLevel(std::string_view name) {
    std::string lower(name);
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (lower == "error") return LogLevel::Error;
    if (lower == "warning" || lower == "warn") return LogLevel::Warning;
    if (lower == "info") return LogLevel::Info;
    if (lower == "debug") return LogLevel::Debug;
    return std::nullopt;
}

void detail::LogMissing(std::string_view what, SourceLine where) {
    constexpr std::string_view root = GOLDRIFT_SOURCE_DIR "/";
    std::string_view file = where.file_name();
    if (file.starts_with(root)) file.remove_prefix(root.size());
    std::string line(file);
    line += ':';
    line += std::to_string(where.line);
    line += ": missing ";
    line += what;
    Log::Warning(line);
}

void Log::SetEcho(bool echo) { EchoFlag() = echo; }
bool Log::Echo() { return EchoFlag(); }

Log::Capture::Capture() { Captures().push_back(this); }
Log::Capture::~Capture() {
    auto& v = Captures();
    // Removes by address rather than popping the last entry, so captures may end in any order.
    v.erase(std::remove(v.begin(), v.end(), this), v.end());
}

bool Log::Capture::Has(std::string_view line) const {
    return std::find(lines_.begin(), lines_.end(), line) != lines_.end();
}
bool Log::Capture::HasPart(std::string_view part) const {
    return std::any_of(lines_.begin(), lines_.end(),
                       [&](const std::string& l) { return l.find(part) != std::string::npos; });
}
size_t Log::Capture::Count(std::string_view line) const {
    return static_cast<size_t>(std::count(lines_.begin(), lines_.end(), line));
}

} // namespace Goldrift
