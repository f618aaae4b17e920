/*
 * Builds a fixed demonstration scene: a camera, world sprites, a turning drum, text and particles,
 * then a canvas with a caption, a bar and a button. BuildShowcase runs once and leaves the motion
 * to components: Spinner turns objects and FillCycler drives the bar on each update, while the
 * button's listener reacts to clicks. AddSprite and AddRect hold the steps shared by the world and
 * interface objects. Positions are tied to the ShowcaseLayout constants in the header, so moving
 * an object listed there means changing both.
 */
#include "platform/showcase/Showcase.h"

#include <cmath>
#include <string>

#include <glm/gtc/quaternion.hpp>

#include "platform/Engine.h"
#include "platform/render/Camera.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/TextMesh.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"

namespace Goldrift {

namespace {

// Turns its object about a local axis at a steady rate.
class Spinner final : public ComponentT<Spinner> {
public:
    glm::vec3 axis{0, 0, 1};
    float degreesPerSecond = 90;
    void Update() override {
        // Scaling by the frame time keeps the speed independent of the frame rate: 90 degrees a
        // second over a 0.02 s frame is 1.8 degrees. The new turn is multiplied on the right,
        // which makes the axis local, and normalize needs an axis that is not zero.
        float a = glm::radians(degreesPerSecond * engine().Clock().deltaTime);
        transform().SetLocalRotation(transform().localRotation() * glm::angleAxis(a, glm::normalize(axis)));
    }
};

// Fills its image over and over, one fill every `period` seconds.
class FillCycler final : public ComponentT<FillCycler> {
public:
    // Divides the time in Update, so it must not be 0.
    float period = 3;
    void Update() override {
        if (auto* img = sceneObject().GetComponent<Image>()) {
            // At 7.5 s with a period of 3 the remainder is 1.5 and the fill 0.5; it drops back to
            // 0 at each full period. The remainder is taken in double, so a long run does not
            // coarsen the steps.
            img->fillAmount = float(std::fmod(engine().Clock().time, double(period)) / period);
        }
    }
};

constexpr const char* kArt = "showcase/";

// `pos` is local to `parent`, which the drum relies on to carry its tiles round; `size` is in
// world units.
SpriteRenderer* AddSprite(Engine& e, const char* name, const char* file, glm::vec3 pos, glm::vec2 size, Color color,
                          int order = 0, SceneObject* parent = nullptr) {
    SceneObject* o = &e.CreateObject(name, parent);
    o->transform().SetLocalPosition(pos);
    auto* s = &o->AddComponent<SpriteRenderer>();
    s->sprite = MakeSprite(std::string(kArt) + file, size);
    s->color = color;
    s->sortingOrder = order;
    return s;
}

RectTransform* AddRect(Engine& e, const char* name, SceneObject* parent, glm::vec2 aMin, glm::vec2 aMax, glm::vec2 pos,
                       glm::vec2 size, glm::vec2 pivot = {0.5f, 0.5f}) {
    SceneObject* o = &e.CreateObject(name, parent);
    auto* rt = &o->AddComponent<RectTransform>();
    rt->Set(aMin, aMax, pos, size, pivot);
    return rt;
}

} // namespace

void BuildShowcase(Engine& e, const std::string& caption) {
    SceneObject* camObj = &e.CreateObject("Main Camera");
    // With 100 pixels a unit and the camera on the origin, a point lands at pixel (640 + 100x, 360
    // - 100y): the red square at (-5, 1.6) gives (140, 200), its place in ShowcaseLayout.
    camObj->transform().SetLocalPosition({0, 0, -10});
    auto* cam = &camObj->AddComponent<Camera>();
    cam->orthographicSize = 3.6f; // 100 pixels a unit at 720 pixels high
    cam->backgroundColor = Color::Hex(0x182030);

    // Flat colour and alpha: a red square half covered by a half-transparent white one.
    AddSprite(e, "RedSquare", "square.svg", {-5.0f, 1.6f, 0}, {1.5f, 1.5f}, Color::Hex(0xe02020));
    // Its left edge is at x = -4.6, pixel 180, so the red square's centre at pixel 140 stays
    // uncovered.
    AddSprite(e, "AlphaSquare", "square.svg", {-4.1f, 0.9f, 0}, {1.0f, 1.0f}, Color::White().WithAlpha(0.5f), 1);

    // A tile turned 60 degrees about X shows at half its height.
    auto* tilted = AddSprite(e, "TiltedTile", "square.svg", {-1.5f, 1.6f, 0}, {2.0f, 2.0f}, Color::Hex(0x2060e0));
    tilted->transform().SetLocalRotation(glm::angleAxis(glm::radians(60.0f), glm::vec3(1, 0, 0)));

    // A reel: a drum of tiles around X, turning so the tiles fall.
    {
        SceneObject* reel = &e.CreateObject("Reel");
        reel->transform().SetLocalPosition({1.4f, 1.0f, 0});
        SceneObject* drum = &e.CreateObject("Drum", reel);
        const int tiles = 10;
        const float tile = 0.9f, gap = 0.1f;
        float step = glm::radians(360.0f / tiles);
        // Each tile is one side of a ten-sided prism, and this is the distance from the axis to a
        // side: sides of 0.9 + 0.1 = 1.0 and a half step of 18 degrees give 0.5 / tan 18, about
        // 1.54.
        float radius = ((tile + gap) * 0.5f) / std::tan(step * 0.5f);
        // Pushes the axis back by one radius, so the front tile sits in the reel's own plane at z
        // = 0.
        drum->transform().SetLocalPosition({0, 0, radius});
        for (int i = 0; i < tiles; ++i) {
            float a = step * float(i);
            // Tile 0 is at the front, at (0, 0, -radius); tile 1, at 36 degrees, is about 0.90
            // higher. Turning each tile by the same angle `a` keeps it flat against the drum.
            auto* s = AddSprite(e, "DrumTile", "tile.svg", {0, radius * std::sin(a), -radius * std::cos(a)},
                                {tile, tile}, Color::White(), 0, drum);
            s->transform().SetLocalRotation(glm::angleAxis(a, glm::vec3(1, 0, 0)));
        }
        auto* spin = &drum->AddComponent<Spinner>();
        spin->axis = {1, 0, 0};
        // A negative turn about X carries the front downwards. At 36 degrees a tile, two tiles
        // pass each second and a full turn takes five.
        spin->degreesPerSecond = -72;
    }

    // Turning about Z, and a PNG sprite.
    auto* star = AddSprite(e, "Star", "star.svg", {4.6f, 1.6f, 0}, {1.4f, 1.4f}, Color::White());
    star->sceneObject().AddComponent<Spinner>().degreesPerSecond = 45;
    AddSprite(e, "Checker", "checker.png", {5.6f, -1.2f, 0}, {0.8f, 0.8f}, Color::White());

    // Pay-line dots whose material pulses their alpha.
    auto fade = std::make_shared<Material>("LineDot");
    fade->SetFloat("_FadeEnable", 1);
    fade->SetFloat("_FadePeriod", 1.2f);
    for (int i = 0; i < 7; ++i) {
        auto* dot =
            AddSprite(e, "LineDot", "dot.svg", {-3.0f + float(i) * 1.0f, -0.5f, 0}, {0.3f, 0.3f}, Color::Hex(0x60ff90));
        dot->sharedMaterial = fade;
        MaterialPropertyBlock block; // each dot starts its pulse a little later than the one before
        // The value goes into a block of the dot's own, running from 1.2 to 1.8 over the seven
        // dots, because writing it to `fade` would change the one material they share.
        block.SetFloat("_FadePeriod", 1.2f + 0.1f * float(i));
        dot->SetPropertyBlock(block);
    }

    // World text.
    SceneObject* label = &e.CreateObject("WorldText");
    label->transform().SetLocalPosition({0, -1.5f, 0});
    auto* tm = &label->AddComponent<TextMesh>();
    tm->text = "GOLDRIFT";
    tm->lineHeight = 0.7f;
    tm->bold = true;
    tm->color = Color::Hex(0xffd040);

    // Particles.
    SceneObject* sparks = &e.CreateObject("Sparks");
    sparks->transform().SetLocalPosition({-4.6f, -2.0f, 0});
    auto* ps = &sparks->AddComponent<ParticleSystem>();
    ps->sprite = MakeSprite(std::string(kArt) + "star.svg");
    ps->burstCount = 16;
    ps->duration = 1.2f;
    ps->sizeStart = 0.35f;
    ps->sizeEnd = 0.08f;
    // The end colour has alpha 0, so the sparks fade out as they shrink.
    ps->colorEnd = Color::Hex(0xff8020, 0.0f);

    // The interface layer: a caption, a filling bar and a button.
    SceneObject* canvasObj = &e.CreateObject("Canvas");
    auto* canvas = &canvasObj->AddComponent<Canvas>();
    canvas->referenceResolution = {1280, 720};

    // Anchored to both top corners, so the size is relative to the canvas: 1280 - 40 = 1240 wide,
    // and 50 high from 20 below the top edge. It ends at 70, just above the bar at 72.
    auto* title = AddRect(e, "Caption", canvasObj, {0, 1}, {1, 1}, {0, -20}, {-40, 50}, {0.5f, 1});
    auto* titleText = &title->sceneObject().AddComponent<Text>();
    titleText->text = caption;
    titleText->fontSize = 32;
    titleText->bold = true;
    titleText->alignment = TextAnchor::MiddleCenter;
    titleText->raycastTarget = false;

    auto* barBack = AddRect(e, "BarBack", canvasObj, {0.5f, 1}, {0.5f, 1}, {0, -72}, {500, 24}, {0.5f, 1});
    barBack->sceneObject().AddComponent<Image>().color = Color::Hex(0x30384a);
    // Stretched over its parent less 6 each way, which leaves a 3 pixel border: 494 x 18 inside
    // 500 x 24.
    auto* bar = AddRect(e, "BarFill", &barBack->sceneObject(), {0, 0}, {1, 1}, {0, 0}, {-6, -6});
    auto* fill = &bar->sceneObject().AddComponent<Image>();
    fill->color = Color::Hex(0x40c070);
    fill->type = ImageType::Filled;
    fill->fillAmount = 0;
    bar->sceneObject().AddComponent<FillCycler>();

    // Hangs from the bottom right corner and covers x 1000 to 1240 and y 600 to 680 from the top,
    // which holds kButtonSample at (1030, 640).
    auto* buttonRect = AddRect(e, "ShowcaseButton", canvasObj, {1, 0}, {1, 0}, {-40, 40}, {240, 80}, {1, 0});
    SceneObject* buttonObj = &buttonRect->sceneObject();
    auto* face = &buttonObj->AddComponent<Image>();
    face->sprite = MakeSprite(std::string(kArt) + "button.svg", {2.4f, 0.8f});
    face->color = Color::Hex(0xf0c030);
    auto* button = &buttonObj->AddComponent<Button>();
    auto* labelRect = AddRect(e, "ButtonLabel", buttonObj, {0, 0}, {1, 1}, {0, 0}, {0, 0});
    auto* labelText = &labelRect->sceneObject().AddComponent<Text>();
    labelText->text = "Press me";
    labelText->fontSize = 28;
    labelText->color = Color::Hex(0x202020);
    labelText->alignment = TextAnchor::MiddleCenter;
    // The label is a child and would be hit in place of the face; switched off, the pointer finds
    // the button's own object.
    labelText->raycastTarget = false;
    // Handles rather than pointers: the listener looks both objects up at each click and skips one
    // that is gone.
    ObjectHandle faceObj = buttonObj->Handle(), labelObj = labelRect->sceneObject().Handle();
    button->onClick.AddListener([faceObj, labelObj, presses = 0]() mutable {
        // The first click makes the count 1, so the face turns to the second colour and the label
        // reads "Pressed 1"; an even count restores the starting colour. The button's fade works
        // on `tint`, so it does not overwrite this colour.
        ++presses;
        if (SceneObject* f = faceObj.Get()) {
            if (auto* img = f->GetComponent<Image>())
                img->color = presses % 2 ? Color::Hex(0x30c050) : Color::Hex(0xf0c030);
        }
        if (SceneObject* l = labelObj.Get()) {
            if (auto* t = l->GetComponent<Text>()) t->text = "Pressed " + std::to_string(presses);
        }
    });
}

} // namespace Goldrift
