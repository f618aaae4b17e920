#pragma once
// Chains of asynchronous steps. A step receives a continuation and calls it when its work
// (usually a tween) has finished. TweenSeq runs steps one after another, ParallelTween side
// by side, TweenSeqGruop runs whole sequences one after another.
//
// All three are handles: copies share one sequence, and a step's pending continuation keeps
// its sequence alive, so a sequence may be started and dropped by its owner.
#include <functional>
#include <memory>
#include <vector>

namespace Zorvan {

using Continuation = std::function<void()>;
using TweenStep = std::function<void(Continuation)>;

class TweenSeq {
public:
    TweenSeq();

    // Appends a step; the returned number identifies it for Remove.
    int Add(TweenStep tweenAction);
    // Removes the step Add returned `step` for; nothing when it is not there.
    void Remove(int step);
    // Removes every step.
    void Clear();
    // Sets (replaces) the completion callback.
    void OnComplete(Continuation complCallBack);
    // Runs the steps in order; an empty sequence completes at once.
    void Start();
    // Runs the steps in order again and again until Break; the completion runs after each pass.
    void StartCycle();
    // Stops: no further step starts and the sequence counts as complete. Running tweens go on.
    void Break();

    bool IsComplete() const;
    void SetIsComplete(bool complete);
    size_t Count() const;

private:
    struct State;
    std::shared_ptr<State> s_;
};

class ParallelTween {
public:
    ParallelTween();
    // Appends a step.
    void Add(TweenStep tA);
    // Starts every step; completeAction runs when the last of them has continued. Used once.
    void Start(Continuation completeAction);

private:
    struct State;
    std::shared_ptr<State> s_;
};

class TweenSeqGruop {
public:
    TweenSeqGruop();
    // Appends a sequence (shared with the caller).
    void Add(TweenSeq tS);
    // Sets the group's completion callback.
    void OnComplete(Continuation complCallBack);
    // Runs the sequences one after another; their own completion callbacks are replaced.
    void Start();

private:
    struct State;
    std::shared_ptr<State> s_;
};

} // namespace Zorvan
