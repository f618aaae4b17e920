/*
 * Checks that handles to objects and components turn empty when their target goes, and when that
 * happens. Each test keeps a handle, destroys the target at once, at the end of the frame or after
 * a delay, and then runs frames by hand to see on which one the handle fails. Handles are the only
 * way to ask afterwards, since a plain reference dangles once the target is gone. Tests with a
 * journal also pin which callbacks ran on the way out.
 */
#include <gtest/gtest.h>

#include "support/SceneTestSupport.h"

using namespace Goldrift;
using namespace SceneTest;

namespace {

// Has no tie to the component classes, so a handle to it shows that code can hold a component by
// an interface alone.
class ITarget {
public:
    virtual ~ITarget() = default;
    virtual int Value() const = 0;
};

class Target : public ComponentT<Target>, public ITarget {
public:
    int value = 7;
    int Value() const override { return value; }
};

} // namespace

TEST(Handles, ObjectHandleHoldsUntilTheEndOfTheFrameAfterDestroy) {
    HeadlessEngine engine;
    auto& o = engine.CreateObject("o");
    ObjectHandle h = o.Handle();
    ObjectHandle copy = h;
    EXPECT_TRUE(h);
    EXPECT_EQ(h.Get(), &o);
    engine.Destroy(o);
    EXPECT_TRUE(h) << "destroy waits for the end of the frame";
    EXPECT_TRUE(o.IsDestroying());
    engine.RunFrames(1);
    EXPECT_FALSE(h);
    EXPECT_FALSE(copy);
    EXPECT_EQ(h.Get(), nullptr);
    EXPECT_TRUE(h == nullptr);
}

TEST(Handles, ComponentHandlesFailWithTheComponentOrItsObject) {
    HeadlessEngine engine;
    auto& o = engine.CreateObject("o");
    auto& t = o.AddComponent<Target>();
    Handle<Target> byClass = &t;
    // The pointer names the second base of Target, whose address normally differs from the
    // component's own; the handle must still notice when the component goes.
    Handle<ITarget> byInterface = static_cast<ITarget*>(&t);
    Handle<ITarget> converted = byClass;
    ASSERT_TRUE(byInterface);
    EXPECT_EQ(byInterface->Value(), 7);
    EXPECT_EQ(converted.Get(), static_cast<ITarget*>(&t));

    engine.DestroyImmediate(t);
    EXPECT_FALSE(byClass);
    EXPECT_FALSE(byInterface);
    EXPECT_EQ(o.GetComponent<Target>(), nullptr);

    // This time the object is destroyed and not the component, which must empty the component's
    // handle just the same.
    auto& t2 = o.AddComponent<Target>();
    Handle<Target> second = &t2;
    engine.DestroyImmediate(o);
    EXPECT_FALSE(second);
}

TEST(Handles, AReusedSlotDoesNotReviveOldHandles) {
    HeadlessEngine engine;
    std::vector<ObjectHandle> old;
    // As many objects are made again as were destroyed, so freed slots can be taken up by new
    // ones; an old handle must not then lead to a newcomer.
    for (int i = 0; i < 20; ++i) old.push_back(engine.CreateObject("old").Handle());
    for (auto& h : old) engine.DestroyImmediate(h.Get());
    std::vector<ObjectHandle> fresh;
    for (int i = 0; i < 20; ++i) fresh.push_back(engine.CreateObject("new").Handle());
    for (auto& h : old) EXPECT_FALSE(h);
    for (auto& h : fresh) EXPECT_EQ(h->name, "new");
    EXPECT_EQ(engine.ObjectCount(), 20u);
}

TEST(Handles, EmptyHandlesNameNothing) {
    ObjectHandle none;
    Handle<Target> noComponent = nullptr;
    EXPECT_FALSE(none);
    EXPECT_FALSE(noComponent);
    EXPECT_EQ(none.Get(), nullptr);
    EXPECT_TRUE(none == ObjectHandle{});
}

TEST(Destroy, DelayedDestroyHappensAtTheEndOfTheFrameThatReachesTheDelay) {
    HeadlessEngine engine;
    auto& o = engine.CreateObject("o");
    ObjectHandle h = o.Handle();
    engine.Destroy(o, 0.5f);
    // 29 frames make 0.483 s, short of the 0.5 s delay.
    engine.RunFrames(29);
    EXPECT_TRUE(h);
    engine.RunFrames(1); // 30 frames of 1/60 s
    EXPECT_FALSE(h);
}

TEST(Destroy, DelaysRunOnGameTime) {
    HeadlessEngine engine;
    auto& o = engine.CreateObject("o");
    ObjectHandle h = o.Handle();
    engine.Destroy(o, 1.0f);
    engine.Clock().timeScale = 0.5f;
    // 1.5 s at half speed is 0.75 s of game time, short of the delay of 1; the next 0.5 s brings
    // it to 1.0.
    engine.RunSeconds(1.5);
    EXPECT_TRUE(h);
    engine.RunSeconds(0.5);
    EXPECT_FALSE(h);
}

TEST(Destroy, AComponentAloneCanBeDestroyedAtTheEndOfTheFrameOrLater) {
    // Declared before the engine so that it is destroyed after it; teardown can still write to it.
    Journal j;
    HeadlessEngine engine;
    auto& o = engine.CreateObject("o");
    auto& r = o.AddComponent<Recorder>("r", &j);
    Handle<Recorder> hr = &r;
    auto& t = o.AddComponent<Target>();
    Handle<Target> ht = &t;
    engine.Destroy(r);
    engine.Destroy(t, 0.1f);
    EXPECT_TRUE(hr);
    engine.RunFrames(1);
    EXPECT_FALSE(hr);
    EXPECT_TRUE(ht);
    EXPECT_EQ(j.back(), "r.OnDestroy");
    engine.RunSeconds(0.1);
    EXPECT_FALSE(ht);
    EXPECT_TRUE(o.Handle()) << "the object stays";
    // The list is empty although the object still has its transform, which is not counted as a
    // component.
    EXPECT_TRUE(o.Components().empty());
}

TEST(Destroy, DestroysAskedForInOnDestroyHappenInTheSameFlush) {
    HeadlessEngine engine;
    auto& a = engine.CreateObject("a");
    auto& b = engine.CreateObject("b");
    ObjectHandle hb = b.Handle();
    // The request for b arrives while a is already being destroyed, and the single frame below
    // must deal with both.
    a.AddComponent<Recorder>("a", nullptr).onDestroy = [&](Recorder& self) { self.engine().Destroy(hb.Get()); };
    engine.Destroy(a);
    engine.RunFrames(1);
    EXPECT_FALSE(hb);
}

TEST(Destroy, DestroyImmediateFromAnotherComponentsUpdateSkipsTheRestOfTheFrame) {
    Journal j;
    HeadlessEngine engine;
    // Made before the victim because the test relies on the killer's Update coming first;
    // otherwise v.Update would be in the journal.
    auto& killer = engine.CreateObject("k").AddComponent<Recorder>("k", nullptr);
    auto& victim = engine.CreateObject("v");
    victim.AddComponent<Recorder>("v", &j);
    ObjectHandle hv = victim.Handle();
    engine.RunFrames(1);
    j.clear();
    killer.onUpdate = [&](Recorder& self) { self.engine().DestroyImmediate(hv.Get()); };
    // In the second frame the handle gives null, so the exact journal also shows that destroying
    // null adds nothing.
    engine.RunFrames(2);
    EXPECT_EQ(j, (std::vector<std::string>{"v.OnDisable", "v.OnDestroy"}));
}
