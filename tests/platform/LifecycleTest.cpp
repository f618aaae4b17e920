/*
 * Pins the order in which the engine calls a component's callbacks, from waking to destruction,
 * and which objects searches can see. Recorder components write each callback into a shared
 * journal as "name.Callback", and the tests compare it after running an exact number of frames.
 * Waking and enabling happen inside the call that causes them, Start waits for a frame, and an
 * ordinary destroy waits for the frame's end, so most tests look at the journal both before and
 * after a frame.
 */
#include <gtest/gtest.h>

#include "support/SceneTestSupport.h"

using namespace Goldrift;
using namespace SceneTest;
using V = std::vector<std::string>;

TEST(Lifecycle, AwakeAndEnableAtOnceStartBeforeFirstUpdateInTheNextFrame) {
    Journal j; // outlives the engine, whose teardown still reports
    HeadlessEngine engine;
    auto& obj = engine.CreateObject("a");
    obj.AddComponent<Recorder>("a", &j);
    // No frame has run yet: both calls came from within AddComponent.
    EXPECT_EQ(j, (V{"a.Awake", "a.OnEnable"}));
    engine.RunFrames(2);
    EXPECT_EQ(Of(j, "a"), (V{"Awake", "OnEnable", "Start", "Update", "LateUpdate", "Update", "LateUpdate"}));
}

TEST(Lifecycle, InactiveObjectsWakeWhenFirstActivated) {
    Journal j; // outlives the engine, whose teardown still reports
    HeadlessEngine engine;
    auto& parent = engine.CreateObject("p");
    // Switched off before the child exists, so that adding the component below wakes nothing.
    parent.SetActive(false);
    auto& child = engine.CreateObject("c", &parent);
    child.AddComponent<Recorder>("c", &j);
    engine.RunFrames(1);
    EXPECT_TRUE(j.empty());
    // The child's own switch stays on; only its parent keeps it from being active.
    EXPECT_TRUE(child.ActiveSelf());
    EXPECT_FALSE(child.ActiveInHierarchy());

    parent.SetActive(true);
    EXPECT_EQ(j, (V{"c.Awake", "c.OnEnable"}));
    // Switched off and on before any frame has run, so Start is still owed and must come once,
    // after the second OnEnable.
    parent.SetActive(false);
    parent.SetActive(true);
    engine.RunFrames(1);
    // Awake and Start once; enable and disable every time.
    EXPECT_EQ(Of(j, "c"), (V{"Awake", "OnEnable", "OnDisable", "OnEnable", "Start", "Update", "LateUpdate"}));
}

TEST(Lifecycle, DisabledComponentsAreNotUpdatedAndStartOnlyOnceEnabled) {
    Journal j; // outlives the engine, whose teardown still reports
    HeadlessEngine engine;
    auto& obj = engine.CreateObject("a");
    auto& r = obj.AddComponent<Recorder>("a", &j);
    // AddComponent has already woken and enabled it, hence the OnDisable; Start stays owed through
    // both frames until it is enabled again.
    r.SetEnabled(false);
    engine.RunFrames(2);
    EXPECT_EQ(Of(j, "a"), (V{"Awake", "OnEnable", "OnDisable"}));
    EXPECT_FALSE(r.IsActiveAndEnabled());

    r.SetEnabled(true);
    engine.RunFrames(1);
    EXPECT_EQ(Of(j, "a"), (V{"Awake", "OnEnable", "OnDisable", "OnEnable", "Start", "Update", "LateUpdate"}));
}

TEST(Lifecycle, ObjectsCreatedDuringAFrameStartInTheNextFrame) {
    Journal j; // outlives the engine, whose teardown still reports
    HeadlessEngine engine;
    auto& spawner = engine.CreateObject("spawner").AddComponent<Recorder>("s", nullptr);
    bool spawned = false;
    spawner.onUpdate = [&](Recorder& self) {
        // Update comes every frame, so without this guard the second frame would add another
        // "late" and spoil the journal.
        if (spawned) return;
        spawned = true;
        self.engine().CreateObject("late").AddComponent<Recorder>("late", &j);
        // Written after AddComponent returns, which shows that Awake and OnEnable ran inside that
        // call.
        j.push_back("spawned");
    };
    engine.RunFrames(1);
    // Woken at once, but no Start, Update or LateUpdate in the frame that made it.
    EXPECT_EQ(j, (V{"late.Awake", "late.OnEnable", "spawned"}));
    engine.RunFrames(1);
    EXPECT_EQ(Of(j, "late"), (V{"Awake", "OnEnable", "Start", "Update", "LateUpdate"}));
}

