/*
 * Builds the duel scene in code. The timekeeper and sound, the networked templates and the arena
 * come first, then the overview camera, and last the canvas with its fire area, the match readouts
 * and the GameManager that receives them. Heights are taken from ArenaHeight, so what is placed
 * here follows the terrain.
 */
#include "scenes/duel_scene.h"

#include "duel/duel_protocol.h"
#include "duel/game_manager.h"
#include "platform/net.h"
#include "platform/touch.h"
#include "scenes/duel_scene_parts.h"
#include "scenes/keepers.h"
#include "scenes/ui_builder.h"

namespace quiver {

using namespace engine;
using namespace duel_scene;

namespace {

// Makes one row, a fixed label on the left and a value on the right, and returns the value's text,
// the part that changes. The two take 240 and 110 of the row's 360 units, so they do not meet.
Text* Readout(GameObject* parent, const char* name, const char* label, float y) {
    GameObject* row = ui::MakeRect(parent, name, ui::Place::Center({0, y}, {360, 48}));
    ui::MakeLabel(row, "Label", label, ui::Place::Left({0, 0}, {240, 48}), {.fontSize = 28, .alignment = TextAnchor::MiddleLeft});
    return ui::MakeLabel(row, "Value", "0", ui::Place::Right({0, 0}, {110, 48}), {.fontSize = 30, .alignment = TextAnchor::MiddleRight, .bold = true});
}

}  // namespace

void RegisterDuelTemplates() {
    net::Network::RegisterTemplate(PlayerTemplate());
    net::Network::RegisterTemplate(ArrowCameraTemplate());
    net::Network::RegisterTemplate(ArrowTemplate());
}

void BuildDuelScene() {
    EnsureTimekeeperAndSound();
    RegisterDuelTemplates();
    BuildArena();

    // Seen while no player camera is on: the lane from behind the archers.
    GameObject* overview = GameObject::Create("Arena Camera");
    overview->transform().localPosition = {0, ArenaHeight(0, -9) + 4.5f, -9};
    overview->transform().LookAt({kTarget.x, ArenaHeight(kTarget.x, kTarget.z) + 1.5f, kTarget.z});
    auto* overviewCam = overview->AddComponent<Camera>();
    overviewCam->depth = -1;
    overviewCam->farClipPlane = 500;
    overview->tag = "MainCamera";

    GameObject* canvas = ui::MakeCanvas("Canvas");
    // One finger held on the open screen holds "Fire1", as the mouse button does.
    GameObject* fireArea = ui::MakeRect(canvas, "Touch Fire", {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, -40}, {0, -520}});
    fireArea->AddComponent<touch::VirtualButton>()->buttonName = "Fire1";

    GameObject* readouts = ui::MakePanel(canvas, "Match", ui::Place::At({0, 0}, {220, 110}, {400, 180}), {{0.08f, 0.10f, 0.13f, 0.7f}, 20});
    auto* manager = GameObject::Create("GameManager")->AddComponent<GameManager>();
    // Rows 48 high set 50 apart leave 2 units between them.
    manager->turnText = Readout(readouts, "Turns", "SHOTS IN SET", 50);
    manager->matchSetText = Readout(readouts, "Sets", "SETS PLAYED", 0);
    manager->pingText = Readout(readouts, "Ping", "PING (MS)", -50);
    manager->playerPrefab = duel::kPlayerTemplate;
    // Keeps x and z and replaces y with the ground height there, so a spawn point lies on the
    // terrain whatever y the constant has.
    auto standOn = [](Vector3 p) { return Vector3{p.x, ArenaHeight(p.x, p.z), p.z}; };
    manager->spawnPoints = {standOn(kSpawnA), standOn(kSpawnB)};
    // The follow camera starts behind the archers.
    manager->transform().localPosition = {0, ArenaHeight(0, -6) + 3, -6};
}

}  // namespace quiver
