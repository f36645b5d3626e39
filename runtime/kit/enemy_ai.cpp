#include <algorithm>
#include <cmath>

#include "platform/fpskit.h"

namespace fps {

using namespace engine;

namespace {
Vector3 Flat(Vector3 v) { return {v.x, 0, v.z}; }
}  // namespace

void EnemyAI::Start() {
    if (!target)
        if (GameObject* p = GameObject::FindWithTag(kPlayerTag)) target = p->GetComponent<Player>();
}

void EnemyAI::Fall(float dt) {
    auto* body = GetComponent<CharacterController>();
    if (!body || !body->enabled()) return;
    if (body->isGrounded() && verticalSpeed_ < 0) verticalSpeed_ = -1;
    verticalSpeed_ += Physics::gravity.y * dt;
    const int flags = body->Move({0, verticalSpeed_ * dt, 0});
    if ((flags & CollisionBelow) && verticalSpeed_ < 0) verticalSpeed_ = -1;
}

void EnemyAI::MoveTowards(Vector3 point, float speed, float dt) {
    Transform& t = transform();
    const Vector3 to = Flat(point - t.position());
    const float dist = to.magnitude();
    if (dist > 1e-4f) {
        const Quaternion facing = Quaternion::LookRotation(to / dist);
        const float angle = Quaternion::Angle(t.rotation(), facing);
        const float turn = angle > 1e-3f ? std::min(1.f, turnSpeed * dt / angle) : 1.f;
        t.SetRotation(Quaternion::Slerp(t.rotation(), facing, turn));
    }
    const Vector3 step = dist > 1e-4f ? to / dist * std::min(speed * dt, dist) : Vector3{};
    auto* body = GetComponent<CharacterController>();
    if (!body || !body->enabled()) {
        t.SetPosition(t.position() + step);
        return;
    }
    if (body->isGrounded() && verticalSpeed_ < 0) verticalSpeed_ = -1;
    verticalSpeed_ += Physics::gravity.y * dt;
    const int flags = body->Move(step + Vector3{0, verticalSpeed_ * dt, 0});
    if ((flags & CollisionBelow) && verticalSpeed_ < 0) verticalSpeed_ = -1;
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
        if (!huntPlayer && alertRange > 0 && dist <= alertRange) huntPlayer = true;
    }
    if (huntPlayer && targetAlive) {
        if (dist <= attackRange) {
            if (state_ != EnemyState::Attack) attackCooldown_ = attackInterval * 0.5f;
            state_ = EnemyState::Attack;
            MoveTowards(target->transform().position(), 0, dt);  // face it
            attackCooldown_ -= dt;
            if (attackCooldown_ <= 0) {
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
    patrolIndex_ %= static_cast<int>(patrolPoints.size());
    const Vector3 goal = patrolPoints[static_cast<size_t>(patrolIndex_)];
    if (Flat(goal - transform().position()).magnitude() < 0.3f) {
        if (pauseLeft_ <= 0) pauseLeft_ = patrolPause;
        pauseLeft_ -= dt;
        Fall(dt);
        if (pauseLeft_ <= 0) patrolIndex_ = (patrolIndex_ + 1) % static_cast<int>(patrolPoints.size());
        return;
    }
    MoveTowards(goal, walkSpeed, dt);
}

}  // namespace fps
