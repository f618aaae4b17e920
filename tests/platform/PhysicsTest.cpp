/*
 * Checks which 2D colliders lie under a point, and in what order, when their objects are moved,
 * turned, scaled or switched off in a 3D scene. Shapes are flattened onto the x-y plane, so a turn
 * about X makes a box lower, while z decides only which of several hits is on top. The tests place
 * objects, then ask OverlapPoint for the topmost hit or OverlapPointAll for the full list. No
 * frames are run: every query must already see the latest transforms and switches.
 */
#include <gtest/gtest.h>

#include "support/SceneTestSupport.h"

using namespace Goldrift;

namespace {

// `what` is printed when a probe fails, and `hit` says whether some collider should lie under the
// point.
struct Probe {
    const char* what;
    glm::vec2 point;
    bool hit;
};

// Makes an object without a parent, so its local position, turn and scale are also its world
// values; size and offset are in the box's own space, before scaling.
SceneObject& Box(Engine& e, const char* name, glm::vec3 pos, glm::vec3 euler, glm::vec3 scale, glm::vec2 size,
                 glm::vec2 offset = {}) {
    auto& o = e.CreateObject(name);
    o.transform().SetLocalPosition(pos);
    o.transform().SetLocalEulerAngles(euler);
    o.transform().SetLocalScale(scale);
    o.AddComponent<BoxCollider2D>(size, offset);
    return o;
}

} // namespace

TEST(Physics, BoxesHonourRotationScaleAndOffset) {
    HeadlessEngine engine;
    // A 2 x 1 box turned 90 degrees and scaled 3x along its own x: 6 tall, 1 wide in the world.
    Box(engine, "tall", {10, 0, 0}, {0, 0, 90}, {3, 1, 1}, {2, 1});
    // A unit box with its shape moved 1 to its own right, under a scaled parent.
    auto& parent = engine.CreateObject("parent");
    // The parent's scale doubles the offset too: the centre lands at -10 + 2 * 1 = -8 and the box
    // covers x from -9 to -7 and y from -1 to 1.
    parent.transform().SetLocalScale({2, 2, 1});
    parent.transform().SetLocalPosition({-10, 0, 0});
    auto& shifted = engine.CreateObject("shifted", &parent);
    shifted.AddComponent<BoxCollider2D>(glm::vec2(1, 1), glm::vec2(1, 0));
    // Turned 60 degrees about X: a 2 high box now covers 1 in world y.
    Box(engine, "tilted", {0, 10, 0}, {60, 0, 0}, {1, 1, 1}, {2, 2});
    // Edge-on: covers nothing.
    Box(engine, "edge-on", {0, -10, 0}, {90, 0, 0}, {1, 1, 1}, {2, 2});

    // The points sit just inside or outside the edges worked out above: "tall" ends at y 3 and x
    // 10.5, and "tilted", 2 * cos 60 = 1 high, ends at y 10.5.
    const Probe probes[] = {
        {"tall centre", {10, 0}, true},
        {"tall near top", {10, 2.9f}, true},
        {"tall beyond top", {10, 3.1f}, false},
        {"tall side", {10.6f, 0}, false},
        {"tall inside width", {10.45f, -2.5f}, true},
        {"shifted centre", {-8, 0}, true},
        {"shifted edge", {-7.05f, 0.95f}, true},
        {"shifted origin", {-10, 0}, false},
        {"shifted beyond", {-6.9f, 0}, false},
        {"tilted inside", {0.9f, 10.45f}, true},
        {"tilted above", {0, 10.55f}, false},
        {"edge-on centre", {0, -10}, false},
    };
    // Only hit or miss is compared, which is enough because the boxes lie far apart and no point
    // can touch a neighbour.
    for (const Probe& p : probes) {
        EXPECT_EQ(engine.Physics().OverlapPoint(p.point) != nullptr, p.hit) << p.what;
    }
}

TEST(Physics, CirclesBecomeEllipsesUnderUnevenScale) {
    HeadlessEngine engine;
    auto& o = engine.CreateObject("c");
    // Radius 0.5 becomes 2 along the circle's own x, and the quarter turn lays that axis along
    // world y; across it the radius stays 0.5.
    o.transform().SetLocalScale({4, 1, 1});
    o.transform().SetLocalEulerAngles({0, 0, 90});
    o.AddComponent<CircleCollider2D>(0.5f);
    const Probe probes[] = {
        {"long axis", {0, 1.9f}, true},
        {"beyond long axis", {0, 2.1f}, false},
        {"short axis", {0.45f, 0}, true},
        {"beyond short axis", {0.55f, 0}, false},
    };
    for (const Probe& p : probes) EXPECT_EQ(engine.Physics().OverlapPoint(p.point) != nullptr, p.hit) << p.what;
}

