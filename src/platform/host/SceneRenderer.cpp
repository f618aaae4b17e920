/*
 * Draws the scene as a list of textured quads and can load its pictures beforehand. Render sets up
 * the pixel matrices for the output's size, walks the world's sprites, texts and particles and
 * then the canvases; the draw methods ask the texture cache for a texture of the size needed and
 * add quads to the list, which is drawn at the end. Sort keys begin with 0 for world quads and 1
 * for interface quads. Preload measures pictures with the same helpers as the draw methods, so
 * that the sizes it loads are those drawn later. Clip rectangles are indices into the list and
 * last for one frame.
 */
#include "platform/host/SceneRenderer.h"

#include <algorithm>
#include <cmath>

#include "platform/Engine.h"
#include "platform/render/Camera.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderWorld.h"
#include "platform/render/SpriteClip.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/TextMesh.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"

namespace Goldrift {

namespace {

// Same corner order as Corners: bottom-left, top-left, top-right, bottom-right. v is 0 at the top
// edge and 1 at the bottom, which the flips and the fills below count on.
constexpr glm::vec2 kUv[4] = {{0, 1}, {0, 0}, {1, 0}, {1, 1}};

// The four corners (bottom-left, top-left, top-right, bottom-right) of a local rectangle
// through matrix m, as surface pixels.
void Corners(const glm::mat4& m, float x0, float y0, float x1, float y1, glm::vec2 (&out)[4]) {
    auto at = [&](float x, float y) {
        // The 1 in w lets the matrix's translation act on the point; the result's w is dropped, so
        // the matrices must be free of perspective.
        glm::vec4 p = m * glm::vec4(x, y, 0.0f, 1.0f);
        return glm::vec2(p);
    };
    out[0] = at(x0, y0);
    out[1] = at(x0, y1);
    out[2] = at(x1, y1);
    out[3] = at(x1, y0);
}

// The length of a matrix column is the scale along that local axis (0 for x, 1 for y). Rotation
// does not change it: an object scaled by 2 and turned by 90 degrees still gives 2. A mirrored
// axis gives a positive length too.
float AxisLength(const glm::mat4& m, int axis) { return glm::length(glm::vec3(m[axis])); }

TextAlign AlignOf(TextAnchor a) {
    // The anchors run in rows of left, centre, right, so the remainder picks the column: value 4
    // gives 1, the centre.
    switch (int(a) % 3) {
    case 0: return TextAlign::Left;
    case 1: return TextAlign::Center;
    default: return TextAlign::Right;
    }
}

// The pixels a sprite covers face-on: it is rasterised at that size, so turning it does not blur it.
glm::ivec2 SpritePixels(const Sprite& sp, const glm::mat4& world, float ppu, float scale = 1.0f) {
    // A sprite 1.5 units wide on an object scaled by 2, at 100 pixels per unit, needs 300 pixels.
    // Fractions round up, so the texture is not smaller than the area it covers. `scale` is an
    // extra factor, used for sprites that will be shown at another size than the object has now.
    return {int(std::ceil(sp.size.x * AxisLength(world, 0) * ppu * scale)),
            int(std::ceil(sp.size.y * AxisLength(world, 1) * ppu * scale))};
}

// No pixels-per-unit factor here: under a canvas the world matrix already leads to screen pixels.
glm::ivec2 ImagePixels(const LocalRect& r, const glm::mat4& world) {
    return {int(std::ceil(r.width * AxisLength(world, 0))), int(std::ceil(r.height * AxisLength(world, 1)))};
}

glm::ivec2 ParticlePixels(const ParticleSystem& ps, float ppu) {
    const int side = int(std::ceil(std::max(ps.sizeStart, ps.sizeEnd) * ppu));
    return {side, side};
}

} // namespace

ScenePreload& ScenePreloadOf(Engine& engine) { return engine.Extension<ScenePreload>(); }

SceneRenderer::SceneRenderer(IRenderer& renderer, std::string assetRoot)
    : renderer_(renderer), cache_(renderer, std::move(assetRoot)), list_(renderer) {}

// Works without a main camera as well: the view then keeps its defaults, the background is black,
// and the canvases are still drawn.
void SceneRenderer::Render(Engine& engine) {
    int w = 0, h = 0;
    renderer_.OutputSize(w, h);
    Context ctx;
    Color clear = Color::Black();
    if (Camera* cam = Camera::Main(engine)) {
        ctx.view = cam->View();
        clear = cam->backgroundColor;
    }
    // The output's size replaces whatever the camera's view held, and it must be set before the
    // matrices below are made from it. At least 1 keeps an output without area from giving a view
    // of size zero.
    ctx.view.width = std::max(1, w);
    ctx.view.height = std::max(1, h);
    ctx.pixelsFromWorld = ctx.view.PixelsFromWorld();
    ctx.pixelsFromScreen = PixelsFromScreen(ctx.view.height);
    ctx.time = engine.Clock().time;

    list_.Clear();
    // The remembered clip index points into the list just cleared. Kept over to this frame, it
    // would name a rectangle that is gone or belongs to something else.
    lastClip_ = nullptr;
    {
        RenderWorld& world = RenderWorldOf(engine);
        for (SpriteRenderer* s : world.sprites) DrawSprite(s->sceneObject(), *s, ctx);
        for (TextMesh* t : world.texts) DrawTextMesh(t->sceneObject(), *t, ctx);
        for (ParticleSystem* p : world.particles) DrawParticles(*p, ctx);
        // Canvases in their sorting order (the list is short: sort a reused copy in place).
        canvases_.assign(world.canvases.begin(), world.canvases.end());
        // Insertion sort with a strict comparison, so canvases of equal order keep their place in
        // the world's list: orders 5, 0, 5 become 0, then the first 5, then the second.
        for (size_t i = 1; i < canvases_.size(); ++i) {
            for (size_t j = i; j > 0 && canvases_[j - 1]->sortingOrder > canvases_[j]->sortingOrder; --j)
                std::swap(canvases_[j - 1], canvases_[j]);
        }
        for (Canvas* canvas : canvases_) {
            // The layout comes before the visit because the rectangles and matrices read there
            // depend on the canvas scale.
            canvas->Layout({ctx.view.width, ctx.view.height});
            ctx.canvasOrder = canvas->sortingOrder;
            VisitInterface(canvas->sceneObject(), ctx);
        }
    }
    list_.Draw(clear);
    // Comes after Draw, since until then the queued quads refer to the cache's textures by id.
    cache_.EndFrame();
}

// Requests the pictures of sprites, images and particle systems, inactive ones included, then
// those announced in ScenePreload; text is not covered. Nothing is drawn. GameHost runs it after a
// step in which the new scene's objects could start, because their sizes are read here, and clears
// the announcements afterwards.
size_t SceneRenderer::Preload(Engine& engine) {
    const size_t before = cache_.LoadCount();
    int w = 0, h = 0;
    renderer_.OutputSize(w, h);
    OrthoView view;
    if (Camera* cam = Camera::Main(engine)) view = cam->View();
    // Has to match the view Render sets up; at another size the pictures would be asked for again
    // when they are first drawn.
    view.width = std::max(1, w);
    view.height = std::max(1, h);
    const float ppu = view.PixelsPerUnit();
    // The canvases' scale, as the frame will lay them out; inactive objects keep the
    // placement they will be shown with.
    for (Canvas* canvas : RenderWorldOf(engine).canvases) canvas->Layout({view.width, view.height});
    for (SpriteRenderer* s : engine.FindObjectsOfType<SpriteRenderer>(true)) {
        if (!s->sprite) continue;
        const glm::ivec2 px = SpritePixels(*s->sprite, s->sceneObject().transform().LocalToWorldMatrix(), ppu);
        cache_.Image(s->sprite->path, px.x, px.y);
    }
    for (Image* img : engine.FindObjectsOfType<Image>(true)) {
        auto* rt = img->sceneObject().GetComponent<RectTransform>();
        // DrawImage returns for an image without a RectTransform too, so there is no picture to
        // load for it.
        if (!img->sprite || !rt) continue;
        const glm::ivec2 px = ImagePixels(rt->rect(), img->sceneObject().transform().LocalToWorldMatrix());
        cache_.Image(img->sprite->path, px.x, px.y);
    }
    for (ParticleSystem* ps : engine.FindObjectsOfType<ParticleSystem>(true)) {
        if (!ps->sprite) continue;
        const glm::ivec2 px = ParticlePixels(*ps, ppu);
        cache_.Image(ps->sprite->path, px.x, px.y);
    }
    // Runs before the two loops so that what it adds to `later` and `copies` is loaded in this
    // same pass.
    if (ScenePreloadOf(engine).listLater) ScenePreloadOf(engine).listLater(ScenePreloadOf(engine));
    for (const ScenePreload::Later& later : ScenePreloadOf(engine).later) {
        // The renderer that will show the sprite may be gone by now, in which case the entry is
        // skipped. Its present matrix, times the entry's own scale, gives the size.
        const SpriteRenderer* s = later.drawnBy.Get();
        if (!s || !later.sprite) continue;
        const glm::ivec2 px =
            SpritePixels(*later.sprite, s->sceneObject().transform().LocalToWorldMatrix(), ppu, later.scale);
        cache_.Image(later.sprite->path, px.x, px.y);
    }
    for (const ScenePreload::Copy& copy : ScenePreloadOf(engine).copies) {
        const SceneObject* templ = copy.templ.Get();
        if (!templ) continue;
        // A copy without a living parent is measured from an identity matrix and an empty
        // rectangle.
        glm::mat4 parentWorld(1.0f);
        LocalRect r{};
        if (SceneObject* parent = copy.parent.Get()) {
            parentWorld = parent->transform().LocalToWorldMatrix();
            if (auto* rt = parent->GetComponent<RectTransform>()) r = rt->rect();
        }
        PreloadCopy(*templ, parentWorld, {r.width, r.height}, ppu);
    }
    return cache_.LoadCount() - before;
}

// Walks the template as if it already hung under its future parent. `parentWorld` stays the same
// through the whole recursion, while `parentSize` changes from level to level.
void SceneRenderer::PreloadCopy(const SceneObject& o, const glm::mat4& parentWorld, glm::vec2 parentSize, float ppu) {
    // A copy keeps the template's local placement under its parent; its rectangles follow
    // the parent's size through their anchors.
    const glm::mat4 world = parentWorld * o.transform().LocalToWorldMatrix();
    // An object without a RectTransform passes its parent's size on to its children. With one, a
    // parent 400 wide, anchors from 0 to 1 and a sizeDelta of -20 give a width of 380.
    glm::vec2 size = parentSize;
    if (const auto* rt = o.GetComponent<RectTransform>())
        size = rt->sizeDelta + parentSize * (rt->anchorMax - rt->anchorMin);
    for (const auto& c : o.Components()) {
        if (const auto* img = dynamic_cast<const Image*>(c.get()); img && img->sprite) {
            const glm::ivec2 px = ImagePixels(LocalRect{0, 0, size.x, size.y}, world);
            // Skips a rectangle below 2 pixels either way, such as an image stretched over a
            // parent of no size.
            if (px.x >= 2 && px.y >= 2) cache_.Image(img->sprite->path, px.x, px.y);
        } else if (const auto* s = dynamic_cast<const SpriteRenderer*>(c.get()); s && s->sprite) {
            const glm::ivec2 px = SpritePixels(*s->sprite, world, ppu);
            cache_.Image(s->sprite->path, px.x, px.y);
        } else if (const auto* ps = dynamic_cast<const ParticleSystem*>(c.get()); ps && ps->sprite) {
            const glm::ivec2 px = ParticlePixels(*ps, ppu);
            cache_.Image(ps->sprite->path, px.x, px.y);
        }
    }
    for (const SceneObject* child : o.Children()) {
        // A child's matrix already holds its template parents': start again from the copy's parent.
        PreloadCopy(*child, parentWorld, size, ppu);
    }
}

// The context is taken by value, so a clip set here reaches this object and its children but not
// its siblings or the next canvas. An inactive object ends the walk for its whole subtree. Quads
// of one canvas share one sort key, so only the order in which they are added here, parent before
// children, tells them apart.
void SceneRenderer::VisitInterface(SceneObject& o, Context ctx) {
    if (!o.ActiveInHierarchy()) return;
    // Set before the components are drawn, so a mask also cuts the graphics on its own object.
    if (o.GetComponent<RectMask>()) ctx.clip = Clip(o, ctx);
    for (const auto& c : o.Components()) {
        if (!c->Enabled()) continue;
        if (auto* img = dynamic_cast<Image*>(c.get()))
            DrawImage(o, *img, ctx);
        else if (auto* txt = dynamic_cast<Text*>(c.get()))
            DrawText(o, *txt, ctx);
    }
    for (SceneObject* child : o.Children()) VisitInterface(*child, ctx);
}

// Returns the list index of the object's rectangle in pixels, cut down by the clip already in
// force. A turned mask is widened to the upright box around its four corners. Without a
// RectTransform the enclosing clip stays in force.
int SceneRenderer::Clip(SceneObject& o, const Context& ctx) {
    auto* rt = o.GetComponent<RectTransform>();
    if (!rt) return ctx.clip;
    auto corners = rt->GetWorldCorners();
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    for (const glm::vec3& c : corners) {
        glm::vec4 p = ctx.pixelsFromScreen * glm::vec4(c, 1.0f);
        x0 = std::min(x0, p.x);
        x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y);
        y1 = std::max(y1, p.y);
    }
    // The size is measured from the floored edge, so pixels touched in part are kept: from 10.4 to
    // 20.2 the left is 10 and the width 11, reaching to 21.
    PixelRect r{int(std::floor(x0)), int(std::floor(y0)), int(std::ceil(x1 - std::floor(x0))),
                int(std::ceil(y1 - std::floor(y0)))};
    if (ctx.clip >= 0) {
        // A mask inside a mask shows only what both let through.
        const PixelRect& o2 = list_.ClipRect(ctx.clip);
        int nx0 = std::max(r.x, o2.x), ny0 = std::max(r.y, o2.y);
        int nx1 = std::min(r.x + r.w, o2.x + o2.w), ny1 = std::min(r.y + r.h, o2.y + o2.h);
        // Masks that do not overlap would give a negative size: 0 to 100 and 150 to 200 meet from
        // 150 to 100. The width becomes 0 instead.
        r = PixelRect{nx0, ny0, std::max(0, nx1 - nx0), std::max(0, ny1 - ny0)};
    }
    return list_.AddClip(r);
}

