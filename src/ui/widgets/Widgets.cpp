/*
 * Implements the carousel, progress bar, sorted text and button label widgets. The carousel has
 * the most moving parts: GuiSlider::Start lays out one spot more than there are pages, and each
 * step moves every Slide one spot left, wrapping the page that leaves. Update triggers an animated
 * step every changeTime seconds, and `moving` blocks another animated step until the whole group
 * has finished.
 */
#include "ui/widgets/Widgets.h"

#include <algorithm>

#include "platform/Engine.h"
#include "platform/ui/Button.h"
#include "tween/SimpleTween.h"
#include "tween/TweenSeq.h"

namespace Zorvan {

using namespace Goldrift;

// ---- Slide ----

Slide::Slide(RectTransform* rect, int pos, std::shared_ptr<const std::vector<glm::vec2>> spots)
    : rT(rect), position(pos), positions(std::move(spots)) {
    // With no spots or an index outside them, the page stays where it is.
    if (positions && position >= 0 && position < int(positions->size())) Place((*positions)[size_t(position)]);
}

void Slide::Place(glm::vec2 at) {
    if (RectTransform* r = rT.Get()) r->SetAnchoredPosition(at);
}

void Slide::MoveLeft() {
    if (!positions || positions->size() < 2) return;
    int count = int(positions->size());
    // The last spot is only the entry point on the right, so a wrapped page rests on the one
    // before it.
    if (--position < 0) position = count - 2;
    Place((*positions)[size_t(position)]);
}

void Slide::MoveLeft(float time, std::function<void()> completeCallBack) {
    RectTransform* r = rT.Get();
    // The callback runs even when nothing can move, because GuiSlider clears `moving` only once
    // its group completes.
    if (!positions || positions->size() < 2 || !r) {
        if (completeCallBack) completeCallBack();
        return;
    }
    int count = int(positions->size());
    glm::vec2 spot = (*positions)[size_t(std::clamp(position, 0, count - 1))];
    float startX = spot.x, y = spot.y;
    if (--position < 0) {
        // Off the left edge: re-enter from the far right.
        glm::vec2 last = (*positions)[size_t(count - 1)];
        // With spots at -800, 0, 800 and 1600, a page on spot 0 jumps to 1600 and then slides to
        // 800, which is spot 2.
        Place({last.x, y});
        startX = last.x;
        position = count - 2;
    }
    float endX = (*positions)[size_t(position)].x;
    ComponentRef<RectTransform> page = rT;
    SimpleTween::Value(TweenOwner{&r->sceneObject()}, startX, endX, time)
        .SetOnUpdate([page, y](float x) {
            // The page is looked up at each step, as it may be destroyed while the tween runs.
            if (RectTransform* p = page.Get()) p->SetAnchoredPosition({x, y});
        })
        .AddCompleteCallBack([cb = std::move(completeCallBack)] {
            if (cb) cb();
        });
}

// ---- GuiSlider ----

void GuiSlider::Start() {
    parent = sceneObject().GetComponent<RectTransform>();
    length = int(sliderTransforms.size());
    // A single page has nothing to rotate with, so Update leaves it alone.
    sliderOn = length > 1;
    sliderPositions.clear();
    slides.clear();
    RectTransform* first = length > 0 ? sliderTransforms[0].Get() : nullptr;
    glm::vec2 origin = first ? first->anchoredPosition() : glm::vec2(0.0f);
    float width = parent ? parent->rect().width : 0.0f;
    // Spot 0 lies one width left of the first page's place. Three pages 800 wide starting at x = 0
    // give -800, 0, 800 and 1600.
    for (int i = 0; i <= length; ++i) sliderPositions.emplace_back(origin.x + width * float(i - 1), origin.y);
    auto shared = std::make_shared<const std::vector<glm::vec2>>(sliderPositions);
    // Page i starts on spot i + 1, which leaves spot 0 free for the first step.
    for (int i = 0; i < length; ++i) slides.emplace_back(sliderTransforms[size_t(i)].Get(), i + 1, shared);
    SetNavi();
}

void GuiSlider::Update() {
    if (!sliderOn) return;
    dTime += engine().Clock().deltaTime;
    if (dTime >= changeTime) {
        dTime = 0;
        MoveLeft(0.2f, nullptr);
    }
}

void GuiSlider::MoveLeft(float time, std::function<void()> completeCallBack) {
    // A refused step drops its callback without running it.
    if (moving) return;
    moving = true;
    ++current;
    SetNavi();
    ParallelTween group;
    for (size_t i = 0; i < slides.size(); ++i) {
        group.Add([this, i, time, self = sceneObject().Handle()](Continuation done) {
            if (!self.Get()) return; // the carousel is gone: nothing left to move
            slides[i].MoveLeft(time, std::move(done));
        });
    }
    // The handle lets the completion skip a destroyed carousel while still running the caller's
    // callback.
    ComponentRef<GuiSlider> me(this);
    group.Start([me, cb = std::move(completeCallBack)] {
        if (GuiSlider* s = me.Get()) s->moving = false;
        if (cb) cb();
    });
}

void GuiSlider::MoveLeft() {
    ++current;
    for (Slide& s : slides) s.MoveLeft();
    SetNavi();
}

void GuiSlider::SetNavi() {
    if (navs.empty()) return; // a carousel without dots has nothing to show
    // `current` keeps growing with each step and the remainder picks the dot: step 4 with three
    // dots lights dot 1.
    size_t on = size_t(current % int(navs.size()));
    for (size_t i = 0; i < navs.size(); ++i) {
        if (Image* dot = navs[i].Get()) dot->sprite = i == on ? fullNav : emptyNav;
    }
}

// ---- SimpleSlider ----

float SimpleSlider::value() const {
    Image* img = fillImage.Get();
    return img ? img->fillAmount : 0.0f;
}

void SimpleSlider::SetValue(float v) {
    if (Image* img = fillImage.Get()) img->fillAmount = v;
}

// ---- SpriteText ----

void SpriteText::SetSortingOrder(int value) {
    sortingOrder = std::max(0, value);
    RefreshSort();
}

void SpriteText::SetSortingLayerID(int value) {
    sortingLayerID = SortingLayer::IsValid(value) ? value : SortingLayer::All()[0].id;
    RefreshSort();
}

void SpriteText::RefreshSort() {
    // Looked up on first need, so the setters also work before Start. Without a renderer the
    // values stay stored for a later call.
    if (!rend) rend = sceneObject().GetComponent<TextMesh>();
    if (TextMesh* t = rend.Get()) {
        t->sortingLayerID = sortingLayerID;
        t->sortingOrder = sortingOrder;
    }
}

// ---- MenuButtonTransition ----

void MenuButtonTransition::Apply(const std::string& font, const MaterialRef& material) {
    // The label changes only while the button is interactable, so a press on a disabled button
    // leaves it as it was.
    auto* button = sceneObject().GetComponent<Button>();
    Text* label = buttonText.Get();
    if (!button || !button->interactable || !label) return;
    label->font = font;
    label->material = material;
}

void MenuButtonTransition::OnPointerDown(PointerEventData&) { Apply(pressedFont, pressedFontMat); }
void MenuButtonTransition::OnPointerUp(PointerEventData&) { Apply(normalFont, normalFontMat); }

} // namespace Zorvan
