#pragma once
// A list of listeners that receive a changed value (the player's Change...Event lists and
// the like). A listener may change the value again, add listeners or remove any listener,
// itself included, while the event runs: removed listeners are not called any more, added
// ones first hear the next change. Raising allocates nothing.
#include <cstddef>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace Zorvan {

template <class... Args> class ChangeEvent {
public:
    using Handler = std::function<void(Args...)>;
    using ListenerId = std::size_t;

    // Adds a listener; the id removes it again. An empty handler is ignored (id 0).
    ListenerId AddListener(Handler handler) {
        if (!handler) return 0;
        entries_.push_back({++lastId_, std::make_shared<Handler>(std::move(handler))});
        return lastId_;
    }
    // Removes the listener added under `id`; unknown ids do nothing.
    void RemoveListener(ListenerId id) {
        for (auto& e : entries_)
            if (e.id == id && id != 0) e = {};
        if (depth_ == 0) Compact();
    }
    void RemoveAllListeners() {
        for (auto& e : entries_) e = {};
        if (depth_ == 0) Compact();
    }

    bool Empty() const { return ListenerCount() == 0; }
    std::size_t ListenerCount() const {
        std::size_t n = 0;
        for (const auto& e : entries_) n += e.handler ? 1 : 0;
        return n;
    }

    // Calls every listener in the order added.
    void Invoke(Args... args) {
        if (entries_.empty()) return;
        Depth depth(*this);
        const std::size_t count = entries_.size();
        for (std::size_t i = 0; i < count && i < entries_.size(); ++i) {
            // Held here, so a listener that removes itself finishes its call safely.
            std::shared_ptr<Handler> handler = entries_[i].handler;
            if (handler) (*handler)(args...);
        }
    }

private:
    struct Entry {
        ListenerId id = 0;
        std::shared_ptr<Handler> handler;
    };
    struct Depth {
        explicit Depth(ChangeEvent& e) : event(e) { ++event.depth_; }
        ~Depth() {
            if (--event.depth_ == 0) event.Compact();
        }
        ChangeEvent& event;
    };
    void Compact() {
        std::erase_if(entries_, [](const Entry& e) { return !e.handler; });
    }

    std::vector<Entry> entries_;
    ListenerId lastId_ = 0;
    int depth_ = 0;
};

} // namespace Zorvan
