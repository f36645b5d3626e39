// The camps, huts and forts of the levels, composed from primitives.
#include <cmath>
#include <map>

#include "platform/engine/shapes.h"
#include "platform/fpskit.h"
#include "scenes/level_world.h"

namespace quiver::level_scene {

using namespace engine;
using Shapes::MeshBuilder;
using Shapes::Palette;

namespace {

constexpr Color kCanvas{0.78f, 0.72f, 0.56f};
constexpr Color kDarkWood{0.36f, 0.23f, 0.13f};
constexpr Color kRoof{0.45f, 0.22f, 0.14f};
constexpr Color kStone{0.55f, 0.54f, 0.50f};
constexpr Color kEmber{1.0f, 0.55f, 0.15f};

// Builds the mesh of a kind on its first request and hands out the shared copy afterwards, so a
// level with twenty crates holds one crate mesh. Parts are placed with the ground at y = 0, which
// is what lets a caller set the object straight on the terrain. A new kind needs a branch here and
// a line in FootprintOf, whose last line answers with the barrel's box.
std::shared_ptr<const Mesh> PropMesh(const std::string& kind) {
    static std::map<std::string, std::shared_ptr<const Mesh>> cache;
    if (auto it = cache.find(kind); it != cache.end()) return it->second;
    MeshBuilder b(kind);
    if (kind == "tent") {
        // Shapes are placed by their middle: a cone 2.3 high at y = 1.15 stands on the ground.
        b.Add(Shapes::Cone(1.7f, 2.3f, 4, kCanvas, NormalMode::Flat), {0, 1.15f, 0}, Quaternion::Euler(0, 45, 0));
        b.Add(Shapes::Cylinder(0.05f, 2.6f, 5, kDarkWood), {0, 1.3f, 0});
        b.Add(Shapes::Box({0.7f, 1.1f, 0.05f}, {0.25f, 0.2f, 0.15f}), {0, 0.55f, 1.0f}, Quaternion::Euler(-28, 0, 0));
    } else if (kind == "hut") {
        b.Add(Shapes::Box({3.2f, 2.4f, 3.2f}, Palette::wood), {0, 1.2f, 0});
        // The walls end at 2.4 and the roof, 1.6 high around 3.2, starts there. Its radius of 2.7
        // reaches past the walls' corners, which lie 1.6 × √2 ≈ 2.26 from the middle.
        b.Add(Shapes::Cone(2.7f, 1.6f, 4, kRoof, NormalMode::Flat), {0, 3.2f, 0}, Quaternion::Euler(0, 45, 0));
        // The wall's face is at z = 1.6. The door spans 1.59 to 1.65, so it stands out from the
        // wall instead of sharing its plane and flickering.
        b.Add(Shapes::Box({0.9f, 1.8f, 0.06f}, kDarkWood), {0, 0.9f, 1.62f});
        b.Add(Shapes::Box({0.7f, 0.6f, 0.06f}, {0.12f, 0.12f, 0.14f}), {1.0f, 1.5f, 1.62f});
    } else if (kind == "fence") {
        // Five posts from x = -3 to 3, 1.5 apart. The rails, 6.2 long, end at 3.1, just past the
        // outer posts.
        for (int i = 0; i <= 4; ++i)
            b.Add(Shapes::Box({0.14f, 1.3f, 0.14f}, kDarkWood), {-3 + 1.5f * static_cast<float>(i), 0.65f, 0});
        b.Add(Shapes::Box({6.2f, 0.12f, 0.08f}, Palette::wood), {0, 0.45f, 0});
        b.Add(Shapes::Box({6.2f, 0.12f, 0.08f}, Palette::wood), {0, 1.0f, 0});
    } else if (kind == "crate") {
        b.Add(Shapes::Box({1, 1, 1}, Palette::wood), {0, 0.5f, 0});
        // The bands are 0.02 wider than the crate, so they show 0.01 outside each side.
        b.Add(Shapes::Box({1.02f, 0.12f, 1.02f}, kDarkWood), {0, 0.94f, 0});
        b.Add(Shapes::Box({1.02f, 0.12f, 1.02f}, kDarkWood), {0, 0.06f, 0});
    } else if (kind == "wall") {
        // Four blocks of 1.5 fill x from -3 to 3, the width of the wall's collider.
        for (int i = 0; i < 4; ++i)
            b.Add(Shapes::Box({1.5f, 2.6f, 0.9f}, i % 2 ? kStone : Color{0.50f, 0.49f, 0.46f}),
                  {-2.25f + 1.5f * static_cast<float>(i), 1.3f, 0});
        for (int i = 0; i < 4; ++i) b.Add(Shapes::Box({0.7f, 0.5f, 0.9f}, kStone), {-2.6f + 1.75f * static_cast<float>(i), 2.85f, 0});
    } else if (kind == "tower") {
        for (int i = 0; i < 4; ++i) {
            // The two tests give each i its own corner: 0 is (-1.1, 1.1), 1 is (1.1, 1.1), 2 is
            // (-1.1, -1.1) and 3 is (1.1, -1.1).
            const float x = i % 2 ? 1.1f : -1.1f, z = i < 2 ? 1.1f : -1.1f;
            b.Add(Shapes::Box({0.22f, 5.2f, 0.22f}, kDarkWood), {x, 2.6f, z});
        }
        b.Add(Shapes::Box({2.8f, 0.2f, 2.8f}, Palette::wood), {0, 5.1f, 0});
        b.Add(Shapes::Box({2.8f, 0.8f, 0.1f}, Palette::wood), {0, 5.6f, 1.35f});
        b.Add(Shapes::Box({2.8f, 0.8f, 0.1f}, Palette::wood), {0, 5.6f, -1.35f});
        b.Add(Shapes::Cone(2.3f, 1.4f, 4, kRoof, NormalMode::Flat), {0, 7.0f, 0}, Quaternion::Euler(0, 45, 0));
        for (int i = 0; i < 4; ++i) b.Add(Shapes::Box({0.1f, 1.2f, 0.1f}, kDarkWood), {i % 2 ? 1.3f : -1.3f, 5.9f, i < 2 ? 1.3f : -1.3f});
    } else if (kind == "campfire") {
        for (int i = 0; i < 8; ++i) {
            const float a = static_cast<float>(i) * Mathf::PI / 4;
            b.Add(Shapes::Rock(0.28f, static_cast<uint32_t>(i + 1)), {std::cos(a) * 0.6f, 0, std::sin(a) * 0.6f});
        }
        // Each stick passes through the middle and shows at both ends, so turns of 60 degrees
        // spread three of them evenly.
        for (int i = 0; i < 3; ++i)
            b.Add(Shapes::Cylinder(0.07f, 0.9f, 6, kDarkWood), {0, 0.2f, 0}, Quaternion::Euler(70, 60.f * static_cast<float>(i), 0));
        b.Add(Shapes::Cone(0.3f, 0.6f, 6, kEmber), {0, 0.35f, 0});
    } else if (kind == "logs") {
        for (int i = 0; i < 3; ++i)
            b.Add(Shapes::Cylinder(0.25f, 3.2f, 8, Palette::wood), {-0.5f + 0.5f * static_cast<float>(i), 0.25f, 0},
                  Quaternion::Euler(90, 0, 0));
        // The upper logs lie in the gaps of the lower row. With radius 0.25 and an offset of 0.25
        // they touch at 0.25 + √(0.5² - 0.25²) ≈ 0.68.
        for (int i = 0; i < 2; ++i)
            b.Add(Shapes::Cylinder(0.25f, 3.2f, 8, Palette::bark), {-0.25f + 0.5f * static_cast<float>(i), 0.68f, 0},
                  Quaternion::Euler(90, 0, 0));
    } else if (kind == "barrel") {
        b.Add(Shapes::Cylinder(0.38f, 1.0f, 10, Palette::wood), {0, 0.5f, 0});
        b.Add(Shapes::Cylinder(0.4f, 0.07f, 10, {0.3f, 0.3f, 0.32f}), {0, 0.2f, 0});
        b.Add(Shapes::Cylinder(0.4f, 0.07f, 10, {0.3f, 0.3f, 0.32f}), {0, 0.8f, 0});
    }
    auto mesh = Shapes::Share(b.Build());
    cache[kind] = mesh;
    return mesh;
}

// The collision box in the prop's own space, and the surface name. The name is a plain pointer, so
// it has to be a string literal or something else that outlives the prop.
struct Footprint {
    Vector3 center, size;
    const char* surface;
};

// One box stands for the whole prop, gaps included: the tower's is solid from the ground to 7, so
// nothing passes between its legs.
Footprint FootprintOf(const std::string& kind) {
    if (kind == "tent") return {{0, 1, 0}, {2.2f, 2, 2.2f}, "Fabric"};
    if (kind == "hut") return {{0, 1.6f, 0}, {3.2f, 3.2f, 3.2f}, "Wood"};
    if (kind == "fence") return {{0, 0.65f, 0}, {6.2f, 1.3f, 0.2f}, "Wood"};
    if (kind == "crate") return {{0, 0.5f, 0}, {1, 1, 1}, "Wood"};
    if (kind == "wall") return {{0, 1.5f, 0}, {6, 3, 0.9f}, "Stone"};
    if (kind == "tower") return {{0, 3.5f, 0}, {2.6f, 7, 2.6f}, "Wood"};
    if (kind == "campfire") return {{0, 0.2f, 0}, {1.4f, 0.4f, 1.4f}, "Stone"};
    if (kind == "logs") return {{0, 0.45f, 0}, {1.6f, 0.9f, 3.2f}, "Wood"};
    return {{0, 0.5f, 0}, {0.8f, 1, 0.8f}, "Wood"};  // barrel
}

}  // namespace

// Mesh and collider are both in g's own space, so the caller's position, turn and scale apply to
// both. The night flag matters to the campfire alone.
void BuildProp(GameObject* g, const std::string& kind, bool night) {
    auto* r = g->AddComponent<MeshRenderer>();
    r->mesh = PropMesh(kind);
    r->material = FigureMaterial();
    const Footprint f = FootprintOf(kind);
    auto* box = g->AddComponent<BoxCollider>();
    box->center = f.center;
    box->size = f.size;
    g->AddComponent<fps::Surface>()->kind = f.surface;
    if (kind == "campfire") {
        GameObject* glow = GameObject::Create("Fire Light", g);
        glow->transform().localPosition = {0, 0.8f, 0};
        auto* light = glow->AddComponent<Light>();
        light->type = Light::Type::Point;
        light->color = {1.0f, 0.62f, 0.3f};
        light->range = night ? 14.f : 6.f;
        light->intensity = night ? 1.8f : 0.6f;
        light->shadows = LightShadows::None;
        auto* flicker = glow->AddComponent<fps::LightFlicker>();
        flicker->light = light;
        // Read back after the intensity is set, so the flicker swings around 1.8 at night and 0.6
        // by day.
        flicker->base = light->intensity;
    }
}

}  // namespace quiver::level_scene
