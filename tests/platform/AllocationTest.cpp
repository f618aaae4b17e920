// Counts heap allocations while a busy scene runs: once warm, a frame allocates nothing.
#include <gtest/gtest.h>

#include <memory>

#include "platform/ChangeEvent.h"
#include "platform/Log.h"
#include "platform/Prefs.h"
#include "support/CountingNew.h"
#include "support/SceneTestSupport.h"
#include "support/TempDir.h"

using testsupport::countingnew::allocations;
using testsupport::countingnew::counting;

using namespace Goldrift;

namespace {

// A reel-like component: turns a drum of tiles every frame, reads their world positions,
// asks the physics which tile is under three window points, and blinks a child.
class Spinner : public ComponentT<Spinner> {
public:
    ObjectHandle drum, blink;
    float sum = 0.0f;
    int hits = 0;
    std::vector<Collider2D*> scratch;
    void Start() override { scratch.reserve(64); }
    void Update() override {
        SceneObject* d = drum.Get();
        if (!d) return;
        d->transform().Rotate({1, 0, 0}, -3.0f);
        for (SceneObject* tile : d->Children()) sum += tile->transform().Position().y;
        for (float y : {-3.0f, 0.0f, 3.0f}) {
            if (engine().Physics().OverlapPoint({0, y})) ++hits;
        }
        engine().Physics().OverlapPointAll({0, 0}, scratch);
        if (SceneObject* b = blink.Get()) b->SetActive(!b->ActiveSelf());
    }
};

// Routines that wait in every way, over and over, with a nested routine each round.
class Waiter : public ComponentT<Waiter> {
public:
    int rounds = 0;
    bool flag = false;
    void Start() override { StartRoutine(Loop()); }
    void Update() override { flag = !flag; }
    Routine Inner() {
        co_await NextFrame();
        co_await WaitForEndOfFrame();
    }
    Routine Loop() {
        for (;;) {
            co_await WaitForSeconds(0.05f);
            co_await WaitForSecondsRealtime(0.02f);
            co_await WaitUntil([this] { return flag; });
            co_await WaitWhile([this] { return flag; });
            co_await Inner();
            ++rounds;
        }
    }
};

} // namespace

TEST(Allocation, ASteadyFrameAllocatesNothing) {
    HeadlessEngine engine;
    auto& reel = engine.CreateObject("reel");
    auto& drum = engine.CreateObject("drum", &reel);
    drum.transform().SetLocalPosition({0, 0, 12});
    for (int i = 0; i < 30; ++i) {
        auto& tile = engine.CreateObject("tile", &drum);
        float a = glm::radians(12.0f * static_cast<float>(i));
        tile.transform().SetLocalPosition({0, 12 * std::sin(a), -12 * std::cos(a)});
        tile.transform().SetLocalEulerAngles({12.0f * static_cast<float>(i), 0, 0});
        tile.AddComponent<BoxCollider2D>(glm::vec2(3, 2.4f));
    }
    auto& blink = engine.CreateObject("blink", &reel);
    blink.AddComponent<BoxCollider2D>();
    blink.AddComponent<SceneTest::Recorder>("b", nullptr);
    auto& spinner = reel.AddComponent<Spinner>();
    spinner.drum = drum.Handle();
    spinner.blink = blink.Handle();
    for (int i = 0; i < 20; ++i) engine.CreateObject("waiter").AddComponent<Waiter>();
    auto& timed = engine.CreateObject("timed");
    engine.Destroy(timed, 100.0f);

    engine.RunFrames(120); // warm up: lists, pools and caches reach their size
    allocations = 0;
    counting = true;
    engine.RunFrames(600);
    counting = false;
    EXPECT_EQ(allocations, 0u);
    // The counter itself works.
    counting = true;
    auto probe = std::make_unique<int>(1);
    counting = false;
    EXPECT_EQ(allocations, 1u);
    EXPECT_GT(spinner.hits, 0);
    EXPECT_GT(engine.FindObjectOfType<Waiter>()->rounds, 20);
}

TEST(Allocation, NeedingAPresentPartAllocatesNothing) {
    int part = 0;
    allocations = 0;
    counting = true;
    int* got = Need(&part, "Allocation.part");
    counting = false;
    EXPECT_EQ(got, &part);
    EXPECT_EQ(allocations, 0u);
}

// Raising a change event allocates nothing, also when a listener ends another's subscription
// and its own during the raise, and ending a subscription outside one allocates nothing.
TEST(Allocation, RaisingAChangeEventAllocatesNothing) {
    ChangeEvent<int> event;
    int heard = 0;
    Subscription first, second, third;
    first = event.AddListener([&](int v) {
        heard += v;
        if (v == 3) {
            second.Reset();
            first.Reset();
        }
    });
    second = event.AddListener([&](int v) { heard += 10 * v; });
    third = event.AddListener([&](int v) { heard += 100 * v; });
    allocations = 0;
    counting = true;
    event.Invoke(1);
    event.Invoke(2);
    event.Invoke(3);
    event.Invoke(4);
    third.Reset();
    counting = false;
    EXPECT_EQ(allocations, 0u);
    EXPECT_EQ(heard, 111 + 222 + 303 + 400);
    EXPECT_TRUE(event.Empty());
}

// A payment is one durable step of the real SQLite store (coins, level progress, the spin's
// progress): once the store has written those keys, a step of them allocates nothing, and a
// step that could not commit still leaves every key of it to be written again.
TEST(Allocation, ADurableStepOfKnownKeysAllocatesNothingOnceWarm) {
    testsupport::TempDir dir;
    std::unique_ptr<IPrefs> prefs = OpenSqlitePrefs(dir.File("prefs.db"));
    auto pay = [&](int coins) {
        return prefs->Atomically([&] {
            prefs->SetInt("zv_coins", coins);
            prefs->SetFloat("zv_level_progress", float(coins) / 100.0f);
            prefs->SetInt("zv_slot_pending_paid", coins % 7);
        });
    };
    ASSERT_TRUE(pay(1));
    ASSERT_TRUE(pay(2));
    allocations = 0;
    counting = true;
    bool stored = true;
    for (int i = 0; i < 20; ++i) stored = pay(100 + i) && stored;
    counting = false;
    EXPECT_TRUE(stored);
    EXPECT_EQ(allocations, 0u);
    prefs.reset();
    std::unique_ptr<IPrefs> reopened = OpenSqlitePrefs(dir.File("prefs.db"));
    EXPECT_EQ(reopened->GetInt("zv_coins"), 119);
    EXPECT_EQ(reopened->GetInt("zv_slot_pending_paid"), 119 % 7);
}
