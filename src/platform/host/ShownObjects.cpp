/*
 * Reports what a player could see and press, as boxes in picture pixels. ShownObjects lays out the
 * canvases, walks their trees for buttons, then adds the world's colliders, testing each candidate
 * by asking where a press at its centre would go. ShownTexts walks the same canvases for texts,
 * then adds world texts, and marks those with something over them. Layout has to run before boxes
 * are read, and points are flipped between the picture's top-left origin and the game's
 * bottom-left one on the way to each raycast. The JSON functions write either list out.
 */
#include "platform/host/ShownObjects.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <utility>

#include <nlohmann/json.hpp>

#include "platform/Engine.h"
#include "platform/Physics2D.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderWorld.h"
#include "platform/render/SpriteClip.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/TextMesh.h"
#include "platform/render/View.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"

namespace Goldrift {

namespace {

// An upright box in picture pixels (origin top-left, y down).
struct Box {
    // Starts inside out, so the first point added sets all four sides and a box without points
    // counts as empty.
    float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
    void Add(glm::vec2 p) {
        x0 = std::min(x0, p.x);
        y0 = std::min(y0, p.y);
        x1 = std::max(x1, p.x);
        y1 = std::max(y1, p.y);
    }
    // `b` must already hold a point: the starting values of an untouched box would stretch this
    // one across the whole range.
    void Add(const Box& b) {
        Add(glm::vec2(b.x0, b.y0));
        Add(glm::vec2(b.x1, b.y1));
    }
    // A box without width or without height is empty too.
    bool Empty() const { return !(x1 > x0 && y1 > y0); }
    // Boxes that do not meet give an inside-out result, which Empty() reports: 0..10 cut with
    // 20..30 has x0 20 and x1 10.
    Box Cut(const Box& b) const {
        return {std::max(x0, b.x0), std::max(y0, b.y0), std::min(x1, b.x1), std::min(y1, b.y1)};
    }
};

// The corners of a centred rectangle as multiples of its half size.
constexpr glm::vec2 kCorners[4] = {{-1, -1}, {-1, 1}, {1, 1}, {1, -1}};

Box ScreenBox(glm::ivec2 screen) { return {0, 0, float(screen.x), float(screen.y)}; }

// A rectangle's bounds: its world corners are screen points (origin bottom-left).
Box RectBox(const RectTransform& rt, const glm::mat4& pixelsFromScreen) {
    // All corners are added, so a turned rectangle gets the upright box around it, and the y flip
    // cannot swap top and bottom.
    Box b;
    for (const glm::vec3& c : rt.GetWorldCorners()) b.Add(glm::vec2(pixelsFromScreen * glm::vec4(c, 1.0f)));
    return b;
}

// A collider's bounds through `pixelsFromWorld`; false for a shape it does not know.
bool ColliderBox(const Collider2D& c, const glm::mat4& pixelsFromWorld, Box& out) {
    // One matrix from the collider's own space to pixels, so its offset, turn and scale all count.
    const glm::mat4 m = pixelsFromWorld * c.transform().LocalToWorldMatrix();
    auto at = [&](glm::vec2 local) { return glm::vec2(m * glm::vec4(local, 0.0f, 1.0f)); };
    if (auto* box = dynamic_cast<const BoxCollider2D*>(&c)) {
        const glm::vec2 h = box->size * 0.5f;
        for (glm::vec2 k : kCorners) out.Add(at(c.offset + h * k));
        return true;
    }
    if (auto* circle = dynamic_cast<const CircleCollider2D*>(&c)) {
        // The circle turns into an ellipse; its bounds reach as far as each pixel axis
        // leans on the local X and Y axes.
        const glm::vec2 centre = at(c.offset);
        // glm indexes by column first, so m[0][0] and m[1][0] are what local X and Y add to pixel
        // x. Scaled 3 by 1 and turned 45 degrees, they are about 2.12 and 0.71 in size, a reach of
        // 2.24; a radius of 10 then extends 22.4 pixels each way.
        const glm::vec2 reach{std::hypot(m[0][0], m[1][0]), std::hypot(m[0][1], m[1][1])};
        out.Add(centre - reach * circle->radius);
        out.Add(centre + reach * circle->radius);
        return true;
    }
    return false;
}

// Where a press at `at` (picture pixels) goes, as the event system hands it on: the object
// that takes it, or null. A pointer-catching surface that is drawn clear and is no button
// (the machine's touch pad) hands its presses on to the topmost world collider under them.
struct PressFinder {
    Engine& engine;
    glm::ivec2 screen;
    // Built from `engine` by its default initializer, so `engine` must stay declared before it.
    EventSystem events{engine};

