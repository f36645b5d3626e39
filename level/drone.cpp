#include "level/drone.h"

#include "level/level_model.h"
#include "services/sound_manager.h"
#include "store/constants.h"

namespace quiver {

using namespace engine;

void Drone::OnEnable() { pathMover = GetComponent<fps::PathMover>(); }

void Drone::Start() { Instance = this; }

void Drone::OnTriggerEnter(Collider& other) { Entered(other); }

// An arrow strikes a solid drone rather than passing its volume; the same rules apply.
void Drone::OnCollisionEnter(const Collision& collision) {
    if (collision.collider) Entered(*collision.collider);
}

void Drone::Entered(Collider& other) {
    const bool arrow = other.gameObject()->GetComponentInParent<fps::Arrow>() != nullptr;
    // The ground under a falling drone, anything else it flies into, or a second arrow.
    if (!arrow || once) {
        Explode();
        return;
    }
    DroneHit();
}

void Drone::Destroy_Drone() {
    if (once)
        Explode();
    else
        DroneHit();
}

void Drone::Explode() {
    if (destruction) destruction->SetEnabled(true);
}

void Drone::DroneHit() {
    once = true;
    if (SoundManager* sm = SoundManager::instance.get()) sm->DroneDestruction(false);
    if (!GetComponent<Rigidbody>()) gameObject()->AddComponent<Rigidbody>();
    if (pathMover) pathMover->SetEnabled(false);
    for (fps::Rotor* fan : droneFans)
        if (fan) fan->SetEnabled(false);
    StartRoutine(DestroyMe());
}

Routine Drone::DestroyMe() {
    if (LevelModel* model = LevelModel::instance.get()) {
        // A drone counts as two targets in gun levels.
        if (Constants::Mode == 1) model->RemainingNoEnemies -= 1;
        model->EnemiesKilled();
    }
    co_await WaitForSeconds(destroyDuration);
    gameObject()->SetActive(false);
}

}  // namespace quiver
