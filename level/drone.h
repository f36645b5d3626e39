#pragma once
// A flying target on a waypoint path. An arrow (or, in gun levels, a shot on its metal) brings it
// down: it counts as a kill (two targets in gun levels), falls, and blows up when it lands.
#include <vector>

#include "platform/engine.h"
#include "platform/fpskit.h"

namespace quiver {

class Drone : public engine::Component {
public:
    static inline engine::Ref<Drone> Instance;  // the drone that started last

    fps::Explosive* destruction = nullptr;  // disabled at start
    float destroyDuration = 2;              // seconds of game time from the hit until it is hidden
    std::vector<fps::Rotor*> droneFans;
    fps::PathMover* pathMover = nullptr;    // from the same object, taken when enabled
    bool once = false;                      // already hit

    void OnEnable() override;
    void Start() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnCollisionEnter(const engine::Collision& collision) override;

    void Destroy_Drone();

private:
    void Entered(engine::Collider& other);
    void DroneHit();
    void Explode();
    engine::Routine DestroyMe();
};

}  // namespace quiver
