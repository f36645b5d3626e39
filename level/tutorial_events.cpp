/*
 * Polls the tutorial's hint objects every frame: a narrow view-cone test picks the target once,
 * and a separate check clears the release and hold hints.
 */
#include "level/tutorial_events.h"

#include <cmath>

#include "aiming/swipe_manager.h"
#include "level/level_model.h"
#include "platform/engine/ui_null_safe.h"
#include "platform/fpskit.h"

namespace quiver {

using namespace engine;

void TutorialEvents::Update() {
    if (!tutorial) return;
    // The aim hint is up (it comes a moment after the enemies): the player turns to a bandit.
    const bool aiming = tutorial->aimingUIObject && tutorial->aimingUIObject->activeSelf();
    // Nothing resets locked_, so LockTarget runs at most once per component.
    if (!locked_ && tutorial->integer >= 3 && aiming)
        if (GameObject* target = UnderCrosshair()) {
            locked_ = true;
            tutorial->LockTarget(target);
        }
    // An inactive parent also counts as hidden here; switching releaseObject off keeps this from
    // repeating until it is shown again.
    if (aimDisplay && !aimDisplay->activeInHierarchy() && tutorial->releaseObject && tutorial->releaseObject->activeSelf()) {
        tutorial->releaseObject->SetActive(false);
        Show(tutorial->holdObject, false);
    }
}

GameObject* TutorialEvents::UnderCrosshair() const {
    LevelModel* model = LevelModel::instance.get();
    Camera* cam = Camera::main();
    if (!model || !model->Enemies || !cam) return nullptr;
    const Vector3 eye = cam->transform().position(), ahead = cam->transform().forward();
    for (fps::EnemyDamage* e : model->Enemies->GetComponentsInChildren<fps::EnemyDamage>()) {
        const Vector3 to = (e->transform().position() + Vector3{0, 1.2f, 0} - eye).normalized();
        // For unit vectors the dot product is the cosine of their angle, so above cos 6° (about
        // 0.9945) means within 6 degrees: roughly 1.05 units off axis at 10 ahead.
        if (Vector3::Dot(to, ahead) > std::cos(6 * Mathf::Deg2Rad)) return e->gameObject();
    }
    return nullptr;
}

}  // namespace quiver
