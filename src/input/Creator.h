#pragma once
// The sprite factory: small scene objects the machine's effects make at run time (the dots
// of a pay line, the copies and glow sprites of the win show) and timed copies of
// templates. One per engine (a later one removes its own object); its operations need no
// instance.
#include <glm/vec3.hpp>

#include "platform/Component.h"
#include "platform/SceneObject.h"
#include "platform/render/Sprite.h"

namespace Goldrift {
class Engine;
class SpriteRenderer;
} // namespace Goldrift

namespace Zorvan {

class Creator final : public Goldrift::ComponentT<Creator> {
public:
    // `engine`'s instance, or null.
    static Creator* Instance(const Goldrift::Engine& engine);

    // A copy of `templ` at world `position` without rotation, under `parent` (scaled by the
    // parent's world scale) when one is given, destroyed after `destroyTime` seconds when
    // that is above 0. Null when there is no template.
    static Goldrift::SceneObject* InstantiateTemplateAtPosition(Goldrift::Engine& engine,
                                                                const Goldrift::SceneObject* templ,
                                                                Goldrift::SceneObject* parent, glm::vec3 position,
                                                                float destroyTime);
    // A new object at world `position` under `parent` (scaled by the parent's world scale)
    // with a sprite renderer showing `sprite` on that layer and order; returns the renderer.
    static Goldrift::SpriteRenderer* CreateSpriteAtPosition(Goldrift::Engine& engine, Goldrift::SceneObject* parent,
                                                            Goldrift::SpritePtr sprite, glm::vec3 position,
                                                            int sortingLayerID, int sortingOrder);
    // The same, then the renderer gets `material` when there is one.
    static Goldrift::SpriteRenderer* CreateSpriteAtPosition(Goldrift::Engine& engine, Goldrift::SceneObject* parent,
                                                            Goldrift::SpritePtr sprite, Goldrift::MaterialRef material,
                                                            glm::vec3 position, int sortingLayerID, int sortingOrder);

    void Awake() override;
    void OnDestroy() override;
};

} // namespace Zorvan
