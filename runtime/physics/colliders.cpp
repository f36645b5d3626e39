/*
 * Registers colliders with the physics world as they are enabled and disabled, answers queries
 * about a single collider, and describes shapes for the world to build. Shape() is a snapshot of
 * the component's fields; the world asks for it again on later syncs and rebuilds the simulation
 * object when the description differs, so a field that affects geometry has to reach the
 * ShapeDesc. bounds() and Raycast() read the built object, which is why they ask for pending
 * builds first.
 */
#include <algorithm>
#include <cmath>

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include "runtime/physics/convert.h"
#include "runtime/physics/physics_world.h"

namespace engine {

using physics::PhysicsWorld;

void Collider::OnEnable() { PhysicsWorld::Get().Add(*this); }

void Collider::OnDisable() {
    // Current() rather than Get(), so that disabling a collider during shutdown does not create a
    // new world.
    if (PhysicsWorld* w = PhysicsWorld::Current()) w->Remove(*this);
}

Collider::~Collider() {
    // Passing false drops the contact records without running exit hooks, which must not be handed
    // a collider whose derived part is already gone.
    if (handle_)
        if (PhysicsWorld* w = PhysicsWorld::Current()) w->Remove(*this, false);
}

// A disabled body does not end the search; the walk goes on to the next ancestor.
Rigidbody* Collider::attachedRigidbody() const {
    for (GameObject* o = gameObject(); o; o = o->parent())
        if (auto* rb = o->GetComponent<Rigidbody>(); rb && rb->enabled()) return rb;
    return nullptr;
}

Bounds Collider::bounds() const {
    if (PhysicsWorld* w = PhysicsWorld::Current()) w->BuildPending();
    if (handle_ && handle_->object) {
        btVector3 lo, hi;
        handle_->object->getCollisionShape()->getAabb(handle_->object->getWorldTransform(), lo, hi);
        const Vector3 a = physics::FromBt(lo), b = physics::FromBt(hi);
        // The result is a centre and half extents: corners at 1 and 5 on an axis give 3 and 2.
        // Without a built object the box has no size and sits at the transform.
        return {(a + b) * 0.5f, (b - a) * 0.5f};
    }
    return {transform().position(), {}};
}

bool Collider::Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance) const {
    if (PhysicsWorld* w = PhysicsWorld::Current()) w->BuildPending();
    if (!handle_ || !handle_->object || direction.sqrMagnitude() < 1e-12f) return false;
    const Vector3 dir = direction.normalized();
    // The cap keeps the end point finite when maxDistance is infinite; the hit fraction is scaled
    // by this same reach, so 0.25 of 40 is a distance of 10.
    const float reach = std::min(maxDistance, 1e5f);
    const btVector3 from = physics::ToBt(origin), to = physics::ToBt(origin + dir * reach);
    btCollisionWorld::ClosestRayResultCallback cb(from, to);
    cb.m_flags |= btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
    btTransform rayFrom, rayTo;
    rayFrom.setIdentity();
    rayFrom.setOrigin(from);
    rayTo.setIdentity();
    rayTo.setOrigin(to);
    const btCollisionObject* o = handle_->object.get();
    btCollisionWorld::rayTestSingle(rayFrom, rayTo, const_cast<btCollisionObject*>(o), o->getCollisionShape(),
                                    o->getWorldTransform(), cb);
    if (!cb.hasHit()) return false;
    hit.collider = const_cast<Collider*>(this);
    hit.point = physics::FromBt(cb.m_hitPointWorld);
    hit.normal = physics::FromBt(cb.m_hitNormalWorld).normalized();
    hit.distance = cb.m_closestHitFraction * reach;
    return true;
}

Collider::ShapeDesc BoxCollider::Shape() const {
    ShapeDesc d;
    d.kind = ShapeDesc::Kind::Box;
    d.center = center;
    d.size = size;
    return d;
}

Collider::ShapeDesc SphereCollider::Shape() const {
    ShapeDesc d;
    d.kind = ShapeDesc::Kind::Sphere;
    d.center = center;
    d.size = {radius, radius, radius};
    return d;
}

Collider::ShapeDesc CapsuleCollider::Shape() const {
    ShapeDesc d;
    d.kind = ShapeDesc::Kind::Capsule;
    d.center = center;
    d.size = {radius, height, radius};
    d.direction = direction;
    return d;
}

Collider::ShapeDesc MeshCollider::Shape() const {
    ShapeDesc d;
    d.kind = ShapeDesc::Kind::Mesh;
    d.mesh = sharedMesh;
    d.convex = convex;
    d.version = sharedMesh ? sharedMesh->version : 0;
    return d;
}

Collider::ShapeDesc HeightFieldCollider::Shape() const {
    ShapeDesc d;
    d.kind = ShapeDesc::Kind::HeightField;
    d.size = size;
    // Sample counts and the array length are mixed in, so resizing is noticed by itself. Editing a
    // height in place changes none of them, so version_ must change for the new surface to be
    // built.
    d.version = version_ * 1000003ull + static_cast<uint64_t>(samplesX) * 7919ull + static_cast<uint64_t>(samplesZ) +
                heights.size();
    return d;
}

float HeightFieldCollider::SampleHeight(Vector3 worldPosition) const {
    if (samplesX < 2 || samplesZ < 2 || heights.size() != static_cast<size_t>(samplesX) * static_cast<size_t>(samplesZ))
        return transform().position().y;
    const Vector3 local = transform().InverseTransformPoint(worldPosition);
    const float fx = std::clamp(local.x / size.x, 0.f, 1.f) * static_cast<float>(samplesX - 1);
    const float fz = std::clamp(local.z / size.z, 0.f, 1.f) * static_cast<float>(samplesZ - 1);
    // The cell index stops two short of the count so that the x0 + 1 neighbour exists. With 5
    // samples the far edge gives fx = 4, x0 = 3 and tx = 1, which is exactly the last sample.
    const int x0 = std::min(static_cast<int>(fx), samplesX - 2), z0 = std::min(static_cast<int>(fz), samplesZ - 2);
    const float tx = fx - static_cast<float>(x0), tz = fz - static_cast<float>(z0);
    auto at = [&](int x, int z) { return heights[static_cast<size_t>(z) * static_cast<size_t>(samplesX) + static_cast<size_t>(x)]; };
    const float h0 = at(x0, z0) + (at(x0 + 1, z0) - at(x0, z0)) * tx;
    const float h1 = at(x0, z0 + 1) + (at(x0 + 1, z0 + 1) - at(x0, z0 + 1)) * tx;
    return transform().TransformPoint({local.x, h0 + (h1 - h0) * tz, local.z}).y;
}

Collider::ShapeDesc CharacterController::Shape() const {
    ShapeDesc d;
    d.kind = ShapeDesc::Kind::Capsule;
    d.center = center;
    // The height is never less than the two end spheres: radius 0.5 with height 0.6 gives 1.
    d.size = {radius, std::max(height, 2 * radius), radius};
    d.direction = 1;
    return d;
}

GameObject* Collision::gameObject() const { return collider ? collider->gameObject() : nullptr; }
Transform* Collision::transform() const { return collider ? &collider->transform() : nullptr; }

}  // namespace engine
