#pragma once
// The tween engine: each engine's host steps its running tweens once per frame. A tween
// animates a float or a vector from a start to an end value over a time along one of 31
// easing curves and reports each new value to a callback. Tween objects are pooled by the
// host, a component on the engine's scene object "SimpleTween" that survives scene changes;
// a tween runs on the host of its object's engine (or of the engine it is given).
#include <memory>
#include <vector>

#include <glm/vec3.hpp>

#include "platform/Component.h"
#include "tween/SmallFunction.h"
#include "tween/TweenOwner.h"

namespace Zorvan {

// The easing curves; the numbers are stored in scene data and must not change.
enum class EaseAnim : int {
    EaseLinear = 0,
    EaseInSine,
    EaseOutSine,
    EaseInOutSine,
    EaseInQuad,
    EaseOutQuad,
    EaseInOutQuad,
    EaseInCubic,
    EaseOutCubic,
    EaseInOutCubic,
    EaseInQuart,
    EaseOutQuart,
    EaseInOutQuart,
    EaseInQuint,
    EaseOutQuint,
    EaseInOutQuint,
    EaseInExpo,
    EaseOutExpo,
    EaseInOutExpo,
    EaseInCirc,
    EaseOutCirc,
    EaseInOutCirc,
    EaseInBack,
    EaseOutBack,
    EaseInOutBack,
    EaseInElastic,
    EaseOutElastic,
    EaseInOutElastic,
    EaseInBounce,
    EaseOutBounce,
    EaseInOutBounce,
};

class SimpleTween final : public Goldrift::Component {
public:
    static constexpr float PI = 3.14159274f;
    static constexpr float PId2 = PI * 0.5f;
    // Trimming keeps at least this many pooled objects.
    static constexpr size_t kKeepPooled = 50;

    // What a cancel does to the tween's stored current value.
    enum class CancelCondition { SetStartValue = 0, SetEndValue = 1, AsIs = 2 };

    using CompleteCallback = SmallFunction<void()>;
    using FloatCallback = SmallFunction<void(float)>;
    using VectorCallback = SmallFunction<void(glm::vec3)>;
    // A curve: offset from the start value after time t of duration d for a total change c.
    using EaseFunction = float (*)(float t, float c, float d);

    class SimpleTweenObject {
    public:
        enum class STT { FloatTween = 0, Vector3Tween = 1, Vector3TweenMove = 2 };

        Goldrift::ObjectHandle gameObject;
        int id = 0;
        EaseAnim easeAnim = EaseAnim::EaseLinear;
        bool isFree = false;
        bool isCycled = false;
        float startValue = 0, endValue = 0, dValue = 0, currValue = 0;
        glm::vec3 startPosition{0}, endPosition{0}, dPosition{0}, currPosition{0};
        float tweenTime = 0;
        float currTime = 0;
        float delay = 0;
        std::vector<CompleteCallback> completeCallBack; // run in the order added
        FloatCallback UpdateCallBack;
        VectorCallback UpdateCallBackV3;
        EaseFunction EaseFunc = &EaseLinear;
        STT stt = STT::FloatTween;
        CancelCondition cancelCondition = CancelCondition::AsIs;
        bool isCanceled = false;
        bool onComplete = false;
        bool timeLeft = false;

        SimpleTweenObject();

        // Chained settings: each returns this object so calls can follow Value or Move.
        // Picks the curve; values outside 1..30 select EaseLinear.
        SimpleTweenObject& SetEase(EaseAnim ease);
        // Replaces the remaining start delay (seconds).
        SimpleTweenObject& SetDelay(float delaySeconds);
        // Replaces the float update callback.
        template <class F>
        requires std::is_invocable_v<F&, float> SimpleTweenObject& SetOnUpdate(F&& callBack) {
            UpdateCallBack = std::forward<F>(callBack);
            return *this;
        }
        // Replaces the vector update callback.
        template <class F>
        requires(std::is_invocable_v<F&, glm::vec3> &&
                 !std::is_invocable_v<F&, float>) SimpleTweenObject& SetOnUpdate(F&& callBack) {
            UpdateCallBackV3 = std::forward<F>(callBack);
            return *this;
        }
        // Appends a completion callback; an empty one (nullptr, empty std::function) is ignored.
        template <class F> SimpleTweenObject& AddCompleteCallBack(F&& callBack) {
            CompleteCallback cb(std::forward<F>(callBack));
            if (cb) completeCallBack.push_back(std::move(cb));
            return *this;
        }
        SimpleTweenObject& AddCompleteCallBack(std::nullptr_t) { return *this; }
        // Restarts from the start value every time the end is reached, until cancelled.
        SimpleTweenObject& SetCycled();

        int ID() const { return id; }
        bool IsFree() const { return isFree; }
        bool IsCycled() const { return isCycled; }

        // Marks this tween cancelled; it is freed, and completes when asked, at the next step.
        void Cancel(bool OnComplete);
        void Cancel(bool OnComplete, float val);
        void Cancel(bool OnComplete, glm::vec3 val);
        void Cancel(bool OnComplete, CancelCondition condition);

        // Host only: back to the start of a cycle; set up for a new use; one frame's step.
        void Restart();
        void Rebuild(const TweenOwner& gO, float start, float end, float time);
        void Rebuild(const TweenOwner& gO, glm::vec3 start, glm::vec3 end, float time, STT kind);
        void Update(float deltaTime);

        // The curve for `ease` (EaseLinear for values outside the enumeration).
        static EaseFunction EaseFor(EaseAnim ease);

