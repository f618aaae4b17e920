#pragma once
// Calls to be made a number of frames from now: how the desktop service layers answer
// "later", as a real SDK's answers arrive on later frames.
#include <functional>
#include <utility>
#include <vector>

namespace Zorvan {

class LaterCalls {
public:
    // Runs `call` at the `frames`-th Tick from now (at the next one for 1 or less).
    void After(int frames, std::function<void()> call) { calls_.push_back({frames < 1 ? 1 : frames, std::move(call)}); }
    // One frame: runs the calls that are due, oldest first. A call may queue others; they
    // wait for a later Tick.
    void Tick() {
        std::vector<std::function<void()>> due;
        for (auto it = calls_.begin(); it != calls_.end();) {
            if (--it->frames <= 0) {
                due.push_back(std::move(it->call));
                it = calls_.erase(it);
            } else {
                ++it;
            }
        }
        for (auto& call : due) call();
    }
    bool Empty() const { return calls_.empty(); }
    void Clear() { calls_.clear(); }

private:
    struct Entry {
        int frames;
        std::function<void()> call;
    };
    std::vector<Entry> calls_;
};

} // namespace Zorvan
