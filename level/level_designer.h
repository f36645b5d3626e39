#pragma once
// A level's scripted centre: the main gate's animation, the drones that come when the player reaches
// the marked position, and the enemies that come when the drones are down (progressive levels).
#include <memory>
#include <vector>

#include "platform/engine.h"

namespace quiver {

class LevelDesigner : public engine::Component {
public:
    static inline engine::Ref<LevelDesigner> instance;  // set when enabled

    engine::Animation* mainGateAnimationComponent = nullptr;
    std::shared_ptr<const engine::AnimationClip> openGate, closeGate;
    engine::GameObject* droneOne = nullptr;     // hidden at start
    engine::GameObject* droneSecond = nullptr;  // hidden at start
    std::vector<engine::GameObject*> enemies;   // hidden at start

    void OnEnable() override;

    void playGateAnimation(bool isOpen);
    void ReachedMarkedPosition();
    void DestroyedDrones();
};

}  // namespace quiver
