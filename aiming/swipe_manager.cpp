#include "aiming/swipe_manager.h"

#include <cmath>

#include "aiming/breath.h"
#include "aiming/input_control.h"
#include "aiming/level_link.h"
#include "platform/engine/cursor.h"
#include "platform/engine/ui_null_safe.h"
#include "store/constants.h"

namespace quiver {

using engine::GameObject;
using engine::Input;

namespace {
constexpr float kStickDeadzone = 0.2f;  // the input reader's

// How far the view is being turned this frame, in look units (the kit turns a few degrees per
// unit): mouse motion while the level holds the pointer, and the look stick past its dead zone.
float LookThisFrame() {
    float look = 0;
    if (engine::Cursor::locked()) look += std::abs(Input::GetAxisRaw("Mouse X")) + std::abs(Input::GetAxisRaw("Mouse Y"));
    const engine::Vector2 stick = InputControl::ApplyDeadzone(
        {Input::GetAxis("Joystick Look X"), Input::GetAxis("Joystick Look Y")}, kStickDeadzone);
    return look + std::abs(stick.x) + std::abs(stick.y);
}
bool BreathActive() {
    Breath* b = Breath::instance.get();
    return b && b->gameObject()->activeInHierarchy();
}
}  // namespace

void SwipeManager::SwipeManagement(bool value) { Show(swipeObject, value); }

void SwipeManager::JoyStickManagement(bool value) {
    Show(joystickObject, value);
    Show(joystickUIObject, value);
    Show(runButtonObject, value);
}

void SwipeManager::FireManagement(bool value) { Show(fireObject, value); }

void SwipeManager::AimingManagement(bool value) { Show(aimingUIObject, value); }

void SwipeManager::EnableFiring() {
    integer += 1;
    JoyStickManagement(false);
    SwipeManagement(true);
    should = true;
}

void SwipeManager::LockTarget(GameObject* /*targetObject*/) {
    AimingManagement(false);
    Show(firingUIObject, true);
    FireManagement(true);
}

void SwipeManager::UnlockLockTarget(GameObject* /*targetObject*/) {
    if (touchInputScreen) touchInputScreen->SetEnabled(true);
    AimingManagement(true);
    Show(firingUIObject, false);
    FireManagement(false);
}

void SwipeManager::Start() {
    instance = this;
    gunLevel_ = Constants::Mode == 1;  // the mode cannot change within a level
    Show(joystickObject, true);
    Show(runButtonObject, true);
    FireManagement(false);
}

void SwipeManager::OnDisable() { fireDelayPending_ = false; }  // its routines end with the object

void SwipeManager::Update() {
    switch (integer) {
    case 0:
        if (should && (Input::GetAxis("Joystick Move X") != 0 || Input::GetAxis("Joystick Move Y") != 0)) {
            should = false;
            StartRoutine(Delay(1));
        }
        break;
    case 1: {
        // The step asks the player to look around, and advances on a look with whatever is in
        // hand: on a phone the start of a touch or a swipe, with a mouse a turn of the view, with
        // a controller a push of the look stick. A click is not a look (it shoots).
        const engine::TouchPhase phase =
            Input::touchCount() > 0 ? Input::GetTouch(0).phase : engine::TouchPhase::Canceled;
        const bool touched = phase == engine::TouchPhase::Began || phase == engine::TouchPhase::Moved;
        lookTravel_ += LookThisFrame();
        if (should && (touched || lookTravel_ >= kLookToAdvance)) {
            should = false;
            StartRoutine(Delay(1));
        }
        break;
    }
    case 3:
        // Repeats while the condition holds; one pending wait at a time shows the fire button as
        // well as one per frame would.
        if ((BreathActive() && should) || gunLevel_) {
            Show(firingUIObject, false);
            if (!fireDelayPending_) StartRoutine(Delay(1));
        }
        break;
    default:
        break;
    }
}

engine::Routine SwipeManager::Delay(float seconds) {
    const bool fireStep = integer == 3;
    if (fireStep) fireDelayPending_ = true;
    co_await engine::WaitForSecondsRealtime(seconds);
    if (fireStep) fireDelayPending_ = false;
    switch (integer) {
    case 1:
        SwipeManagement(false);
        should = true;
        integer = 2;
        StartRoutine(Delay(1));
        co_await engine::WaitForSecondsRealtime(1);
        AimingManagement(true);
        break;
    case 2:
        level_link::ShowLevelEnemies();
        if (fps::Weapon* w = level_link::LevelWeapon()) w->once = true;
        should = true;
        integer = 3;
        break;
    case 3:
        level_link::ShowFireButton();
        break;
    default:
        break;
    }
}
}  // namespace quiver
