#pragma once
// What the aiming components and the bow loadout need of the level being played: its controller
// and its level model. Aiming sits below the level and cannot see it, so the level answers through
// a LevelLink it registers while its scene is loaded (level/level_kit_hooks.h). With none
// registered each call does nothing (or answers "none"), as in a scene without a level.
#include "platform/engine.h"
#include "platform/fpskit.h"

namespace quiver {

class LevelLink {
public:
    virtual ~LevelLink() = default;

    // The level model's arrow check, run whenever the aiming display closes.
    virtual void CheckWeaponAmmo() {}
    virtual bool IsTutorialLevel() { return false; }
    // The controller exists and accepts look and aim input.
    virtual bool LookInputAllowed() { return false; }
    // Nothing covers the level (no dialog, loading panel or result): the fire control is the
    // bow's. True where there is no level controller.
    virtual bool InPlay() { return true; }
    virtual fps::Player* LevelPlayer() { return nullptr; }
    virtual fps::Weapon* LevelWeapon() { return nullptr; }
    // Tutorial: the level's enemies appear.
    virtual void ShowLevelEnemies() {}
    // Tutorial: the level controller's fire button appears.
    virtual void ShowFireButton() {}
};

// Registers the level's link (null: none). Not owned; given an owner, the link reads as none once
// that object is destroyed.
void SetLevelLink(LevelLink* link, const engine::Object* owner = nullptr);
// The registered link, or one that answers "none".
LevelLink& CurrentLevelLink();

// The calls the aiming components make, each through the registered link.
namespace level_link {

inline void CheckWeaponAmmo() { CurrentLevelLink().CheckWeaponAmmo(); }
inline bool IsTutorialLevel() { return CurrentLevelLink().IsTutorialLevel(); }
inline bool LookInputAllowed() { return CurrentLevelLink().LookInputAllowed(); }
inline bool InPlay() { return CurrentLevelLink().InPlay(); }
inline fps::Player* LevelPlayer() { return CurrentLevelLink().LevelPlayer(); }
inline fps::Weapon* LevelWeapon() { return CurrentLevelLink().LevelWeapon(); }
inline void ShowLevelEnemies() { CurrentLevelLink().ShowLevelEnemies(); }
inline void ShowFireButton() { CurrentLevelLink().ShowFireButton(); }

}  // namespace level_link
}  // namespace quiver
