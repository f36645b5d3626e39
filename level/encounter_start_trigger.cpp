/*
 * Holds the encounter back until something on the player's layer steps in, then reveals the fire
 * button and enemies and switches itself off.
 */
#include "level/encounter_start_trigger.h"

#include "level/level_model.h"
#include "platform/engine/ui_null_safe.h"

namespace quiver {

using namespace engine;

void EncounterStartTrigger::OnEnable() { StartRoutine(ShowMarker()); }

Routine EncounterStartTrigger::ShowMarker() {
    co_await WaitForSeconds(2);
    // The indicator is looked up on the first child alone, so that child must stay first in the
    // scene's order.
    if (GameObject* first = gameObject()->GetChild(0))
        if (auto* marker = first->GetComponent<fps::TargetIndicator>()) marker->SetEnabled(true);
}

void EncounterStartTrigger::OnTriggerEnter(Collider& other) {
    if (other.gameObject()->layer != fps::layers::Player) return;
    Show(fireButton, true);
    if (LevelModel* model = LevelModel::instance.get(); model && model->Enemies) model->Enemies->SetActive(true);
    gameObject()->SetActive(false);
}

}  // namespace quiver
