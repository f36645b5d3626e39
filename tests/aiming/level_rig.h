/*
 * Every test that makes a LevelRig gets the whole scene built inside the Boot callback, and then
 * works through h, the harness that runs it, and through the plain pointers kept as members.
 * LevelOptions shapes the scene before it starts: the bow's two times, the arrows, the targets,
 * the tutorial flag and the upgrades. The aiming display, the notice, the level root and its
 * enemies start inactive, so a test can tell when one of them is switched on.
 */
#pragma once
// A one-level bow scene: the kit's player rig read by the input reader, the bow's aiming display
// carrying the breath meter, a bow manager, the level controller and one level model.
#include <string>

#include "aiming/bow_loadout.h"
#include "aiming/breath.h"
#include "aiming/input_control.h"
#include "aiming/swipe_manager.h"
#include "aiming_fixture.h"
#include "level/gameplay_script_handler.h"
#include "level/level_kit_hooks.h"
#include "level/level_model.h"
#include "platform/fpskit.h"
#include "store/constants.h"

namespace aiming_test {

struct LevelOptions {
    float drawTime = 1, holdTime = 1;
    int arrows = 10;
    int targets = 3;
    bool tutorial = false;
    int upgradeSteps = 0;  // bought for bow 0
};

struct LevelRig {
    explicit LevelRig(LevelOptions o = {}) {
        // Written before Boot, so whatever reads the upgrade count while the scene starts finds it
        // in place. The constants are static, not part of the rig.
        quiver::Constants::SetWeaponNextUpgrade(0, 0, o.upgradeSteps);
        Boot(h, [this, o] {
            using engine::GameObject;
            GameObject* rigObject = GameObject::Create("FPS");
            rig = fps::BuildPlayerRig(*rigObject);
            input = rig.player->gameObject()->AddComponent<quiver::InputControl>();

            GameObject* hud = Panel("HUD");
            hud->AddComponent<engine::Canvas>();
            aiming = Panel("Aiming", hud);
            // Hidden before Breath is added, so the meter has its inputControl before the display
            // is first shown.
            aiming->SetActive(false);
            breath = aiming->AddComponent<quiver::Breath>();
            breath->inputControl = input;
            rig.bow->aimingDisplay = aiming;
            fireButton = Panel("FireButton", hud);
            notice = Panel("Notice", hud);
            notice->SetActive(false);
            noticeText = Panel("NoticeText", hud)->AddComponent<engine::Text>();

            bows = GameObject::Create("Bows")->AddComponent<quiver::BowManager>();
            quiver::BowManager::Bow bow;
            bow.arrowHitTime = o.drawTime;
            bow.crosshairTime = o.holdTime;
            bow.minimumProjectileForce = 2;
            bow.projectileForce = 9;
            // A single bow, so its index is 0, the same index the upgrade steps were stored under.
            bows->bows = {bow};

            controller = GameObject::Create("Controller")->AddComponent<quiver::Gameplay_Script_Handler>();
            controller->gameObject()->AddComponent<quiver::LevelKitHooks>();  // as the level scene wires it
            controller->player = rig.player;
            controller->MainFPS = rigObject;
            controller->currentWeapon = rig.bow;
            controller->fireButton = fireButton;
            controller->NoticeDialog = notice;
            controller->NoticeDialogText = noticeText;
            controller->gameHints = {"Aim for the head."};

            GameObject* root = GameObject::Create("Level0");
            // Inactive while the model is filled in, so the level is not live with default
            // ammunition or target counts.
            root->SetActive(false);
            model = root->AddComponent<quiver::LevelModel>();
            model->ammoCount = o.arrows;
            model->TotalNoEnemies = o.targets;
            model->isTutorialLevel = o.tutorial;
            enemies = GameObject::Create("Enemies", root);
            enemies->SetActive(false);
            model->Enemies = enemies;
            // One root means 0 is the only valid level index in this scene.
            controller->totalLevels = {root};
        });
    }

    testing_support::Harness h;
    fps::PlayerRig rig;
    quiver::InputControl* input = nullptr;
    quiver::Breath* breath = nullptr;
    quiver::BowManager* bows = nullptr;
    quiver::Gameplay_Script_Handler* controller = nullptr;
    quiver::LevelModel* model = nullptr;
    engine::GameObject *aiming = nullptr, *fireButton = nullptr, *notice = nullptr, *enemies = nullptr;
    engine::Text* noticeText = nullptr;
};

}  // namespace aiming_test
