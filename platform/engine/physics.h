#pragma once
// The physics model: rigid bodies, colliders, a character controller, layers and scene queries.
//
// Components hold the model; the physics system (runtime/physics) mirrors it into the simulation on
// every fixed step and writes moved bodies back. The system is installed by the first collider or
// body that wakes, so headless runs and tests need no set-up.
//
// Per fixed step, after every FixedUpdate:
//   1. transforms → bodies: static colliders and kinematic bodies follow their transforms; a dynamic
//      body whose transform was moved by code is teleported there; shapes follow size and scale
//   2. kinematic bodies in Continuous mode are swept from their last pose to the new one
//   3. the simulation steps by the fixed delta under Physics::gravity
//   4. bodies → transforms (position, rotation, velocity)
//   5. contacts: all OnTriggerExit, then OnTriggerEnter, OnCollisionExit, OnCollisionEnter; within
//      each, pairs in the order their colliders were enabled, the earlier side first; to the
//      enabled components of both objects (and of the attached body's object)
// A collider that leaves the simulation (disabled, deactivated, destroyed) ends its contacts at
// once: both sides get their exit hooks right then, while the leaving collider is still valid
// (an inactive object's components get none).
//
// Trigger hooks need at least one side to move (a body or a character controller); collision hooks
// need a dynamic body on one side, or a Continuous kinematic body that swept into the other.
// Queries see the colliders where the last fixed step put them (Physics::SyncTransforms to update
// them in between).
#include <cstdint>
#include <initializer_list>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/object.h"
#include "platform/engine/render.h"

namespace engine {

class Rigidbody;
class Collider;
class HeightFieldCollider;
struct RaycastHit;

// ---- layers -----------------------------------------------------------------------------------

// Layer numbers 0..31 and masks with one bit per layer.
class LayerMask {
public:
    static constexpr int kLayerCount = 32;
    static constexpr int Everything = ~0;
    static constexpr int Nothing = 0;
    static constexpr int Of(int layer) { return layer >= 0 && layer < kLayerCount ? (1 << layer) : 0; }
    static constexpr bool Contains(int mask, int layer) { return (mask & Of(layer)) != 0; }

    // Named layers: "Default" 0, "TransparentFX" 1, "Ignore Raycast" 2, "Water" 4, "UI" 5, and the
    // game's "Ground" 8, "Enemy" 9, "Hit Zone" 10, "Player" 11, "Arrow" 12, "Target" 13.
    static std::string LayerToName(int layer);  // empty when unnamed
    static int NameToLayer(std::string_view name);  // -1 when unknown
    static int GetMask(std::initializer_list<std::string_view> names);  // unknown names add nothing
    static void SetLayerName(int layer, std::string name);
};

// The layer used by rays that should never hit an object ("Ignore Raycast").
inline constexpr int kIgnoreRaycastLayer = 2;

// ---- bodies -----------------------------------------------------------------------------------

enum class ForceMode {
    Force,          // newtons, spread over the next fixed step (mass matters)
    Acceleration,   // m/s², spread over the next fixed step
    Impulse,        // N·s, at once (mass matters)
    VelocityChange  // m/s, at once
};

enum class CollisionDetectionMode { Discrete, Continuous };

// A body moved by the simulation (dynamic) or by its transform (kinematic). Its shape is the first
// enabled non-trigger collider on its own object; its other colliders, and those below it that have
// no body of their own, ride along: they follow it and touch other things, never it.
class Rigidbody : public Component {
public:
    float mass = 1;
    float drag = 0;          // linear damping per second
    float angularDrag = 0.05f;
    bool useGravity = true;
    bool isKinematic = false;
    bool freezeRotation = false;
    // Continuous sweeps a kinematic body along each step's motion, so a fast one (an arrow) cannot
    // pass through thin colliders without a contact. Dynamic bodies use the simulation's own CCD.
    CollisionDetectionMode collisionDetectionMode = CollisionDetectionMode::Discrete;

    // Written back by every fixed step; writing them sets the body's motion for the next step.
    Vector3 velocity;
    Vector3 angularVelocity;  // radians per second

    void AddForce(Vector3 force, ForceMode mode = ForceMode::Force);
    void AddForceAtPosition(Vector3 force, Vector3 worldPoint, ForceMode mode = ForceMode::Force);
    void AddTorque(Vector3 torque, ForceMode mode = ForceMode::Force);
    // Pushes away from `position`, weaker towards `radius`; nothing beyond it.
    void AddExplosionForce(float force, Vector3 position, float radius, float upwardsModifier = 0,
                           ForceMode mode = ForceMode::Force);
    // Kinematic bodies: move there during the next step (swept when Continuous).
    void MovePosition(Vector3 worldPosition);
    void MoveRotation(Quaternion worldRotation);

