/*
 * Runs ray, sphere-sweep and sphere-overlap queries against the current PhysicsWorld through
 * Bullet. Each test first calls BuildPending, then builds a callback holding a QueryFilter made
 * from the layer mask and trigger setting. Bullet asks that filter about a candidate before the
 * exact test, so rejected objects never become hits. Accepted hits are turned back into colliders
 * through HandleOf, and Bullet's hit fractions are multiplied by the tested length to give
 * distances. When there is no current world, the queries report no hit.
 */
#include <algorithm>
#include <cmath>

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include "runtime/physics/convert.h"
#include "runtime/physics/physics_world.h"

namespace engine {

using physics::FromBt;
using physics::PhysicsWorld;
using physics::ToBt;

namespace {

// Upper limit on the tested length. An infinite maxDistance would otherwise put the end point of
// the ray at infinity, where Bullet's arithmetic on the segment breaks down.
constexpr float kFarthest = 1e5f;
// The default ray test against boxes misses shallow rays over large faces (a ground slab).
constexpr unsigned kPreciseRays = btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;

struct QueryFilter {
    int mask;
    bool triggers;
    // Objects without a handle are refused first. The result code relies on this: it follows
    // HandleOf(...)->collider for ray and sweep hits without a null check.
    bool Accepts(const btCollisionObject* o) const {
        const Collider::Handle* h = PhysicsWorld::HandleOf(o);
        if (!h) return false;
        if (!LayerMask::Contains(mask, h->collider->gameObject()->layer)) return false;
        return triggers || !h->trigger;
    }
};

// UseGlobal reads Physics::queriesHitTriggers at the moment of the query, so changing it affects
// the next query and not a filter already built. Collide accepts triggers whatever the global
// says.
QueryFilter MakeFilter(int mask, QueryTriggerInteraction q) {
    const bool triggers = q == QueryTriggerInteraction::Collide ||
                          (q == QueryTriggerInteraction::UseGlobal && Physics::queriesHitTriggers);
    return {mask, triggers};
}

struct ClosestRay final : btCollisionWorld::ClosestRayResultCallback {
    QueryFilter filter;
    ClosestRay(const btVector3& a, const btVector3& b, QueryFilter f) : ClosestRayResultCallback(a, b), filter(f) {
        m_flags |= kPreciseRays;
    }
    // Replaces Bullet's own group and mask comparison instead of adding to it, so only the layer,
    // trigger and handle tests decide what the ray can hit. The cast relies on Bullet storing the
    // collision object as the proxy's client object.
    bool needsCollision(btBroadphaseProxy* p) const override {
        return filter.Accepts(static_cast<const btCollisionObject*>(p->m_clientObject));
    }
};

struct AllRays final : btCollisionWorld::AllHitsRayResultCallback {
    QueryFilter filter;
    AllRays(const btVector3& a, const btVector3& b, QueryFilter f) : AllHitsRayResultCallback(a, b), filter(f) {
        m_flags |= kPreciseRays;
    }
    bool needsCollision(btBroadphaseProxy* p) const override {
        return filter.Accepts(static_cast<const btCollisionObject*>(p->m_clientObject));
    }
};

struct ClosestSweep final : btCollisionWorld::ClosestConvexResultCallback {
    QueryFilter filter;
    ClosestSweep(const btVector3& a, const btVector3& b, QueryFilter f) : ClosestConvexResultCallback(a, b), filter(f) {}
    bool needsCollision(btBroadphaseProxy* p) const override {
        return filter.Accepts(static_cast<const btCollisionObject*>(p->m_clientObject));
    }
};

// Collects colliders straight into the caller's vector, which must outlive the callback because it
// is held by reference.
struct Overlaps final : btCollisionWorld::ContactResultCallback {
    QueryFilter filter;
    std::vector<Collider*>& out;
    Overlaps(QueryFilter f, std::vector<Collider*>& o) : filter(f), out(o) {}
    bool needsCollision(btBroadphaseProxy* p) const override {
        return filter.Accepts(static_cast<const btCollisionObject*>(p->m_clientObject));
    }
    btScalar addSingleResult(btManifoldPoint& pt, const btCollisionObjectWrapper* w0, int, int,
                             const btCollisionObjectWrapper* w1, int, int) override {
        // Bullet can also report points that are near but still apart, with a positive distance.
        // Only touching or penetrating points count as overlap.
        if (pt.getDistance() > 0) return 0;
        // The probe may be either side of the pair, so both are looked up, and a side without a
        // handle adds nothing.
        for (const btCollisionObjectWrapper* w : {w0, w1})
            if (const Collider::Handle* h = PhysicsWorld::HandleOf(w->getCollisionObject())) {
                Collider* c = h->collider;
                // One collider can give several contact points, for instance one for each mesh
                // triangle touched, so it is added only the first time.
                if (std::find(out.begin(), out.end(), c) == out.end()) out.push_back(c);
            }
        return 0;
    }
};

// Checks and normalises the input shared by the ray and sphere casts. Directions shorter than
// about 1e-6 are refused since they cannot be normalised reliably, and writing !(maxDistance > 0)
// also refuses NaN. On false, dir and reach are not written.
bool Ray(Vector3 direction, float maxDistance, Vector3& dir, float& reach) {
    if (direction.sqrMagnitude() < 1e-12f || !(maxDistance > 0)) return false;
    dir = direction.normalized();
    reach = std::min(maxDistance, kFarthest);
    return true;
}

}  // namespace

// Finds the nearest accepted hit. The hit argument is written only on success, so after false it
// still holds the caller's earlier values.
bool Physics::Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance, int layerMask,
                      QueryTriggerInteraction triggers) {
    PhysicsWorld* w = PhysicsWorld::Current();
    if (w) w->BuildPending();
    Vector3 dir;
    float reach = 0;
    if (!w || !Ray(direction, maxDistance, dir, reach)) return false;
    const btVector3 from = ToBt(origin), to = ToBt(origin + dir * reach);
    ClosestRay cb(from, to, MakeFilter(layerMask, triggers));
    w->bullet().rayTest(from, to, cb);
    if (!cb.hasHit()) return false;
    hit.collider = PhysicsWorld::HandleOf(cb.m_collisionObject)->collider;
    hit.point = FromBt(cb.m_hitPointWorld);
    hit.normal = FromBt(cb.m_hitNormalWorld).normalized();
    // The fraction runs from 0 at the origin to 1 at the end point: 0.25 with a reach of 40 is a
    // distance of 10.
    hit.distance = cb.m_closestHitFraction * reach;
    return true;
}

