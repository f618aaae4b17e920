/*
 * Checks the transform hierarchy: local and world values, changes of parent, conversions of points
 * and directions, Euler angles and sibling order. The tests build small chains of objects on a
 * headless engine, change one link and read the world placement of an object further down. Near
 * and SameTurn compare with a tolerance and return an assertion result, so a failed vector
 * comparison prints both vectors. Reparenting runs one body against each row of kParents; the
 * other tests stand alone.
 */
#include <gtest/gtest.h>

#include <glm/gtc/epsilon.hpp>

#include "support/SceneTestSupport.h"

using namespace Goldrift;

namespace {

::testing::AssertionResult Near(glm::vec3 a, glm::vec3 b, float eps = 1e-4f) {
    // The tolerance applies to x, y and z separately, not to the distance between the points.
    if (glm::all(glm::epsilonEqual(a, b, eps))) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << a.x << ", " << a.y << ", " << a.z << ") vs (" << b.x << ", " << b.y
                                         << ", " << b.z << ")";
}

// Rotations q and -q are the same turn.
::testing::AssertionResult SameTurn(glm::quat a, glm::quat b) {
    // For unit quaternions the absolute dot product is the cosine of half the angle between them,
    // so 1 means the same turn. A tolerance of 1e-4 lets turns about 1.6 degrees apart pass.
    if (std::fabs(std::fabs(glm::dot(a, b)) - 1.0f) < 1e-4f) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "rotations differ";
}

// One parent placement for the parameterised test; `what` is printed when a check fails, to tell
// which row it was.
struct Placement {
    const char* what;
    glm::vec3 position, euler, scale;
};

// Parents with turns about several axes and uneven scales; the child itself turns only
// about Z, so its world placement stays expressible as position, rotation and scale.
const Placement kParents[] = {
    {"plain", {0, 0, 0}, {0, 0, 0}, {1, 1, 1}},
    {"moved", {3, -2, 5}, {0, 0, 0}, {1, 1, 1}},
    {"turned about z", {1, 2, 0}, {0, 0, 90}, {1, 1, 1}},
    {"turned about x (a drum)", {0, 0, 4}, {35, 0, 0}, {1, 1, 1}},
    {"uniform scale and turns", {-1, 1, 2}, {10, 20, 30}, {2, 2, 2}},
    {"mirrored", {0, 1, 0}, {0, 0, 45}, {-1, 1, 1}},
};

class Reparenting : public ::testing::TestWithParam<Placement> {};

TEST_P(Reparenting, KeepsTheWorldPlacementUnderEveryParentAndBack) {
    HeadlessEngine engine;
    const Placement& p = GetParam();
    auto& grand = engine.CreateObject("grand");
    // The grandparent has an offset and a scale of its own, so converting through the direct
    // parent alone would give a wrong placement.
    grand.transform().SetLocalPosition({0.5f, 0, 0});
    grand.transform().SetLocalScale({1.5f, 1.5f, 1.5f});
    auto& parent = engine.CreateObject("parent", &grand);
    parent.transform().SetLocalPosition(p.position);
    parent.transform().SetLocalEulerAngles(p.euler);
    parent.transform().SetLocalScale(p.scale);

    auto& child = engine.CreateObject("child");
    child.transform().SetLocalPosition({2, 3, -1});
    child.transform().SetLocalEulerAngles({0, 0, 30});
    child.transform().SetLocalScale({0.5f, 0.5f, 0.5f});
    // Taken by value before the first move, so later changes of the child cannot alter the
    // reference matrix.
    const glm::mat4 world = child.transform().LocalToWorldMatrix();
    auto samePlacement = [&] {
        const glm::mat4& now = child.transform().LocalToWorldMatrix();
        // Compares the three axis columns and the translation column. The bottom row is left out,
        // as it is (0, 0, 0, 1) for such a matrix.
        for (int c = 0; c < 4; ++c) {
            if (!Near(glm::vec3(now[c]), glm::vec3(world[c]))) return false;
        }
        return true;
    };

    // Without a second argument SetParent keeps the world placement and recomputes the local
    // values.
    child.SetParent(&parent);
    EXPECT_EQ(child.Parent(), &parent);
    EXPECT_TRUE(samePlacement()) << p.what;
    // Children placed under the moved child follow it.
    auto& leaf = engine.CreateObject("leaf", &child);
    leaf.transform().SetLocalPosition({1, 0, 0});
    // The leaf's expected position comes from the matrix saved before the move: 0.5 along an axis
    // turned by 30 degrees from (2, 3, -1), about (2.433, 3.25, -1).
    EXPECT_TRUE(Near(leaf.transform().Position(), glm::vec3(world * glm::vec4(1, 0, 0, 1)))) << p.what;

    child.SetParent(nullptr);
    EXPECT_TRUE(samePlacement()) << p.what;
    EXPECT_TRUE(Near(child.transform().localPosition(), {2, 3, -1})) << p.what;
    // The matrix alone would not settle this: a turn of 210 degrees with scale (-0.5, -0.5, 0.5)
    // gives the same one as 30 degrees with 0.5 throughout. The round trip must bring back the
    // angles that were set.
    EXPECT_TRUE(Near(child.transform().localEulerAngles(), {0, 0, 30})) << p.what;
}

INSTANTIATE_TEST_SUITE_P(Parents, Reparenting, ::testing::ValuesIn(kParents));

} // namespace

