/*
 * Activation starts two routines side by side: FillerManager runs the draw meter and sets
 * shouldStartCrossHair at its end, while BreathingManagement waits for that flag before emptying
 * the breath meter. The hold also starts a turn routine for each pin and swaps in the steadier
 * camera sway. When the breath is gone, overrideFire asks the input reader to release the shot.
 * Deactivation restores sway, pins and panels, so the next draw starts from rest.
 */
#include "aiming/breath.h"

#include <algorithm>
#include <cmath>

#include "aiming/bow_loadout.h"
#include "aiming/input_control.h"
#include "aiming/level_link.h"
#include "aiming/swipe_manager.h"
#include "platform/engine/ui_null_safe.h"
#include "store/constants.h"

namespace quiver {

using engine::NextFrame;
using engine::Time;

namespace {
// Without a bow manager the hold runs on a plain bow record's hold time.
float HoldTime() {
    BowManager* bows = BowManager::instance.get();
    return bows ? bows->crosshairTime : BowManager::Bow{}.crosshairTime;
}
}  // namespace

void Breath::OnEnable() {
    if (Constants::Mode == 1) {  // gun levels have no breath
        gameObject()->SetActive(false);
        return;
    }
    // Must be cleared before the routines start: a true left by the previous draw would let the
    // hold begin before this draw is complete.
    shouldStartCrossHair = false;
    Show(breathObject, false);
    SetFill(breathFiller, 1);
    StartRoutine(BreathingManagement());
    filler_ = StartRoutine(FillerManager());
}

float Breath::HoldSway() {
    const double v = engine::PlayerSettings::GetNumber(kHoldSwayMember).value_or(kDefaultHoldSway);
    return static_cast<float>(std::clamp(v, 0.0, 1.0));
}

void Breath::SteadyAim(bool steady) {
    fps::Player* player = level_link::LevelPlayer();
    fps::CameraController* camera = player ? player->cameraController : nullptr;
    if (!camera) return;
    if (steady) {
        // Saved only while nothing is stored (-1), so a repeated call cannot record the lowered
        // sway as the kit's own.
        if (kitSway_ < 0) kitSway_ = camera->swayAmount;
        camera->swayAmount = HoldSway();
    } else if (kitSway_ >= 0) {
        camera->swayAmount = kitSway_;
        kitSway_ = -1;
    }
}

void Breath::OnDisable() {
    SteadyAim(false);
    if (filler_) StopRoutine(filler_);
    filler_ = 0;
    Show(FillerObject, false);
    Show(breathObject, false);
    for (engine::RectTransform* pin : {pinLeft, pinRight}) {
        if (!pin) continue;
        // TurnPin continues from the pin's current angle, so a pin left at the end of its sweep
        // would not turn in the next draw.
        pin->transform().localRotation = engine::Quaternion::identity();
        if (auto* img = pin->GetComponent<engine::Image>()) img->color = engine::Color::white();
    }
    level_link::CheckWeaponAmmo();
}

// The draw meter shows the previous frame's value, so the draw ends on the first frame that finds
// the shown fill at the target.
engine::Routine Breath::FillerManager() {
    Show(FillerObject, true);
    float v = 0;
    float shown = 0;
    SetFill(fillerImg, shown);
    BowManager* bows = BowManager::instance.get();
    // With no bow manager the draw counts as complete at once; the hold still waits out
    // kHoldDelay.
    if (!bows) {
        Show(FillerObject, false);
        shouldStartCrossHair = true;
        co_return;
    }
    const float target = bows->maxFillAmount;
    const float drawTime = bows->arrowHitTime;
    while (shown < target) {
        shown = v;
        SetFill(fillerImg, shown);
        // Scaled by the target so that the draw time holds for any target: 0.33 over 2 s adds
        // 0.165 a second. A draw time of zero fills in one step.
        v += drawTime > 0 ? target * Time::deltaTime() / drawTime : target;
        co_await NextFrame{};
    }
    Show(FillerObject, false);
    shouldStartCrossHair = true;
}

engine::Routine Breath::BreathingManagement() {
    SwipeManager* touch = SwipeManager::instance.get();
    if (touch) Show(touch->holdObject, true);
    co_await engine::WaitForSeconds(kHoldDelay);
    Show(breathObject, true);
    while (!shouldStartCrossHair) co_await NextFrame{};

    if (level_link::IsTutorialLevel() && (touch = SwipeManager::instance.get())) {
        Show(touch->holdObject, false);
        Show(touch->releaseObject, true);
    }
    StartRoutine(PinLeft());
    StartRoutine(PinRight());
    SteadyAim(true);

    const float holdTime = HoldTime();
    float breath = breathFiller ? breathFiller->fillAmount : 1;
    while (breath > 0) {
        breath = holdTime > 0 ? std::max(0.f, breath - Time::deltaTime() / holdTime) : 0;
        SetFill(breathFiller, breath);
        co_await NextFrame{};
    }
    // Stays set until InputControl's own routine clears it.
    if (inputControl) inputControl->overrideFire = true;
}

engine::Routine Breath::PinLeft() { return TurnPin(pinLeft, -1); }
engine::Routine Breath::PinRight() { return TurnPin(pinRight, +1); }

engine::Routine Breath::TurnPin(engine::RectTransform* pin, float direction) {
    if (!pin) co_return;
    if (auto* img = pin->GetComponent<engine::Image>()) img->color = engine::Color(1, 0, 0, 1);
    engine::Vector3 angles = pin->transform().localEulerAngles();
    if (angles.z > 180) angles.z -= 360;  // turning left from rest reads as negative
    const float holdTime = HoldTime();
    while (direction > 0 ? angles.z < kPinSweep : angles.z > -kPinSweep) {
        // Runs at the breath meter's pace: with a 2 s hold, 120 degrees pass at 60 a second.
        angles.z += direction * (holdTime > 0 ? kPinSweep * Time::deltaTime() / holdTime : kPinSweep);
        pin->transform().SetLocalEulerAngles(angles);
        co_await NextFrame{};
    }
}
}  // namespace quiver
