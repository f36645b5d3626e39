#include "level/level_switches.h"

namespace quiver {

using namespace engine;

void enableEnvirnment::Awake() {
    if (Env) Env->SetActive(true);
}

void enableEnvirnment::OnEnable() {
    if (Env) Env->SetActive(true);
}

void EdgeClimbTriggerActivate::OnTriggerEnter(Collider&) {
    if (triggerToActivate) triggerToActivate->SetEnabled(true);
}

}  // namespace quiver
