#pragma once
// The components an engine's game code reaches by type (the player, the window manager,
// the sound master, ...): at most one per type and engine, held by weak handle, so a
// destroyed component never resolves and two engines never share one. A component
// registers itself when it wakes and unregisters when it is destroyed.
#include <utility>
#include <vector>

#include "platform/Handle.h"

namespace Goldrift {

class ServiceRegistry {
public:
    // Makes `service` this engine's T unless another live T is registered already; true
    // when `service` is the engine's T now (also when it already was).
    template <class T> bool Register(T& service);
    // Makes `service` this engine's T in place of any other.
    template <class T> void Replace(T& service);
    // Ends `service`'s registration as T; nothing when another T is registered.
    template <class T> void Unregister(const T& service);
    // The engine's T, or null when none is registered or it has been destroyed.
    template <class T> T* Get() const;

private:
    struct Entry {
        const void* type;
        Handle<Component> service;
    };
    template <class T> static const void* TypeKey() {
        static const char key = 0;
        return &key;
    }
    const Entry* Find(const void* type) const {
        for (const Entry& e : entries_) {
            if (e.type == type) return &e;
        }
        return nullptr;
    }
    Entry* Find(const void* type) { return const_cast<Entry*>(std::as_const(*this).Find(type)); }
    void Set(const void* type, Component* service);

    std::vector<Entry> entries_;
};

template <class T> T* ServiceRegistry::Get() const {
    const Entry* e = Find(TypeKey<T>());
    return e ? static_cast<T*>(e->service.Get()) : nullptr;
}

template <class T> bool ServiceRegistry::Register(T& service) {
    if (T* current = Get<T>()) return current == &service;
    Set(TypeKey<T>(), &service);
    return true;
}

template <class T> void ServiceRegistry::Replace(T& service) { Set(TypeKey<T>(), &service); }

template <class T> void ServiceRegistry::Unregister(const T& service) {
    Entry* e = Find(TypeKey<T>());
    if (e && e->service.Get() == &service) e->service.Reset();
}

} // namespace Goldrift