TEST(Transform, WithoutWorldPositionStaysTheLocalValuesAreKept) {
    HeadlessEngine engine;
    auto& parent = engine.CreateObject("parent");
    parent.transform().SetLocalPosition({10, 0, 0});
    parent.transform().SetLocalScale({2, 2, 2});
    auto& child = engine.CreateObject("child");
    child.transform().SetLocalPosition({1, 1, 0});
    // With false the local values stay and the child jumps in the world: 10 + 2 * 1 = 12 in x and
    // 2 * 1 = 2 in y.
    child.transform().SetParent(&parent.transform(), false);
    EXPECT_TRUE(Near(child.transform().localPosition(), {1, 1, 0}));
    EXPECT_TRUE(Near(child.transform().Position(), {12, 2, 0}));
}

TEST(Transform, WorldValuesFollowChangesOfAnyAncestor) {
    HeadlessEngine engine;
    auto& a = engine.CreateObject("a");
    auto& b = engine.CreateObject("b", &a);
    auto& c = engine.CreateObject("c", &b);
    c.transform().SetLocalPosition({1, 0, 0});
    EXPECT_TRUE(Near(c.transform().Position(), {1, 0, 0})); // caches are now clean

    // The earlier read filled the cached values, so a change two levels up has to mark c as stale.
    // The turn takes (1, 0, 0) to (0, 1, 0), the scale of b then makes it (0, 3, 0), and moving a
    // adds (5, 5, 5).
    a.transform().SetLocalEulerAngles({0, 0, 90});
    EXPECT_TRUE(Near(c.transform().Position(), {0, 1, 0}));
    b.transform().SetLocalScale({3, 3, 3});
    EXPECT_TRUE(Near(c.transform().Position(), {0, 3, 0}));
    a.transform().SetPosition({5, 5, 5});
    EXPECT_TRUE(Near(c.transform().Position(), {5, 8, 5}));
    EXPECT_TRUE(Near(c.transform().LossyScale(), {3, 3, 3}));
    EXPECT_TRUE(Near(c.transform().EulerAngles(), {0, 0, 90}));
}

TEST(Transform, WorldSettersAndPointConversionsRoundTrip) {
    HeadlessEngine engine;
    auto& parent = engine.CreateObject("parent");
    parent.transform().SetLocalPosition({1, 2, 3});
    parent.transform().SetLocalEulerAngles({20, 40, 60});
    parent.transform().SetLocalScale({2, 2, 2});
    auto& child = engine.CreateObject("child", &parent);

    // The parent is moved, turned and scaled, so the setter has to convert the world position into
    // the parent's space for it to read back unchanged.
    child.transform().SetPosition({-4, 7, 1});
    EXPECT_TRUE(Near(child.transform().Position(), {-4, 7, 1}));
    glm::quat q = glm::angleAxis(glm::radians(33.0f), glm::normalize(glm::vec3(1, 2, 3)));
    child.transform().SetRotation(q);
    EXPECT_TRUE(SameTurn(child.transform().Rotation(), q));

    glm::vec3 local(0.25f, -3, 8);
    glm::vec3 world = child.transform().TransformPoint(local);
    EXPECT_TRUE(Near(child.transform().InverseTransformPoint(world), local));
    EXPECT_TRUE(Near(glm::vec3(child.transform().LocalToWorldMatrix() * glm::vec4(local, 1)), world));
    // A direction takes the rotation but not the parent's scale of 2: the expected vector has
    // length 1.
    EXPECT_TRUE(Near(child.transform().TransformDirection({1, 0, 0}), q * glm::vec3(1, 0, 0)));
}

