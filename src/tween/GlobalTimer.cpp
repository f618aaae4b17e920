/*
 * Turns stored date-times into a countdown that survives between runs. The constructor either
 * picks up the stored start and latest tick or writes the length and name of a new period, whose
 * start is then taken by the first Update. Each Update measures from startDT to the clock; at most
 * once a second, or when the period ends, it moves lastDT, stores it and raises the tick events.
 * PassedTime and RestTime work from lastDT, not from the clock, so they stand still between ticks.
 * Once the period is over, cancel keeps Update idle until Restart.
 */
#include "tween/GlobalTimer.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <optional>

#include <fmt/format.h>

#include "platform/Compat.h"
#include "platform/Log.h"
#include "tween/TimerTicks.h"

namespace Zorvan {

using Goldrift::Log;
using Ticks = Goldrift::LocalTicksDuration;

namespace {
constexpr int64_t kTicksPerSecond = 10'000'000;
// Longer spans than this are held to it, so a corrupt stored length cannot overflow the
// date arithmetic (about 10000 years, the range a calendar date can take anyway).
constexpr double kMaxSpanSeconds = 10000.0 * 365.25 * 86400.0;

// DTFromSring only asks whether a format is there; the pattern itself is not handed to
// ParseLocalTime.
constexpr DateTimeFormat kInvariant{"", "MM/dd/yyyy HH:mm:ss"};

// The clamp has to come before the rounding: the largest span gives about 3.2e18 ticks, which
// still fits the 64-bit count.
Ticks SecondsToTicks(double seconds) {
    seconds = std::clamp(seconds, -kMaxSpanSeconds, kMaxSpanSeconds);
    return Ticks{std::llround(seconds * kTicksPerSecond)};
}

double TicksToSeconds(Ticks t) { return static_cast<double>(t.count()) / kTicksPerSecond; }

// The days, hours, minutes and seconds of a span; the seconds gain one when the
// milliseconds are past the half (an exact half rounds to even, that is down).
void Split(Ticks span, int& days, int& hours, int& minutes, float& seconds) {
    int64_t t = span.count(); // components truncate toward zero, so a negative span stays negative
    // For 93784.6 s this gives 1 day, 26 % 24 = 2 hours, 1563 % 60 = 3 minutes and 4 seconds,
    // which the 600 ms raise to 5.
    days = static_cast<int>(t / (86400 * kTicksPerSecond));
    hours = static_cast<int>(t / (3600 * kTicksPerSecond) % 24);
    minutes = static_cast<int>(t / (60 * kTicksPerSecond) % 60);
    int64_t secs = t / kTicksPerSecond % 60;
    int64_t millis = t / (kTicksPerSecond / 1000) % 1000;
    seconds = static_cast<float>(secs) + static_cast<float>(std::nearbyint(static_cast<double>(millis) * 0.001));
}

// The whole text must be one finite number: trailing characters, infinity and NaN all give
// nullopt.
std::optional<double> ParseDouble(std::string_view text) {
    double v = 0;
    auto [end, ec] = Goldrift::from_chars(text.data(), text.data() + text.size(), v);
    if (ec != std::errc{} || end != text.data() + text.size() || !std::isfinite(v)) return std::nullopt;
    return v;
}
} // namespace

// ---- CustomProvider ----

const DateTimeFormat* CustomProvider::GetFormat(FormatType formatType) const {
    if (formatType != FormatType::DateTime) return nullptr;
    Log::Debug("(CustomProvider retrieved.)");
    return cultureName.empty() ? &kInvariant : nullptr;
}

// ---- GlobalTimer ----

GlobalTimer::GlobalTimer(Goldrift::IPrefs& prefs, const Goldrift::IWallClock& clock, std::string timerName,
                         float daySpan, float hoursSpan, float minutesSpan, float secondsSpan, bool removeOld)
    : prefs_(&prefs),
      clock_(&clock),
      name(std::move(timerName)),
      lastTickSaveKey(name + "_lastTick"),
      startTickSaveKey(name + "_startTick"),
      initTimeSaveKey(name + "_initTime") {
    const double period = TimerTicks::PeriodSeconds<double>(daySpan, hoursSpan, minutesSpan, secondsSpan);

    if (removeOld) {
        for (const std::string* key : {&name, &lastTickSaveKey, &initTimeSaveKey, &startTickSaveKey}) {
            if (prefs_->HasKey(*key)) prefs_->DeleteKey(*key);
        }
        // Neither start nor last tick is written here, so if the game closes before the first
        // Update, the next run finds keys missing and begins anew.
        StartNewPeriodKeys(period);
        Log::Debug("GlobalTimer " + name + ": remove old");
    } else if (prefs_->HasKey(name) && prefs_->HasKey(lastTickSaveKey) && prefs_->HasKey(initTimeSaveKey) &&
               prefs_->HasKey(startTickSaveKey)) {
        startDT = DTFromSring(prefs_->GetString(startTickSaveKey), *clock_);
        lastDT = DTFromSring(prefs_->GetString(lastTickSaveKey), *clock_);
        initTime = period;
        // A period of 0 means the caller leaves the length to the store; any other value replaces
        // the stored length for this run. An unreadable length becomes 0, which ends the period at
        // the first Update.
        if (period == 0) {
            auto stored = ParseDouble(prefs_->GetString(initTimeSaveKey));
            if (!stored) Log::Write("try parse error");
            initTime = stored.value_or(0.0);
        }
        endDt = startDT + SecondsToTicks(initTime);
        // Without these flags the first Update would overwrite the restored start with the present
        // time.
        startTickCreated = lastTickCreated = true;
        Log::Debug("GlobalTimer " + name + ": continue");
    } else {
        StartNewPeriodKeys(period);
        Log::Debug("GlobalTimer " + name + ": old lost");
    }
    Log::Debug(fmt::format("GlobalTimer {}: initTime {}", name, initTime));
}

void GlobalTimer::StartNewPeriodKeys(double period) {
    initTime = period;
    prefs_->SetString(initTimeSaveKey, fmt::format("{}", period));
    // Only the presence of this key is tested, as one of the four a period needs to be continued.
    prefs_->SetString(name, name);
}

// Fractions of a second are dropped, so a start read back later can lie up to a second before the
// one held in memory.
void GlobalTimer::Store(const std::string& key, DateTime t) {
    prefs_->SetString(key, Goldrift::FormatLocalTime(std::chrono::floor<std::chrono::seconds>(t)));
}

void GlobalTimer::Update() {
    if (cancel) return;
    currentDT = clock_->NowPrecise();
    // True on the first Update of a new period and after Restart; the end is fixed here along with
    // the start.
    if (!startTickCreated) {
        startDT = currentDT;
        Store(startTickSaveKey, startDT);
        endDt = startDT + SecondsToTicks(initTime);
        startTickCreated = true;
    }
    if (!lastTickCreated) {
        lastDT = currentDT;
        Store(lastTickSaveKey, lastDT);
        lastTickCreated = true;
    }

    double passed = GetTimeSpanSeconds(startDT, currentDT);
    bool justPassed = false;
    if (passed >= initTime) {
        // Set before the callback, so that a Restart made inside OnTimePassed clears it again and
        // holds. With a period of 10 s and 3600 s gone by, passed is cut to 10 and the last tick
        // reports 0 s left.
        cancel = justPassed = true;
        passed = initTime;
        if (OnTimePassed) OnTimePassed();
    }
    // The end forces a tick even within a second of the previous one. A long gap gives a single
    // tick, since lastDT jumps straight to now.
    if (GetTimeSpanSeconds(lastDT, currentDT) >= 1.0 || justPassed) {
        lastDT = currentDT;
        Store(lastTickSaveKey, lastDT);
        TimerTicks::RaiseTick(*this, passed, initTime - passed);
    }
}

// Only the flags change; the old start stays in memory and in the store until the next Update
// replaces it.
void GlobalTimer::Restart() {
    cancel = false;
    startTickCreated = lastTickCreated = false;
    Log::Debug("restart");
}

void GlobalTimer::PassedTime(int& days, int& hours, int& minutes, float& seconds) const {
    // After the end lastDT may lie far beyond endDt, so the full period is reported instead.
    Split(cancel ? endDt - startDT : lastDT - startDT, days, hours, minutes, seconds);
}

void GlobalTimer::RestTime(int& days, int& hours, int& minutes, float& seconds) const {
    Split(cancel ? Ticks{0} : endDt - lastDT, days, hours, minutes, seconds);
    // A lastDT past endDt makes every part zero or negative, so each is held at 0 on its own.
    days = std::max(days, 0);
    hours = std::max(hours, 0);
    minutes = std::max(minutes, 0);
    seconds = std::max(seconds, 0.0f);
}

GlobalTimer::DateTime GlobalTimer::DTFromSring(std::string_view dtString, const Goldrift::IWallClock& clock) {
    if (dtString.empty()) return clock.NowPrecise();
    const DateTimeFormat* format = CustomProvider("").GetFormat(FormatType::DateTime);
    if (!format) {
        Log::Write(std::string(dtString) + "--> Conversion Not Supported");
        return clock.NowPrecise();
    }
    auto parsed = Goldrift::ParseLocalTime(dtString);
    if (!parsed) {
        Log::Write(std::string(dtString) + "--> Bad Format");
        return clock.NowPrecise();
    }
    return *parsed;
}

double GlobalTimer::GetTimeSpanSeconds(DateTime dtStart, DateTime dtEnd) { return TicksToSeconds(dtEnd - dtStart); }

// Empty or unreadable text stands for now, so an empty dtEnd measures the time since dtStart.
double GlobalTimer::GetTimeSpanSeconds(std::string_view dtStart, std::string_view dtEnd,
                                       const Goldrift::IWallClock& clock) {
    return GetTimeSpanSeconds(DTFromSring(dtStart, clock), DTFromSring(dtEnd, clock));
}

} // namespace Zorvan
