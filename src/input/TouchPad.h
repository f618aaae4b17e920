#pragma once
// The touch pad: an input surface over the slot scene that follows one pointer at a time,
// finds the 2D colliders of the world under it, and sends touch messages to the objects
// owning them through ICustomMessageTarget (the pay-line buttons are such targets). One
// switch shared by every pad turns touch input off while the reels spin.
#include <functional>
#include <memory>
#include <stdexcept>
#include <type_traits>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "platform/Component.h"
#include "platform/Physics2D.h"
#include "platform/SceneObject.h"
#include "platform/input/Input.h"
#include "platform/ui/PointerEvents.h"

namespace Zorvan {

using Goldrift::Collider2D;
using Goldrift::Engine;
using Goldrift::SceneObject;
using Goldrift::TouchPhase;

class TouchPadEventArgs;

// A touch target: receives the messages of a press that is over one of its object's colliders.
class ICustomMessageTarget {
public:
    virtual ~ICustomMessageTarget() = default;
    virtual void PointerDown(TouchPadEventArgs& tpea) = 0;
    virtual void DragBegin(TouchPadEventArgs& tpea) = 0;
    virtual void DragEnter(TouchPadEventArgs& tpea) = 0;
    virtual void DragExit(TouchPadEventArgs& tpea) = 0;
    virtual void DragDrop(TouchPadEventArgs& tpea) = 0;
    virtual void PointerUp(TouchPadEventArgs& tpea) = 0;
    virtual void Drag(TouchPadEventArgs& tpea) = 0;
    // An icon a dragged target can show, or null.
    virtual SceneObject* GetDataIcon() = 0;
    // The target's own scene object.
    virtual SceneObject* GetSceneObject() = 0;
};

// Targets and colliders found under a press are held weakly: null once they are gone.
using TargetRef = Goldrift::Handle<ICustomMessageTarget>;
using ColliderRef = Goldrift::Handle<Collider2D>;

// What the pad knows about the press it follows; targets receive this same object with
// every message of the press.
class TouchPadEventArgs {
public:
    // `engine` gives the main camera and the point queries; null finds nothing.
    explicit TouchPadEventArgs(Engine* engine = nullptr) : engine_(engine) {}

    TargetRef firstSelected;
    std::vector<ColliderRef> hits;

    glm::vec2 PriorAxe() const { return priorityAxe; }
    glm::vec2 DragDirection() const { return touchDeltaPosRaw; }
    glm::vec2 LastDragDirection() const { return lastDragDir; }
    glm::vec3 WorldPos() const { return wPos; }
    glm::vec2 TouchPos() const { return touchPos; }

    void SetTouch(glm::vec2 position, glm::vec2 deltaPosition, TouchPhase touchPhase);
    void SetTouch(const Goldrift::Touch& touch) { SetTouch(touch.position, touch.deltaPosition, touch.phase); }
    SceneObject* GetIconDrag() const;
    // (1, 0) when |x| > |y|, else (0, 1).
    static glm::vec2 GetPriorityOneDirAbs(glm::vec2 sourceDir);

private:
    Engine* engine_;
    glm::vec2 touchDeltaPosRaw{0};
    glm::vec2 priorityAxe{0};
    glm::vec2 lastDragDir{0};
    glm::vec3 wPos{0};
    glm::vec2 touchPos{0};
};

// Shared by every pad of one engine: a press is being followed; pads accept events.
struct TouchPadState {
    bool touched = false;
    bool isActive = true;
};

class TouchPad final : public Goldrift::ComponentT<TouchPad>,
                       public Goldrift::IPointerDownHandler,
                       public Goldrift::IBeginDragHandler,
                       public Goldrift::IDragHandler,
                       public Goldrift::IPointerUpHandler,
                       public Goldrift::IPointerExitHandler,
                       public Goldrift::IDropHandler {
public:
    // Told of a press the pad takes while touch input is off (the reels turn), with the
    // colliders under it; may be empty.
    std::function<void(const TouchPadEventArgs&)> pressWhileOff;

    std::vector<ColliderRef> hitList;
    std::vector<ColliderRef> newHitList;
    std::shared_ptr<TouchPadEventArgs> tpea;
    int pointerID = 0;
    glm::vec2 screenTouchPos{0}, oldPosition{0};

    // Whether a pad of `engine` follows a press; whether `engine`'s pads accept events.
    static bool IsTouched(const Engine& engine);
    static void SetTouchActivity(Engine& engine, bool activity);
    glm::vec3 GetWorldTouchPos() const;

    void Start() override;
    void OnPointerDown(Goldrift::PointerEventData& e) override;
    void OnBeginDrag(Goldrift::PointerEventData& e) override;
    void OnDrag(Goldrift::PointerEventData& e) override;
    void OnPointerUp(Goldrift::PointerEventData& e) override;
    void OnPointerExit(Goldrift::PointerEventData& e) override;
    void OnDrop(Goldrift::PointerEventData& e) override;

private:
    bool MovementUpdate(const Goldrift::PointerEventData& e, TouchPhase phase);
    void Release(const Goldrift::PointerEventData& e);
    // Sends a message to every target on the collider's object, skipping gone colliders.
    void Deliver(const ColliderRef& collider, void (ICustomMessageTarget::*message)(TouchPadEventArgs&));
};

class TouchManager final : public Goldrift::ComponentT<TouchManager> {
public:
    static bool IsTouched(const Engine& engine) { return TouchPad::IsTouched(engine); }
    static void SetTouchActivity(Engine& engine, bool activity) { TouchPad::SetTouchActivity(engine, activity); }
    // True exactly when the platform reports a handheld device.
    static bool IsMobileDevice(const Engine& engine);
};

// A target that hands each message to an optional callback.
class CustomMessageTarget final : public Goldrift::ComponentT<CustomMessageTarget>, public ICustomMessageTarget {
public:
    using Callback = std::function<void(TouchPadEventArgs&)>;
    Callback PointerDownDel, DragBeginDel, DragEnterDel, DragExitDel, DragDropDel, PointerUpDel, DragDel;
    Goldrift::ObjectHandle dataIcon;

