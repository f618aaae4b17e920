// Listener lists changed while they are being raised.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "player/ChangeEvent.h"

namespace {

using Zorvan::ChangeEvent;

// Of the three listeners, "b" leaves between the two raises, so the second raise is heard as a2
// then c2. The order of the remaining ones is kept, and removing an id that was not handed out
// (12345) changes nothing.
TEST(ChangeEvent, ListenersHearInTheOrderAdded) {
    ChangeEvent<int> e;
    std::vector<std::string> heard;
    e.AddListener([&](int v) { heard.push_back("a" + std::to_string(v)); });
    auto id = e.AddListener([&](int v) { heard.push_back("b" + std::to_string(v)); });
    e.AddListener([&](int v) { heard.push_back("c" + std::to_string(v)); });
    // An empty function is refused: the id returned is 0 and nothing joins the list, which is why
    // the final count is 2.
    EXPECT_EQ(e.AddListener(nullptr), 0u);
    e.Invoke(1);
    e.RemoveListener(id);
    e.RemoveListener(12345);
    e.Invoke(2);
    EXPECT_EQ(heard, (std::vector<std::string>{"a1", "b1", "c1", "a2", "c2"}));
    EXPECT_EQ(e.ListenerCount(), 2u);
}

TEST(ChangeEvent, ListenerMayRemoveItselfAndOthersWhileRaised) {
    ChangeEvent<> e;
    std::vector<std::string> heard;
    // The ids are declared before the lambda because it captures them by reference; their values
    // are known only once AddListener has returned.
    ChangeEvent<>::ListenerId self = 0, later = 0;
    self = e.AddListener([&] {
        heard.push_back("self");
        e.RemoveListener(self);
        // "later" is still waiting for its turn in this raise, yet the removal counts at once, so
        // it does not hear even the first Invoke.
        e.RemoveListener(later);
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
    bool added = false;
    e.AddListener([&](int v) {
        heard.push_back(v);
        if (!added) {
            // Set before adding, so the second raise does not add another 64.
            added = true;
            // Enough new listeners to move the list's storage while this one runs.
            for (int i = 0; i < 64; ++i) e.AddListener([&heard](int v) { heard.push_back(100 + v); });
        }
    });
    e.Invoke(1);
    EXPECT_EQ(heard, (std::vector<int>{1}));
    e.Invoke(2);
    // One entry from the first raise, then 1 + 64 from the second, with the original listener
    // still ahead of the new ones.
    EXPECT_EQ(heard.size(), 66u);
    EXPECT_EQ(heard[1], 2);
    EXPECT_EQ(heard[2], 102);
}

TEST(ChangeEvent, NestedRaiseSeesRemovalsOfTheOuterOne) {
    ChangeEvent<int> e;
    std::vector<int> heard;
    ChangeEvent<int>::ListenerId second = 0;
    e.AddListener([&](int v) {
        heard.push_back(v);
        if (v == 1) {
            e.RemoveListener(second);
            // The nested raise sends 2, so the v == 1 test stops further nesting. When control
            // returns to the outer raise, the removed second listener must be skipped there too,
            // or 11 would appear in the list.
            e.Invoke(2);
        }
    });
    second = e.AddListener([&](int v) { heard.push_back(10 + v); });
    e.Invoke(1);
    EXPECT_EQ(heard, (std::vector<int>{1, 2}));
    e.RemoveAllListeners();
    e.Invoke(3);
    EXPECT_EQ(heard.size(), 2u);
}

} // namespace
