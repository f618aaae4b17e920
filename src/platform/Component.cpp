/*
 * Forwards a component's requests to the engine of its object. Without an owner SetEnabled just
 * stores the flag and the routine calls do nothing, but transform() and engine() dereference the
 * owner and need one.
 */
#include "platform/Component.h"

#include "platform/Engine.h"

namespace Goldrift {

void Component::SetEnabled(bool enabled) {
    if (owner_) {
        owner_->engine().SetComponentEnabled(*this, enabled);
    } else {
        enabled_ = enabled;
    }
}

Transform& Component::transform() const { return owner_->transform(); }

Engine& Component::engine() const { return owner_->engine(); }

RoutineHandle Component::StartRoutine(Routine routine) {
    if (!owner_ || dying_) return {};
    return engine().routines_.Start(std::move(routine), this);
}

void Component::StopRoutine(RoutineHandle handle) {
    if (owner_) engine().routines_.Stop(handle);
}

void Component::StopAllRoutines() {
    if (owner_) engine().routines_.StopAll(this);
}

} // namespace Goldrift
