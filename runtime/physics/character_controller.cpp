#include <algorithm>
#include <cmath>

#include "platform/engine/time.h"
#include "runtime/physics/convert.h"
#include "runtime/physics/physics_world.h"

namespace engine {

using physics::FromBt;
using physics::PhysicsWorld;
using physics::ToBt;

namespace {

// The nearest solid thing the capsule would run into, ignoring contacts it is moving away from.
struct CapsuleSweep final : btCollisionWorld::ClosestConvexResultCallback {
    const PhysicsWorld& world;
    const Collider::Handle& self;
    int mask;
    btVector3 motion;
    bool skipTerrain;
    CapsuleSweep(const PhysicsWorld& w, const Collider::Handle& s, int m, const btVector3& from, const btVector3& to,
                 bool noTerrain)
        : ClosestConvexResultCallback(from, to), world(w), self(s), mask(m), motion(to - from), skipTerrain(noTerrain) {}
    bool needsCollision(btBroadphaseProxy* p) const override {
        const auto* h = PhysicsWorld::HandleOf(static_cast<const btCollisionObject*>(p->m_clientObject));
        if (!h || h->trigger || !LayerMask::Contains(mask, h->collider->gameObject()->layer) || !world.MayTouch(self, *h))
            return false;
        return !(skipTerrain && h->desc.kind == Collider::ShapeDesc::Kind::HeightField);
    }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
        const btVector3 n = normalInWorldSpace ? r.m_hitNormalLocal
                                               : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        if (n.dot(motion.normalized()) >= -1e-4f) return m_closestHitFraction;
        return ClosestConvexResultCallback::addSingleResult(r, normalInWorldSpace);
    }
};

}  // namespace

int CharacterController::Move(Vector3 motion) {
    Transform& t = transform();
    const Vector3 start = t.position();
    PhysicsWorld* w = PhysicsWorld::Current();
    if (w) w->BuildPending();
    Collider::Handle* h = handle();
    flags_ = CollisionNone;
    if (!h || !h->object || !w || !h->shape || !h->shape->isConvex()) {
        t.SetPosition(start + motion);
        grounded_ = false;
        const float dt = Time::deltaTime();
        velocity_ = dt > 0 ? motion / dt : Vector3{};
        return flags_;
    }
    // Sweep a slightly thinner capsule so resting contacts do not stop sideways motion.
    const float r = std::max(0.01f, radius - skinWidth);
    btCapsuleShape capsule(r, std::max(0.f, std::max(height, 2 * radius) - 2 * radius));
    const Quaternion rot = t.rotation();
    const Vector3 offset = rot * Vector3::Scale(center, t.lossyScale());
    const float walkable = std::cos(slopeLimit * Mathf::Deg2Rad);

    Vector3 pos = start;
    // One leg of the move: sweep, stop short of the hit, and return the hit normal (zero when free).
    const float halfSegment = std::max(0.f, std::max(height, 2 * radius) * 0.5f - radius);
    auto leg = [&](Vector3 delta, Vector3& normal) -> float {
        normal = {};
        const float len = delta.magnitude();
        if (len < 1e-6f) return 1;
        // Straight down, terrain is found with a ray from the bottom sphere's centre: sweeping the
        // capsule over height-field triangles is by far the dearest query a walker makes.
        const bool down = delta.y < 0 && delta.x == 0 && delta.z == 0;
        btTransform from = ToBt(pos + offset, Quaternion::identity());
        btTransform to = ToBt(pos + offset + delta, Quaternion::identity());
        CapsuleSweep cb(*w, *h, collisionMask, from.getOrigin(), to.getOrigin(), down);
        w->bullet().convexSweepTest(&capsule, from, to, cb, 0);
        float reach = cb.hasHit() ? cb.m_closestHitFraction * len : len;
        Vector3 n = cb.hasHit() ? FromBt(cb.m_hitNormalWorld).normalized() : Vector3{};
        if (down) {
            const Vector3 foot = pos + offset - Vector3{0, halfSegment, 0};
            RaycastHit ground;
            if (Physics::Raycast(foot, {0, -1, 0}, ground, len + r + skinWidth, collisionMask,
                                 QueryTriggerInteraction::Ignore) &&
                ground.collider->handle() && ground.collider->handle()->desc.kind == ShapeDesc::Kind::HeightField &&
                ground.distance - r / std::max(0.5f, ground.normal.y) < reach) {
                // On a slope the sphere touches uphill of the point below its centre.
                reach = std::max(0.f, ground.distance - r / std::max(0.5f, ground.normal.y));
                n = ground.normal;
            }
        }
        if (n == Vector3{}) {
            pos += delta;
            return 1;
        }
        const float travel = std::max(0.f, reach - skinWidth);
        pos += delta * (travel / len);
        normal = n;
        return travel / len;
    };

    auto classify = [&](Vector3 n) {
        if (n.y >= walkable)
            flags_ |= CollisionBelow;
        else if (n.y <= -0.7f)
            flags_ |= CollisionAbove;
        else
            flags_ |= CollisionSides;
    };

    // On the ground, the move across is made lifted by the step height: low obstacles pass under
    // it, and gentle slopes do not stop it (one sweep instead of one per slope change). A ray up
    // keeps the lift under a low ceiling. The move up or down follows on its own, and takes back
    // the lift.
    const Vector3 across{motion.x, 0, motion.z};
    float lift = 0;
    if (grounded_ && stepOffset > 0 && across.sqrMagnitude() > 1e-10f) {
        lift = stepOffset;
        const Vector3 top = pos + offset + Vector3{0, std::max(height, 2 * radius) * 0.5f, 0};
        RaycastHit above;
        if (Physics::Raycast(top, Vector3::up(), above, stepOffset + skinWidth, collisionMask,
                             QueryTriggerInteraction::Ignore) &&
            above.collider != this)
            lift = std::max(0.f, above.distance - skinWidth);
        pos.y += lift;
    }
    Vector3 remaining = across;
    for (int i = 0; i < 3 && remaining.sqrMagnitude() > 1e-10f; ++i) {
        Vector3 n;
        const Vector3 before = pos;
        leg(remaining, n);
        if (n == Vector3{}) break;
        classify(n);
        Vector3 left = remaining - (pos - before);
        if (n.y < walkable) {
            // A wall: slide along it without climbing it.
            Vector3 flat{n.x, 0, n.z};
            flat = flat.normalized();
            left = left - flat * Vector3::Dot(left, flat);
        } else {
            left = left - n * Vector3::Dot(left, n);
        }
        left.y = 0;
        remaining = left;
    }
    const float vertical = motion.y - lift;
    if (std::abs(vertical) > 1e-7f) {
        Vector3 n;
        leg({0, vertical, 0}, n);
        if (n != Vector3{}) classify(n);
    }
    t.SetPosition(pos);
    grounded_ = (flags_ & CollisionBelow) != 0;
    const float dt = Time::deltaTime();
    velocity_ = dt > 0 ? (pos - start) / dt : Vector3{};
    return flags_;
}

}  // namespace engine
