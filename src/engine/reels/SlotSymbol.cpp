/*
 * Links a tile to an icon in the symbol set and puts its picture on the renderer that Awake looks
 * up.
 */
#include "engine/reels/SlotSymbol.h"

#include "engine/machine/MachineDef.h"
#include "platform/SceneObject.h"

namespace Zorvan {

void SlotSymbol::SetIcon(const SlotIcon& icon, int iconID) {
    this->iconID = iconID;
    icon_ = &icon;
    winLightSprite = icon.addIconRender;
    // Without a live renderer the id, icon and glow picture are still stored.
    if (Goldrift::SpriteRenderer* renderer = sR.Get()) renderer->sprite = icon.iconRender;
}

const SpriteRef* SlotSymbol::Sprite() const { return icon_ ? &icon_->iconSprite : nullptr; }

void SlotSymbol::Awake() {
    if (!sR) sR = sceneObject().GetComponent<Goldrift::SpriteRenderer>();
}

} // namespace Zorvan
