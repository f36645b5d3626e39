/*
 * Entering and leaving both go through ShowZone, which keeps the zone's mesh and the action button
 * opposite: one shows while the other is hidden. PlayerTriggered hands the outcome to the level
 * controller and does not itself check that the player is inside.
 */
#include "level/level_triggers.h"

#include "level/gameplay_script_handler.h"
#include "platform/engine/ui_null_safe.h"

namespace quiver {

using namespace engine;

void LevelTriggers::ShowZone(bool zoneShown) {
    if (auto* mesh = GetComponent<MeshRenderer>()) mesh->SetEnabled(zoneShown);
    Show(BombPlantingBtn, !zoneShown);
}

void LevelTriggers::OnTriggerEnter(Collider& other) {
    if (other.gameObject()->CompareTag(fps::kPlayerTag)) ShowZone(false);
}

void LevelTriggers::OnTriggerExit(Collider& other) {
    if (other.gameObject()->CompareTag(fps::kPlayerTag)) ShowZone(true);
}

void LevelTriggers::PlayerTriggered() {
    Gameplay_Script_Handler* g = Gameplay_Script_Handler::gsh.get();
    if (!g) return;
    switch (type) {
        case TypeOfTrigger::Fail: g->PlayerDied(); break;
        // Takes the all-killed path without looking at how many targets are left.
        case TypeOfTrigger::Complete: g->AllEnemiesKilled(); break;
        case TypeOfTrigger::Stay: break;
    }
}

}  // namespace quiver
