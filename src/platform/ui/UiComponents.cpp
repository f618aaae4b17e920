/*
 * Computes interface rectangles, fits the canvas to the screen and drives a button's look and
 * clicks. Rectangles are worked out on demand from their parents, so a resized parent changes its
 * children's size at once, but a child's local position stays until rewritten, which the canvas
 * layout does. Pointer events set two flags in the button; its tint and picture follow from those
 * and from interactable, in the events and in the frame update.
 */
#include <algorithm>
#include <cmath>

#include "platform/Engine.h"
#include "platform/render/RenderWorld.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"

namespace Goldrift {

// ---- RectTransform ----

RectTransform* RectTransform::ParentRect() const {
    // Only the direct parent counts: below an object without a rectangle, anchors have no effect
    // and the size is sizeDelta alone.
    SceneObject* p = sceneObject().Parent();
    return p ? p->GetComponent<RectTransform>() : nullptr;
}

// The pivot is the local origin. Stretched across a parent 1280 wide with a sizeDelta of -20 and
// pivot 0.5, the width is 1260 and x is -630.
LocalRect RectTransform::rect() const {
    glm::vec2 size = sizeDelta;
    if (RectTransform* parent = ParentRect()) {
        LocalRect pr = parent->rect();
        size += glm::vec2(pr.width, pr.height) * (anchorMax - anchorMin);
    }
    return LocalRect{-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
}

// The parent-space point that anchored positions are measured from. With both anchors at x = 1 in
// a parent 1280 wide with pivot 0.5, it is -640 + 1280 = 640.
glm::vec2 RectTransform::AnchorReference() const {
    RectTransform* parent = ParentRect();
    if (!parent) return glm::vec2(0.0f);
    LocalRect pr = parent->rect();
    glm::vec2 anchor = anchorMin + (anchorMax - anchorMin) * pivot;
    return pr.Min() + glm::vec2(pr.width, pr.height) * anchor;
}

glm::vec2 RectTransform::anchoredPosition() const { return glm::vec2(transform().localPosition()) - AnchorReference(); }

void RectTransform::SetAnchoredPosition(glm::vec2 p) {
    glm::vec2 ref = AnchorReference();
    glm::vec3 local = transform().localPosition();
    transform().SetLocalPosition({ref.x + p.x, ref.y + p.y, local.z});
}

void RectTransform::Set(glm::vec2 aMin, glm::vec2 aMax, glm::vec2 pos, glm::vec2 size, glm::vec2 piv) {
    anchorMin = aMin;
    anchorMax = aMax;
    pivot = piv;
    sizeDelta = size;
    // Must come last, because the reference point depends on the anchors and pivot just written.
    SetAnchoredPosition(pos);
}

void RectTransform::Fill(float inset) { Set({0, 0}, {1, 1}, {0, 0}, {-2 * inset, -2 * inset}); }

std::array<glm::vec3, 4> RectTransform::GetWorldCorners() const {
    LocalRect r = rect();
    glm::mat4 m = transform().LocalToWorldMatrix();
    auto at = [&](float x, float y) { return glm::vec3(m * glm::vec4(x, y, 0.0f, 1.0f)); };
    return {at(r.x, r.y), at(r.x, r.y + r.height), at(r.x + r.width, r.y + r.height), at(r.x + r.width, r.y)};
}

bool RectTransform::ContainsScreenPoint(glm::vec2 screen) const {
    glm::mat4 m = transform().LocalToWorldMatrix();
    // A rectangle scaled to nothing on an axis covers no point.
    if (std::abs(glm::determinant(glm::mat2(m))) < 1e-9f) return false;
    glm::vec4 local = glm::inverse(m) * glm::vec4(screen, 0.0f, 1.0f);
    return rect().Contains(glm::vec2(local));
}

// ---- Canvas ----

void Canvas::Awake() {
    if (!sceneObject().GetComponent<RectTransform>()) sceneObject().AddComponent<RectTransform>();
}

void Canvas::OnEnable() { RenderWorld::Add(RenderWorldOf(engine()).canvases, this); }
void Canvas::OnDisable() { RenderWorld::Remove(RenderWorldOf(engine()).canvases, this); }

float Canvas::ScaleFactor(glm::ivec2 screen) const {
    // The fallback of 1 keeps log2 away from zero and Layout from dividing by a zero scale.
    if (referenceResolution.x <= 0 || referenceResolution.y <= 0 || screen.x <= 0 || screen.y <= 0) return 1.0f;
    float lw = std::log2(float(screen.x) / referenceResolution.x);
    float lh = std::log2(float(screen.y) / referenceResolution.y);
    float m = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
    // Blending logs lets opposite ratios cancel: double width and half height give 1 + (-1 - 1) x
    // 0.5 = 0, a scale of 1, where a plain average gives 1.25.
    return std::exp2(lw + (lh - lw) * m);
}

namespace {
void CollectAnchored(SceneObject& o, std::vector<std::pair<RectTransform*, glm::vec2>>& out) {
    for (SceneObject* child : o.Children()) {
        if (auto* r = child->GetComponent<RectTransform>()) out.emplace_back(r, r->anchoredPosition());
        CollectAnchored(*child, out);
    }
}
} // namespace

void Canvas::Layout(glm::ivec2 screen) {
    if (screen == laidOut_) return;
    auto* rt = sceneObject().GetComponent<RectTransform>();
    if (!rt) rt = &sceneObject().AddComponent<RectTransform>();
    // Children keep where they stand relative to their anchors, as on a real resize (and
    // on the first layout, which gives the canvas its real size).
    std::vector<std::pair<RectTransform*, glm::vec2>> anchored;
    // Read before sizeDelta changes below, since an anchored position is computed against the
    // parent's present size.
    CollectAnchored(sceneObject(), anchored);
    scale_ = ScaleFactor(screen);
    rt->anchorMin = rt->anchorMax = rt->pivot = {0.5f, 0.5f};
    // At 1920 x 1080 with the default reference, the scale is 1.5 and the size 1280 x 720.
    rt->sizeDelta = glm::vec2(screen) / scale_;
    Transform& t = transform();
    t.SetLocalPosition(glm::vec3(glm::vec2(screen) * 0.5f, 0.0f));
    t.SetLocalRotation(glm::quat(1, 0, 0, 0));
    t.SetLocalScale(glm::vec3(scale_, scale_, 1.0f));
    for (auto& [r, p] : anchored) r->SetAnchoredPosition(p);
    laidOut_ = screen;
}

// ---- Image ----

void Image::SetNativeSize() {
    if (!sprite) return;
    if (auto* rt = sceneObject().GetComponent<RectTransform>()) {
        glm::vec2 native = sprite->size * 100.0f;
        LocalRect r = rt->rect();
        // Adds the difference because the size may include an anchor box: a stretched image 300
        // wide with native width 200 gets -100.
        rt->sizeDelta += native - glm::vec2(r.width, r.height);
    }
}

// ---- Button ----

void ButtonClickedEvent::Invoke() {
    // A listener may add listeners; run those that were there when the click happened.
    size_t n = listeners_.size();
    for (size_t i = 0; i < n && i < listeners_.size(); ++i) {
        // Called through a copy, since a listener that adds or clears listeners can destroy the
        // stored function while it runs.
        auto fn = listeners_[i];
        if (fn) fn();
    }
}

bool Button::IsInteractable() const { return interactable; }

Graphic* Button::Target() { return sceneObject().GetComponent<Graphic>(); }

// The order decides: disabled beats pressed, pressed beats highlighted. A press dragged off the
// button shows the normal colour.
Color Button::TargetColor() const {
    if (!interactable) return disabledColor;
    if (pointerDown_ && pointerInside_) return pressedColor;
    if (pointerInside_) return highlightedColor;
    return normalColor;
}

void Button::Start() {
    if (Graphic* g = Target()) g->tint = TargetColor();
    started_ = true;
}

void Button::Update() {
    if (swapped_ || pointerDown_) SwapPicture(); // the flag may have changed while held
    Graphic* g = Target();
    if (!g) return;
    Color want = TargetColor();
    float dt = engine().Clock().unscaledDeltaTime;
    // Each channel moves at a steady pace: a full swing takes fadeDuration.
    float k = fadeDuration <= 0 ? 1.0f : dt / fadeDuration;
    // Stops at the target: with dt 0.016 and fadeDuration 0.1, k is 0.16 and a channel goes 1.0,
    // 0.84, 0.78 toward 0.78.
    auto step = [&](float a, float b) { return a < b ? std::min(b, a + k) : std::max(b, a - k); };
    g->tint = Color{step(g->tint.r, want.r), step(g->tint.g, want.g), step(g->tint.b, want.b), step(g->tint.a, want.a)};
}

void Button::SwapPicture() {
    auto* image = dynamic_cast<Image*>(Target());
    if (!image) return;
    const bool pressed = pressedSprite && interactable && pointerDown_ && pointerInside_;
    if (pressed && !swapped_) {
        // Saved once per swap; a repeated call while held would otherwise store the pressed sprite
        // as the own one.
        ownSprite_ = image->sprite;
        image->sprite = pressedSprite;
        swapped_ = true;
    } else if (!pressed && swapped_) {
        // Unless someone else has put a picture of their own on the image meanwhile.
        if (image->sprite == pressedSprite) image->sprite = ownSprite_;
        ownSprite_.reset();
        swapped_ = false;
    }
}

void Button::OnDisable() {
    // Cleared first, because the tint and picture below are derived from these flags.
    pointerDown_ = pointerInside_ = false;
    if (Graphic* g = Target()) g->tint = TargetColor();
    SwapPicture();
}

void Button::OnPointerDown(PointerEventData&) {
    pointerDown_ = true;
    // The pressed look shows at once; fades are for letting go.
    if (Graphic* g = Target(); g && interactable) g->tint = pressedColor;
    SwapPicture();
}

void Button::OnPointerUp(PointerEventData&) {
    pointerDown_ = false;
    SwapPicture();
}

void Button::OnPointerClick(PointerEventData&) {
    // Checked at the click itself, so a button switched off during the press runs no listener.
    if (!interactable || !sceneObject().ActiveInHierarchy() || !Enabled()) return;
    onClick.Invoke();
}

void Button::OnPointerEnter(PointerEventData&) {
    pointerInside_ = true;
    SwapPicture();
}

void Button::OnPointerExit(PointerEventData&) {
    pointerInside_ = false;
    SwapPicture();
}

} // namespace Goldrift
