#pragma once
// Pointer events of the user-interface layer and the interfaces that receive them. A
// component receives an event by implementing its interface; the event system sends it to
// every active, enabled component of the chosen object that does.
#include <glm/vec2.hpp>

#include "platform/Engine.h"

namespace Goldrift {

struct PointerEventData {
    int pointerId = 0;     // -1 the mouse, 0.. the fingers
    glm::vec2 position{0}; // screen pixels, bottom-left origin
    glm::vec2 delta{0};    // movement since the previous event of this pointer
    glm::vec2 pressPosition{0};
    bool dragging = false;
    bool eligibleForClick = false;
};

struct IPointerDownHandler {
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(PointerEventData& e) = 0;
};
struct IPointerUpHandler {
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(PointerEventData& e) = 0;
};
struct IPointerClickHandler {
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(PointerEventData& e) = 0;
};
struct IPointerEnterHandler {
    virtual ~IPointerEnterHandler() = default;
    virtual void OnPointerEnter(PointerEventData& e) = 0;
};
struct IPointerExitHandler {
    virtual ~IPointerExitHandler() = default;
    virtual void OnPointerExit(PointerEventData& e) = 0;
};
struct IBeginDragHandler {
    virtual ~IBeginDragHandler() = default;
    virtual void OnBeginDrag(PointerEventData& e) = 0;
};
struct IDragHandler {
    virtual ~IDragHandler() = default;
    virtual void OnDrag(PointerEventData& e) = 0;
};
struct IEndDragHandler {
    virtual ~IEndDragHandler() = default;
    virtual void OnEndDrag(PointerEventData& e) = 0;
};
struct IDropHandler {
    virtual ~IDropHandler() = default;
    virtual void OnDrop(PointerEventData& e) = 0;
};

// Calls `fn(I&)` on every active, enabled component of `object` that implements I, in
// component order. Returns how many received it.
template <class I, class Fn> int SendToInterface(SceneObject& object, Fn&& fn) {
    if (!object.ActiveInHierarchy()) return 0;
    int n = 0;
    for (const auto& c : object.Components()) {
        if (!c->Enabled()) continue;
        if (I* target = dynamic_cast<I*>(c.get())) {
            fn(*target);
            ++n;
        }
    }
    return n;
}

// Whether `object` has an active, enabled component implementing I.
template <class I> bool HasInterface(SceneObject& object) {
    for (const auto& c : object.Components()) {
        if (c->Enabled() && dynamic_cast<I*>(c.get())) return true;
    }
    return false;
}

// The nearest of `object` and its ancestors that has a component implementing I, or null.
template <class I> SceneObject* FindHandler(SceneObject* object) {
    for (SceneObject* o = object; o; o = o->Parent()) {
        if (o->ActiveInHierarchy() && HasInterface<I>(*o)) return o;
    }
    return nullptr;
}

} // namespace Goldrift
