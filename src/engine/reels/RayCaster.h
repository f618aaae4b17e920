#pragma once
// A window point of a reel: asked for the tile under it, it answers with whatever tile lies
// there now. In a scene it is a component of the point's object and asks the 2D physics for
// the topmost collider at its world position (x, y), whose object carries the tile. A point
// over a fixed grid knows its tile; a point may also be given a lookup of its own.
#include <functional>
#include <utility>

#include "engine/reels/SlotSymbol.h"
#include "platform/Component.h"

namespace Zorvan {

class RayCaster : public Goldrift::ComponentT<RayCaster> {
public:
    // Finds the tile under a window point, or null when nothing lies there.
    using Lookup = std::function<SlotSymbol*(const RayCaster&)>;

    // A point of the scene: the physics query finds its tile.
    RayCaster() = default;
    // A point that always lies over `tile`.
    explicit RayCaster(SlotSymbol* tile) : tile_(tile) {}
    // A point that asks `lookup` for its tile.
    explicit RayCaster(Lookup lookup) : lookup_(std::move(lookup)) {}

    // The tile under this point now, or null when there is none. A scene point that is not
    // active and enabled sees nothing.
    SlotSymbol* GetSymbol() const {
        if (tile_) return tile_;
        if (lookup_) return lookup_(*this);
        return IsActiveAndEnabled() ? QueryScene() : nullptr;
    }

    void SetTile(SlotSymbol* tile) { tile_ = tile; }
    void SetLookup(Lookup lookup) { lookup_ = std::move(lookup); }

private:
    SlotSymbol* QueryScene() const;

    SlotSymbol* tile_ = nullptr;
    Lookup lookup_;
};

} // namespace Zorvan
