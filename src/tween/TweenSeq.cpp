#include "tween/TweenSeq.h"

#include <algorithm>

namespace Zorvan {

// ---- TweenSeq ----

struct TweenSeq::State : std::enable_shared_from_this<State> {
    struct Entry {
        int key;
        TweenStep step;
    };
    std::vector<Entry> seqL;
    Continuation complCallBack;
    int nextKey = 1;
    size_t runLength = 0; // number of steps when the sequence was started
    bool breakSeq = false;
    bool isComplete = false;
    bool cycle = false;

    void RunStep(size_t i) {
        // The step may break, clear or drop this sequence while it runs: keep both alive.
        auto self = shared_from_this();
        if (breakSeq || i >= seqL.size()) return;
        TweenStep step = seqL[i].step;
        if (!step) return;
        step([self, i] { self->StepDone(i); });
    }

    void StepDone(size_t i) {
        if (i + 1 < runLength) {
            RunStep(i + 1);
            return;
        }
        // The last step: completes even when the sequence was broken meanwhile.
        if (!cycle) isComplete = true;
        Continuation done = complCallBack; // it may replace itself while running
        if (done) done();
        if (cycle && !breakSeq) RunStep(0);
    }

    void Begin(bool cycled) {
        breakSeq = false;
        isComplete = false;
        cycle = cycled;
        runLength = seqL.size();
        if (runLength == 0) {
            isComplete = true;
            Continuation done = complCallBack;
            if (done) done();
            return;
        }
        RunStep(0);
    }
};

TweenSeq::TweenSeq() : s_(std::make_shared<State>()) {}

int TweenSeq::Add(TweenStep tweenAction) {
    int key = s_->nextKey++;
    s_->seqL.push_back({key, std::move(tweenAction)});
    return key;
}

void TweenSeq::Remove(int step) {
    auto& l = s_->seqL;
    auto it = std::find_if(l.begin(), l.end(), [step](const State::Entry& e) { return e.key == step; });
    if (it != l.end()) l.erase(it);
}

void TweenSeq::Clear() { s_->seqL.clear(); }
void TweenSeq::OnComplete(Continuation complCallBack) { s_->complCallBack = std::move(complCallBack); }
void TweenSeq::Start() { s_->Begin(false); }
void TweenSeq::StartCycle() { s_->Begin(true); }

void TweenSeq::Break() {
    s_->breakSeq = true;
    s_->seqL.clear();
    s_->isComplete = true;
}

bool TweenSeq::IsComplete() const { return s_->isComplete; }
void TweenSeq::SetIsComplete(bool complete) { s_->isComplete = complete; }
size_t TweenSeq::Count() const { return s_->seqL.size(); }

// ---- ParallelTween ----

struct ParallelTween::State {
    std::vector<TweenStep> seqL;
    int count = 0;
    int ended = 0; // never reset: a parallel set is started once
};

ParallelTween::ParallelTween() : s_(std::make_shared<State>()) {}

void ParallelTween::Add(TweenStep tA) {
    s_->seqL.push_back(std::move(tA));
    ++s_->count;
}

void ParallelTween::Start(Continuation completeAction) {
    auto s = s_;
    Continuation shared = [s, completeAction = std::move(completeAction)] {
        ++s->ended;
        if (s->ended == s->count && completeAction) completeAction();
    };
    for (size_t i = 0; i < s->seqL.size(); ++i) {
        TweenStep step = s->seqL[i]; // a step may add steps while it runs
        if (step) step(shared);
    }
}

// ---- TweenSeqGruop ----

struct TweenSeqGruop::State {
    std::vector<TweenSeq> tSqL;
    Continuation complCallBack;
};

TweenSeqGruop::TweenSeqGruop() : s_(std::make_shared<State>()) {}

void TweenSeqGruop::Add(TweenSeq tS) { s_->tSqL.push_back(std::move(tS)); }
void TweenSeqGruop::OnComplete(Continuation complCallBack) { s_->complCallBack = std::move(complCallBack); }

void TweenSeqGruop::Start() {
    auto& l = s_->tSqL;
    if (l.empty()) return;
    for (size_t i = 0; i + 1 < l.size(); ++i) {
        l[i].OnComplete([next = l[i + 1]]() mutable { next.Start(); });
    }
    // A copy of the group's callback: capturing the group would tie it to its own sequences.
    l.back().OnComplete([done = s_->complCallBack]() mutable {
        if (done) done();
    });
    TweenSeq first = l.front();
    first.Start();
}

} // namespace Zorvan