bool Physics::Raycast(Vector3 origin, Vector3 direction, float maxDistance, int layerMask, QueryTriggerInteraction triggers) {
    RaycastHit hit;
    return Raycast(origin, direction, hit, maxDistance, layerMask, triggers);
}

// The difference serves as both direction and length, so hit.distance is in world units from the
// start point. Coinciding end points give a zero length, which Ray refuses, and the result is
// false.
bool Physics::Linecast(Vector3 from, Vector3 to, RaycastHit& hit, int layerMask, QueryTriggerInteraction triggers) {
    const Vector3 d = to - from;
    return Raycast(from, d, hit, d.magnitude(), layerMask, triggers);
}

int Physics::RaycastAll(Vector3 origin, Vector3 direction, std::vector<RaycastHit>& hits, float maxDistance,
                        int layerMask, QueryTriggerInteraction triggers) {
    hits.clear();
    PhysicsWorld* w = PhysicsWorld::Current();
    if (w) w->BuildPending();
    Vector3 dir;
    float reach = 0;
    if (!w || !Ray(direction, maxDistance, dir, reach)) return 0;
    const btVector3 from = ToBt(origin), to = ToBt(origin + dir * reach);
    AllRays cb(from, to, MakeFilter(layerMask, triggers));
    w->bullet().rayTest(from, to, cb);
    // Bullet returns the hits in no useful order, in parallel arrays that share the index i.
    // Duplicates are merged here and the sort by distance comes last, once each collider's nearest
    // hit is settled.
    for (int i = 0; i < cb.m_collisionObjects.size(); ++i) {
        Collider* c = PhysicsWorld::HandleOf(cb.m_collisionObjects[i])->collider;
        const float dist = cb.m_hitFractions[i] * reach;
        // A mesh reports every triangle it crosses: keep the nearest per collider.
        auto same = std::find_if(hits.begin(), hits.end(), [&](const RaycastHit& h) { return h.collider == c; });
        RaycastHit h{c, FromBt(cb.m_hitPointWorld[i]), FromBt(cb.m_hitNormalWorld[i]).normalized(), dist};
        if (same == hits.end())
            hits.push_back(h);
        else if (dist < same->distance)
            *same = h;
    }
    std::sort(hits.begin(), hits.end(), [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
    return static_cast<int>(hits.size());
}

// Sweeps a sphere along the ray. The resulting distance is how far the centre travels before
// contact, not the distance to hit.point: a sphere of radius 1 heading straight at a wall 10 away
// stops after about 9. A zero or negative radius becomes 1e-4, close to a plain ray.
bool Physics::SphereCast(Vector3 origin, float radius, Vector3 direction, RaycastHit& hit, float maxDistance,
                         int layerMask, QueryTriggerInteraction triggers) {
    PhysicsWorld* w = PhysicsWorld::Current();
    if (w) w->BuildPending();
    Vector3 dir;
    float reach = 0;
    if (!w || !Ray(direction, maxDistance, dir, reach)) return false;
    btSphereShape sphere(std::max(1e-4f, radius));
    btTransform from = btTransform::getIdentity(), to = btTransform::getIdentity();
    from.setOrigin(ToBt(origin));
    to.setOrigin(ToBt(origin + dir * reach));
    ClosestSweep cb(from.getOrigin(), to.getOrigin(), MakeFilter(layerMask, triggers));
    w->bullet().convexSweepTest(&sphere, from, to, cb);
    if (!cb.hasHit()) return false;
    hit.collider = PhysicsWorld::HandleOf(cb.m_hitCollisionObject)->collider;
    hit.point = FromBt(cb.m_hitPointWorld);
    hit.normal = FromBt(cb.m_hitNormalWorld).normalized();
    hit.distance = cb.m_closestHitFraction * reach;
    return true;
}

int Physics::OverlapSphere(Vector3 center, float radius, std::vector<Collider*>& results, int layerMask,
                           QueryTriggerInteraction triggers) {
    // Cleared before the early return, so a refused radius or a missing world leaves an empty list
    // and not the previous results.
    results.clear();
    PhysicsWorld* w = PhysicsWorld::Current();
    if (!w || !(radius > 0)) return 0;
    w->BuildPending();
    btSphereShape sphere(radius);
    // A temporary object that is never added to the world. It only points at the sphere, which
    // therefore has to stay alive until contactTest returns.
    btCollisionObject probe;
    probe.setCollisionShape(&sphere);
    btTransform at = btTransform::getIdentity();
    at.setOrigin(ToBt(center));
    probe.setWorldTransform(at);
    Overlaps cb(MakeFilter(layerMask, triggers), results);
    w->bullet().contactTest(&probe, cb);
    return static_cast<int>(results.size());
}

void Physics::IgnoreCollision(Collider& a, Collider& b, bool ignore) { PhysicsWorld::Get().IgnorePair(a, b, ignore); }

void Physics::SyncTransforms() {
    if (PhysicsWorld* w = PhysicsWorld::Current()) w->SyncTransforms();
}

}  // namespace engine