// Sprites drawn one after another under the same SpriteClip share one rectangle through lastClip_.
// The address is compared and not the placement, which holds because Render forgets it at the
// start of a frame.
int SceneRenderer::WorldClip(const SpriteClip& clip, const Context& ctx) {
    if (lastClip_ == &clip) return lastClipIndex_;
    glm::vec2 corners[4];
    const glm::vec2 half = clip.size * 0.5f;
    Corners(ctx.pixelsFromWorld * clip.transform().LocalToWorldMatrix(), -half.x, -half.y, half.x, half.y, corners);
    // Taking the least and greatest corner gives an upright box whichever way the axes run or the
    // object is turned.
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    for (const glm::vec2& c : corners) {
        x0 = std::min(x0, c.x);
        x1 = std::max(x1, c.x);
        y0 = std::min(y0, c.y);
        y1 = std::max(y1, c.y);
    }
    // Both edges are rounded to the nearest pixel and the size is their difference, so two clips
    // with a common edge meet without gap or overlap. From 10.4 to 20.6 this gives left 10 and
    // width 11.
    const int left = int(std::lround(x0)), top = int(std::lround(y0));
    lastClip_ = &clip;
    lastClipIndex_ = list_.AddClip(
        PixelRect{left, top, std::max(0, int(std::lround(x1)) - left), std::max(0, int(std::lround(y1)) - top)});
    return lastClipIndex_;
}

