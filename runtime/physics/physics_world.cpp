/*
 * Mirrors enabled colliders and their bodies into a Bullet world, steps it, and reports touches as
 * enter and exit hooks. Add only queues a collider; its shape and simulation object are built
 * later. A fixed step copies component changes in, simulates, writes dynamic poses back, then
 * compares this step's pairs with the last step's. Handles are the shared state: Bullet objects
 * and contact pairs point at them, so a handle must be out of the world and out of previous_
 * before it is freed. A rebuild must call Unbuild first, because Build replaces the object without
 * unregistering the old one.
 */
#include "runtime/physics/physics_world.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "platform/engine/app.h"
#include "runtime/core/context.h"
#include "runtime/physics/convert.h"
#include "runtime/physics/layers.h"

namespace engine::physics {

namespace {

// Does not own the world. It is set by Get() and cleared by the keeper's destructor, so it is null
// before the first collider and again after shutdown.
PhysicsWorld* g_world = nullptr;

// Owns the world for as long as the engine runs: it sits on a kept, inactive object, so the world
// goes when the engine clears everything at shutdown, after every collider has left it.
class PhysicsWorldKeeper final : public Component {
public:
    std::unique_ptr<PhysicsWorld> world;
    // This body runs before the world member is destroyed, so the engine is given a live pointer
    // to remove. Clearing g_world here also makes Current() return null while the world itself is
    // being torn down.
    ~PhysicsWorldKeeper() override {
        if (!world) return;
        if (Engine* e = detail::context().engine) e->RemoveSystem(world.get());
        if (g_world == world.get()) g_world = nullptr;
    }
};

// Bullet asks this when an overlapping pair is about to enter its cache and not again while the
// pair stays there. A change that alters the answer, such as a new layer or an ignored pair,
// therefore needs the objects rebuilt.
class PairFilter final : public btOverlapFilterCallback {
public:
    explicit PairFilter(const PhysicsWorld& w) : world_(w) {}
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        const auto* h0 = PhysicsWorld::HandleOf(static_cast<const btCollisionObject*>(p0->m_clientObject));
        const auto* h1 = PhysicsWorld::HandleOf(static_cast<const btCollisionObject*>(p1->m_clientObject));
        if (!h0 || !h1) return false;
        if (!world_.MayTouch(*h0, *h1)) return false;
        // Only pairs that can ever report or push: a trigger with a moving side, or a dynamic body.
        if ((h0->trigger || h1->trigger) && (h0->moving || h1->moving)) return true;
        // Two solid objects with no dynamic body between them make no pair here: a kinematic body
        // overlapping a wall gets no contact from the step. Such touches are reported only through
        // SweepContinuous.
        return h0->dynamic || h1->dynamic;
    }

private:
    const PhysicsWorld& world_;
};

// The limit is on the squared length, so it stands for a distance of 0.00001.
bool Moved(Vector3 a, Vector3 b) { return (a - b).sqrMagnitude() > 1e-10f; }
bool Turned(Quaternion a, Quaternion b) {
    // The absolute value is needed because q and -q are the same rotation. For unit quaternions
    // this is the cosine of half the angle between them, so the limit below is about 0.05 degrees.
    const float d = std::abs(a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w);
    return d < 1 - 1e-7f;
}

// Compares local values link by link up to the root, so scenery is checked without composing its
// world pose, and a moved grandparent shows up in its own link. An empty chain, as on a handle
// that was never snapshotted, counts as changed.
bool ChainChanged(const Collider::Handle& h) {
    size_t i = 0;
    for (const GameObject* g = h.collider->gameObject(); g; g = g->parent(), ++i) {
        if (i >= h.chain.size()) return true;
        const auto& l = h.chain[i];
        const Transform& t = g->transform();
        if (l.object != g || l.parent != g->parent() || l.position != t.localPosition || l.rotation != t.localRotation ||
            l.scale != t.localScale)
            return true;
    }
    return i != h.chain.size();
}

void SnapshotChain(Collider::Handle& h) {
    h.chain.clear();
    for (const GameObject* g = h.collider->gameObject(); g; g = g->parent()) {
        const Transform& t = g->transform();
        h.chain.push_back({g, g->parent(), t.localPosition, t.localRotation, t.localScale});
    }
}

// Bullet multiplies velocity by (1 - damping) to the power of the time step, so this form leaves
// exp(-drag) of the speed after one second. A drag of 1 gives damping 0.632 and leaves about 37
// percent; negative drag counts as 0.
float DampingFromDrag(float drag) { return std::clamp(1.f - std::exp(-std::max(0.f, drag)), 0.f, 1.f); }

bool IsController(const Collider& c) { return dynamic_cast<const CharacterController*>(&c) != nullptr; }

// The collider on `g` that gives its body a shape: the first enabled non-trigger one.
const Collider* BodyShapeOf(const GameObject& g) {
    for (auto& comp : g.components())
        if (auto* col = dynamic_cast<const Collider*>(comp.get());
            col && !col->isTrigger && col->enabled() && !IsController(*col))
            return col;
    return nullptr;
}

// Convex sweep that keeps every object it meets, nearest point per object.
struct SweepAll final : btCollisionWorld::ConvexResultCallback {
    const PhysicsWorld& world;
    const Collider::Handle& self;
    using Hit = PhysicsWorld::SweepHit;
    std::vector<Hit>& hits;
    SweepAll(const PhysicsWorld& w, const Collider::Handle& s, std::vector<Hit>& out) : world(w), self(s), hits(out) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const auto* h = PhysicsWorld::HandleOf(static_cast<const btCollisionObject*>(proxy->m_clientObject));
        return h && h != &self && world.MayTouch(self, *h);
    }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
        auto* h = PhysicsWorld::HandleOf(r.m_hitCollisionObject);
        const btVector3 n = normalInWorldSpace ? r.m_hitNormalLocal
                                               : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        // A mesh or height field can report several triangles for one object, so hits are merged
        // by handle: fractions 0.6 and then 0.4 keep only the record at 0.4.
        for (auto& hit : hits)
            if (hit.handle == h) {
                if (r.m_hitFraction < hit.fraction) hit = {h, r.m_hitFraction, r.m_hitPointLocal, n};
                return 1;
            }
        hits.push_back({h, r.m_hitFraction, r.m_hitPointLocal, n});
        return 1;  // keep looking past this one
    }
};