    SceneObject* At(glm::vec2 at) {
        // On a screen 720 high, picture y 100 becomes 620.
        const glm::vec2 p{at.x, float(screen.y) - at.y};
        SceneObject* hit = events.Raycast(p);
        // With no collider under the point this turns null, and nothing takes the press.
        if (hit && HandsToWorld(*hit)) hit = World(p);
        if (!hit) return nullptr;
        // A handler for the press itself wins over one for the click.
        if (SceneObject* press = FindHandler<IPointerDownHandler>(hit)) return press;
        if (SceneObject* click = FindHandler<IPointerClickHandler>(hit)) return click;
        return hit; // a world object without handlers: the press reaches it and ends there
    }
    // True when the object is part of the interface, is no button and has no enabled, visible
    // graphic that catches the pointer. One such graphic is enough to keep the press from the
    // world.
    static bool HandsToWorld(const SceneObject& o) {
        if (o.GetComponent<Button>() || !o.GetComponent<RectTransform>()) return false;
        for (const auto& c : o.Components()) {
            const auto* g = dynamic_cast<const Graphic*>(c.get());
            if (g && g->Enabled() && g->raycastTarget && g->DrawColor().a > 0.0f) return false;
        }
        return true;
    }
    SceneObject* World(glm::vec2 p) {
        Camera* camera = Camera::Main(engine);
        if (!camera) return nullptr;
        // The main camera turns the point into a world position; its depth is dropped for the 2D
        // query.
        const glm::vec3 w = camera->ScreenToWorldPoint(glm::vec3(p, 0.0f));
        Collider2D* c = engine.Physics().OverlapPoint(glm::vec2(w));
        return c ? &c->sceneObject() : nullptr;
    }
};

glm::vec2 Centre(const Box& b) { return {0.5f * (b.x0 + b.x1), 0.5f * (b.y0 + b.y1)}; }

// `clip` is passed by value, so a mask narrows it for its own object and those below, not for its
// siblings. An inactive object ends its whole branch.
void AddButtons(SceneObject& o, const glm::mat4& pixelsFromScreen, Box clip, bool canvasRoot, PressFinder& presses,
                std::vector<ShownObject>& out) {
    if (!o.ActiveInHierarchy()) return;
    if (!canvasRoot && o.GetComponent<Canvas>()) return; // listed as a canvas of its own
    if (const RectTransform* rt = o.GetComponent<RectTransform>()) {
        const Box box = RectBox(*rt, pixelsFromScreen);
        // A mask cuts its own object's drawing too.
        if (o.GetComponent<RectMask>()) clip = clip.Cut(box);
        if (const Button* button = o.GetComponent<Button>()) {
            const Graphic* g = o.GetComponent<Graphic>();
            const bool drawn = g && g->Enabled() && g->DrawColor().a > 0.0f;
            // A button under an open window is still listed, but not as interactable, because the
            // press at its centre goes elsewhere. The centre is that of the whole box, not of the
            // part a mask leaves.
            const bool takes = button->Enabled() && button->interactable && presses.At(Centre(box)) == &o;
            // The listed rectangle is uncut; clipping decides only whether it counts as visible.
            out.push_back(
                {o.name, box.x0, box.y0, box.x1 - box.x0, box.y1 - box.y0, drawn && !box.Cut(clip).Empty(), takes});
        }
    }
    for (SceneObject* child : o.Children()) AddButtons(*child, pixelsFromScreen, clip, false, presses, out);
}

void AddColliders(Engine& engine, glm::ivec2 screen, PressFinder& presses, std::vector<ShownObject>& out) {
    Camera* camera = Camera::Main(engine);
    if (!camera) return;
    OrthoView view = camera->View();
    // At least one pixel each way, so a screen without size does not give the view a zero width or
    // height.
    view.width = std::max(1, screen.x);
    view.height = std::max(1, screen.y);
    const glm::mat4 pixelsFromWorld = view.PixelsFromWorld();
    const double time = engine.Clock().time;

    // One entry an object, its colliders' bounds together; components come object by object.
    struct Found {
        SceneObject* object;
        Box box;
    };
    std::vector<Found> found;
    for (const Collider2D* c : engine.FindObjectsOfType<Collider2D>()) {
        Box box;
        // Disabled colliders and shapes ColliderBox does not know are left out.
        if (!c->Enabled() || !ColliderBox(*c, pixelsFromWorld, box)) continue;
        // Comparing with the last entry alone relies on an object's colliders coming one after
        // another.
        if (!found.empty() && found.back().object == &c->sceneObject())
            found.back().box.Add(box);
        else
            found.push_back({&c->sceneObject(), box});
    }
    for (const auto& [o, box] : found) {
        Box seen = box.Cut(ScreenBox(screen));
        // An object with a collider but no sprite is still listed; it is not visible, yet may be
        // interactable.
        const SpriteRenderer* s = o->GetComponent<SpriteRenderer>();
        const bool drawn = s && s->Enabled() && s->sprite && s->DrawColor(time).a > 0.0f;
        // A clipped sprite shows only through its clip rectangle (a reel's window).
        if (const SpriteClip* clip = s ? s->clip.Get() : nullptr; clip && clip->IsActiveAndEnabled()) {
            // The clip rectangle goes through its own object's transform, not the sprite's; if
            // turned, its upright bounds are used.
            const glm::mat4 m = pixelsFromWorld * clip->transform().LocalToWorldMatrix();
            Box window;
            for (glm::vec2 k : kCorners) window.Add(glm::vec2(m * glm::vec4(clip->size * 0.5f * k, 0.0f, 1.0f)));
            seen = seen.Cut(window);
        }
        // False also when the press ends at a handler on another object.
        out.push_back({o->name, box.x0, box.y0, box.x1 - box.x0, box.y1 - box.y0, drawn && !seen.Empty(),
                       presses.At(Centre(box)) == o});
    }
}

// Widened to double before rounding, so 12.3456 is written as 12.35 without the long tail a float
// would leave.
double Hundredths(float v) { return std::round(double(v) * 100.0) / 100.0; }

// The texts of a canvas, depth first; every object gets its place in the drawing order.
struct TextWalk {
    const glm::mat4& pixelsFromScreen;
    glm::ivec2 screen;
    std::unordered_map<const SceneObject*, int>& order;
    std::vector<std::pair<const Text*, Box>>& found;

