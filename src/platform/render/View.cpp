/*
 * Converts points by undoing the camera's position and then its rotation, scaling by pixels per
 * unit and centring on the screen; ScreenToWorld runs the same steps backwards.
 */
#include "platform/render/View.h"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>

namespace Goldrift {

glm::mat4 OrthoView::PixelsFromWorld() const {
    float ppu = PixelsPerUnit();
    glm::mat4 cameraFromWorld = glm::mat4_cast(glm::inverse(rotation)) * glm::translate(glm::mat4(1.0f), -position);
    glm::mat4 pixelsFromCamera(1.0f);
    pixelsFromCamera[0][0] = ppu;
    // At 1280 x 720 and size 5 a unit is 72 pixels, so the default camera puts world (1, 2, 0) at
    // (712, 216) here and at (712, 504) in WorldToScreen.
    pixelsFromCamera[1][1] = -ppu;
    pixelsFromCamera[3][0] = float(width) * 0.5f;
    pixelsFromCamera[3][1] = float(height) * 0.5f;
    return pixelsFromCamera * cameraFromWorld;
}

glm::vec3 OrthoView::WorldToScreen(const glm::vec3& world) const {
    glm::vec3 c = glm::inverse(rotation) * (world - position);
    float ppu = PixelsPerUnit();
    return {float(width) * 0.5f + c.x * ppu, float(height) * 0.5f + c.y * ppu, c.z};
}

glm::vec3 OrthoView::ScreenToWorld(const glm::vec3& screen) const {
    // A view of height 0 has 0 pixels per unit; the floor keeps the divisions below finite.
    float ppu = std::max(PixelsPerUnit(), 1e-6f);
    glm::vec3 c{(screen.x - float(width) * 0.5f) / ppu, (screen.y - float(height) * 0.5f) / ppu, screen.z};
    return position + rotation * c;
}

glm::mat4 PixelsFromScreen(int height) {
    glm::mat4 m(1.0f);
    m[1][1] = -1.0f;
    m[3][1] = float(height);
    return m;
}

} // namespace Goldrift
