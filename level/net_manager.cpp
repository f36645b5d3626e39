/*
 * The first arrow to enter starts a routine spread over several frames, and once keeps later
 * arrows from starting it again.
 */
#include "level/net_manager.h"

#include "platform/engine/ui_null_safe.h"
#include "platform/fpskit.h"

namespace quiver {

using namespace engine;

void NetManager::OnTriggerEnter(Collider& other) {
    if (once || !other.gameObject()->GetComponentInParent<fps::Arrow>()) return;
    once = true;
    StartRoutine(DropNet());
}

Routine NetManager::DropNet() {
    co_await NextFrame{};
    if (auto* playerCamera = FindObjectOfType<fps::CameraController>()) playerCamera->SetFarClipDistance(1);
    Show(netObject, true);
    co_await NextFrame{};
    // Detached before this object is switched off, since the camera rides on it and would go dark
    // too.
    if (camera) camera->SetParent(nullptr, true);
    gameObject()->SetActive(false);
}

}  // namespace quiver
