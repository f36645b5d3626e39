/*
 * Polls the knock-down's once flag, then gives this object's body gravity and no drag, and
 * disables itself so the change is made once.
 */
#include "level/drop_when_struck.h"

#include "level/ragdoll_activator.h"
#include "platform/engine/physics.h"

namespace quiver {

using namespace engine;

void DropWhenStruck::Update() {
    if (!trigger || !trigger->once) return;
    if (auto* body = GetComponent<Rigidbody>()) {
        body->useGravity = true;
        body->drag = 0;
    }
    SetEnabled(false);
}

}  // namespace quiver