void SceneRenderer::DrawSprite(SceneObject& o, const SpriteRenderer& s, const Context& ctx) {
    if (!s.sprite) return;
    const Sprite& sp = *s.sprite;
    glm::mat4 world = o.transform().LocalToWorldMatrix();
    glm::mat4 m = ctx.pixelsFromWorld * world;
    // The pivot is a fraction of the size that lands on the object's origin: 0.5 on a sprite 2
    // units wide puts its left edge at -1.
    float x0 = -sp.pivot.x * sp.size.x, y0 = -sp.pivot.y * sp.size.y;
    glm::vec2 corners[4];
    Corners(m, x0, y0, x0 + sp.size.x, y0 + sp.size.y, corners);
    const glm::ivec2 px = SpritePixels(sp, world, ctx.view.PixelsPerUnit());
    // A sprite whose size is changing would otherwise ask for a new texture at nearly every frame;
    // a larger one already made will do for it.
    Texture tex = s.changingSize ? cache_.ImageAtLeast(sp.path, px.x, px.y) : cache_.Image(sp.path, px.x, px.y);
    glm::vec2 uv[4] = {kUv[0], kUv[1], kUv[2], kUv[3]};
    // Flipping mirrors the texture inside an unchanged quad, so a sprite with its pivot off centre
    // stays where it is.
    if (s.flipX)
        for (auto& u : uv) u.x = 1.0f - u.x;
    if (s.flipY)
        for (auto& u : uv) u.y = 1.0f - u.y;
    // The whole sprite sorts by the depth of its object's origin, not by its corners.
    float depth = ctx.view.WorldToScreen(glm::vec3(world[3])).z;
    int clip = ctx.clip;
    // A clip that is gone or switched off leaves the sprite with the context's clip.
    if (const SpriteClip* c = s.clip.Get(); c && c->IsActiveAndEnabled()) clip = WorldClip(*c, ctx);
    list_.Quad(tex.id, corners, uv, s.DrawColor(ctx.time),
               SortKey{0, SortingLayer::Value(s.sortingLayerID), s.sortingOrder, depth}, clip);
}

