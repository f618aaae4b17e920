/*
 * Turns raw pointer input into events on scene objects. Process finds the pointer's state, updates
 * its position, raycasts once and passes the hit to Press, Move or Release. These share one
 * PointerState per pointer id, which remembers the pressed, dragged and hovered objects between
 * inputs as handles, since handlers may destroy objects at any time. Enter keeps the hover state
 * up to date for all three. Press has to come first: without it Move only updates hovering and
 * Release does nothing.
 */
#include "platform/ui/EventSystem.h"

#include <algorithm>

#include "platform/Engine.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderWorld.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"

namespace Goldrift {

namespace {

// The last pointer-catching graphic under `p` in drawing order below `o`.
void HitUnder(SceneObject& o, glm::vec2 p, SceneObject*& hit) {
    // Returning here skips the whole subtree, as does a mask that the point lies outside.
    if (!o.ActiveInHierarchy()) return;
    auto* rt = o.GetComponent<RectTransform>();
    if (rt && o.GetComponent<RectMask>() && !rt->ContainsScreenPoint(p)) return;
    if (rt) {
        for (const auto& c : o.Components()) {
            auto* g = dynamic_cast<Graphic*>(c.get());
            if (g && g->Enabled() && g->raycastTarget && rt->ContainsScreenPoint(p)) {
                hit = &o;
                break;
            }
        }
    }
    // Children are visited after their parent and in order, each hit replacing the last, so the
    // one drawn on top remains.
    for (SceneObject* child : o.Children()) HitUnder(*child, p, hit);
}

std::vector<SceneObject*> Chain(SceneObject* o) {
    std::vector<SceneObject*> chain;
    for (; o; o = o->Parent()) chain.push_back(o);
    return chain;
}

bool Contains(const std::vector<SceneObject*>& v, SceneObject* o) {
    return std::find(v.begin(), v.end(), o) != v.end();
}

} // namespace

// Reserved room lets the first eleven ids be added without moving the states that Process holds by
// reference while handlers run.
EventSystem::EventSystem(Engine& engine) : engine_(engine) { pointers_.reserve(11); }

SceneObject* EventSystem::Raycast(glm::vec2 screen) {
    SceneObject* best = nullptr;
    int bestOrder = 0;
    for (Canvas* canvas : RenderWorldOf(engine_).canvases) {
        SceneObject* hit = nullptr;
        HitUnder(canvas->sceneObject(), screen, hit);
        // With >=, the later canvas in the list wins a tie: of orders 0, 5, 5 the third is taken.
        if (hit && (!best || canvas->sortingOrder >= bestOrder)) {
            best = hit;
            bestOrder = canvas->sortingOrder;
        }
    }
    if (best) return best;
    // The world is asked only when no graphic was hit, so the interface shields colliders behind
    // it.
    if (Camera* cam = Camera::Main(engine_)) {
        glm::vec3 w = cam->ScreenToWorldPoint(glm::vec3(screen, 0.0f));
        if (Collider2D* c = engine_.Physics().OverlapPoint(glm::vec2(w))) return &c->sceneObject();
    }
    return nullptr;
}

EventSystem::PointerState& EventSystem::State(int id) {
    for (auto& s : pointers_)
        if (s.id == id) return s;
    pointers_.push_back({});
    pointers_.back().id = id;
    pointers_.back().data.pointerId = id;
    return pointers_.back();
}

// Null as well when the press found no handler, or once a drag of another object has ended it.
SceneObject* EventSystem::PressedObject(int pointerId) {
    for (auto& s : pointers_)
        if (s.id == pointerId && s.pressed) return s.press.Get();
    return nullptr;
}

void EventSystem::Enter(PointerState& s, SceneObject* target) {
    SceneObject* old = s.enter.Get();
    if (old == target) return;
    // Comparing whole parent chains spares common ancestors: going from one child of a panel to
    // its sibling, the first gets an exit, the second an enter and the panel neither.
    auto oldChain = Chain(old), newChain = Chain(target);
    for (SceneObject* o : oldChain) {
        if (!Contains(newChain, o))
            SendToInterface<IPointerExitHandler>(*o, [&](IPointerExitHandler& h) { h.OnPointerExit(s.data); });
    }
    for (SceneObject* o : newChain) {
        if (!Contains(oldChain, o))
            SendToInterface<IPointerEnterHandler>(*o, [&](IPointerEnterHandler& h) { h.OnPointerEnter(s.data); });
    }
    s.enter = target ? target->Handle() : ObjectHandle{};
}

void EventSystem::Process(const PointerInput& in) {
    PointerState& s = State(in.pointerId);
    // Taken before the position is overwritten, or it would come out as zero.
    s.data.delta = in.position - s.data.position;
    s.data.position = in.position;
    SceneObject* hit = Raycast(in.position);
    switch (in.phase) {
    case PointerPhase::Down: Press(s, hit); break;
    case PointerPhase::Move: Move(s, hit); break;
    case PointerPhase::Up: Release(s, hit, false); break;
    case PointerPhase::Cancel: Release(s, hit, true); break;
    }
}

void EventSystem::Press(PointerState& s, SceneObject* hit) {
    // Ending it as cancelled sends the pointer-up but no click and no drop.
    if (s.pressed) Release(s, hit, true); // a lost release: end the old press first
    // A finger lands away from where it last was, and that jump is not movement.
    s.data.delta = glm::vec2(0.0f);
    s.data.pressPosition = s.data.position;
    s.data.dragging = false;
    s.data.eligibleForClick = true;
    s.pressed = true;
    s.dragging = false;
    Enter(s, hit);
    // The nearest object handling pointer-down becomes the pressed one. Without any, the nearest
    // click handler is remembered instead, so that Release can still match a click.
    SceneObject* press = FindHandler<IPointerDownHandler>(hit);
    if (press)
        SendToInterface<IPointerDownHandler>(*press, [&](IPointerDownHandler& h) { h.OnPointerDown(s.data); });
    else
        press = FindHandler<IPointerClickHandler>(hit);
    s.press = press ? press->Handle() : ObjectHandle{};
    // Chosen now and kept until release, so a drag goes on after the pointer leaves the object.
    SceneObject* drag = FindHandler<IDragHandler>(hit);
    s.drag = drag ? drag->Handle() : ObjectHandle{};
}

void EventSystem::Move(PointerState& s, SceneObject* hit) {
    Enter(s, hit);
    if (!s.pressed) return;
    SceneObject* drag = s.drag.Get();
    if (!drag) return;
    if (!s.dragging) {
        // Measured from the press position, so small moves add up: two of 6 pixels the same way
        // make 12 and pass the default 10.
        if (glm::length(s.data.position - s.data.pressPosition) < dragThreshold) return;
        s.dragging = s.data.dragging = true;
        SendToInterface<IBeginDragHandler>(*drag, [&](IBeginDragHandler& h) { h.OnBeginDrag(s.data); });
        // A press on something that is not what drags ends here and cannot click any more.
        SceneObject* press = s.press.Get();
        // When one object takes both, the press stays alive and a release over it can still click.
        if (press && press != drag) {
            SendToInterface<IPointerUpHandler>(*press, [&](IPointerUpHandler& h) { h.OnPointerUp(s.data); });
            s.press = {};
            s.data.eligibleForClick = false;
        }
        drag = s.drag.Get(); // a handler may have destroyed it
        if (!drag) return;
    }
    SendToInterface<IDragHandler>(*drag, [&](IDragHandler& h) { h.OnDrag(s.data); });
}

void EventSystem::Release(PointerState& s, SceneObject* hit, bool cancelled) {
    if (!s.pressed) return;
    // Cleared before any handler runs, so PressedObject already returns null inside them.
    s.pressed = false;
    if (SceneObject* press = s.press.Get()) {
        SendToInterface<IPointerUpHandler>(*press, [&](IPointerUpHandler& h) { h.OnPointerUp(s.data); });
        SceneObject* click = FindHandler<IPointerClickHandler>(hit);
        // The handler found from the release point must be the pressed object itself, so pressing
        // and releasing on different children of one button still counts. The handle is read again
        // because the pointer-up handler may have destroyed the object.
        if (!cancelled && s.data.eligibleForClick && click == s.press.Get() && click)
            SendToInterface<IPointerClickHandler>(*click, [&](IPointerClickHandler& h) { h.OnPointerClick(s.data); });
    }
    // The drop goes out before the end of the drag, so the receiver acts while the drag is still
    // marked as running.
    if (s.dragging && !cancelled) {
        if (SceneObject* drop = FindHandler<IDropHandler>(hit))
            SendToInterface<IDropHandler>(*drop, [&](IDropHandler& h) { h.OnDrop(s.data); });
    }
    if (s.dragging) {
        if (SceneObject* drag = s.drag.Get())
            SendToInterface<IEndDragHandler>(*drag, [&](IEndDragHandler& h) { h.OnEndDrag(s.data); });
    }
    s.press = s.drag = {};
    s.dragging = s.data.dragging = false;
    s.data.eligibleForClick = false;
    // A finger that lifts leaves whatever it was over; the mouse stays where it hovers.
    if (s.id != kMousePointerId || cancelled) Enter(s, nullptr);
}

} // namespace Goldrift