    void PointerDown(TouchPadEventArgs& t) override {
        if (PointerDownDel) PointerDownDel(t);
    }
    void DragBegin(TouchPadEventArgs& t) override {
        if (DragBeginDel) DragBeginDel(t);
    }
    void DragEnter(TouchPadEventArgs& t) override {
        if (DragEnterDel) DragEnterDel(t);
    }
    void DragExit(TouchPadEventArgs& t) override {
        if (DragExitDel) DragExitDel(t);
    }
    void DragDrop(TouchPadEventArgs& t) override {
        if (DragDropDel) DragDropDel(t);
    }
    void PointerUp(TouchPadEventArgs& t) override {
        if (PointerUpDel) PointerUpDel(t);
    }
    void Drag(TouchPadEventArgs& t) override {
        if (DragDel) DragDel(t);
    }
    SceneObject* GetDataIcon() override { return dataIcon.Get(); }
    SceneObject* GetSceneObject() override { return &sceneObject(); }
};

// Lookups of the components of an object that implement an interface T (an abstract
// class that is not itself a component).
class SceneObjectExtensions {
public:
    template <class T> static std::vector<T*> GetInterfaces(SceneObject& object) {
        std::vector<T*> out;
        if constexpr (!IsInterface<T>()) {
            throw std::invalid_argument("Specified type is not an interface!");
        } else {
            for (Goldrift::Component* c : object.GetComponents<Goldrift::Component>()) {
                if (T* t = dynamic_cast<T*>(c)) out.push_back(t);
            }
        }
        return out;
    }
    template <class T> static T* GetInterface(SceneObject& object) {
        auto all = GetInterfaces<T>(object);
        return all.empty() ? nullptr : all.front();
    }
    template <class T> static std::vector<T*> GetInterfacesInChildren(SceneObject& object) {
        std::vector<T*> out;
        if constexpr (!IsInterface<T>()) {
            throw std::invalid_argument("Specified type is not an interface!");
        } else {
            Collect<T>(object, out);
        }
        return out;
    }
    template <class T> static T* GetInterfaceInChildren(SceneObject& object) {
        auto all = GetInterfacesInChildren<T>(object);
        return all.empty() ? nullptr : all.front();
    }

private:
    template <class T> static constexpr bool IsInterface() {
        if constexpr (std::is_class_v<T>)
            return std::is_abstract_v<T> && !std::is_base_of_v<Goldrift::Component, T>;
        else
            return false;
    }
    template <class T> static void Collect(SceneObject& o, std::vector<T*>& out) {
        if (!o.ActiveInHierarchy()) return;
        for (Goldrift::Component* c : o.GetComponents<Goldrift::Component>()) {
            if (T* t = dynamic_cast<T*>(c)) out.push_back(t);
        }
        for (SceneObject* child : o.Children()) Collect<T>(*child, out);
    }
};

} // namespace Zorvan
