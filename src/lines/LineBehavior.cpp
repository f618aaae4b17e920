// LineBehavior: its copy and the win it shows; its selection, drawing and win-show turn
// are in LineSelection.cpp, LineDrawing.cpp and WinShowLine.cpp.
#include "lines/LineBehavior.h"

namespace Zorvan {

LineBehavior::LineBehavior(const LineBehavior& other)
    : ComponentT(other),
      number(other.number),
      rayCasters(other.rayCasters),
      dotSprite(other.dotSprite),
      dotMaterial(other.dotMaterial),
      dotSortingLayerID(other.dotSortingLayerID),
      dotSortingOrder(other.dotSortingOrder),
      dotDistance(other.dotDistance),
      lineInfoColor(other.lineInfoColor),
      lineInfoBGColor(other.lineInfoBGColor),
      isSelected_(other.isSelected_) {}

void LineBehavior::PresentWin(const PayLine& entry, std::span<SlotSymbol* const> tiles) {
    ReleaseWin(win, spare_);
    spare_.assign(tiles.begin(), tiles.end());
    win.emplace(std::move(spare_), entry.freeSpins, entry.pay, entry.payMult, entry.LineEvent);
}

} // namespace Zorvan
