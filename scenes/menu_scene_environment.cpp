/*
 * Builds the menu's two 3D sets: a forest clearing for the main camera, and a distant showcase
 * where the bows and arrows turn before a camera of their own. The forest is a template whose
 * function fills the root it is given, with Ground supplying both the terrain's shape and the
 * heights of trees and rocks. The showcase is built at once and needs the economy's lists and the
 * armory panel to exist, since it stores its models in the list entries and follows that panel's
 * visibility.
 */
#include <cmath>
#include <string>
#include <vector>

#include "platform/engine/shapes.h"
#include "platform/fpskit.h"
#include "scenes/menu_scene_parts.h"
#include "scenes/scatter.h"

namespace quiver::menu_scene {

using namespace engine;

namespace {

// The weapons on display turn slowly about their vertical axis, degrees per second.
constexpr float kDisplayTurn = 25;

// A clearing in front of the camera, hills behind it.
float Ground(float x, float z) {
    // Static, so the hills are set up on the first call and reused; the function runs for each
    // terrain sample and each placed tree or rock.
    static const auto hills = Shapes::RollingHills(6, 60, 5);
    const float d = std::sqrt(x * x + (z - 20) * (z - 20));
    const float open = Mathf::Clamp01((d - 14) / 45);
    // Squaring makes the hills rise gently out of the clearing around (0, 20). Up to 14 away the
    // ground is exactly 0, at 36.5 `open` is 0.5 and a quarter of the height applies, and from 59
    // on the hills have their full height.
    return (hills(x, z) + 3) * open * open;
}

// Mesh and material are shared pointers, so many objects can use one mesh and differ just in
// place, yaw (in degrees) and scale.
GameObject* Prop(const char* name, GameObject* parent, std::shared_ptr<const Mesh> mesh, std::shared_ptr<Material> material,
                 Vector3 position, float yaw, float scale) {
    GameObject* g = GameObject::Create(name, parent);
    g->transform().localPosition = position;
    g->transform().localRotation = Quaternion::Euler(0, yaw, 0);
    g->transform().localScale = Vector3::one() * scale;
    auto* r = g->AddComponent<MeshRenderer>();
    r->mesh = std::move(mesh);
    r->material = std::move(material);
    return g;
}

}  // namespace

Template ForestEnvironment() {
    return {"Environment", [](GameObject& root) {
                auto material = std::make_shared<Material>();
                material->name = "forest";
                Shapes::TerrainOptions ground;
                ground.size = {260, 260};
                ground.resolution = 80;
                ground.height = Ground;
                ground.chunkCells = 8;  // far pieces drawn from the same ground at half the resolution
                GameObject* terrain = Prop("Terrain", &root, Shapes::Share(Shapes::Terrain(ground)), material, {0, 0, 0}, 0, 1);
                auto* drawn = terrain->GetComponent<MeshRenderer>();
                // Both meshes must come from the same `ground` options, or the land would change
                // shape where the distant one takes over.
                drawn->distantMesh = Shapes::Share(Shapes::DistantTerrain(ground));
                drawn->distantFrom = 50;

                std::vector<std::shared_ptr<const Mesh>> pines, rounds, rocks;
                // Seven tree meshes and three rock meshes serve the whole forest; variety comes
                // from the yaw and scale drawn for each object.
                for (uint32_t i = 0; i < 4; ++i) pines.push_back(Shapes::Share(Shapes::PineTree(6 + static_cast<float>(i), i + 1)));
                for (uint32_t i = 0; i < 3; ++i) rounds.push_back(Shapes::Share(Shapes::RoundTree(5 + static_cast<float>(i), i + 7)));
                for (uint32_t i = 0; i < 3; ++i) rocks.push_back(Shapes::Share(Shapes::Rock(1, i + 3)));
                GameObject* trees = GameObject::Create("Trees", &root);
                // Trees and rocks take their numbers from this one sequence in turn, so adding or
                // removing a draw anywhere shifts everything placed after it.
                Scatter dice(1905);
                for (int i = 0; i < 160; ++i) {
                    const float angle = dice.Range(0, 2 * Mathf::PI), dist = dice.Range(12, 110);
                    // Trees lie on a ring around the clearing's centre at (0, 20), not around the
                    // camera. The distance is drawn evenly, so they stand denser near the clearing
                    // and thin out towards the far end.
                    const float x = std::cos(angle) * dist, z = 20 + std::sin(angle) * dist;
                    // A skipped place is not drawn again, so the forest can end up with fewer than
                    // 160 trees. A tree at (5, 10), for instance, is left out.
                    if (z < 16 && std::abs(x) < 14) continue;  // the view from the camera stays open
                    const bool pine = dice.Next() < 0.7f;
                    // The cast cuts off the fraction. With 3.99 and 2.99 in place of 4 and 3, even
                    // a draw of exactly 1 gives the last index, 3 or 2, and not one past the end.
                    const auto& mesh = pine ? pines[static_cast<size_t>(dice.Next() * 3.99f)] : rounds[static_cast<size_t>(dice.Next() * 2.99f)];
                    // Trunks are sunk by 0.1 so that their feet do not hover where the ground
                    // slopes.
                    Prop(pine ? "Pine" : "Tree", trees, mesh, material, {x, Ground(x, z) - 0.1f, z}, dice.Range(0, 360), dice.Range(0.8f, 1.4f));
                }
                GameObject* stones = GameObject::Create("Rocks", &root);
                for (int i = 0; i < 30; ++i) {
                    const float x = dice.Range(-30, 30), z = dice.Range(4, 50);
                    Prop("Rock", stones, rocks[static_cast<size_t>(dice.Next() * 2.99f)], material, {x, Ground(x, z), z},
                         dice.Range(0, 360), dice.Range(0.4f, 1.6f));
                }
                // The target stands about 6.5 from the clearing's centre, where the ground is flat
                // at 0, so its height can be fixed without asking Ground.
                Prop("Target", &root, Shapes::Share(Shapes::TargetBoard(0.9f)), material, {2.5f, 1.3f, 14}, 180, 1);

                GameObject* sun = GameObject::Create("Sun", &root);
                sun->transform().localRotation = Quaternion::Euler(42, -35, 0);
                auto* light = sun->AddComponent<Light>();
                light->intensity = 1.1f;
                light->color = {1, 0.96f, 0.88f};

                GameObject* camera = GameObject::Create("Main Camera", &root);
                camera->tag = "MainCamera";
                camera->transform().localPosition = {0, 2.2f, -6};
                camera->transform().localRotation = Quaternion::Euler(4, 0, 0);
                auto* cam = camera->AddComponent<Camera>();
                cam->fieldOfView = 55;
                cam->farClipPlane = 400;
            }};
}

void BuildWeaponShowcase(Build& b) {
    // Far from the forest and beyond the main camera's far plane; drawn by its own camera over the
    // menu while the armory shows.
    GameObject* showcase = GameObject::Create("WeaponShowcase");
    // That is about 1414 from the origin, while the main camera sees 400 far.
    showcase->transform().localPosition = {1000, 0, 1000};
    auto material = std::make_shared<Material>();
    material->name = "weapons";

    GameObject* camera = GameObject::Create("WeaponCamera", showcase);
    camera->transform().localPosition = {0, 0, -3.4f};
    auto* cam = camera->AddComponent<Camera>();
    cam->depth = 1;
    // Clearing depth alone keeps the picture already drawn and lets the weapons appear on top of
    // it, whatever the forest's depths were.
    cam->clearFlags = Camera::Clear::Depth;
    cam->fieldOfView = 40;
    cam->farClipPlane = 20;
    b.menu->weaponCamera = camera;

    // Bows stand to the left of the side bar; the showcase is turned so they face the camera.
    GameObject* bows = GameObject::Create("Bows", showcase);
    bows->transform().localPosition = {-0.55f, 0, 0};
    const Color woods[] = {{0.55f, 0.34f, 0.16f}, {0.36f, 0.22f, 0.12f}, {0.62f, 0.46f, 0.26f}, {0.22f, 0.24f, 0.28f}, {0.48f, 0.12f, 0.10f}};
    // The colours repeat when there are more bows than woods: the sixth bow gets the first wood
    // again. The 5 must follow the length of `woods`, as the 4 below must follow `heads`.
    for (size_t n = 0; n < b.econ->bowEconomy.size(); ++n) {
        GameObject* bow = Prop(("Bow" + std::to_string(n + 1)).c_str(), bows,
                               Shapes::Share(Shapes::Bow(1.4f, woods[n % 5])), material, {0, 0, 0}, 90, 1);
        bow->AddComponent<fps::Rotor>()->speed = kDisplayTurn;
        // The economy reaches the model through its list entry, so the list must not be replaced
        // after this point or the link is lost.
        b.econ->bowEconomy[n].bowObject = bow;
    }
    GameObject* arrows = GameObject::Create("Arrows", showcase);
    arrows->transform().localPosition = {-0.55f, 0, 0};
    // Arrows start hidden because the armory opens on the bow tab.
    arrows->SetActive(false);
    const Color heads[] = {{0.60f, 0.62f, 0.66f}, {0.75f, 0.78f, 0.82f}, {0.45f, 0.35f, 0.25f}, {0.95f, 0.45f, 0.12f}};
    for (size_t n = 0; n < b.econ->arrowEconomy.size(); ++n) {
        GameObject* arrow = Prop(("Arrow" + std::to_string(n + 1)).c_str(), arrows,
                                 Shapes::Share(Shapes::Arrow(0.9f, {0.78f, 0.66f, 0.45f}, heads[n % 4])), material,
                                 {0, 0, -0.45f}, 90, 1);
        arrow->AddComponent<fps::Rotor>()->speed = kDisplayTurn;
        b.econ->arrowEconomy[n].arrowObject = arrow;
    }
    showcase->SetActive(false);
    // From here the armory panel decides when the showcase is visible. Without that panel nothing
    // switches it on, and it stays inactive.
    if (b.menu->Upgrades) b.menu->Upgrades->AddComponent<fps::ShowsWith>()->target = showcase;
}

}  // namespace quiver::menu_scene
