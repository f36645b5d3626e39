// One level of the level scene from its data: the hidden root with the level model and the
// scripted parts, and the hidden environment with the scenery and the enemies.
#include <cmath>
#include <map>

#include "aiming/swipe_manager.h"
#include "level/blast_flash.h"
#include "level/destination.h"
#include "level/drone.h"
#include "level/drop_when_struck.h"
#include "level/encounter_start_trigger.h"
#include "level/enemy_enabler.h"
#include "level/gameplay_script_handler.h"
#include "level/gate_opener.h"
#include "level/level_designer.h"
#include "level/level_model.h"
#include "level/level_switches.h"
#include "level/level_triggers.h"
#include "level/net_manager.h"
#include "level/ragdoll_activator.h"
#include "level/target_marker.h"
#include "level/time_script.h"
#include "level/tutorial_events.h"
#include "platform/engine/shapes.h"
#include "scenes/level_scene_parts.h"
#include "scenes/level_sprites.h"
#include "scenes/level_world.h"
#include "scenes/ui_builder.h"

namespace quiver::level_scene {

using namespace engine;
using content::LevelSpec;

namespace {

// ---- looks -----------------------------------------------------------------------------------

Shapes::HumanoidStyle LookOf(const std::string& look) {
    // A look sets only the colours it changes; the others keep the style's defaults, as the
    // bandit's skin does. A name not listed here gets the commander's colours.
    Shapes::HumanoidStyle s;
    if (look == "bandit") {
        s.shirt = {0.62f, 0.18f, 0.15f};
        s.trousers = {0.24f, 0.22f, 0.22f};
    } else if (look == "raider") {
        s.shirt = {0.48f, 0.32f, 0.18f};
        s.trousers = {0.30f, 0.25f, 0.20f};
        s.accent = {0.55f, 0.12f, 0.10f};
    } else if (look == "poacher") {
        s.shirt = {0.33f, 0.40f, 0.21f};
        s.trousers = {0.26f, 0.27f, 0.20f};
        s.skin = {0.76f, 0.56f, 0.42f};
    } else if (look == "guard") {
        s.shirt = {0.24f, 0.31f, 0.46f};
        s.trousers = {0.17f, 0.19f, 0.24f};
        s.accent = {0.60f, 0.60f, 0.64f};
    } else {  // commander
        s.shirt = {0.12f, 0.12f, 0.14f};
        s.trousers = {0.10f, 0.10f, 0.12f};
        s.accent = {0.85f, 0.66f, 0.18f};
        s.skin = {0.66f, 0.48f, 0.36f};
    }
    return s;
}

// The three meshes shared by the enemies of one look and mode.
struct FigureMeshes {
    std::shared_ptr<const Mesh> body, head, weapon;
};

// Builds a look's meshes once per mode, since the weapon depends on it: "guard" in mode 1 is kept
// under "guard1". The returned reference points into the static map, and a std::map does not move
// its entries when others are added, so a caller may hold it while more looks are built.
const FigureMeshes& FigureFor(const std::string& look, int mode) {
    static std::map<std::string, FigureMeshes> cache;
    const std::string key = look + std::to_string(mode);
    if (auto it = cache.find(key); it != cache.end()) return it->second;
    const Shapes::HumanoidStyle style = LookOf(look);
    FigureMeshes m;
    m.body = Shapes::Share(Shapes::HumanoidBody(style));
    m.head = Shapes::Share(Shapes::HumanoidHead(style));
    Shapes::MeshBuilder b("enemy weapon");
    if (mode == 1) {  // a rifle held across the body
        b.Add(Shapes::Box({0.05f, 0.08f, 0.75f}, {0.16f, 0.16f, 0.18f}), {0, 0, 0});
        b.Add(Shapes::Box({0.06f, 0.14f, 0.25f}, Shapes::Palette::wood), {0, -0.05f, -0.42f});
    } else {  // a club with a stone head
        b.Add(Shapes::Cylinder(0.03f, 0.8f, 6, Shapes::Palette::wood), {0, 0.3f, 0});
        b.Add(Shapes::Rock(0.16f, 5), {0, 0.72f, 0});
    }
    m.weapon = Shapes::Share(b.Build());
    // Returns the entry in the map, not the local m, which ends with this call.
    return cache[key] = m;
}

// Takes over a renderer the object already has, so it can dress parts that another builder made
// without leaving two renderers on one object.
MeshRenderer* AddMesh(GameObject* g, std::shared_ptr<const Mesh> mesh, bool shadows = true) {
    auto* r = g->GetComponent<MeshRenderer>();
    if (!r) r = g->AddComponent<MeshRenderer>();
    r->mesh = std::move(mesh);
    r->material = FigureMaterial();
    r->castShadows = shadows;
    return r;
}

// Each call makes a new material, so changing the colour of one glow leaves the others as they
// are. Objects that should fade together would have to share one.
std::shared_ptr<Material> Glow(Color c) {
    auto m = std::make_shared<Material>();
    m->name = "marker glow";
    m->shading = Material::Shading::Unlit;
    m->color = c;
    m->transparent = true;
    return m;
}

// A column of light over a spot the player should walk to.
void AddBeacon(GameObject* g, float radius, Color color) {
    // The beam is 5 high and centred at 2.5, so it stands on g's origin. Beam and ring have no
    // colliders: whoever reacts to the player needs AddTrigger as well. The alpha of the given
    // colour is not used; each part sets its own.
    GameObject* beam = GameObject::Create("Beam", g);
    beam->transform().localPosition = {0, 2.5f, 0};
    auto* r = beam->AddComponent<MeshRenderer>();
    r->mesh = Shapes::Share(Shapes::Cylinder(radius, 5, 16, Color::white()));
    r->material = Glow({color.r, color.g, color.b, 0.28f});
    r->castShadows = false;
    GameObject* ring = GameObject::Create("Ring", g);
    ring->transform().localPosition = {0, 0.05f, 0};
    auto* rr = ring->AddComponent<MeshRenderer>();
    rr->mesh = Shapes::Share(Shapes::Cylinder(radius, 0.06f, 24, Color::white()));
    rr->material = Glow({color.r, color.g, color.b, 0.6f});
    rr->castShadows = false;
}

// The sphere's middle is 1 above the ground, so its reach along the ground is a little less than
// the radius: a radius of 2 gives √(4 - 1) ≈ 1.73. A radius under 1 would not touch the ground at
// all.
SphereCollider* AddTrigger(GameObject* g, float radius) {
    auto* c = g->AddComponent<SphereCollider>();
    c->isTrigger = true;
    c->radius = radius;
    c->center = {0, 1, 0};
    return c;
}

// The marker lives on the target canvas; the indicator shows it while the target is shown.
fps::TargetIndicator* AddMarker(GameObject* target, float height, const Hud& hud, Color color = {1, 0.3f, 0.22f, 0.85f}) {
    // The indicator is added and returned even without a target canvas; it then has no marker to
    // move. The marker is not a child of the target, so it does not go away with the target's
    // object by itself.
    auto* indicator = target->AddComponent<fps::TargetIndicator>();
    indicator->offset = {0, height, 0};
    if (hud.targetCanvas) {
        GameObject* m = ui::MakeRect(hud.targetCanvas, "Target Marker", ui::Place::At({0, 0}, {0, 0}, {34, 34}));
        auto* img = m->AddComponent<Image>();
        img->sprite = MarkerSprite();
        img->color = color;
        img->raycastTarget = false;
        m->SetActive(false);
        indicator->marker = m->GetComponent<RectTransform>();
    }
    return indicator;
}

// ---- enemies and drones ----------------------------------------------------------------------

struct EnemyRefs {
    // Enemies whose hunt starts later; BuildLevel gives them to the level model.
    std::vector<fps::EnemyAI*> delayedHunters;
    // Enemies switched off one by one; BuildLevel gives them to the LevelDesigner, which it adds
    // for levels with drones or a gate.
    std::vector<GameObject*> late;
};

// Builds each enemy under its group, or directly under the enemies object when its group is
// negative. The groups have to exist before this call, and a group number must be below their
// count, as it is used as an index without a check.
void BuildEnemies(const LevelSpec& L, const LevelGround& ground, GameObject* enemies, std::vector<GameObject*>& groups,
                  EnemyRefs& refs, const Hud& hud) {
    for (const auto& e : L.enemies) {
        GameObject* parent = e.group >= 0 ? groups[static_cast<size_t>(e.group)] : enemies;
        GameObject* g = GameObject::Create("Enemy " + std::to_string(e.id), parent);
        // The ground position is set as a local one, which holds as long as the group and the
        // enemies object are not moved.
        g->transform().localPosition = ground.OnSurface(e.position);
        g->transform().localRotation = Quaternion::Euler(0, e.heading, 0);
        // This comes before the looks and settings because it supplies the parts they are attached
        // to. The head may be missing and is tested below; the body, the AI and the damage part
        // are used without a test.
        const fps::EnemyParts parts = fps::BuildEnemy(*g, e.id, e.hitPoints);
        const FigureMeshes& look = FigureFor(e.look, L.mode);
        AddMesh(g, look.body);
        if (parts.head) AddMesh(parts.head->gameObject(), look.head);
        GameObject* weapon = GameObject::Create("Weapon", g);
        // The mode picks the grip here and the weapon's mesh in FigureFor, so both have to test it
        // the same way or a rifle would be held like a club.
        weapon->transform().localPosition = L.mode == 1 ? Vector3{0.18f, 1.1f, 0.28f} : Vector3{0.32f, 0.85f, 0.1f};
        weapon->transform().localRotation = L.mode == 1 ? Quaternion::Euler(10, -20, 0) : Quaternion::Euler(20, 0, -10);
        AddMesh(weapon, look.weapon);
        g->AddComponent<fps::Surface>()->kind = "Flesh";

        // An enemy's body walks past hit zones (its own among them): its ground ray then finds the terrain.
        parts.body->collisionMask &= ~LayerMask::Of(fps::layers::HitZone);
        parts.ai->huntPlayer = e.hunt;
        parts.ai->alertRange = e.alertRange;
        parts.ai->attackDamage = 8;
        // Patrol points are put on the ground here, once, so they have to be given in level
        // coordinates like the enemy's own position.
        for (Vector2 p : e.patrol) parts.ai->patrolPoints.push_back(ground.OnSurface(p));
        auto* marker = g->AddComponent<MarkerWhileStanding>();
        marker->indicator = AddMarker(g, 2.25f, hud);
        marker->enemy = parts.damage;

        // The two flags are independent: an enemy can be in both lists.
        if (e.delayedHunter) refs.delayedHunters.push_back(parts.ai);
        if (e.late) {
            refs.late.push_back(g);
            // This switches off the enemy's own object, so showing its group or the whole
            // environment later does not bring it out.
            g->SetActive(false);
        }
    }
}

// Builds a drone with its path, rotors, crash and marker, and leaves it active; BuildLevel hides
// it afterwards.
GameObject* BuildDrone(const content::DroneSpec& spec, const LevelGround& ground, GameObject* parent, int n, const Hud& hud) {
    GameObject* g = GameObject::Create("Drone " + std::to_string(n), parent);
    g->layer = fps::layers::Target;
    std::vector<Vector3> path;
    // A path point's y is a height above the ground below it: 6 over terrain at 2 becomes 8. Only
    // the points are fitted to the terrain, not the stretches between them.
    for (const Vector3& p : spec.path) path.push_back({p.x, ground.Height(p.x, p.z) + p.y, p.z});
    // The drone starts on its first point, so the path needs at least one. This has to come before
    // the path is moved into the mover below.
    g->transform().localPosition = path.front();
    AddMesh(g, Shapes::Share(Shapes::DroneBody(1.0f)));
    auto* drone = g->AddComponent<Drone>();
    // One rotor mesh serves every rotor of every drone. They do not cast shadows.
    static const auto rotor = Shapes::Share(Shapes::DroneRotor(1.0f));
    for (int i = 0; i < 4; ++i) {
        GameObject* r = GameObject::Create("Rotor " + std::to_string(i + 1), g);
        r->transform().localPosition = Shapes::DroneRotorOffset(i, 1.0f);
        AddMesh(r, rotor, false);
        auto* spin = r->AddComponent<fps::Rotor>();
        // Neighbouring numbers turn in opposite directions: rotors 1 and 3 at -1440, 2 and 4 at
        // 1440.
        spin->speed = i % 2 ? 1440.f : -1440.f;
        drone->droneFans.push_back(spin);
    }
    auto* mover = g->AddComponent<fps::PathMover>();
    mover->waypoints = std::move(path);
    mover->speed = spec.speed;
    // Solid for shots, and a volume around it that arrows fly into.
    auto* box = g->AddComponent<BoxCollider>();
    box->size = {1.3f, 0.5f, 1.3f};
    auto* volume = g->AddComponent<SphereCollider>();
    volume->isTrigger = true;
    volume->radius = 1.0f;
    g->AddComponent<fps::Surface>()->kind = "Metal";

    auto* blast = g->AddComponent<fps::Explosive>();
    blast->fuseTime = 0.4f;
    blast->radius = 3;
    blast->damage = 0;  // the crash is for show: the drone has already counted
    blast->force = 6;
    // Set up in full but left off, so that the blast does not run from the moment the drone
    // appears. The drone reaches it through destruction.
    blast->SetEnabled(false);
    drone->destruction = blast;
    // A child of the drone, so it is wherever the drone has got to when the blast comes. It stays
    // hidden until then; BlastFlash below ties the two together.
    GameObject* flash = GameObject::Create("Blast", g);
    auto* fr = flash->AddComponent<MeshRenderer>();
    fr->mesh = Shapes::Share(Shapes::Sphere(0.6f, 10, 6, Color::white()));
    fr->material = Glow({1.0f, 0.6f, 0.2f, 0.7f});
    fr->castShadows = false;
    flash->AddComponent<Fade>();
    flash->SetActive(false);
    auto* flashOnBlast = g->AddComponent<BlastFlash>();
    flashOnBlast->explosive = blast;
    flashOnBlast->flash = flash;

    auto* marker = g->AddComponent<MarkerWhileStanding>();
    marker->indicator = AddMarker(g, 0.7f, hud, {1, 0.6f, 0.15f, 0.9f});
    marker->drone = drone;
    return g;
}

// ---- scripted parts --------------------------------------------------------------------------

std::shared_ptr<const AnimationClip> GateClip(const char* name, GameObject* left, GameObject* right, bool open) {
    // Makes one clip that turns both doors by code. Opening and closing are the same movement,
    // with the closing one run from 105 degrees back to 0.
    auto clip = std::make_shared<AnimationClip>();
    clip->name = name;
    clip->length = 1.6f;
    // The clip can outlive the doors, so it holds references that are tested at each sample
    // instead of plain pointers.
    Ref<GameObject> l = left, r = right;
    clip->sample = [l, r, open](GameObject&, float t) {
        const float k = Mathf::Clamp01(t / 1.6f);
        // A smooth start and stop. At t = 0.4, k is 0.25 and eased is 0.0625 × 2.5 ≈ 0.156, so an
        // opening door stands at about 16 degrees and a closing one at about 89.
        const float eased = k * k * (3 - 2 * k);
        const float angle = 105.f * (open ? eased : 1 - eased);
        // The doors extend from their hinges in opposite directions, so opposite signs swing them
        // to the same side of the gate.
        if (l) l->transform().localRotation = Quaternion::Euler(0, -angle, 0);
        if (r) r->transform().localRotation = Quaternion::Euler(0, angle, 0);
    };
    return clip;
}

// Builds the doors, posts and clips, and hands the animation to the designer, which must not be
// null.
void BuildGate(const content::GateSpec& spec, const LevelGround& ground, GameObject* env, LevelDesigner* designer) {
    GameObject* gate = GameObject::Create("Gate", env);
    gate->transform().localPosition = ground.On(spec.position);
    gate->transform().localRotation = Quaternion::Euler(0, spec.heading, 0);
    const float half = spec.width / 2;
    static const Color door{0.40f, 0.26f, 0.14f};
    GameObject* doors[2];
    for (int side = 0; side < 2; ++side) {
        const float s = side == 0 ? -1.f : 1.f;
        GameObject* hinge = GameObject::Create(side == 0 ? "Left Door" : "Right Door", gate);
        // The hinge sits at the outer edge and the panel is moved back towards the middle, so
        // turning the hinge swings the door about its edge. For a width of 6 the hinges are at ±3
        // and each panel, 3 wide, is centred at ±1.5; together they close the opening.
        hinge->transform().localPosition = {s * half, 0, 0};
        GameObject* panel = GameObject::Create("Panel", hinge);
        panel->transform().localPosition = {-s * half / 2, 1.6f, 0};
        AddMesh(panel, Shapes::Share(Shapes::Box({half, 3.2f, 0.25f}, door)));
        auto* box = panel->AddComponent<BoxCollider>();
        box->size = {half, 3.2f, 0.25f};
        panel->AddComponent<fps::Surface>()->kind = "Wood";
        GameObject* post = GameObject::Create("Post", gate);
        // Posts belong to the gate, not to the hinge, so they stay still as the doors turn. Being
        // 0.6 wide and 0.3 further out, their inner faces end exactly at the opening.
        post->transform().localPosition = {s * (half + 0.3f), 2, 0};
        AddMesh(post, Shapes::Share(Shapes::Box({0.6f, 4, 0.6f}, {0.50f, 0.49f, 0.46f})));
        post->AddComponent<BoxCollider>()->size = {0.6f, 4, 0.6f};
        doors[side] = hinge;
    }
    auto* anim = gate->AddComponent<Animation>();
    // The gate starts shut, as the hinges have no turn yet, and waits for a clip to be played.
    anim->playAutomatically = false;
    auto open = GateClip("Open Gate", doors[0], doors[1], true);
    auto close = GateClip("Close Gate", doors[0], doors[1], false);
    anim->AddClip(open);
    anim->AddClip(close);
    designer->mainGateAnimationComponent = anim;
    designer->openGate = open;
    designer->closeGate = close;
}

void BuildDestination(const content::DestinationSpec& spec, const LevelSpec& L, const LevelGround& ground, GameObject* root) {
    GameObject* g = GameObject::Create("Destination", root);
    g->transform().localPosition = ground.On(spec.position);
    // The light is narrower than the trigger, so the player arrives before reaching the beam: a
    // radius of 3 gives a beam of 1.8.
    AddBeacon(g, spec.radius * 0.6f, {0.35f, 0.85f, 1.0f});
    AddTrigger(g, spec.radius);
    auto* d = g->AddComponent<Destination>();
    d->disableJoystick = spec.disableJoystick;
    // Chevrons on the way there, cleared on arrival.
    GameObject* way = GameObject::Create("Way Markers", root);
    const Vector2 from = L.playerPosition, to = spec.position;
    // If the player starts on the destination itself there is no direction to take, but the loop
    // below then does not run and dir goes unused.
    const Vector2 dir = (to - from).normalized();
    const float length = (to - from).magnitude();
    // Two bars turned 35 degrees either way form the arrow. The mesh is made with the first
    // destination and shared by all later ones.
    static const auto chevron = [] {
        Shapes::MeshBuilder b("chevron");
        b.Add(Shapes::Box({0.9f, 0.04f, 0.22f}, {0.35f, 0.85f, 1.0f}), {-0.3f, 0, 0}, Quaternion::Euler(0, 35, 0));
        b.Add(Shapes::Box({0.9f, 0.04f, 0.22f}, {0.35f, 0.85f, 1.0f}), {0.3f, 0, 0}, Quaternion::Euler(0, -35, 0));
        return Shapes::Share(b.Build());
    }();
    // One chevron every 4 units, stopping short of the trigger. With a length of 20 and a radius
    // of 3 they stand at 4, 8, 12 and 16; a destination within 4 plus the radius gets none.
    for (float s = 4; s < length - spec.radius; s += 4) {
        const Vector2 p = from + dir * s;
        GameObject* c = GameObject::Create("Chevron", way);
        c->transform().localPosition = ground.On(p, 0.08f);
        // A heading is measured from the z axis, so x comes first in atan2: a way along x, (1, 0),
        // gives 90 degrees and one along z, (0, 1), gives 0.
        c->transform().localRotation = Quaternion::Euler(0, std::atan2(dir.x, dir.y) * Mathf::Rad2Deg, 0);
        auto* r = c->AddComponent<MeshRenderer>();
        r->mesh = chevron;
        r->material = Glow({1, 1, 1, 0.8f});
        r->castShadows = false;
    }
    // The chevrons share one parent, so the destination can clear them all through a single
    // object.
    d->levelColliders.push_back(way);
}

void BuildActionZone(const content::ActionZoneSpec& spec, const LevelGround& ground, GameObject* root, const Hud& hud) {
    GameObject* g = GameObject::Create("Action Zone", root);
    g->transform().localPosition = ground.On(spec.position);
    auto* r = g->AddComponent<MeshRenderer>();
    r->mesh = Shapes::Share(Shapes::Cylinder(spec.radius, 0.08f, 28, Color::white()));
    r->material = Glow({1.0f, 0.75f, 0.2f, 0.55f});
    r->castShadows = false;
    AddTrigger(g, spec.radius);
    auto* zone = g->AddComponent<LevelTriggers>();
    zone->type = spec.type;
    // The button sits under the HUD while the zone sits under the level's root, and its handler
    // keeps a plain pointer to the zone. The zone has to exist for as long as the button can be
    // pressed.
    Button* button = ui::MakeTextButton(hud.actionButtons, "Action", spec.label, ui::Place::Center({0, 0}, {320, 110}),
                                        [zone] { zone->PlayerTriggered(); }, ui::style::Positive);
    zone->BombPlantingBtn = button->gameObject();
    // The zone keeps the button in BombPlantingBtn, so it can still be reached while hidden.
    button->gameObject()->SetActive(false);
    // A crate of charges marks the spot.
    GameObject* crate = GameObject::Create("Charges", g);
    crate->transform().localPosition = {0, 0, 0};
    // The scale shrinks the crate's collider along with its mesh, to a box of 0.6.
    crate->transform().localScale = Vector3::one() * 0.6f;
    BuildProp(crate, "crate", false);
}

// A log on two ropes between two posts, above the enemies it knocks over.
void BuildLog(const content::HangingSpec& spec, const LevelGround& ground, GameObject* root) {
    GameObject* frame = GameObject::Create("Log Frame", root);
    frame->transform().localPosition = ground.On(spec.position);
    frame->transform().localRotation = Quaternion::Euler(0, spec.heading, 0);
    // The posts stand 0.8 beyond each end of the log: a log of 4 puts them at ±2.8.
    const float half = spec.size / 2 + 0.8f;
    for (int side = 0; side < 2; ++side) {
        GameObject* post = GameObject::Create("Post", frame);
        // Half the post's height, so that it stands on the ground: for a log at height 3 the post
        // is 4.5 high and centred at 2.25.
        post->transform().localPosition = {side ? half : -half, (spec.height + 1.5f) / 2, 0};
        AddMesh(post, Shapes::Share(Shapes::Cylinder(0.18f, spec.height + 1.5f, 8, Shapes::Palette::bark)));
        post->AddComponent<CapsuleCollider>()->height = spec.height + 1.5f;
    }
    GameObject* beam = GameObject::Create("Beam", frame);
    beam->transform().localPosition = {0, spec.height + 1.4f, 0};
    beam->transform().localRotation = Quaternion::Euler(0, 0, 90);
    AddMesh(beam, Shapes::Share(Shapes::Cylinder(0.15f, half * 2 + 0.4f, 8, Shapes::Palette::bark)));

    GameObject* log = GameObject::Create("Knock-down Log", frame);
    log->transform().localPosition = {0, spec.height, 0};
    // Turned on its side, the log's own y axis runs along it and its own x axis points up. The
    // capsule's height therefore follows the log, and the ropes below are placed in these turned
    // axes.
    log->transform().localRotation = Quaternion::Euler(0, 0, 90);
    AddMesh(log, Shapes::Share(Shapes::Cylinder(0.45f, spec.size, 12, Shapes::Palette::wood)));
    auto* shape = log->AddComponent<CapsuleCollider>();
    shape->radius = 0.45f;
    shape->height = spec.size;
    log->AddComponent<fps::Surface>()->kind = "Wood";
    // Held still on its ropes, but a body of its own: an arrow striking it is a physical contact.
    auto* body = log->AddComponent<Rigidbody>();
    body->useGravity = false;
    body->mass = 120;
    body->drag = 2;
    body->angularDrag = 2;
    // The activator is made first because DropWhenStruck needs it as its trigger.
    auto* knock = log->AddComponent<RagdollActivator>();
    log->AddComponent<DropWhenStruck>()->trigger = knock;
    for (int side = 0; side < 2; ++side) {
        GameObject* rope = GameObject::Create("Rope", log);
        // In the log's axes x is up, so the rope's middle is 0.7 above the log and its ends, 1.4
        // apart, meet the log's middle and the beam. The y offset spreads the two ropes to 35
        // percent of the length on either side. As children they move with the log.
        rope->transform().localPosition = {0.7f, side ? spec.size * 0.35f : -spec.size * 0.35f, 0};
        rope->transform().localRotation = Quaternion::Euler(0, 0, 90);
        AddMesh(rope, Shapes::Share(Shapes::Cylinder(0.03f, 1.4f, 5, {0.75f, 0.68f, 0.5f})), false);
    }
}

// A net bundled up in a tree over the enemies, held by a rope an arrow can cut.
void BuildNet(const content::HangingSpec& spec, const LevelSpec& L, const LevelGround& ground, GameObject* root) {
    // The ground point below the net; the trap, the net and the camera are all measured from it.
    const Vector3 base = ground.On(spec.position);
    GameObject* trap = GameObject::Create("Net Trap", root);
    trap->layer = kIgnoreRaycastLayer;  // arrows fly through the knot and report it
    trap->transform().localPosition = base + Vector3{0, spec.height, 0};
    auto* knot = trap->AddComponent<SphereCollider>();
    knot->isTrigger = true;
    knot->radius = 0.7f;
    AddMesh(trap, Shapes::Share(Shapes::Sphere(0.45f, 8, 6, {0.55f, 0.48f, 0.32f}, NormalMode::Flat)));
    GameObject* rope = GameObject::Create("Rope", trap);
    // The rope is 5 long and centred at 2.5, so it runs from the knot up to the branch at 5.
    rope->transform().localPosition = {0, 2.5f, 0};
    AddMesh(rope, Shapes::Share(Shapes::Cylinder(0.04f, 5, 5, {0.75f, 0.68f, 0.5f})), false);
    GameObject* branch = GameObject::Create("Branch", trap);
    branch->transform().localPosition = {0, 5, 0};
    branch->transform().localRotation = Quaternion::Euler(0, 0, 90);
    AddMesh(branch, Shapes::Share(Shapes::Cylinder(0.2f, spec.size + 2, 8, Shapes::Palette::bark)));
    auto* net = trap->AddComponent<NetManager>();

    // The net itself, hidden until the rope is cut; it lands on the enemies and knocks them down.
    GameObject* drop = GameObject::Create("Net", root);
    drop->transform().localPosition = base + Vector3{0, spec.height + 1, 0};
    drop->transform().localRotation = Quaternion::Euler(0, spec.heading, 0);
    Shapes::MeshBuilder b("net");
    const float s = spec.size;
    const Color cord{0.62f, 0.55f, 0.38f};
    // Nine cords each way, from edge to edge. For a size of 4 they lie 0.5 apart, from -2 to 2.
    for (int i = 0; i <= 8; ++i) {
        const float t = -s / 2 + s * static_cast<float>(i) / 8;
        b.Add(Shapes::Box({s, 0.05f, 0.05f}, cord), {0, 0, t});
        b.Add(Shapes::Box({0.05f, 0.05f, s}, cord), {t, 0, 0});
    }
    AddMesh(drop, Shapes::Share(b.Build()), false);
    auto* netShape = drop->AddComponent<BoxCollider>();
    // Much thicker than the cords, and closed across the holes, so the net meets an enemy as one
    // slab.
    netShape->size = {s, 0.3f, s};
    auto* body = drop->AddComponent<Rigidbody>();
    body->mass = 20;
    drop->AddComponent<RagdollActivator>();
    net->netObject = drop;

    // The view of the drop, taken over from the player when the net falls.
    GameObject* cam = GameObject::Create("Net Camera", trap);
    // Points from the net towards the player's start. The vector's y is the level's z.
    const Vector2 side = (L.playerPosition - spec.position).normalized();
    // The camera stands 9 towards the player and 5 to the side, so it sees the net at an angle.
    // With the player at side = (0, -1) the offset is x = -5, z = -9. The position is a world one
    // because the camera's parent hangs up at the knot.
    cam->transform().SetPosition(base + Vector3{side.x * 9 + side.y * 5, 4.5f, side.y * 9 - side.x * 5});
    cam->transform().LookAt(base + Vector3{0, 1, 0});
    auto* c = cam->AddComponent<Camera>();
    c->depth = 2;
    c->fieldOfView = 55;
    cam->SetActive(false);
    auto* camWithNet = drop->AddComponent<fps::ShowsWith>();
    camWithNet->target = cam;
    camWithNet->hidesWith = false;
    net->camera = cam;
    // Switched off only after everything is attached. NetManager holds both the net and its
    // camera, so it can reach them while they are hidden.
    drop->SetActive(false);
}

void BuildEncounter(const content::EncounterSpec& spec, const LevelGround& ground, GameObject* root, const Hud& hud) {
    GameObject* g = GameObject::Create("Encounter", root);
    g->transform().localPosition = ground.On(spec.position);
    AddTrigger(g, spec.radius);
    // AddTrigger adds a component and no child, so this is still the first child. Anything else
    // created under g has to come after it.
    GameObject* beacon = GameObject::Create("Marker", g);  // child 0 carries the on-screen marker
    AddBeacon(beacon, spec.radius * 0.5f, {1.0f, 0.45f, 0.3f});
    auto* marker = AddMarker(beacon, 5.5f, hud, {0.35f, 0.85f, 1, 0.95f});
    // The indicator starts disabled, so the screen marker stays hidden although the column of
    // light is visible.
    marker->SetEnabled(false);
    g->AddComponent<EncounterStartTrigger>()->fireButton = hud.fireButton;
}

// Creates no hints of its own: it connects the tutorial's steps to the HUD objects made by
// BuildHud, which therefore has to run first. Of these hints only the walk hint is not switched
// off one by one; it is hidden just by its parent.
void BuildTutorial(GameObject* root, const Hud& hud) {
    GameObject* g = GameObject::Create("Tutorial", root);
    auto* t = g->AddComponent<SwipeManager>();
    auto* events = g->AddComponent<TutorialEvents>();
    events->tutorial = t;
    events->aimDisplay = hud.aim;
    t->joystickObject = hud.joystick;
    t->joystickUIObject = hud.walkHint;
    t->runButtonObject = hud.runButton;
    t->swipeObject = hud.swipeHint;
    t->aimingUIObject = hud.aimHint;
    t->firingUIObject = hud.fireHint;
    t->fireObject = hud.fireButton;
    t->holdObject = hud.holdHint;
    t->releaseObject = hud.releaseHint;
    t->touchInputScreen = hud.lookPad;
}

}  // namespace

// Builds the two halves of a level and returns both hidden. The environment comes first because
// the model, the designer and the enabler under the root take pointers to the enemies, groups and
// drones inside it.
BuiltLevel BuildLevel(const LevelSpec& L, const Hud& hud) {
    // Levels count from 0 in the data and from 1 in the names: level 0 of mode 1 is "1-1".
    const std::string tag = std::to_string(L.mode) + "-" + std::to_string(L.level + 1);
    const LevelGround ground(L.terrain);

    GameObject* env = GameObject::Create("Env " + tag);
    BuildWorld(L, env);
    GameObject* enemies = GameObject::Create("Enemies", env);
    std::vector<GameObject*> groups;
    // Without an enabler there are no groups, so no enemy of such a level may name one.
    if (L.enabler)
        for (int k = 0; k < L.enabler->groups; ++k) groups.push_back(GameObject::Create("Group " + std::to_string(k + 1), enemies));
    EnemyRefs refs;
    BuildEnemies(L, ground, enemies, groups, refs, hud);
    std::vector<GameObject*> drones;
    // Drones belong to the environment and not to the enemies object, so hiding the enemies does
    // not hide them.
    for (size_t i = 0; i < L.drones.size(); ++i) drones.push_back(BuildDrone(L.drones[i], ground, env, static_cast<int>(i) + 1, hud));

    // The countdown sits on the enemies object, so it cannot run while the enemies are hidden. It
    // stays null in a level without a timer, and the model is given that null.
    TimeScript* countdown = nullptr;
    if (L.timer) {
        countdown = enemies->AddComponent<TimeScript>();
        countdown->TimerVal = L.timer->seconds;
        countdown->mm_ss = L.timer->minutesSeconds;
        // A delayed hunt starts the countdown with the hunt.
        if (L.delayedHunt) countdown->SetEnabled(false);
    }

    GameObject* root = GameObject::Create("Level " + tag);
    auto* model = root->AddComponent<LevelModel>();
    model->weather = L.weather;
    model->isTutorialLevel = L.tutorial;
    model->isProgressiveLevel = L.progressive;
    model->isHint = L.showHint;
    model->isUnlimitedArrow = L.unlimitedArrows;
    model->playerCanFire = L.canFire;
    model->playerCanRun = L.canRun;
    model->playerCanWalk = L.canWalk;
    model->isHuntingLevel = L.hunting;
    model->hintText = L.hint;
    model->playerHealth = L.playerHealth;
    model->Enemies = enemies;
    // The number to hit comes from the level's data and is not counted from the enemies and drones
    // built above, so the data has to be changed with them.
    model->TotalNoEnemies = L.targets;
    model->ammoCount = L.ammo;
    model->isDelayedHunt = L.delayedHunt;
    // Empty unless some enemy is marked as a delayed hunter; the flag above is set by the level
    // and not derived from this list.
    model->enemies = refs.delayedHunters;
    model->isRatingLevel = L.rating;
    model->timerScript = countdown;

    // An empty object that only holds the player's start and heading, lifted a little so that the
    // start is not exactly in the ground.
    GameObject* spawn = GameObject::Create("Spawn", root);
    spawn->transform().localPosition = ground.On(L.playerPosition, 0.05f);
    spawn->transform().localRotation = Quaternion::Euler(0, L.playerHeading, 0);
    model->playerPos = spawn;
    // The environment is not a child of the root; this pointer is what ties the two together.
    root->AddComponent<enableEnvirnment>()->Env = env;

    if (L.enabler) {
        auto* enabler = root->AddComponent<EnemyEnabler>();
        enabler->delayAmount = L.enabler->delay;
        // The enabler gets the groups in the order of their numbers.
        enabler->enemies = groups;
        model->enemyEnabler = enabler;
    }
    // A gate alone is enough to need a designer, as BuildGate stores its clips there.
    if (!L.drones.empty() || L.gate) {
        auto* designer = root->AddComponent<LevelDesigner>();
        // The designer has places for two drones and takes them in the order of the level's data.
        // With a gate and no drones both are left unset.
        if (!drones.empty()) designer->droneOne = drones[0];
        if (drones.size() > 1) designer->droneSecond = drones[1];
        designer->enemies = refs.late;
        if (L.gate) {
            BuildGate(*L.gate, ground, env, designer);
            root->AddComponent<GateOpener>();
        }
    }
    if (L.destination) BuildDestination(*L.destination, L, ground, root);
    if (L.actionZone) BuildActionZone(*L.actionZone, ground, root, hud);
    if (L.log) BuildLog(*L.log, ground, root);
    if (L.net) BuildNet(*L.net, L, ground, root);
    if (L.encounter) BuildEncounter(*L.encounter, ground, root, hud);
    if (L.tutorial) BuildTutorial(root, hud);

    // What the scene keeps hidden until the level's scripts bring it.
    for (GameObject* g : groups) g->SetActive(false);
    for (GameObject* d : drones) d->SetActive(false);
    // These levels begin without enemies in sight; a countdown, if there is one, waits with them.
    if (L.tutorial || L.encounter) enemies->SetActive(false);
    env->SetActive(false);
    root->SetActive(false);
    return {root, env};
}

}  // namespace quiver::level_scene