void SceneRenderer::DrawTextMesh(SceneObject& o, const TextMesh& t, const Context& ctx) {
    if (t.text.empty() || t.lineHeight <= 0) return;
    glm::mat4 world = o.transform().LocalToWorldMatrix();
    // The line height in screen pixels: 0.5 units on an object scaled by 2 at 40 pixels per unit
    // gives 40. Below 2 there is nothing to read, and the text is left out.
    int wanted = int(std::lround(t.lineHeight * AxisLength(world, 1) * ctx.view.PixelsPerUnit()));
    if (wanted < 2) return;
    int px = TextureCache::SizeStep(wanted); // world text scales with its object: sizes in steps
    Texture tex = cache_.Text(TextRequest{t.font, px, t.text, 0, t.alignment, t.bold, t.role, t.effect});
    if (!tex) return;
    // The drawn size follows lineHeight and not the step chosen: with a height of 0.5 and 50
    // pixels a texture pixel is 0.01 units, so a texture 200 wide covers 2 units. Without this
    // factor text would jump in size from step to step.
    float k = t.lineHeight / float(px); // local units per texture pixel
    float w = float(tex.width) * k, h = float(tex.height) * k;
    float x0 = -AnchorX(t.anchor) * w, y0 = -AnchorY(t.anchor) * h;
    glm::vec2 corners[4];
    Corners(ctx.pixelsFromWorld * world, x0, y0, x0 + w, y0 + h, corners);
    float depth = ctx.view.WorldToScreen(glm::vec3(world[3])).z;
    list_.Quad(tex.id, corners, kUv, t.color, SortKey{0, SortingLayer::Value(t.sortingLayerID), t.sortingOrder, depth},
               ctx.clip);
}

