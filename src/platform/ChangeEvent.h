#pragma once
// A list of listeners that receive a changed value (the player's Change...Event lists and
// the like), and the Subscription that keeps one listener in it. A listener may change the
// value again, add listeners or remove any listener, itself included, while the event runs:
// removed listeners are not called any more, added ones first hear the next change. Raising
// allocates nothing.
//
// A Subscription removes its listener when it is destroyed or reset, so an object that
// listens holds its subscriptions as members and needs no unsubscribing of its own. Either
// side may go first: an event that dies leaves its subscriptions empty, never dangling.
#include <cstddef>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace Goldrift {

namespace detail {
// What a subscription reaches of its event: the event's own list, kept alive by the event
// (and by a raise that is running), only watched by subscriptions.
class ListenerList {
public:
    virtual ~ListenerList() = default;
    virtual void Remove(std::size_t id) = 0;
    virtual bool Contains(std::size_t id) const = 0;
};
} // namespace detail

// One listener's place in an event. Move-only; the default one holds nothing.
class [[nodiscard]] Subscription {
public:
    Subscription() = default;
    Subscription(Subscription&& other) noexcept : list_(std::move(other.list_)), id_(std::exchange(other.id_, 0)) {}
    Subscription& operator=(Subscription&& other) noexcept {
        if (this != &other) {
            Reset();
            list_ = std::move(other.list_);
            id_ = std::exchange(other.id_, 0);
        }
        return *this;
    }
    Subscription(const Subscription&) = delete;
    Subscription& operator=(const Subscription&) = delete;
    ~Subscription() { Reset(); }

    // Removes the listener now; nothing when it, or its event, is gone already.
    void Reset() {
        if (const std::shared_ptr<detail::ListenerList> list = list_.lock()) list->Remove(id_);
        list_.reset();
        id_ = 0;
    }
    // True while the listener is in its event.
    bool Active() const {
        const std::shared_ptr<detail::ListenerList> list = list_.lock();
        return list && list->Contains(id_);
    }

private:
    template <class...> friend class ChangeEvent;
    Subscription(std::weak_ptr<detail::ListenerList> list, std::size_t id) : list_(std::move(list)), id_(id) {}

    std::weak_ptr<detail::ListenerList> list_;
    std::size_t id_ = 0;
};

// The subscriptions an object holds. A copy holds none: a template copy of a component
// does not listen in the original's place (it subscribes for itself when it starts).
class Subscriptions {
public:
    Subscriptions() = default;
    Subscriptions(const Subscriptions&) {}
    Subscriptions& operator=(const Subscriptions& other) {
        if (this != &other) Clear();
        return *this;
    }
    Subscriptions(Subscriptions&&) noexcept = default;
    Subscriptions& operator=(Subscriptions&&) noexcept = default;

    Subscriptions& operator+=(Subscription subscription) {
        held_.push_back(std::move(subscription));
        return *this;
    }
    // Removes every listener held here.
    void Clear() { held_.clear(); }
    std::size_t Count() const { return held_.size(); }

private:
    std::vector<Subscription> held_;
};

template <class... Args> class ChangeEvent {
public:
    using Handler = std::function<void(Args...)>;

    ChangeEvent() = default;
    // The listeners belong to this event: copies and moves would take them along unseen.
    ChangeEvent(const ChangeEvent&) = delete;
    ChangeEvent& operator=(const ChangeEvent&) = delete;

    // Adds a listener that stays until the subscription is reset or destroyed. An empty
    // handler is ignored (an empty subscription).
    Subscription AddListener(Handler handler) {
        const std::size_t id = Add(std::move(handler));
        return id == 0 ? Subscription() : Subscription(list_, id);
    }
    // Adds a listener that stays as long as the event does (or until RemoveAllListeners):
    // for a listener tied to the event's own object.
    void AddPermanentListener(Handler handler) { Add(std::move(handler)); }
    void RemoveAllListeners() {
        for (auto& e : list_->entries) e = {};
        if (list_->depth == 0) list_->Compact();
    }

    bool Empty() const { return ListenerCount() == 0; }
    std::size_t ListenerCount() const {
        std::size_t n = 0;
        for (const auto& e : list_->entries) n += e.handler ? 1 : 0;
        return n;
    }

    // Calls every listener in the order added.
    void Invoke(Args... args) {
        if (list_->entries.empty()) return;
        // Held here, so that the list outlives a listener that ends the event's owner.
        const std::shared_ptr<List> list = list_;
        Depth depth(*list);
        const std::size_t count = list->entries.size();
        for (std::size_t i = 0; i < count && i < list->entries.size(); ++i) {
            // Held here, so a listener that removes itself finishes its call safely.
            const std::shared_ptr<Handler> handler = list->entries[i].handler;
            if (handler) (*handler)(args...);
        }
    }

private:
    struct Entry {
        std::size_t id = 0;
        std::shared_ptr<Handler> handler;
    };
    struct List final : detail::ListenerList {
        std::vector<Entry> entries;
        std::size_t lastId = 0;
        int depth = 0; // raises running

        void Remove(std::size_t id) override {
            for (auto& e : entries)
                if (e.id == id && id != 0) e = {};
            if (depth == 0) Compact();
        }
        bool Contains(std::size_t id) const override {
            for (const auto& e : entries)
                if (e.id == id && id != 0) return true;
            return false;
        }
        void Compact() {
            std::erase_if(entries, [](const Entry& e) { return !e.handler; });
        }
    };
    struct Depth {
        explicit Depth(List& l) : list(l) { ++list.depth; }
        ~Depth() {
            if (--list.depth == 0) list.Compact();
        }
        List& list;
    };

    std::size_t Add(Handler handler) {
        if (!handler) return 0;
        list_->entries.push_back({++list_->lastId, std::make_shared<Handler>(std::move(handler))});
        return list_->lastId;
    }

    std::shared_ptr<List> list_ = std::make_shared<List>();
};

} // namespace Goldrift
