#pragma once
// Clocks: the frame clock (game time, advanced once per frame by the frame loop) and the
// device's local wall clock (real date and time, used by countdowns that span restarts).
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace Goldrift {

// Game time. deltaTime and time are scaled by timeScale; the unscaled ones are not.
struct FrameClock {
    float deltaTime = 0.0f;
    float unscaledDeltaTime = 0.0f;
    double time = 0.0;
    double unscaledTime = 0.0;
    float timeScale = 1.0f;
    uint64_t frameCount = 0;

    // Starts a new frame that lasted `realSeconds`.
    void Advance(float realSeconds) {
        unscaledDeltaTime = realSeconds;
        deltaTime = realSeconds * timeScale;
        unscaledTime += realSeconds;
        time += deltaTime;
        ++frameCount;
    }
};

// A local date and time without a zone, to the second, as the device shows it.
using LocalTime = std::chrono::local_seconds;
// The same to 100 ns, for countdowns that look at fractions of a second.
using LocalTicksDuration = std::chrono::duration<int64_t, std::ratio<1, 10'000'000>>;
using LocalTicks = std::chrono::local_time<LocalTicksDuration>;

class IWallClock {
public:
    virtual ~IWallClock() = default;
    virtual LocalTime Now() const = 0;
    // Now with the fraction of the second; clocks that only know seconds give whole ones.
    virtual LocalTicks NowPrecise() const { return Now(); }
};

// The device's real local time.
class SystemWallClock final : public IWallClock {
public:
    LocalTime Now() const override;
    LocalTicks NowPrecise() const override;
};

// A wall clock that shows what it is told: the headless backend and tests use it.
class ManualWallClock final : public IWallClock {
public:
    explicit ManualWallClock(LocalTime now) : now_(now) {}
    LocalTime Now() const override { return std::chrono::floor<std::chrono::seconds>(now_); }
    LocalTicks NowPrecise() const override { return now_; }
    void Set(LocalTime t) { now_ = t; }
    void Advance(std::chrono::seconds s) { now_ += s; }
    void SetPrecise(LocalTicks t) { now_ = t; }
    void AdvancePrecise(LocalTicksDuration d) { now_ += d; }

private:
    LocalTicks now_;
};

// Builds a local time from calendar fields; nullopt when they name no valid moment.
std::optional<LocalTime> MakeLocalTime(int year, int month, int day, int hour, int minute, int second);
// "MM/dd/yyyy HH:mm:ss", the form persisted timers use.
std::string FormatLocalTime(LocalTime t);
// Parses the form above; nullopt on anything else.
std::optional<LocalTime> ParseLocalTime(std::string_view text);

} // namespace Goldrift