// Particle positions are taken as world coordinates, so the system's own transform is not applied
// here. One texture and one sort key serve the whole system; only the key's depth is set anew for
// a particle.
void SceneRenderer::DrawParticles(const ParticleSystem& ps, const Context& ctx) {
    if (!ps.sprite || ps.ParticleCount() == 0) return;
    const glm::ivec2 px = ParticlePixels(ps, ctx.view.PixelsPerUnit());
    Texture tex = cache_.Image(ps.sprite->path, px.x, px.y);
    SortKey key{0, SortingLayer::Value(ps.sortingLayerID), ps.sortingOrder, 0};
    const auto& all = ps.Particles();
    for (int i = 0; i < ps.ParticleCount(); ++i) {
        const auto& p = all[size_t(i)];
        // The share of its life a particle has used drives size and colour: age 0.5 of 2 seconds
        // gives 0.25, and a size going from 1 to 3 is then 1.5.
        float f = std::clamp(p.age / p.lifetime, 0.0f, 1.0f);
        float half = 0.5f * (ps.sizeStart + (ps.sizeEnd - ps.sizeStart) * f);
        auto mix = [&](float a, float b) { return a + (b - a) * f; };
        Color c{mix(ps.colorStart.r, ps.colorEnd.r), mix(ps.colorStart.g, ps.colorEnd.g),
                mix(ps.colorStart.b, ps.colorEnd.b), mix(ps.colorStart.a, ps.colorEnd.a)};
        float a = glm::radians(p.angle);
        // Half the width and half the height as vectors turned by the angle; adding and
        // subtracting them gives the corners in the order of kUv.
        glm::vec3 ax(std::cos(a) * half, std::sin(a) * half, 0.0f), ay(-std::sin(a) * half, std::cos(a) * half, 0.0f);
        glm::vec3 pts[4] = {p.position - ax - ay, p.position - ax + ay, p.position + ax + ay, p.position + ax - ay};
        glm::vec2 corners[4];
        for (int k = 0; k < 4; ++k) corners[k] = glm::vec2(ctx.pixelsFromWorld * glm::vec4(pts[k], 1.0f));
        key.depth = ctx.view.WorldToScreen(p.position).z;
        list_.Quad(tex.id, corners, kUv, c, key, ctx.clip);
    }
}

