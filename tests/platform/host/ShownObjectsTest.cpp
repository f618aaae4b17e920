// The list the shot script's `objects` step writes, on the headless engine: which objects
// it names, where it puts them on the picture (top-left origin) and what it counts as shown.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "platform/Physics2D.h"
#include "platform/host/ShownObjects.h"
#include "platform/render/SpriteClip.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/Button.h"
#include "support/SceneFixture.h"

using namespace Goldrift;
using Goldrift::Testing::SceneFixture;

namespace {

struct World : SceneFixture {
    // A button on `parent`, placed by its bottom-left corner in canvas pixels.
    SceneObject& MakeButton(SceneObject& parent, const char* name, glm::vec2 bottomLeft, glm::vec2 size = {100, 40}) {
        SceneObject& o = MakeImage(parent, name, bottomLeft, size);
        o.AddComponent<Button>();
        return o;
    }
    // A world object with a sprite and a box collider of `size` at `at`.
    SceneObject& MakeTarget(const char* name, glm::vec3 at, glm::vec2 size = {1, 1}) {
        SceneObject& o = engine.CreateObject(name);
        o.transform().SetLocalPosition(at);
        o.AddComponent<SpriteRenderer>().sprite = MakeSprite("art/target.svg", size);
        o.AddComponent<BoxCollider2D>(size);
        return o;
    }
    std::vector<ShownObject> List() { return ShownObjects(engine, device.screen); }
    const ShownObject* Named(const std::vector<ShownObject>& list, const std::string& name) {
        for (const ShownObject& o : list)
            if (o.name == name) return &o;
        return nullptr;
    }
};

std::string Rect(const ShownObject& o) {
    auto n = [](float v) { return std::to_string(int(std::lround(v))); };
    return n(o.x) + "," + n(o.y) + " " + n(o.w) + "x" + n(o.h);
}

std::vector<std::string> Names(const std::vector<ShownObject>& list) {
    std::vector<std::string> out;
    for (const ShownObject& o : list) out.push_back(o.name);
    return out;
}

} // namespace

TEST(ShownObjects, PlacesButtonsOnThePictureThroughTheCanvasScale) {
    World w;
    SceneObject& canvas = w.MakeCanvas();
    w.MakeButton(canvas, "Low", {100, 50}, {200, 80});
    // Anchored to the top-right corner: it follows that corner when the screen grows.
    SceneObject& high = w.MakeButton(canvas, "High", {0, 0}, {120, 60});
    high.GetComponent<RectTransform>()->Set({1, 1}, {1, 1}, {-20, -10}, {120, 60}, {1, 1});
    w.Frames(1);
    auto list = w.List();
    ASSERT_EQ(Names(list), (std::vector<std::string>{"Low", "High"}));
    EXPECT_EQ(Rect(list[0]), "100,590 200x80"); // 720 - 50 - 80 from the top
    EXPECT_EQ(Rect(list[1]), "1140,10 120x60");
    // Twice the design size: twice as large, the corners kept. The list lays the canvas out
    // for the new screen itself, before any frame has.
    w.Resize(2560, 1440);
    list = w.List();
    EXPECT_EQ(Rect(*w.Named(list, "Low")), "200,1180 400x160");
    EXPECT_EQ(Rect(*w.Named(list, "High")), "2280,20 240x120");
}

