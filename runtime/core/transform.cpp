/*
 * Computes world position, rotation and scale on demand by recursing up the parent chain; nothing
 * is cached, so a change to a parent shows in the next read of its descendants. Setters go the
 * other way: they bring the world value into the parent's space and store only the local one.
 */
#include "platform/engine/object.h"

namespace engine {

Transform* Transform::parent() const {
    GameObject* p = owner_->parent();
    return p ? &p->transform() : nullptr;
}

Quaternion Transform::rotation() const {
    const Transform* p = parent();
    return p ? p->rotation() * localRotation : localRotation;
}

void Transform::SetRotation(Quaternion world) {
    const Transform* p = parent();
    // Solves parent * local = world for local; normalizing keeps rounding from building up over
    // repeated sets.
    localRotation = p ? (Quaternion::Inverse(p->rotation()) * world).normalized() : world;
}

Vector3 Transform::lossyScale() const {
    const Transform* p = parent();
    // Multiplies axis by axis and ignores rotation, so it is only approximate when a rotated child
    // sits under an unevenly scaled parent.
    return p ? Vector3::Scale(p->lossyScale(), localScale) : localScale;
}

Vector3 Transform::TransformPoint(Vector3 local) const {
    const Vector3 inParent = localPosition + localRotation * Vector3::Scale(localScale, local);
    const Transform* p = parent();
    return p ? p->TransformPoint(inParent) : inParent;
}

Vector3 Transform::InverseTransformPoint(Vector3 world) const {
    const Transform* p = parent();
    const Vector3 inParent = p ? p->InverseTransformPoint(world) : world;
    const Vector3 v = Quaternion::Inverse(localRotation) * (inParent - localPosition);
    // A zero scale has flattened that axis, so 0 is returned instead of dividing by it.
    return {localScale.x != 0 ? v.x / localScale.x : 0, localScale.y != 0 ? v.y / localScale.y : 0,
            localScale.z != 0 ? v.z / localScale.z : 0};
}

Vector3 Transform::position() const {
    const Transform* p = parent();
    return p ? p->TransformPoint(localPosition) : localPosition;
}

void Transform::SetPosition(Vector3 world) {
    const Transform* p = parent();
    localPosition = p ? p->InverseTransformPoint(world) : world;
}

void Transform::Translate(Vector3 delta, bool inWorldSpace) {
    SetPosition(position() + (inWorldSpace ? delta : rotation() * delta));
}

void Transform::Rotate(Vector3 e, bool inWorldSpace) {
    const Quaternion r = Quaternion::Euler(e);
    if (inWorldSpace)
        SetRotation(r * rotation());
    else
        localRotation = (localRotation * r).normalized();
}

void Transform::LookAt(Vector3 target, Vector3 worldUp) {
    const Vector3 d = target - position();
    // A target at the object's own position gives no direction, so the rotation stays.
    if (d.sqrMagnitude() > 1e-12f) SetRotation(Quaternion::LookRotation(d, worldUp));
}

}  // namespace engine
