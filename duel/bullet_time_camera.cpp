/*
 * Follows a released arrow on each client. OnArrowRelease switches the camera object on and stores
 * the arrow, LateUpdate then eases yaw and height towards it, and ResetCam hides the object again
 * until the next shot. The cached instance lets callers reach the camera while it is hidden.
 */
#include "duel/bullet_time_camera.h"

#include <cmath>

namespace quiver {

using namespace engine;

BulletTimeCamera* BulletTimeCamera::Instance() {
    if (BulletTimeCamera* c = instance_.get()) return c;
    // The camera object is hidden between shots, so look among inactive objects too.
    for (Component* c : detail::LiveComponents())
        if (auto* cam = dynamic_cast<BulletTimeCamera*>(c); cam && !cam->gameObject()->destroying()) {
            instance_ = cam;
            return cam;
        }
    Debug::LogError("There is no bullet Time cam in the scene");
    return nullptr;
}

void BulletTimeCamera::Awake() {
    if (!cam) cam = GetComponent<Camera>();
    instance_ = this;
}

void BulletTimeCamera::OnDestroy() {
    if (instance_.get() == this) instance_ = nullptr;
}

void BulletTimeCamera::OnArrowRelease(Transform* tar) {
    isActive = true;
    gameObject()->SetActive(true);
    if (cam) cam->SetEnabled(true);
    target = tar ? tar->gameObject() : nullptr;
}

void BulletTimeCamera::ResetCam() {
    isActive = false;
    gameObject()->SetActive(false);
    if (cam) cam->SetEnabled(false);
}

namespace {

// Steps an angle towards another by a fraction, the shorter way round (degrees).
float LerpAngle(float from, float to, float t) {
    // From 350 to 10 the difference is -340, which becomes +20, so the camera swings 20 degrees
    // forward instead of 340 back.
    float d = std::fmod(to - from, 360.f);
    if (d > 180) d -= 360;
    if (d < -180) d += 360;
    return from + d * Mathf::Clamp01(t);
}

}  // namespace

void BulletTimeCamera::LateUpdate() {
    GameObject* followed = target.get();
    if (!isActive || !followed) return;
    Transform* t = &followed->transform();
    const float dt = Time::deltaTime();
    const float wantedYaw = t->eulerAngles().y;
    const float wantedHeight = t->position().y + height;
    const float yaw = LerpAngle(transform().eulerAngles().y, wantedYaw, rotationDamping * dt);
    const float h = Mathf::Lerp(transform().position().y, wantedHeight, heightDamping * dt);
    const Quaternion turn = Quaternion::Euler(0, yaw, 0);
    // The turn holds yaw only, so the distance is measured level behind the arrow whatever its
    // pitch; the eased height then replaces the y of this point.
    Vector3 p = t->position() - turn * Vector3::forward() * distance;
    p.y = h;
    transform().SetPosition(p);
    transform().LookAt(t->position());
}

}  // namespace quiver
