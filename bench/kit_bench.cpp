// Frame cost of the first-person kit and the physics under it, headless: a terrain, the player's
// rig, enemies walking their rounds and hunting, arrows kept in flight.
#include <benchmark/benchmark.h>

#include <cmath>

#include "platform/fpskit.h"
#include "tests/support/harness.h"

using namespace engine;

namespace {

// The constructor builds and loads the scene, then KeepArrowsFlying is called before each frame.
// The harness is declared first and so destroyed last, after the references in rig and flying.
struct Field {
    testing_support::Harness h;
    fps::PlayerRig rig;
    int arrowsWanted = 0;
    int launched = 0;
    std::vector<Ref<fps::Arrow>> flying;

    Field(int enemies, int arrows, int scenery = 0) : arrowsWanted(arrows) {
        // The builder keeps this and fills rig while the scene is built, so a Field must stay at
        // its address and rig is usable only after LoadScene.
        h.RegisterScene(0, "bench", [this, enemies, scenery] {
            // Trees and rocks: static colliders under a parent, as a level's scenery.
            auto* props = GameObject::Create("Scenery");
            for (int i = 0; i < scenery; ++i) {
                auto* tree = GameObject::Create("Tree", props);
                // Rows of 25, 7 units apart, starting at -90: tree 26 is the second of the second
                // row, at x = -83, z = -83.
                tree->transform().localPosition = {static_cast<float>(i % 25) * 7 - 90, 0, static_cast<float>(i / 25) * 7 - 90};
                auto* trunk = tree->AddComponent<CapsuleCollider>();
                trunk->radius = 0.3f;
                trunk->height = 6;
                // Half the height, so that the trunk's foot is at the tree's origin.
                trunk->center = {0, 3, 0};
            }
            auto* terrain = GameObject::Create("Terrain");
            terrain->layer = fps::layers::Ground;
            terrain->transform().localPosition = {-100, 0, -100};
            auto* field = terrain->AddComponent<HeightFieldCollider>();
            // 65 samples a side span 64 cells, each 200 / 64 = 3.125 units wide.
            field->samplesX = field->samplesZ = 65;
            field->size = {200, 0, 200};
            // Samples are appended row by row, x fastest, 4225 in all. Heights stay within 0.6 of
            // zero, so a start at y = 1 is above the ground.
            for (int z = 0; z < 65; ++z)
                for (int x = 0; x < 65; ++x)
                    field->heights.push_back(0.6f * std::sin(static_cast<float>(x) * 0.3f) * std::cos(static_cast<float>(z) * 0.25f));
            rig = fps::BuildPlayerRig(*GameObject::Create("FPS"));
            rig.player->gameObject()->AddComponent<fps::PlayerInput>();
            // Hunting enemies must not end the player partway through a measurement.
            rig.player->invulnerable = true;
            rig.player->transform().localPosition = {0, 1, 0};
            for (int i = 0; i < enemies; ++i) {
                auto* g = GameObject::Create("Enemy " + std::to_string(i));
                const float a = static_cast<float>(i) * 0.7f;
                // Radii cycle through 25, 31, 37, 43 and 49, while the angle advances 0.7 radians
                // per enemy, which spreads them around the player.
                const float r = 25 + static_cast<float>(i % 5) * 6;
                g->transform().localPosition = {r * std::cos(a), 1, r * std::sin(a)};
                auto parts = fps::BuildEnemy(*g, i, 1e9f);
                // Enemies 0, 3, 6 and so on hunt: of 30, 10 hunt and 20 patrol.
                if (i % 3 == 0) {
                    parts.ai->huntPlayer = true;
                } else {
                    // The round is a square of 8 units a side whose first corner is the enemy's
                    // own starting point.
                    const Vector3 p = g->transform().localPosition;
                    parts.ai->patrolPoints = {p, p + Vector3{8, 0, 0}, p + Vector3{8, 0, 8}, p + Vector3{0, 0, 8}};
                }
            }
        });
        h.LoadScene(0);
        // Ten frames pass before any timing, to let the scene settle.
        h.Step(10);
    }

    // Tops the arrows in flight up to the wanted number, fired in a fan from the player.
    void KeepArrowsFlying() {
        // Arrows that are gone or have stopped flying leave the list first, because its size
        // decides how many to launch.
        std::erase_if(flying, [](const Ref<fps::Arrow>& a) { return !a || !a->flying(); });
        while (static_cast<int>(flying.size()) < arrowsWanted) {
            // Headings repeat after 36 launches: arrow 37 flies at 10 degrees, as arrow 1 did.
            const float yaw = static_cast<float>(launched % 36) * 10;
            const Quaternion aim = Quaternion::Euler(-8, yaw, 0);
            GameObject* g = Instantiate(fps::Arrow::DefaultTemplate(), {0, 1.6f, 0}, aim);
            auto* arrow = g->GetComponent<fps::Arrow>();
            arrow->stuckLifetime = 0.5f;
            arrow->Launch(aim * Vector3::forward() * 60.f);
            flying.emplace_back(arrow);
            ++launched;
        }
    }
};

void BM_KitFrame(benchmark::State& state) {
    Field f(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)), static_cast<int>(state.range(2)));
    for (auto _ : state) {
        // Launching is inside the timed loop, so replacing spent arrows counts towards the frame,
        // and the first iteration launches the full number.
        f.KeepArrowsFlying();
        f.h.Step();
    }
    state.counters["colliders"] = static_cast<double>(FindObjectsOfType<Collider>().size());
    state.counters["arrows launched"] = f.launched;
}
// Arguments: enemies, arrows in flight, static scenery colliders.
BENCHMARK(BM_KitFrame)
    ->Args({0, 0, 0})
    ->Args({30, 0, 0})
    ->Args({0, 20, 0})
    ->Args({30, 20, 0})
    ->Args({0, 0, 500})
    ->Args({30, 20, 500})
    ->Unit(benchmark::kMicrosecond);

}  // namespace