        // The curves, f(t, c, d): t elapsed, c total change, d duration; all but EaseLinear
        // give 1 when d is 0.
        static float EaseLinear(float t, float c, float d);
        static float EaseInSine(float t, float c, float d);
        static float EaseOutSine(float t, float c, float d);
        static float EaseInOutSine(float t, float c, float d);
        static float EaseInQuad(float t, float c, float d);
        static float EaseOutQuad(float t, float c, float d);
        static float EaseInOutQuad(float t, float c, float d);
        static float EaseInCubic(float t, float c, float d);
        static float EaseOutCubic(float t, float c, float d);
        static float EaseInOutCubic(float t, float c, float d);
        static float EaseInQuart(float t, float c, float d);
        static float EaseOutQuart(float t, float c, float d);
        static float EaseInOutQuart(float t, float c, float d);
        static float EaseInQuint(float t, float c, float d);
        static float EaseOutQuint(float t, float c, float d);
        static float EaseInOutQuint(float t, float c, float d);
        static float EaseInExpo(float t, float c, float d);
        static float EaseOutExpo(float t, float c, float d);
        static float EaseInOutExpo(float t, float c, float d);
        static float EaseInCirc(float t, float c, float d);
        static float EaseOutCirc(float t, float c, float d);
        static float EaseInOutCirc(float t, float c, float d);
        static float EaseInBack(float t, float c, float d); // also logs every evaluation
        static float EaseOutBack(float t, float c, float d);
        static float EaseInOutBack(float t, float c, float d);
        static float EaseInElastic(float t, float c, float d);
        static float EaseOutElastic(float t, float c, float d);
        static float EaseInOutElastic(float t, float c, float d);
        static float EaseInBounce(float t, float c, float d);
        static float EaseOutBounce(float t, float c, float d);
        static float EaseInOutBounce(float t, float c, float d);

    private:
        friend class SimpleTween;
        void ClearCallbacks();
        void Release();
        void Deliver();
        void RunComplete();
        void MarkCancel(bool OnComplete, CancelCondition condition);
        // The tween was started for an object that has since been destroyed.
        bool OwnerGone() const;
        bool bound_ = false;
    };

    // The first host woken on an engine becomes that engine's instance. The game makes it
    // with Create.
    SimpleTween();
    ~SimpleTween() override;
    SimpleTween(const SimpleTween&) = delete;
    SimpleTween& operator=(const SimpleTween&) = delete;

    // `engine`'s host, or null before its first tween.
    static SimpleTween* Instance(const Goldrift::Engine& engine);
    // Makes the host on `engine` when there is none yet. Value and Move call it with the
    // engine of the object they are given; boot code may call it to make the host early.
    static void Create(Goldrift::Engine& engine);

    // Starts a float tween; gO is the object it belongs to, or only the engine whose host runs
    // it. A tween of neither (or of an object already destroyed) never runs.
    static SimpleTweenObject& Value(TweenOwner gO, float start, float end, float time);
    // Starts a vector tween.
    static SimpleTweenObject& Value(TweenOwner gO, glm::vec3 startPosition, glm::vec3 endPosition, float time);
    // Starts a vector tween that also sets gO's world position every step.
    static SimpleTweenObject& Move(TweenOwner gO, glm::vec3 startPosition, glm::vec3 endPosition, float time);

    // Cancel every tween of gO; nothing when gO is empty or destroyed, or before the host exists.
    static void Cancel(TweenOwner gO, bool OnComplete);
    static void Cancel(TweenOwner gO, bool OnComplete, float val);
    static void Cancel(TweenOwner gO, bool OnComplete, glm::vec3 val);
    static void Cancel(TweenOwner gO, bool OnComplete, CancelCondition condition);
    // Cancel the tween of `engine`'s host whose current id is `id`.
    static void Cancel(const Goldrift::Engine& engine, int id, bool OnComplete);
    static void Cancel(const Goldrift::Engine& engine, int id, bool OnComplete, CancelCondition condition);
    // Takes the last tween with this id out of `engine`'s pool at once, without callbacks.
    static void Remove(const Goldrift::Engine& engine, int id);

    // One frame: steps every tween by deltaTime and trims one free object above 50.
    void Step(float deltaTime);
    // Becomes its engine's host when it has none yet.
    void Awake() override;
    // The engine's per-frame call: Step with the frame's scaled delta time.
    void Update() override;
    void OnDestroy() override;
    // Copies of the host hold no tweens; there is only ever one instance per engine.
    std::unique_ptr<Goldrift::Component> Clone() const override;

    // Pool inspection for tools and tests.
    size_t PoolSize() const { return tweenObjects.size(); }
    size_t RunningCount() const;

private:
    static SimpleTweenObject& Acquire(const TweenOwner& gO);
    template <class Fn> static void ForEachOwnedBy(const TweenOwner& gO, Fn&& fn);
    template <class Fn> static void ForId(const Goldrift::Engine& engine, int id, Fn&& fn);

    int lastID_ = 0; // the last id handed out; ids run 1, 2, 3 ... from the host's creation

    std::vector<std::unique_ptr<SimpleTweenObject>> tweenObjects;
    size_t length = 0;
    long freeInd = -1;
    bool stepping_ = false;
    // Objects Remove()d during a step: their slots are emptied and they die after the loop,
    // because one of them may be the tween whose callback is running.
    std::vector<std::unique_ptr<SimpleTweenObject>> removed_;
};

using SimpleTweenObject = SimpleTween::SimpleTweenObject;

} // namespace Zorvan
