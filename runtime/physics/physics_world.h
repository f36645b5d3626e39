#pragma once
// The simulation behind the physics model: one Bullet world per running engine, installed by the
// first collider or body that wakes and kept until the engine shuts down. It takes part in the
// frame as an EngineSystem (fixed steps only).
#include <btBulletDynamicsCommon.h>

#include <memory>
#include <vector>

#include "platform/engine/physics.h"
#include "runtime/core/engine.h"

namespace engine::physics {

class PhysicsWorld;

// How a collider takes part.
enum class Role {
    Static,     // no body or controller anywhere above: never moves by itself
    Body,       // the shape of its own object's rigid body
    Rider,      // follows its transform: a trigger on a body, or a collider below a body or controller
    Controller  // a character controller's capsule
};

}  // namespace engine::physics

namespace engine {

// The simulation's record of one collider that takes part (enabled on an active object).
struct Collider::Handle {
    Collider* collider = nullptr;
    Ref<Collider> ref;
    physics::Role role = physics::Role::Static;
    Rigidbody* body = nullptr;     // attached body (Body: on the same object)
    GameObject* owner = nullptr;   // object of the attached body or controller, or its own object
    GameObject* parentSeen = nullptr;
    bool trigger = false;
    bool dynamic = false;          // Body and not kinematic
    bool moving = false;           // anything but Static
    bool continuous = false;       // kinematic Body swept along its motion
    int layer = 0;
    size_t index = 0;              // in the world's list
    bool built = false;
    uint64_t serial = 0;           // order of joining: contacts are reported in this order

    std::unique_ptr<btCollisionShape> shape;
    std::unique_ptr<btTriangleMesh> triangles;
    std::vector<float> heightData;
    btTransform offset = btTransform::getIdentity();  // collider centre in the object's space
    Collider::ShapeDesc desc;
    Vector3 scaleSeen;

    std::unique_ptr<btMotionState> motion;
    std::unique_ptr<btCollisionObject> object;  // a btRigidBody for Body
    // The built object as a rigid body, or null. Asked of the object itself, not of `role`: when an
    // attachment changes, the role is resolved anew before the old object is unbuilt.
    btRigidBody* rigid() const { return btRigidBody::upcast(object.get()); }

    // The object's pose as last written to or read from the simulation.
    Vector3 lastPosition;
    Quaternion lastRotation;
    btTransform lastWorld = btTransform::getIdentity();  // the collision object's, for sweeps
    Vector3 velocitySeen, angularSeen;  // the body's fields as last written
    float massSeen = -1, dragSeen = -1, angularDragSeen = -1;
    bool kinematicSeen = false, gravitySeen = true, freezeSeen = false;

    // A static collider's transform chain as last synced, so that an unmoved one costs a compare.
    struct Link {
        const GameObject* object;
        const GameObject* parent;
        Vector3 position;
        Quaternion rotation;
        Vector3 scale;
    };
    std::vector<Link> chain;
};

}  // namespace engine

namespace engine::physics {

class PhysicsWorld final : public EngineSystem {
public:
    // The running engine's world, made on first use.
    static PhysicsWorld& Get();
    // The world when one exists, without making one.
    static PhysicsWorld* Current();

    PhysicsWorld();
    ~PhysicsWorld() override;

    void FixedStep(float fixedDelta) override;

    void Add(Collider& c);
    // Takes it out; its contacts end with exit hooks unless the collider is being destroyed.
    void Remove(Collider& c, bool endContacts = true);
    // A body or controller came or went on `g`: the colliders below it are attached anew.
    void BodyChanged(GameObject& g) { changedOwners_.emplace_back(&g); }
    void SyncTransforms();  // transforms → simulation, without stepping
    // Builds colliders added since the last query or step: settings made right after adding a
    // collider (size, trigger, heights) are in place by then.
    void BuildPending() {
        if (!unbuilt_.empty()) BuildPendingNow();
    }

    btDiscreteDynamicsWorld& bullet() { return *world_; }
    // Whether the pair may touch at all (layers, ignore lists, same owner).
    bool MayTouch(const Collider::Handle& a, const Collider::Handle& b) const;
    static Collider::Handle* HandleOf(const btCollisionObject* o) {
        return static_cast<Collider::Handle*>(o->getUserPointer());
    }
    void IgnorePair(Collider& a, Collider& b, bool ignore);
    size_t colliderCount() const { return handles_.size(); }

    struct SweepHit {
        Collider::Handle* handle;
        float fraction;
        btVector3 point, normal;
    };
    long long stepCount() const { return steps_; }

private:
    struct Pair {
        Collider::Handle* a;  // joined before b
        Collider::Handle* b;
        uint64_t sa, sb;      // their serials
        Ref<Collider> refA, refB;
        bool trigger;
        bool collision;  // reported as a collision (a dynamic side, or swept into)
        Vector3 point, normal;  // normal from b towards a
        Vector3 relativeVelocity;  // b's velocity minus a's
        bool operator<(const Pair& o) const { return sa != o.sa ? sa < o.sa : sb < o.sb; }
        bool Same(const Pair& o) const { return sa == o.sa && sb == o.sb; }
    };
    enum class EventKind { TriggerExit, TriggerEnter, CollisionExit, CollisionEnter };
    struct Event {
        EventKind kind;
        Pair pair;
    };

    void BuildPendingNow();
    void Build(Collider::Handle& h);        // shape and collision object, into the world
    void Unbuild(Collider::Handle& h);      // out of the world
    void ResolveAttachment(Collider::Handle& h);
    bool SyncOne(Collider::Handle& h);      // false when it had to be rebuilt
    void SyncBodyFields(Collider::Handle& h);
    void SweepContinuous(Collider::Handle& h, const btTransform& from, const btTransform& to);
    void WriteBack(Collider::Handle& h);
    void GatherContacts();
    void AddPair(Collider::Handle* x, Collider::Handle* y, Vector3 point, Vector3 normalTowardsX, bool swept);
    void Dispatch(const Event& e);
    static void Deliver(GameObject* target, const Event& e, bool sideA);
    void EndPairsOf(Collider::Handle& h);

    std::unique_ptr<btDefaultCollisionConfiguration> config_;
    std::unique_ptr<btCollisionDispatcher> dispatcher_;
    std::unique_ptr<btBroadphaseInterface> broadphase_;
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver_;
    std::unique_ptr<btOverlapFilterCallback> filter_;
    std::unique_ptr<btDiscreteDynamicsWorld> world_;

    std::vector<std::unique_ptr<Collider::Handle>> handles_;
    std::vector<std::pair<Ref<Collider>, Ref<Collider>>> ignoredPairs_;
    std::vector<Pair> previous_, current_;
    std::vector<Event> events_;
    std::vector<Ref<GameObject>> changedOwners_;
    std::vector<Collider*> reattach_;
    std::vector<SweepHit> sweepHits_;
    std::vector<Collider::Handle*> unbuilt_;
    bool dispatching_ = false;
    bool stepping_ = false;
    Vector3 gravitySeen_{0, 0, 0};
    long long steps_ = 0;
    uint64_t nextSerial_ = 1;
    float lastDelta_ = 0.02f;
};

// Builds the Bullet shape for a collider's description at a world scale.
std::unique_ptr<btCollisionShape> MakeShape(const Collider& c, const Collider::ShapeDesc& d, Vector3 scale,
                                            bool forDynamicBody, std::unique_ptr<btTriangleMesh>& triangles,
                                            std::vector<float>& heightData, btTransform& offset);
bool SameShape(const Collider::ShapeDesc& a, const Collider::ShapeDesc& b);

}  // namespace engine::physics
