// The machine stays in view on every screen shape: on the real frame host, whatever the
// screen's size, the reel window and its line buttons lie inside the screen's width and the
// band the HUD leaves free, and the theme's background covers the whole screen.
#include <gtest/gtest.h>

#include <string>

#include "platform/render/Camera.h"
#include "platform/render/SpriteRenderer.h"
#include "slot/MachineView.h"
#include "support/MachineFixture.h"
#include "support/SceneFixture.h"

namespace machinetest {
namespace {

struct ScreenCase {
    const char* name;
    int width, height;
};

// The screen rectangle (x min, y min, x max, y max; bottom-left origin) of a sprite.
glm::vec4 ScreenBox(const Goldrift::Camera& camera, const Goldrift::SpriteRenderer& r) {
    const glm::vec2 half = 0.5f * r.sprite->size * glm::vec2(r.transform().LossyScale());
    const glm::vec3 c = r.transform().Position();
    const glm::vec3 lo = camera.WorldToScreenPoint(c - glm::vec3(half, 0.0f));
    const glm::vec3 hi = camera.WorldToScreenPoint(c + glm::vec3(half, 0.0f));
    return {lo.x, lo.y, hi.x, hi.y};
}

class MachineOnScreen : public ::testing::TestWithParam<ScreenCase> {};

TEST_P(MachineOnScreen, FitsTheFreeBandAndTheBackgroundCoversTheScreen) {
    const ScreenCase& s = GetParam();
    for (const char* file : {"fruit_fiesta.json", "pharaoh.json", "frost.json"}) {
        Goldrift::Testing::SceneFixture w;
        w.device.screen = {s.width, s.height};
        const MachineFile machine = LoadMachine(file);
        BuildMachineScene(w.engine, machine, SlotPlayerSettings{});
        w.Frames(2);
        const Goldrift::Camera* camera = Goldrift::Camera::Main(w.engine);
        ASSERT_NE(camera, nullptr);
        const MachineView* view = camera->GetComponent<MachineView>();
        ASSERT_NE(view, nullptr);

        const float width = float(s.width), height = float(s.height);
        const auto* frame =
            Goldrift::FindActiveObject(w.engine, "ReelWindow")->GetComponent<Goldrift::SpriteRenderer>();
        const glm::vec4 box = ScreenBox(*camera, *frame);
        EXPECT_GE(box.x, 0.0f) << file;
        EXPECT_LE(box.z, width) << file;
        EXPECT_GE(box.y, height * view->hudBottom - 0.5f) << file;
        EXPECT_LE(box.w, height * (1.0f - view->hudTop) + 0.5f) << file;
        // Line buttons stand beside the window: they must be on the screen too.
        for (int n : {1, 20}) {
            const auto* button = Goldrift::FindActiveObject(w.engine, "LineButton " + std::to_string(n));
            if (!button) continue;
            const glm::vec3 at = camera->WorldToScreenPoint(button->transform().Position());
            EXPECT_GT(at.x, 0.0f) << file << " line button " << n;
            EXPECT_LT(at.x, width) << file << " line button " << n;
        }

        const auto* background = Goldrift::FindActiveObject(w.engine, "Background");
        ASSERT_NE(background, nullptr) << file;
        const glm::vec4 bg = ScreenBox(*camera, *background->GetComponent<Goldrift::SpriteRenderer>());
        EXPECT_LE(bg.x, 0.5f) << file;
        EXPECT_LE(bg.y, 0.5f) << file;
        EXPECT_GE(bg.z, width - 0.5f) << file;
        EXPECT_GE(bg.w, height - 0.5f) << file;
    }
}

INSTANTIATE_TEST_SUITE_P(Screens, MachineOnScreen,
                         ::testing::Values(ScreenCase{"Landscape16x9", 1280, 720},
                                           ScreenCase{"Landscape16x9Large", 1920, 1080},
                                           ScreenCase{"Phone20x9", 2400, 1080}, ScreenCase{"Phone21x9", 2520, 1080},
                                           ScreenCase{"Tablet4x3", 1024, 768}, ScreenCase{"Portrait9x16", 1080, 1920},
                                           ScreenCase{"Portrait9x19_5", 720, 1560},
                                           ScreenCase{"Portrait3x4", 768, 1024}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(MachineView, RefitsWhenTheScreenTurns) {
    Goldrift::Testing::SceneFixture w;
    BuildMachineScene(w.engine, LoadMachine("pharaoh.json"), SlotPlayerSettings{});
    w.Frames(2);
    const Goldrift::Camera* camera = Goldrift::Camera::Main(w.engine);
    const float landscape = camera->orthographicSize;
    w.device.screen = {720, 1280};
    w.Frames(1);
    // Tall and narrow: the window's width decides, so the camera shows more height.
    EXPECT_GT(camera->orthographicSize, landscape * 2.0f);
    w.device.screen = {1280, 720};
    w.Frames(1);
    EXPECT_FLOAT_EQ(camera->orthographicSize, landscape);
}

} // namespace
} // namespace machinetest
