#pragma once
// What the first-person kit tells the level and asks of it, while a level scene is loaded: damage to
// the player, kills, head shots, shots fired, the last arrow's look-ahead and hits on drones.
#include "platform/engine.h"
#include "platform/fpskit.h"

namespace quiver {

class LevelKitHooks : public engine::Component, public fps::KitGameHooks {
public:
    void Awake() override;
    void OnDestroy() override;

    int Mode() override;
    bool UnlimitedArrows() override;
    int RemainingTargets() override;

    void PlayerDamagedToOneHp() override;
    void PlayerDied() override;
    void EnemyKilled(int enemyId) override;
    void HeadShot() override;
    void ShotFired() override;
    void LastArrowLookAhead(fps::SmoothFollow& arrowCamera, engine::GameObject& enemy) override;
    void MetalHit(engine::GameObject& hitObject) override;
};

}  // namespace quiver
