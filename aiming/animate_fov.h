#pragma once
// A camera that, each time it becomes active, widens from a close zoom and then swings slowly
// between two wide angles for as long as it stays active. Activation also ends any slow motion.
#include "platform/engine.h"

namespace quiver {

class AnimateFOV : public engine::Component {
public:
    float initialFOV = 30;        // degrees at activation
    float targetFOV = 60;         // upper end of the motion
    float secondaryFOV = 55;      // lower end of the swing
    float animationDuration = 10;  // kept for the scenes; the motion runs by frames
    engine::Camera* currentCamera = nullptr;  // the camera on this object, taken at activation

    // Degrees per frame: the first widening, then the swing. Per frame, not per second, so the
    // motion ignores the time scale.
    static constexpr float kWideningStep = 0.06f;
    static constexpr float kSwingStep = 0.012f;

    void OnEnable() override;

private:
    engine::Routine FOVAnimator();
};

}  // namespace quiver
