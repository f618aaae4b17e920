/*
 * Physics fallback for GetSymbol when neither a tile nor a lookup is set.
 */
#include "engine/reels/RayCaster.h"

#include "platform/Engine.h"

namespace Zorvan {

SlotSymbol* RayCaster::QueryScene() const {
    const glm::vec3 p = transform().Position();
    Goldrift::Collider2D* collider = engine().Physics().OverlapPoint(glm::vec2(p.x, p.y));
    // Null too if the hit object has no SlotSymbol.
    return collider ? collider->GetComponent<SlotSymbol>() : nullptr;
}

} // namespace Zorvan
