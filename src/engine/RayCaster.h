#pragma once
// A window point of a reel: asked for the tile under it, it answers with whatever tile lies
// there now. A point over a fixed grid knows its tile; a point in front of a turning drum
// asks a lookup (the scene's point query) each time.
#include <functional>
#include <utility>

#include "engine/SlotSymbol.h"

namespace Zorvan {

class RayCaster {
public:
    // Finds the tile under a window point, or null when nothing lies there.
    using Lookup = std::function<SlotSymbol*(const RayCaster&)>;

    RayCaster() = default;
    // A point that always lies over `tile`.
    explicit RayCaster(SlotSymbol* tile) : tile_(tile) {}
    // A point that asks `lookup` for its tile.
    explicit RayCaster(Lookup lookup) : lookup_(std::move(lookup)) {}

    // The tile under this point now, or null when there is none.
    SlotSymbol* GetSymbol() const {
        if (tile_) return tile_;
        return lookup_ ? lookup_(*this) : nullptr;
    }

    void SetTile(SlotSymbol* tile) { tile_ = tile; }
    void SetLookup(Lookup lookup) { lookup_ = std::move(lookup); }

private:
    SlotSymbol* tile_ = nullptr;
    Lookup lookup_;
};

}  // namespace Zorvan
