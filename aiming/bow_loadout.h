#pragma once
// The level's bow loadout: shows the equipped bow's model, applies the bought upgrade steps to the
// bows' timings, publishes the equipped bow's draw and hold timings for the breath meter, and
// hands its hold time and projectile forces to the level's weapon. Runs once per level load.
// Bow numbers are the armory's (bow 0 first).
#include <vector>

#include "platform/engine.h"

namespace quiver {

class BowManager : public engine::Component {
public:
    struct Bow {
        engine::GameObject* bowObject = nullptr;  // the bow's model in the level
        float damage = 35;                        // not read
        float maxFillAmount = 0.33f;              // draw-meter fill at which the draw is complete
        float arrowHitTime = 2;                   // draw time, s; also the weapon's maximum hold time
        float crosshairTime = 2;                  // hold time of the breath meter, s
        float arrowHitTimeUpgradeAmount = 0.5f;   // draw time removed per bought step
        float crosshairTimeUpgradeAmount = 0.5f;  // hold time added once two or more steps are bought
        float minimumProjectileForce = 1.5f;
        float projectileForce = 8;
    };

    // Set when the bow manager becomes active.
    static inline engine::Ref<BowManager> instance;

    // The shortest draw time upgrades can reach.
    static constexpr float kMinimumDrawTime = 0.5f;

    engine::GameObject* Gun = nullptr;  // shown in place of bow 0 in gun levels
    std::vector<Bow> bows;              // armory numbering
    int currentBow = 0;
    // The equipped bow's timings after its upgrades.
    float maxFillAmount = 0;
    float arrowHitTime = 0;
    float crosshairTime = 0;

    // Held for the scene; the loadout does not use them.
    engine::GameObject* upgradeButton = nullptr;
    engine::GameObject* joystick = nullptr;
    engine::GameObject* runButton = nullptr;

    // One bow's timings after `steps` bought upgrade steps.
    static void ApplyUpgrades(Bow& bow, int steps);

    void OnEnable() override;
    void Start() override;

private:
    bool loaded_ = false;
};

}  // namespace quiver
