/*
 * Joins the first-person kit and the aiming code to the level by registering one component as both
 * the kit's hooks and the level link. Kit events turn into calls on LevelModel, Objective, the
 * level controller or the drone that was hit; questions are answered from their state or from
 * Constants. The singletons are looked up on each call, so one that is gone makes an event do
 * nothing and a question give a default.
 */
#include "level/level_kit_hooks.h"

#include "level/drone.h"
#include "level/gameplay_script_handler.h"
#include "level/level_model.h"
#include "level/objective.h"
#include "store/constants.h"

namespace quiver {

using namespace engine;

// Registered from the scene's wiring on; the kit falls back to its defaults once this is gone.
void LevelKitHooks::Awake() {
    fps::SetGameHooks(this, this);
    SetLevelLink(this, this);
}

void LevelKitHooks::OnDestroy() {
    // Each slot is cleared only while it still holds this component: another may have registered
    // since, and clearing it would cut that one off.
    if (&fps::GameHooks() == this) fps::SetGameHooks(nullptr);
    if (&CurrentLevelLink() == this) SetLevelLink(nullptr);
}

int LevelKitHooks::Mode() { return Constants::Mode; }

bool LevelKitHooks::UnlimitedArrows() {
    LevelModel* model = LevelModel::instance.get();
    return model && model->isUnlimitedArrow;
}

int LevelKitHooks::RemainingTargets() {
    LevelModel* model = LevelModel::instance.get();
    // -1 means there is no level model, as distinct from 0, no targets left.
    return model ? model->RemainingNoEnemies : -1;
}

void LevelKitHooks::PlayerDamagedToOneHp() {
    if (Gameplay_Script_Handler* g = Gameplay_Script_Handler::gsh.get()) g->level_fail_dailoug(false);
}

void LevelKitHooks::PlayerDied() {
    if (Gameplay_Script_Handler* g = Gameplay_Script_Handler::gsh.get()) g->level_fail_dailoug(false);
}

void LevelKitHooks::EnemyKilled(int enemyId) {
    LevelModel* model = LevelModel::instance.get();
    if (!model) return;
    // The id must be set first: EnemiesKilled reads currentEnemyID to decide whether the enemies
    // start hunting.
    model->currentEnemyID = enemyId;
    model->EnemiesKilled();
}

void LevelKitHooks::HeadShot() {
    if (Objective* o = Objective::instance.get()) {
        o->headshotCount += 1;
        o->EnableEnemyShotEffect(1);
    }
}

void LevelKitHooks::ShotFired() {
    if (Objective* o = Objective::instance.get()) o->bulletsFired += 1;
}

void LevelKitHooks::LastArrowLookAhead(fps::SmoothFollow& arrowCamera, GameObject& enemy) {
    LevelModel* model = LevelModel::instance.get();
    // Exactly one target left means this kill would end the level; with 2 left nothing happens
    // here.
    if (model && model->RemainingNoEnemies == 1) model->HandleLastArrow(arrowCamera, enemy);
}

void LevelKitHooks::MetalHit(GameObject& hitObject) {
    // The drone that was hit goes down (not merely the one that took off last).
    if (Drone* drone = hitObject.GetComponentInParent<Drone>()) drone->Destroy_Drone();
}

// ---- what aiming asks ------------------------------------------------------------------------

void LevelKitHooks::CheckWeaponAmmo() {
    if (LevelModel* m = LevelModel::instance.get()) m->CheckWeaponAmmo();
}

bool LevelKitHooks::IsTutorialLevel() {
    LevelModel* m = LevelModel::instance.get();
    return m && m->isTutorialLevel;
}

bool LevelKitHooks::LookInputAllowed() {
    Gameplay_Script_Handler* c = Gameplay_Script_Handler::gsh.get();
    return c && c->allowMouseInput;
}

bool LevelKitHooks::InPlay() {
    Gameplay_Script_Handler* c = Gameplay_Script_Handler::gsh.get();
    // Without a controller the level counts as in play, whereas LookInputAllowed answers false in
    // the same case.
    return !c || c->InPlay();
}

fps::Player* LevelKitHooks::LevelPlayer() {
    LevelModel* m = LevelModel::instance.get();
    return m ? m->player : nullptr;
}

fps::Weapon* LevelKitHooks::LevelWeapon() {
    LevelModel* m = LevelModel::instance.get();
    return m ? m->currentWeapon : nullptr;
}

void LevelKitHooks::ShowLevelEnemies() {
    LevelModel* m = LevelModel::instance.get();
    if (m && m->Enemies) m->Enemies->SetActive(true);
}

void LevelKitHooks::ShowFireButton() {
    Gameplay_Script_Handler* c = Gameplay_Script_Handler::gsh.get();
    if (c && c->fireButton) c->fireButton->SetActive(true);
}

}  // namespace quiver
