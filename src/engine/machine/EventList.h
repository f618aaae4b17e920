#pragma once
// A list of argument-free handlers that scene data binds to a game event (a winning
// pattern's LineEvent, a scatter pay's WinEvent, a product's PurchaseEvent, ...). It is
// held through std::shared_ptr so that several records can share one list: a wild variant
// of a pay line raises the very list of its base line.
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Zorvan {

class EventList {
public:
    using Handler = std::function<void()>;
    using ListenerId = std::size_t;

    // `hook` is the name of the scene hook the data file binds to this list ("" for none);
    // the scene resolves it to a listener when it wires the machine up.
    explicit EventList(std::string hook = {}) : hook_(std::move(hook)) {}

    // Adds a handler; the id removes that handler again. Empty handlers are ignored (id 0).
    ListenerId AddListener(Handler handler) {
        if (!handler) return 0;
        listeners_.push_back({++lastId_, std::move(handler)});
        return lastId_;
    }
    // Removes the handler added under `id`; unknown ids do nothing.
    void RemoveListener(ListenerId id) {
        std::erase_if(listeners_, [id](const Entry& e) { return e.id == id; });
    }
    void RemoveAllListeners() { listeners_.clear(); }

    // Calls every handler in the order added. Works on a snapshot, so a handler may add or
    // remove handlers (or clear the list) without disturbing this call.
    void Invoke() const {
        if (listeners_.empty()) return;
        auto snapshot = listeners_;
        for (const auto& e : snapshot) e.handler();
    }

    std::size_t ListenerCount() const { return listeners_.size(); }
    bool Empty() const { return listeners_.empty(); }
    const std::string& Hook() const { return hook_; }

private:
    struct Entry {
        ListenerId id;
        Handler handler;
    };
    std::string hook_;
    std::vector<Entry> listeners_;
    ListenerId lastId_ = 0;
};

using EventListPtr = std::shared_ptr<EventList>;

} // namespace Zorvan
