/*
 * Activation sets the global time scale and physics step, then starts a routine that steps the
 * camera's view once a frame and ends only if there is no camera.
 */
#include "aiming/animate_fov.h"

namespace quiver {

using engine::NextFrame;

void AnimateFOV::OnEnable() {
    currentCamera = GetComponent<engine::Camera>();
    engine::Time::SetTimeScale(1);
    engine::Time::SetFixedDeltaTime(0.02f);
    StartRoutine(FOVAnimator());
}

engine::Routine AnimateFOV::FOVAnimator() {
    engine::Camera* cam = currentCamera;
    if (!cam) co_return;
    cam->fieldOfView = initialFOV;
    float step = kWideningStep;
    // From 30 to 60 at 0.06 a frame takes about 500 frames; the last step may pass the target by a
    // fraction.
    while (cam->fieldOfView < targetFOV) {
        cam->fieldOfView += step;
        co_await NextFrame{};
    }
    step = kSwingStep;
    for (;;) {
        while (cam->fieldOfView > secondaryFOV) {
            cam->fieldOfView -= step;
            co_await NextFrame{};
        }
        while (cam->fieldOfView < targetFOV) {
            cam->fieldOfView += step;
            co_await NextFrame{};
        }
        co_await NextFrame{};  // the frame that finds it at the top changes nothing
    }
}

}  // namespace quiver
