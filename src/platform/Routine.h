#pragma once
// Routines: work that spans frames, written as C++20 coroutines returning `Routine`.
// A component starts one with StartRoutine; the frame loop resumes it when what it awaits
// is over. Routines belong to the component that started them and are cancelled (frame
// destroyed, never resumed again) when it is destroyed or when they are stopped.
#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <vector>

#include "platform/Compat.h"

namespace Goldrift {

struct FrameClock;
class Component;
class RoutineScheduler;

namespace detail {
enum class WaitKind : uint8_t { None, NextFrame, Seconds, SecondsRealtime, EndOfFrame, Until, While };
}

// The return type of a routine. Start it with Component::StartRoutine, or co_await it from
// another routine (the caller resumes when it has finished).
class [[nodiscard]] Routine {
public:
    struct promise_type;
    using Coro = coro::coroutine_handle<promise_type>;

    struct FinalAwaiter {
        bool await_ready() const noexcept { return false; }
        coro::coroutine_handle<> await_suspend(Coro done) const noexcept;
        void await_resume() const noexcept {}
    };

    struct promise_type {
        Routine get_return_object() noexcept { return Routine(Coro::from_promise(*this)); }
        coro::suspend_always initial_suspend() const noexcept { return {}; }
        FinalAwaiter final_suspend() const noexcept { return {}; }
        void return_void() const noexcept {}
        void unhandled_exception() noexcept { error = std::current_exception(); }
        // Coroutine frames come from a pool of reused blocks.
        static void* operator new(std::size_t size);
        static void operator delete(void* block, std::size_t size) noexcept;

        // What this coroutine waits for; read by the scheduler.
        detail::WaitKind wait = detail::WaitKind::None;
        uint64_t waitFrame = 0; // earliest frame in which the wait may end
        double waitTime = 0.0;  // deadline for the timed waits
        std::function<bool()> predicate;
        Coro continuation; // the routine awaiting this one, if any
        RoutineScheduler* scheduler = nullptr;
        uint32_t task = 0;
        std::exception_ptr error;
    };

    Routine() = default;
    Routine(Routine&& other) noexcept : coro_(other.coro_) { other.coro_ = {}; }
    Routine& operator=(Routine&& other) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine();

    // Awaiting a routine runs it at once and resumes the caller when it has finished.
    struct Awaiter {
        Coro child;
        bool await_ready() const noexcept { return !child || child.done(); }
        coro::coroutine_handle<> await_suspend(Coro parent) const noexcept;
        void await_resume() const;
    };
    Awaiter operator co_await() const& noexcept { return {coro_}; }
    Awaiter operator co_await() const&& noexcept { return {coro_}; }

private:
    friend class RoutineScheduler;
    explicit Routine(Coro coro) : coro_(coro) {}
    Coro coro_;
};

// Resumes after `seconds` of game time (scaled by the clock's timeScale), at the earliest
// in the next frame.
struct WaitForSeconds {
    float seconds;
    explicit WaitForSeconds(float s) : seconds(s) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Coro coro) const;
    void await_resume() const noexcept {}
};

// Resumes after `seconds` of real (unscaled) time, at the earliest in the next frame.
struct WaitForSecondsRealtime {
    float seconds;
    explicit WaitForSecondsRealtime(float s) : seconds(s) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Coro coro) const;
    void await_resume() const noexcept {}
};

// Resumes in the next frame, after the Update calls.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Coro coro) const;
    void await_resume() const noexcept {}
};

// Resumes at the end of the current frame (after LateUpdate), or of the next one when
// awaited at the end of a frame or between frames.
struct WaitForEndOfFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Coro coro) const;
    void await_resume() const noexcept {}
};

// Resumes in the first later frame in which the condition holds (checked once per frame).
struct WaitUntil {
    std::function<bool()> condition;
    explicit WaitUntil(std::function<bool()> c) : condition(std::move(c)) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Coro coro);
    void await_resume() const noexcept {}
};

// Resumes in the first later frame in which the condition no longer holds.
struct WaitWhile {
    std::function<bool()> condition;
    explicit WaitWhile(std::function<bool()> c) : condition(std::move(c)) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Coro coro);
    void await_resume() const noexcept {}
};

// Polls: checks `condition` now and, while it does not hold (PollUntil) or while it holds
// (PollWhile), waits `seconds` of game time and checks again. A wait whose end is checked
// at a fixed pace, so it ends on the same frames whatever the frame rate between checks.
Routine PollUntil(float seconds, std::function<bool()> condition);
Routine PollWhile(float seconds, std::function<bool()> condition);

class RoutineScheduler;

// A weak reference to a started routine: true while it runs.
class RoutineHandle {
public:
    RoutineHandle() = default;
    bool Running() const;
    explicit operator bool() const { return Running(); }
    bool operator==(const RoutineHandle&) const = default;

private:
    friend class RoutineScheduler;
    RoutineHandle(const RoutineScheduler* s, uint32_t i, uint32_t g) : scheduler_(s), index_(i), generation_(g) {}
    const RoutineScheduler* scheduler_ = nullptr;
    uint32_t index_ = 0;
    uint32_t generation_ = 0;
};

// Runs the started routines; the engine calls it at the two resume points of a frame.
class RoutineScheduler {
public:
    explicit RoutineScheduler(const FrameClock* clock) : clock_(clock) {}
    ~RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    // Runs `routine` at once up to its first wait; the handle names it while it runs.
    RoutineHandle Start(Routine routine, const Component* owner);
    void Stop(RoutineHandle handle);
    void StopAll(const Component* owner);
    bool IsRunning(uint32_t index, uint32_t generation) const;
    size_t RunningCount() const { return running_; }

    // Frame hooks, in frame order.
    void BeginFrame() { phase_ = Phase::BeforeEndOfFrame; }
    void ResumeReady();
    void ResumeEndOfFrame();
    void EndFrame() { phase_ = Phase::Idle; }

    // For the awaitables.
    uint64_t NextFrameNumber() const;
    uint64_t EndOfFrameNumber() const;
    double Time() const;
    double UnscaledTime() const;

private:
    struct Task {
        Routine::Coro top;
        Routine::Coro leaf; // the innermost routine, the one that waits
        const Component* owner = nullptr;
        uint32_t generation = 1;
        bool alive = false;
        bool resuming = false;
        bool stopRequested = false;
    };
    enum class Phase { Idle, BeforeEndOfFrame, EndOfFrame };
    friend struct Routine::Awaiter;
    friend struct Routine::FinalAwaiter;
    void Resume(uint32_t index);
    void Finish(uint32_t index);
    bool Ready(const Routine::promise_type& p) const;

    const FrameClock* clock_;
    std::vector<Task> tasks_;
    std::vector<uint32_t> free_;
    size_t running_ = 0;
    Phase phase_ = Phase::Idle;
};

} // namespace Goldrift
