// Step sequences, alone with hand-held continuations and together with real tweens.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Engine.h"
#include "platform/headless/HeadlessEngine.h"
#include "tween/SimpleTween.h"
#include "tween/TweenSeq.h"

using namespace Zorvan;

namespace {

using Log = std::vector<std::string>;

// A step that logs its start and calls its continuation at once.
TweenStep Immediate(Log& log, std::string name) {
    // The name is captured by value because the parameter is gone by the time the step runs. The
    // log is captured by reference, so it must outlive each run of the step.
    return [&log, name](Continuation next) {
        log.push_back(name);
        // Calling the continuation from inside the step means whatever follows runs before this
        // call returns. A chain of such steps therefore finishes within Start.
        next();
    };
}

// A step that logs its start and leaves its continuation in `held` for the test to call.
TweenStep Held(Log& log, std::string name, Continuation& held) {
    return [&log, &held, name](Continuation next) {
        log.push_back(name);
        // Each run of the step stores its own continuation here, so in a cycle `held` belongs to
        // the latest pass.
        held = std::move(next);
    };
}

TEST(TweenSeq, EmptySequenceCompletesInsideStart) {
    TweenSeq seq;
    int done = 0;
    // The callback has to be set before Start, since an empty sequence reports completion during
    // that call and there is no later moment to catch it.
    seq.OnComplete([&] { ++done; });
    seq.Start();
    EXPECT_TRUE(seq.IsComplete());
    EXPECT_EQ(done, 1);
}

TEST(TweenSeq, ImmediateStepsRunInOrderInsideStart) {
    Log log;
    TweenSeq seq;
    for (const char* n : {"0", "1", "2"}) seq.Add(Immediate(log, n));
    seq.OnComplete([&] { log.push_back("done"); });
    seq.Start();
    EXPECT_EQ(log, (Log{"0", "1", "2", "done"}));
    EXPECT_TRUE(seq.IsComplete());
}

TEST(TweenSeq, ANextStepWaitsForTheContinuation) {
    Log log;
    Continuation held;
    TweenSeq seq;
    seq.Add(Held(log, "0", held));
    seq.Add(Immediate(log, "1"));
    seq.OnComplete([&] { log.push_back("done"); });
    seq.Start();
    EXPECT_EQ(log, (Log{"0"}));
    EXPECT_FALSE(seq.IsComplete());
    // One call releases everything after the held step: "1" runs and the completion callback fires
    // before this returns.
    held();
    EXPECT_EQ(log, (Log{"0", "1", "done"}));
}

TEST(TweenSeq, BreakInAMiddleStepStopsTheRest) {
    Log log;
    Continuation held;
    TweenSeq seq;
    seq.Add(Immediate(log, "0"));
    seq.Add(Held(log, "1", held));
    seq.Add(Immediate(log, "2"));
    seq.OnComplete([&] { log.push_back("done"); });
    seq.Start();
    // Step "1" is still waiting and "2" has not started. Breaking here marks the sequence complete
    // at once, but the completion callback is not called, now or when the held step ends.
    seq.Break();
    EXPECT_TRUE(seq.IsComplete());
    held(); // the step's work finishes later: nothing follows
    EXPECT_EQ(log, (Log{"0", "1"}));
}

TEST(TweenSeq, BreakDuringTheLastStepStillCompletesWhenItFinishes) {
    Log log;
    Continuation held;
    TweenSeq seq;
    seq.Add(Immediate(log, "0"));
    seq.Add(Held(log, "1", held));
    seq.OnComplete([&] { log.push_back("done"); });
    seq.Start();
    // With no step left to cancel, Break does not suppress the callback: "done" is still logged
    // once the held step continues. Compare the middle-step case above, where it is not.
    seq.Break();
    held();
    EXPECT_EQ(log, (Log{"0", "1", "done"}));
    EXPECT_TRUE(seq.IsComplete());
}

TEST(TweenSeq, AStepMayBreakOrClearItsOwnSequenceWhileItRuns) {
    Log log;
    TweenSeq seq;
    seq.Add([&](Continuation next) {
        // The captured references are used again after this call, so the sequence must run the
        // step from something other than the stored copy that Clear destroys. Calling the
        // continuation afterwards must also be harmless.
        seq.Clear(); // destroys this step's stored copy while it runs
        log.push_back("0");
        next();
    });
    seq.Add(Immediate(log, "1"));
    seq.Start();
    EXPECT_EQ(log, (Log{"0"})); // the removed step is not run
    // The sequence is empty after Clear, so this is its only step and the second Start runs it
    // alone. It never calls its continuation.
    seq.Add([&](Continuation) {
        seq.Break();
        log.push_back("broke");
    });
    seq.Start();
    EXPECT_EQ(log, (Log{"0", "broke"}));
}

TEST(TweenSeq, RemoveTakesOutOneStep) {
    Log log;
    TweenSeq seq;
    seq.Add(Immediate(log, "0"));
    // Add returns a handle for Remove. It must keep meaning this one step: if it were a plain
    // position, the second Remove(1) below would take out "2" and leave a count of 1.
    int middle = seq.Add(Immediate(log, "1"));
    seq.Add(Immediate(log, "2"));
    seq.Remove(middle);
    seq.Remove(middle); // already gone
    EXPECT_EQ(seq.Count(), 2u);
    seq.Start();
    EXPECT_EQ(log, (Log{"0", "2"}));
}

TEST(TweenSeq, CycleRepeatsWithACompletionPerPassUntilBroken) {
    Log log;
    Continuation held;
    TweenSeq seq;
    seq.Add(Immediate(log, "a"));
    seq.Add(Held(log, "b", held));
    seq.OnComplete([&] { log.push_back("pass"); });
    // The first pass stops at the held step with "a", "b" logged. Each held() then adds "pass",
    // "a", "b", so two calls give 2 + 3 + 3 = 8 entries, and the call after Break adds the ninth.
    seq.StartCycle();
    held();
    held();
    EXPECT_EQ(log, (Log{"a", "b", "pass", "a", "b", "pass", "a", "b"}));
    seq.Break();
    held(); // the last step of a broken cycle completes once more and stops
    EXPECT_EQ(log.back(), "pass");
    EXPECT_EQ(log.size(), 9u);
}

TEST(TweenSeq, KeepsRunningAfterItsOwnerDropsIt) {
    Goldrift::HeadlessEngine engine;
    SimpleTween::Create(engine);
    Log log;
    {
        // The sequence object is destroyed before a single frame has run, so both tweens finish
        // without it. The engine and the log stay in the outer scope because the callbacks still
        // use them.
        TweenSeq seq;
        for (const char* n : {"first", "second"}) {
            std::string name = n;
            seq.Add([&log, &engine, name](Continuation next) {
                SimpleTween::Value(engine, 0.0f, 1.0f, 0.5f).AddCompleteCallBack([&log, name, next] {
                    // The continuation is copied into the tween's callback, as the step itself
                    // returns long before the tween ends.
                    log.push_back(name);
                    next();
                });
            });
        }
        seq.OnComplete([&] { log.push_back("done"); });
        seq.Start();
    }
    // Two tweens of 0.5 s, one after the other, take 1 s, which is exactly these 4 frames of 0.25
    // s.
    engine.RunFrames(4, 0.25f);
    EXPECT_EQ(log, (Log{"first", "second", "done"}));
}

TEST(ParallelTween, CompletesAfterTheLastContinuationInAnyOrder) {
    for (bool reversed : {false, true}) {
        Log log;
        Continuation a, b;
        ParallelTween par;
        par.Add(Held(log, "a", a));
        par.Add(Held(log, "b", b));
        int done = 0;
        // Start runs both steps straight away, without waiting for the first continuation as a
        // sequence would.
        par.Start([&] { ++done; });
        EXPECT_EQ(log, (Log{"a", "b"}));
        (reversed ? b : a)();
        EXPECT_EQ(done, 0);
        (reversed ? a : b)();
        EXPECT_EQ(done, 1);
    }
}

TEST(ParallelTween, WithoutStepsNeverCompletes) {
    ParallelTween par;
    int done = 0;
    // An empty sequence completes inside Start, but an empty parallel group does not complete at
    // all, so code that waits for it would wait forever.
    par.Start([&] { ++done; });
    EXPECT_EQ(done, 0);
}

TEST(ParallelTween, ImmediateStepsCompleteInsideStart) {
    Log log;
    ParallelTween par;
    par.Add(Immediate(log, "a"));
    par.Add(Immediate(log, "b"));
    // Step "a" continues before "b" has started. The group must already be counting both steps by
    // then, or "done" would be logged between them.
    par.Start([&] { log.push_back("done"); });
    EXPECT_EQ(log, (Log{"a", "b", "done"}));
}

TEST(ParallelTween, ReelsOfDifferentLengthsStopBeforeTheGroupContinues) {
    Goldrift::HeadlessEngine engine;
    SimpleTween::Create(engine);
    Log log;
    ParallelTween par;
    // The longest comes first, so the order in the log can only come from the durations and not
    // from the order of adding.
    for (float t : {0.75f, 0.25f, 0.5f}) {
        par.Add([&log, &engine, t](Continuation next) {
            SimpleTween::Value(engine, 0.0f, 1.0f, t).AddCompleteCallBack([&log, t, next] {
                // These durations are exact in binary, so the cast gives 75, 25 and 50 without
                // losing one to truncation.
                log.push_back(std::to_string(static_cast<int>(t * 100)));
                next();
            });
        });
    }
    par.Start([&] { log.push_back("all stopped"); });
    engine.RunFrames(5, 0.25f);
    EXPECT_EQ(log, (Log{"25", "50", "75", "all stopped"}));
}

TEST(TweenSeqGruop, RunsSequencesOneAfterAnotherThenCompletes) {
    Log log;
    Continuation held;
    TweenSeq first, second;
    first.Add(Held(log, "first", held));
    // The group puts its own completion callback on the sequences it runs, so this one is lost and
    // "replaced" must not appear in the log.
    first.OnComplete([&] { log.push_back("replaced"); });
    second.Add(Immediate(log, "second"));
    TweenSeqGruop group;
    group.Add(first);
    group.Add(second);
    group.OnComplete([&] { log.push_back("group done"); });
    group.Start();
    EXPECT_EQ(log, (Log{"first"}));
    held();
    EXPECT_EQ(log, (Log{"first", "second", "group done"}));
    // The test's own objects report completion, so the group ran these sequences and not
    // independent copies of them.
    EXPECT_TRUE(first.IsComplete());
    EXPECT_TRUE(second.IsComplete());
}

TEST(TweenSeqGruop, EmptyGroupDoesNothing) {
    TweenSeqGruop group;
    int done = 0;
    group.OnComplete([&] { ++done; });
    // Like an empty ParallelTween and unlike an empty TweenSeq, an empty group never calls its
    // completion callback.
    group.Start();
    EXPECT_EQ(done, 0);
}

} // namespace