TEST(Physics, TheTopmostIsNearestTheViewerThenTheLastCreated) {
    HeadlessEngine engine;
    // Made in a different order from the one expected, so creation order alone cannot pass.
    // Smaller z is nearer the viewer; the two at z 0 are told apart by age, the newer on top.
    auto& back = Box(engine, "back", {0, 0, 5}, {}, {1, 1, 1}, {4, 4});
    auto& front = Box(engine, "front", {0, 0, -5}, {}, {1, 1, 1}, {4, 4});
    auto& first = Box(engine, "first", {0, 0, 0}, {}, {1, 1, 1}, {4, 4});
    auto& second = Box(engine, "second", {0, 0, 0}, {}, {1, 1, 1}, {4, 4});
    auto all = engine.Physics().OverlapPointAll({0, 0});
    std::vector<SceneObject*> order;
    for (auto* c : all) order.push_back(&c->sceneObject());
    EXPECT_EQ(order, (std::vector<SceneObject*>{&front, &second, &first, &back}));
    EXPECT_EQ(&engine.Physics().OverlapPoint({0, 0})->sceneObject(), &front);
}

TEST(Physics, OnlyEnabledCollidersOnActiveObjectsCount) {
    HeadlessEngine engine;
    auto& a = Box(engine, "a", {}, {}, {1, 1, 1}, {1, 1});
    auto& b = Box(engine, "b", {}, {}, {1, 1, 1}, {1, 1});
    auto& templ = engine.CreateTemplate("t");
    templ.AddComponent<BoxCollider2D>();
    EXPECT_EQ(engine.Physics().OverlapPointAll({0, 0}).size(), 2u);
    // Two ways to drop out: a whole object switched off, and a single collider disabled on an
    // object that stays active.
    a.SetActive(false);
    b.GetComponent<BoxCollider2D>()->SetEnabled(false);
    EXPECT_EQ(engine.Physics().OverlapPoint({0, 0}), nullptr);
    b.GetComponent<BoxCollider2D>()->SetEnabled(true);
    EXPECT_EQ(&engine.Physics().OverlapPoint({0, 0})->sceneObject(), &b);
    engine.DestroyImmediate(b);
    a.SetActive(true);
    // b is destroyed and a is back, so one is left; the template's collider is never in the count.
    EXPECT_EQ(engine.Physics().ColliderCount(), 1u);
    // The copy counts although its template does not. It shares z 0 with a and is newer, so it is
    // on top.
    auto& copy = engine.Instantiate(templ);
    EXPECT_EQ(engine.Physics().ColliderCount(), 2u);
    EXPECT_EQ(&engine.Physics().OverlapPoint({0, 0})->sceneObject(), &copy);
}

// The reel's use: tiles on a drum turned about X, a window point in front of the drum.
TEST(Physics, AWindowPointFindsTheFrontTileOfADrumAsItTurns) {
    HeadlessEngine engine;
    const int tiles = 12;
    const float radius = 12.0f, step = 360.0f / tiles;
    auto& drum = engine.CreateObject("drum");
    // Moves the axis back by one radius, so the tile facing the viewer lies at z 0 and the one
    // behind at z 24.
    drum.transform().SetLocalPosition({0, 0, radius});
    std::vector<SceneObject*> tile;
    for (int i = 0; i < tiles; ++i) {
        auto& t = engine.CreateObject("tile", &drum);
        // Tile 0 sits at the front, y 0 and z -12 from the axis; tile 3, at 90 degrees, is at the
        // top with y 12 and z 0.
        float a = glm::radians(step * static_cast<float>(i));
        t.transform().SetLocalPosition({0, radius * std::sin(a), -radius * std::cos(a)});
        // Turned by the same angle as its place on the drum, so each tile lies flat against the
        // rim.
        t.transform().SetLocalEulerAngles({step * static_cast<float>(i), 0, 0});
        // A flat side of a 12-sided drum is 2 * 12 * tan 15 = 6.43 high; taking off 0.1 leaves a
        // gap, so neighbours never share a point.
        t.AddComponent<BoxCollider2D>(glm::vec2(3, 2 * radius * std::tan(glm::radians(step / 2)) - 0.1f));
        tile.push_back(&t);
    }
    for (int turn = 0; turn < tiles; ++turn) {
        // The drum has turned `turn` tiles downwards: tile `turn` faces the window point.
        drum.transform().SetLocalEulerAngles({-step * static_cast<float>(turn), 0, 0});
        Collider2D* hit = engine.Physics().OverlapPoint({0, 0});
        ASSERT_NE(hit, nullptr) << turn;
        EXPECT_EQ(&hit->sceneObject(), tile[turn]) << turn;
        // The tile behind the drum covers the same point but lies further away.
        EXPECT_EQ(engine.Physics().OverlapPointAll({0, 0}).size(), 2u) << turn;
    }
}
