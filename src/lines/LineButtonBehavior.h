#pragma once
// The tap button of a pay line: a sprite beside the reels, on the line's object or one of
// its children, with a collider so the touch pad can find it. It shows whether its line is
// selected and announces presses; the line wires both when it is prepared.
#include "input/TouchPad.h"
#include "platform/ChangeEvent.h"
#include "platform/Component.h"
#include "platform/Handle.h"
#include "platform/render/Sprite.h"
#include "platform/render/SpriteRenderer.h"

namespace Zorvan {

class LineButtonBehavior final : public Goldrift::ComponentT<LineButtonBehavior>, public ICustomMessageTarget {
public:
    LineButtonBehavior() = default;
    LineButtonBehavior(Goldrift::SpritePtr normal, Goldrift::SpritePtr pressed)
        : normalSprite(std::move(normal)), pressedSprite(std::move(pressed)) {}
    // A template copy: the sprites, no renderer link and no listeners.
    LineButtonBehavior(const LineButtonBehavior& other)
        : ComponentT(other), normalSprite(other.normalSprite), pressedSprite(other.pressedSprite) {}

    void Start() override;

    // Shows the pressed sprite while the line is selected, the normal one otherwise.
    void Refresh(bool lineSelected);

    // Touch messages: a press is announced, everything else is ignored.
    void PointerDown(TouchPadEventArgs& tpea) override;
    void DragBegin(TouchPadEventArgs&) override {}
    void DragEnter(TouchPadEventArgs&) override {}
    void DragExit(TouchPadEventArgs&) override {}
    void DragDrop(TouchPadEventArgs&) override {}
    void PointerUp(TouchPadEventArgs&) override {}
    void Drag(TouchPadEventArgs&) override {}
    Goldrift::SceneObject* GetDataIcon() override { return nullptr; }
    Goldrift::SceneObject* GetSceneObject() override { return &sceneObject(); }

    Goldrift::SpritePtr normalSprite;
    Goldrift::SpritePtr pressedSprite;
    Goldrift::Handle<Goldrift::SpriteRenderer> spriteRenderer;
    Goldrift::ChangeEvent<> PointerDownEvent;

private:
    void FindRenderer();
};

} // namespace Zorvan
