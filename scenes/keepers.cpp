/*
 * Fills in whichever of the two run-long objects is absent. Each has its own check on a static
 * instance pointer, so one already made by another scene keeps its settings and clips, and a
 * repeated call changes nothing once both pointers are set.
 */
#include "scenes/keepers.h"

#include "platform/engine.h"
#include "platform/engine/sounds.h"
#include "progression/time_management.h"
#include "services/sound_manager.h"

namespace quiver {

using namespace engine;

void EnsureTimekeeperAndSound() {
    if (!TimeManagement::instance) {
        auto* tm = GameObject::Create("TimeManagement")->AddComponent<TimeManagement>();
        tm->PowerRefillTime = 2;    // minutes per power bar
        tm->chapterUnlockTime = 2;  // seconds of the chapter unlock countdown
    }
    if (!SoundManager::instance) {
        auto* sm = GameObject::Create("SoundManager")->AddComponent<SoundManager>();
        sm->MM = Sounds::MenuMusic();
        sm->GP = Sounds::LevelMusic();
        sm->buttonClick = Sounds::Click();
        sm->enemyDeath = Sounds::EnemyDeath();
        sm->levelFail = Sounds::LevelFail();
        sm->levelComplete = Sounds::LevelComplete();
        sm->beep = Sounds::Beep();
        sm->typing = Sounds::Typing();
        sm->whooshSoundClip = Sounds::Whoosh();
        sm->coinAddSoundClip = Sounds::Coin();
        sm->cashAddSoundClip = Sounds::Cash();
        sm->powerAddSoundClip = Sounds::Power();
        // Weapon and chapter unlocks share one clip, held in two fields, so either can be given
        // its own sound by changing its line.
        sm->weaponUnlockSoundClip = Sounds::Unlock();
        sm->chapterUnlockSoundClip = Sounds::Unlock();
        sm->weaponEquipSoundClip = Sounds::Equip();
        sm->droneDestruction = Sounds::DroneExplosion();
    }
}

}  // namespace quiver
