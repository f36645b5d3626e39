// The level's water and ice: one flat sheet each, a grid over its outline whose rim dips under
// the bank, so the shore is where the ground meets the surface, not where the grid ends.
#include <algorithm>
#include <cmath>

#include "platform/engine/shapes.h"
#include "platform/fpskit.h"
#include "scenes/level_world.h"

namespace quiver::level_scene {

using namespace engine;

namespace {

constexpr float kRimDip = 0.25f;  // under the lowest bank (0.15 m below the surface)

std::shared_ptr<Material> SheetMaterial(bool ice) {
    static const auto water = [] {
        auto m = std::make_shared<Material>();
        m->name = "water";
        m->shine = 0.85f;
        return m;
    }();
    static const auto frozen = [] {
        auto m = std::make_shared<Material>();
        m->name = "ice";
        m->shine = 0.45f;
        return m;
    }();
    return ice ? frozen : water;
}

// Shallows lighter, the deep darker; ice pale with faint streaks.
Color SheetColor(bool ice, float depth, float x, float z) {
    if (ice) {
        const float streak = 0.03f * std::sin(x * 0.45f + std::sin(z * 0.2f) * 2.f);
        return {0.64f + streak, 0.78f + streak, 0.90f + streak, 1};
    }
    return Color::Lerp({0.30f, 0.46f, 0.44f}, {0.08f, 0.20f, 0.30f}, Mathf::Clamp01(depth / 1.2f));
}

Mesh SheetMesh(const LevelGround& ground, const LevelGround::Water& w) {
    const bool ice = w.spec.kind == "ice";
    Vector2 lo = w.spec.path.front(), hi = lo;
    for (Vector2 p : w.spec.path) {
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
    }
    const float reach = w.spec.width / 2 + 2;
    lo = {lo.x - reach, lo.y - reach};
    hi = {hi.x + reach, hi.y + reach};
    // About two metres a cell, at most 96 cells a side.
    const int nx = std::clamp(static_cast<int>(std::ceil((hi.x - lo.x) / 2)), 1, 96);
    const int nz = std::clamp(static_cast<int>(std::ceil((hi.y - lo.y) / 2)), 1, 96);
    const float sx = (hi.x - lo.x) / static_cast<float>(nx), sz = (hi.y - lo.y) / static_cast<float>(nz);

    Mesh mesh;
    mesh.name = ice ? "ice" : "water";
    std::vector<float> outside(static_cast<size_t>((nx + 1) * (nz + 1)));
    for (int k = 0; k <= nz; ++k)
        for (int i = 0; i <= nx; ++i) {
            const Vector2 p{lo.x + static_cast<float>(i) * sx, lo.y + static_cast<float>(k) * sz};
            const float beyond = w.Outside(p);
            outside[static_cast<size_t>(k * (nx + 1) + i)] = beyond;
            mesh.vertices.push_back({p.x, beyond <= 0.3f ? w.level : w.level - kRimDip, p.y});
            mesh.normals.push_back({0, 1, 0});
            mesh.colors.push_back(SheetColor(ice, w.level - ground.Height(p.x, p.y), p.x, p.y));
        }
    for (int k = 0; k < nz; ++k)
        for (int i = 0; i < nx; ++i) {
            const auto at = [&](int a, int b) { return static_cast<uint32_t>((k + b) * (nx + 1) + i + a); };
            const float nearest = std::min({outside[at(0, 0)], outside[at(1, 0)], outside[at(0, 1)], outside[at(1, 1)]});
            if (nearest > 0.6f) continue;
            mesh.indices.insert(mesh.indices.end(), {at(0, 0), at(0, 1), at(1, 1), at(0, 0), at(1, 1), at(1, 0)});
        }
    return mesh;
}

}  // namespace

void BuildWater(const LevelGround& ground, GameObject* env) {
    for (const LevelGround::Water& w : ground.water()) {
        const bool ice = w.spec.kind == "ice";
        GameObject* g = GameObject::Create(ice ? "Ice" : "Water", env);
        // Ice is ground to stand on; water stops arrows and shots but not feet.
        g->layer = ice ? fps::layers::Ground : fps::layers::Water;
        const auto mesh = Shapes::Share(SheetMesh(ground, w));
        auto* r = g->AddComponent<MeshRenderer>();
        r->mesh = mesh;
        r->material = SheetMaterial(ice);
        r->castShadows = false;
        g->AddComponent<MeshCollider>()->sharedMesh = mesh;
        auto* surface = g->AddComponent<fps::Surface>();
        surface->kind = ice ? "Ice" : "Water";
        surface->sink = ice ? 0.f : 0.55f;
    }
}

}  // namespace quiver::level_scene
