#pragma once
// The free coins: an hourly bonus (every few hours, more at a higher level) and a daily bonus
// whose amount climbs with the days collected in a row (day 1 ... 7, then day 1 again; a day
// missed starts again at day 1). Both are wall-clock timers kept in the player's store: the
// time of the last collect, and the day of the streak it paid.
//
// A bonus is ready only when the clock reads at least the period after the last collect, so
// a clock turned back never makes it ready again; it waits until the clock has passed the
// last collect by the period. A collect writes the coins and the time of the collect in one
// durable step of the store: a stop during it leaves both or neither, so it pays once.
#include <chrono>
#include <string>
#include <string_view>

#include "engine/machine/GameSettings.h"
#include "platform/Clock.h"

namespace Zorvan {

class SlotPlayer;

enum class FreeCoinBonus { Hourly, Daily };

class FreeCoins {
public:
    // The store keys: "MM/dd/yyyy HH:mm:ss" local times (string) and the day paid (int, 1..7).
    static constexpr std::string_view saveHourlyKey = "zv_bonus_hourly_last";
    static constexpr std::string_view saveDailyKey = "zv_bonus_daily_last";
    static constexpr std::string_view saveDailyStreakKey = "zv_bonus_daily_streak";
    static constexpr int kStreakDays = 7;

    // Reads the timers from the player's SaveStore (none kept: they live in this object).
    // The player and the clock must outlive it.
    FreeCoins(SlotPlayer& player, const Goldrift::IWallClock& clock, const FreeCoinSettings& settings);

    bool Ready(FreeCoinBonus bonus) const { return Rest(bonus).count() == 0; }
    bool AnyReady() const { return Ready(FreeCoinBonus::Hourly) || Ready(FreeCoinBonus::Daily); }
    // Until the bonus is ready; 0 when it is.
    std::chrono::seconds Rest(FreeCoinBonus bonus) const;
    // The shorter wait of the two.
    std::chrono::seconds NextRest() const;
    // What a collect pays now (or when it is next ready).
    int Amount(FreeCoinBonus bonus) const;
    // The day of the streak the next daily collect pays (1..7): the day after the last one
    // paid, or 1 when there is none or the streak has been broken.
    int NextDailyDay() const;
    // Days collected in a row up to now (0 when none or broken).
    int Streak() const;
    int DailyCoins(int day) const; // day 1..7

    // Pays the bonus when it is ready, in one durable step with its record; the coins paid
    // (0 when it was not ready).
    int Collect(FreeCoinBonus bonus);
    // Collects the ready bonus, the hourly first; the coins paid (0 when none was ready).
    int CollectAny();

    const FreeCoinSettings& Settings() const { return settings_; }

private:
    std::chrono::seconds Since(Goldrift::LocalTime last) const; // may be negative
    bool StreakHolds() const;

    SlotPlayer* player_;
    const Goldrift::IWallClock* clock_;
    FreeCoinSettings settings_;
    bool hourlyCollected_ = false, dailyCollected_ = false;
    Goldrift::LocalTime hourlyLast_{}, dailyLast_{};
    int dailyDay_ = 0; // the day of the streak the last daily collect paid
};

// "02:14:09": hours (any number, at least two digits), minutes and seconds.
std::string BonusTimeString(std::chrono::seconds rest);

} // namespace Zorvan
