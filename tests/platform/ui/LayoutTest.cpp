#include <gtest/gtest.h>

#include "support/SceneFixture.h"

using namespace Goldrift;
using Goldrift::Testing::SceneFixture;

TEST(Canvas, ScalesTheDesignResolutionToTheScreen) {
    SceneFixture f;
    auto& canvas = f.engine.CreateObject("Canvas").AddComponent<Canvas>();
    canvas.referenceResolution = {1280, 720};
    struct Case {
        glm::ivec2 screen;
        float match, scale;
    };
    for (Case c : {Case{{1280, 720}, 0.5f, 1.0f}, Case{{2560, 1440}, 0.0f, 2.0f}, Case{{640, 720}, 0.0f, 0.5f},
                   Case{{640, 720}, 1.0f, 1.0f}, Case{{640, 720}, 0.5f, 0.70710677f}}) {
        canvas.matchWidthOrHeight = c.match;
        EXPECT_NEAR(canvas.ScaleFactor(c.screen), c.scale, 1e-5) << c.screen.x << "x" << c.screen.y << " " << c.match;
    }
}

TEST(RectTransform, AnchorsPivotAndSizePlaceTheRectangle) {
    SceneFixture f;
    SceneObject& canvasObj = f.MakeCanvas();
    SceneObject& panel = f.engine.CreateObject("Panel", &canvasObj);
    auto& rt = panel.AddComponent<RectTransform>();
    // Anchored to the top-right corner, pivot at its own top-right, 20 pixels in.
    rt.Set({1, 1}, {1, 1}, {-20, -20}, {200, 100}, {1, 1});
    auto c = rt.GetWorldCorners();
    EXPECT_NEAR(glm::length(c[0] - glm::vec3(1060, 600, 0)), 0, 1e-3); // bottom-left
    EXPECT_NEAR(glm::length(c[2] - glm::vec3(1260, 700, 0)), 0, 1e-3); // top-right
    EXPECT_EQ(rt.anchoredPosition(), glm::vec2(-20, -20));
    // Stretched between anchors: the size follows the parent.
    SceneObject& bar = f.engine.CreateObject("Bar", &panel);
    auto& b = bar.AddComponent<RectTransform>();
    b.Set({0, 0}, {1, 0}, {0, 10}, {-20, 30}, {0.5f, 0});
    EXPECT_FLOAT_EQ(b.rect().width, 180);
    EXPECT_FLOAT_EQ(b.rect().height, 30);
    auto bc = b.GetWorldCorners();
    EXPECT_NEAR(glm::length(bc[0] - glm::vec3(1070, 610, 0)), 0, 1e-3);
    EXPECT_TRUE(b.ContainsScreenPoint({1100, 620}));
    EXPECT_FALSE(b.ContainsScreenPoint({1100, 650}));
    // Moving the transform moves the rectangle and its anchored position with it.
    panel.transform().SetPosition(panel.transform().Position() + glm::vec3(-100, 0, 0));
    EXPECT_EQ(rt.anchoredPosition(), glm::vec2(-120, -20));
    // A panel scaled to nothing on one axis catches no point.
    panel.transform().SetLocalScale({1, 0, 1});
    EXPECT_FALSE(b.ContainsScreenPoint({1000, 600}));
}

TEST(Canvas, AScreenResizeKeepsEveryRectangleAtItsAnchors) {
    SceneFixture f;
    SceneObject& canvasObj = f.MakeCanvas();
    SceneObject& corner = f.engine.CreateObject("Corner", &canvasObj);
    auto& rt = corner.AddComponent<RectTransform>();
    rt.Set({1, 0}, {1, 0}, {-10, 10}, {50, 50}, {1, 0});
    f.Resize(1920, 1080);
    f.Frames(1);
    EXPECT_NEAR(canvasObj.GetComponent<Canvas>()->CurrentScale(), 1.5f, 1e-5);
    auto c = rt.GetWorldCorners();
    // Bottom-right corner of the screen, 10 design pixels (15 screen pixels) in.
    EXPECT_NEAR(c[3].x, 1920 - 15, 1e-2);
    EXPECT_NEAR(c[3].y, 15, 1e-2);
    EXPECT_EQ(rt.anchoredPosition(), glm::vec2(-10, 10));
}