    void Walk(SceneObject& o, Box clip, bool canvasRoot) {
        if (!o.ActiveInHierarchy()) return;
        if (!canvasRoot && o.GetComponent<Canvas>()) return; // walked as a canvas of its own
        // The size before the insert is the next free place, and the map is shared by all
        // canvases: after a first canvas of three objects (0 to 2), the next one starts at 3.
        // Objects without text need places too, as they may be what covers a text.
        order.emplace(&o, static_cast<int>(order.size()));
        if (const RectTransform* rt = o.GetComponent<RectTransform>()) {
            const Box box = RectBox(*rt, pixelsFromScreen);
            if (o.GetComponent<RectMask>()) clip = clip.Cut(box);
            const Text* t = o.GetComponent<Text>();
            if (t && t->Enabled() && !t->text.empty() && t->DrawColor().a > 0.0f && !box.Cut(clip).Empty())
                found.emplace_back(t, box);
        }
        for (SceneObject* child : o.Children()) Walk(*child, clip, false);
    }
};

// Whether `a` is `b` or lies above it.
bool Encloses(const SceneObject* a, const SceneObject* b) {
    // An object counts as enclosing itself; running past the root gives false.
    for (; b; b = b->Parent())
        if (a == b) return true;
    return false;
}

} // namespace

std::vector<ShownObject> ShownObjects(Engine& engine, glm::ivec2 screen) {
    std::vector<ShownObject> out;
    // A copy, so sorting leaves the render world's own list alone.
    std::vector<Canvas*> canvases(RenderWorldOf(engine).canvases.begin(), RenderWorldOf(engine).canvases.end());
    // Drawing order; canvases of one order keep the order the renderer meets them in.
    std::stable_sort(canvases.begin(), canvases.end(),
                     [](const Canvas* a, const Canvas* b) { return a->sortingOrder < b->sortingOrder; });
    const glm::mat4 pixelsFromScreen = PixelsFromScreen(screen.y);
    // All canvases are laid out before any is walked, since a press test for a button on one may
    // land on another.
    for (Canvas* canvas : canvases) canvas->Layout(screen);
    PressFinder presses{engine, screen};
    for (Canvas* canvas : canvases)
        AddButtons(canvas->sceneObject(), pixelsFromScreen, ScreenBox(screen), true, presses, out);
    // Colliders follow all the buttons; PressableNames keeps this order in its message.
    AddColliders(engine, screen, presses, out);
    return out;
}

std::vector<ShownText> ShownTexts(Engine& engine, glm::ivec2 screen) {
    std::vector<ShownText> out;
    std::vector<Canvas*> canvases(RenderWorldOf(engine).canvases.begin(), RenderWorldOf(engine).canvases.end());
    std::stable_sort(canvases.begin(), canvases.end(),
                     [](const Canvas* a, const Canvas* b) { return a->sortingOrder < b->sortingOrder; });
    const glm::mat4 pixelsFromScreen = PixelsFromScreen(screen.y);
    for (Canvas* canvas : canvases) canvas->Layout(screen);
    std::unordered_map<const SceneObject*, int> order;
    std::vector<std::pair<const Text*, Box>> found;
    TextWalk walk{pixelsFromScreen, screen, order, found};
    for (Canvas* canvas : canvases) walk.Walk(canvas->sceneObject(), ScreenBox(screen), true);
    EventSystem events{engine};
    // A second pass, because telling what lies over a text needs the places of objects walked
    // after it.
    for (const auto& [t, box] : found) {
        const glm::vec2 c = Centre(box);
        const SceneObject* hit = events.Raycast({c.x, float(screen.y) - c.y});
        const auto at = [&](const SceneObject* o) {
            // An object the walk did not reach gets -1, below every text's place, so it does not
            // count as covering.
            const auto i = order.find(o);
            return i == order.end() ? -1 : i->second;
        };
        // A text at place 5 is covered by a backdrop at 12, not by a panel at 2. The test for
        // enclosing objects matters where a nested canvas sorts before the one above it: its texts
        // then have lower places than their own ancestors.
        const bool covered = hit && !Encloses(hit, &t->sceneObject()) && at(hit) > at(&t->sceneObject());
        // The length of the matrix's Y column is the vertical scale: font size 24 under a scale of
        // 1.5 gives 36.
        const float px = float(t->fontSize) * glm::length(glm::vec3(t->transform().LocalToWorldMatrix()[1]));
        const Color k = t->DrawColor();
        out.push_back({t->sceneObject().name, t->text, box.x0, box.y0, box.x1 - box.x0, box.y1 - box.y0, px, k.r, k.g,
                       k.b, k.a, false, covered});
    }
    // Without a main camera the list holds interface texts only.
    if (Camera* camera = Camera::Main(engine)) {
        OrthoView view = camera->View();
        view.width = std::max(1, screen.x);
        view.height = std::max(1, screen.y);
        const glm::mat4 pixelsFromWorld = view.PixelsFromWorld();
        for (const TextMesh* t : RenderWorldOf(engine).texts) {
            const Color k = t->color;
            if (!t->IsActiveAndEnabled() || t->text.empty() || k.a <= 0.0f) continue;
            const glm::mat4 m = pixelsFromWorld * t->transform().LocalToWorldMatrix();
            // The matrix already ends in pixels, so this is the line height on the screen; taking
            // a length drops the sign of the y flip.
            const float px = t->lineHeight * glm::length(glm::vec3(m[1]));
            const glm::vec2 c(m * glm::vec4(0.0f, 0.0f, 0.0f, 1.0f));
            // An estimate, not a measured width: 0.6 of the line height for each unit of the
            // text's size. Five at 20 pixels give a box 60 wide and 20 high, centred on the
            // object's origin.
            const glm::vec2 half{0.3f * px * float(t->text.size()), 0.5f * px};
            const Box box{c.x - half.x, c.y - half.y, c.x + half.x, c.y + half.y};
            if (box.Cut(ScreenBox(screen)).Empty()) continue;
            // Covered where what catches the pointer there keeps it from the world (a window's backdrop).
            const SceneObject* hit = events.Raycast({c.x, float(screen.y) - c.y});
            out.push_back({t->sceneObject().name, t->text, box.x0, box.y0, box.x1 - box.x0, box.y1 - box.y0, px, k.r,
                           k.g, k.b, k.a, true, hit && !PressFinder::HandsToWorld(*hit)});
        }
    }
    return out;
}

std::string ShownTextsJson(const std::vector<ShownText>& texts) {
    // Made an array from the start, so an empty list is written as [] and not null.
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    for (const ShownText& t : texts) {
        list.push_back({{"name", t.name},
                        {"text", t.text},
                        {"x", Hundredths(t.x)},
                        {"y", Hundredths(t.y)},
                        {"w", Hundredths(t.w)},
                        {"h", Hundredths(t.h)},
                        {"px", Hundredths(t.px)},
                        {"r", Hundredths(t.r)},
                        {"g", Hundredths(t.g)},
                        {"b", Hundredths(t.b)},
                        {"a", Hundredths(t.a)},
                        {"world", t.world},
                        {"covered", t.covered}});
    }
    return list.dump(2) + "\n";
}

// Records the texts that are enabled now, so those the game had switched off stay off afterwards.
// Both searches finish before the first text is disabled.
TextsHidden::TextsHidden(Engine& engine) {
    for (Text* t : engine.FindObjectsOfType<Text>())
        if (t->Enabled()) hidden_.push_back(t);
    for (TextMesh* t : engine.FindObjectsOfType<TextMesh>())
        if (t->Enabled()) hidden_.push_back(t);
    for (Component* c : hidden_) c->SetEnabled(false);
}

// Runs on every way out of the owner's scope, so an early return brings the texts back too.
TextsHidden::~TextsHidden() {
    for (Component* c : hidden_) c->SetEnabled(true);
}

std::string ShownObjectsJson(const std::vector<ShownObject>& objects) {
    // The ordered type keeps the keys as listed below; the plain one would sort them by name.
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    for (const ShownObject& o : objects) {
        list.push_back({{"name", o.name},
                        {"x", Hundredths(o.x)},
                        {"y", Hundredths(o.y)},
                        {"w", Hundredths(o.w)},
                        {"h", Hundredths(o.h)},
                        {"visible", o.visible},
                        {"interactable", o.interactable}});
    }
    return list.dump(2) + "\n";
}

} // namespace Goldrift
