#pragma once
// The scene object a tween belongs to (stand-in until the scene model is merged).
#include <glm/vec3.hpp>
namespace Zorvan {
struct TweenOwner {
    const void* key = nullptr;
    explicit operator bool() const { return key != nullptr; }
    bool operator==(const TweenOwner&) const = default;
};
inline bool OwnerAlive(const TweenOwner& o) { return static_cast<bool>(o); }
inline void SetOwnerWorldPosition(const TweenOwner&, glm::vec3) {}
} // namespace Zorvan