void SceneRenderer::DrawImage(SceneObject& o, const Image& img, const Context& ctx) {
    auto* rt = o.GetComponent<RectTransform>();
    if (!rt) return;
    LocalRect r = rt->rect();
    glm::mat4 world = o.transform().LocalToWorldMatrix();
    float x0 = r.x, y0 = r.y, x1 = r.x + r.width, y1 = r.y + r.height;
    glm::vec2 uv[4] = {kUv[0], kUv[1], kUv[2], kUv[3]};
    // Shrinks the quad to the sprite's proportions and centres it: a square sprite in a rectangle
    // of 300 by 100 is drawn 100 wide, starting 100 from the left. The lower bound on the height
    // avoids a division by zero.
    if (img.sprite && img.preserveAspect && img.sprite->size.x > 0 && img.sprite->size.y > 0) {
        float aspect = img.sprite->size.x / img.sprite->size.y;
        if (r.width / std::max(r.height, 1e-6f) > aspect) {
            float w = r.height * aspect;
            x0 = r.x + (r.width - w) * 0.5f;
            x1 = x0 + w;
        } else {
            float h = r.width / aspect;
            y0 = r.y + (r.height - h) * 0.5f;
            y1 = y0 + h;
        }
    }
    // Cuts the quad and its texture coordinates by the same share, so the picture is cropped and
    // not squeezed. It works on the edges left by the aspect fit above, so the share is of the
    // visible picture.
    if (img.type == ImageType::Filled) {
        float f = std::clamp(img.fillAmount, 0.0f, 1.0f);
        if (f <= 0.0f) return;
        if (img.fillMethod == FillMethod::Horizontal) {
            if (img.fillOrigin == 0) {
                x1 = x0 + (x1 - x0) * f;
                // At a fill of 0.25 the left quarter stays, and the two right corners read the
                // texture at u 0.25.
                uv[2].x = uv[3].x = f;
            } else {
                x0 = x1 - (x1 - x0) * f;
                uv[0].x = uv[1].x = 1.0f - f;
            }
        } else {
            if (img.fillOrigin == 0) {
                y1 = y0 + (y1 - y0) * f;
                // Fills from the bottom. Since v grows downwards, a fill of 0.25 puts the upper
                // corners at v 0.75.
                uv[1].y = uv[2].y = 1.0f - f;
            } else {
                y0 = y1 - (y1 - y0) * f;
                uv[0].y = uv[3].y = f;
            }
        }
    }
    glm::vec2 corners[4];
    Corners(ctx.pixelsFromScreen * world, x0, y0, x1, y1, corners);
    // An image without a sprite keeps id 0 and still adds its quad with its own colour.
    TextureId tex = 0;
    if (img.sprite) {
        // Measured from the full rectangle, not the fitted or filled part: a moving fill bar keeps
        // one texture, and the size equals the one Preload asked for.
        const glm::ivec2 px = ImagePixels(r, world);
        // Inside a window scaling open or shut the size changes every frame: a texture made
        // at a larger size serves until the window stands still.
        const auto* canvas = o.GetComponentInParent<Canvas>();
        // An object at rest has the scale of its canvas, so a difference of more than one percent
        // counts as scaling: with a canvas at 2, an axis length of 1.5 does and 2.01 does not.
        const float k = canvas ? canvas->CurrentScale() : 1.0f;
        const bool scaling =
            std::abs(AxisLength(world, 0) - k) > 0.01f * k || std::abs(AxisLength(world, 1) - k) > 0.01f * k;
        tex = (scaling ? cache_.ImageAtLeast(img.sprite->path, px.x, px.y) : cache_.Image(img.sprite->path, px.x, px.y))
                  .id;
    }
    list_.Quad(tex, corners, uv, img.DrawColor(), SortKey{1, ctx.canvasOrder, 0, 0}, ctx.clip);
}

