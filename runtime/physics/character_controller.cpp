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
    CapsuleSweep(const PhysicsWorld& w, const Collider::Handle& s, int m, const btVector3& from, const btVector3& to)
        : ClosestConvexResultCallback(from, to), world(w), self(s), mask(m), motion(to - from) {}
    bool needsCollision(btBroadphaseProxy* p) const override {
        const auto* h = PhysicsWorld::HandleOf(static_cast<const btCollisionObject*>(p->m_clientObject));
        return h && !h->trigger && LayerMask::Contains(mask, h->collider->gameObject()->layer) && world.MayTouch(self, *h);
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
    auto leg = [&](Vector3 delta, Vector3& normal) -> float {
        normal = {};
        const float len = delta.magnitude();
        if (len < 1e-6f) return 1;
        btTransform from = ToBt(pos + offset, Quaternion::identity());
        btTransform to = ToBt(pos + offset + delta, Quaternion::identity());
        CapsuleSweep cb(*w, *h, collisionMask, from.getOrigin(), to.getOrigin());
        w->bullet().convexSweepTest(&capsule, from, to, cb, 0);
        if (!cb.hasHit()) {
            pos += delta;
            return 1;
        }
        const float f = std::max(0.f, cb.m_closestHitFraction - skinWidth / len);
        pos += delta * f;
        normal = FromBt(cb.m_hitNormalWorld).normalized();
        return f;
    };

    auto classify = [&](Vector3 n) {
        if (n.y >= walkable)
            flags_ |= CollisionBelow;
        else if (n.y <= -0.7f)
            flags_ |= CollisionAbove;
        else
            flags_ |= CollisionSides;
    };

    // Across first (sliding along walls and up walkable slopes), then up or down on its own, so
    // that resting on the ground never eats the sideways motion.
    Vector3 remaining{motion.x, 0, motion.z};
    bool stepped = false;
    for (int i = 0; i < 4 && remaining.sqrMagnitude() > 1e-10f; ++i) {
        Vector3 n;
        const Vector3 before = pos;
        leg(remaining, n);
        if (n == Vector3{}) break;
        classify(n);
        Vector3 left = remaining - (pos - before);
        const bool wall = n.y < walkable && n.y > -0.7f;
        if (wall && !stepped && stepOffset > 0 && grounded_) {
            // Try to climb a low obstacle: up, across, back down onto walkable ground.
            stepped = true;
            const Vector3 saved = pos;
            Vector3 up, across, down;
            leg({0, stepOffset, 0}, up);
            const float climbed = pos.y - saved.y;
            leg({left.x, 0, left.z}, across);
            leg({0, -climbed - skinWidth, 0}, down);
            if (across == Vector3{} && down != Vector3{} && down.y >= walkable) {
                flags_ &= ~CollisionSides;
                flags_ |= CollisionBelow;
                break;
            }
            pos = saved;
        }
        if (wall) {
            // Slide along the wall without climbing it.
            Vector3 flat{n.x, 0, n.z};
            flat = flat.normalized();
            left = left - flat * Vector3::Dot(left, flat);
            left.y = 0;
        } else {
            left = left - n * Vector3::Dot(left, n);
        }
        remaining = left;
    }
    if (std::abs(motion.y) > 1e-7f) {
        Vector3 n;
        leg({0, motion.y, 0}, n);
        if (n != Vector3{}) classify(n);
    }
    t.SetPosition(pos);
    grounded_ = (flags_ & CollisionBelow) != 0;
    const float dt = Time::deltaTime();
    velocity_ = dt > 0 ? (pos - start) / dt : Vector3{};
    return flags_;
}

}  // namespace engine
