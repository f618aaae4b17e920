#pragma once
// One symbol tile of a reel: which symbol it shows and which strip counter it stands for.
// On a drum it is a component of the tile object, found under a window point through the
// tile's collider, and shows its symbol through the tile's sprite renderer; on a fixed
// SymbolGrid it stands alone. The tile links to its symbol in the machine's symbol set,
// which outlives every tile, so re-skinning a tile while the reel turns copies no strings
// and allocates nothing.
#include <functional>
#include <optional>

#include <glm/vec3.hpp>

#include "platform/Component.h"
#include "platform/Handle.h"
#include "platform/render/Sprite.h"
#include "platform/render/SpriteRenderer.h"
#include "tween/TweenSeq.h"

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
    Goldrift::Handle<Goldrift::SpriteRenderer> sR; // the tile's renderer; none outside a scene
    Goldrift::SpritePtr winLightSprite;            // the symbol's glow picture, as drawn

    // ---- win animations (SlotSymbolFx.cpp) ----
    // A copy of the tile grows, bounces up to `firstPos`, falls to `secPos` and vanishes
    // (about 1.21 s); a missing target keeps the copy where it is for that move.
    void WinJump(std::function<void()> completeCallBack, Goldrift::SceneObject* firstPos, Goldrift::SceneObject* secPos,
                 int addOrder, float delay);
    // The tile pulses `count` times (0.3 s each) and ends at scale 1.
    void WinZoom(std::function<void()> completeCallBack, float delay, int count);
    // A glow over the tile blinks `count` times (0.5 s each).
    void WinLight(std::function<void()> completeCallBack, float delay, int count);
    // Stop an animation at once, without its callback.
    void WinJumpCancel();
    void WinZoomCancel();
    void WinLightCancel();
    // A sprite copy of the tile beside it, drawn `addOrder` above it.
    Goldrift::SceneObject* CreateJumpClone(int addOrder);
    // Puts a copy of the particle template `particlesTemplate` on the tile, or removes it.
    void ShowParticles(bool activity, const Goldrift::SceneObject* particlesTemplate);
    // Stops every win animation: a tile that leaves the scene takes nothing along.
    void OnDisable() override;

    Goldrift::ObjectHandle particles;
    Goldrift::ObjectHandle winLightGO;
    Goldrift::ObjectHandle tweenClone;
    std::optional<TweenSeq> jumpTS, blinkTS, lightTS;
    glm::vec3 localScale{1.0f};

private:
    const SlotIcon* icon_ = nullptr;
};

} // namespace Zorvan
