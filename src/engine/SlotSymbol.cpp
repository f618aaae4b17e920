/*
 * Points a tile at its icon's sprites without copying; the icon must outlive it.
 */
#include "engine/SlotSymbol.h"

#include "engine/MachineDef.h"

namespace Zorvan {

void SlotSymbol::SetIcon(const SlotIcon& icon, int iconID) {
    this->iconID = iconID;
    sprite_ = &icon.iconSprite;
    winLightSprite = &icon.addIconSprite;
}

}  // namespace Zorvan
