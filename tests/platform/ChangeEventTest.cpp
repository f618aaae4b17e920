// Listener lists changed while they are being raised, and the subscriptions that hold the
// listeners: ending one removes its listener, whichever of event and subscription goes first.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/ChangeEvent.h"

namespace {

using Goldrift::ChangeEvent;
using Goldrift::Subscription;
using Goldrift::Subscriptions;

TEST(ChangeEvent, ListenersHearInTheOrderAdded) {
    ChangeEvent<int> e;
    std::vector<std::string> heard;
    const Subscription a = e.AddListener([&](int v) { heard.push_back("a" + std::to_string(v)); });
    Subscription b = e.AddListener([&](int v) { heard.push_back("b" + std::to_string(v)); });
    const Subscription c = e.AddListener([&](int v) { heard.push_back("c" + std::to_string(v)); });
    const Subscription none = e.AddListener(nullptr);
    EXPECT_FALSE(none.Active());
    e.Invoke(1);
    b.Reset();
    b.Reset(); // gone already: nothing happens
    e.Invoke(2);
    EXPECT_EQ(heard, (std::vector<std::string>{"a1", "b1", "c1", "a2", "c2"}));
    EXPECT_EQ(e.ListenerCount(), 2u);
    EXPECT_TRUE(a.Active());
    EXPECT_FALSE(b.Active());
}

TEST(ChangeEvent, ListenerMayRemoveItselfAndOthersWhileRaised) {
    ChangeEvent<> e;
    std::vector<std::string> heard;
    Subscription self, later;
    self = e.AddListener([&] {
        heard.push_back("self");
        self.Reset();
        later.Reset();
    });
    later = e.AddListener([&] { heard.push_back("later"); });
    e.Invoke();
    e.Invoke();
    EXPECT_EQ(heard, (std::vector<std::string>{"self"}));
    EXPECT_TRUE(e.Empty());
}

TEST(ChangeEvent, ListenerAddedWhileRaisedHearsTheNextChange) {
    ChangeEvent<int> e;
    std::vector<int> heard;
    Subscriptions added;
    const Subscription first = e.AddListener([&](int v) {
        heard.push_back(v);
        if (added.Count() == 0) {
            // Enough new listeners to move the list's storage while this one runs.
            for (int i = 0; i < 64; ++i) added += e.AddListener([&heard](int v) { heard.push_back(100 + v); });
        }
    });
    e.Invoke(1);
    EXPECT_EQ(heard, (std::vector<int>{1}));
    e.Invoke(2);
    EXPECT_EQ(heard.size(), 66u);
    EXPECT_EQ(heard[1], 2);
    EXPECT_EQ(heard[2], 102);
}

TEST(ChangeEvent, NestedRaiseSeesRemovalsOfTheOuterOne) {
    ChangeEvent<int> e;
    std::vector<int> heard;
    Subscription second;
    const Subscription first = e.AddListener([&](int v) {
        heard.push_back(v);
        if (v == 1) {
            second.Reset();
            e.Invoke(2);
        }
    });
    second = e.AddListener([&](int v) { heard.push_back(10 + v); });
    e.Invoke(1);
    EXPECT_EQ(heard, (std::vector<int>{1, 2}));
    e.RemoveAllListeners();
    e.Invoke(3);
    EXPECT_EQ(heard.size(), 2u);
    EXPECT_FALSE(first.Active());
}

TEST(ChangeEvent, ASubscriptionThatEndsRemovesItsListener) {
    ChangeEvent<int> e;
    std::vector<int> heard;
    {
        const Subscription scoped = e.AddListener([&](int v) { heard.push_back(v); });
        e.Invoke(1);
    }
    e.Invoke(2);
    EXPECT_EQ(heard, (std::vector<int>{1}));
    EXPECT_TRUE(e.Empty());
}

// A subscription kept after its event ended touches nothing; above all not a new event that
// took the old one's place and gave its first listener the same number.
TEST(ChangeEvent, ASubscriptionMayOutliveItsEvent) {
    std::optional<ChangeEvent<int>> e;
    e.emplace();
    Subscription stale = e->AddListener([](int) {});
    EXPECT_TRUE(stale.Active());
    e.reset();
    EXPECT_FALSE(stale.Active());

    e.emplace();
    int heard = 0;
    const Subscription fresh = e->AddListener([&](int v) { heard += v; });
    stale.Reset();
    e->Invoke(5);
    EXPECT_EQ(heard, 5);
    EXPECT_TRUE(fresh.Active());
}

TEST(ChangeEvent, AMovedSubscriptionHoldsTheListener) {
    ChangeEvent<int> e;
    std::vector<std::string> heard;
    Subscription first = e.AddListener([&](int v) { heard.push_back("first" + std::to_string(v)); });
    Subscription moved = std::move(first);
    first.Reset(); // moved from: holds nothing, removes nothing
    e.Invoke(1);
    EXPECT_FALSE(first.Active());
    EXPECT_TRUE(moved.Active());

    // A subscription given another listener lets go of the one it held.
    moved = e.AddListener([&](int v) { heard.push_back("second" + std::to_string(v)); });
    e.Invoke(2);
    EXPECT_EQ(heard, (std::vector<std::string>{"first1", "second2"}));
    EXPECT_EQ(e.ListenerCount(), 1u);
    moved = Subscription();
    EXPECT_TRUE(e.Empty());
}

// An object that stops listening in the middle of a raise (it is destroyed by what it
// hears): its listeners later in the list are not called, the running one ends safely.
TEST(ChangeEvent, SubscriptionsClearedWhileRaised) {
    ChangeEvent<int> e;
    std::vector<std::string> heard;
    std::optional<Subscriptions> object{std::in_place};
    *object += e.AddListener([&, name = std::string("a listener whose text outlives the clear")](int) {
        object.reset();
        heard.push_back(name);
    });
    *object += e.AddListener([&](int) { heard.push_back("second"); });
    const Subscription other = e.AddListener([&](int) { heard.push_back("other"); });
    e.Invoke(1);
    e.Invoke(2);
    EXPECT_EQ(heard, (std::vector<std::string>{"a listener whose text outlives the clear", "other", "other"}));
    EXPECT_EQ(e.ListenerCount(), 1u);
}

// A template copy of a component does not listen in the original's place: a copy of its
// subscriptions holds none, and ending it leaves the original's listeners in place.
TEST(ChangeEvent, ACopyOfSubscriptionsHoldsNone) {
    ChangeEvent<> e;
    int heard = 0;
    Subscriptions original;
    original += e.AddListener([&] { ++heard; });
    {
        const Subscriptions copy = original;
        EXPECT_EQ(copy.Count(), 0u);
    }
    Subscriptions assigned;
    assigned += e.AddListener([&] { heard += 100; });
    assigned = original;
    e.Invoke();
    EXPECT_EQ(heard, 1);
    EXPECT_EQ(e.ListenerCount(), 1u);
}

TEST(ChangeEvent, APermanentListenerStaysUntilAllAreRemoved) {
    ChangeEvent<int> e;
    int heard = 0;
    e.AddPermanentListener([&](int v) { heard += v; });
    e.AddPermanentListener(nullptr);
    e.Invoke(1);
    EXPECT_EQ(e.ListenerCount(), 1u);
    e.RemoveAllListeners();
    e.Invoke(10);
    EXPECT_EQ(heard, 1);
}

} // namespace
