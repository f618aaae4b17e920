#pragma once
// What the two countdowns share: how a period is added up from its parts and how a tick
// is announced. Used by GlobalTimer.cpp and SessionTimer.cpp only.
#include <algorithm>

namespace Zorvan::TimerTicks {

// The length in seconds of days + hours + minutes + seconds; negative parts count as 0.
// Seconds is the timer's own number type, so each keeps the precision it always had.
template <class Seconds> Seconds PeriodSeconds(float days, float hours, float minutes, float seconds) {
    auto part = [](float v) { return static_cast<Seconds>(std::max(v, 0.0f)); };
    return part(days) * 24 * 3600 + part(hours) * 3600 + part(minutes) * 60 + part(seconds);
}

// Raises a timer's tick events with the time passed and left, in seconds and then split
// into days, hours, minutes and seconds; the split is only worked out when someone listens.
template <class Timer, class Seconds> void RaiseTick(const Timer& timer, Seconds passed, Seconds rest) {
    if (timer.OnTickPassedSeconds) timer.OnTickPassedSeconds(passed);
    if (timer.OnTickRestSeconds) timer.OnTickRestSeconds(rest);
    int d = 0, h = 0, m = 0;
    float s = 0;
    if (timer.OnTickPassedDaysHourMinSec) {
        timer.PassedTime(d, h, m, s);
        timer.OnTickPassedDaysHourMinSec(d, h, m, s);
    }
    if (timer.OnTickRestDaysHourMinSec) {
        timer.RestTime(d, h, m, s);
        timer.OnTickRestDaysHourMinSec(d, h, m, s);
    }
}

} // namespace Zorvan::TimerTicks
