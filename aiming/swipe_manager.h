#pragma once
// Shows and hides the on-screen control groups and their hints, and in the tutorial level walks the
// player through walking, looking, aiming and firing, one step after another.
#include "platform/engine.h"

namespace quiver {

class SwipeManager : public engine::Component {
public:
    // The active manager; set when the tutorial starts.
    static inline engine::Ref<SwipeManager> instance;

    // Move controls.
    engine::GameObject* joystickObject = nullptr;
    engine::GameObject* joystickUIObject = nullptr;
    engine::GameObject* runButtonObject = nullptr;
    // Hints and the fire control group.
    engine::GameObject* swipeObject = nullptr;
    engine::GameObject* aimingUIObject = nullptr;
    engine::GameObject* firingUIObject = nullptr;
    engine::GameObject* fireObject = nullptr;
    engine::GameObject* holdObject = nullptr;     // shown by the breath meter while a shot is held
    engine::GameObject* releaseObject = nullptr;
    engine::Component* touchInputScreen = nullptr;  // the look area, enabled by UnlockLockTarget

    bool should = true;  // the current tutorial step may still react
    int integer = 0;     // tutorial step: 0 walk, 1 swipe, 2 aim, 3 fire

    // The look step advances once the view has turned this far, in look units: about 4 degrees.
    static constexpr float kLookToAdvance = 1;

    void SwipeManagement(bool value);
    void JoyStickManagement(bool value);
    void FireManagement(bool value);
    void AimingManagement(bool value);
    // The player reached the tutorial's destination point: on to the swipe step.
    void EnableFiring();
    void LockTarget(engine::GameObject* targetObject);
    void UnlockLockTarget(engine::GameObject* targetObject);

    void Start() override;
    void Update() override;
    void OnDisable() override;

private:
    // Waits this long in real time, then acts on the step current at that moment.
    engine::Routine Delay(float seconds);

    float lookTravel_ = 0;
    bool gunLevel_ = false;
    bool fireDelayPending_ = false;
};

}  // namespace quiver
