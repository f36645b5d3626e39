/*
 * Runs a fuse and then a single blast that hurts enemies and the player and throws loose bodies.
 * Enabling the component starts the Fuse routine, which waits and calls Detonate. Detonate first
 * collects what lies within the radius, then applies damage, and pushes the bodies last, so that
 * ragdolls created by the damage fly too. The exploded_ flag guards both the fuse and the blast.
 */
#include <algorithm>

#include "platform/engine/shapes.h"
#include "platform/fpskit.h"

namespace fps {

using namespace engine;

void Explosive::OnEnable() {
    if (!exploded_) StartRoutine(Fuse());
}

Routine Explosive::Fuse() {
    co_await WaitForSeconds(fuseTime);
    Detonate();
}

namespace {
// A bright ball that lingers a moment where the blast went off.
void Flash(Vector3 at, float radius) {
    static const std::shared_ptr<const Mesh> ball = Shapes::Share(Shapes::Sphere(1, 10, 6, {1.f, 0.62f, 0.15f}));
    static const auto glow = [] {
        auto m = std::make_shared<Material>();
        m->name = "blast";
        m->shading = Material::Shading::Unlit;
        return m;
    }();
    // Created without a parent, so hiding the explosive afterwards does not hide the flash.
    GameObject* g = GameObject::Create("Blast");
    g->transform().localPosition = at;
    g->transform().localScale = Vector3::one() * std::max(0.3f, radius * 0.25f);
    auto* r = g->AddComponent<MeshRenderer>();
    r->mesh = ball;
    r->material = glow;
    r->castShadows = false;
    Object::Destroy(g, 0.4f);
}
}  // namespace

void Explosive::Detonate() {
    // Several fuses, or a direct call before the fuse ends, still give one blast.
    if (exploded_) return;
    exploded_ = true;
    const Vector3 centre = transform().position();
    Flash(centre, radius);
    std::vector<Collider*> found;
    Physics::OverlapSphere(centre, radius, found, LayerMask::Everything, QueryTriggerInteraction::Ignore);
    std::vector<EnemyDamage*> enemies;
    std::vector<Rigidbody*> bodies;
    Player* player = nullptr;
    for (Collider* c : found) {
        GameObject* g = c->gameObject();
        if (auto* zone = g->GetComponent<HitZone>(); zone && zone->owner) {
            // An enemy's head, torso and controller can all be found by the sphere. Listing the
            // owner once keeps it from taking the damage several times.
            if (std::find(enemies.begin(), enemies.end(), zone->owner) == enemies.end()) enemies.push_back(zone->owner);
        } else if (auto* e = g->GetComponentInParent<EnemyDamage>()) {
            if (std::find(enemies.begin(), enemies.end(), e) == enemies.end()) enemies.push_back(e);
        }
        if (auto* p = g->GetComponentInParent<Player>()) player = p;
        if (Rigidbody* rb = c->attachedRigidbody(); rb && std::find(bodies.begin(), bodies.end(), rb) == bodies.end())
            bodies.push_back(rb);
    }
    // Falls off linearly but not below a fifth: with a radius of 5, a distance of 2 gives 0.6,
    // while 4.5 gives 0.1 and is raised to 0.2. The floor also covers a target whose collider
    // reaches into the sphere while its origin lies outside.
    auto falloff = [&](Vector3 p) { return std::clamp(1.f - Vector3::Distance(p, centre) / radius, 0.2f, 1.f); };
    for (EnemyDamage* e : enemies) {
        const Vector3 p = e->transform().position();
        // Goes straight to the enemy, so the hit zones' multipliers play no part in blast damage.
        e->ApplyDamage(damage * falloff(p), (p - centre).normalized(), centre, &transform(), fromPlayer, true, nullptr,
                       force * falloff(p));
    }
    if (player && damagePlayer) player->ApplyDamage(playerDamage * falloff(player->transform().position()));
    // Bodies made by the blast itself (a ragdoll above) are pushed too.
    for (EnemyDamage* e : enemies)
        if (auto* rb = e->GetComponent<Rigidbody>(); rb && std::find(bodies.begin(), bodies.end(), rb) == bodies.end())
            bodies.push_back(rb);
    // Kinematic is tested only now, after the damage, because a death may just have released a
    // body.
    for (Rigidbody* rb : bodies)
        if (!rb->isKinematic) rb->AddExplosionForce(force, centre, radius, 0.5f, ForceMode::VelocityChange);
    if (hideOnBlast) gameObject()->SetActive(false);
}

}  // namespace fps
