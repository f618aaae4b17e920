#pragma once
// The orthographic view of a camera: world units to screen pixels and back. The camera
// looks along its own +z; `orthographicSize` is half the height of the view in world units.
// Screen points have their origin at the bottom-left corner, y up; `PixelsFromWorld` maps to
// the drawing surface instead (origin top-left, y down).
#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

namespace Goldrift {

struct OrthoView {
    glm::vec3 position{0.0f, 0.0f, -10.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    float orthographicSize = 5.0f;
    int width = 1, height = 1; // screen pixels

    // Pixels per world unit.
    float PixelsPerUnit() const { return float(height) / (2.0f * orthographicSize); }
    // Screen pixel point; z is the distance in front of the camera.
    glm::vec3 WorldToScreen(const glm::vec3& world) const;
    // The world point at `screen` (pixels; z = distance in front of the camera).
    glm::vec3 ScreenToWorld(const glm::vec3& screen) const;
    // World to drawing-surface pixels (top-left origin); z stays the camera distance.
    glm::mat4 PixelsFromWorld() const;
};

// Screen space (bottom-left origin, as pointer events and the UI use) to drawing-surface pixels.
glm::mat4 PixelsFromScreen(int height);

} // namespace Goldrift
