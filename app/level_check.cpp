/*
 * Compares a level's data file with the physics world the scene has grown from it, and collects
 * each mismatch as a sentence in a list that stays empty when nothing is found. The level's
 * specification supplies the positions, and sphere and ray queries tell what is solid there. The
 * work runs in order: first the points a player could look from are gathered, then enemies, drones
 * and arrow traps are tested against them. Two views of the same world are used, one with ground
 * and water for sight and flight, one without them for asking whether a spot is free.
 */
#include "app/level_check.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>

#include "level/level_model.h"
#include "level/net_manager.h"
#include "level/ragdoll_activator.h"
#include "platform/engine.h"
#include "platform/fpskit.h"
#include "scenes/level_content.h"
#include "scenes/level_world.h"

namespace quiver::app {

using namespace engine;
using fps::Weapon;

namespace {

std::string At(Vector2 p) {
    char s[64];
    std::snprintf(s, sizeof s, "(%.1f, %.1f)", p.x, p.y);
    return s;
}

// Walks up from the object itself through its parents, so a collider on a child of the named
// object counts too. A null object gives false.
bool Within(const GameObject* g, const char* name) {
    for (; g; g = g->parent())
        if (g->name == name) return true;
    return false;
}

// What stands in the way of a look or a flight: the world's solid shapes. The level's gate opens
// on its own, so it hides nothing for good.
class World {
public:
    explicit World(int mask) : mask_(mask) {}

