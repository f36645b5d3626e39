#include "level/enemy_enabler.h"

#include "level/gameplay_script_handler.h"
#include "level/level_model.h"
#include "level/objective.h"

namespace quiver {

using namespace engine;

void EnemyEnabler::OnEnable() {
    // Once per level: shown again after a revive, the enabler goes on from the group it reached.
    if (started_) return;
    started_ = true;
    currentEnemy = currentWave = -1;
    LevelModel* model = LevelModel::instance.get();
    if (model && model->isTutorialLevel) {
        // The objective dialog's OK brings the first group.
        if (Gameplay_Script_Handler* g = Gameplay_Script_Handler::gsh.get()) g->initializeObjective_Text();
    } else {
        EnableNextEnemy();
    }
}

void EnemyEnabler::EnableNextEnemy() {
    const int kills = Objective::instance ? Objective::instance->enemiesKilled : 0;
    // After the first group a new one can come only on every second kill.
    if (currentWave + 1 < static_cast<int>(enemies.size()) && kills % 2 == 0)
        Gameplay_Script_Handler::StartLevelRoutine(*this, AddDelay());
}

Routine EnemyEnabler::AddDelay() {
    co_await WaitForSecondsRealtime(delayAmount);
    currentEnemy += 1;
    currentWave += 1;
    if (currentEnemy >= 0 && currentEnemy < static_cast<int>(enemies.size()) && enemies[static_cast<size_t>(currentEnemy)])
        enemies[static_cast<size_t>(currentEnemy)]->SetActive(true);
}

}  // namespace quiver
