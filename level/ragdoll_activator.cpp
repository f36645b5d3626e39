/*
 * The first collision, whatever it is with, gathers the enemies whose damage component is still
 * active and hands them to the level controller as one batch.
 */
#include "level/ragdoll_activator.h"

#include "level/gameplay_script_handler.h"

namespace quiver {

using namespace engine;

void RagdollActivator::OnCollisionEnter(const Collision&) {
    if (once) return;
    // Set first, so contacts caused by the knock-down cannot start another.
    once = true;
    std::vector<fps::EnemyDamage*> standing;
    for (fps::EnemyDamage* d : FindObjectsOfType<fps::EnemyDamage>())
        if (d->isActiveAndEnabled()) standing.push_back(d);
    if (Gameplay_Script_Handler* g = Gameplay_Script_Handler::gsh.get()) g->EnableRagdolls(standing);
}

}  // namespace quiver
