// The duel arena: a clearing in the forest with the target at the end of a short lane and a
// backstop behind it, so that every arrow meets a collider (only a hit ends a turn).
#include "platform/engine/shapes.h"
#include "platform/fpskit.h"
#include "scenes/duel_scene_parts.h"
#include "scenes/level_world.h"

namespace quiver::duel_scene {

using namespace engine;

namespace {

content::LevelSpec ArenaSpec() {
    content::LevelSpec spec;
    spec.file = "duel arena";
    spec.name = "Duel";
    spec.weather = Weather::Day;
    spec.terrain = {.seed = 31, .size = 180, .hills = 4, .wavelength = 45, .clearing = 38, .ground = "meadow", .water = {}};
    // Trees only at the clearing's rim: nothing grows in the lane.
    spec.scenery = {.seed = 77, .pines = 70, .broadleaf = 40, .rocks = 0, .bushes = 0};
    spec.playerPosition = {0, 8};
    spec.props = {{"fence", {-7, 6}, 90, 1}, {"fence", {7, 6}, 90, 1}, {"barrel", {-4, 3}, 0, 1}, {"crate", {4.5f, 2.5f}, 20, 1},
                  {"logs", {-6, 16}, 30, 1}, {"campfire", {6, 14}, 0, 1}};
    return spec;
}

const level_scene::LevelGround& Ground() {
    static const level_scene::LevelGround ground(ArenaSpec().terrain);
    return ground;
}

GameObject* Solid(const char* name, GameObject* parent, Vector3 position, Vector3 size, Color color, const char* surface) {
    GameObject* g = GameObject::Create(name, parent);
    g->transform().localPosition = position;
    auto* r = g->AddComponent<MeshRenderer>();
    r->mesh = Shapes::Share(Shapes::Box(size, color));
    r->material = level_scene::FigureMaterial();
    auto* c = g->AddComponent<BoxCollider>();
    c->size = size;
    g->AddComponent<fps::Surface>()->kind = surface;
    return g;
}

void BuildTarget(GameObject* env) {
    const float ground = ArenaHeight(kTarget.x, kTarget.z);
    GameObject* range = GameObject::Create("Range", env);
    // The board faces the players; its box is deep enough that no step of a flying arrow skips it.
    GameObject* target = GameObject::Create("Target", range);
    target->layer = fps::layers::Target;
    target->transform().localPosition = {kTarget.x, ground + kTarget.y, kTarget.z};
    target->transform().localRotation = Quaternion::Euler(0, 180, 0);
    auto* board = target->AddComponent<MeshRenderer>();
    board->mesh = Shapes::Share(Shapes::TargetBoard(1.2f));
    board->material = level_scene::FigureMaterial();
    auto* face = target->AddComponent<BoxCollider>();
    face->size = {2.5f, 2.5f, 1.2f};
    face->center = {0, 0, 0.5f};
    target->AddComponent<fps::Surface>()->kind = "Wood";
    Solid("Stand", range, {kTarget.x, ground + 0.3f, kTarget.z + 0.4f}, {0.25f, 1.4f, 0.25f}, Shapes::Palette::wood, "Wood");
    // Misses end in the backstop: wide and tall enough for every shot the view allows.
    const float back = ArenaHeight(0, kTarget.z + 4);
    Solid("Backstop", range, {0, back + 3, kTarget.z + 4}, {16, 8, 2}, {0.62f, 0.52f, 0.30f}, "Wood");
    Solid("Backstop Post L", range, {-8.3f, back + 3.5f, kTarget.z + 4}, {0.5f, 9, 2.4f}, Shapes::Palette::bark, "Wood");
    Solid("Backstop Post R", range, {8.3f, back + 3.5f, kTarget.z + 4}, {0.5f, 9, 2.4f}, Shapes::Palette::bark, "Wood");
    // Two marks on the ground where the archers stand.
    for (Vector3 spot : {kSpawnA, kSpawnB}) {
        GameObject* mark = GameObject::Create("Spawn Mark", range);
        mark->transform().localPosition = {spot.x, ArenaHeight(spot.x, spot.z) + 0.02f, spot.z};
        auto* r = mark->AddComponent<MeshRenderer>();
        r->mesh = Shapes::Share(Shapes::Cylinder(0.6f, 0.04f, 20, {0.85f, 0.80f, 0.65f}));
        r->material = level_scene::FigureMaterial();
        r->castShadows = false;
    }
}

void BuildLights() {
    GameObject* sun = GameObject::Create("Sun");
    sun->transform().localRotation = Quaternion::Euler(50, -30, 0);
    auto* light = sun->AddComponent<Light>();
    light->color = {1.0f, 0.95f, 0.86f};
    light->intensity = 1.15f;
    light->shadows = LightShadows::Soft;
    RenderSettings::skybox = Skybox::Day;
    RenderSettings::ambientLight = {0.46f, 0.50f, 0.58f};
    RenderSettings::fog = true;
    RenderSettings::fogMode = FogMode::Exponential;
    RenderSettings::fogColor = {0.70f, 0.78f, 0.86f};
    RenderSettings::fogDensity = 0.006f;
}

}  // namespace

float ArenaHeight(float x, float z) { return Ground().Height(x, z); }

void BuildArena() {
    GameObject* env = GameObject::Create("Arena");
    level_scene::BuildWorld(ArenaSpec(), env);
    BuildTarget(env);
    BuildLights();
}

}  // namespace quiver::duel_scene
