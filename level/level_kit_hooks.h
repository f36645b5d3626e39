#pragma once
// What the first-person kit tells the level and asks of it, while a level scene is loaded: damage to
// the player, kills, head shots, shots fired, the last arrow's look-ahead and hits on drones. The
// same component answers what aiming and the bow loadout ask of the level (aiming/level_link.h).
#include "aiming/level_link.h"
#include "platform/engine.h"
#include "platform/fpskit.h"

namespace quiver {

class LevelKitHooks : public engine::Component, public fps::KitGameHooks, public LevelLink {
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

    void CheckWeaponAmmo() override;
    bool IsTutorialLevel() override;
    bool LookInputAllowed() override;
    bool InPlay() override;
    fps::Player* LevelPlayer() override;
    fps::Weapon* LevelWeapon() override;
    void ShowLevelEnemies() override;
    void ShowFireButton() override;
};

}  // namespace quiver
