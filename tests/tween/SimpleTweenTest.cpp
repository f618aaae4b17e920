// The tween host on the headless engine, stepped with a fixed frame time.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/headless/HeadlessEngine.h"
#include "tween/SimpleTween.h"

using namespace Zorvan;
using CC = SimpleTween::CancelCondition;

namespace {

// Checks the tween host by running real frames on a headless engine and comparing what the
// callbacks received with values worked out by hand. A test starts a tween through the static
// calls of SimpleTween, chains its settings, and advances time with Step; callbacks write into
// local variables or into the shared list of events, which the test then reads. Starting or
// cancelling a tween delivers nothing by itself, so a result can be checked only after a step. The
// tests on this fixture begin with a host already made, while those under TweenHostLifetime build
// their own engines in order to see the host appear, or stay absent.
class TweenHost : public ::testing::Test {
protected:
    // The host is created before each test body, so counts of the pool and of running tweens start
    // from an empty pool, and the pointer can be read even before the first tween.
    TweenHost() {
        SimpleTween::Create(engine); // a fresh host: ids start again at 1
        host = SimpleTween::Instance(engine);
    }
    // The default frame of a quarter second, like the other frame times used here, is an exact
    // binary fraction. Sums of frames therefore carry no rounding error, which lets the tests
    // compare floats with plain equality.
    void Step(int frames = 1, float dt = 0.25f) { engine.RunFrames(frames, dt); }

