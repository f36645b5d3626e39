/*
 * The climb trigger is armed whatever collider enters, and nothing here disarms it again.
 */
#include "level/level_switches.h"

#include "platform/engine/ui_null_safe.h"

namespace quiver {

using namespace engine;

void enableEnvirnment::Awake() {
    Show(Env, true);
}

void enableEnvirnment::OnEnable() {
    Show(Env, true);
}

void EdgeClimbTriggerActivate::OnTriggerEnter(Collider&) {
    if (triggerToActivate) triggerToActivate->SetEnabled(true);
}

}  // namespace quiver
