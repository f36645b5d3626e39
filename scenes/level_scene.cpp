/*
 * Builds the complete playable scene in code: lights, effects, player rig, bows, HUD, dialogs and
 * a model for each level that has content. BuildLevelScene drives the work, and the helpers in the
 * unnamed namespace each create one group of objects. The Gameplay_Script_Handler on the
 * controller is the meeting point: the parts hand it pointers to what they made, so it has to
 * exist before them. The HUD in turn has to exist before the levels, since BuildLevel takes it.
 * Content that fails to load is logged and building goes on.
 */
#include "scenes/level_scene.h"

#include <cmath>
#include <fstream>

#include <nlohmann/json.hpp>

#include "aiming/animate_fov.h"
#include "aiming/bow_loadout.h"
#include "aiming/breath.h"
#include "aiming/input_control.h"
#include "level/backdrop_camera.h"
#include "level/gameplay_script_handler.h"
#include "level/level_kit_hooks.h"
#include "level/objective.h"
#include "platform/quality.h"
#include "platform/engine/shapes.h"
#include "platform/engine/sounds.h"
#include "scenes/keepers.h"
#include "scenes/level_cards.h"
#include "scenes/level_content.h"
#include "scenes/level_scene_parts.h"
#include "scenes/level_world.h"
#include "store/constants.h"

