/*
 * A routine polls the controller's objective dialog; a missing controller or dialog counts as
 * closed. Once the delay has passed, the gate opens through whichever LevelDesigner is registered
 * then.
 */
#include "level/gate_opener.h"

#include "level/gameplay_script_handler.h"
#include "level/level_designer.h"

namespace quiver {

using namespace engine;

void GateOpener::Start() { StartRoutine(Open()); }

Routine GateOpener::Open() {
    co_await WaitUntil([] {
        Gameplay_Script_Handler* g = Gameplay_Script_Handler::gsh.get();
        return !g || !g->objective_dailoug || !g->objective_dailoug->activeSelf();
    });
    co_await WaitForSeconds(delay);
    if (LevelDesigner* d = LevelDesigner::instance.get()) d->playGateAnimation(true);
}

}  // namespace quiver
