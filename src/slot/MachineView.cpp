/*
 * Derives the camera's half height from the screen's shape and applies it. Start fits once and
 * LateUpdate fits again when the device reports another size. Fit has the machine arranged before
 * it measures, since the arrangement may change `content`, on which FittingSize depends.
 */
#include "slot/MachineView.h"

#include <algorithm>

#include "platform/Device.h"
#include "platform/Engine.h"
#include "platform/Services.h"
#include "platform/render/Camera.h"

namespace Zorvan {

// The larger half height wins, so both directions fit. With content 8 by 6, the default HUD shares
// and 1920x1080, height asks 6 / 1.44 = 4.17 and width 8 / 3.56 = 2.25; on 1080x1920 width asks
// 7.11 and wins.
float MachineView::FittingSize(glm::ivec2 screen) const {
    const float aspect = static_cast<float>(std::max(screen.x, 1)) / static_cast<float>(std::max(screen.y, 1));
    const float free = std::max(1.0f - hudBottom - hudTop, 0.05f);
    // Half heights: one for the machine's height in the free band, one for its width.
    const float wide = aspect * std::max(1.0f - 2.0f * hudSide, 0.05f);
    return std::max(content.y / (2.0f * free), content.x / (2.0f * wide));
}

glm::vec2 MachineView::ContentFor(glm::ivec2 screen) {
    if (arrange) content = arrange(screen.y > screen.x);
    return content;
}

void MachineView::Fit(glm::ivec2 screen) {
    fitted_ = screen;
    ContentFor(screen);
    const float size = FittingSize(screen);
    const float free = std::max(1.0f - hudBottom - hudTop, 0.05f);
    // The middle of the free band lies at the machine's centre (y = 0).
    const float cameraY = size - 2.0f * size * (hudBottom + 0.5f * free);
    Goldrift::Transform& t = transform();
    t.SetLocalPosition({0.0f, cameraY, t.localPosition().z});
    if (auto* camera = GetComponent<Goldrift::Camera>()) camera->orthographicSize = size;

    if (Goldrift::SceneObject* bg = background.Get()) {
        const float aspect = static_cast<float>(std::max(screen.x, 1)) / static_cast<float>(std::max(screen.y, 1));
        const float viewH = 2.0f * size, viewW = viewH * aspect;
        const float scale = std::max(viewW / backgroundSize.x, viewH / backgroundSize.y);
        bg->transform().SetLocalPosition({0.0f, cameraY, bg->transform().localPosition().z});
        bg->transform().SetLocalScale({scale, scale, 1.0f});
    }
}

void MachineView::Start() {
    if (Goldrift::IDevice* device = Goldrift::Services(engine()).device) Fit(device->ScreenSize());
}

void MachineView::LateUpdate() {
    Goldrift::IDevice* device = Goldrift::Services(engine()).device;
    if (device && device->ScreenSize() != fitted_) Fit(device->ScreenSize());
}

} // namespace Zorvan
