#pragma once
// What the aiming components and the bow loadout need of the level being played: its controller
// and its level model. Each call does nothing (or answers "none") when the scene has no level.
#include "platform/fpskit.h"

namespace quiver::level_link {

// The level model's arrow check, run whenever the aiming display closes.
void CheckWeaponAmmo();
bool IsTutorialLevel();
// The controller exists and accepts look and aim input.
bool LookInputAllowed();
fps::Player* LevelPlayer();
fps::Weapon* LevelWeapon();
// Tutorial: the level's enemies appear.
void ShowLevelEnemies();
// Tutorial: the level controller's fire button appears.
void ShowFireButton();

}  // namespace quiver::level_link
