// The level scene: how long a load takes per level, and what a frame of play costs headless (the
// game's components, the kit's player, weapons and enemies, physics; no rendering).
#include <benchmark/benchmark.h>

#include "level/gameplay_script_handler.h"
#include "level/level_model.h"
#include "platform/engine.h"
#include "tests/support/harness.h"
#include "scenes/level_scene.h"
#include "store/constants.h"

using namespace engine;

namespace {

struct HeadlessLevel {
    testing_support::Harness harness;
    Engine& engine = harness.engine();
    HeadlessLevel() {
        engine.RegisterScene(1, "Main Menu Forest", [] {});
        engine.RegisterScene(quiver::kLevelBuildIndex, quiver::kLevelSceneName,
                             [] { quiver::BuildLevelScene(quiver::DefaultLevelSceneOptions()); });
    }
    void Load(int mode, int level) {
        quiver::Constants::Mode = mode;
        quiver::Constants::SetCurrentLevelSelected(level);
        engine.LoadSceneNow(quiver::kLevelBuildIndex);
        engine.Step();  // the chosen level wakes and starts
    }
};

// Scene build with every level's root, the chosen one shown, and its first frame.
void BM_LevelSceneLoad(benchmark::State& state) {
    HeadlessLevel h;
    const int mode = static_cast<int>(state.range(0)), level = static_cast<int>(state.range(1));
    for (auto _ : state) h.Load(mode, level);
    state.SetLabel((mode == 0 ? "bow " : "gun ") + std::to_string(level + 1));
}
BENCHMARK(BM_LevelSceneLoad)->ArgsProduct({{0, 1}, {0, 1, 2, 3, 4, 5}})->Unit(benchmark::kMillisecond);

// A frame of play once the objective dialog is gone and every enemy of the level is out and
// hunting the player, who cannot be hurt (so the fight goes on for the whole measurement).
void BM_LevelFrame(benchmark::State& state) {
    HeadlessLevel h;
    const int mode = static_cast<int>(state.range(0)), level = static_cast<int>(state.range(1));
    h.Load(mode, level);
    for (int i = 0; i < 6 * 60; ++i) h.engine.Step();
    auto* gsh = quiver::Gameplay_Script_Handler::gsh.get();
    gsh->Ok_dailoug_pressed();
    quiver::LevelModel* model = quiver::LevelModel::instance.get();
    model->Enemies->SetActive(true);
    for (GameObject* g : model->Enemies->children()) g->SetActive(true);
    for (auto* ai : model->Enemies->GetComponentsInChildren<fps::EnemyAI>()) ai->huntPlayer = true;
    gsh->player->invulnerable = true;
    for (int i = 0; i < 60; ++i) h.engine.Step();
    for (auto _ : state) h.engine.Step();
    state.SetLabel((mode == 0 ? "bow " : "gun ") + std::to_string(level + 1) + ", " +
                   std::to_string(model->Enemies->GetComponentsInChildren<fps::EnemyAI>().size()) + " enemies");
}
BENCHMARK(BM_LevelFrame)->ArgsProduct({{0, 1}, {0, 1, 2, 3, 4, 5}})->Unit(benchmark::kMicrosecond);

}  // namespace
