#pragma once
// The orthographic camera that shows the world. The first enabled camera marked `main`
// is the main camera; screen points have their origin at the bottom-left, in pixels.
#include <glm/vec3.hpp>

#include "platform/Component.h"
#include "platform/render/Color.h"
#include "platform/render/View.h"

namespace Goldrift {

class Engine;

class Camera final : public ComponentT<Camera> {
public:
    float orthographicSize = 5.0f; // half the view height in world units
    Color backgroundColor = Color::Hex(0x101820);
    bool main = true;

    // The main camera of `engine`, or null.
    static Camera* Main(Engine& engine);
    // This camera's view of a screen of the current size.
    OrthoView View() const;
    glm::vec3 WorldToScreenPoint(const glm::vec3& world) const { return View().WorldToScreen(world); }
    // `screen.z` is the distance in front of the camera.
    glm::vec3 ScreenToWorldPoint(const glm::vec3& screen) const { return View().ScreenToWorld(screen); }

    void OnEnable() override;
    void OnDisable() override;
};

} // namespace Goldrift
