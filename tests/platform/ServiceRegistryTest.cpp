// The engine's registry of components by type: one per type and engine, weakly held.
#include <gtest/gtest.h>

#include "support/SceneTestSupport.h"

using namespace Goldrift;
using namespace SceneTest;

namespace {

// Two empty components whose types alone tell them apart in the registry.
class Counter : public ComponentT<Counter> {};
class Other : public ComponentT<Other> {};

TEST(ServiceRegistry, TheFirstRegisteredStaysUntilItUnregistersReplaceTakesOver) {
    HeadlessEngine engine;
    Counter& a = engine.CreateObject("a").AddComponent<Counter>();
    Counter& b = engine.CreateObject("b").AddComponent<Counter>();
    ServiceRegistry& services = engine.Registry();
    EXPECT_EQ(engine.Service<Counter>(), nullptr);

    // Register answers whether the component now holds the place for its type, so it is true for a
    // repeated call by the holder and false for b.
    EXPECT_TRUE(services.Register(a));
    EXPECT_TRUE(services.Register(a)) << "registering the holder again";
    EXPECT_FALSE(services.Register(b));
    EXPECT_EQ(engine.Service<Counter>(), &a);
    services.Unregister(b); // not the holder: nothing
    EXPECT_EQ(engine.Service<Counter>(), &a);

    // Replace takes the place even though a still holds it. Once b unregisters, the place is
    // empty: a does not come back by itself and has to register again.
    services.Replace(b);
    EXPECT_EQ(engine.Service<Counter>(), &b);
    services.Unregister(b);
    EXPECT_EQ(engine.Service<Counter>(), nullptr);
    EXPECT_TRUE(services.Register(a));
    EXPECT_EQ(engine.Service<Counter>(), &a);
}

TEST(ServiceRegistry, TypesAreApart) {
    HeadlessEngine engine;
    Counter& counter = engine.CreateObject("a").AddComponent<Counter>();
    Other& other = engine.CreateObject("b").AddComponent<Other>();
    ASSERT_TRUE(engine.Registry().Register(counter));
    // With just a Counter registered, asking for Other must give null and not the component of the
    // wrong type.
    EXPECT_EQ(engine.Service<Other>(), nullptr);
    ASSERT_TRUE(engine.Registry().Register(other));
    engine.Registry().Unregister(counter);
    EXPECT_EQ(engine.Service<Counter>(), nullptr);
    EXPECT_EQ(engine.Service<Other>(), &other);
}

TEST(ServiceRegistry, ADestroyedServiceResolvesToNothingAndFreesItsPlace) {
    HeadlessEngine engine;
    SceneObject& first = engine.CreateObject("first");
    ASSERT_TRUE(engine.Registry().Register(first.AddComponent<Counter>()));
    engine.Destroy(first);
    EXPECT_NE(engine.Service<Counter>(), nullptr) << "until the end of the frame, like any handle";
    engine.RunFrames(1);
    EXPECT_EQ(engine.Service<Counter>(), nullptr);
    Counter& next = engine.CreateObject("next").AddComponent<Counter>();
    // The destroyed Counter was never unregistered, yet its entry does not block the next one: a
    // dead holder counts as a free place.
    EXPECT_TRUE(engine.Registry().Register(next));
    EXPECT_EQ(engine.Service<Counter>(), &next);
}

TEST(ServiceRegistry, TwoEnginesNeverSeeEachOthersServices) {
    HeadlessEngine one, two;
    Counter& inOne = one.CreateObject("a").AddComponent<Counter>();
    Counter& inTwo = two.CreateObject("a").AddComponent<Counter>();
    ASSERT_TRUE(one.Registry().Register(inOne));
    EXPECT_EQ(two.Service<Counter>(), nullptr);
    // The registry belongs to the engine, so one type can have a holder in both; a registry shared
    // between them would refuse inTwo here.
    EXPECT_TRUE(two.Registry().Register(inTwo));
    EXPECT_EQ(one.Service<Counter>(), &inOne);
    EXPECT_EQ(two.Service<Counter>(), &inTwo);
}

} // namespace