// Bullet's default pools hold 4096 contact manifolds and collision algorithms (about 4 MB) from the
// start; a level touches a few hundred at most, and Bullet allocates beyond a pool when it runs out.
btDefaultCollisionConstructionInfo PoolSizes() {
    btDefaultCollisionConstructionInfo info;
    info.m_defaultMaxPersistentManifoldPoolSize = 512;
    info.m_defaultMaxCollisionAlgorithmPoolSize = 512;
    return info;
}

}  // namespace

PhysicsWorld* PhysicsWorld::Current() { return g_world; }

// Creates the world on the first call, normally from a collider being enabled, and returns the
// same one afterwards. Throws when no engine is running; code that must not start physics uses
// Current() and checks for null.
PhysicsWorld& PhysicsWorld::Get() {
    if (g_world) return *g_world;
    Engine* e = detail::context().engine;
    if (!e) throw std::logic_error("physics needs a running engine");
    GameObject* keeper = GameObject::Create("(physics)");
    keeper->SetActive(false);
    Object::DontDestroyOnLoad(keeper);
    auto* k = keeper->AddComponent<PhysicsWorldKeeper>();
    k->world = std::make_unique<PhysicsWorld>();
    g_world = k->world.get();
    e->AddSystem(g_world);
    return *g_world;
}

PhysicsWorld::PhysicsWorld()
    : config_(std::make_unique<btDefaultCollisionConfiguration>(PoolSizes())),
      dispatcher_(std::make_unique<btCollisionDispatcher>(config_.get())),
      broadphase_(std::make_unique<btDbvtBroadphase>()),
      solver_(std::make_unique<btSequentialImpulseConstraintSolver>()),
      filter_(std::make_unique<PairFilter>(*this)) {
    world_ = std::make_unique<btDiscreteDynamicsWorld>(dispatcher_.get(), broadphase_.get(), solver_.get(), config_.get());
    world_->getPairCache()->setOverlapFilterCallback(filter_.get());
    // Objects moved by code get their bounds refreshed as they are synced; the step refreshes the rest.
    world_->setForceUpdateAllAabbs(false);
    gravitySeen_ = Physics::gravity;
    world_->setGravity(ToBt(gravitySeen_));
}

// Colliders that are still alive lose their handle pointer here, so their destructors skip the
// world later. The handles are cleared in the body because Unbuild and the objects' removal still
// need world_.
PhysicsWorld::~PhysicsWorld() {
    for (auto& h : handles_) {
        Unbuild(*h);
        if (Collider* c = h->ref.get()) c->SetHandle(nullptr);
    }
    handles_.clear();
}

// The test gives the same answer with the arguments swapped. Equal owners never touch, which keeps
// the parts of one body, or several colliders on one object, from hitting each other. The layer is
// the one stored at the last ResolveAttachment, so a changed layer counts only after SyncOne has
// rebuilt the handle.
bool PhysicsWorld::MayTouch(const Collider::Handle& a, const Collider::Handle& b) const {
    if (&a == &b || a.owner == b.owner) return false;
    if (LayerCollisionIgnored(a.layer, b.layer)) return false;
    for (auto& [x, y] : ignoredPairs_) {
        const Collider* p = x.get();
        const Collider* q = y.get();
        if ((p == a.collider && q == b.collider) || (p == b.collider && q == a.collider)) return false;
    }
    return true;
}

