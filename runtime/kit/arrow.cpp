#include <algorithm>

#include "platform/fpskit.h"

namespace fps {

using namespace engine;

void Arrow::Launch(Vector3 launchVelocity) {
    velocity = launchVelocity;
    flying_ = true;
    stuck_ = false;
    flightTime_ = 0;
    if (launchVelocity.sqrMagnitude() > 1e-8f) transform().SetRotation(Quaternion::LookRotation(launchVelocity));
}

void Arrow::FixedUpdate() {
    if (stuck_ && !colliderOff_) {
        // One step after sticking: the step that swept it into the target has reported the hit.
        colliderOff_ = true;
        if (auto* c = GetComponent<Collider>()) c->SetEnabled(false);
    }
    if (!flying_) return;
    const float dt = Time::deltaTime();
    flightTime_ += dt;
    if (flightTime_ > maxFlightTime) {
        flying_ = false;
        Object::Destroy(gameObject());
        return;
    }
    Transform& t = transform();
    const Vector3 from = t.position();
    const Vector3 next = velocity + Physics::gravity * (gravityScale * dt);
    const Vector3 step = (velocity + next) * (0.5f * dt);
    RaycastHit hit;
    if (Physics::Raycast(from, step, hit, step.magnitude(), hitMask, QueryTriggerInteraction::Ignore)) {
        Stick(hit);
        return;
    }
    t.SetPosition(from + step);
    velocity = next;
    if (velocity.sqrMagnitude() > 1e-8f) t.SetRotation(Quaternion::LookRotation(velocity));
}

void Arrow::Stick(const RaycastHit& hit) {
    flying_ = false;
    stuck_ = true;
    stuckTo_ = hit.collider;
    Transform& t = transform();
    const Vector3 dir = velocity.normalized();
    const float speed = velocity.magnitude();
    const Surface* surface = hit.gameObject()->GetComponentInParent<Surface>();
    t.SetPosition(hit.point + dir * (penetration + (surface ? surface->sink : 0.f)));
    const Vector3 attackerPos = shooter ? shooter->position() : hit.point - dir;

    if (Rigidbody* rb = hit.rigidbody(); rb && !rb->isKinematic)
        rb->AddForceAtPosition(dir * (speed * 0.02f), hit.point, ForceMode::Impulse);
    ImpactEffects::Impact(hit, ImpactSource::Arrow);
    GameObject* target = hit.gameObject();
    gameObject()->SetParent(target, true);
    if (stuckLifetime > 0) Object::Destroy(gameObject(), stuckLifetime);
    // A moved (kinematic) arrow and a collider without a body never touch in the physics step, so
    // the struck object hears of the hit here; objects with bodies hear of it from the step.
    if (!hit.rigidbody()) ReportHit(*target, hit);

    // Damage last: it may end the level, and everything above belongs to this hit.
    const float amount = damage + extraDamage;
    if (auto* zone = hit.collider->GetComponent<HitZone>())
        zone->Hit(amount, dir, attackerPos, shooter, fromPlayer, false, speed * 0.05f);
    else if (auto* enemy = target->GetComponentInParent<EnemyDamage>())
        enemy->ApplyDamage(amount, dir, attackerPos, shooter, fromPlayer, false, hit.rigidbody(), speed * 0.05f);
}

void Arrow::ReportHit(GameObject& target, const RaycastHit& hit) {
    Collision c;
    c.collider = GetComponent<Collider>();
    c.rigidbody = GetComponent<Rigidbody>();
    c.relativeVelocity = velocity;
    c.contact.point = hit.point;
    c.contact.normal = -hit.normal;
    c.contactCount = 1;
    if (!c.collider) return;
    Ref<GameObject> alive(&target);
    // Hooks may add components; read the list by index.
    for (size_t i = 0; i < target.components().size() && alive; ++i) {
        Component* comp = target.components()[i].get();
        if (comp->isActiveAndEnabled()) comp->OnCollisionEnter(c);
    }
}

void Arrow::Update() {
    if (!flying_ || lastArrowCalled_ || !arrowCamera) return;
    KitGameHooks& hooks = GameHooks();
    if (hooks.RemainingTargets() != 1) return;
    // The look-ahead stops at the first solid thing: a target behind a wall is not about to die.
    RaycastHit hit;
    if (!Physics::Raycast(transform().position(), velocity, hit, lookAheadDistance, lookAheadMask | hitMask,
                          QueryTriggerInteraction::Ignore))
        return;
    if (!LayerMask::Contains(lookAheadMask, hit.gameObject()->layer)) return;
    auto* zone = hit.collider->GetComponent<HitZone>();
    EnemyDamage* enemy = zone && zone->owner ? zone->owner : hit.gameObject()->GetComponentInParent<EnemyDamage>();
    if (!enemy || !enemy->isActiveAndEnabled() || enemy->dead()) return;
    const float amount = (damage + extraDamage) * (zone ? zone->damageMultiplier : 1.f);
    if (enemy->hitPoints - amount > 0) return;
    lastArrowCalled_ = true;
    hooks.LastArrowLookAhead(*arrowCamera, *enemy->gameObject());
}

}  // namespace fps
