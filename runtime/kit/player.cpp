/*
 * Moves the player from input, keeps the hit points and steers the camera. Player::Update turns
 * the body left and right but only stores the pitch; CameraController::LateUpdate puts that pitch
 * on the camera, with sway added while zoomed. The zoom works back on the player, since the
 * camera's current field of view scales the look speed.
 */
#include <algorithm>

#include "platform/fpskit.h"

namespace fps {

using namespace engine;

void Player::Start() {
    if (!input) input = GetComponent<PlayerInput>();
    if (!cameraController) cameraController = GetComponentInChildren<CameraController>(true);
}

void Player::ApplyDamage(float amount) {
    // Written as a negated comparison so that NaN is turned away along with zero and negative
    // amounts.
    if (dead_ || invulnerable || blockState != 0 || !(amount > 0)) return;
    hitPoints = std::max(0.f, hitPoints - amount);
    // A killing hit passes here too, so a drop from 5 to 0 calls this hook first and PlayerDied
    // second.
    if (hitPoints <= 1) GameHooks().PlayerDamagedToOneHp();
    if (hitPoints <= 0 && !dead_) {
        dead_ = true;
        GameHooks().PlayerDied();
    }
}

void Player::Heal(float amount) {
    if (!(amount > 0)) return;
    hitPoints = std::min(maximumHitPoints, hitPoints + amount);
    // Healing also revives: a dead player at 0 who gets 25 has 25 points and moves again.
    if (hitPoints > 0) dead_ = false;
}

void Player::Update() {
    if (paused || dead_) return;
    const float dt = Time::deltaTime();
    Transform& t = transform();
    if (input) {
        // Narrower views turn slower, so aiming through the zoom stays steady.
        float sens = lookSensitivity;
        // With a normal view of 60 degrees, a zoom to 20 turns at a third of the speed; the lower
        // bound of 0.1 keeps some turning at any zoom.
        if (cameraController && cameraController->normalFOV > 0 && cameraController->camera)
            sens *= std::clamp(cameraController->camera->fieldOfView / cameraController->normalFOV, 0.1f, 1.f);
        if (input->lookX != 0) t.Rotate({0, input->lookX * sens, 0});
        pitch_ = std::clamp(pitch_ - input->lookY * sens, minPitch, maxPitch);
    }
    Vector3 flatForward = t.forward();
    flatForward.y = 0;
    flatForward = flatForward.normalized();
    const Vector3 flatRight = Vector3::Cross(Vector3::up(), flatForward);
    Vector3 wish;
    bool running = false;
    if (input) {
        wish = flatRight * input->moveX + flatForward * input->moveY;
        // Full diagonal input has length 1.41 and is cut to 1, while a half-pushed stick keeps its
        // slower pace.
        if (wish.sqrMagnitude() > 1) wish = wish.normalized();
        running = input->sprintHold && input->moveY > 0;
    }
    const float speed = running ? runSpeed : walkSpeed;
    auto* body = GetComponent<CharacterController>();
    if (!body || !body->enabled()) {
        t.Translate(wish * (speed * dt), true);
        return;
    }
    if (body->isGrounded() && verticalSpeed_ < 0) verticalSpeed_ = -1;  // keeps the feet on slopes
    // Must follow the line above, which would otherwise leave a grounded jump to start from -1.
    if (body->isGrounded() && input && input->jumpPress && jumpSpeed > 0) verticalSpeed_ = jumpSpeed;
    verticalSpeed_ += Physics::gravity.y * dt;
    const int flags = body->Move((wish * speed + Vector3{0, verticalSpeed_, 0}) * dt);
    // Hitting a ceiling ends the rise at once; otherwise the body would hang there until gravity
    // used up the speed.
    if ((flags & CollisionAbove) && verticalSpeed_ > 0) verticalSpeed_ = 0;
    if ((flags & CollisionBelow) && verticalSpeed_ < 0) verticalSpeed_ = -1;
}

// ---- camera -----------------------------------------------------------------------------------

void CameraController::Start() {
    if (!camera) camera = GetComponent<Camera>();
    if (!player) player = gameObject()->GetComponentInParent<Player>();
    if (camera && normalFOV <= 0) normalFOV = camera->fieldOfView;
}

void CameraController::SetFarClipDistance(float distance) {
    if (!camera) camera = GetComponent<Camera>();
    if (camera) camera->farClipPlane = distance;
}

float CameraController::farClipDistance() const {
    const Camera* c = camera ? camera : GetComponent<Camera>();
    return c ? c->farClipPlane : 0;
}

float CameraController::TargetFOV() const {
    if (!player || !player->zoomed) return normalFOV;
    auto* weapons = player->GetComponent<PlayerWeapons>();
    Weapon* w = weapons ? weapons->weapon() : nullptr;
    return w ? w->zoomFOV : normalFOV;
}

void CameraController::LateUpdate() {
    const float dt = Time::deltaTime();
    if (camera) {
        // Share of the remaining gap to close this frame. The exponential makes the zoom take the
        // same time at any frame rate.
        const float k = 1 - std::exp(-zoomSpeed * dt);
        camera->fieldOfView += (TargetFOV() - camera->fieldOfView) * k;
    }
    if (!player) return;
    float yawSway = 0, pitchSway = 0;
    if (player->zoomed) {
        swayPhase_ += dt * swaySpeed * 2 * Mathf::PI;
        yawSway = std::sin(swayPhase_) * swayAmount * (player->swayDirection < 0 ? -1.f : 1.f);
        // Pitch swings twice per yaw swing at half the size, which draws a flat figure of eight.
        pitchSway = std::sin(2 * swayPhase_) * swayAmount * 0.5f;
    }
    transform().localRotation = Quaternion::Euler(player->pitch() + pitchSway, yawSway, 0);
}

}  // namespace fps
