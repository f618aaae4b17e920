#pragma once
// Weak references to scene objects and components. A handle names a slot and the slot's
// generation; once the object or component is destroyed the slot's generation moves on and
// the handle resolves to nullptr. Keep handles, never raw pointers, across frames.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <type_traits>
#include <vector>

namespace Goldrift {

class SceneObject;
class Component;

namespace detail {

// A table of slots that hand out (index, generation) names for live things.
class SlotTable {
public:
    // Takes a free slot (or a new one) for `ptr`; returns its index.
    uint32_t Acquire(void* ptr);
    // Puts `ptr` into a slot taken earlier with Acquire(nullptr).
    void Fill(uint32_t index, void* ptr) { slots_[index].ptr = ptr; }
    // Ends the slot's current name: every handle to it resolves to nullptr from now on.
    void Release(uint32_t index);
    uint32_t Generation(uint32_t index) const { return slots_[index].generation; }
    void* Resolve(uint32_t index, uint32_t generation) const {
        return index < slots_.size() && slots_[index].generation == generation ? slots_[index].ptr : nullptr;
    }

private:
    struct Slot {
        void* ptr = nullptr;
        uint32_t generation = 1; // 0 is never handed out: a default handle names nothing
    };
    std::vector<Slot> slots_;
    std::vector<uint32_t> free_;
};

// The engine's two slot tables; handles point here.
struct Registry {
    SlotTable objects;
    SlotTable components;
};

struct HandleData {
    const Registry* registry = nullptr;
    uint32_t index = 0;
    uint32_t generation = 0;
    bool operator==(const HandleData&) const = default;
};

// While the engine copies a template, handles copied into the copy that point into the
// template are redirected to the matching part of the copy (Engine::Instantiate sets it).
class CloneRemap {
public:
    virtual ~CloneRemap() = default;
    virtual bool Remap(bool object, HandleData& data) const = 0;
};
extern constinit thread_local const CloneRemap* activeCloneRemap;

HandleData HandleDataOf(const SceneObject* object);
HandleData HandleDataOf(const Component* component);

} // namespace detail

// Handle<SceneObject> (alias ObjectHandle) names an object; Handle<T> for any other T names
// a component. T may be an interface a component implements (resolved with dynamic_cast).
template <class T> class Handle {
    static constexpr bool kObject = std::is_same_v<std::remove_const_t<T>, SceneObject>;
    static constexpr bool kComponentClass = std::is_base_of_v<Component, std::remove_const_t<T>>;

public:
    Handle() = default;
    Handle(std::nullptr_t) {}
    Handle(T* target) {
        if (!target) return;
        if constexpr (kObject || kComponentClass) {
            data_ = detail::HandleDataOf(target);
        } else if (auto* c = dynamic_cast<const Component*>(target)) {
            data_ = detail::HandleDataOf(c);
        }
    }
    template <class U>
    requires(!std::is_same_v<U, T> && std::is_convertible_v<U*, T*>) Handle(const Handle<U>& other)
        : data_(other.data_) {
        if (detail::activeCloneRemap) [[unlikely]]
            detail::activeCloneRemap->Remap(kObject, data_);
    }

    Handle(const Handle& other) : data_(other.data_) {
        if (detail::activeCloneRemap) [[unlikely]]
            detail::activeCloneRemap->Remap(kObject, data_);
    }
    Handle& operator=(const Handle& other) {
        data_ = other.data_;
        if (detail::activeCloneRemap) [[unlikely]]
            detail::activeCloneRemap->Remap(kObject, data_);
        return *this;
    }

    // The target, or nullptr once it is gone (or for an empty handle).
    T* Get() const {
        if (!data_.registry) return nullptr;
        if constexpr (kObject) {
            return static_cast<T*>(data_.registry->objects.Resolve(data_.index, data_.generation));
        } else {
            auto* c = static_cast<Component*>(data_.registry->components.Resolve(data_.index, data_.generation));
            if constexpr (kComponentClass) {
                return static_cast<T*>(c);
            } else {
                return dynamic_cast<T*>(c);
            }
        }
    }
    explicit operator bool() const { return Get() != nullptr; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    void Reset() { data_ = {}; }
    bool operator==(const Handle& other) const { return data_ == other.data_; }
    // A number naming the target among the engine's objects (or components), for maps.
    uint64_t Key() const { return (static_cast<uint64_t>(data_.index) << 32) | data_.generation; }
    // True when both name the same target (an empty handle equals nullptr).
    bool operator==(std::nullptr_t) const { return !Get(); }

private:
    template <class U> friend class Handle;
    detail::HandleData data_;
};

using ObjectHandle = Handle<SceneObject>;
template <class T> using ComponentHandle = Handle<T>;

} // namespace Goldrift

template <class T> struct std::hash<Goldrift::Handle<T>> {
    size_t operator()(const Goldrift::Handle<T>& h) const noexcept { return std::hash<uint64_t>{}(h.Key()); }
};