TEST(Lifecycle, ObjectsCreatedInStartAlsoWaitForTheNextFrame) {
    Journal j; // outlives the engine, whose teardown still reports
    HeadlessEngine engine;
    auto& first = engine.CreateObject("first").AddComponent<Recorder>("first", nullptr);
    // The second object appears while the engine is starting components; it must not be drawn into
    // the same round of starts.
    first.onStart = [&](Recorder& self) { self.engine().CreateObject("second").AddComponent<Recorder>("second", &j); };
    engine.RunFrames(1);
    EXPECT_EQ(Of(j, "second"), (V{"Awake", "OnEnable"}));
    engine.RunFrames(1);
    EXPECT_EQ(Of(j, "second"), (V{"Awake", "OnEnable", "Start", "Update", "LateUpdate"}));
}

TEST(Lifecycle, DestroyRunsDisableThenDestroyForTheWholeSubtreeAtTheEndOfTheFrame) {
    Journal j; // outlives the engine, whose teardown still reports
    HeadlessEngine engine;
    auto& parent = engine.CreateObject("p");
    parent.AddComponent<Recorder>("p", &j);
    auto& child = engine.CreateObject("c", &parent);
    child.AddComponent<Recorder>("c", &j);
    engine.RunFrames(1);
    j.clear();

    auto& killer = engine.CreateObject("k").AddComponent<Recorder>("k", nullptr);
    // No onUpdate is set yet, so this frame only gets the killer past its own Start.
    engine.RunFrames(1); // the killer starts
    killer.onUpdate = [&](Recorder& self) {
        self.engine().Destroy(parent);
        j.push_back("asked");
    };
    engine.RunFrames(1);
    // The parent still updated in the frame it was asked to go; then disable, then destroy.
    auto at = [&](const std::string& s) { return std::find(j.begin(), j.end(), s) - j.begin(); };
    EXPECT_LT(at("asked"), at("p.OnDisable"));
    EXPECT_LT(at("p.LateUpdate"), at("p.OnDisable"));
    // Read crosswise with the next line: both hold only if parent and child are disabled before
    // either gets OnDestroy. Finishing one object before the other would fail one of them.
    EXPECT_LT(at("c.OnDisable"), at("p.OnDestroy"));
    EXPECT_LT(at("p.OnDisable"), at("c.OnDestroy"));
    // The child goes along with its parent, but must not be destroyed a second time in its own
    // right.
    EXPECT_EQ(std::count(j.begin(), j.end(), "c.OnDestroy"), 1);
    EXPECT_EQ(engine.Find("p"), nullptr);
    EXPECT_EQ(engine.Find("c"), nullptr);
}

TEST(Lifecycle, OnDestroyOnlyForComponentsThatWoke) {
    Journal j; // outlives the engine, whose teardown still reports
    HeadlessEngine engine;
    auto& obj = engine.CreateObject("a");
    obj.SetActive(false);
    obj.AddComponent<Recorder>("a", &j);
    // Never active means never woken, so there is no OnDisable or OnDestroy to match an Awake.
    engine.DestroyImmediate(obj);
    EXPECT_TRUE(j.empty());
}

TEST(Lifecycle, FindSkipsInactiveObjectsAndTemplates) {
    HeadlessEngine engine;
    auto& a = engine.CreateObject("x");
    auto& b = engine.CreateObject("x");
    engine.CreateTemplate("t").AddComponent<Recorder>("t", nullptr);
    // Two objects share the name, and the one made first wins until it is switched off.
    EXPECT_EQ(engine.Find("x"), &a);
    a.SetActive(false);
    EXPECT_EQ(engine.Find("x"), &b);
    EXPECT_EQ(engine.Find("t"), nullptr);
    // Passing true lets inactive objects in, but templates stay hidden even then.
    EXPECT_EQ(engine.FindObjectOfType<Recorder>(true), nullptr);
    a.AddComponent<Recorder>("a", nullptr);
    EXPECT_EQ(engine.FindObjectOfType<Recorder>(), nullptr);
    EXPECT_NE(engine.FindObjectOfType<Recorder>(true), nullptr);
    // One, not two: the Recorder on the template is left out.
    EXPECT_EQ(engine.FindObjectsOfType<Recorder>(true).size(), 1u);
}
