#pragma once
// 2D point queries: box and circle colliders lie in their object's local XY plane and are
// projected onto the world XY plane through the object's full world transform, so a tile
// turned about X shrinks in height and one seen edge-on covers nothing. Only enabled
// colliders on active objects count.
#include <cstddef>
#include <vector>

#include <glm/glm.hpp>

#include "platform/Component.h"

namespace Goldrift {

class Physics2D;

class Collider2D : public Component {
public:
    glm::vec2 offset{0.0f}; // centre of the shape in the object's local space

    // Whether the projected shape covers the world point (edges included).
    bool OverlapsPoint(glm::vec2 world) const;
    // World z of the object: smaller is nearer the viewer, who looks along +z.
    float Depth() const;

    void OnEnable() override;
    void OnDisable() override;

protected:
    Collider2D() = default;
    explicit Collider2D(glm::vec2 o) : offset(o) {}
    Collider2D(const Collider2D& other) : Component(other), offset(other.offset) {}
    // Whether a point of the object's local XY plane lies inside the shape.
    virtual bool ContainsLocal(glm::vec2 local) const = 0;

private:
    friend class Physics2D;
    Physics2D* physics_ = nullptr;
    size_t index_ = 0;
    uint64_t order_ = 0; // when it joined the query list, for ties
};

// A rectangle of `size` centred on `offset`.
class BoxCollider2D final : public ComponentT<BoxCollider2D, Collider2D> {
public:
    glm::vec2 size{1.0f, 1.0f};
    BoxCollider2D() = default;
    explicit BoxCollider2D(glm::vec2 s, glm::vec2 o = {}) : size(s) { offset = o; }

protected:
    bool ContainsLocal(glm::vec2 local) const override;
};

// A circle of `radius` centred on `offset` (an ellipse under non-uniform scale).
class CircleCollider2D final : public ComponentT<CircleCollider2D, Collider2D> {
public:
    float radius = 0.5f;
    CircleCollider2D() = default;
    explicit CircleCollider2D(float r, glm::vec2 o = {}) : radius(r) { offset = o; }

protected:
    bool ContainsLocal(glm::vec2 local) const override;
};

class Physics2D {
public:
    // The topmost collider at the world point: the one nearest the viewer (smallest world z);
    // on equal z the one enabled last. nullptr when there is none.
    Collider2D* OverlapPoint(glm::vec2 world) const;
    // Every collider at the point, topmost first.
    std::vector<Collider2D*> OverlapPointAll(glm::vec2 world) const;
    // The same into `out` (cleared first); allocates nothing when `out` has room.
    size_t OverlapPointAll(glm::vec2 world, std::vector<Collider2D*>& out) const;
    // Colliders taking part in queries now.
    size_t ColliderCount() const { return colliders_.size(); }

private:
    friend class Collider2D;
    void Add(Collider2D& c);
    void Remove(Collider2D& c);
    std::vector<Collider2D*> colliders_;
    uint64_t nextOrder_ = 1;
};

} // namespace Goldrift