void PhysicsWorld::IgnorePair(Collider& a, Collider& b, bool ignore) {
    // The old entry is erased first, so ignoring a pair twice stores it once and ignore = false
    // needs no further work. Entries whose collider has been destroyed go in the same pass.
    std::erase_if(ignoredPairs_, [&](auto& pr) {
        return !pr.first || !pr.second || (pr.first.get() == &a && pr.second.get() == &b) ||
               (pr.first.get() == &b && pr.second.get() == &a);
    });
    if (ignore) ignoredPairs_.emplace_back(&a, &b);
    // Pairs already found are dropped by rebuilding both.
    for (Collider* c : {&a, &b})
        if (Collider::Handle* h = c->handle(); h && h->built) {
            Unbuild(*h);
            Build(*h);
        }
}

// ---- membership -------------------------------------------------------------------------------

void PhysicsWorld::ResolveAttachment(Collider::Handle& h) {
    Collider& c = *h.collider;
    GameObject* g = c.gameObject();
    h.body = nullptr;
    h.owner = g;
    h.parentSeen = g->parent();
    h.layer = g->layer;
    h.trigger = c.isTrigger;
    if (IsController(c)) {
        h.role = Role::Controller;
    } else {
        GameObject* ownerObject = nullptr;
        for (GameObject* o = g; o; o = o->parent()) {
            if (auto* rb = o->GetComponent<Rigidbody>(); rb && rb->enabled()) {
                h.body = rb;
                ownerObject = o;
                break;
            }
            if (auto* cc = o->GetComponent<CharacterController>(); cc && cc->enabled()) {
                ownerObject = o;
                break;
            }
        }
        if (ownerObject) h.owner = ownerObject;
        // One collider alone gives a body its shape and mass: the first enabled solid one on the
        // body's own object. Others there, and those on children, become riders that follow their
        // transforms and add nothing to the body's simulated shape.
        if (h.body && ownerObject == g && BodyShapeOf(*g) == &c)
            h.role = Role::Body;
        else
            h.role = ownerObject ? Role::Rider : Role::Static;
    }
    h.moving = h.role != Role::Static;
    h.dynamic = h.role == Role::Body && !h.body->isKinematic;
    // Covers kinematic bodies only, which SweepContinuous handles; a continuous dynamic body uses
    // Bullet's own swept test, set up in Build.
    h.continuous = h.role == Role::Body && h.body->isKinematic &&
                   h.body->collisionDetectionMode == CollisionDetectionMode::Continuous;
}

