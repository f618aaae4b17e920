#pragma once
// A weak reference to a component, as scene settings hold them ("the label", "the dot
// images"): it resolves to null once the component's object is destroyed or the component
// is no longer on it, so nothing dangles across frames.
#include <algorithm>

#include "platform/SceneObject.h"

namespace Goldrift {

template <class T> class ComponentRef {
public:
    ComponentRef() = default;
    ComponentRef(T* component) { Reset(component); } // NOLINT: set from a pointer like an assignment
    void Reset(T* component) {
        ptr_ = component;
        object_ = component ? dynamic_cast<Component*>(component)->sceneObject().Handle() : ObjectHandle{};
    }
    T* Get() const {
        SceneObject* o = object_.Get();
        if (!o || !ptr_) return nullptr;
        auto all = o->template GetComponents<T>();
        return std::find(all.begin(), all.end(), ptr_) != all.end() ? ptr_ : nullptr;
    }
    T* operator->() const { return Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(const ComponentRef& o) const { return ptr_ == o.ptr_ && object_ == o.object_; }

private:
    T* ptr_ = nullptr;
    ObjectHandle object_;
};

} // namespace Goldrift
