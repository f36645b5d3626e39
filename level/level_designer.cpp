#include "level/level_designer.h"

namespace quiver {

using namespace engine;

void LevelDesigner::OnEnable() { instance = this; }

void LevelDesigner::playGateAnimation(bool isOpen) {
    const auto& clip = isOpen ? openGate : closeGate;
    if (mainGateAnimationComponent && clip) mainGateAnimationComponent->Play(clip->name);
}

void LevelDesigner::ReachedMarkedPosition() {
    if (droneOne) droneOne->SetActive(true);
    if (droneSecond) droneSecond->SetActive(true);
}

void LevelDesigner::DestroyedDrones() {
    for (GameObject* e : enemies)
        if (e) e->SetActive(true);
}

}  // namespace quiver
