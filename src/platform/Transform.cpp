/*
 * Keeps an object's placement as local values and derives its world matrix and rotation on demand.
 * Setters store a local value and mark the object and its descendants dirty; world getters
 * recompute when dirty, which first brings the parent chain up to date. World setters convert into
 * the parent's space and then use the local setters, so they mark as well. Rotation is held as a
 * quaternion only, so Euler angles may read back as other numbers for the same turn.
 */
#include "platform/Transform.h"

#define GLM_ENABLE_EXPERIMENTAL
#include <cmath>
#include <glm/gtx/euler_angles.hpp>

#include "platform/Engine.h"

namespace Goldrift {
namespace {

// Rotation from Euler degrees: Z first, then X, then Y (about the parent's axes).
glm::quat FromEuler(glm::vec3 degrees) {
    glm::vec3 r = glm::radians(degrees);
    return glm::angleAxis(r.y, glm::vec3(0, 1, 0)) * glm::angleAxis(r.x, glm::vec3(1, 0, 0)) *
           glm::angleAxis(r.z, glm::vec3(0, 0, 1));
}

float WrapDegrees(float deg) {
    float w = std::fmod(deg, 360.0f);
    // fmod keeps the sign of its input, so -30 is still -30 here and becomes 330.
    if (w < 0.0f) w += 360.0f;
    // Rounding leaves -0.00001 as 359.99999; read it as the 0 it stands for.
    if (w > 360.0f - 1e-4f) w = 0.0f;
    return w;
}

glm::vec3 ToEuler(glm::quat q) {
    float y, x, z;
    // The Y, X, Z extraction has to match the product in FromEuler, and it hands the angles out in
    // that order too.
    glm::extractEulerAngleYXZ(glm::mat4_cast(q), y, x, z);
    glm::vec3 d = glm::degrees(glm::vec3(x, y, z));
    return {WrapDegrees(d.x), WrapDegrees(d.y), WrapDegrees(d.z)};
}

} // namespace

void Transform::SetLocalPosition(glm::vec3 p) {
    position_ = p;
    MarkDirty();
}

void Transform::SetLocalRotation(glm::quat r) {
    rotation_ = glm::normalize(r);
    MarkDirty();
}

glm::vec3 Transform::localEulerAngles() const { return ToEuler(rotation_); }

void Transform::SetLocalEulerAngles(glm::vec3 degrees) { SetLocalRotation(FromEuler(degrees)); }

void Transform::SetLocalScale(glm::vec3 s) {
    scale_ = s;
    MarkDirty();
}

void Transform::SetPosition(glm::vec3 world) {
    const Transform* p = Parent();
    SetLocalPosition(p ? glm::vec3(glm::inverse(p->LocalToWorldMatrix()) * glm::vec4(world, 1.0f)) : world);
}

glm::quat Transform::Rotation() const {
    if (dirty_) Recompute();
    return worldRotation_;
}

void Transform::SetRotation(glm::quat world) {
    const Transform* p = Parent();
    // World rotation is parent times local, so the parent's inverse goes on the left.
    SetLocalRotation(p ? glm::inverse(p->Rotation()) * world : world);
}

glm::vec3 Transform::EulerAngles() const { return ToEuler(Rotation()); }

void Transform::SetEulerAngles(glm::vec3 degrees) { SetRotation(FromEuler(degrees)); }

glm::vec3 Transform::LossyScale() const {
    // Taking the world rotation off the matrix leaves the scale on the diagonal; shear would land
    // in the other cells, which are dropped.
    glm::mat3 s = glm::mat3_cast(glm::inverse(Rotation())) * glm::mat3(LocalToWorldMatrix());
    return {s[0][0], s[1][1], s[2][2]};
}

const glm::mat4& Transform::LocalToWorldMatrix() const {
    if (dirty_) Recompute();
    return world_;
}

// Multiplying on the right turns about the object's own axes; on the left it would be the
// parent's.
void Transform::Rotate(glm::vec3 eulerDegrees) { SetLocalRotation(rotation_ * FromEuler(eulerDegrees)); }

void Transform::Rotate(glm::vec3 axis, float degrees) {
    // A zero axis has no direction to normalize.
    if (glm::dot(axis, axis) == 0.0f) return;
    SetLocalRotation(rotation_ * glm::angleAxis(glm::radians(degrees), glm::normalize(axis)));
}

Transform* Transform::Parent() const { return owner_->parent_ ? &owner_->parent_->transform_ : nullptr; }

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    owner_->engine_->Reparent(*owner_, parent ? parent->owner_ : nullptr, worldPositionStays);
}

void Transform::CopyLocal(const Transform& other) {
    position_ = other.position_;
    rotation_ = other.rotation_;
    scale_ = other.scale_;
    MarkDirty();
}

// A dirty transform's descendants are all dirty too (a child is only recomputed through
// its parent), so the walk can stop at the first one already marked.
void Transform::MarkDirty() {
    if (dirty_) return;
    dirty_ = true;
    for (SceneObject* child : owner_->children_) child->transform_.MarkDirty();
}

void Transform::Recompute() const {
    glm::mat3 r = glm::mat3_cast(rotation_);
    // Scaling the rotation's columns applies the scale first, then the turn, then the move.
    glm::mat4 local(glm::vec4(r[0] * scale_.x, 0.0f), glm::vec4(r[1] * scale_.y, 0.0f),
                    glm::vec4(r[2] * scale_.z, 0.0f), glm::vec4(position_, 1.0f));
    if (const Transform* p = Parent()) {
        world_ = p->LocalToWorldMatrix() * local;
        worldRotation_ = p->worldRotation_ * rotation_; // the parent is up to date now
    } else {
        world_ = local;
        worldRotation_ = rotation_;
    }
    dirty_ = false;
}

} // namespace Goldrift
