/*
 * Runs coroutines across frames and recycles the memory of their frames. Each started coroutine
 * takes a task slot that holds the outermost coroutine and the innermost one it is awaiting; an
 * awaitable records its wait on the promise, and the two passes of a frame test that record and
 * resume the innermost. Awaited coroutines hand control to each other directly and move the slot's
 * leaf as they go. Slots are reused, so a generation number keeps an old handle from naming a
 * newer routine.
 */
#include "platform/Routine.h"

#include <array>
#include <new>

#include "platform/Clock.h"
#include "platform/FreeSlots.h"

namespace Goldrift {
namespace {

// Game time is float deltas summed into a double; a wait of 1 s over 60 steps of 1/60 s
// may fall short by a rounding error. This tolerance keeps such waits to their frame.
constexpr double kTimeTolerance = 1e-5;

// Coroutine frames are freed into per-size free lists and reused: a spin starts a few
// routines, and their frames are the same sizes every time.
class FramePool {
public:
    static constexpr std::size_t kGrain = 64;
    static constexpr std::size_t kClasses = 32; // frames up to 2 KiB are pooled

    ~FramePool() {
        for (auto& list : free_) {
            while (list) {
                Block* next = list->next;
                ::operator delete(list);
                list = next;
            }
        }
    }
    // Rounds up to whole grains: 100 bytes give (100 + 63) / 64 = 2, a 128-byte block. Size 0
    // counts as 1 because a freed block must have room for the list link.
    static std::size_t ClassOf(std::size_t size) { return size == 0 ? 1 : (size + kGrain - 1) / kGrain; }
    void* Take(std::size_t size) {
        std::size_t cls = ClassOf(size);
        if (cls < kClasses && free_[cls]) {
            Block* b = free_[cls];
            free_[cls] = b->next;
            return b;
        }
        // Allocates the full rounded size, because a freed block may next serve a larger frame of
        // the same class.
        return ::operator new(cls < kClasses ? cls * kGrain : size);
    }
    void Give(void* p, std::size_t size) {
        std::size_t cls = ClassOf(size);
        if (cls >= kClasses) {
            ::operator delete(p);
            return;
        }
        auto* b = static_cast<Block*>(p);
        b->next = free_[cls];
        free_[cls] = b;
    }

private:
    struct Block {
        Block* next;
    };
    std::array<Block*, kClasses> free_{};
};

FramePool& Pool() {
    thread_local FramePool pool;
    return pool;
}

} // namespace

void* Routine::promise_type::operator new(std::size_t size) { return Pool().Take(size); }
void Routine::promise_type::operator delete(void* block, std::size_t size) noexcept { Pool().Give(block, size); }

Routine& Routine::operator=(Routine&& other) noexcept {
    if (this != &other) {
        if (coro_) coro_.destroy();
        coro_ = other.coro_;
        other.coro_ = {};
    }
    return *this;
}

Routine::~Routine() {
    if (coro_) coro_.destroy();
}

coro::coroutine_handle<> Routine::FinalAwaiter::await_suspend(Coro done) const noexcept {
    auto& p = done.promise();
    // With nobody awaiting it, control returns to Resume, which sees the coroutine done; the frame
    // stays suspended here, so its error can still be read.
    if (!p.continuation) return coro::noop_coroutine();
    // The awaiting routine becomes the innermost one again and carries on at once.
    if (p.scheduler) p.scheduler->tasks_[p.task].leaf = p.continuation;
    return p.continuation;
}

coro::coroutine_handle<> Routine::Awaiter::await_suspend(Coro parent) const noexcept {
    auto& pp = parent.promise();
    auto& cp = child.promise();
    cp.continuation = parent;
    // The child gets the parent's scheduler and slot, so its own waits and any deeper child find
    // the same task.
    cp.scheduler = pp.scheduler;
    cp.task = pp.task;
    if (pp.scheduler) pp.scheduler->tasks_[pp.task].leaf = child;
    return child;
}

void Routine::Awaiter::await_resume() const {
    // Throws in the awaiting routine, so an error climbs one level at a time until a routine
    // catches it or Resume finds it on the outermost.
    if (child && child.promise().error) std::rethrow_exception(child.promise().error);
}

void WaitForSeconds::await_suspend(Routine::Coro coro) const {
    auto& p = coro.promise();
    p.wait = detail::WaitKind::Seconds;
    // Awaited in frame 10 this is 11, so even a wait of 0 seconds skips to the next frame.
    p.waitFrame = p.scheduler->NextFrameNumber();
    p.waitTime = p.scheduler->Time() + seconds;
}

void WaitForSecondsRealtime::await_suspend(Routine::Coro coro) const {
    auto& p = coro.promise();
    p.wait = detail::WaitKind::SecondsRealtime;
    p.waitFrame = p.scheduler->NextFrameNumber();
    p.waitTime = p.scheduler->UnscaledTime() + seconds;
}

void NextFrame::await_suspend(Routine::Coro coro) const {
    auto& p = coro.promise();
    p.wait = detail::WaitKind::NextFrame;
    p.waitFrame = p.scheduler->NextFrameNumber();
}

void WaitForEndOfFrame::await_suspend(Routine::Coro coro) const {
    auto& p = coro.promise();
    p.wait = detail::WaitKind::EndOfFrame;
    p.waitFrame = p.scheduler->EndOfFrameNumber();
}

void WaitUntil::await_suspend(Routine::Coro coro) {
    auto& p = coro.promise();
    p.wait = detail::WaitKind::Until;
    p.waitFrame = p.scheduler->NextFrameNumber();
    p.predicate = std::move(condition);
}

void WaitWhile::await_suspend(Routine::Coro coro) {
    auto& p = coro.promise();
    p.wait = detail::WaitKind::While;
    p.waitFrame = p.scheduler->NextFrameNumber();
    p.predicate = std::move(condition);
}

Routine PollUntil(float seconds, std::function<bool()> condition) {
    while (!condition()) co_await WaitForSeconds(seconds);
}

Routine PollWhile(float seconds, std::function<bool()> condition) {
    while (condition()) co_await WaitForSeconds(seconds);
}

bool RoutineHandle::Running() const { return scheduler_ && scheduler_->IsRunning(index_, generation_); }

RoutineScheduler::~RoutineScheduler() {
    for (uint32_t i = 0; i < tasks_.size(); ++i) {
        if (tasks_[i].alive) Finish(i);
    }
}

uint64_t RoutineScheduler::NextFrameNumber() const { return clock_->frameCount + 1; }

uint64_t RoutineScheduler::EndOfFrameNumber() const {
    // In frame 10 this is 10 until the end-of-frame pass begins, and 11 during that pass or
    // between frames.
    return phase_ == Phase::BeforeEndOfFrame ? clock_->frameCount : clock_->frameCount + 1;
}

double RoutineScheduler::Time() const { return clock_->time; }
double RoutineScheduler::UnscaledTime() const { return clock_->unscaledTime; }

RoutineHandle RoutineScheduler::Start(Routine routine, const Component* owner) {
    Routine::Coro coro = routine.coro_;
    if (!coro || coro.done()) return {};
    // The task owns the frame from here on; without this the parameter's destructor would destroy
    // it too.
    routine.coro_ = {};
    const uint32_t index = detail::TakeSlot(tasks_, free_);
    Task& t = tasks_[index];
    t.top = t.leaf = coro;
    t.owner = owner;
    t.alive = true;
    t.resuming = false;
    t.stopRequested = false;
    ++running_;
    auto& p = coro.promise();
    p.scheduler = this;
    p.task = index;
    // Made before the first run: a routine that finishes at once frees its slot, and the handle
    // then reads as not running. The reference t may dangle after Resume.
    RoutineHandle handle(this, index, t.generation);
    Resume(index);
    return handle;
}

bool RoutineScheduler::IsRunning(uint32_t index, uint32_t generation) const {
    // A routine told to stop counts as ended at once, though its frame lives until its next wait.
    return index < tasks_.size() && tasks_[index].alive && !tasks_[index].stopRequested &&
           tasks_[index].generation == generation;
}

void RoutineScheduler::Stop(RoutineHandle handle) {
    if (handle.scheduler_ != this || !IsRunning(handle.index_, handle.generation_)) return;
    Task& t = tasks_[handle.index_];
    // A routine that stops itself runs on to its next wait; it is ended there.
    if (t.resuming) {
        t.stopRequested = true;
    } else {
        Finish(handle.index_);
    }
}

void RoutineScheduler::StopAll(const Component* owner) {
    // Indexes and rereads the size, as Finish may run destructors that start routines and grow the
    // vector.
    for (uint32_t i = 0; i < tasks_.size(); ++i) {
        Task& t = tasks_[i];
        if (!t.alive || t.owner != owner) continue;
        if (t.resuming) {
            t.stopRequested = true;
        } else {
            Finish(i);
        }
    }
}

void RoutineScheduler::Finish(uint32_t index) {
    Task& t = tasks_[index];
    Routine::Coro top = t.top;
    t.top = t.leaf = {};
    t.owner = nullptr;
    t.alive = false;
    t.stopRequested = false;
    // Makes handles to the finished routine stale; on wrap-around it skips 0, the value an empty
    // handle carries.
    if (++t.generation == 0) t.generation = 1;
    free_.push_back(index);
    --running_;
    // Destroying the outermost frame destroys the routines it awaits as well. Locals'
    // destructors may start or stop routines; the slot is already free by then.
    top.destroy();
}

void RoutineScheduler::Resume(uint32_t index) {
    Routine::Coro leaf = tasks_[index].leaf;
    // Forgets the wait that just ended and releases what its condition captured; the awaitables
    // record a new one at the next suspension.
    leaf.promise().wait = detail::WaitKind::None;
    leaf.promise().predicate = nullptr;
    tasks_[index].resuming = true;
    leaf.resume();
    Task& t = tasks_[index]; // the vector may have grown meanwhile
    t.resuming = false;
    if (t.top.done()) {
        // Copied out first, as Finish destroys the promise that holds it; the throw comes last so
        // the slot is already free.
        std::exception_ptr error = t.top.promise().error;
        Finish(index);
        if (error) std::rethrow_exception(error);
    } else if (t.stopRequested) {
        Finish(index);
    }
}

bool RoutineScheduler::Ready(const Routine::promise_type& p) const {
    if (clock_->frameCount < p.waitFrame) return false;
    switch (p.wait) {
    case detail::WaitKind::NextFrame: return true;
    // With a deadline of 2.5, a clock at 2.499995 passes and one at 2.4999 does not.
    case detail::WaitKind::Seconds: return clock_->time + kTimeTolerance >= p.waitTime;
    case detail::WaitKind::SecondsRealtime: return clock_->unscaledTime + kTimeTolerance >= p.waitTime;
    // An empty condition ends the wait, since calling an empty std::function would throw.
    case detail::WaitKind::Until: return !p.predicate || p.predicate();
    case detail::WaitKind::While: return !p.predicate || !p.predicate();
    case detail::WaitKind::EndOfFrame:
    case detail::WaitKind::None: return false;
    }
    return false;
}

void RoutineScheduler::ResumeReady() {
    // Routines started meanwhile wait for a later frame, so a growing list is harmless.
    for (uint32_t i = 0; i < tasks_.size(); ++i) {
        if (!tasks_[i].alive || tasks_[i].resuming) continue;
        // A condition may stop its own routine: mark it busy so the frame outlives the call.
        tasks_[i].resuming = true;
        bool ready = Ready(tasks_[i].leaf.promise());
        tasks_[i].resuming = false;
        if (tasks_[i].stopRequested) {
            Finish(i);
        } else if (ready) {
            Resume(i);
        }
    }
}

void RoutineScheduler::ResumeEndOfFrame() {
    // Must come before the loop: EndOfFrameNumber reads it, and a routine started by this pass
    // into a later slot would otherwise be resumed again in the same pass.
    phase_ = Phase::EndOfFrame;
    for (uint32_t i = 0; i < tasks_.size(); ++i) {
        if (!tasks_[i].alive || tasks_[i].resuming) continue;
        const auto& p = tasks_[i].leaf.promise();
        if (p.wait == detail::WaitKind::EndOfFrame && clock_->frameCount >= p.waitFrame) Resume(i);
    }
}

} // namespace Goldrift
