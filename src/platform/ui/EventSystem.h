#pragma once
// The user-interface event system: turns the game's pointer input into pointer events on
// scene objects. A press goes to the topmost graphic under the pointer that catches the
// pointer (or, when no graphic does, the world collider under it), and from there up to
// the nearest object that handles it. It follows each pointer id on its own: enter and
// exit as the pointer crosses objects, drag start after a few pixels of movement, drag,
// release, click when released over the pressed object, drop, drag end.
#include <vector>

#include <glm/vec2.hpp>

#include "platform/SceneObject.h"
#include "platform/input/Input.h"
#include "platform/ui/PointerEvents.h"

namespace Goldrift {

class Engine;

class EventSystem {
public:
    // Pixels a pressed pointer must move before a drag starts.
    float dragThreshold = 10.0f;

    explicit EventSystem(Engine& engine);
    // Handles one input event at once (between frames).
    void Process(const PointerInput& input);
    // The object under a screen point: the topmost pointer-catching graphic, else the world
    // collider there, else null.
    SceneObject* Raycast(glm::vec2 screen);
    // The object the pointer `id` is pressing, or null.
    SceneObject* PressedObject(int pointerId);

private:
    struct PointerState {
        int id = 0;
        bool pressed = false, dragging = false;
        PointerEventData data;
        ObjectHandle press, drag, enter;
    };
    PointerState& State(int id);
    void Enter(PointerState& s, SceneObject* target);
    void Press(PointerState& s, SceneObject* hit);
    void Move(PointerState& s, SceneObject* hit);
    void Release(PointerState& s, SceneObject* hit, bool cancelled);

    Engine& engine_;
    std::vector<PointerState> pointers_;
};

} // namespace Goldrift
