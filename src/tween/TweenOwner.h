#pragma once
// The scene object a tween belongs to, as a weak handle: an object handle, an object
// pointer or reference; or only the engine whose host runs a tween of no object; or
// nothing ({} or nullptr).
#include "platform/Handle.h"
#include "platform/SceneObject.h"

namespace Zorvan {

struct TweenOwner {
    TweenOwner() = default;
    TweenOwner(std::nullptr_t) {}
    TweenOwner(Goldrift::ObjectHandle h) : handle(h) {}
    TweenOwner(Goldrift::SceneObject* object) : handle(object) {}
    TweenOwner(Goldrift::SceneObject& object) : handle(&object) {}
    TweenOwner(Goldrift::Engine& engine) : engine(&engine) {}

    // True when an object was named, whether or not it still exists.
    bool Named() const { return !(handle == Goldrift::ObjectHandle{}); }

    Goldrift::ObjectHandle handle;
    Goldrift::Engine* engine = nullptr; // for a tween of no object
};

} // namespace Zorvan
