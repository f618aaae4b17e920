#pragma once
// Buttons: click listeners run when a press is released over the button while it is
// interactable; the graphic on the button's object is tinted for the normal, highlighted, pressed and
// disabled looks, fading between them. A button with a pressed sprite also shows that picture on
// its image while it is held down with the pointer over it.
#include <functional>
#include <vector>

#include "platform/Component.h"
#include "platform/render/Color.h"
#include "platform/render/Sprite.h"
#include "platform/ui/PointerEvents.h"

namespace Goldrift {

class Graphic;

// A list of listeners without arguments, run in the order they were added.
class ButtonClickedEvent {
public:
    void AddListener(std::function<void()> fn) { listeners_.push_back(std::move(fn)); }
    void RemoveAllListeners() { listeners_.clear(); }
    size_t Count() const { return listeners_.size(); }
    void Invoke();

private:
    std::vector<std::function<void()>> listeners_;
};

class Button final : public ComponentT<Button>,
                     public IPointerDownHandler,
                     public IPointerUpHandler,
                     public IPointerClickHandler,
                     public IPointerEnterHandler,
                     public IPointerExitHandler {
public:
    bool interactable = true;
    ButtonClickedEvent onClick;
    Color normalColor = Color::White();
    Color highlightedColor = Color::Hex(0xf5f5f5);
    Color pressedColor = Color::Hex(0xc8c8c8);
    Color disabledColor = Color::Hex(0xc8c8c8, 0.5f);
    float fadeDuration = 0.1f;
    // Shown on the button's image while it is pressed (none: the picture never changes).
    SpritePtr pressedSprite;

    bool IsInteractable() const;
    bool IsPressed() const { return pointerDown_ && pointerInside_; }

    void OnPointerDown(PointerEventData& e) override;
    void OnPointerUp(PointerEventData& e) override;
    void OnPointerClick(PointerEventData& e) override;
    void OnPointerEnter(PointerEventData& e) override;
    void OnPointerExit(PointerEventData& e) override;
    void Start() override;
    void Update() override;
    void OnDisable() override;

private:
    Color TargetColor() const;
    Graphic* Target();
    // Puts the pressed sprite on the image while pressed and interactable, else its own back.
    void SwapPicture();

    bool pointerDown_ = false, pointerInside_ = false;
    SpritePtr ownSprite_; // the image's picture while the pressed one shows
    bool swapped_ = false;
    bool started_ = false;
};

} // namespace Goldrift