TEST(ShownObjects, ListsActiveButtonsAndSaysWhichAreDrawnAndTakePresses) {
    World w;
    SceneObject& canvas = w.MakeCanvas();
    w.MakeButton(canvas, "Plain", {100, 100});
    w.MakeButton(canvas, "Locked", {300, 100}).GetComponent<Button>()->interactable = false;
    w.MakeButton(canvas, "SwitchedOff", {500, 100}).GetComponent<Button>()->SetEnabled(false);
    w.MakeButton(canvas, "Clear", {700, 100}).GetComponent<Image>()->color = Color::White().WithAlpha(0.0f);
    w.MakeButton(canvas, "NoPicture", {900, 100}).GetComponent<Image>()->SetEnabled(false);
    w.MakeButton(canvas, "HalfOut", {-50, 300});
    w.MakeButton(canvas, "Outside", {1300, 300});
    w.MakeButton(canvas, "Hidden", {100, 500}).SetActive(false);
    w.MakeImage(canvas, "JustAnImage", {300, 500}, {100, 40});
    // A mask lets through only its own rectangle, for the buttons inside it and itself.
    SceneObject& mask = w.MakeImage(canvas, "Mask", {600, 400}, {200, 200});
    mask.AddComponent<RectMask>();
    w.MakeButton(mask, "InMask", {10, 10});
    w.MakeButton(mask, "CutByMask", {300, 10});
    SceneObject& closed = w.MakeCanvas(0, "ClosedCanvas");
    w.MakeButton(closed, "OnClosedCanvas", {100, 100});
    closed.SetActive(false);
    w.Frames(1);

    struct Case {
        const char* name;
        bool listed, visible, interactable;
    };
    auto list = w.List();
    for (Case c :
         {Case{"Plain", true, true, true}, Case{"Locked", true, true, false}, Case{"SwitchedOff", true, true, false},
          // Presses reach a clear picture; with no picture nothing catches them.
          Case{"Clear", true, false, true}, Case{"NoPicture", true, false, false}, Case{"HalfOut", true, true, true},
          Case{"Outside", true, false, true}, Case{"Hidden", false, false, false},
          Case{"JustAnImage", false, false, false}, Case{"InMask", true, true, true},
          Case{"CutByMask", true, false, false}, Case{"OnClosedCanvas", false, false, false}}) {
        const ShownObject* o = w.Named(list, c.name);
        ASSERT_EQ(o != nullptr, c.listed) << c.name;
        if (!o) continue;
        EXPECT_EQ(o->visible, c.visible) << c.name;
        EXPECT_EQ(o->interactable, c.interactable) << c.name;
    }
    // The rectangle is the whole button, even where the screen's edge cuts it.
    EXPECT_EQ(Rect(*w.Named(list, "HalfOut")), "-50,380 100x40");
}

TEST(ShownObjects, GivesWorldCollidersTheirBoundsThroughTheMainCamera) {
    World w;
    w.MakeCamera(); // 100 pixels a unit, the world origin at the picture's (640, 360)
    w.MakeTarget("Box", {1, 1, 0}, {2, 1});
    // Turned 60 degrees about X: half its height on the screen.
    w.MakeTarget("Tilted", {-3, 0, 0}, {2, 2}).transform().SetLocalEulerAngles({60, 0, 0});
    // A circle of radius 0.5 stretched twice along x.
    SceneObject& round = w.engine.CreateObject("Round");
    round.transform().SetLocalPosition({3, -2, 0});
    round.transform().SetLocalScale({2, 1, 1});
    round.AddComponent<CircleCollider2D>(0.5f);
    // Two colliders on one object: one entry around both.
    SceneObject& pair = w.MakeTarget("Pair", {-5, -2, 0});
    pair.AddComponent<BoxCollider2D>(glm::vec2(1, 1), glm::vec2(1.5f, 0));
    w.MakeTarget("Off", {0, -2, 0}).GetComponent<BoxCollider2D>()->SetEnabled(false);
    w.Frames(1);

    auto list = w.List();
    ASSERT_EQ(Names(list), (std::vector<std::string>{"Box", "Tilted", "Round", "Pair"}));
    EXPECT_EQ(Rect(list[0]), "640,210 200x100");
    EXPECT_EQ(Rect(list[1]), "240,310 200x100");
    EXPECT_EQ(Rect(list[2]), "840,510 200x100");
    EXPECT_EQ(Rect(list[3]), "90,510 250x100");
}

TEST(ShownObjects, CountsAWorldObjectShownWhenItsSpriteDrawsOnTheScreenAndThroughItsClip) {
    World w;
    w.MakeCamera();
    w.MakeTarget("Drawn", {0, 0, 0});
    w.MakeTarget("Faded", {2, 0, 0}).GetComponent<SpriteRenderer>()->color = Color::White().WithAlpha(0.0f);
    w.engine.CreateObject("HitAreaOnly").AddComponent<BoxCollider2D>(glm::vec2(1, 1));
    w.engine.Find("HitAreaOnly")->transform().SetLocalPosition({0, -2, 0});
    w.MakeTarget("FarAway", {20, 0, 0});
    // A window one unit square at (-4, 0): a sprite clipped to it shows only inside it.
    SceneObject& window = w.engine.CreateObject("Window");
    window.transform().SetLocalPosition({-4, 0, 0});
    auto& clip = window.AddComponent<SpriteClip>(glm::vec2(1, 1));
    w.MakeTarget("InWindow", {-4, 0.4f, 0}).GetComponent<SpriteRenderer>()->clip = &clip;
    w.MakeTarget("AboveWindow", {-4, 2, 0}).GetComponent<SpriteRenderer>()->clip = &clip;
    w.Frames(1);

    auto list = w.List();
    for (auto [name, visible] :
         {std::pair{"Drawn", true}, std::pair{"Faded", false}, std::pair{"HitAreaOnly", false},
          std::pair{"FarAway", false}, std::pair{"InWindow", true}, std::pair{"AboveWindow", false}}) {
        const ShownObject* o = w.Named(list, name);
        ASSERT_NE(o, nullptr) << name;
        EXPECT_EQ(o->visible, visible) << name;
        EXPECT_TRUE(o->interactable) << name;
    }
}

