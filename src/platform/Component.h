#pragma once
// The base of every scene component: lifecycle hooks the frame loop calls, the enabled
// flag, shortcuts to its object and engine, and the routines it owns. Derive components
// from ComponentT<YourClass> so template copies can copy-construct them. Include
// "platform/Engine.h" to use components: the lookup shortcuts are defined there.
#include <cstdint>
#include <memory>
#include <type_traits>
#include <vector>

#include "platform/Handle.h"
#include "platform/Routine.h"

namespace Goldrift {

class Engine;
class SceneObject;
class Transform;

class Component {
public:
    virtual ~Component() = default;

    // Lifecycle, in the order the engine calls them. Awake: once, when the object is first
    // active (at once when added to an active object). OnEnable: each time the component
    // becomes enabled on an active object. Start: once, before the first Update, in the
    // frame after creation. OnDisable: when disabled or its object deactivated, and before
    // OnDestroy. OnDestroy: when destroyed (only if Awake ran).
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

    void SetEnabled(bool enabled);
    bool Enabled() const { return enabled_; }
    // Enabled, on an object that is active in the hierarchy.
    bool IsActiveAndEnabled() const { return live_; }

    SceneObject& sceneObject() const { return *owner_; }
    Transform& transform() const;
    Engine& engine() const;

    // Lookups on the component's own object (see SceneObject).
    template <class T> T* GetComponent() const;
    template <class T> std::vector<T*> GetComponents() const;
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    template <class T> T* GetComponentInParent(bool includeInactive = false) const;

    // Runs `routine` at once up to its first wait, then from the frame loop. Returns an
    // empty handle when the component is being destroyed (the routine never runs).
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(RoutineHandle handle);
    void StopAllRoutines();

    // A copy of this component with all its settings, not yet attached to any object.
    virtual std::unique_ptr<Component> Clone() const = 0;

protected:
    Component() = default;
    // Copies the settings (the enabled flag); the copy belongs to no object yet.
    Component(const Component& other) : hooks_(other.hooks_), enabled_(other.enabled_) {}
    Component& operator=(const Component&) = delete;

private:
    friend class Engine;
    friend class SceneObject;
    friend detail::HandleData detail::HandleDataOf(const Component*);

    enum Hooks : uint8_t { kUpdate = 1, kLateUpdate = 2 };

    SceneObject* owner_ = nullptr;
    uint32_t slot_ = 0;
    uint32_t generation_ = 0;
    int updateSlot_ = -1;
    int lateSlot_ = -1;
    uint8_t hooks_ = kUpdate | kLateUpdate; // narrowed by AddComponent
    bool enabled_ = true;
    bool awoken_ = false;
    bool live_ = false; // OnEnable ran and OnDisable has not
    bool started_ = false;
    bool queued_ = false; // waiting in the start queue
    bool destroyQueued_ = false;
    bool dying_ = false;
};

// Gives `Derived` its template copy by copy construction. Derive from another component
// class with ComponentT<Derived, Base>.
template <class Derived, class Base = Component> class ComponentT : public Base {
public:
    using Base::Base;
    std::unique_ptr<Component> Clone() const override {
        return std::make_unique<Derived>(static_cast<const Derived&>(*this));
    }
};

namespace detail {
// Whether T has its own Update/LateUpdate: the engine calls only those that exist. A hook
// T cannot reach from here (declared private or protected) counts as its own.
template <class T> constexpr bool InheritsUpdate = requires {
    requires std::is_same_v<decltype(&T::Update), void (Component::*)()>;
};
template <class T> constexpr bool InheritsLateUpdate = requires {
    requires std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>;
};
} // namespace detail

} // namespace Goldrift
