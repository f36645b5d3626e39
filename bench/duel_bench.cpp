// The duel scene headless: how long its build and first frame take, and what a frame of the
// arena costs with nobody in a room (terrain, forest, target and HUD canvas; no rendering). A
// whole match's figures come from two bots against a server (see the duel's README section).
#include <benchmark/benchmark.h>

#include "platform/engine.h"
#include "scenes/duel_scene.h"
#include "tests/support/harness.h"

namespace {

struct HeadlessDuel {
    testing_support::Harness harness;
    engine::Engine& engine = harness.engine();
    HeadlessDuel() {
        engine.RegisterScene(1, "Main Menu Forest", [] {});
        engine.RegisterScene(quiver::kDuelBuildIndex, quiver::kDuelSceneName, [] { quiver::BuildDuelScene(); });
    }
    void Load() {
        engine.LoadSceneNow(quiver::kDuelBuildIndex);
        engine.Step();
    }
};

void BM_DuelSceneLoad(benchmark::State& state) {
    HeadlessDuel h;
    for (auto _ : state) h.Load();
}
BENCHMARK(BM_DuelSceneLoad)->Unit(benchmark::kMillisecond);

void BM_DuelArenaFrame(benchmark::State& state) {
    HeadlessDuel h;
    h.Load();
    for (int i = 0; i < 60; ++i) h.engine.Step();
    for (auto _ : state) h.engine.Step();
}
BENCHMARK(BM_DuelArenaFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
