#pragma once
// A target's on-screen marker goes away once the target is down (an enemy dead or knocked over, a
// drone hit).
#include "platform/engine.h"
#include "platform/fpskit.h"

namespace quiver {

class Drone;

class MarkerWhileStanding : public engine::Component {
public:
    fps::TargetIndicator* indicator = nullptr;
    fps::EnemyDamage* enemy = nullptr;  // one of enemy and drone is set
    Drone* drone = nullptr;
    void LateUpdate() override;
};

}  // namespace quiver
