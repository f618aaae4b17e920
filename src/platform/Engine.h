#pragma once
// The engine: owns the scene objects, the frame loop and the platform services. One
// engine per game; components reach it through engine(). Include this header to write
// components: it brings in objects, components, transforms, routines, scenes and physics.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Clock.h"
#include "platform/Component.h"
#include "platform/Handle.h"
#include "platform/Physics2D.h"
#include "platform/Prefs.h"
#include "platform/Random.h"
#include "platform/Routine.h"
#include "platform/SceneManager.h"
#include "platform/SceneObject.h"
#include "platform/ServiceRegistry.h"
#include "platform/Transform.h"

namespace Goldrift {

// The services an engine is built from. A missing random source or wall clock is replaced
// by StdRandom or SystemWallClock; the preference store may be set later.
struct EngineServices {
    std::unique_ptr<IPrefs> prefs = nullptr;
    std::unique_ptr<IRandom> random = nullptr;
    std::unique_ptr<IWallClock> wallClock = nullptr;
};

class Engine {
public:
    explicit Engine(EngineServices services);
    // Destroys every object (OnDisable and OnDestroy run) before the services go.
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // Services. Prefs() throws std::logic_error while no store is set.
    IPrefs& Prefs();
    bool HasPrefs() const { return prefs_ != nullptr; }
    void SetPrefs(std::unique_ptr<IPrefs> prefs) { prefs_ = std::move(prefs); }
    IRandom& Random() { return *random_; }
    // The random source of visual effects (particles): apart from Random(), so that what the
    // game draws never depends on how long an effect has run. Seeded from Random()'s seed
    // when it has one, so a seeded run repeats its effects too.
    IRandom& EffectsRandom() { return effectsRandom_; }
    IWallClock& WallClock() { return *wallClock_; }
    FrameClock& Clock() { return clock_; }
    const FrameClock& Clock() const { return clock_; }
    SceneManager& Scenes() { return scenes_; }
    Physics2D& Physics() { return physics_; }
    RoutineScheduler& Routines() { return routines_; }

    // Per-engine state of another subsystem (a renderer's draw list, the tween host's pool),
    // made on first use (from the engine when T takes an Engine&) and destroyed with the
    // engine after every object, the last made first.
    template <class T> T& Extension();
    template <class T> T* FindExtension() const;

    // The components this engine's game code reaches by type (the player, the window
    // manager, ...): each registers itself on waking. Service<T>() is the live T or null.
    ServiceRegistry& Registry() { return services_; }
    template <class T> T* Service() const { return services_.Get<T>(); }

    // One frame of `dt` real seconds: clock, Start, Update, routines, LateUpdate, end-of-frame
    // routines, deferred and due delayed destroys, scene switch. Ignored inside a frame.
    void Step(float dt);
    bool InFrame() const { return inFrame_; }

    // A new empty object at the parent's origin (at the world origin without a parent).
    SceneObject& CreateObject(std::string name, SceneObject* parent = nullptr);
    // A new template root: it and everything created under it never run; copy it with
    // Instantiate. Templates are found by nothing and hit by no query.
    SceneObject& CreateTemplate(std::string name);
    // A deep copy of `templ`: its children and every component with its settings. Handles
    // inside the copy that pointed into `templ` point to the matching part of the copy.
    // The copy keeps the template's local placement, under `parent` (or at the root).
    SceneObject& Instantiate(const SceneObject& templ, SceneObject* parent = nullptr);
    // The same, placed at a world position and rotation.
    SceneObject& Instantiate(const SceneObject& templ, glm::vec3 position, glm::quat rotation,
                             SceneObject* parent = nullptr);

    // Destroys at the end of the frame (after `delaySeconds` of game time when > 0). The
    // object stays usable until then. nullptr is ignored.
    void Destroy(SceneObject* object, float delaySeconds = 0.0f);
    void Destroy(SceneObject& object, float delaySeconds = 0.0f) { Destroy(&object, delaySeconds); }
    void Destroy(Component* component, float delaySeconds = 0.0f);
    void Destroy(Component& component, float delaySeconds = 0.0f) { Destroy(&component, delaySeconds); }
    // Destroys now. Do not use it on the object whose code is running (use Destroy).
    void DestroyImmediate(SceneObject* object);
    void DestroyImmediate(SceneObject& object) { DestroyImmediate(&object); }
    void DestroyImmediate(Component* component);
    void DestroyImmediate(Component& component) { DestroyImmediate(&component); }
    // Keeps the object's root (and so the object) alive through scene switches.
    void DontDestroyOnLoad(SceneObject& object);