    bool IsSleeping() const { return sleeping_; }
    void WakeUp() { wakeRequested_ = true; }
    Vector3 position() const { return transform().position(); }

    void OnEnable() override;
    void OnDisable() override;

    // Read by the physics system.
    struct Pending {
        Vector3 force, torque;  // world, summed since the last step (forces at positions add torque)
        bool moveRequested = false;
        Vector3 movePosition;
        bool rotateRequested = false;
        Quaternion moveRotation;
    };
    Pending& pending() { return pending_; }
    bool TakeWakeRequest() { bool w = wakeRequested_; wakeRequested_ = false; return w; }
    void SetSleepingFromSimulation(bool s) { sleeping_ = s; }

private:
    Pending pending_;
    bool sleeping_ = false;
    bool wakeRequested_ = false;
};

// ---- colliders --------------------------------------------------------------------------------

struct Bounds {
    Vector3 center;
    Vector3 extents;  // half sizes
    Vector3 min() const { return center - extents; }
    Vector3 max() const { return center + extents; }
    Vector3 size() const { return extents * 2; }
    bool Contains(Vector3 p) const {
        const Vector3 a = min(), b = max();
        return p.x >= a.x && p.x <= b.x && p.y >= a.y && p.y <= b.y && p.z >= a.z && p.z <= b.z;
    }
};

// The shape of an object in the simulation. A trigger reports overlaps and is passed through.
class Collider : public Component {
public:
    bool isTrigger = false;
    // Bounciness and friction of the surface, 0..1 (the simulation combines the two sides).
    float bounciness = 0;
    float friction = 0.6f;

    // The body that owns this collider: on this object or the nearest ancestor; null when static.
    Rigidbody* attachedRigidbody() const;
    // World-space bounds as of the last fixed step (the transform's position before the first).
    Bounds bounds() const;
    // A ray against this collider alone.
    bool Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance) const;

    void OnEnable() override;
    void OnDisable() override;
    ~Collider() override;

    // The shape in the collider's own space, before the transform's scale. Read by the physics system.
    struct ShapeDesc {
        enum class Kind { Box, Sphere, Capsule, Mesh, HeightField } kind = Kind::Box;
        Vector3 center;
        Vector3 size{1, 1, 1};  // box: full size; sphere: x = radius; capsule: x = radius, y = height
        int direction = 1;      // capsule axis: 0 x, 1 y, 2 z
        std::shared_ptr<const Mesh> mesh;
        bool convex = false;
        uint64_t version = 0;   // mesh and height-field contents
    };
    virtual ShapeDesc Shape() const = 0;

    // The simulation's record of this collider (owned by the physics system).
    struct Handle;
    Handle* handle() const { return handle_; }
    void SetHandle(Handle* h) { handle_ = h; }

private:
    Handle* handle_ = nullptr;
};

class BoxCollider : public Collider {
public:
    Vector3 center;
    Vector3 size{1, 1, 1};
    ShapeDesc Shape() const override;
};

class SphereCollider : public Collider {
public:
    Vector3 center;
    float radius = 0.5f;
    ShapeDesc Shape() const override;
};

class CapsuleCollider : public Collider {
public:
    Vector3 center;
    float radius = 0.5f;
    float height = 2;   // end to end, caps included
    int direction = 1;  // axis: 0 x, 1 y, 2 z
    ShapeDesc Shape() const override;
};

// A triangle mesh. Static meshes may be concave; on a dynamic body the mesh's convex hull is used.
class MeshCollider : public Collider {
public:
    std::shared_ptr<const Mesh> sharedMesh;
    bool convex = false;
    ShapeDesc Shape() const override;
};

// A terrain: a grid of heights (world units, before the transform's scale) over a rectangle that
// starts at the object's position and extends along +x and +z.
class HeightFieldCollider : public Collider {
public:
    int samplesX = 2;  // grid points along x (at least 2)
    int samplesZ = 2;  // grid points along z (at least 2)
    Vector3 size{100, 0, 100};   // x and z extent; y unused
    std::vector<float> heights;  // samplesX × samplesZ, row by row along z: heights[z * samplesX + x]

    // Call after changing the grid so the simulation rebuilds the shape.
    void Refresh() { ++version_; }
    // Height of the surface (world) under a world point; the grid is bilinear between samples.
    float SampleHeight(Vector3 worldPosition) const;
    ShapeDesc Shape() const override;

private:
    uint64_t version_ = 0;
};

