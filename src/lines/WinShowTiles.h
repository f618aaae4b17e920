#pragma once
// The tile animations of the win show, run on a group of tiles at once; shared by a line's
// own turn and the jackpot and scatter turns.
#include <vector>

#include "engine/machine/MachineDef.h"
#include "engine/reels/SlotSymbol.h"
#include "tween/TweenSeq.h"

namespace Goldrift {
class SceneObject;
}

namespace Zorvan {

// Starts `kind` on every tile side by side (jump copies drawn 1, 2, 3 ... above their
// tiles, zoom with `count` pulses, light with `count` blinks); `done` when every tile has
// finished, at once when there is none.
void AnimateTilesTogether(const std::vector<SlotSymbol*>& tiles, WinShowType kind, int count,
                          Goldrift::SceneObject* topJumpTarget, Goldrift::SceneObject* bottomJumpTarget,
                          Continuation done);

// Stops `kind` on every tile.
void CancelTiles(const std::vector<SlotSymbol*>& tiles, WinShowType kind);

} // namespace Zorvan
