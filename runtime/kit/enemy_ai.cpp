/*
 * Drives an enemy each frame through idling, patrolling, hunting and attacking. Update picks the
 * state from the spawned flag, the distance to the player and the patrol list, then hands the
 * motion to MoveTowards or Fall. Both of those split the frame with Steps and share
 * verticalSpeed_, so gravity carries over when the enemy changes from walking to standing.
 * EnemyDamage reaches in from outside: it sets huntPlayer when the player scores a hit, and on
 * death it sets the state and disables this component.
 */
#include <algorithm>
#include <cmath>

#include "platform/fpskit.h"

namespace fps {

using namespace engine;

namespace {
Vector3 Flat(Vector3 v) { return {v.x, 0, v.z}; }

// A long frame is walked in steps of at most a sixtieth of a second, as at full frame rate: the
// ray that finds the ground under the feet reaches only a step's fall below them, so a slow
// frame's stride downhill would end under the terrain and the body would fall through it.
int Steps(float dt) { return std::clamp(static_cast<int>(std::ceil(dt * 60 - 1e-3f)), 1, 8); }
}  // namespace

void EnemyAI::Start() {
    // A target assigned beforehand is kept. If no player is found the pointer stays null, and
    // Update then treats the target as not alive.
    if (!target)
        if (GameObject* p = GameObject::FindWithTag(kPlayerTag)) target = p->GetComponent<Player>();
}

void EnemyAI::Fall(float dt) {
    auto* body = GetComponent<CharacterController>();
    if (!body || !body->enabled()) return;
    const int steps = Steps(dt);
    const float h = dt / static_cast<float>(steps);
    for (int i = 0; i < steps; ++i) {
        // Resting on the ground resets the fall speed to a small downward value. Without it the
        // speed would keep growing while standing, and the enemy would drop at full speed from the
        // first ledge.
        if (body->isGrounded() && verticalSpeed_ < 0) verticalSpeed_ = -1;
        verticalSpeed_ += Physics::gravity.y * h;
        const int flags = body->Move({0, verticalSpeed_ * h, 0});
        if ((flags & CollisionBelow) && verticalSpeed_ < 0) verticalSpeed_ = -1;
    }
}

// Turns towards the point and walks to it over the ground plane, applying gravity as Fall does. A
// speed of 0 gives only the turn and the fall, which is how an attacking enemy keeps facing its
// target.
void EnemyAI::MoveTowards(Vector3 point, float speed, float dt) {
    Transform& t = transform();
    const Vector3 to = Flat(point - t.position());
    const float dist = to.magnitude();
    if (dist > 1e-4f) {
        const Quaternion facing = Quaternion::LookRotation(to / dist);
        const float angle = Quaternion::Angle(t.rotation(), facing);
        // Fraction of the remaining angle to cover this frame: with turnSpeed 360, dt 0.02 and an
        // angle of 90 it is 7.2 / 90 = 0.08. A tiny angle takes 1 to avoid dividing by zero.
        const float turn = angle > 1e-3f ? std::min(1.f, turnSpeed * dt / angle) : 1.f;
        t.SetRotation(Quaternion::Slerp(t.rotation(), facing, turn));
    }
    auto* body = GetComponent<CharacterController>();
    const int steps = Steps(dt);
    const float h = dt / static_cast<float>(steps);
    for (int i = 0; i < steps; ++i) {
        const Vector3 left = Flat(point - t.position());
        const float far = left.magnitude();
        // Measured afresh in each step because Move may be blocked or deflected. The length is
        // capped at the distance left, so the enemy stops on the point rather than overshooting
        // it.
        const Vector3 step = far > 1e-4f ? left / far * std::min(speed * h, far) : Vector3{};
        if (!body || !body->enabled()) {
            t.SetPosition(t.position() + step);
            continue;
        }
        if (body->isGrounded() && verticalSpeed_ < 0) verticalSpeed_ = -1;
        verticalSpeed_ += Physics::gravity.y * h;
        const int flags = body->Move(step + Vector3{0, verticalSpeed_ * h, 0});
        if ((flags & CollisionBelow) && verticalSpeed_ < 0) verticalSpeed_ = -1;
    }
}

void EnemyAI::Update() {
    const float dt = Time::deltaTime();
    if (!spawned) {
        state_ = EnemyState::Idle;
        Fall(dt);
        return;
    }
    const bool targetAlive = target && target->isActiveAndEnabled() && !target->dead();
    float dist = 0;
    if (targetAlive) {
        dist = Flat(target->transform().position() - transform().position()).magnitude();
        // An alertRange of 0 or less turns noticing off. The flag is not cleared here, so the hunt
        // goes on after the player leaves the range.
        if (!huntPlayer && alertRange > 0 && dist <= alertRange) huntPlayer = true;
    }
    if (huntPlayer && targetAlive) {
        if (dist <= attackRange) {
            // The first blow lands half an interval after the enemy comes into range: with
            // attackInterval 2 that is one second. Leaving for the hunt and returning restarts
            // this wait.
            if (state_ != EnemyState::Attack) attackCooldown_ = attackInterval * 0.5f;
            state_ = EnemyState::Attack;
            MoveTowards(target->transform().position(), 0, dt);  // face it
            attackCooldown_ -= dt;
            if (attackCooldown_ <= 0) {
                // Adding the interval instead of assigning it carries the overshoot on: a cooldown
                // of -0.01 with an interval of 2 becomes 1.99, so the attack rate does not depend
                // on the frame rate.
                attackCooldown_ += attackInterval;
                target->ApplyDamage(attackDamage);
            }
        } else {
            state_ = EnemyState::Hunt;
            MoveTowards(target->transform().position(), runSpeed, dt);
        }
        return;
    }
    if (patrolPoints.empty()) {
        state_ = EnemyState::Idle;
        Fall(dt);
        return;
    }
    state_ = EnemyState::Patrol;
    // Keeps the index valid if the list has become shorter since the last frame.
    patrolIndex_ %= static_cast<int>(patrolPoints.size());
    const Vector3 goal = patrolPoints[static_cast<size_t>(patrolIndex_)];
    if (Flat(goal - transform().position()).magnitude() < 0.3f) {
        // Starts the wait on arrival, since pauseLeft_ is spent by then. With a patrolPause of 0
        // the subtraction below makes it negative at once, and the next point is chosen in the
        // same frame.
        if (pauseLeft_ <= 0) pauseLeft_ = patrolPause;
        pauseLeft_ -= dt;
        Fall(dt);
        if (pauseLeft_ <= 0) patrolIndex_ = (patrolIndex_ + 1) % static_cast<int>(patrolPoints.size());
        return;
    }
    MoveTowards(goal, walkSpeed, dt);
}

}  // namespace fps
