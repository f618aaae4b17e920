#pragma once
// Sprite renderers: a sprite drawn as a quad through the object's full world transform, on
// a sorting layer and order, tinted by a colour, styled by a material whose fade property
// can make it pulse.
#include "platform/Component.h"
#include "platform/Handle.h"
#include "platform/render/Color.h"
#include "platform/render/Sprite.h"
#include "platform/render/SpriteClip.h"

namespace Goldrift {

class SpriteRenderer final : public ComponentT<SpriteRenderer> {
public:
    SpritePtr sprite;
    Color color;
    int sortingLayerID = 0;
    int sortingOrder = 0;
    bool flipX = false, flipY = false;
    // Its size changes every frame (a growing copy): a picture already made at a larger size
    // serves, so the animation reads no file.
    bool changingSize = false;
    MaterialRef sharedMaterial; // none: the default sprite style
    Handle<SpriteClip> clip;    // none, or gone: drawn everywhere

    // Per-renderer overrides of the material's floats ("_FadeEnable").
    void SetPropertyBlock(const MaterialPropertyBlock& block) { block_ = block; }
    void GetPropertyBlock(MaterialPropertyBlock& block) const { block = block_; }
    const MaterialPropertyBlock& PropertyBlock() const { return block_; }
    // The colour drawn at `time`, the fade pulse included.
    Color DrawColor(double time) const;

    void OnEnable() override;
    void OnDisable() override;

private:
    MaterialPropertyBlock block_;
};

} // namespace Goldrift
