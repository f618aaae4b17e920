/*
 * Pins down when coroutines started on a component resume, finish or get cancelled, by stepping a
 * headless engine frame by frame. The small routines at the top write frame numbers to a journal
 * or change flags and counters through pointers, and the tests compare these with exact
 * expectations. Since the frame count is part of most journal entries, running one frame more or
 * less before a routine starts changes the expected text.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "support/SceneTestSupport.h"

using namespace Goldrift;
using namespace SceneTest;
using V = std::vector<std::string>;

namespace {

// Writes "<tag> <frame>" at each step, so tests see when a routine resumed.
void Mark(Journal* j, const Engine& e, const std::string& tag) {
    j->push_back(tag + " " + std::to_string(e.Clock().frameCount));
}

// Notes when the coroutine frame is destroyed, whether it finished or was cancelled.
struct FrameGuard {
    // Points outside the coroutine frame, because the tests read it after that frame is gone.
    bool* destroyed;
    ~FrameGuard() { *destroyed = true; }
};

// Started after frame 1 with frames = 2, this writes "begin 1", "tick 2" and "tick 3", then ends
// within frame 3.
Routine WaitFrames(Journal* j, Engine* e, int frames) {
    Mark(j, *e, "begin");
    for (int i = 0; i < frames; ++i) {
        co_await NextFrame();
        Mark(j, *e, "tick");
    }
}

Routine Seconds(Journal* j, Engine* e, float s) {
    co_await WaitForSeconds(s);
    Mark(j, *e, "done");
}

Routine Realtime(Journal* j, Engine* e, float s) {
    co_await WaitForSecondsRealtime(s);
    Mark(j, *e, "done");
}

Routine EndOfFrame(Journal* j, Engine* e) {
    co_await WaitForEndOfFrame();
    Mark(j, *e, "end of frame");
    co_await WaitForEndOfFrame();
    Mark(j, *e, "end of frame");
}

Routine Until(Journal* j, Engine* e, const bool* flag) {
    // The lambda holds the pointer, not the value, so each check sees what the test has since
    // written to the flag.
    co_await WaitUntil([flag] { return *flag; });
    Mark(j, *e, "until");
    co_await WaitWhile([flag] { return *flag; });
    Mark(j, *e, "while");
}

// Never returns, so the guard can only fire through cancellation, and the counter stops at the
// number of frames it was resumed in.
Routine Forever(bool* destroyed, int* resumes) {
    FrameGuard guard{destroyed};
    for (;;) {
        co_await NextFrame();
        ++*resumes;
    }
}

Routine Child(Journal* j, Engine* e) {
    Mark(j, *e, "child begin");
    co_await NextFrame();
    co_await NextFrame();
    Mark(j, *e, "child end");
}

// Awaits one child as a temporary and one as a named variable, so both forms are covered. Each
// child takes two frames: begun at frame 0, the parent ends at frame 4.
Routine Parent(Journal* j, Engine* e, bool* destroyed) {
    FrameGuard guard{destroyed};
    Mark(j, *e, "parent begin");
    co_await Child(j, e);
    Mark(j, *e, "parent after child");
    Routine second = Child(j, e);
    co_await second;
    Mark(j, *e, "parent end");
}

Routine Failing(Engine* e) {
    // Waiting first makes the throw happen during a later resume, not inside StartRoutine.
    co_await NextFrame();
    if (e) throw std::runtime_error("routine failed");
}

Routine CatchesChild(Journal* j, Engine* e) {
    try {
        // The child's exception surfaces from this co_await, after the child has already been
        // suspended once.
        co_await Failing(e);
    } catch (const std::runtime_error& err) {
        j->push_back(err.what());
    }
}

} // namespace

TEST(Routines, RunAtOnceToTheFirstWaitAndResumeAfterUpdateInLaterFrames) {
    Journal j;
    HeadlessEngine engine;
    auto& r = engine.CreateObject("o").AddComponent<Recorder>("o", &j);
    // This frame uses up Awake, OnEnable and Start, so after the clear only per-frame calls and
    // routine entries remain.
    engine.RunFrames(1);
    j.clear();
    RoutineHandle h = r.StartRoutine(WaitFrames(&j, &engine, 2));
    EXPECT_EQ(j, (V{"begin 1"}));
    EXPECT_TRUE(h);
    engine.RunFrames(3);
    // Each tick sits between Update and LateUpdate. The routine ends in frame 3, so frame 4 shows
    // only the component's own calls.
    EXPECT_EQ(j, (V{"begin 1", "o.Update", "tick 2", "o.LateUpdate", "o.Update", "tick 3", "o.LateUpdate", "o.Update",
                    "o.LateUpdate"}));
    EXPECT_FALSE(h) << "finished";
    EXPECT_EQ(engine.Routines().RunningCount(), 0u);
}

TEST(Routines, ARoutineStartedInUpdateWaitsForTheNextFrame) {
    Journal j;
    HeadlessEngine engine;
    auto& r = engine.CreateObject("o").AddComponent<Recorder>("o", nullptr);
    // Routines resume after Update, so one started here could wrongly tick in the same frame;
    // "tick 2" proves that it does not.
    r.onUpdate = [&](Recorder& self) {
        if (self.engine().Clock().frameCount == 1) self.StartRoutine(WaitFrames(&j, &self.engine(), 1));
    };
    engine.RunFrames(2);
    EXPECT_EQ(j, (V{"begin 1", "tick 2"}));
}

TEST(Routines, WaitForSecondsFollowsScaledTimeAndRealtimeDoesNot) {
    struct Case {
        float timeScale;
        bool realtime;
        uint64_t frame; // of 1/60 s steps, for a 0.5 s wait
    };
    // At scale 1, 0.5 s is 30 steps of 1/60 s. Scale 0.5 advances 1/120 s per frame, giving 60,
    // and scale 2 advances 1/30 s, giving 15. Realtime waits take 30 frames whatever the scale,
    // even 0.
    const Case cases[] = {{1.0f, false, 30}, {0.5f, false, 60}, {2.0f, false, 15}, {0.5f, true, 30}, {0.0f, true, 30}};
    for (const Case& c : cases) {
        Journal j;
        HeadlessEngine engine;
        engine.Clock().timeScale = c.timeScale;
        auto& r = engine.CreateObject("o").AddComponent<Recorder>("o", nullptr);
        r.StartRoutine(c.realtime ? Realtime(&j, &engine, 0.5f) : Seconds(&j, &engine, 0.5f));
        // Must exceed the longest case, 60 frames.
        engine.RunFrames(70);
        EXPECT_EQ(j, (V{"done " + std::to_string(c.frame)})) << c.timeScale << (c.realtime ? " realtime" : "");
    }
    Journal j;
    HeadlessEngine engine;
    engine.Clock().timeScale = 0.0f;
    engine.CreateObject("o").AddComponent<Recorder>("o", nullptr).StartRoutine(Seconds(&j, &engine, 0.1f));
    // 100 frames are about 1.67 s of real time, far more than the 0.1 s asked for.
    engine.RunFrames(100);
    EXPECT_TRUE(j.empty()) << "game time stands still at time scale 0";
}

TEST(Routines, ZeroSecondsStillWaitsOneFrame) {
    Journal j;
    HeadlessEngine engine;
    engine.RunFrames(1);
    engine.CreateObject("o").AddComponent<Recorder>("o", nullptr).StartRoutine(Seconds(&j, &engine, 0.0f));
    EXPECT_TRUE(j.empty());
    engine.RunFrames(1);
    EXPECT_EQ(j, (V{"done 2"}));
}

TEST(Routines, EndOfFrameResumesAfterLateUpdateOfTheSameFrame) {
    Journal j;
    HeadlessEngine engine;
    auto& r = engine.CreateObject("o").AddComponent<Recorder>("o", &j);
    r.onUpdate = [&](Recorder& self) {
        if (self.engine().Clock().frameCount == 1) self.StartRoutine(EndOfFrame(&j, &self.engine()));
    };
    engine.RunFrames(2);
    // The first wait, begun in Update of frame 1, ends in that same frame. The second is asked for
    // while frame 1 is ending and must not be met by that same end, so it lands in frame 2.
    EXPECT_EQ(j, (V{"o.Awake", "o.OnEnable", "o.Start", "o.Update", "o.LateUpdate", "end of frame 1", "o.Update",
                    "o.LateUpdate", "end of frame 2"}));
}

TEST(Routines, EndOfFrameAskedBetweenFramesMeansTheEndOfTheNextFrame) {
    Journal j;
    HeadlessEngine engine;
    engine.CreateObject("o").AddComponent<Recorder>("o", nullptr).StartRoutine(EndOfFrame(&j, &engine));
    engine.RunFrames(2);
    EXPECT_EQ(j, (V{"end of frame 1", "end of frame 2"}));
}

TEST(Routines, WaitUntilAndWhileCheckOncePerFrameFromTheNextFrame) {
    Journal j;
    HeadlessEngine engine;
    bool flag = true;
    engine.CreateObject("o").AddComponent<Recorder>("o", nullptr).StartRoutine(Until(&j, &engine, &flag));
    EXPECT_TRUE(j.empty()) << "even a condition that holds already waits for the next frame";
    engine.RunFrames(1);
    EXPECT_EQ(j, (V{"until 1"}));
    // WaitWhile began in frame 1 with the flag still true, so frames 2 to 4 add nothing. Clearing
    // the flag lets it through in frame 5.
    engine.RunFrames(3);
    EXPECT_EQ(j.size(), 1u);
    flag = false;
    engine.RunFrames(1);
    EXPECT_EQ(j, (V{"until 1", "while 5"}));
}

TEST(Routines, NestedRoutinesResumeTheCallerWhenTheyEnd) {
    Journal j;
    HeadlessEngine engine;
    bool destroyed = false;
    RoutineHandle h =
        engine.CreateObject("o").AddComponent<Recorder>("o", nullptr).StartRoutine(Parent(&j, &engine, &destroyed));
    engine.RunFrames(5);
    // The parent goes on in the very frame its child ends, with no extra frame lost: frame 2 holds
    // the first child's end, the parent's step and the second child's begin.
    EXPECT_EQ(j, (V{"parent begin 0", "child begin 0", "child end 2", "parent after child 2", "child begin 2",
                    "child end 4", "parent end 4"}));
    EXPECT_FALSE(h);
    EXPECT_TRUE(destroyed);
}

TEST(Routines, CancelledWhenTheObjectIsDestroyedEvenInsideANestedWait) {
    Journal j;
    HeadlessEngine engine;
    auto& o = engine.CreateObject("o");
    auto& r = o.AddComponent<Recorder>("o", nullptr);
    bool destroyed = false;
    RoutineHandle h = r.StartRoutine(Parent(&j, &engine, &destroyed));
    engine.RunFrames(2); // the second child waits in its first NextFrame now
    engine.Destroy(o);
    EXPECT_TRUE(h) << "the object lives to the end of the frame";
    engine.RunFrames(1);
    EXPECT_FALSE(h);
    // The guard belongs to the parent, so this shows that the whole chain is torn down, not just
    // the child that was waiting. "child end 4" is therefore never written.
    EXPECT_TRUE(destroyed);
    engine.RunFrames(10);
    EXPECT_EQ(j, (V{"parent begin 0", "child begin 0", "child end 2", "parent after child 2", "child begin 2"}));
}

TEST(Routines, StopRoutineAndStopAllEndOnlyWhatTheyName) {
    HeadlessEngine engine;
    auto& a = engine.CreateObject("a").AddComponent<Recorder>("a", nullptr);
    auto& b = engine.CreateObject("b").AddComponent<Recorder>("b", nullptr);
    bool d1 = false, d2 = false, d3 = false, d4 = false;
    int n1 = 0, n2 = 0, n3 = 0, n4 = 0;
    RoutineHandle h1 = a.StartRoutine(Forever(&d1, &n1));
    RoutineHandle h2 = a.StartRoutine(Forever(&d2, &n2));
    a.StartRoutine(Forever(&d3, &n3));
    b.StartRoutine(Forever(&d4, &n4));
    engine.RunFrames(2);
    a.StopRoutine(h1);
    EXPECT_TRUE(d1);
    EXPECT_FALSE(h1);
    EXPECT_TRUE(h2);
    a.StopAllRoutines();
    EXPECT_TRUE(d2 && d3);
    EXPECT_FALSE(d4);
    engine.RunFrames(2);
    // The routines on the first component were resumed in the two frames before the stop and never
    // again; the one on the other component ran in all four.
    EXPECT_EQ(n1, 2);
    EXPECT_EQ(n2, 2);
    EXPECT_EQ(n4, 4);
    a.StopRoutine(h1); // stopping twice is harmless
    EXPECT_EQ(engine.Routines().RunningCount(), 1u);
}

TEST(Routines, DestroyingOnlyTheComponentCancelsItsRoutines) {
    HeadlessEngine engine;
    auto& o = engine.CreateObject("o");
    auto& r = o.AddComponent<Recorder>("r", nullptr);
    auto& keep = o.AddComponent<Recorder>("keep", nullptr);
    bool d1 = false, d2 = false;
    int n1 = 0, n2 = 0;
    r.StartRoutine(Forever(&d1, &n1));
    keep.StartRoutine(Forever(&d2, &n2));
    // No frame is run after this, so the cancellation has to happen inside the call itself.
    engine.DestroyImmediate(r);
    EXPECT_TRUE(d1);
    EXPECT_FALSE(d2);
}

TEST(Routines, ARoutineThatStopsItselfRunsOnToItsNextWaitOnly) {
    struct Self {
        // Takes a pointer to the handle because the handle exists only once StartRoutine returns.
        // The first wait ensures that it has been assigned before it is read.
        static Routine Run(Component* owner, RoutineHandle* me, int* after) {
            co_await NextFrame();
            owner->StopRoutine(*me);
            ++*after; // still runs: stopping takes effect at the next wait
            co_await NextFrame();
            ++*after;
        }
    };
    HeadlessEngine engine;
    auto& r = engine.CreateObject("o").AddComponent<Recorder>("o", nullptr);
    RoutineHandle me;
    int after = 0;
    me = r.StartRoutine(Self::Run(&r, &me, &after));
    engine.RunFrames(3);
    EXPECT_EQ(after, 1);
    EXPECT_FALSE(me);
}

TEST(Routines, ARoutineCanDestroyItsOwnObjectAtTheEndOfTheFrame) {
    struct Self {
        static Routine Run(Component* owner, int* steps) {
            co_await NextFrame();
            ++*steps;
            owner->engine().Destroy(owner->sceneObject());
            co_await NextFrame();
            ++*steps;
        }
    };
    HeadlessEngine engine;
    auto& o = engine.CreateObject("o");
    int steps = 0;
    // The component is added before the arguments are evaluated, so GetComponent already finds it.
    o.AddComponent<Recorder>("o", nullptr).StartRoutine(Self::Run(o.GetComponent<Recorder>(), &steps));
    ObjectHandle h = o.Handle();
    engine.RunFrames(3);
    // The destroy request comes in frame 1 and takes effect at its end, so the second step, due in
    // frame 2, never runs.
    EXPECT_EQ(steps, 1);
    EXPECT_FALSE(h);
}

TEST(Routines, ErrorsReachTheCallerOfStepOrTheAwaitingRoutine) {
    HeadlessEngine engine;
    auto& r = engine.CreateObject("o").AddComponent<Recorder>("o", nullptr);
    RoutineHandle h = r.StartRoutine(Failing(&engine));
    // Nothing awaits this routine, so its exception leaves through RunFrames. The failed frame
    // still counts, hence the frame count of 2 after the next one.
    EXPECT_THROW(engine.RunFrames(1), std::runtime_error);
    EXPECT_FALSE(h);
    engine.RunFrames(1); // the engine carries on
    EXPECT_EQ(engine.Clock().frameCount, 2u);

    Journal j;
    r.StartRoutine(CatchesChild(&j, &engine));
    engine.RunFrames(1);
    EXPECT_EQ(j, (V{"routine failed"}));
}

TEST(Routines, ADestroyedComponentStartsNothing) {
    HeadlessEngine engine;
    auto& o = engine.CreateObject("o");
    auto& r = o.AddComponent<Recorder>("o", nullptr);
    bool destroyed = false;
    int n = 0;
    r.onDestroy = [&](Recorder& self) { EXPECT_FALSE(self.StartRoutine(Forever(&destroyed, &n))); };
    engine.DestroyImmediate(o);
    // The counter rises only after a first wait, so frames must run before a zero proves that
    // nothing was started.
    engine.RunFrames(2);
    EXPECT_EQ(n, 0);
    EXPECT_EQ(engine.Routines().RunningCount(), 0u);
}