namespace quiver {

using namespace engine;
using namespace level_scene;

namespace {

// The bows of the armory, in its numbering: looks and timings.
struct BowLook {
    float length;
    Color wood, grip;
    float drawTime, holdTime, force;
};
// The row order is the bow number. Each later row draws faster, holds longer and shoots harder:
// draw time falls from 2.0 to 1.4, hold time rises from 2.0 to 2.8 and force from 8 to 10.
constexpr BowLook kBowLooks[] = {
    {1.35f, {0.55f, 0.34f, 0.16f}, {0.15f, 0.10f, 0.08f}, 2.0f, 2.0f, 8.0f},
    {1.45f, {0.40f, 0.22f, 0.12f}, {0.60f, 0.15f, 0.10f}, 1.9f, 2.2f, 8.5f},
    {1.65f, {0.62f, 0.48f, 0.28f}, {0.20f, 0.30f, 0.18f}, 1.8f, 2.4f, 9.0f},
    {1.50f, {0.22f, 0.22f, 0.26f}, {0.70f, 0.55f, 0.20f}, 1.6f, 2.6f, 9.5f},
    {1.55f, {0.35f, 0.10f, 0.10f}, {0.85f, 0.68f, 0.20f}, 1.4f, 2.8f, 10.0f},
};

// How many bows the armory sells: the level must show the same numbering.
int ArmoryBowCount(const std::filesystem::path& bowsFile) {
    // The fallback follows the table, so adding a row to kBowLooks raises it too.
    constexpr int kFallback = static_cast<int>(std::size(kBowLooks));
    // An empty path counts as a choice not to read a file, so it returns the fallback without
    // logging an error.
    if (bowsFile.empty()) return kFallback;
    std::ifstream in(bowsFile);
    try {
        // A file that can't be opened needs no check of its own: parsing the failed stream throws
        // a parse error, which the handler below catches.
        const auto doc = nlohmann::json::parse(in);
        // The contains test must come first, because indexing a const json object with a missing
        // key is undefined behavior. An empty list is refused as well, so the count returned is at
        // least 1.
        if (doc.contains("bows") && doc["bows"].is_array() && !doc["bows"].empty()) return static_cast<int>(doc["bows"].size());
    } catch (const nlohmann::json::exception&) {
    }
    // Unreadable file, broken JSON, missing key, wrong type and empty list all end here with the
    // same message and the same fallback.
    Debug::LogError(bowsFile.string() + ": bows: expected a list of bows; the level shows " + std::to_string(kFallback) + " bows");
    return kFallback;
}

// Creates one hidden model per bow under the rig's bow object and records it with its timings in
// the BowManager. Entry n of the manager's list is bow n of the armory, so the loop must push in
// order.
void BuildBowLoadout(const fps::PlayerRig& rig, int bowCount) {
    auto* loadout = GameObject::Create("Bow Loadout")->AddComponent<BowManager>();
    loadout->Gun = rig.gun->gameObject();
    // The bow models replace the kit's plain bow; the weapon object itself stays as it is.
    if (auto* plain = rig.bow->GetComponent<MeshRenderer>()) plain->SetEnabled(false);
    for (int n = 0; n < bowCount; ++n) {
        // The armory may sell more bows than the table has looks, so the looks repeat: with seven
        // bows, numbers 5 and 6 reuse rows 0 and 1, timings and force included.
        const BowLook& look = kBowLooks[static_cast<size_t>(n) % std::size(kBowLooks)];
        GameObject* model = GameObject::Create("Bow Model " + std::to_string(n), rig.bow->gameObject());
        model->transform().localScale = Vector3::one() * 0.72f;
        model->transform().localPosition = {0.05f, 0.1f, 0};
        auto* r = model->AddComponent<MeshRenderer>();
        r->mesh = Shapes::Share(Shapes::Bow(look.length, look.wood, look.grip));
        r->material = FigureMaterial();
        r->castShadows = false;
        BowManager::Bow bow;
        bow.bowObject = model;
        bow.arrowHitTime = look.drawTime;
        bow.crosshairTime = look.holdTime;
        bow.projectileForce = look.force;
        loadout->bows.push_back(bow);
        // Every model starts inactive, so no bow is visible until one is switched on.
        model->SetActive(false);
    }
}

// Creates both the sun and the moon, whatever the level's time of day, and passes them to the
// handler with the matching colors and sounds. The ambience source gets no clip here.
void BuildLights(Gameplay_Script_Handler& gsh) {
    GameObject* sun = GameObject::Create("Sun");
    sun->transform().localRotation = Quaternion::Euler(48, -35, 0);
    auto* day = sun->AddComponent<Light>();
    day->color = {1.0f, 0.95f, 0.86f};
    day->intensity = 1.15f;
    day->shadows = LightShadows::Soft;
    GameObject* moon = GameObject::Create("Moon");
    moon->transform().localRotation = Quaternion::Euler(38, 60, 0);
    auto* night = moon->AddComponent<Light>();
    night->color = {0.55f, 0.64f, 0.95f};
    night->intensity = 0.45f;
    night->shadows = LightShadows::Hard;
    night->shadowStrength = 0.6f;
    gsh.dayLight = day;
    gsh.nightLight = night;
    gsh.dayColor = {0.46f, 0.50f, 0.58f};
    gsh.nightColor = {0.13f, 0.15f, 0.26f};
    gsh.NightFogColor = {0.06f, 0.08f, 0.15f};
    gsh.NightFogIntensity = 0.028f;
    RenderSettings::fogMode = FogMode::Exponential;

    auto* ambience = GameObject::Create("Ambience")->AddComponent<AudioSource>();
    ambience->volume = 0.5f;
    gsh.ambianceSource = ambience;
    gsh.daySound = Sounds::DayAmbience();
    gsh.nightSound = Sounds::NightAmbience();
}

// Scatters motes around one parent that follows the player, so a small cloud is enough for a level
// of any size.
void BuildDust(Gameplay_Script_Handler& gsh, Transform* player) {
    GameObject* dust = GameObject::Create("Dust");
    auto mote = std::make_shared<Material>();
    mote->shading = Material::Shading::Unlit;
    mote->color = {1, 0.96f, 0.8f, 0.5f};
    mote->transparent = true;
    // One mesh and one material serve all motes; changing either changes the whole cloud.
    const auto speck = Shapes::Share(Shapes::Sphere(0.012f, 5, 3));
    // A preset without dust leaves the object empty; the level still shows or hides it by its own rule.
    const int motes = Quality::current().dust ? 36 : 0;
    for (int i = 0; i < motes; ++i) {
        // Each mote turns about 137.5 degrees from the last, which spreads them without visible
        // spokes. Radius cycles through 9 steps from 4 to 13.6 and height through 5 steps from 0.6
        // to 2.4. Mote 10, for example, gets radius 5.2 and height 0.6. As 9 and 5 share no
        // factor, a radius and height pair would first repeat after 45 motes, more than the 36
        // made.
        const float a = static_cast<float>(i) * 2.39996f, r = 4.f + static_cast<float>(i % 9) * 1.2f;
        GameObject* m = GameObject::Create("Mote", dust);
        m->transform().localPosition = {std::cos(a) * r, 0.6f + static_cast<float>(i % 5) * 0.45f, std::sin(a) * r};
        auto* mr = m->AddComponent<MeshRenderer>();
        mr->mesh = speck;
        mr->material = mote;
        mr->castShadows = false;
    }
    dust->AddComponent<fps::DriftingMotes>();
    dust->AddComponent<fps::FollowPosition>()->target = player;
    gsh.dustParticles = {dust};
}

void BuildImpactLooks() {
    auto* fx = GameObject::Create("Impact Effects")->AddComponent<fps::ImpactEffects>();
    fx->styles = {{"Default", {0.45f, 0.38f, 0.28f}, 0.06f, 1.0f}, {"Dirt", {0.42f, 0.32f, 0.2f}, 0.08f, 1.2f},
                  {"Wood", {0.6f, 0.45f, 0.25f}, 0.05f, 1.0f},    {"Stone", {0.8f, 0.8f, 0.75f}, 0.05f, 0.6f},
                  {"Metal", {1.0f, 0.85f, 0.4f}, 0.07f, 0.4f},    {"Flesh", {0.6f, 0.05f, 0.05f}, 0.07f, 0.8f},
                  {"Water", {0.85f, 0.92f, 1.0f}, 0.14f, 0.5f},   {"Ice", {0.92f, 0.96f, 1.0f}, 0.06f, 0.8f}};
}

// Places a camera at the level's spawn point, facing the player's starting heading and tilted by 8
// degrees. It is a child of the level's environment, so it is inactive whenever that is.
void AddBackdrop(GameObject* env, const content::LevelSpec& L, GameObject* rig) {
    const LevelGround ground(L.terrain);
    GameObject* g = GameObject::Create("Backdrop Camera", env);
    g->transform().localPosition = ground.On(L.playerPosition, 2.2f);
    g->transform().localRotation = Quaternion::Euler(8, L.playerHeading, 0);
    auto* cam = g->AddComponent<Camera>();
    cam->depth = -1;
    // Starts disabled, so that it renders nothing until it is switched on.
    cam->SetEnabled(false);
    auto* b = g->AddComponent<BackdropCamera>();
    b->playerRig = rig;
    b->camera = cam;
}

const std::vector<std::string> kHints = {
    "Arrows drop over distance: aim a little above far targets.",
    "Release before your breath runs out, or the shot goes by itself.",
    "A shot to the head takes a target down at once.",
    "Keep your distance: enemies hit hard up close.",
    "A miss gives you away. Take the lone targets first.",
    "Upgrade your bow in the armory to draw faster and hold longer.",
};

}  // namespace

LevelSceneOptions DefaultLevelSceneOptions() {
    const std::filesystem::path content(Application::contentDirectory());
    // The values are matched by position: levels folder, bows file, cards folder. All are paths,
    // so a swapped pair would still compile. The cards folder is the content root itself.
    return {content / "levels", content / "bows.json", content};
}

void BuildLevelScene(const LevelSceneOptions& options) {
    // The timekeeper and the sound manager wake before the controller that uses them.
    EnsureTimekeeperAndSound();
    content::LevelSet levels = content::LoadLevelDirectory(options.levelsDir);
    for (const std::string& e : levels.errors) Debug::LogError("level content: " + e);
    // Started without the menu (no cards were ever copied): the level would read empty cards.
    if (!options.cardsDir.empty() && Constants::GetTotalLevels() == 0)
        if (std::string e = CopyLevelCards(Constants::Mode, Constants::GetCurrentLevelSelected(), options.cardsDir.string(), levels);
            !e.empty())
            Debug::LogError("the level plays without its card: " + e);

    // The controller wakes first and shows the chosen level, whose model then takes the player.
    GameObject* controller = GameObject::Create("Level Controller");
    auto* gsh = controller->AddComponent<Gameplay_Script_Handler>();
    controller->AddComponent<LevelKitHooks>();
    auto* objective = controller->AddComponent<Objective>();
    gsh->gameHints = kHints;

    BuildLights(*gsh);
    BuildImpactLooks();

    GameObject* rig = GameObject::Create("MainFPS");
    const fps::PlayerRig player = fps::BuildPlayerRig(*rig);
    auto* input = player.player->gameObject()->AddComponent<InputControl>();
    input->fpsPlayer = player.player;
    // The link runs both ways: the input component knows its player, and the player reads from
    // this input.
    player.player->input = input;
    // Safe behind the loading panel and the objective dialog; their OK lets the enemies hurt.
    player.player->invulnerable = true;
    player.player->blockState = 1;
    player.camera->farClipPlane = 600;
    gsh->player = player.player;
    gsh->MainFPS = rig;
    gsh->currentWeapon = player.bow;
    gsh->Gun = player.gun;
    BuildBowLoadout(player, ArmoryBowCount(options.bowsFile));
    BuildDust(*gsh, &player.player->transform());

    const Hud hud = BuildHud(*gsh, *objective, input);
    hud.breath->inputControl = input;
    player.bow->aimingDisplay = hud.aim;
    player.bow->ammoDisplay = hud.ammoText;
    // Bow and gun write to the same ammo text.
    player.gun->ammoDisplay = hud.ammoText;
    BuildDialogs(*gsh, *objective);

    for (int mode = 0; mode < 2; ++mode) {
        // A reference, so the pushes below fill the handler's own list: mode 0 goes to
        // totalLevels, mode 1 to Shooting_Levels.
        auto& roots = mode == 0 ? gsh->totalLevels : gsh->Shooting_Levels;
        for (const auto& spec : levels.modes[mode]) {
            if (!spec) {
                // A level without content keeps its place as a null entry, so later levels don't
                // shift: with the second of three missing, the third still sits at index 2. Code
                // that walks these lists must expect null.
                roots.push_back(nullptr);
                continue;
            }
            const BuiltLevel built = BuildLevel(*spec, hud);
            // Every built level has its own backdrop camera, but all of them refer to the one
            // player rig.
            AddBackdrop(built.env, *spec, rig);
            // Only levels whose model contains this child path get the component; the others are
            // left as they are.
            if (GameObject* netCamera = built.root->FindChild("Net Trap/Net Camera")) netCamera->AddComponent<AnimateFOV>();
            roots.push_back(built.root);
        }
    }
    // The chosen level's model shows the player at its spawn point.
    rig->SetActive(false);
}

}  // namespace quiver
