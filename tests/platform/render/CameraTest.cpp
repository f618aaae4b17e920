// The main camera's conversions between screen and world points.
#include <gtest/gtest.h>

#include "platform/render/Camera.h"
#include "support/SceneFixture.h"

using namespace Goldrift;
using Goldrift::Testing::SceneFixture;

TEST(Camera, MainCameraConvertsScreenAndWorldPoints) {
    SceneFixture w;
    Camera* camera = &w.MakeCamera();
    camera->transform().SetLocalPosition({2, 1, -10});
    w.device.screen = {1280, 720};
    EXPECT_EQ(Camera::Main(w.engine), camera);
    // One unit right of the camera at 100 pixels a unit: 640 + 100 = 740.
    glm::vec3 s = camera->WorldToScreenPoint({3, 1, 0});
    EXPECT_NEAR(s.x, 740, 1e-3);
    EXPECT_NEAR(s.y, 360, 1e-3);
    // The z given is the distance in front of the camera: 10 from z = -10 is the plane z = 0.
    glm::vec3 back = camera->ScreenToWorldPoint({740, 360, 10});
    EXPECT_NEAR(glm::length(back - glm::vec3(3, 1, 0)), 0, 1e-4);
    // A disabled camera no longer counts as the main one.
    camera->SetEnabled(false);
    EXPECT_EQ(Camera::Main(w.engine), nullptr);
}