    // Asks for every hit along the segment, not just the nearest, because a gate in front may have
    // a wall behind it that still blocks. The target's own collider is passed over, or it would
    // hide itself; a child of the target would still block.
    bool Sees(Vector3 from, Vector3 to, const GameObject* target = nullptr) const {
        const Vector3 d = to - from;
        Physics::RaycastAll(from, d, hits_, d.magnitude(), mask_, QueryTriggerInteraction::Ignore);
        for (const RaycastHit& h : hits_)
            if (!Within(h.gameObject(), "Gate") && h.gameObject() != target) return false;
        return true;
    }
    // The first solid shape a sphere meets between two points, or null.
    const GameObject* Touches(Vector3 from, Vector3 to, float radius) const {
        // The starting position is tested on its own, so that a shape the sphere already stands in
        // is reported whatever the sweep makes of it.
        if (const GameObject* g = Overlaps(from, radius)) return g;
        const Vector3 d = to - from;
        RaycastHit hit;
        // Two points closer than a millimetre give no usable direction, so the sweep is skipped
        // and the overlap test above decides alone. That is the case for a path with a single
        // waypoint.
        if (d.magnitude() > 1e-3f && Physics::SphereCast(from, radius, d, hit, d.magnitude(), mask_, QueryTriggerInteraction::Ignore))
            return hit.gameObject();
        return nullptr;
    }
    const GameObject* Overlaps(Vector3 at, float radius) const {
        Physics::OverlapSphere(at, radius, found_, mask_, QueryTriggerInteraction::Ignore);
        return found_.empty() ? nullptr : found_.front()->gameObject();
    }

private:
    int mask_;
    // Buffers reused from one query to the next, mutable because the queries are const. Two
    // threads must not share one World.
    mutable std::vector<RaycastHit> hits_;
    mutable std::vector<Collider*> found_;
};

}  // namespace

std::vector<std::string> CheckBuiltLevel(int mode, int level, const fps::Weapon* weapon) {
    std::vector<std::string> problems;
    // The whole directory is loaded, so a content error in another level's file is reported here
    // as well.
    const content::LevelSet set = content::LoadLevelDirectory(std::filesystem::path(Application::contentDirectory()) / "levels");
    for (const std::string& e : set.errors) problems.push_back("content: " + e);
    // The order matters: the mode is checked before it indexes the sets, and the level before it
    // indexes the mode. The last test catches an index in range whose slot holds no level.
    if (mode < 0 || mode > 1 || level < 0 || level >= static_cast<int>(set.modes[mode].size()) || !set.modes[mode][level]) {
        problems.push_back("no level file for this card");
        return problems;
    }
    const content::LevelSpec& L = *set.modes[mode][static_cast<size_t>(level)];
    const level_scene::LevelGround ground(L.terrain);
    // Brings the colliders up to date with transforms set since the last physics step; without it
    // the queries below could meet shapes at their old places.
    Physics::SyncTransforms();

    // Characters, targets, the player and arrows are taken out of the mask, so an enemy neither
    // blocks the view of itself nor counts as a prop it stands in.
    const int moving = LayerMask::Of(fps::layers::Enemy) | LayerMask::Of(fps::layers::HitZone) | LayerMask::Of(fps::layers::Target) |
                       LayerMask::Of(fps::layers::Player) | LayerMask::Of(fps::layers::Arrow) | LayerMask::Of(kIgnoreRaycastLayer);
    const int hitMask = weapon ? weapon->hitMask : fps::Weapon::DefaultHitMask();
    const World world(hitMask & ~moving);
    // Ground and water are left out here because a body standing on a slope would otherwise touch
    // the terrain and be reported as stuck.
    const World props(hitMask & ~moving & ~LayerMask::Of(fps::layers::Ground) & ~LayerMask::Of(fps::layers::Water));

    // On the terrain, clear of the ridge along its edge.
    const float edge = L.terrain.size / 2 - 3;
    // A square test around the centre: a terrain of size 120 gives an edge of 57, so (57, -57) is
    // still inside and (58, 0) is not.
    auto onTerrain = [&](Vector2 p) { return std::abs(p.x) <= edge && std::abs(p.y) <= edge; };
    auto outside = [&](const std::string& what, Vector2 p) {
        if (!onTerrain(p))
            problems.push_back(what + " at " + At(p) + " is outside the terrain (which reaches " + std::to_string(static_cast<int>(edge)) +
                               " m from the centre)");
    };
    outside("the player's spawn", L.playerPosition);

    // Where the player can stand and look from: the spawn, the marked spots, and the open ground of
    // the play area.
    float eyeHeight = 1.6f;
    // Measured from the live player where there is one, so that sight lines start at the real
    // camera height; the 1.6 above stands in when a link of the chain is missing.
    if (LevelModel* m = LevelModel::instance.get(); m && m->player && m->player->cameraController)
        eyeHeight = m->player->cameraController->transform().position().y - m->player->transform().position().y;
    std::vector<Vector3> eyes;
    auto stand = [&](Vector2 p) {
        // A spot inside a prop is dropped, since looking out from within a rock would prove
        // nothing. If no spot is left, nothing can be seen and every target that needs to be seen
        // is reported.
        if (onTerrain(p) && !props.Overlaps(ground.On(p, 1.0f), 0.45f)) eyes.push_back(ground.On(p, eyeHeight));
    };
    stand(L.playerPosition);
    if (L.destination) stand(L.destination->position);
    if (L.encounter) stand(L.encounter->position);
    if (L.actionZone) stand(L.actionZone->position);
    const float area = std::max(8.f, L.terrain.clearing * 0.9f);
    // A grid with 4 m steps, cut to a circle. With a clearing of 30 the area is 27, so x runs -27,
    // -23 and so on up to 25, and the corner (-27, -27) falls outside the circle.
    for (float x = -area; x <= area; x += 4)
        for (float z = -area; z <= area; z += 4)
            if (x * x + z * z <= area * area) stand({x, z});
    auto seen = [&](Vector3 point, const GameObject* target = nullptr) {
        return std::any_of(eyes.begin(), eyes.end(), [&](Vector3 eye) { return world.Sees(eye, point, target); });
    };

    for (const content::EnemySpec& e : L.enemies) {
        const std::string name = "enemy " + std::to_string(e.id);
        outside(name, e.position);
        for (Vector2 p : e.patrol) outside(name + "'s patrol point", p);
        // Standing on the terrain's collider, not under it (it is flat between its samples).
        RaycastHit floor;
        const Vector3 feet = ground.OnSurface(e.position);
        // The ray starts 20 m above the feet and ends 20 m below them. With the feet at 1.0 and
        // the collider met at 1.4, the enemy is reported 0.40 m under the ground; up to 0.25 m is
        // tolerated, and a miss reports nothing.
        if (Physics::Raycast(feet + Vector3{0, 20, 0}, {0, -1, 0}, floor, 40, LayerMask::Of(fps::layers::Ground), QueryTriggerInteraction::Ignore) &&
            floor.point.y > feet.y + 0.25f) {
            char figure[160];
            std::snprintf(figure, sizeof figure, "%s at %s stands %.2f m under the ground", name.c_str(), At(e.position).c_str(), floor.point.y - feet.y);
            problems.push_back(figure);
        }
        if (ground.WaterAt(e.position, 0.5f)) problems.push_back(name + " at " + At(e.position) + " stands in the water");
        for (Vector2 p : e.patrol)
            if (ground.WaterAt(p, 0.5f)) problems.push_back(name + "'s patrol point " + At(p) + " is in the water");
        if (const GameObject* g = props.Overlaps(ground.On(e.position, 0.9f), 0.3f))
            problems.push_back(name + " at " + At(e.position) + " stands inside " + g->name);
        // Those who come for the player show themselves; the others must be seen where they wait.
        const bool comes = e.hunt || e.delayedHunter || L.hunting || L.delayedHunt;
        if (comes) continue;
        // One of the two heights in view is enough, so low cover that hides the lower point is no
        // problem. A patrolling enemy also passes if just one of its patrol points can be seen.
        bool visible = seen(ground.On(e.position, 1.6f)) || seen(ground.On(e.position, 1.05f));
        for (Vector2 p : e.patrol) visible = visible || seen(ground.On(p, 1.6f));
        if (!visible) problems.push_back(name + " at " + At(e.position) + " cannot be seen from any point the player can reach");
    }

    for (size_t d = 0; d < L.drones.size(); ++d) {
        const std::string name = "drone " + std::to_string(d + 1);
        const auto& path = L.drones[d].path;
        std::vector<Vector3> points;
        for (const Vector3& p : path) {
            outside(name + "'s waypoint", {p.x, p.z});
            // A waypoint's y is a height above the ground beneath it: y of 6 over ground at 2
            // becomes 8 in the world.
            points.push_back({p.x, ground.Height(p.x, p.z) + p.y, p.z});
        }
        bool visible = false;
        for (size_t i = 0; i < points.size(); ++i) {
            visible = visible || seen(points[i]);
            // The path loops back to its start.
            const Vector3 a = points[i], b = points[(i + 1) % points.size()];
            // This uses the view that includes ground and water, so a leg that dips into a hill is
            // caught too. The gate gets no exemption here, unlike in Sees.
            if (const GameObject* g = world.Touches(a, b, 1.1f)) {
                char figure[160];
                // Waypoints are numbered from 1 in the message: with three of them, the last leg
                // reads "from waypoint 3 to 1".
                std::snprintf(figure, sizeof figure, "%s's path from waypoint %zu to %zu touches %s (a drone blows up on contact)",
                              name.c_str(), i + 1, (i + 1) % points.size() + 1, g->name.c_str());
                problems.push_back(figure);
            }
        }
        // One visible waypoint is enough; the stretches between them are not tested for sight.
        if (!visible) problems.push_back(name + " cannot be seen from any point the player can reach");
    }

    // The traps an arrow springs.
    for (RagdollActivator* r : FindObjectsOfType<RagdollActivator>())
        if (r->gameObject()->name == "Knock-down Log" && !seen(r->transform().position(), r->gameObject()))
            problems.push_back("the knock-down log cannot be seen from any point the player can reach");
    for (NetManager* n : FindObjectsOfType<NetManager>())
        if (!seen(n->transform().position())) problems.push_back("the net's rope cannot be seen from any point the player can reach");
    return problems;
}

}  // namespace quiver::app
