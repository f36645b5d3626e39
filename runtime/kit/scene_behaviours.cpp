/*
 * Small scene behaviours: moving along waypoints, spinning, building an object on waking, showing
 * another object together with this one, and following a target from behind. They share no state
 * and work on their own transform or on the object they are given.
 */
#include <cmath>

#include "platform/fpskit.h"

namespace fps {

using namespace engine;

void PathMover::Update() {
    if (finished_ || waypoints.empty()) return;
    if (currentWaypoint < 0 || currentWaypoint >= static_cast<int>(waypoints.size())) currentWaypoint = 0;
    Transform& t = transform();
    float budget = speed * Time::deltaTime();
    // A fast mover may pass several close waypoints in one frame.
    for (int guard = 0; guard < 8 && budget > 0; ++guard) {
        const Vector3 goal = waypoints[static_cast<size_t>(currentWaypoint)];
        const Vector3 pos = t.position();
        const Vector3 to = goal - pos;
        const float dist = to.magnitude();
        if (faceDirection && dist > 1e-3f) {
            const float k = 1 - std::exp(-6 * Time::deltaTime());
            t.SetRotation(Quaternion::Slerp(t.rotation(), Quaternion::LookRotation(to / dist), k));
        }
        // The budget is above zero here, so dist is too and the division holds.
        if (dist > budget) {
            t.SetPosition(pos + to / dist * budget);
            return;
        }
        t.SetPosition(goal);
        budget -= dist;
        // When looping over waypoints that share one spot, no budget is used up; the guard of 8
        // passes is what ends the loop.
        if (currentWaypoint + 1 < static_cast<int>(waypoints.size())) {
            ++currentWaypoint;
        } else if (loop) {
            currentWaypoint = 0;
        } else {
            finished_ = true;
            return;
        }
    }
}

void Rotor::Update() { transform().Rotate(axis * (speed * Time::deltaTime())); }

void BuildOnWake::Awake() {
    if (build) build(*gameObject());
}

void ShowsWith::OnEnable() {
    if (target) target->SetActive(true);
}

void ShowsWith::OnDisable() {
    // Without hidesWith the link works one way: the target is shown but stays visible afterwards.
    if (target && hidesWith) target->SetActive(false);
}

void SmoothFollow::LateUpdate() {
    GameObject* t = target.get();
    if (!t) return;
    const float dt = Time::deltaTime();
    Transform& me = transform();
    const Vector3 focus = t->transform().position();
    Vector3 away = me.position() - focus;
    away.y = 0;
    // Straight above or below the target there is no horizontal direction to keep, so the spot
    // behind its back is used.
    away = away.sqrMagnitude() > 1e-6f ? away.normalized() : -t->transform().forward();
    const Vector3 desired = focus + away * distance + Vector3{0, height, 0};
    me.SetPosition(Vector3::Lerp(me.position(), desired, 1 - std::exp(-positionDamping * dt)));
    // Measured after the move, so the camera turns towards the target from where it now stands.
    const Vector3 look = focus - me.position();
    if (look.sqrMagnitude() > 1e-6f)
        me.SetRotation(Quaternion::Slerp(me.rotation(), Quaternion::LookRotation(look), 1 - std::exp(-rotationDamping * dt)));
}

}  // namespace fps
