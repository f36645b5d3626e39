/*
 * Takes hits on an enemy and carries them through to death. HitZone::Hit scales the damage for the
 * body part struck and passes it to its owner's ApplyDamage, which explosions and arrows may also
 * call directly. When the hit points run out, Die shuts down the AI and this component, optionally
 * turns the body into a ragdoll and tells the game. The dead_ flag makes later hits do nothing, so
 * a kill is reported once.
 */
#include <algorithm>

#include "platform/fpskit.h"

namespace fps {

using namespace engine;

EnemyAI* EnemyDamage::ai() const {
    if (auto* a = GetComponent<EnemyAI>()) return a;
    return gameObject()->GetComponentInParent<EnemyAI>();
}

int EnemyDamage::enemyId() const {
    const EnemyAI* a = ai();
    return a ? a->id : -1;
}

void EnemyDamage::ApplyDamage(float amount, Vector3 attackDir, Vector3 /*attackerPos*/, Transform* /*attacker*/,
                              bool isPlayer, bool /*isExplosion*/, Rigidbody* hitBody, float bodyForce) {
    if (dead_ || !isActiveAndEnabled()) return;
    hitPoints -= amount;
    if (hitPoints <= 0) {
        Die(attackDir, bodyForce);
        if (hitBody && !hitBody->isKinematic && bodyForce > 0)
            hitBody->AddForce(attackDir.normalized() * bodyForce, ForceMode::VelocityChange);
        return;
    }
    // Being shot gives the shooter away.
    if (EnemyAI* a = ai(); a && isPlayer) a->huntPlayer = true;
}

void EnemyDamage::Die(Vector3 attackDir, float bodyForce) {
    // Set before anything else, so a hit arriving while the steps below run is turned away by
    // ApplyDamage.
    dead_ = true;
    if (EnemyAI* a = ai()) {
        a->state_ = EnemyState::Dead;
        a->SetEnabled(false);
    }
    if (ragdollOnDeath) EnableRagdoll(attackDir.normalized() * bodyForce);
    // Dead enemies are no longer active damage components (for the game's collections).
    SetEnabled(false);
    if (removeBodyAfter > 0) Object::Destroy(gameObject(), removeBodyAfter);
    // Told last, when the enemy is already marked dead and disabled, so the game's hook sees the
    // finished state.
    GameHooks().EnemyKilled(enemyId());
}

// Replaces the character controller with a capsule of the same size on a dynamic body. The
// dimensions are read before the controller is disabled, and the numbers above serve when there is
// none.
void EnemyDamage::EnableRagdoll(Vector3 push) {
    if (ragdolled_) return;
    ragdolled_ = true;
    if (EnemyAI* a = ai()) a->SetEnabled(false);
    GameObject* g = gameObject();
    float radius = 0.35f, height = 1.8f;
    Vector3 centre{0, 0.9f, 0};
    if (auto* cc = g->GetComponent<CharacterController>()) {
        radius = cc->radius;
        height = cc->height;
        centre = cc->center;
        cc->SetEnabled(false);
    }
    auto* shape = g->AddComponent<CapsuleCollider>();
    shape->radius = radius;
    shape->height = height;
    shape->center = centre;
    auto* body = g->GetComponent<Rigidbody>();
    if (!body) body = g->AddComponent<Rigidbody>();
    body->isKinematic = false;
    body->useGravity = true;
    body->mass = 70;
    body->angularDrag = 0.5f;
    // Tip it over, away from the blow (or backwards when there is none).
    Vector3 away = push.sqrMagnitude() > 1e-6f ? push.normalized() : -transform().forward();
    // Only the horizontal direction matters for tipping. A blow straight down or up leaves nothing
    // after flattening, so the next lines fall back to backwards.
    away.y = 0;
    away = away.normalized();
    if (away == Vector3{}) away = -transform().forward();
    // Up crossed with the fall direction gives the axis that carries the top of the body that way:
    // for away = (0, 0, 1) the axis is (1, 0, 0), which turns up towards +z.
    const Vector3 axis = Vector3::Cross(Vector3::up(), away);
    body->velocity += push;
    body->angularVelocity += axis * 2.5f;
}

bool HitZone::Hit(float damage, Vector3 attackDir, Vector3 attackerPos, Transform* attacker, bool isPlayer,
                  bool isExplosion, float bodyForce) {
    if (!owner) owner = gameObject()->GetComponentInParent<EnemyDamage>();
    if (!owner || owner->dead() || !owner->isActiveAndEnabled()) return false;
    const float amount = damage * damageMultiplier;
    // Worked out before the damage is applied, so that HeadShot reaches the game ahead of
    // EnemyKilled. With 100 hit points left, damage 40 and a multiplier of 3, the 120 kills and
    // the shot counts.
    const bool kills = owner->hitPoints - amount <= 0;
    if (kind == HitZoneKind::Head && kills && !isExplosion && !headshotCounted_) {
        headshotCounted_ = true;
        GameHooks().HeadShot();
    }
    owner->ApplyDamage(amount, attackDir, attackerPos, attacker, isPlayer, isExplosion, nullptr, bodyForce);
    // True means this very hit killed, since an owner already dead returned false above.
    return owner->dead();
}

}  // namespace fps
