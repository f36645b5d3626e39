#include "duel/bow_controller.h"

#include "duel/bullet_time_camera.h"
#include "duel/player_manager.h"
#include "platform/engine/ui_null_safe.h"

namespace quiver {

using namespace engine;

void BowController::StartTurn() {
    Show(playerCams[0], true);
    Show(playerCams[1], false);
}

void BowController::EndTurn() {
    Show(playerCams[1], true);
    Show(playerCams[0], false);
}

void BowController::Start() {
    if (!player) player = GetComponent<PlayerManager>();
    invertLook = Input::invertLook();
    if (bowTrans) startPos = bowTrans->localPosition;
}

void BowController::Update() {
    if (!player || !player->isTurn || !isActive) return;
    // The last arrow is still being followed: its reset (and the set it may end) has not reached
    // this client yet, and a shot now would count into that set before it is decided.
    if (BulletTimeCamera::Following()) return;
    Shooting();
    // The shot may have ended the turn's bow for now.
    if (!isActive) return;
    Aiming();
    View();
}

void BowController::Shooting() {
    if (Input::GetButtonUp("Fire1") && shootTimer > kShootHold) {
        player->Shoot();
        isActive = false;
    }
}

void BowController::Aiming() {
    aiming = debugAim || Input::GetButton("Fire1");
    const float dt = Time::deltaTime();
    Vector3 pose = startPos;
    float fov = normalFov;
    if (aiming) {
        timer += dt;
        shootTimer += dt;
        if (timer <= kAimDelay) return;
        pose = aimPos;
        fov = aimFov;
    } else {
        timer = shootTimer = 0;
    }
    if (bowTrans) bowTrans->localPosition = Vector3::MoveTowards(bowTrans->localPosition, pose, 10 * dt);
    if (playerCam) playerCam->fieldOfView = Mathf::MoveTowards(playerCam->fieldOfView, fov, 60 * dt);
}

void BowController::View() {
    const float up = invertLook ? -1.f : 1.f;
    x += speedH * Input::GetAxis("Mouse X");
    y -= up * speedV * Input::GetAxis("Mouse Y");
    // A single finger drags the view one degree per pixel; a finger at rest or a second one does not.
    if (Input::touchCount() == 1) {
        const Touch t = Input::GetTouch(0);
        if (t.phase == TouchPhase::Moved) {
            x += t.deltaPosition.x;
            y -= up * t.deltaPosition.y;
        }
    }
    if (smoothValue != 0) {
        const float dt = Time::deltaTime();
        smoothX = Mathf::Lerp(smoothX, x, smoothValue * dt);
        smoothY = Mathf::Lerp(smoothY, y, smoothValue * dt);
    } else {
        smoothX = x;
        smoothY = y;
    }
    // The targets are held inside the limits; the smoothed view follows them back.
    if (smoothX > kViewLimit) x = kViewLimit;
    if (smoothX < -kViewLimit) x = -kViewLimit;
    if (smoothY > kViewLimit) y = kViewLimit;
    if (smoothY < -kViewLimit) y = -kViewLimit;
    if (playerCam) playerCam->transform().SetRotation(Quaternion::Euler(smoothY, smoothX, 0));
}
}  // namespace quiver
