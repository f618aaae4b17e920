// Window points in a scene: the tile under a point is found by the physics point query, so
// the evaluation reads whatever tile the scene has moved under it.
#include <gtest/gtest.h>

#include "engine/ReelWindow.h"
#include "platform/Engine.h"
#include "platform/headless/HeadlessEngine.h"

namespace {

using namespace Zorvan;
using Goldrift::BoxCollider2D;
using Goldrift::HeadlessEngine;

class ScenePoints : public ::testing::Test {
protected:
    SlotSymbol& Tile(int id, glm::vec3 at) {
        auto& object = engine.CreateObject("tile");
        object.transform().SetPosition(at);
        object.AddComponent<BoxCollider2D>(glm::vec2(1.0f, 1.0f));
        return object.AddComponent<SlotSymbol>(id);
    }
    RayCaster& Point(glm::vec3 at) {
        auto& object = engine.CreateObject("point");
        object.transform().SetPosition(at);
        return object.AddComponent<RayCaster>();
    }

    HeadlessEngine engine;
};

TEST_F(ScenePoints, FindTheTopmostTileUnderThem) {
    SlotSymbol& back = Tile(1, {0.0f, 0.0f, 5.0f});
    SlotSymbol& front = Tile(2, {0.2f, 0.0f, -5.0f});
    RayCaster& point = Point({0.0f, 0.0f, 0.0f});
    RayCaster& empty = Point({3.0f, 0.0f, 0.0f});
    EXPECT_EQ(point.GetSymbol(), &front);
    EXPECT_EQ(empty.GetSymbol(), nullptr);

    front.sceneObject().transform().SetPosition({0.0f, 2.0f, -5.0f});
    EXPECT_EQ(point.GetSymbol(), &back);
    point.sceneObject().SetActive(false);
    EXPECT_EQ(point.GetSymbol(), nullptr);
}

TEST_F(ScenePoints, ReelWindowOverScenePoints) {
    // Three rows from the top: scatter, other, scatter.
    Tile(8, {0.0f, 1.5f, 0.0f});
    Tile(3, {0.0f, 0.0f, 0.0f});
    SlotSymbol& bottom = Tile(8, {0.0f, -1.5f, 0.0f});
    ReelWindow reel({&Point({0.0f, 1.5f, 0.0f}), &Point({0.0f, 0.0f, 0.0f}), &Point({0.0f, -1.5f, 0.0f})});
    std::vector<SlotSymbol*> found;
    ASSERT_TRUE(reel.HasSymbolInAnyRayCaster(8, found));
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(found[0]->iconID, 8);
    EXPECT_EQ(found[1], &bottom);
}

}  // namespace
