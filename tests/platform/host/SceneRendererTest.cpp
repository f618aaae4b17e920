// The scene renderer against the headless renderer: the geometry, order and colours it
// hands over, without a display.
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "platform/render/Camera.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/TextMesh.h"
#include "support/SceneFixture.h"

using namespace Goldrift;
using Goldrift::Testing::SceneFixture;

namespace {

// A camera showing 100 pixels a unit with the world origin at the screen centre (640, 360).
struct World : SceneFixture {
    Camera* camera;
    World() {
        camera = &MakeCamera();
        camera->backgroundColor = Color::Hex(0x102030);
    }
    // The name is also the file name of the art, by which Bounds and DrawOrder recognise the
    // sprite. The size is in world units, so 1 is 100 pixels.
    SpriteRenderer& Sprite(const char* name, glm::vec3 at, float size = 1.0f) {
        SceneObject& o = engine.CreateObject(name);
        o.transform().SetLocalPosition(at);
        auto& s = o.AddComponent<SpriteRenderer>();
        s.sprite = MakeSprite(std::string("art/") + name + ".svg", {size, size});
        return s;
    }
    // The drawn quad whose texture was made from `path`, as (x min, y min, x max, y max) in pixels.
    glm::vec4 Bounds(const std::string& path) const {
        // Takes the first draw whose texture source contains the path. If none does, the result is
        // all zeros, which fails the comparisons in the tests.
        for (const auto& d : renderer.Draws()) {
            const auto* t = renderer.Find(d.texture);
            if (!t || t->source.find(path) == std::string::npos) continue;
            // Starts inside out, so the first vertex sets both the minimum and the maximum.
            glm::vec4 b(1e9f, 1e9f, -1e9f, -1e9f);
            for (const auto& v : d.vertices)
                b = {std::min(b.x, v.x), std::min(b.y, v.y), std::max(b.z, v.x), std::max(b.w, v.y)};
            return b;
        }
        return glm::vec4(0);
    }
    std::vector<std::string> DrawOrder() const {
        std::vector<std::string> out;
        for (const auto& d : renderer.Draws()) {
            const auto* t = renderer.Find(d.texture);
            // "art/back.svg" becomes "back.svg". Without a slash rfind gives npos, and adding 1
            // wraps to 0, so the whole source is kept.
            out.push_back(t ? t->source.substr(t->source.rfind('/') + 1) : "(none)");
        }
        return out;
    }
};

} // namespace

TEST(SceneRenderer, ProjectsSpritesThroughTheirFullTransform) {
    World w;
    w.Sprite("flat", {0, 0, 0}, 2.0f);
    auto& tilted = w.Sprite("tilted", {3, 0, 0}, 2.0f);
    tilted.transform().SetLocalRotation(glm::angleAxis(glm::radians(60.0f), glm::vec3(1, 0, 0)));
    auto& turned = w.Sprite("turned", {-3, 0, 0}, 2.0f);
    turned.transform().SetLocalRotation(glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 0, 1)));
    // Scale works before the turn: the sprite is 100 wide and 200 high, and turning it by 90
    // degrees swaps the two.
    turned.transform().SetLocalScale({0.5f, 1, 1});
    w.Frames(1);
    EXPECT_EQ(w.renderer.LastClear(), Color::Hex(0x102030));
    glm::vec4 flat = w.Bounds("flat.svg");
    // Two units are 200 pixels, centred on (640, 360): 540 to 740 across and 260 to 460 down.
    EXPECT_NEAR(flat.x, 540, 0.01);
    EXPECT_NEAR(flat.y, 260, 0.01);
    EXPECT_NEAR(flat.z, 740, 0.01);
    EXPECT_NEAR(flat.w, 460, 0.01);
    glm::vec4 tilt = w.Bounds("tilted.svg");
    EXPECT_NEAR(tilt.z - tilt.x, 200, 0.01); // full width
    EXPECT_NEAR(tilt.w - tilt.y, 100, 0.01); // half height: cos 60
    glm::vec4 turn = w.Bounds("turned.svg");
    EXPECT_NEAR(turn.z - turn.x, 200, 0.01); // the half-wide sprite stands on its side
    EXPECT_NEAR(turn.w - turn.y, 100, 0.01);
    // Rasterised at its face-on size, not at its foreshortened one.
    for (const auto& [id, t] : w.renderer.Textures()) {
        if (t.source.find("tilted") != std::string::npos) {
            // The tilted sprite covers 100 pixels of height on screen, but its texture needs the
            // full 200.
            EXPECT_GE(t.height, 200);
        }
    }
}

