#pragma once
// One symbol tile of a reel: which symbol it shows and which strip counter it stands for.
// On a drum it is a component of the tile object, found under a window point through the
// tile's collider; on a fixed SymbolGrid it stands alone. The tile's pictures are kept as
// links into the machine's symbol set, which outlives every tile, so re-skinning a tile
// while the reel turns copies no strings.
#include "platform/Component.h"

namespace Zorvan {

struct SlotIcon;
struct SpriteRef;

class SlotSymbol : public Goldrift::ComponentT<SlotSymbol> {
public:
    SlotSymbol() = default;
    explicit SlotSymbol(int iconID) : iconID(iconID) {}

    // Shows `icon` as symbol `iconID`: its picture on the tile, its second picture kept for
    // the flashing win effect.
    void SetIcon(const SlotIcon& icon, int iconID);

    // The strip counter: the tile shows symbOrder[Position mod Length].
    int Position() const { return position; }
    void Position(int value) { position = value; }

    // The picture on the tile, or null before the first SetIcon.
    const SpriteRef* Sprite() const { return sprite_; }

    int iconID = 0;
    int position = 0;
    const SpriteRef* winLightSprite = nullptr;

private:
    const SpriteRef* sprite_ = nullptr;
};

}  // namespace Zorvan
