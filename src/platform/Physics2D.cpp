#include "platform/Physics2D.h"

#include <algorithm>
#include <cmath>

#include "platform/Engine.h"

namespace Goldrift {

bool Collider2D::OverlapsPoint(glm::vec2 world) const {
    // The shape's plane maps to the world XY plane through the first two matrix columns;
    // solve for the local point that lands on `world`.
    const glm::mat4& m = transform().LocalToWorldMatrix();
    glm::vec2 ax(m[0]), ay(m[1]);
    float det = ax.x * ay.y - ay.x * ax.y;
    // Seen (nearly) edge-on the shape covers no area; compare against the unprojected
    // area so the test does not depend on the object's size.
    float full = glm::length(glm::vec3(m[0])) * glm::length(glm::vec3(m[1]));
    if (!(std::fabs(det) > 1e-6f * full)) return false;
    glm::vec2 d = world - glm::vec2(m[3]);
    glm::vec2 local((d.x * ay.y - ay.x * d.y) / det, (ax.x * d.y - d.x * ax.y) / det);
    return ContainsLocal(local);
}

float Collider2D::Depth() const { return transform().LocalToWorldMatrix()[3].z; }

void Collider2D::OnEnable() { engine().Physics().Add(*this); }

void Collider2D::OnDisable() {
    if (physics_) physics_->Remove(*this);
}

bool BoxCollider2D::ContainsLocal(glm::vec2 local) const {
    glm::vec2 d = glm::abs(local - offset);
    glm::vec2 half = glm::abs(size) * 0.5f;
    return d.x <= half.x && d.y <= half.y;
}

bool CircleCollider2D::ContainsLocal(glm::vec2 local) const {
    glm::vec2 d = local - offset;
    return glm::dot(d, d) <= radius * radius;
}

void Physics2D::Add(Collider2D& c) {
    if (c.physics_) return;
    c.physics_ = this;
    c.index_ = colliders_.size();
    if (c.order_ == 0) c.order_ = nextOrder_++;
    colliders_.push_back(&c);
}

void Physics2D::Remove(Collider2D& c) {
    Collider2D* last = colliders_.back();
    colliders_[c.index_] = last;
    last->index_ = c.index_;
    colliders_.pop_back();
    c.physics_ = nullptr;
}

namespace {
// Topmost first: nearest the viewer, then the one created last.
bool Above(float za, uint64_t orderA, float zb, uint64_t orderB) { return za < zb || (za == zb && orderA > orderB); }
} // namespace

Collider2D* Physics2D::OverlapPoint(glm::vec2 world) const {
    Collider2D* best = nullptr;
    float bestZ = 0.0f;
    for (Collider2D* c : colliders_) {
        if (!c->OverlapsPoint(world)) continue;
        float z = c->Depth();
        if (!best || Above(z, c->order_, bestZ, best->order_)) {
            best = c;
            bestZ = z;
        }
    }
    return best;
}

size_t Physics2D::OverlapPointAll(glm::vec2 world, std::vector<Collider2D*>& out) const {
    out.clear();
    for (Collider2D* c : colliders_) {
        if (c->OverlapsPoint(world)) out.push_back(c);
    }
    std::sort(out.begin(), out.end(), [](const Collider2D* a, const Collider2D* b) {
        return Above(a->Depth(), a->order_, b->Depth(), b->order_);
    });
    return out.size();
}

std::vector<Collider2D*> Physics2D::OverlapPointAll(glm::vec2 world) const {
    std::vector<Collider2D*> out;
    OverlapPointAll(world, out);
    return out;
}

} // namespace Goldrift
