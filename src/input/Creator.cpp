/*
 * Makes sprite objects and placed copies of templates at run time, through static functions that
 * need only an engine. The component itself just holds the engine's single registration, taken in
 * Awake and given back in OnDestroy.
 */
#include "input/Creator.h"

#include "platform/Engine.h"
#include "platform/render/SpriteRenderer.h"

namespace Zorvan {

using namespace Goldrift;

Creator* Creator::Instance(const Engine& engine) { return engine.Service<Creator>(); }

// When registration is refused, the whole scene object is destroyed, along with any other
// components on it.
void Creator::Awake() {
    if (!engine().Registry().Register(*this)) engine().Destroy(&sceneObject());
}

void Creator::OnDestroy() { engine().Registry().Unregister(*this); }

SceneObject* Creator::InstantiateTemplateAtPosition(Engine& engine, const SceneObject* templ, SceneObject* parent,
                                                    glm::vec3 position, float destroyTime) {
    if (!templ) return nullptr;
    SceneObject& copy = engine.Instantiate(*templ);
    copy.transform().SetPosition(position);
    // glm takes w first, so this is the identity rotation and the template's own rotation is
    // dropped.
    copy.transform().SetRotation(glm::quat(1, 0, 0, 0));
    if (parent) {
        copy.transform().SetParent(&parent->transform(), true);
        // Replaces the copy's local scale: a parent at world scale 2 gives local scale 2, whatever
        // the template had.
        copy.transform().SetLocalScale(parent->transform().LossyScale());
    }
    // With 0 or less no removal is scheduled, and the copy stays until something else destroys it.
    if (destroyTime > 0) engine.Destroy(&copy, destroyTime);
    return &copy;
}

SpriteRenderer* Creator::CreateSpriteAtPosition(Engine& engine, SceneObject* parent, SpritePtr sprite,
                                                glm::vec3 position, int sortingLayerID, int sortingOrder) {
    SceneObject& o = engine.CreateObject("Sprite");
    if (parent) {
        o.transform().SetParent(&parent->transform(), true);
        o.transform().SetLocalScale(parent->transform().LossyScale());
    }
    // Set after parenting, so attaching to the parent cannot shift the final world position.
    o.transform().SetPosition(position);
    auto* r = &o.AddComponent<SpriteRenderer>();
    r->sprite = std::move(sprite);
    r->sortingLayerID = sortingLayerID;
    r->sortingOrder = sortingOrder;
    return r;
}

SpriteRenderer* Creator::CreateSpriteAtPosition(Engine& engine, SceneObject* parent, SpritePtr sprite,
                                                MaterialRef material, glm::vec3 position, int sortingLayerID,
                                                int sortingOrder) {
    SpriteRenderer* r =
        CreateSpriteAtPosition(engine, parent, std::move(sprite), position, sortingLayerID, sortingOrder);
    // A null material leaves the renderer with the one it already has.
    if (r && material) r->sharedMaterial = std::move(material);
    return r;
}

} // namespace Zorvan
