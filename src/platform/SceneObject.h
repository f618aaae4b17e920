#pragma once
// A scene object: a named node of the scene tree with a transform, an active flag and
// components. The engine owns every object; create them with Engine::CreateObject or
// Engine::Instantiate and end them with Engine::Destroy.
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/Component.h"
#include "platform/Handle.h"
#include "platform/Transform.h"

namespace Goldrift {

class Engine;

class SceneObject final {
public:
    std::string name;

    SceneObject(const SceneObject&) = delete;
    SceneObject& operator=(const SceneObject&) = delete;
    ~SceneObject();

    // Activates or deactivates this object and with it its whole subtree.
    void SetActive(bool active);
    bool ActiveSelf() const { return activeSelf_; }
    // Active itself and all its ancestors, and not a template.
    bool ActiveInHierarchy() const { return activeInHierarchy_; }
    // Templates (Engine::CreateTemplate and everything under them) never run; copies do.
    bool IsTemplate() const { return template_; }
    // Destroy was asked for (the object still exists until the end of the frame).
    bool IsDestroying() const { return destroyQueued_ || dying_; }
    bool SurvivesSceneLoad() const;

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }
    SceneObject* Parent() const { return parent_; }
    const std::vector<SceneObject*>& Children() const { return children_; }
    // See Transform::SetParent.
    void SetParent(SceneObject* parent, bool worldPositionStays = true);
    int SiblingIndex() const;
    void SetSiblingIndex(int index);

    ObjectHandle Handle() const;
    Engine& engine() const { return *engine_; }

    // Adds a component built from `args`. On an active object Awake and OnEnable run before
    // this returns; Start runs in the next frame.
    template <class T, class... Args> T& AddComponent(Args&&... args);

    // Lookups. T may be a component class or an interface that components implement.
    template <class T> T* GetComponent() const;
    template <class T> std::vector<T*> GetComponents() const;
    // This object and its descendants, depth first; inactive objects only when asked.
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    // This object and its ancestors, nearest first.
    template <class T> T* GetComponentInParent(bool includeInactive = false) const;

    const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }

private:
    friend class Engine;
    friend class Transform;
    friend detail::HandleData detail::HandleDataOf(const SceneObject*);
    SceneObject(Engine* engine, std::string n) : name(std::move(n)), engine_(engine), transform_(this) {}
    Component& Attach(std::unique_ptr<Component> component, uint8_t hooks);
    template <class T> void CollectInChildren(std::vector<T*>& out, bool includeInactive) const;

    Engine* engine_;
    Transform transform_;
    SceneObject* parent_ = nullptr;
    std::vector<SceneObject*> children_;
    std::vector<std::unique_ptr<Component>> components_;
    uint32_t slot_ = 0;
    uint32_t generation_ = 0;
    size_t listIndex_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    bool template_ = false;
    bool dontDestroyOnLoad_ = false;
    bool destroyQueued_ = false;
    bool dying_ = false;
};

// ---- template definitions ----

template <class T, class... Args> T& SceneObject::AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>, "AddComponent needs a Component class");
    uint8_t hooks = 0;
    if constexpr (!detail::InheritsUpdate<T>) hooks |= Component::kUpdate;
    if constexpr (!detail::InheritsLateUpdate<T>) hooks |= Component::kLateUpdate;
    return static_cast<T&>(Attach(std::make_unique<T>(std::forward<Args>(args)...), hooks));
}

template <class T> T* SceneObject::GetComponent() const {
    for (const auto& c : components_) {
        if (auto* t = dynamic_cast<T*>(c.get())) return t;
    }
    return nullptr;
}

template <class T> std::vector<T*> SceneObject::GetComponents() const {
    std::vector<T*> out;
    for (const auto& c : components_) {
        if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    }
    return out;
}

template <class T> T* SceneObject::GetComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_) return nullptr;
    if (T* t = GetComponent<T>()) return t;
    for (const SceneObject* child : children_) {
        if (T* t = child->GetComponentInChildren<T>(includeInactive)) return t;
    }
    return nullptr;
}

template <class T> void SceneObject::CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_) return;
    for (const auto& c : components_) {
        if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    }
    for (const SceneObject* child : children_) child->CollectInChildren(out, includeInactive);
}

template <class T> std::vector<T*> SceneObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    CollectInChildren(out, includeInactive);
    return out;
}

template <class T> T* SceneObject::GetComponentInParent(bool includeInactive) const {
    for (const SceneObject* o = this; o; o = o->parent_) {
        if (!includeInactive && !o->activeInHierarchy_) continue;
        if (T* t = o->GetComponent<T>()) return t;
    }
    return nullptr;
}

template <class T> T* Component::GetComponent() const { return owner_->GetComponent<T>(); }
template <class T> std::vector<T*> Component::GetComponents() const { return owner_->GetComponents<T>(); }
template <class T> T* Component::GetComponentInChildren(bool includeInactive) const {
    return owner_->GetComponentInChildren<T>(includeInactive);
}
template <class T> std::vector<T*> Component::GetComponentsInChildren(bool includeInactive) const {
    return owner_->GetComponentsInChildren<T>(includeInactive);
}
template <class T> T* Component::GetComponentInParent(bool includeInactive) const {
    return owner_->GetComponentInParent<T>(includeInactive);
}

} // namespace Goldrift