    Goldrift::HeadlessEngine engine;
    SimpleTween* host = nullptr;
    std::vector<std::string> events;
};

// The start value 2 is not delivered: four frames of 0.25 s give 2.5, 3, 3.5 and 4. The completion
// comes in the same step as the last update, after it, and three further steps deliver nothing
// more.
TEST_F(TweenHost, FirstValueIsOneFrameInAndTheLastIsExactlyTheEndFollowedByCompletion) {
    std::vector<float> values;
    SimpleTween::Value(engine, 2.0f, 4.0f, 1.0f)
        .SetOnUpdate([&](float v) {
            values.push_back(v);
            events.push_back("update");
        })
        .AddCompleteCallBack([&] { events.push_back("complete"); });
    Step(3);
    EXPECT_EQ(values, (std::vector<float>{2.5f, 3.0f, 3.5f}));
    EXPECT_EQ(events.back(), "update");
    Step();
    EXPECT_EQ(values.back(), 4.0f);
    EXPECT_EQ(events, (std::vector<std::string>{"update", "update", "update", "update", "complete"}));
    EXPECT_EQ(host->RunningCount(), 0u);
    Step(3);
    EXPECT_EQ(values.size(), 4u);
}

// The curve turns the share of time into a share of the distance: after one frame 0.25 squared is
// 1/16, so x is 4/16 and z is -4 + 8/16 = -3.5. The y component starts and ends at 10, so it must
// stay there exactly.
TEST_F(TweenHost, ValuesFollowTheChosenCurveOnEveryVectorComponent) {
    std::vector<glm::vec3> values;
    SimpleTween::Value(engine, glm::vec3(0, 10, -4), glm::vec3(4, 10, 4), 1.0f)
        .SetEase(EaseAnim::EaseInQuad)
        .SetOnUpdate([&](glm::vec3 v) { values.push_back(v); });
    Step(2);
    ASSERT_EQ(values.size(), 2u);
    EXPECT_EQ(values[0], glm::vec3(0.25f, 10, -3.5f)); // 1/16 of the way
    EXPECT_EQ(values[1], glm::vec3(1, 10, -2));        // a quarter
}

// With no duration there is no share of time to compute, so the end value has to be delivered as
// it stands. The update and the completion still wait for a step.
TEST_F(TweenHost, ZeroDurationDeliversTheEndAndCompletesOnTheFirstStep) {
    float last = -1;
    int done = 0;
    SimpleTween::Value(engine, 0.0f, 7.0f, 0.0f).SetOnUpdate([&](float v) { last = v; }).AddCompleteCallBack([&] {
        ++done;
    });
    Step();
    EXPECT_EQ(last, 7.0f);
    EXPECT_EQ(done, 1);
}

// Four frames of 0.125 s use up the half second of delay without one update. The fifth frame is
// the first to count for the tween itself, so it delivers 0.125 and not the start value.
TEST_F(TweenHost, DelayCountsDownBeforeTheClockStarts) {
    std::vector<float> values;
    SimpleTween::Value(engine, 0.0f, 1.0f, 1.0f).SetDelay(0.5f).SetOnUpdate([&](float v) { values.push_back(v); });
    Step(4, 0.125f);
    EXPECT_TRUE(values.empty());
    Step(1, 0.125f);
    ASSERT_EQ(values.size(), 1u);
    EXPECT_EQ(values[0], 0.125f); // the overshoot of the delay is not carried over
}

// The second delay and the second update callback take the place of the first ones, while
// completions queue up in the order they were added. Calling an empty std::function throws, so the
// null and empty completions must be left out.
TEST_F(TweenHost, SettingsReplaceOrAppendAsDocumented) {
    std::function<void()> empty;
    SimpleTween::Value(engine, 0.0f, 1.0f, 0.5f)
        .SetDelay(3.0f)
        .SetDelay(0.25f) // replaces
        .SetOnUpdate([&](float) { events.push_back("first update"); })
        .SetOnUpdate([&](float) { events.push_back("second update"); })
        .AddCompleteCallBack([&] { events.push_back("a"); })
        .AddCompleteCallBack(nullptr)
        .AddCompleteCallBack(empty)
        .AddCompleteCallBack([&] { events.push_back("b"); });
    // The first frame uses up the 0.25 s delay that won; the next two cover the 0.5 s duration.
    // With the replaced delay of 3 s there would be no events yet.
    Step(3);
    EXPECT_EQ(events, (std::vector<std::string>{"second update", "second update", "a", "b"}));
}

// A cycle lasts two frames, so six frames make three cycles. The end value 1 is delivered in each
// cycle but the start value 0 is not: the frame after a completion already shows 0.5.
TEST_F(TweenHost, CycledTweenCompletesEveryCycleUntilCancelled) {
    std::vector<float> values;
    int cycles = 0;
    auto& t = SimpleTween::Value(engine, 0.0f, 1.0f, 0.5f)
                  .SetCycled()
                  .SetOnUpdate([&](float v) { values.push_back(v); })
                  .AddCompleteCallBack([&] { ++cycles; });
    int id = t.ID();
    Step(6);
    EXPECT_EQ(cycles, 3);
    EXPECT_EQ(values, (std::vector<float>{0.5f, 1, 0.5f, 1, 0.5f, 1}));
    SimpleTween::Cancel(engine, id, false);
    Step(3);
    EXPECT_EQ(values.size(), 6u);
    EXPECT_EQ(cycles, 3);
    EXPECT_EQ(host->RunningCount(), 0u);
}

// The duration of 10 s is far longer than the five frames run, so the single completion can only
// come from the cancel. The update count stays at 1 because the cancelled tween's next step
// completes it without delivering a value.
TEST_F(TweenHost, CancelWithCompletionCompletesOnceAtTheNextStepWithoutAnotherUpdate) {
    int updates = 0, done = 0;
    int id = SimpleTween::Value(engine, 0.0f, 1.0f, 10.0f)
                 .SetOnUpdate([&](float) { ++updates; })
                 .AddCompleteCallBack([&] { ++done; })
                 .ID();
    Step();
    SimpleTween::Cancel(engine, id, true);
    EXPECT_EQ(done, 0); // a cancel only marks
    Step(4);
    EXPECT_EQ(updates, 1);
    EXPECT_EQ(done, 1);
}

// After one step the tween has 0.25 s left, so the step that handles the cancel is also the one in
// which its time runs out. Running out of time wins over the request not to complete.
TEST_F(TweenHost, CancelWithoutCompletionInTheFinalStepStillCompletes) {
    int done = 0;
    auto& t = SimpleTween::Value(engine, 0.0f, 1.0f, 0.5f).AddCompleteCallBack([&] { ++done; });
    Step();
    t.Cancel(false);
    Step();
    EXPECT_EQ(done, 1);
}

// The cancel asks for completion, yet a tween still waiting in its delay is dropped without one.
// The ten extra frames last 2.5 s, more than the delay and duration together, so a tween that had
// survived would have shown itself.
TEST_F(TweenHost, CancelDuringTheStartDelayNeverCompletes) {
    int done = 0;
    int id = SimpleTween::Value(engine, 0.0f, 1.0f, 0.1f).SetDelay(1.0f).AddCompleteCallBack([&] { ++done; }).ID();
    Step();
    SimpleTween::Cancel(engine, id, true);
    Step(10);
    EXPECT_EQ(done, 0);
    EXPECT_EQ(host->RunningCount(), 0u);
}

TEST_F(TweenHost, CancelConditionsChangeOnlyTheStoredValue) {
    struct Case {
        const char* name;
        std::function<void(SimpleTweenObject&)> cancel;
        float stored;
    } cases[] = {
        {"as is", [](SimpleTweenObject& t) { t.Cancel(false); }, 0.5f},
        {"end value", [](SimpleTweenObject& t) { t.Cancel(false, CC::SetEndValue); }, 2.0f},
        {"start value", [](SimpleTweenObject& t) { t.Cancel(false, CC::SetStartValue); }, 0.0f},
        {"forced value", [](SimpleTweenObject& t) { t.Cancel(false, 9.0f); }, 9.0f},
    };
    // Each case delivers 0.5 in its first step (a quarter of the way from 0 to 2), then cancels.
    // The update callback refers to a variable of this one pass of the loop, so the tween must be
    // free before the pass ends.
    for (auto& c : cases) {
        float delivered = -1;
        auto& t = SimpleTween::Value(engine, 0.0f, 2.0f, 1.0f).SetOnUpdate([&](float v) { delivered = v; });
        Step();
        c.cancel(t);
        Step();
        EXPECT_EQ(delivered, 0.5f) << c.name; // the animated property keeps the last delivery
        // The object stays in the pool after it is freed, so its stored value can still be read
        // through the reference.
        EXPECT_EQ(t.currValue, c.stored) << c.name;
        EXPECT_TRUE(t.IsFree()) << c.name;
    }
}

// An id names one use of a pooled object, not the object itself. Code that keeps an id past the
// end of its tween therefore cannot reach the tween that later occupies the same object.
TEST_F(TweenHost, IdsCountUpAndAReusedObjectIsNotHitByItsOldId) {
    auto& first = SimpleTween::Value(engine, 0.0f, 1.0f, 0.25f);
    EXPECT_EQ(first.ID(), 1);
    int oldId = first.ID();
    Step(); // completes and frees the object
    int done = 0;
    auto& reused = SimpleTween::Value(engine, 0.0f, 1.0f, 1.0f).AddCompleteCallBack([&] { ++done; });
    EXPECT_EQ(&reused, &first);
    EXPECT_EQ(reused.ID(), 2);
    SimpleTween::Cancel(engine, oldId, true);
    Step(4);
    EXPECT_EQ(done, 1); // completed normally, not cancelled early
}

TEST_F(TweenHost, AReusedObjectNeverFiresTheCallbacksOfItsCancelledPreviousUse) {
    int oldUpdates = 0, oldDone = 0, newDone = 0;
    int id = SimpleTween::Value(engine, 0.0f, 1.0f, 5.0f)
                 .SetOnUpdate([&](float) { ++oldUpdates; })
                 .AddCompleteCallBack([&] { ++oldDone; })
                 .ID();
    Step();
    SimpleTween::Cancel(engine, id, false);
    Step();
    auto& t = SimpleTween::Value(engine, 0.0f, 1.0f, 0.5f).AddCompleteCallBack([&] { ++newDone; });
    // Taking the object again must have emptied both callback slots: only the completion just
    // added is there, and no update callback, although the previous use had set one.
    EXPECT_TRUE(t.completeCallBack.size() == 1 && !t.UpdateCallBack);
    Step(4);
    EXPECT_EQ(oldUpdates, 1);
    EXPECT_EQ(oldDone, 0);
    EXPECT_EQ(newDone, 1);
    EXPECT_EQ(host->PoolSize(), 1u);
}

TEST_F(TweenHost, ATweenStartedFromACancelledTweensCompletionRunsToTheEnd) {
    // The completing object must not be handed out again while its completion runs: once
    // for a cancel that asks for completion, once for a cancel in the tween's last step.
    for (float duration : {5.0f, 0.25f}) {
        // The first step completes the original tween, whose completion starts the follow-up. The
        // two remaining steps cover the follow-up's 0.5 s, so it reaches 3 only if ending the
        // first tween does not also free or reset the second.
        float followUp = -1;
        int id = SimpleTween::Value(engine, 0.0f, 1.0f, duration)
                     .AddCompleteCallBack([&] {
                         SimpleTween::Value(engine, 0.0f, 3.0f, 0.5f).SetOnUpdate([&](float v) { followUp = v; });
                     })
                     .ID();
        SimpleTween::Cancel(engine, id, true);
        Step(3);
        EXPECT_EQ(followUp, 3.0f) << duration;
    }
}

// Both tweens last exactly one frame. If the new one were stepped in the frame that created it,
// both completions would appear after the first step.
TEST_F(TweenHost, ATweenStartedDuringAStepIsFirstSteppedInTheNextFrame) {
    std::vector<std::string> order;
    SimpleTween::Value(engine, 0.0f, 1.0f, 0.25f).AddCompleteCallBack([&] {
        order.push_back("first done");
        SimpleTween::Value(engine, 0.0f, 1.0f, 0.25f).AddCompleteCallBack([&] { order.push_back("second done"); });
    });
    Step();
    EXPECT_EQ(order, (std::vector<std::string>{"first done"}));
    Step();
    EXPECT_EQ(order, (std::vector<std::string>{"first done", "second done"}));
}

TEST_F(TweenHost, CallbacksMayReplaceThemselvesWhileTheyRun) {
    std::vector<std::string> seen;
    auto* t = &SimpleTween::Value(engine, 0.0f, 1.0f, 1.0f);
    // Setting a new update callback replaces the function that is running at that moment, so the
    // host must keep the running one alive until it returns. The replacement takes effect from the
    // next frame.
    t->SetOnUpdate([&, t](float) {
        seen.push_back("old");
        t->SetOnUpdate([&](float) { seen.push_back("new"); });
    });
    // A completion added during the completion round must not join that round. This tween is not
    // cycled, so the added one does not run here at all.
    t->AddCompleteCallBack([&, t] {
        seen.push_back("done");
        t->AddCompleteCallBack([&] { seen.push_back("late"); }); // waits for the next completion
    });
    Step(4);
    EXPECT_EQ(seen, (std::vector<std::string>{"old", "new", "new", "new", "done"}));
}

// Sixty tweens running at once need sixty objects. One is dropped per frame once they are free: 59
// after the first step, 51 after eight more, then 50, where the remaining steps change nothing.
TEST_F(TweenHost, PoolIsTrimmedByOnePerFrameDownToFifty) {
    for (int i = 0; i < 60; ++i) SimpleTween::Value(engine, 0.0f, 1.0f, 0.25f);
    EXPECT_EQ(host->PoolSize(), 60u);
    Step(); // all finish in this step; one of them is trimmed
    EXPECT_EQ(host->PoolSize(), 59u);
    Step(8);
    EXPECT_EQ(host->PoolSize(), 51u);
    Step(5);
    EXPECT_EQ(host->PoolSize(), 50u);
    // Free objects are reused first, in list order.
    auto& t = SimpleTween::Value(engine, 0.0f, 1.0f, 1.0f);
    EXPECT_EQ(host->PoolSize(), 50u);
    EXPECT_EQ(host->RunningCount(), 1u);
    EXPECT_FALSE(t.IsFree());
}

// Unlike a cancel, which only marks the tween, a removal shrinks the pool at once, without a step
// or a callback.
TEST_F(TweenHost, RemoveTakesATweenOutAtOnceEvenFromItsOwnCallback) {
    int updates = 0, done = 0;
    int a = SimpleTween::Value(engine, 0.0f, 1.0f, 1.0f).SetOnUpdate([&](float) { ++updates; }).ID();
    SimpleTween::Remove(engine, a);
    EXPECT_EQ(host->PoolSize(), 0u);

    // The id is known only when the whole chain has returned, so the callback captures the
    // variable by reference and reads it later, during the step.
    int self = 0;
    self = SimpleTween::Value(engine, 0.0f, 1.0f, 0.25f)
               .AddCompleteCallBack([&] {
                   SimpleTween::Remove(engine, self);
                   ++done;
               })
               .AddCompleteCallBack([&] { ++done; })
               .ID();
    SimpleTween::Value(engine, 0.0f, 1.0f, 1.0f);
    Step();
    EXPECT_EQ(updates, 0);
    // The second completion still runs although the first has removed the tween, so the callbacks
    // must outlive its place in the pool. The one object left is the unrelated tween started last.
    EXPECT_EQ(done, 2);
    EXPECT_EQ(host->PoolSize(), 1u);
    SimpleTween::Remove(engine, 12345); // unknown ids change nothing
    EXPECT_EQ(host->PoolSize(), 1u);
}

// The object can be given as a reference, a handle or a pointer, and a cancel finds its tweens
// whichever form and value type they were started with. No step comes before the cancel, so those
// of the first object deliver nothing.
TEST_F(TweenHost, CancelByObjectHitsEveryTweenOfThatObjectOnly) {
    int mine = 0, other = 0;
    auto& a = engine.CreateObject("a");
    auto& b = engine.CreateObject("b");
    SimpleTween::Value(a, 0.0f, 1.0f, 1.0f).SetOnUpdate([&](float) { ++mine; });
    SimpleTween::Value(a.Handle(), glm::vec3(0), glm::vec3(1), 1.0f).SetOnUpdate([&](glm::vec3) { ++mine; });
    SimpleTween::Value(&b, 0.0f, 1.0f, 1.0f).SetOnUpdate([&](float) { ++other; });
    SimpleTween::Cancel(a, false);
    SimpleTween::Cancel(nullptr, false); // no object: nothing
    Step(4);
    EXPECT_EQ(mine, 0);
    EXPECT_EQ(other, 4);
}

TEST_F(TweenHost, MoveSetsTheWorldPositionBeforeEachUpdate) {
    auto& parent = engine.CreateObject("parent");
    parent.transform().SetLocalPosition({10, 0, 0});
    auto& obj = engine.CreateObject("obj", &parent);
    std::vector<glm::vec3> seen;
    SimpleTween::Move(obj, glm::vec3(0, 0, 0), glm::vec3(4, 8, 0), 1.0f).SetOnUpdate([&](glm::vec3 v) {
        // The object has already been moved when the callback runs, so a callback may read the
        // transform and find the value it was given.
        EXPECT_EQ(obj.transform().Position(), v);
        seen.push_back(v);
    });
    Step(2);
    EXPECT_EQ(seen, (std::vector<glm::vec3>{{1, 2, 0}, {2, 4, 0}}));
    EXPECT_EQ(obj.transform().localPosition(), glm::vec3(-8, 4, 0)); // world (2, 4) under (10, 0)
}

// Two ways to lose the object are covered. One is destroyed at the end of a frame and gets that
// frame's update, two in all. The other destroys itself in its only update, which is also its
// last, and that must suppress the completion due right after it.
TEST_F(TweenHost, ATweenWhoseObjectIsDestroyedStopsWithoutAnotherCallback) {
    auto& later = engine.CreateObject("destroyed at the end of a frame");
    auto& now = engine.CreateObject("destroyed by its own update");
    int laterUpdates = 0, nowUpdates = 0, completions = 0;
    SimpleTween::Move(later, glm::vec3(0), glm::vec3(1), 1.0f)
        .SetOnUpdate([&](glm::vec3) { ++laterUpdates; })
        .AddCompleteCallBack([&] { ++completions; });
    SimpleTween::Value(now, 0.0f, 1.0f, 0.25f)
        .SetOnUpdate([&](float) {
            ++nowUpdates;
            engine.DestroyImmediate(now);
        })
        .AddCompleteCallBack([&] { ++completions; });
    Step();
    // The handle is taken while the object still exists; the reference must not be used once the
    // frame has destroyed it.
    Goldrift::ObjectHandle laterHandle = later.Handle();
    engine.Destroy(later);
    Step();                                 // still there during this frame
    SimpleTween::Cancel(laterHandle, true); // gone: matches nothing
    Step(4);
    EXPECT_EQ(laterUpdates, 2);
    EXPECT_EQ(nowUpdates, 1);
    EXPECT_EQ(completions, 0);
    EXPECT_EQ(host->RunningCount(), 0u);
}

// At half speed a frame of 0.25 s advances the tween by 0.125.
TEST_F(TweenHost, StepsWithTheScaledFrameTime) {
    std::vector<float> values;
    SimpleTween::Value(engine, 0.0f, 1.0f, 1.0f).SetOnUpdate([&](float v) { values.push_back(v); });
    engine.Clock().timeScale = 0.5f;
    Step(2);
    EXPECT_EQ(values, (std::vector<float>{0.125f, 0.25f}));
}

// The reel belongs to the first scene, so its tween ends with that scene after one update. The
// tween bound to the engine gets one update before the change and two after it, from the same
// host.
TEST_F(TweenHost, HostSurvivesSceneChangesWhileTheSceneTweensStop) {
    int sceneUpdates = 0, freeUpdates = 0;
    engine.Scenes().RegisterScene(0, "first", [&](Goldrift::Engine& e) {
        auto& o = e.CreateObject("reel");
        SimpleTween::Value(o, 0.0f, 1.0f, 10.0f).SetOnUpdate([&](float) { ++sceneUpdates; });
    });
    engine.Scenes().RegisterScene(1, "second", [](Goldrift::Engine&) {});
    engine.Scenes().LoadScene(0);
    SimpleTween::Value(engine, 0.0f, 1.0f, 10.0f).SetOnUpdate([&](float) { ++freeUpdates; });
    Step();
    engine.Scenes().LoadScene(1);
    Step(2);
    EXPECT_EQ(SimpleTween::Instance(engine), host);
    EXPECT_NE(engine.Find("SimpleTween"), nullptr);
    EXPECT_EQ(sceneUpdates, 1);
    EXPECT_EQ(freeUpdates, 3);
}

// The fixture is not used because it would already have made a host. Both engines give out id 1,
// so the later cancel of id 1 also shows that ids count only within their own engine.
TEST(TweenHostLifetime, TheHostIsMadeOnFirstUseOnTheObjectsEngineOnePerEngine) {
    Goldrift::HeadlessEngine engine, other;
    auto& obj = engine.CreateObject("obj");
    auto& elsewhere = other.CreateObject("obj");
    ASSERT_EQ(SimpleTween::Instance(engine), nullptr);
    float last = -1, otherLast = -1;
    EXPECT_EQ(SimpleTween::Value(obj, 0.0f, 2.0f, 0.5f).SetOnUpdate([&](float v) { last = v; }).ID(), 1);
    ASSERT_NE(SimpleTween::Instance(engine), nullptr);
    EXPECT_EQ(SimpleTween::Instance(other), nullptr);
    Goldrift::SceneObject* hostObject = engine.Find("SimpleTween");
    ASSERT_NE(hostObject, nullptr);
    EXPECT_EQ(hostObject->GetComponent<SimpleTween>(), SimpleTween::Instance(engine));
    SimpleTween::Create(engine); // only ever one per engine
    EXPECT_EQ(engine.FindObjectsOfType<SimpleTween>().size(), 1u);

    // The other engine's tweens have a host of their own, numbered from 1 again.
    EXPECT_EQ(SimpleTween::Value(elsewhere, 0.0f, 3.0f, 0.5f).SetOnUpdate([&](float v) { otherLast = v; }).ID(), 1);
    ASSERT_NE(SimpleTween::Instance(other), nullptr);
    EXPECT_NE(SimpleTween::Instance(other), SimpleTween::Instance(engine));
    engine.RunFrames(2, 0.25f);
    EXPECT_EQ(last, 2.0f);
    EXPECT_EQ(otherLast, -1.0f) << "stepping one engine ran the other's tween";
    SimpleTween::Cancel(engine, 1, false); // the first engine's id 1: the other's tween runs on
    other.RunFrames(2, 0.25f);
    EXPECT_EQ(otherLast, 3.0f);
}

// The returned object can still be chained like any other, but it has id 0 and belongs to no host.
// An engine created afterwards does not pick it up.
TEST(TweenHostLifetime, ATweenOfNeitherObjectNorEngineNeverRuns) {
    // Echo is a setting shared by the whole process, so it is switched off just around the
    // expected warning and then restored; the capture still receives the text.
    Goldrift::Log::SetEcho(false);
    Goldrift::Log::Capture log;
    float last = -1;
    SimpleTween::SimpleTweenObject& t =
        SimpleTween::Value({}, 0.0f, 1.0f, 0.5f).SetOnUpdate([&](float v) { last = v; });
    Goldrift::Log::SetEcho(true);
    EXPECT_TRUE(log.HasPart("never runs"));
    EXPECT_EQ(t.ID(), 0);
    Goldrift::HeadlessEngine engine;
    SimpleTween::Create(engine);
    engine.RunFrames(2, 0.25f);
    EXPECT_EQ(last, -1.0f);
    EXPECT_EQ(SimpleTween::Instance(engine)->PoolSize(), 0u);
}

// Only starting a tween or calling Create makes a host; cancelling and removing must not make one
// as a side effect.
TEST(TweenHostLifetime, CancelAndRemoveOnAnEngineWithoutHostDoNothing) {
    Goldrift::HeadlessEngine engine;
    SimpleTween::Cancel(engine, 1, true);
    SimpleTween::Remove(engine, 1);
    EXPECT_EQ(SimpleTween::Instance(engine), nullptr);
}

} // namespace
