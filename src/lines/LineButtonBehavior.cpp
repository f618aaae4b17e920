#include "lines/LineButtonBehavior.h"

#include "platform/Engine.h"

namespace Zorvan {

void LineButtonBehavior::Start() { FindRenderer(); }

void LineButtonBehavior::FindRenderer() {
    if (!spriteRenderer) spriteRenderer = GetComponent<Goldrift::SpriteRenderer>();
}

void LineButtonBehavior::Refresh(bool lineSelected) {
    // The line set may make its first selection before this button has started.
    FindRenderer();
    if (Goldrift::SpriteRenderer* r = spriteRenderer.Get()) r->sprite = lineSelected ? pressedSprite : normalSprite;
}

void LineButtonBehavior::PointerDown(TouchPadEventArgs&) { PointerDownEvent.Invoke(); }

} // namespace Zorvan
