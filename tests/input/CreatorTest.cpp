/*
 * Checks that the factory places new sprites and copies of templates at a world position even
 * under a scaled parent, and that an engine keeps one factory instance. Each test builds a small
 * scene, calls the static functions with its engine and reads the resulting object. Where an
 * object should go away later, the test holds a handle and lets frames pass before looking.
 */
#include <gtest/gtest.h>

#include "input/Creator.h"
#include "platform/render/SpriteRenderer.h"
#include "support/SceneFixture.h"

using namespace Goldrift;
using namespace Zorvan;
using Goldrift::Testing::SceneFixture;

TEST(Creator, SpritesStandAtTheirWorldPositionUnderAScaledParent) {
    SceneFixture f;
    SceneObject& parent = f.engine.CreateObject("Line");
    parent.transform().SetLocalPosition({1, 2, 0});
    parent.transform().SetLocalScale({2, 2, 2});
    auto sprite = MakeSprite("showcase/dot.svg");
    auto material = std::make_shared<Material>("Dots");
    SpriteRenderer* r = Creator::CreateSpriteAtPosition(f.engine, &parent, sprite, material, {5, -1, 0}, 3, 7);
    ASSERT_NE(r, nullptr);
    Transform& t = r->sceneObject().transform();
    EXPECT_EQ(r->sceneObject().Parent(), &parent);
    EXPECT_NEAR(glm::length(t.Position() - glm::vec3(5, -1, 0)), 0.0f, 1e-4);
    // The new object's local scale takes the parent's value of 2, and its local position has to be
    // (2, -1.5, 0) to land on (5, -1, 0) in the world.
    EXPECT_EQ(t.localScale(), glm::vec3(2));
    EXPECT_EQ(r->sprite, sprite);
    EXPECT_EQ(r->sharedMaterial, material);
    EXPECT_EQ(r->sortingLayerID, 3);
    EXPECT_EQ(r->sortingOrder, 7);
    // Without a parent and without a material.
    SpriteRenderer* loose = Creator::CreateSpriteAtPosition(f.engine, nullptr, sprite, nullptr, {1, 1, 0}, 0, 0);
    EXPECT_EQ(loose->sceneObject().Parent(), nullptr);
    EXPECT_EQ(loose->sharedMaterial, nullptr);
    EXPECT_EQ(loose->sceneObject().transform().Position(), glm::vec3(1, 1, 0));
}

TEST(Creator, TemplateCopiesArePlacedAndDestroyedOnlyWhenTimed) {
    SceneFixture f;
    EXPECT_EQ(Creator::InstantiateTemplateAtPosition(f.engine, nullptr, nullptr, {0, 0, 0}, 1.0f), nullptr);
    SceneObject& templ = f.engine.CreateObject("Burst");
    templ.transform().SetLocalRotation(glm::angleAxis(1.0f, glm::vec3(0, 0, 1)));
    templ.AddComponent<SpriteRenderer>().sortingOrder = 4;
    SceneObject& parent = f.engine.CreateObject("Tile");
    parent.transform().SetLocalScale({0.5f, 0.5f, 0.5f});
    SceneObject* timed = Creator::InstantiateTemplateAtPosition(f.engine, &templ, &parent, {3, 4, 0}, 0.5f);
    SceneObject* kept = Creator::InstantiateTemplateAtPosition(f.engine, &templ, nullptr, {-3, 0, 0}, 0.0f);
    ASSERT_TRUE(timed && kept);
    EXPECT_NEAR(glm::length(timed->transform().Position() - glm::vec3(3, 4, 0)), 0.0f, 1e-4);
    // The template's turn of 1 radian is not carried over, while its component values are, as the
    // sorting order of 4 shows.
    EXPECT_NEAR(glm::angle(timed->transform().Rotation()), 0.0f, 1e-4);
    EXPECT_EQ(timed->transform().localScale(), glm::vec3(0.5f));
    EXPECT_EQ(timed->GetComponent<SpriteRenderer>()->sortingOrder, 4);
    // Handles, because a plain pointer to the timed copy would dangle once its 0.5 seconds run
    // out; a time of 0 means the copy is kept.
    ObjectHandle t = timed->Handle(), k = kept->Handle();
    f.Seconds(1.0f);
    EXPECT_FALSE(t.Get());
    EXPECT_TRUE(k.Get());
}

TEST(Creator, ASecondInstanceDestroysItsOwnObject) {
    SceneFixture f;
    SceneObject& first = f.engine.CreateObject("Factory");
    Creator* one = &first.AddComponent<Creator>();
    SceneObject& second = f.engine.CreateObject("Factory 2");
    second.AddComponent<Creator>();
    ObjectHandle secondHandle = second.Handle();
    // The second instance is gone after this frame together with its object, and the first stays
    // registered until it is destroyed itself.
    f.Frames(1);
    EXPECT_FALSE(secondHandle.Get());
    EXPECT_EQ(Creator::Instance(f.engine), one);
    f.engine.DestroyImmediate(&first);
    EXPECT_EQ(Creator::Instance(f.engine), nullptr);
}
