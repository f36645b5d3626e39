/*
 * Waits for something on the player's layer to enter, passes the arrival on to the tutorial or the
 * level designer, then hides the way markers and itself.
 */
#include "level/destination.h"

#include "aiming/swipe_manager.h"
#include "level/gameplay_script_handler.h"
#include "level/level_designer.h"
#include "level/level_model.h"
#include "level/time_script.h"
#include "platform/engine/ui_null_safe.h"

namespace quiver {

using namespace engine;

void Destination::OnTriggerEnter(Collider& other) {
    if (other.gameObject()->layer != fps::layers::Player) return;
    LevelModel* model = LevelModel::instance.get();
    SwipeManager* touch = SwipeManager::instance.get();
    // Needs the touch handler as well as the tutorial flag: a tutorial level without a
    // SwipeManager takes the ordinary branch.
    if (model && model->isTutorialLevel && touch) {
        touch->EnableFiring();
        if (model->timerScript && model->timerScript->TimerText)
            if (GameObject* panel = model->timerScript->TimerText->gameObject()->parent()) panel->SetActive(false);
    } else {
        if (LevelDesigner* designer = LevelDesigner::instance.get()) designer->ReachedMarkedPosition();
        if (Gameplay_Script_Handler* g = Gameplay_Script_Handler::gsh.get()) {
            Show(g->joystickObject, !disableJoystick);
            Show(g->runObject, !disableJoystick);
            Show(g->fireButton, true);
        }
    }
    for (GameObject* c : levelColliders)
        Show(c, false);
    // Comes last and keeps the spot from being reached again while it stays inactive.
    gameObject()->SetActive(false);
}

}  // namespace quiver
