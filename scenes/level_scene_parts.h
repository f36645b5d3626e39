#pragma once
// The pieces of the level scene's builder: the levels, the HUD with the controls, and the dialogs.
#include <memory>
#include <string>
#include <vector>

#include "platform/engine.h"
#include "platform/fpskit.h"
#include "scenes/level_content.h"

namespace quiver {
class Gameplay_Script_Handler;
class Objective;
class InputControl;
class Breath;
class HealthDisplay;
}  // namespace quiver

namespace quiver::level_scene {

// What the HUD holds that the levels and the player are wired to.
struct Hud {
    engine::GameObject* mainCanvas = nullptr;
    engine::GameObject* hud = nullptr;       // objective line, counters, pause
    engine::GameObject* controls = nullptr;  // sticks and buttons
    engine::GameObject* actionButtons = nullptr;
    engine::GameObject* fireButton = nullptr;
    engine::GameObject* runButton = nullptr;
    engine::GameObject* joystick = nullptr;
    engine::Component* lookPad = nullptr;
    engine::GameObject* zoomSlider = nullptr;
    engine::GameObject* aim = nullptr;  // the breath and draw meters: the bow's aiming display
    Breath* breath = nullptr;
    engine::GameObject* targetCanvas = nullptr;
    fps::AmmoDisplay* ammoText = nullptr;
    HealthDisplay* health = nullptr;
    // Tutorial hints.
    engine::GameObject* tutorial = nullptr;
    engine::GameObject* walkHint = nullptr;
    engine::GameObject* swipeHint = nullptr;
    engine::GameObject* aimHint = nullptr;
    engine::GameObject* fireHint = nullptr;
    engine::GameObject* holdHint = nullptr;
    engine::GameObject* releaseHint = nullptr;
};

Hud BuildHud(Gameplay_Script_Handler& gsh, Objective& objective, InputControl* input);
void BuildDialogs(Gameplay_Script_Handler& gsh, Objective& objective);

struct BuiltLevel {
    engine::GameObject* root = nullptr;  // carries the LevelModel; hidden until chosen
    engine::GameObject* env = nullptr;   // terrain, scenery and enemies; shown with the root
};
BuiltLevel BuildLevel(const content::LevelSpec& spec, const Hud& hud);

}  // namespace quiver::level_scene
