/*
 * Enables the camera exactly while the rig is unset or inactive.
 */
#include "level/backdrop_camera.h"

namespace quiver {

void BackdropCamera::LateUpdate() {
    if (camera) camera->SetEnabled(!playerRig || !playerRig->activeInHierarchy());
}

}  // namespace quiver