TEST(SceneRenderer, SortsByLayerThenOrderThenDistance) {
    World w;
    // The numbers are chosen so that the rules disagree. "ordered" is nearest but its order of -1
    // puts it first, "effects" is farthest but its layer puts it last, and between the two with
    // equal order the greater z is drawn first.
    w.Sprite("front", {0, 0, -1}).sortingOrder = 0;
    w.Sprite("back", {0, 0, 5}).sortingOrder = 0;
    w.Sprite("ordered", {0, 0, -5}).sortingOrder = -1;
    w.Sprite("effects", {0, 0, 9}).sortingLayerID = SortingLayer::NameToID("Effects");
    // An inactive object and a disabled component are two ways to be left out of the draw list.
    auto& hidden = w.Sprite("hidden", {0, 0, 0});
    hidden.sceneObject().SetActive(false);
    auto& off = w.Sprite("off", {0, 0, 0});
    off.SetEnabled(false);
    w.Frames(1);
    EXPECT_EQ(w.DrawOrder(), (std::vector<std::string>{"ordered.svg", "back.svg", "front.svg", "effects.svg"}));
}

TEST(SceneRenderer, FadeEnablePulsesTheAlphaWhileItIsOne) {
    World w;
    auto& dot = w.Sprite("dot", {0, 0, 0});
    auto mat = std::make_shared<Material>("LineDot");
    mat->SetFloat("_FadePeriod", 1.0f);
    mat->SetFloat("_FadeMin", 0.0f);
    dot.sharedMaterial = mat;
    dot.color = Color::Hex(0x40ff40);
    // Advances the world by t seconds, so the argument is a step and not a point in time, then
    // reads the alpha of the first vertex drawn. -1 stands for an empty draw list.
    auto alphaAt = [&](float t) {
        w.Seconds(t);
        return int(w.renderer.Draws().empty() ? -1 : w.renderer.Draws()[0].vertices[0].a);
    };
    EXPECT_EQ(alphaAt(0.25f), 255); // steady while the property is 0
    MaterialPropertyBlock block;
    block.SetFloat("_FadeEnable", 1);
    dot.SetPropertyBlock(block);
    std::vector<int> alphas;
    // Eight steps of 0.125 cover one period of a second. Where in the pulse they start is not
    // fixed, so a sample may miss the extremes by about a sixteenth of a second, hence the limits
    // of 40 and 215 instead of 0 and 255.
    for (int i = 0; i < 8; ++i) alphas.push_back(alphaAt(0.125f));
    EXPECT_LT(*std::min_element(alphas.begin(), alphas.end()), 40);
    EXPECT_GT(*std::max_element(alphas.begin(), alphas.end()), 215);
    block.SetFloat("_FadeEnable", 0);
    dot.SetPropertyBlock(block);
    EXPECT_EQ(alphaAt(0.3f), 255);
    // The pulse itself: full at the start of a period, lowest at its middle.
    EXPECT_FLOAT_EQ(FadePulse(mat.get(), nullptr, 0.0), 1.0f);
    MaterialPropertyBlock on;
    on.SetFloat("_FadeEnable", 1);
    // With the property set, half a period gives the lowest value, which _FadeMin puts at 0. A
    // whole period is back at 1.
    EXPECT_NEAR(FadePulse(mat.get(), &on, 0.5), 0.0f, 1e-5);
    EXPECT_NEAR(FadePulse(mat.get(), &on, 1.0), 1.0f, 1e-5);
}

