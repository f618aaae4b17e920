#include "platform/ServiceRegistry.h"

#include <algorithm>

#include "platform/Component.h"

namespace Goldrift {

ServiceRegistry::Entry* ServiceRegistry::Find(const void* type) {
    auto it = std::find_if(entries_.begin(), entries_.end(), [type](const Entry& e) { return e.type == type; });
    return it == entries_.end() ? nullptr : &*it;
}

const ServiceRegistry::Entry* ServiceRegistry::Find(const void* type) const {
    auto it = std::find_if(entries_.begin(), entries_.end(), [type](const Entry& e) { return e.type == type; });
    return it == entries_.end() ? nullptr : &*it;
}

void ServiceRegistry::Set(const void* type, Component* service) {
    if (Entry* e = Find(type)) {
        e->service = Handle<Component>(service);
    } else {
        entries_.push_back({type, Handle<Component>(service)});
    }
}

} // namespace Goldrift