    // The first active object with this name, in creation order.
    SceneObject* Find(std::string_view name) const;
    template <class T> T* FindObjectOfType(bool includeInactive = false) const;
    template <class T> std::vector<T*> FindObjectsOfType(bool includeInactive = false) const;
    // Live objects (templates included).
    size_t ObjectCount() const { return objectCount_; }

private:
    friend class SceneObject;
    friend class Component;
    friend class Transform;
    friend class SceneManager;
    friend detail::HandleData detail::HandleDataOf(const SceneObject*);
    friend detail::HandleData detail::HandleDataOf(const Component*);

    SceneObject& NewObject(std::string name, SceneObject* parent, bool isTemplate);
    SceneObject& CloneTree(const SceneObject& templ, SceneObject* parent, const glm::vec3* position,
                           const glm::quat* rotation);
    void Reparent(SceneObject& object, SceneObject* parent, bool worldPositionStays);
    void RefreshActive(SceneObject& object);
    void Wake(Component& c);
    void Enable(Component& c);
    void Disable(Component& c);
    void SetComponentEnabled(Component& c, bool enabled);
    struct Pending; // an object or component by slot, with a due time for delayed work
    // Destroy's common part: to the delayed list, or once to the end-of-frame queue.
    void QueueDestroy(Pending target, bool& queued, float delaySeconds);
    void DestroyObjectNow(SceneObject& object);
    void DestroyComponentNow(Component& c);
    void Release(SceneObject& object);
    void FlushDestroys();
    void RunStarts();
    void CompactLists();
    // Destroys every root object (but those marked DontDestroyOnLoad when asked) now.
    void DestroyRoots(bool keepPersistent);
    void DestroyEverything();

    // Members that hold services come first, so they outlive everything else.
    std::unique_ptr<IPrefs> prefs_;
    std::unique_ptr<IRandom> random_;
    StdRandom effectsRandom_;
    std::unique_ptr<IWallClock> wallClock_;
    struct ExtensionSlot {
        const void* type;
        std::shared_ptr<void> value;
    };
    std::vector<ExtensionSlot> extensions_;
    template <class T> static const void* TypeKey() {
        static const char key = 0;
        return &key;
    }
    FrameClock clock_;
    detail::Registry registry_;
    ServiceRegistry services_;
    RoutineScheduler routines_{&clock_};
    Physics2D physics_;
    SceneManager scenes_{this};

    // Objects in creation order; destroyed ones leave nullptr until the end of the frame.
    std::vector<std::unique_ptr<SceneObject>> objects_;
    size_t objectCount_ = 0;
    // Index of the first hole in objects_ (size_t max: none). Compaction starts there, so a
    // frame that destroys a few recent objects does not walk a scene of thousands.
    size_t firstObjectHole_ = SIZE_MAX;

    struct Pending {
        bool object;
        uint32_t index;
        uint32_t generation;
        double due = 0.0;
    };
    std::vector<Pending> destroyQueue_, destroyBatch_, delayed_;
    std::vector<Pending> startQueue_, startBatch_;
    std::vector<Component*> updateList_, lateList_;
    bool listsHoles_ = false;
    // Objects whose active state just changed, awaiting their lifecycle calls (a stack, so
    // a change made from inside those calls can use it too).
    std::vector<Pending> activationStack_;
    bool inFrame_ = false;
};

template <class T> T* Engine::FindExtension() const {
    for (const auto& e : extensions_) {
        if (e.type == TypeKey<T>()) return static_cast<T*>(e.value.get());
    }
    return nullptr;
}

template <class T> T& Engine::Extension() {
    if (T* existing = FindExtension<T>()) return *existing;
    std::shared_ptr<T> made;
    if constexpr (std::is_constructible_v<T, Engine&>) {
        made = std::make_shared<T>(*this);
    } else {
        made = std::make_shared<T>();
    }
    T& ref = *made;
    extensions_.push_back({TypeKey<T>(), std::move(made)});
    return ref;
}

template <class T> T* Engine::FindObjectOfType(bool includeInactive) const {
    for (const auto& o : objects_) {
        if (!o || o->template_ || (!includeInactive && !o->activeInHierarchy_)) continue;
        if (T* t = o->GetComponent<T>()) return t;
    }
    return nullptr;
}

template <class T> std::vector<T*> Engine::FindObjectsOfType(bool includeInactive) const {
    std::vector<T*> out;
    for (const auto& o : objects_) {
        if (!o || o->template_ || (!includeInactive && !o->activeInHierarchy_)) continue;
        for (const auto& c : o->components_) {
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        }
    }
    return out;
}

} // namespace Goldrift
