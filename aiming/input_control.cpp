#include "aiming/input_control.h"

#include <algorithm>
#include <cmath>

#include "aiming/level_link.h"
#include "platform/engine/cursor.h"
#include "platform/engine/ui_null_safe.h"

namespace quiver {

using engine::Input;
using engine::Vector2;

float InputControl::AccelerateInput(float input) {
    return input * 0.125f * (std::abs(input) * 8) * engine::Time::smoothDeltaTime() * 60;
}

Vector2 InputControl::ApplyDeadzone(Vector2 v, float zone) {
    const float m = v.magnitude();
    if (m < zone || zone >= 1) return {};
    return v / m * ((m - zone) / (1 - zone));
}

void InputControl::SliderControl(float value) {
    const float fov = 20 - 10 * value;
    if (sliderFOV_ >= 0) {  // the close zoom is held: the slider's view comes back when it is let go
        sliderFOV_ = fov;
        return;
    }
    if (fps::Weapon* w = CurrentWeapon()) w->zoomFOV = fov;
}

engine::Routine InputControl::DisableFireOverride() {
    overrideClearPending_ = true;
    co_await engine::WaitForSeconds(kForcedReleaseSeconds);
    overrideFire = false;
    overrideClearPending_ = false;
}

void InputControl::Start() {
    if (!fpsPlayer) fpsPlayer = GetComponent<fps::Player>();
    invertLook = Input::invertLook();
}

void InputControl::OnDisable() { overrideClearPending_ = false; }

// The level's weapon, else the one the kit's player has in hand.
fps::Weapon* InputControl::CurrentWeapon() const {
    if (fps::Weapon* w = level_link::LevelWeapon()) return w;
    if (!fpsPlayer) return nullptr;
    auto* weapons = fpsPlayer->gameObject()->root()->GetComponentInChildren<fps::PlayerWeapons>(true);
    if (!weapons || weapons->currentWeapon < 0 ||
        weapons->currentWeapon >= static_cast<int>(weapons->weaponOrder.size()))
        return nullptr;
    return weapons->weaponOrder[static_cast<size_t>(weapons->currentWeapon)];
}

// A forced release reads as let go until it is cleared; one clearing routine at a time is enough,
// since each would clear the same flag. After it the fire control must be let go once: a draw held
// on past the breath fires once, not again every second. While a dialog or panel covers the level
// the fire control is not the bow's (a click beside a dialog's button shoots nothing), and one held
// on from there needs a new press too.
void InputControl::ReadFire() {
    const bool held = Input::GetButton("Fire");
    if (overrideFire) {
        fireHold = false;
        awaitFireRelease_ = true;
        if (!overrideClearPending_) StartRoutine(DisableFireOverride());
    } else if (!level_link::InPlay()) {
        fireHold = false;
        if (held) awaitFireRelease_ = true;
    } else if (awaitFireRelease_ && held) {
        fireHold = false;
    } else if (held) {
        fireHold = true;
        fpsPlayer->swayDirection = fpsPlayer->swayDirection > 1 ? -1.f : 1.f;
    } else {
        fireHold = false;
        awaitFireRelease_ = false;
    }
}

// The bow zooms while the fire control is held and shoots when it is let go. On a desktop the
// wheel steps the zoom slider while drawing, and "Zoom" holds the closest zoom.
void InputControl::ReadZoom() {
    zoomHold = fireHold;
    const bool closeZoom = Input::GetButton("Zoom");
    const bool zoomed = fireHold || closeZoom;
    if (fps::Player* p = level_link::LevelPlayer())
        p->zoomed = zoomed;
    else
        fpsPlayer->zoomed = zoomed;
    Show(slider, zoomHold);

    auto* bar = slider ? slider->GetComponent<engine::Slider>() : nullptr;
    const float wheel = Input::GetAxisRaw("Mouse Scroll Wheel");
    if (zoomHold && bar && wheel != 0) bar->SetNormalizedValue(bar->normalizedValue() + wheel * wheelZoomStep);

    fps::Weapon* w = CurrentWeapon();
    if (!w) return;
    if (closeZoom) {
        if (sliderFOV_ < 0) sliderFOV_ = w->zoomFOV;
        w->zoomFOV = closeZoomFOV;
    } else if (sliderFOV_ >= 0) {
        w->zoomFOV = sliderFOV_;
        sliderFOV_ = -1;
    }
}

void InputControl::ReadDpad(float axis, bool& positiveHold, bool& negativeHold, bool& positivePress,
                            bool& negativePress, bool& positiveLatch, bool& negativeLatch) {
    if (axis > 0) {
        positiveHold = true;
        negativeHold = false;
        positivePress = !positiveLatch;
        positiveLatch = true;
        negativeLatch = false;
    } else if (axis < 0) {
        positiveHold = false;
        negativeHold = true;
        negativePress = !negativeLatch;
        negativeLatch = true;
        positiveLatch = false;
    } else {
        positiveHold = negativeHold = positivePress = negativePress = false;
        positiveLatch = negativeLatch = false;
    }
}

void InputControl::Update() {
    if (!fpsPlayer) return;

    // Direction buttons: opposite ones cancel out.
    leftHold = Input::GetButton("Left");
    rightHold = Input::GetButton("Right");
    forwardHold = Input::GetButton("Forward");
    backHold = Input::GetButton("Back");
    moveXButton = leftHold && !rightHold ? -1.f : rightHold && !leftHold ? 1.f : 0.f;
    moveYButton = forwardHold && !backHold ? 1.f : backHold && !forwardHold ? -1.f : 0.f;

    moveInput = ApplyDeadzone({Input::GetAxis("Joystick Move X"), Input::GetAxis("Joystick Move Y")}, deadzone);
    lookInput = ApplyDeadzone(
        {AccelerateInput(Input::GetAxis("Joystick Look X")), AccelerateInput(Input::GetAxis("Joystick Look Y"))},
        deadzone);
    moveX = std::clamp(moveXButton + moveInput.x, -1.f, 1.f);
    moveY = std::clamp(moveYButton + moveInput.y, -1.f, 1.f);

    // The mouse (and a swipe, which arrives as mouse motion) turns the view only while the level
    // holds the pointer, and held it a frame ago too: motion made on the way to a dialog's button,
    // up to the frame that takes the pointer, is not aiming.
    const bool pointerFree = !engine::Cursor::locked() || !pointerWasHeld_;
    pointerWasHeld_ = engine::Cursor::locked();
    const float mouseX = pointerFree ? 0.f : Input::GetAxisRaw("Mouse X");
    const float mouseY = pointerFree ? 0.f : Input::GetAxisRaw("Mouse Y");
    if (level_link::LookInputAllowed() && (SwipeEnabled || (mouseX != 0 && mouseY != 0) || pointerFree)) {
        lookX = mouseX + lookInput.x;
        lookY = (mouseY + lookInput.y) * (invertLook ? -1.f : 1.f);
    }

    ReadFire();
    ReadZoom();

    ReadDpad(Input::GetAxis("Xbox Dpad X"), xboxDpadRightHold, xboxDpadLeftHold, xboxDpadRightPress,
             xboxDpadLeftPress, xbdpRstate, xbdpLstate);
    ReadDpad(Input::GetAxis("Xbox Dpad Y"), xboxDpadUpHold, xboxDpadDownHold, xboxDpadUpPress, xboxDpadDownPress,
             xbdpUstate, xbdpDstate);

    mouseWheel = Input::GetAxis("Mouse Scroll Wheel");
    firePress = Input::GetButtonDown("Fire");
    reloadPress = Input::GetButtonDown("Reload");
    fireModePress = Input::GetButtonDown("Fire Mode");
    jumpHold = Input::GetButton("Jump");
    jumpPress = Input::GetButtonDown("Jump");
    crouchHold = Input::GetButton("Crouch");
    proneHold = Input::GetButton("Prone");
    sprintHold = Input::GetButton("Sprint");
    leanLeftHold = Input::GetButton("Lean Left");
    leanRightHold = Input::GetButton("Lean Right");
    useHold = Input::GetButton("Use");
    usePress = Input::GetButtonDown("Use");
    usePressUp = Input::GetButtonUp("Use");
    toggleCameraHold = Input::GetButton("Toggle Camera");
    toggleCameraDown = Input::GetButtonDown("Toggle Camera");
    grenadeHold = Input::GetButton("Throw Grenade");
    meleePress = Input::GetButtonDown("Melee Attack");
    flashlightPress = Input::GetButtonDown("Toggle Flashlight");
    holsterPress = Input::GetButtonDown("Holster Weapon");
    dropPress = Input::GetButtonDown("Drop Weapon");
    bulletTimePress = Input::GetButtonDown("Bullet Time");
    deadzonePress = Input::GetButtonDown("Toggle Deadzone Aiming");
    helpPress = Input::GetButtonDown("Help");
    menuPress = Input::GetButtonDown("Main Menu");
    pausePress = Input::GetButtonDown("Pause");
    selectNextPress = Input::GetButtonDown("Select Next Weapon");
    selectPrevPress = Input::GetButtonDown("Select Previous Weapon");
    selectGrenPress = Input::GetButtonDown("Select Next Grenade");
    selectWeap1Press = Input::GetButtonDown("Select Weapon 1");
    selectWeap2Press = Input::GetButtonDown("Select Weapon 2");
    selectWeap3Press = Input::GetButtonDown("Select Weapon 3");
    selectWeap4Press = Input::GetButtonDown("Select Weapon 4");
    selectWeap5Press = Input::GetButtonDown("Select Weapon 5");
    selectWeap6Press = Input::GetButtonDown("Select Weapon 6");
    selectWeap7Press = Input::GetButtonDown("Select Weapon 7");
    selectWeap8Press = Input::GetButtonDown("Select Weapon 8");
    selectWeap9Press = Input::GetButtonDown("Select Weapon 9");
    selectWeap0Press = Input::GetButtonDown("Select Weapon 0");
}

}  // namespace quiver