void SceneRenderer::DrawText(SceneObject& o, const Text& t, const Context& ctx) {
    auto* rt = o.GetComponent<RectTransform>();
    if (!rt || t.text.empty() || t.fontSize <= 0) return;
    glm::mat4 world = o.transform().LocalToWorldMatrix();
    float sx = AxisLength(world, 0), sy = AxisLength(world, 1);
    // An axis scaled down to almost nothing, as in a window that is shut, leaves no text to show.
    if (sx < 1e-4f || sy < 1e-4f) return;
    int px = int(std::lround(float(t.fontSize) * sy));
    if (px < 2) return;
    // Labels inside a scaling window are rasterised in size steps, so the animation does
    // not make a new texture every frame; still labels keep their exact size.
    auto* canvas = o.GetComponentInParent<Canvas>();
    if (canvas && std::abs(sy - canvas->CurrentScale()) > 0.01f * canvas->CurrentScale())
        px = TextureCache::SizeStep(px);
    LocalRect r = rt->rect();
    // The wrap width is in pixels, like the text size. It is at least 1 because 0 stands for no
    // wrapping.
    int wrap = t.horizontalOverflow == HorizontalWrapMode::Wrap ? std::max(1, int(r.width * sx)) : 0;
    Texture tex = cache_.Text(TextRequest{t.font, px, t.text, wrap, AlignOf(t.alignment), t.bold, t.role, t.effect});
    if (!tex) return;
    float k = float(t.fontSize) / float(px); // local units per texture pixel
    // A rectangle 100 wide and a texture 250 wide at k 0.5 make a line of 125, so the fit is 0.8
    // and 40 pixels become 32. Wrapped text is left alone, as its lines are already broken to the
    // width. If the smaller text yields no texture, the first one is drawn as it is.
    if (t.fitWidth && wrap == 0 && float(tex.width) * k > r.width && r.width > 0.0f) {
        // Drawn smaller, at the largest size whose line fits the rectangle's width.
        const float fit = r.width / (float(tex.width) * k);
        const int smaller = std::max(2, int(std::floor(float(px) * fit)));
        if (Texture fitted = cache_.Text(TextRequest{t.font, smaller, t.text, 0, AlignOf(t.alignment), t.bold})) {
            // One texture pixel a screen pixel, as before; a line that still rounds wider is
            // drawn a hair narrower.
            tex = fitted;
            k = std::min(k, r.width / float(tex.width));
        }
    }
    float w = float(tex.width) * k, h = float(tex.height) * k;
    float x0 = r.x + (r.width - w) * AnchorX(t.alignment);
    float y0 = r.y + (r.height - h) * AnchorY(t.alignment);
    glm::vec2 corners[4];
    Corners(ctx.pixelsFromScreen * world, x0, y0, x0 + w, y0 + h, corners);
    list_.Quad(tex.id, corners, kUv, t.DrawColor(), SortKey{1, ctx.canvasOrder, 0, 0}, ctx.clip);
}

} // namespace Goldrift
