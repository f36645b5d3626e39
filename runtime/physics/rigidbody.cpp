/*
 * Records what gameplay code asks of a body between physics steps. Continuous forces and torques
 * add up in pending_, while impulses and velocity changes alter the velocity fields at once. Moves
 * only store a target, so a later call replaces an earlier one.
 */
#include <algorithm>

#include "runtime/physics/physics_world.h"

namespace engine {

using physics::PhysicsWorld;

void Rigidbody::OnEnable() { PhysicsWorld::Get().BodyChanged(*gameObject()); }

void Rigidbody::OnDisable() {
    if (PhysicsWorld* w = PhysicsWorld::Current()) w->BodyChanged(*gameObject());
}

void Rigidbody::AddForce(Vector3 force, ForceMode mode) {
    // The floor keeps the impulse division finite for a zero mass. With mass 2, an Impulse of 10
    // adds 5 to the velocity, while an Acceleration of 10 queues a force of 20.
    const float m = std::max(1e-4f, mass);
    switch (mode) {
        case ForceMode::Force: pending_.force += force; break;
        case ForceMode::Acceleration: pending_.force += force * m; break;
        case ForceMode::Impulse: velocity += force / m; break;
        case ForceMode::VelocityChange: velocity += force; break;
    }
    wakeRequested_ = true;
}

void Rigidbody::AddForceAtPosition(Vector3 force, Vector3 worldPoint, ForceMode mode) {
    AddForce(force, mode);
    const Vector3 arm = worldPoint - transform().position();
    AddTorque(Vector3::Cross(arm, force), mode);
}

void Rigidbody::AddTorque(Vector3 torque, ForceMode mode) {
    // Without the inertia tensor at hand, at-once modes treat the body as a unit sphere of its mass.
    const float m = std::max(1e-4f, mass);
    switch (mode) {
        case ForceMode::Force: pending_.torque += torque; break;
        case ForceMode::Acceleration: pending_.torque += torque * m; break;
        // A solid unit sphere has inertia 0.4 * m: with mass 5 that is 2, so a torque impulse of 6
        // adds 3.
        case ForceMode::Impulse: angularVelocity += torque / (0.4f * m); break;
        case ForceMode::VelocityChange: angularVelocity += torque; break;
    }
    wakeRequested_ = true;
}

void Rigidbody::AddExplosionForce(float force, Vector3 position, float radius, float upwardsModifier, ForceMode mode) {
    Vector3 centre = position;
    // Lowering the centre tilts the push upwards and also changes the distance used for falloff. A
    // body at (3,0,0), a blast at the origin and a modifier of 4 give an offset of (3,4,0) and a
    // distance of 5; with radius 10, half the force is applied.
    centre.y -= upwardsModifier;
    const Vector3 d = transform().position() - centre;
    const float dist = d.magnitude();
    if (radius > 0 && dist > radius) return;
    const float falloff = radius > 0 ? 1.f - dist / radius : 1.f;
    const Vector3 dir = dist > 1e-4f ? d / dist : Vector3::up();
    AddForce(dir * (force * falloff), mode);
}

void Rigidbody::MovePosition(Vector3 p) {
    pending_.moveRequested = true;
    pending_.movePosition = p;
}

void Rigidbody::MoveRotation(Quaternion r) {
    pending_.rotateRequested = true;
    pending_.moveRotation = r;
}

}  // namespace engine
