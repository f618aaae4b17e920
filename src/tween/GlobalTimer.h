#pragma once
// Countdowns. GlobalTimer counts a period down in wall-clock time and keeps its start in the
// preference store, so the countdown goes on while the game is closed (the lobby's deal
// timer). SessionTimer counts game time fed in by its owner and keeps nothing.
#include <functional>
#include <string>
#include <string_view>

#include "platform/Clock.h"
#include "platform/Prefs.h"

namespace Zorvan {

// The kinds of format a provider can be asked for.
enum class FormatType { DateTime, Number };

// How a culture writes date-times.
struct DateTimeFormat {
    std::string_view cultureName;
    std::string_view pattern;
};

// A culture as far as the timers need one: its name ("" is the invariant culture).
struct CultureInfo {
    std::string name;
};

// Gives the date-time format of a culture; only the invariant culture ("") is known here.
class CustomProvider {
public:
    explicit CustomProvider(std::string cultureName) : cultureName(std::move(cultureName)) {}
    // Keeps only the culture's name.
    explicit CustomProvider(const CultureInfo& cInfo) : cultureName(cInfo.name) {}
    // The culture's date-time format for FormatType::DateTime, else null (also for a culture
    // that is not known). Notes on stdout that it was asked.
    const DateTimeFormat* GetFormat(FormatType formatType) const;

    std::string cultureName;
};

class GlobalTimer {
public:
    using DateTime = Goldrift::LocalTicks;

    // Sets up the timer `timerName` in `prefs`; continues a stored period unless removeOld.
    // Negative spans count as 0. The store and the clock must outlive the timer.
    GlobalTimer(Goldrift::IPrefs& prefs, const Goldrift::IWallClock& clock, std::string timerName, float daySpan,
                float hoursSpan, float minutesSpan, float secondsSpan, bool removeOld);

    // To be called once per frame: takes the time, ticks at most once a second, raises events.
    void Update();
    // Begins a new period of the same length at the next Update.
    void Restart();

    // Time passed / left at the latest tick, split into days, hours, minutes and seconds.
    void PassedTime(int& days, int& hours, int& minutes, float& seconds) const;
    void RestTime(int& days, int& hours, int& minutes, float& seconds) const;

    bool IsTimePassed() const { return cancel; }
    double InitTime() const { return initTime; }
    const std::string& Name() const { return name; }

    // Reads a stored date-time; empty or unreadable text gives the clock's now (logged).
    static DateTime DTFromSring(std::string_view dtString, const Goldrift::IWallClock& clock);
    // dtEnd - dtStart in seconds.
    static double GetTimeSpanSeconds(DateTime dtStart, DateTime dtEnd);
    static double GetTimeSpanSeconds(std::string_view dtStart, std::string_view dtEnd,
                                     const Goldrift::IWallClock& clock);

    std::function<void(double)> OnTickPassedSeconds;
    std::function<void(double)> OnTickRestSeconds;
    std::function<void(int, int, int, float)> OnTickPassedDaysHourMinSec;
    std::function<void(int, int, int, float)> OnTickRestDaysHourMinSec;
    std::function<void()> OnTimePassed;

private:
    void StartNewPeriodKeys(double period);
    void Store(const std::string& key, DateTime t);

    Goldrift::IPrefs* prefs_;
    const Goldrift::IWallClock* clock_;
    double initTime = 0;
    bool cancel = false;
    std::string name;
    DateTime startDT{}, lastDT{}, endDt{}, currentDT{};
    std::string lastTickSaveKey, startTickSaveKey, initTimeSaveKey;
    bool startTickCreated = false;
    bool lastTickCreated = false;
};

class SessionTimer {
public:
    explicit SessionTimer(float secondsSpan);
    SessionTimer(float minutesSpan, float secondsSpan);
    SessionTimer(float hoursSpan, float minutesSpan, float secondsSpan);
    SessionTimer(float daySpan, float hoursSpan, float minutesSpan, float secondsSpan);

    // Counting starts with Start (unless the period has run out) or Restart (from zero).
    void Start();
    void Pause();
    void Restart();
    // Feeds the owner's running game time in seconds; time spent paused is not counted.
    void Update(float gameTime);

    void PassedTime(int& days, int& hours, int& minutes, float& seconds) const;
    void RestTime(int& days, int& hours, int& minutes, float& seconds) const;
    bool IsTimePassed() const { return passedTime >= initTime_; }
    float InitTime() const { return initTime_; }
    void InitTime(float seconds) { initTime_ = seconds; }

    std::function<void(float)> OnTickPassedSeconds;
    std::function<void(float)> OnTickRestSeconds;
    std::function<void(int, int, int, float)> OnTickPassedDaysHourMinSec;
    std::function<void(int, int, int, float)> OnTickRestDaysHourMinSec;
    std::function<void()> OnTimePassed;

private:
    float lastTime = 0;
    float passedTime = 0;
    float passedTimeOld = 0;
    bool pause = true;
    float initTime_ = 0;
    bool firstUpdate = true;
};

} // namespace Zorvan