// Takes presses: what a press at the centre reaches through the event system. A window's
// backdrop keeps presses from what lies under it; a clear surface that is no button (the
// machine's touch pad) hands them on to the world, whose topmost collider takes them.
TEST(ShownObjects, SaysAnObjectTakesPressesOnlyWhenAPressAtItsCentreReachesIt) {
    World w;
    w.MakeCamera();
    SceneObject& hud = w.MakeCanvas(10, "Hud");
    w.MakeButton(hud, "Free", {100, 100});
    w.MakeButton(hud, "UnderBackdrop", {100, 400});
    w.MakeButton(hud, "UnderClearSurface", {900, 100});
    w.MakeTarget("WorldFree", {0, 0, 0});
    w.MakeTarget("WorldUnderBackdrop", {-4, 1.5f, 0});
    w.MakeTarget("WorldCovered", {4, -1, 0});
    w.MakeTarget("WorldOnTop", {4, -1, 0}); // made later: drawn and hit above
    // The touch pad under the HUD, and a backdrop over the left half of the upper screen.
    SceneObject& pad = w.MakeImage(w.MakeCanvas(0, "Touch"), "Pad", {0, 0}, {1280, 720});
    pad.GetComponent<Image>()->color = Color::Clear();
    SceneObject& popup = w.MakeCanvas(20, "Popup");
    w.MakeImage(popup, "Backdrop", {0, 300}, {600, 420}).GetComponent<Image>()->color = Color::Black().WithAlpha(0.6f);
    w.MakeImage(popup, "ClearSurface", {800, 50}, {300, 150}).GetComponent<Image>()->color = Color::Clear();
    w.Frames(1);
    auto list = w.List();
    for (auto [name, takes] :
         {std::pair{"Free", true}, std::pair{"UnderBackdrop", false}, std::pair{"UnderClearSurface", false},
          std::pair{"WorldFree", true}, std::pair{"WorldUnderBackdrop", false}, std::pair{"WorldCovered", false},
          std::pair{"WorldOnTop", true}}) {
        const ShownObject* o = w.Named(list, name);
        ASSERT_NE(o, nullptr) << name;
        EXPECT_EQ(o->interactable, takes) << name;
    }
}

TEST(ShownObjects, ListsCanvasesInDrawingOrderThenTheWorldAndNoCollidersWithoutACamera) {
    World w;
    w.MakeTarget("World", {0, 0, 0});
    w.MakeButton(w.MakeCanvas(5, "Over"), "OnTop", {100, 100});
    w.MakeButton(w.MakeCanvas(0, "Under"), "Below", {100, 100});
    w.Frames(1);
    EXPECT_EQ(Names(w.List()), (std::vector<std::string>{"Below", "OnTop"}));
    w.MakeCamera();
    EXPECT_EQ(Names(w.List()), (std::vector<std::string>{"Below", "OnTop", "World"}));
}

TEST(ShownObjects, WritesTheListAsJsonInHundredthsOfAPixel) {
    std::vector<ShownObject> list{{"Spin Button", 10.0f / 3.0f, 2.0f, 120.004f, 0.5f, true, false}};
    const std::string text = ShownObjectsJson(list);
    auto json = nlohmann::ordered_json::parse(text);
    ASSERT_TRUE(json.is_array());
    ASSERT_EQ(json.size(), 1u);
    std::vector<std::string> keys;
    for (const auto& [key, value] : json[0].items()) keys.push_back(key);
    EXPECT_EQ(keys, (std::vector<std::string>{"name", "x", "y", "w", "h", "visible", "interactable"}));
    EXPECT_EQ(json[0]["name"], "Spin Button");
    EXPECT_DOUBLE_EQ(json[0]["x"].get<double>(), 3.33);
    EXPECT_DOUBLE_EQ(json[0]["w"].get<double>(), 120.0);
    EXPECT_EQ(json[0]["visible"], true);
    EXPECT_EQ(json[0]["interactable"], false);
    EXPECT_EQ(ShownObjectsJson({}), "[]\n");
}
