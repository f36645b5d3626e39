/*
 * Holds one level's settings and target count, and applies them to the player, the weapon and the
 * controls. Awake takes the player objects from the controller, so the controller must be
 * registered before it; Start then fills the count. A kill comes in through EnemiesKilled, which
 * lowers the count, brings on the next enemy and, at zero, ends the level through the controller.
 * The arrow offer and the last arrow's slow motion are started on the controller, so they outlive
 * a hidden level root.
 */
#include "level/level_model.h"

#include "level/enemy_enabler.h"
#include "level/gameplay_script_handler.h"
#include "level/level_designer.h"
#include "level/objective.h"
#include "level/time_script.h"
#include "platform/engine/ui_null_safe.h"
#include "store/constants.h"

namespace quiver {

using namespace engine;

void LevelModel::Awake() {
    instance = this;
    if (Gameplay_Script_Handler* g = Gameplay_Script_Handler::gsh.get()) {
        player = g->player;
        MainFPS = g->MainFPS;
        currentWeapon = g->currentWeapon;
    }
    if (player) {
        player->hitPoints = playerHealth;
        player->maximumHitPoints = playerHealth;
    }
    if (MainFPS && playerPos) {
        // The spawn point's local position is used as a world position, as the levels are laid out.
        const Vector3 spawn = playerPos->transform().localPosition;
        MainFPS->transform().SetPosition(spawn);
        MainFPS->transform().SetRotation(playerPos->transform().rotation());
        if (player) player->transform().SetPosition(spawn);
    }
    if (currentWeapon) currentWeapon->maxAmmo = ammoCount;
    Show(MainFPS, true);
    if (Gameplay_Script_Handler* g = Gameplay_Script_Handler::gsh.get()) g->SetWeather(weather == Weather::Day);
}

void LevelModel::Start() {
    RemainingNoEnemies = TotalNoEnemies;
    UpdateTargets();
    Gameplay_Script_Handler* g = Gameplay_Script_Handler::gsh.get();
    if (!g) return;
    Show(g->fireButton, playerCanFire);
    if (!isTutorialLevel) {
        Show(g->runObject, playerCanRun);
        Show(g->joystickObject, playerCanWalk);
    }
}

void LevelModel::EnemiesKilled() {
    if (Objective* o = Objective::instance.get()) o->enemiesKilled += 1;
    RemainingNoEnemies -= 1;
    UpdateTargets();
    if (enemyEnabler) enemyEnabler->EnableNextEnemy();
    Gameplay_Script_Handler* g = Gameplay_Script_Handler::gsh.get();
    // Later calls are harmless: the end dialogs run once.
    if (RemainingNoEnemies <= 0 && g) g->AllEnemiesKilled();
    // Tested for exactly 2, so the wave is called as the count falls from 3 to 2 and not again
    // when it falls from 2 to 1.
    if (isProgressiveLevel && RemainingNoEnemies == 2)
        if (LevelDesigner* d = LevelDesigner::instance.get()) d->DestroyedDrones();
    if (isHuntingLevel && currentEnemyID == 0 && Enemies)
        for (fps::EnemyAI* ai : Enemies->GetComponentsInChildren<fps::EnemyAI>()) ai->huntPlayer = true;
}

void LevelModel::UpdateTargets() {
    if (Gameplay_Script_Handler* g = Gameplay_Script_Handler::gsh.get())
        g->UpdateTotalKills(TotalNoEnemies, RemainingNoEnemies);
}

void LevelModel::CheckWeaponAmmo() {
    if (Constants::Mode != 0 || !currentWeapon) return;
    if (currentWeapon->ammo <= 1 && RemainingNoEnemies >= 1)
        Gameplay_Script_Handler::StartLevelRoutine(*this, WatchVideoOption());
}

// For 1 the text begins "You have 1 arrow left."; 0 or less gives the fixed out-of-arrows text.
std::string LevelModel::OutOfArrowsText(int arrows) {
    if (arrows <= 0) return kOutOfArrowsText;
    return "You have " + std::to_string(arrows) + (arrows == 1 ? " arrow" : " arrows") +
           " left.\nWatch Video to get more arrows.";
}

Routine LevelModel::WatchVideoOption() {
    // Real time, so a slowed or stopped game clock does not lengthen the wait.
    co_await WaitForSecondsRealtime(2);
    // Looked at again after the wait: the arrow just loosed may have won the level, or the level
    // may be lost, and a notice then would stand over the end dialog.
    Gameplay_Script_Handler* g = Gameplay_Script_Handler::gsh.get();
    if (!g || g->levelCompleteFailEvent || RemainingNoEnemies < 1 || !currentWeapon || currentWeapon->ammo > 1) co_return;
    g->OpenNoticeDialog(OutOfArrowsText(currentWeapon->ammo));
}

void LevelModel::HandleLastArrow(fps::SmoothFollow& arrowCamera, GameObject& enemyObj) {
    if (timerScript) timerScript->Stop = true;
    // The follow script stays off while its camera object is shown; TimerScaler turns it on again
    // at its end, with the target set here.
    arrowCamera.SetEnabled(false);
    arrowCamera.gameObject()->SetActive(true);
    if (player && player->cameraController) player->cameraController->SetFarClipDistance(10);
    arrowCamera.target = &enemyObj;
    if (timerScript && timerScript->TimerText)
        if (GameObject* panel = timerScript->TimerText->gameObject()->parent()) panel->SetActive(false);
    Gameplay_Script_Handler::StartLevelRoutine(*this, TimerScaler(&arrowCamera, &enemyObj));
}

// Both objects are held as Ref and tested after the waits, because the camera or the enemy may be
// gone by then.
Routine LevelModel::TimerScaler(Ref<fps::SmoothFollow> arrowCamera, Ref<GameObject> enemyObj) {
    Time::SetTimeScale(0.4f);
    // The fixed step shrinks with the time scale: 0.4 * 0.02 = 0.008 game seconds, so physics
    // still steps every 0.02 real seconds and motion stays smooth in slow motion.
    Time::SetFixedDeltaTime(0.4f * 0.02f);
    co_await WaitForSecondsRealtime(1.6);
    if (arrowCamera) arrowCamera->gameObject()->SetParent(nullptr, true);
    co_await WaitForSecondsRealtime(0.1);
    if (enemyObj) {
        if (auto* damage = enemyObj->GetComponent<fps::EnemyDamage>()) {
            const Vector3 attackerPos = player && player->cameraController
                                            ? player->cameraController->transform().position()
                                            : transform().position();
            // This kill ends the level through EnemiesKilled.
            damage->ApplyDamage(100, transform().forward(), attackerPos, arrowCamera ? &arrowCamera->transform() : nullptr,
                                true, false, nullptr, 0);
        }
    }
    co_await WaitForSecondsRealtime(0.1);
    // Undoes both settings made at the start; without this the game would stay at 0.4 speed after
    // the kill.
    Time::SetTimeScale(1);
    Time::SetFixedDeltaTime(0.02f);
    co_await WaitForSecondsRealtime(0.25);
    if (arrowCamera) arrowCamera->SetEnabled(true);
}

}  // namespace quiver
