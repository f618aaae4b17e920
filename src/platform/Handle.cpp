/*
 * Hands out and retires the slot names behind handles; releasing a slot changes its generation, so
 * old handles stop resolving even after the slot is reused.
 */
#include "platform/Handle.h"

#include "platform/Engine.h"
#include "platform/FreeSlots.h"

namespace Goldrift::detail {

constinit thread_local const CloneRemap* activeCloneRemap = nullptr;

uint32_t SlotTable::Acquire(void* ptr) {
    const uint32_t index = TakeSlot(slots_, free_);
    slots_[index].ptr = ptr;
    return index;
}

void SlotTable::Release(uint32_t index) {
    Slot& s = slots_[index];
    s.ptr = nullptr;
    // Skips 0 on overflow: 4294967295 is followed by 1, because empty handles carry generation 0.
    if (++s.generation == 0) s.generation = 1;
    free_.push_back(index);
}

HandleData HandleDataOf(const SceneObject* object) {
    return {&object->engine_->registry_, object->slot_, object->generation_};
}

HandleData HandleDataOf(const Component* component) {
    // An unattached component has no engine to reach, so its handle is empty.
    if (!component->owner_) return {};
    return {&component->owner_->engine().registry_, component->slot_, component->generation_};
}

} // namespace Goldrift::detail
