/*
 * Pays an hourly and a daily coin bonus, each held back by the time since its last collect. The
 * constructor loads those times and the streak day from the player's store; later questions are
 * answered from memory and the clock. A collect writes coins and record to the store in one step,
 * then updates the memory copy to match.
 */
#include "player/FreeCoins.h"

#include <algorithm>
#include <climits>
#include <cstdint>

#include <fmt/format.h>

#include "platform/Log.h"
#include "player/SlotPlayer.h"

namespace Zorvan {

namespace {

using std::chrono::hours;
using std::chrono::seconds;

// A stored collect time. A text that is not one was changed outside the game: it counts as a
// collect at `now` (and is written so), which can only delay the bonus, never pay it twice.
bool LoadLast(Goldrift::IPrefs* store, std::string_view key, const Goldrift::IWallClock& clock,
              Goldrift::LocalTime& last) {
    // False means never collected, or no store to ask; the bonus then has no waiting time.
    if (!store || !store->HasKey(key)) return false;
    if (auto t = Goldrift::ParseLocalTime(store->GetString(key))) {
        last = *t;
        return true;
    }
    last = clock.Now();
    Goldrift::Log::Write(
        fmt::format("Free coins: the time under '{}' is unreadable; the bonus waits a full period.", key));
    store->SetString(key, Goldrift::FormatLocalTime(last));
    return true;
}

} // namespace

FreeCoins::FreeCoins(SlotPlayer& player, const Goldrift::IWallClock& clock, const FreeCoinSettings& settings)
    : player_(&player), clock_(&clock), settings_(settings) {
    Goldrift::IPrefs* store = player.SaveStore();
    hourlyCollected_ = LoadLast(store, saveHourlyKey, clock, hourlyLast_);
    dailyCollected_ = LoadLast(store, saveDailyKey, clock, dailyLast_);
    // A missing streak day counts as day 1, and a stored one outside the streak is pulled into
    // range.
    if (dailyCollected_) dailyDay_ = std::clamp(store->GetInt(saveDailyStreakKey, 1), 1, kStreakDays);
}

seconds FreeCoins::Since(Goldrift::LocalTime last) const { return clock_->Now() - last; }

seconds FreeCoins::Rest(FreeCoinBonus bonus) const {
    const bool hourly = bonus == FreeCoinBonus::Hourly;
    if (!(hourly ? hourlyCollected_ : dailyCollected_)) return seconds{0};
    // At least one hour, so a zero setting cannot make the bonus endless. With 4 hours, a collect
    // at 10:00 leaves 2:30 at 11:30.
    const seconds period = hours{std::max(1, hourly ? settings_.hourlyHours : settings_.dailyHours)};
    // A clock before the last collect gives a rest above the period: still not ready.
    return std::max(seconds{0}, period - Since(hourly ? hourlyLast_ : dailyLast_));
}

seconds FreeCoins::NextRest() const { return std::min(Rest(FreeCoinBonus::Hourly), Rest(FreeCoinBonus::Daily)); }

bool FreeCoins::StreakHolds() const {
    // The window is never shorter than the daily period, or the streak would end before the next
    // bonus was ready.
    return dailyCollected_ && Since(dailyLast_) <= hours{std::max(settings_.dailyHours, settings_.dailyStreakHours)};
}

// Wraps after the last day: if kStreakDays is 7, day 6 leads to 7 and day 7 to 1.
int FreeCoins::NextDailyDay() const { return StreakHolds() ? dailyDay_ % kStreakDays + 1 : 1; }

int FreeCoins::Streak() const { return StreakHolds() ? dailyDay_ : 0; }

int FreeCoins::DailyCoins(int day) const {
    const auto& coins = settings_.dailyCoins;
    if (coins.empty()) return 0;
    // Days past the list repeat its last amount: with three entries, day 5 pays the third.
    return std::max(0, coins[std::clamp(day, 1, static_cast<int>(coins.size())) - 1]);
}

int FreeCoins::Amount(FreeCoinBonus bonus) const {
    if (bonus == FreeCoinBonus::Daily) return DailyCoins(NextDailyDay());
    // Widened before multiplying: 2,000,000 per level at level 2000 is 4,000,000,000, which is
    // then cut to INT_MAX.
    const int64_t coins = int64_t{settings_.hourlyCoins} + int64_t{settings_.hourlyCoinsPerLevel} * player_->Level();
    return static_cast<int>(std::clamp<int64_t>(coins, 0, INT_MAX));
}

int FreeCoins::Collect(FreeCoinBonus bonus) {
    if (!Ready(bonus)) return 0;
    const int coins = Amount(bonus);
    // One reading serves both store and memory, so the two records agree.
    const Goldrift::LocalTime now = clock_->Now();
    const int day = NextDailyDay();
    // The coins and the record of the collect reach the store together or not at all.
    player_->Atomically([&] {
        player_->AddCoins(coins);
        if (Goldrift::IPrefs* store = player_->SaveStore()) {
            if (bonus == FreeCoinBonus::Hourly) {
                store->SetString(saveHourlyKey, Goldrift::FormatLocalTime(now));
            } else {
                store->SetString(saveDailyKey, Goldrift::FormatLocalTime(now));
                store->SetInt(saveDailyStreakKey, day);
            }
        }
    });
    if (bonus == FreeCoinBonus::Hourly) {
        hourlyCollected_ = true;
        hourlyLast_ = now;
    } else {
        dailyCollected_ = true;
        dailyLast_ = now;
        dailyDay_ = day;
    }
    return coins;
}

int FreeCoins::CollectAny() {
    // Pays one bonus at most, the hourly first; with neither ready the result is 0.
    if (Ready(FreeCoinBonus::Hourly)) return Collect(FreeCoinBonus::Hourly);
    return Collect(FreeCoinBonus::Daily);
}

std::string BonusTimeString(seconds rest) {
    // A negative rest shows as 00:00:00, and 3725 seconds as 01:02:05.
    const int64_t s = std::max<int64_t>(0, rest.count());
    return fmt::format("{:02}:{:02}:{:02}", s / 3600, s / 60 % 60, s % 60);
}

} // namespace Zorvan