TEST(Transform, EulerAnglesReadBackInTheRangeTheyWereSetIn) {
    struct Case {
        glm::vec3 set, read;
    };
    // Angles read back from 0 up to 360, so -90 becomes 270, 370 becomes 10 and -12 becomes 348.
    const Case cases[] = {
        {{0, 0, 0}, {0, 0, 0}},   {{0, 0, 90}, {0, 0, 90}}, {{0, 0, -90}, {0, 0, 270}},   {{0, 0, 370}, {0, 0, 10}},
        {{30, 0, 0}, {30, 0, 0}}, {{0, 45, 0}, {0, 45, 0}}, {{10, 20, 30}, {10, 20, 30}}, {{-12, 0, 0}, {348, 0, 0}},
    };
    HeadlessEngine engine;
    auto& o = engine.CreateObject("o");
    for (const Case& c : cases) {
        o.transform().SetLocalEulerAngles(c.set);
        EXPECT_TRUE(Near(o.transform().localEulerAngles(), c.read, 1e-3f))
            << c.set.x << " " << c.set.y << " " << c.set.z;
    }
    // Z is applied first, then X: a point on +Y turned 90 about Z then 90 about X.
    o.transform().SetLocalEulerAngles({90, 0, 90});
    // The turn about Z takes +Y to -X, which the turn about X leaves in place. In the opposite
    // order the point would end at (0, 0, 1).
    EXPECT_TRUE(Near(o.transform().TransformPoint({0, 1, 0}), {-1, 0, 0}));
    o.transform().SetLocalEulerAngles({90, 0, 0});
    EXPECT_TRUE(Near(o.transform().TransformPoint({0, 1, 0}), {0, 0, 1}));
}

TEST(Transform, RotateTurnsAboutTheObjectsOwnAxes) {
    HeadlessEngine engine;
    auto& o = engine.CreateObject("o");
    o.transform().SetLocalEulerAngles({0, 0, 90});
    // Turning +Z by 90 degrees about world Y gives +X. A turn about world X would give (0, -1, 0)
    // instead.
    o.transform().Rotate({1, 0, 0}, 90); // own X is world Y now
    EXPECT_TRUE(Near(o.transform().TransformPoint({0, 0, 1}), glm::vec3(1, 0, 0)));
    // These 36 steps of 10 degrees make one full turn about the object's own Z. The tested point
    // lies on that axis, so it must stay put, and error piling up over the steps would show as
    // drift.
    for (int i = 0; i < 36; ++i) o.transform().Rotate(glm::vec3(0, 0, 10));
    EXPECT_TRUE(Near(o.transform().TransformPoint({0, 0, 1}), glm::vec3(1, 0, 0)));
}

TEST(Transform, ParentingUnderItsOwnChildIsRefused) {
    // The refusals are expected, so their messages are kept out of the output. The setting is
    // static and would outlast the test, hence the call at the end that turns it back on.
    Log::SetEcho(false);
    Log::Capture captured;
    HeadlessEngine engine;
    auto& a = engine.CreateObject("a");
    auto& b = engine.CreateObject("b", &a);
    // b is already a child of a, so this would close a loop. The next call tries the object itself
    // as its parent; both are refused with the same message and leave the hierarchy unchanged.
    a.SetParent(&b);
    a.SetParent(&a);
    EXPECT_EQ(a.Parent(), nullptr);
    EXPECT_EQ(b.Parent(), &a);
    EXPECT_EQ(captured.Count("Cannot move \"a\" under itself or its own child"), 2u);
    Log::SetEcho(true);
}

TEST(Transform, SiblingOrderCanBeChanged) {
    HeadlessEngine engine;
    auto& p = engine.CreateObject("p");
    auto& a = engine.CreateObject("a", &p);
    auto& b = engine.CreateObject("b", &p);
    auto& c = engine.CreateObject("c", &p);
    c.SetSiblingIndex(0);
    EXPECT_EQ(p.Children(), (std::vector<SceneObject*>{&c, &a, &b}));
    EXPECT_EQ(b.SiblingIndex(), 2);
    // An index past the end moves the object to the last place.
    a.SetSiblingIndex(99);
    EXPECT_EQ(p.Children(), (std::vector<SceneObject*>{&c, &b, &a}));
}
