#pragma once
// Slot reuse for the tables that hand out indices (handles, routines): freed indices are
// taken again before the table grows, so steady-state play does not allocate.
#include <cstdint>
#include <vector>

namespace Goldrift::detail {

// The index of a slot to fill: the latest freed one, or a new default-made one at the end.
template <class T> uint32_t TakeSlot(std::vector<T>& slots, std::vector<uint32_t>& freed) {
    if (!freed.empty()) {
        const uint32_t index = freed.back();
        freed.pop_back();
        return index;
    }
    slots.emplace_back();
    return static_cast<uint32_t>(slots.size() - 1);
}

} // namespace Goldrift::detail
