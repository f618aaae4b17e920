/*
 * Adds up the differences between the game times its owner feeds to Update, leaving out those that
 * fall in a pause. Whole seconds reached are kept in passedTimeOld, which drives the tick events
 * and is what PassedTime and RestTime report. Reaching the period pauses the timer, and only
 * Restart gets it counting again unless the period is lengthened.
 */
#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "platform/Log.h"
#include "tween/GlobalTimer.h"
#include "tween/TimerTicks.h"

namespace Zorvan {

namespace {
float SpanSeconds(float days, float hours, float minutes, float seconds) {
    return TimerTicks::PeriodSeconds<float>(days, hours, minutes, seconds);
}

// Takes off the largest unit first and keeps the fraction: 93784.5 gives 1 day, 2 hours, 3 minutes
// and 4.5 seconds.
void SplitSeconds(float t, int& days, int& hours, int& minutes, float& seconds) {
    days = static_cast<int>(t / 86400);
    t -= static_cast<float>(days) * 86400;
    hours = static_cast<int>(t / 3600);
    t -= static_cast<float>(hours) * 3600;
    minutes = static_cast<int>(t / 60);
    seconds = t - static_cast<float>(minutes) * 60;
}
} // namespace

SessionTimer::SessionTimer(float secondsSpan) : initTime_(SpanSeconds(0, 0, 0, secondsSpan)) {
    Goldrift::Log::Debug(fmt::format("SessionTimer: {}", secondsSpan));
}
SessionTimer::SessionTimer(float minutesSpan, float secondsSpan)
    : initTime_(SpanSeconds(0, 0, minutesSpan, secondsSpan)) {}
SessionTimer::SessionTimer(float hoursSpan, float minutesSpan, float secondsSpan)
    : initTime_(SpanSeconds(0, hoursSpan, minutesSpan, secondsSpan)) {}
SessionTimer::SessionTimer(float daySpan, float hoursSpan, float minutesSpan, float secondsSpan)
    : initTime_(SpanSeconds(daySpan, hoursSpan, minutesSpan, secondsSpan)) {}

void SessionTimer::Start() {
    Goldrift::Log::Debug(
        fmt::format("start timer, istaimepassed {} : {}", IsTimePassed() ? "True" : "False", passedTime));
    if (!IsTimePassed()) pause = false;
}

void SessionTimer::Pause() { pause = true; }

void SessionTimer::Restart() {
    pause = false;
    passedTime = passedTimeOld = 0;
}

void SessionTimer::Update(float gameTime) {
    // Makes the first difference 0, so a timer first fed at 500 s does not count those 500.
    if (firstUpdate) {
        lastTime = gameTime;
        firstUpdate = false;
    }
    float previous = lastTime;
    // Moved on even while paused; otherwise the whole pause would be added at the first step after
    // it.
    lastTime = gameTime;
    if (pause) return;
    passedTime += gameTime - previous;
    if (passedTime >= initTime_) {
        // Set before the callback, so a Restart from inside it keeps the timer running.
        pause = true;
        if (OnTimePassed) OnTimePassed();
    }
    if (passedTime - passedTimeOld >= 1) {
        // Rounding down keeps ticks on whole seconds: a tick at 1.3 s is followed by one due at
        // 2.0, not 2.3.
        passedTimeOld = std::floor(passedTime);
        TimerTicks::RaiseTick(*this, passedTimeOld, initTime_ - passedTimeOld);
    }
}

void SessionTimer::PassedTime(int& days, int& hours, int& minutes, float& seconds) const {
    SplitSeconds(passedTimeOld, days, hours, minutes, seconds);
}

void SessionTimer::RestTime(int& days, int& hours, int& minutes, float& seconds) const {
    // One long step can pass the end: with a period of 2.5 s and 3 s ticked, the rest is 0, not
    // -0.5.
    SplitSeconds(std::max(0.0f, initTime_ - passedTimeOld), days, hours, minutes, seconds);
}

} // namespace Zorvan
