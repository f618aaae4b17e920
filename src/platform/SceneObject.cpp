/*
 * Handles an object's flags, its place among its siblings and the attaching of components, and
 * leaves activation and reparenting to the engine.
 */
#include "platform/SceneObject.h"

#include <algorithm>

#include "platform/Engine.h"

namespace Goldrift {

SceneObject::~SceneObject() = default;

void SceneObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    engine_->RefreshActive(*this);
}

bool SceneObject::SurvivesSceneLoad() const {
    const SceneObject* root = this;
    while (root->parent_) root = root->parent_;
    // The flag counts on the object itself or on its root; one set only on an ancestor in between
    // has no effect.
    return dontDestroyOnLoad_ || root->dontDestroyOnLoad_;
}

void SceneObject::SetParent(SceneObject* parent, bool worldPositionStays) {
    engine_->Reparent(*this, parent, worldPositionStays);
}

int SceneObject::SiblingIndex() const {
    if (!parent_) return 0;
    auto& s = parent_->children_;
    return static_cast<int>(std::find(s.begin(), s.end(), this) - s.begin());
}

void SceneObject::SetSiblingIndex(int index) {
    if (!parent_) return;
    auto& s = parent_->children_;
    s.erase(std::find(s.begin(), s.end(), this));
    // Clamped after the removal, so the size is the last valid position: moving A to 5 in A, B, C
    // gives 2, the end.
    index = std::clamp(index, 0, static_cast<int>(s.size()));
    s.insert(s.begin() + index, this);
}

ObjectHandle SceneObject::Handle() const { return ObjectHandle(const_cast<SceneObject*>(this)); }

Component& SceneObject::Attach(std::unique_ptr<Component> component, uint8_t hooks) {
    Component& c = *component;
    c.owner_ = this;
    c.hooks_ = hooks;
    c.slot_ = engine_->registry_.components.Acquire(&c);
    c.generation_ = engine_->registry_.components.Generation(c.slot_);
    components_.push_back(std::move(component));
    // Comes last, so the component already has its owner, slot and list entry when it wakes.
    if (activeInHierarchy_) engine_->Wake(c);
    return c;
}

} // namespace Goldrift
