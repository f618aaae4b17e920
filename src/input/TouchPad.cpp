/*
 * Turns pointer events into messages for the targets under the pointer. OnPointerDown claims the
 * engine-wide touched flag and creates the event arguments that the whole press shares. Each later
 * event must pass MovementUpdate, which refreshes those arguments and their hits, before hitList,
 * the colliders held so far, is compared with or replaced by the new ones. Release frees the flag
 * for the next press.
 */
#include "input/TouchPad.h"

#include <algorithm>
#include <cmath>

#include "platform/Device.h"
#include "platform/Engine.h"
#include "platform/Services.h"
#include "platform/render/Camera.h"

namespace Zorvan {

using Goldrift::PointerEventData;

// Hits are rebuilt on each call and stay empty without a main camera, while wPos then keeps its
// last value. The last drag direction and the main axis change only on Moved, so a target can
// still read them at release, when the raw delta may be zero.
void TouchPadEventArgs::SetTouch(glm::vec2 position, glm::vec2 deltaPosition, TouchPhase touchPhase) {
    touchPos = position;
    hits.clear();
    Goldrift::Camera* cam = engine_ ? Goldrift::Camera::Main(*engine_) : nullptr;
    if (cam) {
        wPos = cam->ScreenToWorldPoint(glm::vec3(position, 0.0f));
        for (Collider2D* c : engine_->Physics().OverlapPointAll(glm::vec2(wPos))) hits.emplace_back(c);
    }
    touchDeltaPosRaw = deltaPosition;
    if (touchPhase == TouchPhase::Moved) {
        lastDragDir = deltaPosition;
        priorityAxe = GetPriorityOneDirAbs(deltaPosition);
    }
}

SceneObject* TouchPadEventArgs::GetIconDrag() const {
    ICustomMessageTarget* t = firstSelected.Get();
    return t ? t->GetDataIcon() : nullptr;
}

// Sign is ignored and a tie counts as vertical: (-5, 2) gives (1, 0), and (3, 3) gives (0, 1).
glm::vec2 TouchPadEventArgs::GetPriorityOneDirAbs(glm::vec2 d) {
    return std::abs(d.x) > std::abs(d.y) ? glm::vec2(1, 0) : glm::vec2(0, 1);
}

// Converts the last followed position, so between presses it still answers for the previous one.
// Without a main camera it gives the origin.
glm::vec3 TouchPad::GetWorldTouchPos() const {
    Goldrift::Camera* cam = Goldrift::Camera::Main(engine());
    return cam ? cam->ScreenToWorldPoint(glm::vec3(screenTouchPos, 0.0f)) : glm::vec3(0.0f);
}

void TouchPad::Start() {
    hitList.clear();
    newHitList.clear();
}

void TouchPad::Deliver(const ColliderRef& collider, void (ICustomMessageTarget::*message)(TouchPadEventArgs&)) {
    Collider2D* c = collider.Get();
    if (!c || !tpea) return;
    Goldrift::SendToInterface<ICustomMessageTarget>(c->sceneObject(),
                                                    [&](ICustomMessageTarget& t) { (t.*message)(*tpea); });
}

// Uses a lookup that may find no state, which counts as not touched.
bool TouchPad::IsTouched(const Engine& engine) {
    const TouchPadState* state = engine.FindExtension<TouchPadState>();
    return state && state->touched;
}

void TouchPad::SetTouchActivity(Engine& engine, bool activity) {
    engine.Extension<TouchPadState>().isActive = activity;
}

void TouchPad::OnPointerDown(PointerEventData& e) {
    TouchPadState& state = engine().Extension<TouchPadState>();
    if (!state.isActive && !state.touched && pressWhileOff) {
        // A separate argument object keeps this report apart from the press state: no flag is set
        // and no target gets a message.
        TouchPadEventArgs press(&engine());
        press.SetTouch(e.position, glm::vec2(0.0f), TouchPhase::Began);
        pressWhileOff(press);
    }
    if (!state.isActive || state.touched) return; // one press at a time, across the engine's pads
    state.touched = true;
    tpea = std::make_shared<TouchPadEventArgs>(&engine());
    screenTouchPos = oldPosition = e.position;
    pointerID = e.pointerId;
    tpea->SetTouch(screenTouchPos, glm::vec2(0.0f), TouchPhase::Began);
    // Copied because the next SetTouch clears tpea->hits, while the drag handlers need the earlier
    // colliders to compare with.
    hitList = tpea->hits;
    for (const ColliderRef& c : hitList) {
        Deliver(c, &ICustomMessageTarget::PointerDown);
        // The first hit whose object has a target becomes firstSelected for the whole press. It is
        // set after PointerDown is delivered, so that target does not yet find itself there during
        // its own PointerDown.
        if (!tpea->firstSelected) {
            if (Collider2D* col = c.Get())
                tpea->firstSelected = SceneObjectExtensions::GetInterface<ICustomMessageTarget>(col->sceneObject());
        }
    }
}

bool TouchPad::MovementUpdate(const PointerEventData& e, TouchPhase phase) {
    // Only the followed press moves; a pointer that was never followed (or a press that has
    // already ended) sends nothing.
    const TouchPadState& state = engine().Extension<TouchPadState>();
    if (!state.isActive || !state.touched || !tpea || e.pointerId != pointerID) return false;
    screenTouchPos = e.position;
    // The delta runs from the last accepted event: from (100, 50) to (110, 50) it is (10, 0).
    // oldPosition must therefore be updated after this call.
    tpea->SetTouch(screenTouchPos, screenTouchPos - oldPosition, phase);
    oldPosition = screenTouchPos;
    return true;
}

void TouchPad::OnBeginDrag(PointerEventData& e) {
    if (!MovementUpdate(e, TouchPhase::Moved)) return;
    newHitList = tpea->hits;
    // DragBegin goes to the colliders held since the press, not to those now under the pointer;
    // the latter become the base for the next OnDrag.
    for (const ColliderRef& c : hitList) Deliver(c, &ICustomMessageTarget::DragBegin);
    hitList = newHitList;
}

void TouchPad::OnDrag(PointerEventData& e) {
    if (!MovementUpdate(e, TouchPhase::Moved)) return;
    newHitList = tpea->hits;
    auto in = [](const std::vector<ColliderRef>& list, const ColliderRef& c) {
        return std::find(list.begin(), list.end(), c) != list.end();
    };
    // Compares the old and new hits: going from A, B to B, C sends DragExit to A, Drag to B and
    // then DragEnter to C.
    for (const ColliderRef& c : hitList)
        Deliver(c, in(newHitList, c) ? &ICustomMessageTarget::Drag : &ICustomMessageTarget::DragExit);
    for (const ColliderRef& c : newHitList) {
        if (!in(hitList, c)) Deliver(c, &ICustomMessageTarget::DragEnter);
    }
    hitList = newHitList;
}

// Ends the press once: pointer up and pointer exit both come here, and the second finds the flag
// cleared and stops in MovementUpdate. The flag must be cleared after that check, which needs it
// set, and before the messages, so targets already see the pad as free.
void TouchPad::Release(const PointerEventData& e) {
    if (!MovementUpdate(e, TouchPhase::Ended)) return;
    engine().Extension<TouchPadState>().touched = false;
    std::vector<ColliderRef> tracked;
    tracked.swap(hitList);
    for (const ColliderRef& c : tracked) Deliver(c, &ICustomMessageTarget::PointerUp);
    newHitList = tpea->hits;
    // DragDrop goes only to what lies under the release point, not to colliders the pointer has
    // left.
    for (const ColliderRef& c : newHitList) {
        Deliver(c, &ICustomMessageTarget::PointerUp);
        Deliver(c, &ICustomMessageTarget::DragDrop);
    }
    newHitList.clear();
}

void TouchPad::OnPointerUp(PointerEventData& e) { Release(e); }
void TouchPad::OnPointerExit(PointerEventData& e) { Release(e); }
// Left empty because Release already sends DragDrop to the targets.
void TouchPad::OnDrop(PointerEventData&) {}

bool TouchManager::IsMobileDevice(const Engine& engine) {
    Goldrift::IDevice* d = Goldrift::Services(engine).device;
    return d && d->Type() == Goldrift::DeviceType::Handheld;
}

} // namespace Zorvan
