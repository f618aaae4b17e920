#include "tween/SimpleTween.h"

#include <algorithm>

#include "platform/Engine.h"
#include "platform/Log.h"

namespace Zorvan {

using STO = SimpleTween::SimpleTweenObject;

namespace {
// Calls a callback slot so that the callback may replace itself (SetOnUpdate from inside
// its own update) without being destroyed while it runs: it is moved out for the call and
// put back unless something new took its place.
template <class Slot, class... A> void CallSlot(Slot& slot, A... args) {
    if (!slot) return;
    Slot running = std::move(slot);
    running(args...);
    if (!slot) slot = std::move(running);
}
} // namespace

// ---- one tween ----

STO::SimpleTweenObject() { completeCallBack.reserve(4); }

STO& STO::SetEase(EaseAnim ease) {
    easeAnim = ease;
    EaseFunc = EaseFor(ease);
    return *this;
}

STO& STO::SetDelay(float delaySeconds) {
    delay = delaySeconds;
    return *this;
}

STO& STO::SetCycled() {
    isCycled = true;
    return *this;
}

void STO::MarkCancel(bool OnComplete, CancelCondition condition) {
    isCanceled = true;
    isCycled = false;
    onComplete = OnComplete;
    cancelCondition = condition;
}

void STO::Cancel(bool OnComplete) { MarkCancel(OnComplete, CancelCondition::AsIs); }

void STO::Cancel(bool OnComplete, float val) {
    MarkCancel(OnComplete, CancelCondition::AsIs);
    currValue = startValue = endValue = val;
}

void STO::Cancel(bool OnComplete, glm::vec3 val) {
    MarkCancel(OnComplete, CancelCondition::AsIs);
    currPosition = val;
}

void STO::Cancel(bool OnComplete, CancelCondition condition) { MarkCancel(OnComplete, condition); }

void STO::ClearCallbacks() {
    completeCallBack.clear(); // keeps the capacity for the next use
    UpdateCallBack.Reset();
    UpdateCallBackV3.Reset();
}

void STO::Restart() {
    currTime = 0;
    delay = 0;
    currValue = startValue;
    dValue = endValue - startValue;
    currPosition = startPosition;
    dPosition = endPosition - startPosition;
    isFree = isCanceled = onComplete = false;
}

void STO::Rebuild(const TweenOwner& gO, float start, float end, float time) {
    Rebuild(gO, startPosition, endPosition, time, STT::FloatTween);
    startValue = currValue = start;
    endValue = end;
    dValue = end - start;
}

void STO::Rebuild(const TweenOwner& gO, glm::vec3 start, glm::vec3 end, float time, STT kind) {
    gameObject = gO.handle;
    bound_ = gO.Named();
    tweenTime = time;
    startPosition = currPosition = start;
    endPosition = end;
    dPosition = end - start;
    EaseFunc = &EaseLinear;
    isFree = isCycled = false;
    currTime = 0;
    delay = 0;
    ClearCallbacks();
    stt = kind;
    cancelCondition = CancelCondition::AsIs;
    isCanceled = onComplete = timeLeft = false;
}

bool STO::OwnerGone() const { return bound_ && !gameObject; }

void STO::Deliver() {
    if (stt == STT::FloatTween) {
        currValue = timeLeft ? endValue : startValue + EaseFunc(currTime, dValue, tweenTime);
        CallSlot(UpdateCallBack, currValue);
        return;
    }
    currPosition = timeLeft ? endPosition
                            : startPosition + glm::vec3(EaseFunc(currTime, dPosition.x, tweenTime),
                                                        EaseFunc(currTime, dPosition.y, tweenTime),
                                                        EaseFunc(currTime, dPosition.z, tweenTime));
    if (stt == STT::Vector3TweenMove) {
        if (Goldrift::SceneObject* o = gameObject.Get()) o->transform().SetPosition(currPosition);
    }
    CallSlot(UpdateCallBackV3, currPosition);
}

void STO::RunComplete() {
    // Callbacks added while these run wait for the next completion, as with a snapshot.
    const size_t n = completeCallBack.size();
    for (size_t i = 0; i < n && i < completeCallBack.size(); ++i) {
        CompleteCallback running = std::move(completeCallBack[i]);
        running();
        if (i < completeCallBack.size() && !completeCallBack[i]) completeCallBack[i] = std::move(running);
    }
}

void STO::Update(float deltaTime) {
    if (isFree) return;
    // A tween whose object has been destroyed stops without another callback: its callbacks
    // usually reach into that object.
    if (OwnerGone()) {
        Release();
        return;
    }
    // A tween ending in this step is released only after its callbacks have run, so a tween
    // started from one of them never reuses this object while it is still completing.
    bool release = false;
    if (isCanceled) {
        if (cancelCondition == CancelCondition::SetEndValue) {
            currValue = endValue;
            currPosition = endPosition;
        } else if (cancelCondition == CancelCondition::SetStartValue) {
            currValue = startValue;
            currPosition = startPosition;
        }
        release = true;
    }
    if (delay > 0) {
        delay -= deltaTime;
        if (release) Release();
        return;
    }
    currTime += deltaTime;
    timeLeft = currTime >= tweenTime;
    if (!isCanceled) {
        Deliver();
        if (OwnerGone()) { // destroyed at once by its own update callback
            Release();
            return;
        }
    }
    if (timeLeft) {
        RunComplete();
        if (isCycled) {
            Restart();
        } else {
            release = true;
        }
    } else if (isCanceled && onComplete) {
        RunComplete();
    }
    if (release) Release();
}

void STO::Release() {
    isFree = true;
    // A free tween never calls back again; dropping the callbacks now also lets go of what
    // they hold (a sequence waiting for its continuation, for one) instead of at the next use.
    ClearCallbacks();
}

// ---- the host ----

SimpleTween::SimpleTween() {
    tweenObjects.reserve(2 * kKeepPooled);
    removed_.reserve(4);
}

SimpleTween::~SimpleTween() = default;

SimpleTween* SimpleTween::Instance(const Goldrift::Engine& engine) { return engine.Service<SimpleTween>(); }

void SimpleTween::Create(Goldrift::Engine& engine) {
    if (Instance(engine)) return;
    Goldrift::SceneObject& object = engine.CreateObject("SimpleTween");
    engine.DontDestroyOnLoad(object);
    object.AddComponent<SimpleTween>();
}

void SimpleTween::Awake() { engine().Registry().Register(*this); }

void SimpleTween::OnDestroy() { engine().Registry().Unregister(*this); }

void SimpleTween::Update() { Step(engine().Clock().deltaTime); }

std::unique_ptr<Goldrift::Component> SimpleTween::Clone() const { return std::make_unique<SimpleTween>(); }

namespace {
// The engine whose host runs a tween of `gO`: its object's, else the one it names.
Goldrift::Engine* EngineOf(const TweenOwner& gO) {
    if (Goldrift::SceneObject* o = gO.handle.Get()) return &o->engine();
    return gO.Named() ? nullptr : gO.engine;
}
} // namespace

STO& SimpleTween::Acquire(const TweenOwner& gO) {
    Goldrift::Engine* engine = EngineOf(gO);
    if (!engine) {
        // Chained settings still need an object: this one is never stepped, and each such
        // start takes it over again.
        thread_local SimpleTweenObject unhosted;
        if (!gO.Named()) Goldrift::Log::Write("SimpleTween: a tween of no object and no engine never runs");
        unhosted.Release();
        unhosted.id = 0;
        return unhosted;
    }
    SimpleTween* found = Instance(*engine);
    if (!found) {
        Create(*engine);
        found = Instance(*engine);
    }
    SimpleTween& host = *found;
    auto& list = host.tweenObjects;
    STO* free = nullptr;
    for (auto& o : list) {
        if (o && o->isFree) {
            free = o.get();
            break;
        }
    }
    if (!free) free = list.emplace_back(std::make_unique<SimpleTweenObject>()).get();
    free->id = ++host.lastID_;
    return *free;
}

STO& SimpleTween::Value(TweenOwner gO, float start, float end, float time) {
    STO& t = Acquire(gO);
    t.Rebuild(gO, start, end, time);
    return t;
}

STO& SimpleTween::Value(TweenOwner gO, glm::vec3 startPosition, glm::vec3 endPosition, float time) {
    STO& t = Acquire(gO);
    t.Rebuild(gO, startPosition, endPosition, time, SimpleTweenObject::STT::Vector3Tween);
    return t;
}

STO& SimpleTween::Move(TweenOwner gO, glm::vec3 startPosition, glm::vec3 endPosition, float time) {
    STO& t = Acquire(gO);
    t.Rebuild(gO, startPosition, endPosition, time, SimpleTweenObject::STT::Vector3TweenMove);
    return t;
}

template <class Fn> void SimpleTween::ForEachOwnedBy(const TweenOwner& gO, Fn&& fn) {
    Goldrift::SceneObject* object = gO.handle.Get();
    SimpleTween* host = object ? Instance(object->engine()) : nullptr;
    if (!host) return; // no object, one already destroyed, or no host yet
    for (auto& o : host->tweenObjects) {
        if (o && o->gameObject == gO.handle) fn(*o);
    }
}

template <class Fn> void SimpleTween::ForId(const Goldrift::Engine& engine, int id, Fn&& fn) {
    SimpleTween* host = Instance(engine);
    if (!host) return;
    for (auto& o : host->tweenObjects) {
        if (o && o->id == id) {
            fn(*o);
            return;
        }
    }
}

void SimpleTween::Cancel(TweenOwner gO, bool OnComplete) {
    ForEachOwnedBy(gO, [&](STO& t) { t.Cancel(OnComplete); });
}
void SimpleTween::Cancel(TweenOwner gO, bool OnComplete, float val) {
    ForEachOwnedBy(gO, [&](STO& t) { t.Cancel(OnComplete, val); });
}
void SimpleTween::Cancel(TweenOwner gO, bool OnComplete, glm::vec3 val) {
    ForEachOwnedBy(gO, [&](STO& t) { t.Cancel(OnComplete, val); });
}
void SimpleTween::Cancel(TweenOwner gO, bool OnComplete, CancelCondition condition) {
    ForEachOwnedBy(gO, [&](STO& t) { t.Cancel(OnComplete, condition); });
}
void SimpleTween::Cancel(const Goldrift::Engine& engine, int id, bool OnComplete) {
    ForId(engine, id, [&](STO& t) { t.Cancel(OnComplete); });
}
void SimpleTween::Cancel(const Goldrift::Engine& engine, int id, bool OnComplete, CancelCondition condition) {
    ForId(engine, id, [&](STO& t) { t.Cancel(OnComplete, condition); });
}

void SimpleTween::Remove(const Goldrift::Engine& engine, int id) {
    SimpleTween* host = Instance(engine);
    if (!host) return;
    auto& list = host->tweenObjects;
    auto it = std::find_if(list.rbegin(), list.rend(), [id](const auto& o) { return o && o->id == id; });
    if (it == list.rend()) return;
    if (host->stepping_) {
        host->removed_.push_back(std::move(*it)); // leaves an empty slot until the step ends
    } else {
        list.erase(std::next(it).base());
    }
}

void SimpleTween::Step(float deltaTime) {
    // A callback that steps the host again would run tweens twice in one frame.
    if (stepping_) return;
    length = tweenObjects.size();
    if (length == 0) return;
    freeInd = -1;
    stepping_ = true;
    for (size_t i = 0; i < length; ++i) {
        // Tweens started during the step may grow the list; the objects themselves stay put.
        SimpleTweenObject* o = tweenObjects[i].get();
        if (!o) continue;
        o->Update(deltaTime);
        if (tweenObjects[i] && tweenObjects[i]->isFree) freeInd = static_cast<long>(i);
    }
    stepping_ = false;
    if (length > kKeepPooled && freeInd >= 0) tweenObjects.erase(tweenObjects.begin() + freeInd);
    if (!removed_.empty()) {
        std::erase(tweenObjects, nullptr);
        removed_.clear();
    }
}

size_t SimpleTween::RunningCount() const {
    return static_cast<size_t>(
        std::count_if(tweenObjects.begin(), tweenObjects.end(), [](const auto& o) { return o && !o->isFree; }));
}

} // namespace Zorvan
