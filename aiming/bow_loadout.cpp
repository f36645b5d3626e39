#include "aiming/bow_loadout.h"

#include <string>

#include "aiming/level_link.h"
#include "store/constants.h"

namespace quiver {

using engine::Debug;

void BowManager::ApplyUpgrades(Bow& bow, int steps) {
    if (steps >= 2) bow.crosshairTime += bow.crosshairTimeUpgradeAmount;  // once, however many steps
    bow.arrowHitTime -= bow.arrowHitTimeUpgradeAmount * static_cast<float>(steps);
    if (bow.arrowHitTime < kMinimumDrawTime) bow.arrowHitTime = kMinimumDrawTime;
}

void BowManager::OnEnable() { instance = this; }

// In Start rather than at activation: the level model that receives the weapon settings is made
// while the same scene is built, and every Start comes after the whole build has woken.
void BowManager::Start() {
    if (loaded_) return;
    loaded_ = true;
    const bool gunLevel = Constants::Mode == 1;
    if (gunLevel && !bows.empty()) bows[0].bowObject = Gun;

    // The scene's records are the starting point; upgrades change them in place.
    for (size_t n = 0; n < bows.size(); ++n) {
        int steps = Constants::GetWeaponNextUpgrade(0, static_cast<int>(n));
        if (steps < 0) {
            Debug::LogError("BowManager: bow " + std::to_string(n) + " has a negative upgrade count (" +
                            std::to_string(steps) + "); using none");
            steps = 0;
        }
        ApplyUpgrades(bows[n], steps);
    }

    currentBow = Constants::GetCurrentWeapon();
    Debug::Log("Current Weapon no: " + std::to_string(currentBow));
    if (currentBow < 0 || currentBow >= static_cast<int>(bows.size())) {
        Debug::LogError("BowManager: the level has no bow " + std::to_string(currentBow) + " (" +
                        std::to_string(bows.size()) + " bows); using bow 0");
        currentBow = 0;
    }

    // Gun levels show the gun whichever bow is equipped.
    for (size_t n = 0; n < bows.size(); ++n)
        if (bows[n].bowObject && bows[n].bowObject != Gun) bows[n].bowObject->SetActive(!gunLevel && static_cast<int>(n) == currentBow);
    if (gunLevel && Gun) Gun->SetActive(true);

    const Bow bow = bows.empty() ? Bow{} : bows[static_cast<size_t>(currentBow)];
    maxFillAmount = bow.maxFillAmount;
    arrowHitTime = bow.arrowHitTime;
    crosshairTime = bow.crosshairTime;

    if (fps::Weapon* weapon = level_link::LevelWeapon()) {
        weapon->maxHoldTime = bow.arrowHitTime;
        weapon->minimumProjectileForce = bow.minimumProjectileForce;
        weapon->projectileForce = bow.projectileForce;
    }
}

}  // namespace quiver