void PhysicsWorld::Build(Collider::Handle& h) {
    Collider& c = *h.collider;
    Transform& t = c.transform();
    h.desc = c.Shape();
    h.scaleSeen = t.lossyScale();
    h.shape = MakeShape(c, h.desc, h.scaleSeen, h.dynamic, h.triangles, h.heightData, h.offset);
    h.lastPosition = t.position();
    h.lastRotation = t.rotation();
    // The handle stays in the world's list without an object. SyncOne tries again only when the
    // shape, scale or a setting changes, so the warning is not repeated on every step.
    if (!h.shape) {
        Debug::LogWarning("collider on \"" + c.gameObject()->name + "\" has no usable shape");
        return;
    }
    // Object pose is transform pose times offset, and WriteBack undoes it with the inverse; the
    // two must stay in step.
    const btTransform pose = ToBt(h.lastPosition, h.lastRotation) * h.offset;
    h.lastWorld = pose;
    if (h.role == Role::Static) SnapshotChain(h);
    const int group = btBroadphaseProxy::DefaultFilter, mask = btBroadphaseProxy::AllFilter;
    if (h.role == Role::Body) {
        Rigidbody& b = *h.body;
        // Bullet takes mass 0 to mean immovable, so kinematic bodies get exactly 0 and a dynamic
        // one is kept at 0.0001 or more.
        const float mass = b.isKinematic ? 0.f : std::max(1e-4f, b.mass);
        btVector3 inertia(0, 0, 0);
        if (mass > 0) h.shape->calculateLocalInertia(mass, inertia);
        h.motion = std::make_unique<btDefaultMotionState>(pose);
        btRigidBody::btRigidBodyConstructionInfo info(mass, h.motion.get(), h.shape.get(), inertia);
        info.m_friction = c.friction;
        info.m_restitution = c.bounciness;
        info.m_linearDamping = DampingFromDrag(b.drag);
        info.m_angularDamping = DampingFromDrag(b.angularDrag);
        auto rb = std::make_unique<btRigidBody>(info);
        if (b.isKinematic) {
            // Building with mass 0 has marked the body static, so that flag must come off before
            // it is made kinematic. Deactivation is turned off because a sleeping kinematic body
            // would no longer act on what it touches.
            rb->setCollisionFlags((rb->getCollisionFlags() & ~btCollisionObject::CF_STATIC_OBJECT) |
                                  btCollisionObject::CF_KINEMATIC_OBJECT);
            rb->setActivationState(DISABLE_DEACTIVATION);
        } else {
            rb->setLinearVelocity(ToBt(b.velocity));
            rb->setAngularVelocity(ToBt(b.angularVelocity));
            if (b.freezeRotation) rb->setAngularFactor(0);
            if (b.collisionDetectionMode == CollisionDetectionMode::Continuous) {
                btVector3 centre;
                float radius = 0;
                h.shape->getBoundingSphere(centre, radius);
                // The swept test starts once a step moves the body more than half its bounding
                // radius, and it uses a sphere smaller than the shape: radius 1 gives a threshold
                // of 0.5 and a sphere of 0.4.
                rb->setCcdMotionThreshold(radius * 0.5f);
                rb->setCcdSweptSphereRadius(radius * 0.4f);
            }
        }
        // Must be set before addRigidBody, which hands the world's gravity to a dynamic body
        // without this flag. It also keeps later changes of world gravity away from the body.
        if (!b.useGravity || b.isKinematic) rb->setFlags(rb->getFlags() | BT_DISABLE_WORLD_GRAVITY);
        if (c.isTrigger) rb->setCollisionFlags(rb->getCollisionFlags() | btCollisionObject::CF_NO_CONTACT_RESPONSE);
        rb->setUserPointer(&h);
        btRigidBody* raw = rb.get();
        h.object = std::move(rb);
        world_->addRigidBody(raw, group, mask);
        if (!b.useGravity) raw->setGravity(btVector3(0, 0, 0));
        // These copies record what Bullet was given. SyncBodyFields compares the component with
        // them and pushes only what game code has changed since.
        h.massSeen = b.mass;
        h.dragSeen = b.drag;
        h.angularDragSeen = b.angularDrag;
        h.kinematicSeen = b.isKinematic;
        h.gravitySeen = b.useGravity;
        h.freezeSeen = b.freezeRotation;
        h.velocitySeen = b.velocity;
        h.angularSeen = b.angularVelocity;
    } else {
        auto co = std::make_unique<btCollisionObject>();
        co->setCollisionShape(h.shape.get());
        co->setWorldTransform(pose);
        co->setFriction(c.friction);
        co->setRestitution(c.bounciness);
        // Riders and controllers are moved by their transforms, so Bullet must treat them as
        // kinematic; scenery is static and starts asleep.
        int flags = h.moving ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
        if (c.isTrigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
        co->setCollisionFlags(flags);
        co->setActivationState(h.moving ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
        co->setUserPointer(&h);
        btCollisionObject* raw = co.get();
        h.object = std::move(co);
        world_->addCollisionObject(raw, group, mask);
    }
}

void PhysicsWorld::BuildPendingNow() {
    // Taken as a copy: building reads components but runs no hooks, so the list cannot change.
    for (Collider::Handle* h : unbuilt_) {
        h->built = true;
        ResolveAttachment(*h);
        Build(*h);
    }
    unbuilt_.clear();
}

// The object leaves the world before it is freed, the shape goes after the object that points at
// it, and the triangle and height data go after the shape made from them. Calling this on a handle
// without an object is harmless.
void PhysicsWorld::Unbuild(Collider::Handle& h) {
    if (h.object) {
        if (auto* rb = h.rigid())
            world_->removeRigidBody(rb);
        else
            world_->removeCollisionObject(h.object.get());
    }
    h.object.reset();
    h.motion.reset();
    h.shape.reset();
    h.triangles.reset();
    h.heightData.clear();
}

// Only queues the collider, so fields set after it was enabled and before the next build still
// count. Adding it twice does nothing. The serial gives contact pairs a stable order that does not
// depend on addresses.
void PhysicsWorld::Add(Collider& c) {
    if (c.handle()) return;
    auto h = std::make_unique<Collider::Handle>();
    h->collider = &c;
    h->ref = Ref<Collider>(&c);
    h->serial = nextSerial_++;
    c.SetHandle(h.get());
    unbuilt_.push_back(h.get());
    h->index = handles_.size();
    handles_.push_back(std::move(h));
    // Colliders at or below a controller take it as their owner, so they must be resolved again
    // when it comes or goes.
    if (IsController(c)) BodyChanged(*c.gameObject());
}

void PhysicsWorld::Remove(Collider& c, bool endContacts) {
    Collider::Handle* raw = c.handle();
    if (!raw) return;
    const size_t i = raw->index;
    std::unique_ptr<Collider::Handle> h = std::move(handles_[i]);
    // The last handle fills the gap so that removal costs the same at any size: taking index 1 out
    // of 4 moves handle 3 to slot 1. Its index must follow, since the next Remove finds the slot
    // through it.
    if (i + 1 != handles_.size()) {
        handles_[i] = std::move(handles_.back());
        handles_[i]->index = i;
    }
    handles_.pop_back();
    Unbuild(*h);
    std::erase(unbuilt_, h.get());
    // Cleared before any hook runs: a second Remove from inside a hook then returns at once, and
    // Dispatch drops enter events still waiting for this collider.
    c.SetHandle(nullptr);
    if (IsController(c)) BodyChanged(*c.gameObject());
    if (endContacts)
        EndPairsOf(*h);  // may run hooks that add or remove colliders; `h` stays alive until then
    else
        std::erase_if(previous_, [&](const Pair& p) { return p.a == h.get() || p.b == h.get(); });
}

// ---- the step ---------------------------------------------------------------------------------

void PhysicsWorld::SyncBodyFields(Collider::Handle& h) {
    btRigidBody* rb = h.rigid();
    Rigidbody& b = *h.body;
    if (b.mass != h.massSeen) {
        const float mass = std::max(1e-4f, b.mass);
        btVector3 inertia(0, 0, 0);
        h.shape->calculateLocalInertia(mass, inertia);
        rb->setMassProps(mass, inertia);
        rb->updateInertiaTensor();
        h.massSeen = b.mass;
    }
    if (b.drag != h.dragSeen || b.angularDrag != h.angularDragSeen) {
        rb->setDamping(DampingFromDrag(b.drag), DampingFromDrag(b.angularDrag));
        h.dragSeen = b.drag;
        h.angularDragSeen = b.angularDrag;
    }
    if (b.useGravity != h.gravitySeen) {
        if (b.useGravity) {
            rb->setFlags(rb->getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
            rb->setGravity(world_->getGravity());
        } else {
            rb->setFlags(rb->getFlags() | BT_DISABLE_WORLD_GRAVITY);
            rb->setGravity(btVector3(0, 0, 0));
        }
        rb->activate(true);
        h.gravitySeen = b.useGravity;
    }
    if (b.freezeRotation != h.freezeSeen) {
        rb->setAngularFactor(b.freezeRotation ? 0.f : 1.f);
        h.freezeSeen = b.freezeRotation;
    }
    // WriteBack stores the simulated velocity in both places, so a difference means game code
    // wrote it. If both held (0, -3, 0) and a jump sets (0, 5, 0), the new value is pushed and the
    // body is woken; left alone, Bullet's own value stays.
    if (b.velocity != h.velocitySeen) {
        rb->setLinearVelocity(ToBt(b.velocity));
        rb->activate(true);
        h.velocitySeen = b.velocity;
    }
    if (b.angularVelocity != h.angularSeen) {
        rb->setAngularVelocity(ToBt(b.angularVelocity));
        rb->activate(true);
        h.angularSeen = b.angularVelocity;
    }
    auto& p = b.pending();
    if (p.force != Vector3{} || p.torque != Vector3{}) {
        // Requested forces are handed over once and cleared, so they act for one step unless
        // requested again. Bullet does not wake a sleeping body for a force, hence the call to
        // activate.
        rb->applyCentralForce(ToBt(p.force));
        rb->applyTorque(ToBt(p.torque));
        rb->activate(true);
        p.force = {};
        p.torque = {};
    }
    if (b.TakeWakeRequest()) rb->activate(true);
}

// Brings one simulation object in line with its components. Returns false when it had to be
// rebuilt; the poses in the handle are then fresh, so the caller has no earlier position to sweep
// from.
bool PhysicsWorld::SyncOne(Collider::Handle& h) {
    Collider& c = *h.collider;
    GameObject* g = c.gameObject();
    Transform& t = c.transform();
    if (h.role == Role::Body) {
        auto& p = h.body->pending();
        // Requests go into the transform first, so the comparison below treats them like any other
        // move made by code.
        if (p.moveRequested) t.SetPosition(p.movePosition);
        if (p.rotateRequested) t.SetRotation(p.moveRotation);
        p.moveRequested = p.rotateRequested = false;
    }
    // Scenery never moves: while its transforms are as they were, only its settings are looked at.
    const bool resting = h.role == Role::Static && h.object && !ChainChanged(h);
    const Vector3 scale = resting ? h.scaleSeen : t.lossyScale();
    // Lists what Build and ResolveAttachment fix at build time and cannot be patched on a living
    // object. A new setting of that kind needs a test here, or changing it at run time has no
    // effect.
    const bool rebuild = !SameShape(c.Shape(), h.desc) || scale != h.scaleSeen || c.isTrigger != h.trigger ||
                         g->layer != h.layer || g->parent() != h.parentSeen ||
                         (h.role == Role::Body && (h.body->isKinematic != h.kinematicSeen ||
                                                   h.continuous != (h.body->isKinematic &&
                                                                    h.body->collisionDetectionMode ==
                                                                        CollisionDetectionMode::Continuous)));
    if (rebuild) {
        Unbuild(h);
        ResolveAttachment(h);
        Build(h);
        return false;
    }
    if (!h.object || resting) return true;
    if (h.role == Role::Static) SnapshotChain(h);
    const Vector3 pos = t.position();
    const Quaternion rot = t.rotation();
    const bool moved = Moved(pos, h.lastPosition) || Turned(rot, h.lastRotation);
    if (h.dynamic) {
        // The transform differs from what WriteBack last stored, so code has moved the body: it is
        // teleported and keeps its velocity. Every stored pose is replaced, or Bullet would go on
        // interpolating from the old place.
        if (moved) {
            const btTransform pose = ToBt(pos, rot) * h.offset;
            btCollisionObject& co = *h.object;
            co.setWorldTransform(pose);
            co.setInterpolationWorldTransform(pose);
            h.motion->setWorldTransform(pose);
            co.activate(true);
            world_->updateSingleAabb(&co);
            h.lastWorld = pose;
        }
        SyncBodyFields(h);
    } else if (moved) {
        const btTransform pose = ToBt(pos, rot) * h.offset;
        h.object->setWorldTransform(pose);
        // Bullet reads a kinematic body's pose from its motion state during the step, so without
        // this the body would jump back. lastWorld is left alone, because SyncTransforms needs it
        // as the start of the sweep.
        if (h.motion) h.motion->setWorldTransform(pose);
        world_->updateSingleAabb(h.object.get());
    }
    h.lastPosition = pos;
    h.lastRotation = rot;
    return true;
}

void PhysicsWorld::SyncTransforms() {
    BuildPending();
    if (!changedOwners_.empty()) {
        for (auto& owner : changedOwners_) {
            GameObject* g = owner.get();
            if (!g) continue;
            reattach_ = g->GetComponentsInChildren<Collider>(true);
            for (Collider* c : reattach_) {
                Collider::Handle* h = c->handle();
                if (!h || !h->built) continue;
                // The old attachment is kept for comparison so that only colliders whose role,
                // body or owner really changed are rebuilt.
                const Role role = h->role;
                Rigidbody* body = h->body;
                GameObject* ownerObject = h->owner;
                ResolveAttachment(*h);
                if (h->role != role || h->body != body || h->owner != ownerObject) {
                    // The attachment changed under it: swap its simulation object, keep its contacts.
                    Unbuild(*h);
                    Build(*h);
                }
            }
        }
        changedOwners_.clear();
    }
    for (size_t i = 0; i < handles_.size(); ++i) {
        Collider::Handle& h = *handles_[i];
        if (!h.continuous) {
            SyncOne(h);
            continue;
        }
        // Swept from where the last step left it; between steps the start stays put.
        const btTransform before = h.lastWorld;
        // If a step leaves the body at x = 0 and later syncs find it at 1 and 2, lastWorld stays
        // at 0; when the next step finds it at 3, one sweep covers 0 to 3. A rebuilt body is
        // skipped, since Build has reset its start.
        if (!SyncOne(h) || !h.object || !h.continuous || !stepping_) continue;
        const btTransform after = ToBt(h.lastPosition, h.lastRotation) * h.offset;
        SweepContinuous(h, before, after);
        h.lastWorld = after;
    }
}

void PhysicsWorld::SweepContinuous(Collider::Handle& h, const btTransform& from, const btTransform& to) {
    // Only travel counts: a body that merely turned in place is not swept.
    if ((from.getOrigin() - to.getOrigin()).length2() < 1e-10f) return;
    sweepHits_.clear();
    SweepAll cb(*this, h, sweepHits_);
    if (h.shape->isConvex()) {
        world_->convexSweepTest(static_cast<const btConvexShape*>(h.shape.get()), from, to, cb, 0);
    } else {
        return;
    }
    // Nearest first, so that the loop can stop at a solid hit. With a trigger at 0.2, a wall at
    // 0.5 and an enemy at 0.8, the trigger and the wall are reported and the enemy behind the wall
    // is not.
    std::sort(sweepHits_.begin(), sweepHits_.end(), [](const auto& a, const auto& b) { return a.fraction < b.fraction; });
    for (auto& hit : sweepHits_) {
        // The normal is the surface's: it points from what was hit towards the swept body.
        AddPair(&h, hit.handle, FromBt(hit.point), FromBt(hit.normal), true);
        if (!hit.handle->trigger) break;  // stopped by the first solid thing
    }
}

void PhysicsWorld::WriteBack(Collider::Handle& h) {
    btRigidBody* rb = h.rigid();
    Rigidbody& b = *h.body;
    const btTransform pose = rb->getWorldTransform() * h.offset.inverse();
    Transform& t = h.collider->transform();
    const Vector3 pos = FromBt(pose.getOrigin());
    const Quaternion rot = FromBt(pose.getRotation());
    // A body at rest leaves its transform untouched. Slow drift is not lost, because the
    // comparison is with the last written pose and the difference adds up until it passes the
    // limit.
    if (Moved(pos, h.lastPosition) || Turned(rot, h.lastRotation)) {
        t.SetPosition(pos);
        t.SetRotation(rot);
        // Read back rather than copied from pos, since passing through a parent's transform can
        // round the value and the next sync would take the difference for a move by code.
        h.lastPosition = t.position();
        h.lastRotation = t.rotation();
    }
    h.lastWorld = rb->getWorldTransform();
    b.velocity = FromBt(rb->getLinearVelocity());
    b.angularVelocity = FromBt(rb->getAngularVelocity());
    h.velocitySeen = b.velocity;
    h.angularSeen = b.angularVelocity;
    b.SetSleepingFromSimulation(!rb->isActive());
}

void PhysicsWorld::FixedStep(float fixedDelta) {
    ++steps_;
    lastDelta_ = fixedDelta;
    if (Physics::gravity != gravitySeen_) {
        gravitySeen_ = Physics::gravity;
        world_->setGravity(ToBt(gravitySeen_));
        // Bullet's world call passes over sleeping bodies, so each body that uses gravity is given
        // the new value and woken; otherwise a sleeping one would keep the old gravity.
        for (auto& h : handles_)
            if (h->dynamic && h->object && h->body->useGravity) {
                h->rigid()->setGravity(ToBt(gravitySeen_));
                h->rigid()->activate(true);
            }
    }
    // Must come before the sync, because the sweeps made there already add pairs for this step.
    current_.clear();
    stepping_ = true;
    SyncTransforms();
    stepping_ = false;
    // With 0 substeps Bullet advances once by exactly fixedDelta instead of dividing time into
    // steps of its own. Poses are written back before contacts are gathered, so hooks see where
    // bodies ended up.
    world_->stepSimulation(fixedDelta, 0);
    for (auto& h : handles_)
        if (h->dynamic && h->object) WriteBack(*h);
    GatherContacts();
}

// ---- contacts ---------------------------------------------------------------------------------

void PhysicsWorld::AddPair(Collider::Handle* x, Collider::Handle* y, Vector3 point, Vector3 normalTowardsX, bool swept) {
    if (x == y) return;
    // The older collider always becomes side a, so the same two give the same record whichever way
    // Bullet names them. With serials 7 and 3 the sides swap and a normal of (0, 1, 0) becomes (0,
    // -1, 0), still pointing towards a.
    if (y->serial < x->serial) {
        std::swap(x, y);
        normalTowardsX = -normalTowardsX;
    }
    Pair p;
    p.a = x;
    p.b = y;
    p.sa = x->serial;
    p.sb = y->serial;
    p.trigger = x->trigger || y->trigger;
    p.collision = !p.trigger && (swept || x->dynamic || y->dynamic);
    if (p.trigger && !x->moving && !y->moving) return;
    if (!p.trigger && !p.collision) return;
    p.refA = x->ref;
    p.refB = y->ref;
    p.point = point;
    p.normal = normalTowardsX;
    // For contacts these are the velocities after the step, as WriteBack has already run; for
    // sweeps they are those from before it.
    const Vector3 va = x->body ? x->body->velocity : Vector3{};
    const Vector3 vb = y->body ? y->body->velocity : Vector3{};
    p.relativeVelocity = vb - va;
    current_.push_back(std::move(p));
}

void PhysicsWorld::GatherContacts() {
    const int manifolds = dispatcher_->getNumManifolds();
    for (int i = 0; i < manifolds; ++i) {
        btPersistentManifold* m = dispatcher_->getManifoldByIndexInternal(i);
        const int n = m->getNumContacts();
        int deepest = -1;
        // Bullet also keeps points that are still slightly apart, so a gap below 0.005 counts as
        // touching. Distances 0.02, 0.003 and -0.01 pick the last; a manifold holding only 0.02 is
        // skipped.
        float depth = 0.005f;
        for (int k = 0; k < n; ++k) {
            const float d = m->getContactPoint(k).getDistance();
            if (d < depth) {
                depth = d;
                deepest = k;
            }
        }
        if (deepest < 0) continue;
        auto* a = HandleOf(m->getBody0());
        auto* b = HandleOf(m->getBody1());
        if (!a || !b) continue;
        const btManifoldPoint& pt = m->getContactPoint(deepest);
        const Vector3 point = FromBt((pt.getPositionWorldOnA() + pt.getPositionWorldOnB()) * 0.5f);
        AddPair(a, b, point, FromBt(pt.m_normalWorldOnB), false);
    }
    std::sort(current_.begin(), current_.end());
    // One record per pair: the first found (a sweep before a resting contact) wins.
    current_.erase(std::unique(current_.begin(), current_.end(), [](const Pair& x, const Pair& y) { return x.Same(y); }),
                   current_.end());

    events_.clear();
    size_t i = 0, j = 0;
    // Walks two sorted lists side by side, so both must use the same order. Previous pairs A and C
    // against current pairs B and C give an exit for A, an enter for B and nothing for C.
    while (i < previous_.size() || j < current_.size()) {
        if (j == current_.size() || (i < previous_.size() && previous_[i] < current_[j])) {
            const Pair& p = previous_[i++];
            events_.push_back({p.trigger ? EventKind::TriggerExit : EventKind::CollisionExit, p});
        } else if (i == previous_.size() || current_[j] < previous_[i]) {
            Pair& p = current_[j++];
            events_.push_back({p.trigger ? EventKind::TriggerEnter : EventKind::CollisionEnter, p});
        } else {
            // Still touching: it keeps the kind it entered as.
            current_[j].trigger = previous_[i].trigger;
            current_[j].collision = previous_[i].collision;
            ++i;
            ++j;
        }
    }
    // Done before any hook runs: when a hook removes a collider, EndPairsOf looks in previous_ and
    // must find this step's pairs there, or a record of the removed collider would survive into
    // the next step.
    previous_.swap(current_);
    current_.clear();
    if (events_.empty()) return;
    dispatching_ = true;
    // Exits go out before enters, and triggers before collisions within each; events of one kind
    // keep their sorted order.
    for (EventKind kind : {EventKind::TriggerExit, EventKind::TriggerEnter, EventKind::CollisionExit, EventKind::CollisionEnter})
        for (size_t e = 0; e < events_.size(); ++e)
            if (events_[e].kind == kind) Dispatch(events_[e]);
    dispatching_ = false;
    events_.clear();
}

void PhysicsWorld::EndPairsOf(Collider::Handle& h) {
    // The records are taken out first and reported afterwards, because a hook may remove another
    // collider and change previous_ in the middle of the pass.
    std::vector<Event> exits;
    std::erase_if(previous_, [&](const Pair& p) {
        if (p.a != &h && p.b != &h) return false;
        exits.push_back({p.trigger ? EventKind::TriggerExit : EventKind::CollisionExit, p});
        return true;
    });
    // A pending enter of this step for it is dropped by Dispatch (the collider left).
    for (const Event& e : exits) Dispatch(e);
}

// Works through the refs and never through the handle pointers in the pair, since an earlier hook
// may have freed those handles.
void PhysicsWorld::Dispatch(const Event& e) {
    Collider* a = e.pair.refA.get();
    Collider* b = e.pair.refB.get();
    if (!a || !b) return;
    const bool enter = e.kind == EventKind::TriggerEnter || e.kind == EventKind::CollisionEnter;
    // An enter needs both colliders still registered. An exit does not, because it is also sent
    // for a collider that is just leaving and has no handle any more.
    if (enter && (!a->handle() || !b->handle())) return;
    for (int side = 0; side < 2; ++side) {
        Collider* self = side == 0 ? a : b;
        GameObject* g = self->gameObject();
        Deliver(g, e, side == 0);
        // The body's object hears about touches on its child colliders too; the comparison keeps
        // an object that has both from being told twice.
        if (Rigidbody* rb = self->attachedRigidbody(); rb && rb->gameObject() != g) Deliver(rb->gameObject(), e, side == 0);
        if (!e.pair.refA || !e.pair.refB) return;
    }
}

void PhysicsWorld::Deliver(GameObject* target, const Event& e, bool sideA) {
    Collider* self = sideA ? e.pair.refA.get() : e.pair.refB.get();
    Collider* other = sideA ? e.pair.refB.get() : e.pair.refA.get();
    if (!self || !other || !target->activeInHierarchy()) return;
    Collision col;
    if (e.kind == EventKind::CollisionEnter || e.kind == EventKind::CollisionExit) {
        col.collider = other;
        col.rigidbody = other->attachedRigidbody();
        // Each side gets the other's velocity minus its own. If a stands still and b moves at -5,
        // a receives -5 and b receives 5.
        col.relativeVelocity = sideA ? e.pair.relativeVelocity : -e.pair.relativeVelocity;
        col.contact.point = e.pair.point;
        col.contact.normal = sideA ? e.pair.normal : -e.pair.normal;
        // An exit still carries the point and normal of the last recorded touch, but a count of 0
        // marks that there is no contact now.
        col.contactCount = e.kind == EventKind::CollisionEnter ? 1 : 0;
    }
    // Components may be added by a hook; the list is read by index so that stays safe.
    for (size_t i = 0; i < target->components().size(); ++i) {
        Component* c = target->components()[i].get();
        if (!c->isActiveAndEnabled()) continue;
        Ref<Collider> otherRef(other);
        switch (e.kind) {
            case EventKind::TriggerEnter: c->OnTriggerEnter(*other); break;
            case EventKind::TriggerExit: c->OnTriggerExit(*other); break;
            case EventKind::CollisionEnter: c->OnCollisionEnter(col); break;
            case EventKind::CollisionExit: c->OnCollisionExit(col); break;
        }
        // The hook may have destroyed the other collider or switched the target off, and the
        // remaining components must not be called with either.
        if (!otherRef || !target->activeInHierarchy()) return;
    }
}

}  // namespace engine::physics
