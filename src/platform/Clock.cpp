/*
 * Converts between the device's clock, calendar fields and the fixed text form of a local time.
 * The system clock and the parser both build their result through MakeLocalTime, so one range
 * check serves them all. The values carry no zone, so the difference between two of them also
 * includes any shift of the local clock.
 */
#include "platform/Clock.h"

#include <cstdio>
#include <ctime>
#include <fmt/format.h>

namespace Goldrift {

using namespace std::chrono;

LocalTime SystemWallClock::Now() const {
    std::time_t now = std::time(nullptr);
    std::tm tm{};
    localtime_r(&now, &tm);
    auto t = MakeLocalTime(tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec);
    // Fields that MakeLocalTime refuses give the epoch, 1970-01-01 00:00:00.
    return t ? *t : LocalTime{};
}

LocalTicks SystemWallClock::NowPrecise() const {
    auto now = system_clock::now();
    auto whole = floor<seconds>(now);
    std::time_t secs = system_clock::to_time_t(whole);
    std::tm tm{};
    localtime_r(&secs, &tm);
    auto t = MakeLocalTime(tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec);
    if (!t) return LocalTicks{};
    // The calendar fields hold whole seconds only, so the rest is added back: 0.25 s becomes
    // 2,500,000 ticks.
    return *t + duration_cast<LocalTicksDuration>(now - whole);
}

std::optional<LocalTime> MakeLocalTime(int year, int month, int day, int hour, int minute, int second) {
    year_month_day ymd{std::chrono::year{year}, std::chrono::month{static_cast<unsigned>(month)},
                       std::chrono::day{static_cast<unsigned>(day)}};
    // ok() checks the day against its month and leap year, so 30 February is refused.
    if (!ymd.ok() || hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59) {
        return std::nullopt;
    }
    return local_days{ymd} + hours{hour} + minutes{minute} + seconds{second};
}

std::string FormatLocalTime(LocalTime t) {
    auto day = floor<days>(t);
    year_month_day ymd{day};
    hh_mm_ss hms{t - day};
    return fmt::format("{:02}/{:02}/{:04} {:02}:{:02}:{:02}", static_cast<unsigned>(ymd.month()),
                       static_cast<unsigned>(ymd.day()), static_cast<int>(ymd.year()), hms.hours().count(),
                       hms.minutes().count(), hms.seconds().count());
}

std::optional<LocalTime> ParseLocalTime(std::string_view text) {
    // The length check also keeps the index into kShape within bounds.
    if (text.size() != 19) return std::nullopt;
    static constexpr char kShape[] = "dd/dd/dddd dd:dd:dd";
    for (size_t i = 0; i < text.size(); ++i) {
        char want = kShape[i];
        char c = text[i];
        if (want == 'd' ? (c < '0' || c > '9') : c != want) return std::nullopt;
    }
    auto num = [&](size_t pos, size_t len) {
        int v = 0;
        for (size_t i = pos; i < pos + len; ++i) v = v * 10 + (text[i] - '0');
        return v;
    };
    // The shape test looks only at digits and separators; "13/40/2024 07:05:00" passes it and is
    // refused here.
    return MakeLocalTime(num(6, 4), num(0, 2), num(3, 2), num(11, 2), num(14, 2), num(17, 2));
}

} // namespace Goldrift