// ---- contacts ---------------------------------------------------------------------------------

struct ContactPoint {
    Vector3 point;
    Vector3 normal;  // from the other collider towards this one
    float separation = 0;
};

// What a collision hook receives: the other side of the contact.
struct Collision {
    Collider* collider = nullptr;    // the other collider
    Rigidbody* rigidbody = nullptr;  // its body, null when static
    GameObject* gameObject() const;
    Transform* transform() const;
    Vector3 relativeVelocity;  // the other's velocity minus this one's, at first contact
    ContactPoint contact;      // the deepest point
    int contactCount = 0;
};

// ---- character controller ---------------------------------------------------------------------

enum CollisionFlags : int { CollisionNone = 0, CollisionSides = 1, CollisionAbove = 2, CollisionBelow = 4 };

// An upright capsule moved by code, sliding along what it meets; it is not pushed by bodies. Other
// triggers see it as a moving collider. On the ground, moves across are made lifted by `stepOffset`
// (so low steps and bumps pass under it); on height fields the ground is found under its centre.
class CharacterController : public Collider {
public:
    Vector3 center{0, 0.9f, 0};  // the default capsule stands on the object's origin
    float radius = 0.4f;
    float height = 1.8f;
    float slopeLimit = 50;   // degrees: steeper ground counts as a wall
    float stepOffset = 0.35f;
    float skinWidth = 0.02f;
    // Layers the capsule is stopped by (triggers never stop it).
    int collisionMask = LayerMask::Everything;

    // Moves by `motion` (world), sliding along surfaces. Returns the CollisionFlags touched.
    int Move(Vector3 motion);
    bool isGrounded() const { return grounded_; }
    Vector3 velocity() const { return velocity_; }  // of the last Move, per second of game time
    int collisionFlags() const { return flags_; }

    ShapeDesc Shape() const override;

private:
    bool grounded_ = false;
    int flags_ = 0;
    Vector3 velocity_;
};

// ---- queries ----------------------------------------------------------------------------------

enum class QueryTriggerInteraction { UseGlobal, Ignore, Collide };

struct RaycastHit {
    Collider* collider = nullptr;
    Vector3 point;
    Vector3 normal;
    float distance = 0;
    Rigidbody* rigidbody() const { return collider ? collider->attachedRigidbody() : nullptr; }
    GameObject* gameObject() const { return collider ? collider->gameObject() : nullptr; }
    Transform* transform() const { return collider ? &collider->transform() : nullptr; }
};

class Physics {
public:
    static inline Vector3 gravity{0, -9.81f, 0};
    // Whether queries with UseGlobal hit triggers.
    static inline bool queriesHitTriggers = true;
    static constexpr float kInfinity = std::numeric_limits<float>::infinity();

    // The nearest hit along the ray; false when nothing is hit. `direction` need not be unit length.
    static bool Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance = kInfinity,
                        int layerMask = LayerMask::Everything,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static bool Raycast(Vector3 origin, Vector3 direction, float maxDistance = kInfinity,
                        int layerMask = LayerMask::Everything,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static bool Linecast(Vector3 from, Vector3 to, RaycastHit& hit, int layerMask = LayerMask::Everything,
                         QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    // Every hit along the ray, nearest first, into `hits` (cleared first; its capacity is reused).
    static int RaycastAll(Vector3 origin, Vector3 direction, std::vector<RaycastHit>& hits,
                          float maxDistance = kInfinity, int layerMask = LayerMask::Everything,
                          QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    // A sphere swept along the ray; the nearest hit.
    static bool SphereCast(Vector3 origin, float radius, Vector3 direction, RaycastHit& hit,
                           float maxDistance = kInfinity, int layerMask = LayerMask::Everything,
                           QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    // Colliders whose shapes overlap the sphere, into `results` (cleared first).
    static int OverlapSphere(Vector3 center, float radius, std::vector<Collider*>& results,
                             int layerMask = LayerMask::Everything,
                             QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);

    // Layer pairs that never touch (contacts, and character controllers' sweeps). Set it up before
    // the colliders concerned are enabled: pairs already found are kept.
    static void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
    static bool GetIgnoreLayerCollision(int layerA, int layerB);
    // Two colliders that never touch each other.
    static void IgnoreCollision(Collider& a, Collider& b, bool ignore = true);

    // Moves every collider to its transform now, for queries between fixed steps.
    static void SyncTransforms();
};

}  // namespace engine
