#include "aiming/level_link.h"

#include "level/gameplay_script_handler.h"
#include "level/level_model.h"

namespace quiver::level_link {

void CheckWeaponAmmo() {
    if (LevelModel* m = LevelModel::instance.get()) m->CheckWeaponAmmo();
}

bool IsTutorialLevel() {
    LevelModel* m = LevelModel::instance.get();
    return m && m->isTutorialLevel;
}

bool LookInputAllowed() {
    Gameplay_Script_Handler* c = Gameplay_Script_Handler::gsh.get();
    return c && c->allowMouseInput;
}

fps::Player* LevelPlayer() {
    LevelModel* m = LevelModel::instance.get();
    return m ? m->player : nullptr;
}

fps::Weapon* LevelWeapon() {
    LevelModel* m = LevelModel::instance.get();
    return m ? m->currentWeapon : nullptr;
}

void ShowLevelEnemies() {
    LevelModel* m = LevelModel::instance.get();
    if (m && m->Enemies) m->Enemies->SetActive(true);
}

void ShowFireButton() {
    Gameplay_Script_Handler* c = Gameplay_Script_Handler::gsh.get();
    if (c && c->fireButton) c->fireButton->SetActive(true);
}

}  // namespace quiver::level_link
