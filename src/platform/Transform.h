#pragma once
// The placement of a scene object: local position, rotation and scale relative to the
// parent object, and the world placement derived from them. World matrices are cached
// and recomputed only after a change to the object or one of its ancestors.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace Goldrift {

class SceneObject;

class Transform {
public:
    explicit Transform(SceneObject* owner) : owner_(owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    // Local placement, relative to the parent.
    glm::vec3 localPosition() const { return position_; }
    void SetLocalPosition(glm::vec3 p);
    glm::quat localRotation() const { return rotation_; }
    void SetLocalRotation(glm::quat r);
    // Euler angles in degrees, applied Z first, then X, then Y; read back in [0, 360).
    glm::vec3 localEulerAngles() const;
    void SetLocalEulerAngles(glm::vec3 degrees);
    glm::vec3 localScale() const { return scale_; }
    void SetLocalScale(glm::vec3 s);

    // World placement.
    glm::vec3 Position() const { return glm::vec3(LocalToWorldMatrix()[3]); }
    void SetPosition(glm::vec3 world);
    glm::quat Rotation() const;
    void SetRotation(glm::quat world);
    glm::vec3 EulerAngles() const;
    void SetEulerAngles(glm::vec3 degrees);
    // The world scale as far as a scale vector can express it (exact without shear).
    glm::vec3 LossyScale() const;

    const glm::mat4& LocalToWorldMatrix() const;
    glm::mat4 WorldToLocalMatrix() const { return glm::inverse(LocalToWorldMatrix()); }
    glm::vec3 TransformPoint(glm::vec3 local) const { return glm::vec3(LocalToWorldMatrix() * glm::vec4(local, 1.0f)); }
    glm::vec3 InverseTransformPoint(glm::vec3 world) const {
        return glm::vec3(WorldToLocalMatrix() * glm::vec4(world, 1.0f));
    }
    // Directions are rotated only, not scaled.
    glm::vec3 TransformDirection(glm::vec3 local) const { return Rotation() * local; }
    glm::vec3 InverseTransformDirection(glm::vec3 world) const { return glm::inverse(Rotation()) * world; }

    // Turns the object by Euler angles (degrees) about its own axes.
    void Rotate(glm::vec3 eulerDegrees);
    // Turns the object by `degrees` about `axis` given in its own space.
    void Rotate(glm::vec3 axis, float degrees);

    // The parent's transform, or nullptr for a root object.
    Transform* Parent() const;
    // Moves the object under `parent` (nullptr: to the root). With worldPositionStays the
    // world placement is kept and the local values change; otherwise the local values are
    // kept. Refused (logged) when `parent` is the object itself or one of its descendants.
    void SetParent(Transform* parent, bool worldPositionStays = true);

    SceneObject& sceneObject() const { return *owner_; }

    // Copies the local placement of another transform (used by template copies).
    void CopyLocal(const Transform& other);

private:
    friend class Engine;
    void MarkDirty();
    void Recompute() const;

    SceneObject* owner_;
    glm::vec3 position_{0.0f};
    glm::quat rotation_{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 scale_{1.0f};
    mutable glm::mat4 world_{1.0f};
    mutable glm::quat worldRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    mutable bool dirty_ = true;
};

} // namespace Goldrift