TEST(SceneRenderer, FilledImagesCropTheirQuadAndTextureTogether) {
    World w;
    SceneObject& canvas = w.MakeCanvas();
    auto& img = *w.MakeImage(canvas, "Bar", {100, 100}, {400, 20}).GetComponent<Image>();
    img.sprite = MakeSprite("art/bar.svg", {4, 0.2f});
    img.type = ImageType::Filled;
    // One way to fill the bar, with the pixel bounds and the texture range expected for it.
    struct Case {
        FillMethod method;
        int origin;
        float amount;
        glm::vec4 bounds;
        float u0, u1, v0, v1;
    };
    // The full bar covers x 100 to 500 and y 600 to 620, as its position counts from the bottom of
    // a 720 pixel screen. A quarter from the left keeps 100 to 200 with u 0 to 0.25, and from the
    // right 400 to 500 with u 0.75 to 1. v grows downwards, so the lower half has v 0.5 to 1.
    for (Case c : {Case{FillMethod::Horizontal, 0, 0.25f, {100, 600, 200, 620}, 0, 0.25f, 0, 1},
                   Case{FillMethod::Horizontal, 1, 0.25f, {400, 600, 500, 620}, 0.75f, 1, 0, 1},
                   Case{FillMethod::Vertical, 0, 0.5f, {100, 610, 500, 620}, 0, 1, 0.5f, 1},
                   Case{FillMethod::Vertical, 1, 0.5f, {100, 600, 500, 610}, 0, 1, 0, 0.5f}}) {
        img.fillMethod = c.method;
        img.fillOrigin = c.origin;
        img.fillAmount = c.amount;
        w.Frames(1);
        glm::vec4 b = w.Bounds("bar.svg");
        EXPECT_NEAR(glm::length(b - c.bounds), 0, 0.01) << int(c.method) << c.origin;
        // Minimum and maximum start swapped, so the vertices set them. The bar is the sole thing
        // drawn, so no filter by texture is needed.
        float u0 = 1, u1 = 0, v0 = 1, v1 = 0;
        for (const auto& d : w.renderer.Draws())
            for (const auto& v : d.vertices) {
                u0 = std::min(u0, v.u);
                u1 = std::max(u1, v.u);
                v0 = std::min(v0, v.v);
                v1 = std::max(v1, v.v);
            }
        EXPECT_NEAR(u0, c.u0, 1e-5);
        EXPECT_NEAR(u1, c.u1, 1e-5);
        EXPECT_NEAR(v0, c.v0, 1e-5);
        EXPECT_NEAR(v1, c.v1, 1e-5);
    }
    // Nothing filled means no draw at all, not a quad without area.
    img.fillAmount = 0;
    w.Frames(1);
    EXPECT_TRUE(w.renderer.Draws().empty());
}

TEST(SceneRenderer, TextTexturesAreMadeOnceAndFreedWhenTheTextChanges) {
    World w;
    SceneObject& canvas = w.MakeCanvas();
    SceneObject& o = w.MakeImage(canvas, "Label", {0, 0}, {300, 50});
    // The image would add to the texture count, so it is switched off and the two texts remain.
    o.GetComponent<Image>()->SetEnabled(false);
    auto& label = o.AddComponent<Text>();
    label.text = "Balance 500";
    SceneObject& world = w.engine.CreateObject("Prize");
    world.AddComponent<TextMesh>().text = "1,000";
    w.Frames(3);
    size_t textures = w.renderer.Textures().size();
    EXPECT_EQ(textures, 2u);
    // The same texts drawn for ten more frames must reuse their textures; making new ones would
    // raise the count.
    w.Frames(10);
    EXPECT_EQ(w.renderer.Textures().size(), textures);
    label.text = "Balance 510";
    w.Frames(5);
    EXPECT_EQ(w.renderer.Textures().size(), textures); // the old one is gone, the new one there
    bool found = false;
    for (const auto& [id, t] : w.renderer.Textures()) found |= t.source == "Balance 510";
    EXPECT_TRUE(found);
}

TEST(ParticleSystem, BurstsAgeOutAndLoop) {
    World w;
    SceneObject& o = w.engine.CreateObject("Sparks");
    o.transform().SetLocalPosition({1, 1, 0});
    auto& ps = o.AddComponent<ParticleSystem>();
    ps.Stop(true); // it played on awake with its defaults
    ps.sprite = MakeSprite("art/star.svg");
    ps.burstCount = 10;
    // Equal limits give the particles one lifetime, so the whole burst disappears together.
    ps.lifetimeMin = ps.lifetimeMax = 0.5f;
    ps.duration = 1.0f;
    ps.Play();
    // The burst comes from Play itself, before a frame has run.
    EXPECT_EQ(ps.ParticleCount(), 10);
    w.Frames(1);
    EXPECT_EQ(w.renderer.Draws().size(), 1u); // one batch of quads
    // Ten particles with four corners each, in one batch.
    EXPECT_EQ(w.renderer.Draws()[0].vertices.size(), 40u);
    w.Seconds(0.6f);
    EXPECT_EQ(ps.ParticleCount(), 0);
    // About 1.1 seconds have passed, so the second cycle began at 1.0 and its particles are still
    // younger than 0.5.
    w.Seconds(0.5f); // the next cycle bursts again
    EXPECT_EQ(ps.ParticleCount(), 10);
    ps.loop = false;
    // The pool is now smaller than the burst of 10, so the restart yields 4.
    ps.maxParticles = 4;
    ps.Stop(true);
    ps.Play();
    EXPECT_EQ(ps.ParticleCount(), 4); // never more than the pool
    // Longer than both the duration and the lifetime, so without the loop the system runs out and
    // stops by itself.
    w.Seconds(2.0f);
    EXPECT_EQ(ps.ParticleCount(), 0);
    EXPECT_FALSE(ps.IsPlaying());
}
