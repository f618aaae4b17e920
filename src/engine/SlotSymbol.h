#pragma once
// One symbol tile of a reel: which symbol it shows and which strip counter it stands for.
// On a drum it is a component of the tile object, found under a window point through the
// tile's collider, and shows its symbol through the tile's sprite renderer; on a fixed
// SymbolGrid it stands alone. The tile links to its symbol in the machine's symbol set,
// which outlives every tile, so re-skinning a tile while the reel turns copies no strings
// and allocates nothing.
#include "platform/Component.h"
#include "platform/Handle.h"
#include "platform/render/Sprite.h"
#include "platform/render/SpriteRenderer.h"

namespace Zorvan {

struct SlotIcon;
struct SpriteRef;

class SlotSymbol : public Goldrift::ComponentT<SlotSymbol> {
public:
    SlotSymbol() = default;
    explicit SlotSymbol(int iconID) : iconID(iconID) {}

    // Shows `icon` as symbol `iconID`: its picture on the tile's renderer, its second
    // picture kept for the flashing win effect.
    void SetIcon(const SlotIcon& icon, int iconID);

    // The strip counter: the tile shows symbOrder[Position mod Length].
    int Position() const { return position; }
    void Position(int value) { position = value; }

    // The symbol shown, or null before the first SetIcon.
    const SlotIcon* Icon() const { return icon_; }
    // The symbol's picture as the data names it, or null before the first SetIcon.
    const SpriteRef* Sprite() const;

    // Finds the tile's renderer (on its own object) when it joins a scene.
    void Awake() override;

    int iconID = 0;
    int position = 0;
    Goldrift::Handle<Goldrift::SpriteRenderer> sR;  // the tile's renderer; none outside a scene
    Goldrift::SpriteRef winLightSprite;             // the symbol's glow picture, as drawn

private:
    const SlotIcon* icon_ = nullptr;
};

}  // namespace Zorvan
