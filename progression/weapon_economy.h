#pragma once
// The armory's records: bows and arrow types with their display ratings, prices and upgrade steps
// (content/bows.json, content/arrows.json), plus the ownership and step counts loaded from the
// store. Bow numbers are the same in the armory and in the level's bow loadout.
#include <string>
#include <vector>

#include "platform/engine.h"

namespace quiver {

struct Upgrade {
    int upgradeCost = 0;       // cash
    float upgradeAmount = 0;  // added to each rating in the upgrade preview
};

struct BowEconomy {
    float attack = 0, speed = 0, stability = 0, convergent = 0;  // 0..1000
    float power = 0;                                             // 0..1
    std::vector<Upgrade> upgrades;                               // in buying order; may be empty
    std::string WeaponName;
    int bowUnlockPrice = 0;  // cash
    // Loaded.
    int currentUpgrade = 0;  // steps bought
    bool isUnlocked = false;
    engine::GameObject* bowObject = nullptr;  // the model shown in the armory
};

struct ArrowEconomy {
    float attack = 0, critical = 0;  // 0..1000
    std::vector<Upgrade> upgrades;   // at least one step
    std::string WeaponName;
    std::string WeaponDescriptionHeading;
    std::string WeaponDescription;
    int arrowPrice = 0;  // cash
    // Loaded.
    int currentUpgrade = 0;
    bool isUnlocked = false;
    engine::GameObject* arrowObject = nullptr;  // the model shown in the armory
};

}  // namespace quiver
