/*
 * Checks the target every frame until it is down, then disables itself, which ends the checking.
 */
#include "level/target_marker.h"

#include "level/drone.h"

namespace quiver {

void MarkerWhileStanding::LateUpdate() {
    const bool down = (enemy && (enemy->dead() || enemy->ragdolled())) || (drone && drone->once);
    if (!down) return;
    if (indicator) indicator->SetEnabled(false);
    SetEnabled(false);
}

}  // namespace quiver
