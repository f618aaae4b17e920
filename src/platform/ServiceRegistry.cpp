/*
 * Writes the one entry of a type, reusing the slot that Unregister emptied, so types never repeat.
 */
#include "platform/ServiceRegistry.h"

#include "platform/Component.h"

namespace Goldrift {

void ServiceRegistry::Set(const void* type, Component* service) {
    if (Entry* e = Find(type)) {
        e->service = Handle<Component>(service);
    } else {
        entries_.push_back({type, Handle<Component>(service)});
    }
}

} // namespace Goldrift
