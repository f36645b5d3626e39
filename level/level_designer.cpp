/*
 * GateOpener and LevelModel reach this component through the instance set in OnEnable; its calls
 * play a gate clip by name or show hidden objects, and nothing here hides them again.
 */
#include "level/level_designer.h"

#include "platform/engine/ui_null_safe.h"

namespace quiver {

using namespace engine;

void LevelDesigner::OnEnable() { instance = this; }

void LevelDesigner::playGateAnimation(bool isOpen) {
    const auto& clip = isOpen ? openGate : closeGate;
    if (mainGateAnimationComponent && clip) mainGateAnimationComponent->Play(clip->name);
}

void LevelDesigner::ReachedMarkedPosition() {
    Show(droneOne, true);
    Show(droneSecond, true);
}

void LevelDesigner::DestroyedDrones() {
    for (GameObject* e : enemies)
        Show(e, true);
}

}  // namespace quiver
