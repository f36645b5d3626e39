// The level's HUD: the objective line, target and arrow counters, power, pause, the timer, the aim
// meters with the two pins, the head-shot effect, the tutorial hints, and the on-screen controls.
#include <cmath>

#include "aiming/ammo_text.h"
#include "aiming/breath.h"
#include "aiming/device_hint.h"
#include "aiming/input_control.h"
#include "level/gameplay_script_handler.h"
#include "level/health_display.h"
#include "level/objective.h"
#include "platform/engine/icons.h"
#include "platform/touch.h"
#include "scenes/level_scene_parts.h"
#include "scenes/level_sprites.h"
#include "scenes/ui_builder.h"
#include "store/constants.h"

namespace quiver::level_scene {

using namespace engine;
using ui::Place;

namespace {

constexpr Color kPlate{0.05f, 0.07f, 0.09f, 0.55f};
constexpr Color kGoldText{1.0f, 0.82f, 0.30f, 1};
constexpr ui::PanelStyle kHudPanel{kPlate, 18};

// The top row starts below the band the menu's banner keeps across the top of the screen.
constexpr float kTop = -ui::kTopBannerBand;
Place TopLeft(Vector2 position, Vector2 size) { return {{0, 1}, {0, 1}, {0, 1}, position, size}; }
Place TopRight(Vector2 position, Vector2 size) { return {{1, 1}, {1, 1}, {1, 1}, position, size}; }

// A tutorial hint; its wording follows the device in hand ("{Fire}" names the control bound to
// "Fire" on that device).
struct Wording {
    const char* touch;
    const char* keyboardMouse = "";
    const char* controller = "";
};
GameObject* Hint(GameObject* parent, const char* name, const Wording& w, const Place& place) {
    GameObject* panel = ui::MakePanel(parent, name, place, {{0.05f, 0.08f, 0.12f, 0.78f}, 20, {1, 0.82f, 0.3f, 0.8f}, 3});
    // Two lines at most: each device words the hint its own way.
    Text* label = ui::MakeLabel(panel, "Text", w.touch, Place::Fill(14), {.fontSize = 30, .color = Color::white(), .bold = true});
    auto* hint = panel->AddComponent<DeviceHint>();
    hint->text = label;
    hint->touch = w.touch;
    hint->keyboardMouse = w.keyboardMouse;
    hint->controller = w.controller;
    return panel;
}

void BuildTopBar(Hud& h, Gameplay_Script_Handler& gsh, Objective& objective) {
    // Two lines of the mission, clear of the counters in the middle.
    GameObject* line = ui::MakePanel(h.hud, "Objective", TopLeft({28, kTop - 24}, {740, 100}), kHudPanel);
    gsh.objectiveTextGP = ui::MakeLabel(line, "Line", "", Place::Fill(16),
                                        {.fontSize = 28, .color = Color::white(), .alignment = TextAnchor::MiddleLeft});

    GameObject* targets = ui::MakePanel(h.hud, "Targets", Place::At({0.5f, 1}, {-40, kTop - 24}, {250, 92}), kHudPanel);
    ui::MakeImage(targets, "Icon", TargetSprite(), Place::Left({16, 0}, {58, 58}), {1, 0.35f, 0.3f, 1});
    ui::MakeLabel(targets, "Label", "TARGETS", Place{{0, 1}, {0, 1}, {0, 1}, {84, -6}, {150, 24}},
                  {.fontSize = 18, .color = {1, 1, 1, 0.7f}, .alignment = TextAnchor::MiddleLeft});
    gsh.TargetsKilled = ui::MakeLabel(targets, "Count", "0 / 0", Place{{0, 0}, {0, 0}, {0, 0}, {84, 8}, {150, 52}},
                                      {.fontSize = 36, .color = Color::white(), .alignment = TextAnchor::MiddleLeft, .bold = true});

    GameObject* arrows = ui::MakePanel(h.hud, "Arrows", Place::At({0.5f, 1}, {205, kTop - 24}, {220, 92}), kHudPanel);
    const bool gun = Constants::Mode == 1;
    gsh.arrowCountIconSprites = {Icons::Get(Icon::Arrow, 96), BulletSprite()};
    gsh.arrowCountIcon = ui::MakeImage(arrows, "Icon", gsh.arrowCountIconSprites[gun ? 1 : 0], Place::Left({14, 0}, {56, 56}));
    Text* count = ui::MakeLabel(arrows, "Count", "0 / 0", Place::Left({76, 0}, {136, 56}),
                                {.fontSize = 34, .color = Color::white(), .alignment = TextAnchor::MiddleLeft, .bold = true});
    auto* ammo = count->gameObject()->AddComponent<AmmoText>();
    ammo->textColor = Color::white();
    h.ammoText = ammo;

    GameObject* health = ui::MakePanel(h.hud, "Health", TopLeft({28, kTop - 136}, {420, 64}), kHudPanel);
    ui::MakeLabel(health, "Label", "HEALTH", Place::Left({16, 0}, {120, 40}), {.fontSize = 22, .color = {1, 1, 1, 0.8f}, .bold = true});
    auto* healthDisplay = health->AddComponent<HealthDisplay>();
    healthDisplay->player = gsh.player;
    healthDisplay->bar = ui::MakeFillBar(health, "Bar", Place::Left({136, 0}, {200, 22}), healthDisplay->barColor);
    healthDisplay->bar->fillAmount = 1;
    healthDisplay->value = ui::MakeLabel(health, "Value", "100", Place::Right({-12, 0}, {70, 44}),
                                         {.fontSize = 30, .color = Color::white(), .alignment = TextAnchor::MiddleRight, .bold = true});
    h.health = healthDisplay;

    GameObject* power = ui::MakePanel(h.hud, "Power", TopRight({-150, kTop - 30}, {250, 70}), kHudPanel);
    ui::MakeImage(power, "Icon", Icons::Get(Icon::Power, 96), Place::Left({14, 0}, {50, 50}));
    objective.userPowerFiller = ui::MakeFillBar(power, "Bar", Place::Left({78, 0}, {150, 22}), {0.35f, 0.85f, 0.35f, 1});

    Button* pause = ui::MakeButton(h.hud, "Pause", TopRight({-24, kTop - 22}, {100, 100}), [&gsh] { gsh.PauseGP(); }, ui::style::Secondary);
    ui::MakeImage(pause->gameObject(), "Icon", Icons::Get(Icon::Pause, 96), Place::Fill(18));

    GameObject* crosshair = ui::MakeRect(h.hud, "Crosshair", Place::Center({0, 0}, {60, 60}));
    ui::MakeImage(crosshair, "Dot", Icons::Disc(32), Place::Center({0, 0}, {10, 10}), {1, 1, 1, 0.9f});
    ui::MakeImage(crosshair, "Ring", Icons::Ring(64, 0.12f), Place::Center({0, 0}, {44, 44}), {1, 1, 1, 0.35f});
}

void BuildControls(Hud& h, InputControl* input) {
    h.lookPad = touch::CreateTouchPad(h.controls, "Look Pad", {0.32f, 0}, {1, 1});
    h.joystick = touch::CreateJoystick(h.controls, "Joystick", {0, 0}, {250, 250}, 320)->gameObject();
    h.runButton = touch::CreateButton(h.controls, "Run", "Sprint", {0, 0}, {520, 170}, 130, RunSprite())->gameObject();
    const bool gun = Constants::Mode == 1;
    h.fireButton =
        touch::CreateButton(h.controls, "Fire", "Fire", {1, 0}, {-230, 240}, 250, gun ? TargetSprite() : Icons::Get(Icon::Bow, 128))
            ->gameObject();

    Slider* zoom = ui::MakeSlider(h.controls, "Zoom", Place::At({1, 0}, {-230, 520}, {380, 40}), 0, 1, 0,
                                  [input](float v) {
                                      if (input) input->SliderControl(v);
                                  });
    ui::MakeLabel(zoom->gameObject(), "Label", "ZOOM", Place::At({0.5f, 1}, {0, 34}, {200, 34}), {.fontSize = 24});
    h.zoomSlider = zoom->gameObject();
    h.zoomSlider->SetActive(false);  // shown while the fire control is held
    if (input) input->slider = h.zoomSlider;

    h.actionButtons = ui::MakeRect(h.controls, "Actions", Place::At({0.5f, 0}, {0, 210}, {340, 120}));
}

void BuildAim(Hud& h) {
    h.aim = ui::MakeRect(h.mainCanvas, "Aim", Place::Fill());
    auto* breath = h.aim->AddComponent<Breath>();
    h.breath = breath;

    // The draw meter: an arc around the crosshair that closes as the string comes back.
    GameObject* draw = ui::MakeRect(h.aim, "Draw Meter", Place::Center({0, 0}, {190, 190}));
    ui::MakeImage(draw, "Back", Icons::Ring(128, 0.16f), Place::Fill(), {0, 0, 0, 0.35f});
    Image* drawFill = ui::MakeImage(draw, "Fill", Icons::Ring(128, 0.16f), Place::Fill(), {1, 0.85f, 0.3f, 0.95f});
    drawFill->type = Image::Type::Filled;
    drawFill->fillMethod = Image::FillMethod::Radial360;
    drawFill->fillOrigin = 2;
    drawFill->fillAmount = 0;
    breath->FillerObject = draw;
    breath->fillerImg = drawFill;

    // Beside the reticle, not under it, where it would cover the target; on the left, since the
    // zoom slider takes the right while a shot is drawn.
    GameObject* breathPanel = ui::MakePanel(h.aim, "Breath Meter", Place::Center({-330, 0}, {360, 64}), kHudPanel);
    ui::MakeLabel(breathPanel, "Label", "BREATH", Place::Left({16, 0}, {120, 40}), {.fontSize = 22, .color = {1, 1, 1, 0.8f}, .bold = true});
    breath->breathFiller = ui::MakeFillBar(breathPanel, "Bar", Place::Left({140, 0}, {200, 20}), {0.45f, 0.8f, 1, 1});
    breath->breathFiller->fillAmount = 1;
    breath->breathObject = breathPanel;

    auto pin = [&](const char* name, float x) {
        GameObject* g = ui::MakeRect(h.aim, name, Place::Center({x, 0}, {10, 58}));
        g->AddComponent<Image>()->raycastTarget = false;
        return g->GetComponent<RectTransform>();
    };
    breath->pinLeft = pin("Pin Left", -70);
    breath->pinRight = pin("Pin Right", 70);
    draw->SetActive(false);
    breathPanel->SetActive(false);
    h.aim->SetActive(false);  // the bow shows it while a shot is drawn or held
}

// The hints keep clear of the crosshair, where the player aims, and of each other: the look and
// aim hints share the slot below the top bar (the first is gone before the second comes), the
// hold and release hints the one above the bottom (the second replaces the first).
void BuildTutorialHints(Hud& h) {
    h.tutorial = ui::MakeRect(h.mainCanvas, "Tutorial", Place::Fill());
    const Place top = Place::At({0.5f, 1}, {0, -270}, {760, 110});  // as high as the crosshair allows
    const Place bottom = Place::At({0.5f, 0}, {0, 230}, {760, 110});
    h.walkHint = Hint(h.tutorial, "Walk Hint",
                      {"USE THE STICK TO WALK TO THE MARKER",
                       "USE {Joystick Move Y+} {Joystick Move X-} {Joystick Move Y-} {Joystick Move X+} TO WALK TO THE MARKER",
                       "USE THE {Joystick Move X} TO WALK TO THE MARKER"},
                      Place::At({0, 0}, {90, 430}, {700, 110}));
    h.swipeHint = Hint(h.tutorial, "Swipe Hint", {"SWIPE TO LOOK AROUND", "MOVE THE {Mouse X} TO LOOK AROUND", "USE THE {Joystick Look X} TO LOOK AROUND"}, top);
    h.aimHint = Hint(h.tutorial, "Aim Hint", {"TURN TOWARDS THE BANDITS"}, top);
    h.fireHint = Hint(h.tutorial, "Fire Hint",
                      {"HOLD FIRE TO DRAW THE BOW", "HOLD {Fire} TO DRAW THE BOW", "HOLD {Fire} TO DRAW THE BOW"},
                      Place::At({1, 0}, {-40, 600}, {700, 110}));
    h.holdHint = Hint(h.tutorial, "Hold Hint", {"HOLD... WAIT FOR THE ARC TO CLOSE"}, bottom);
    h.releaseHint = Hint(h.tutorial, "Release Hint", {"RELEASE BEFORE YOUR BREATH RUNS OUT"}, bottom);
    for (GameObject* g : {h.swipeHint, h.aimHint, h.fireHint, h.holdHint, h.releaseHint}) g->SetActive(false);
    h.tutorial->SetActive(false);
}

}  // namespace

Hud BuildHud(Gameplay_Script_Handler& gsh, Objective& objective, InputControl* input) {
    Hud h;
    h.mainCanvas = ui::MakeCanvas("Main Canvas", 0);
    h.hud = ui::MakeRect(h.mainCanvas, "HUD", Place::Fill());
    h.controls = ui::MakeRect(h.mainCanvas, "Controls", Place::Fill());
    BuildControls(h, input);
    BuildTopBar(h, gsh, objective);

    // The countdown's panel, under the power meter and clear of the hints' top slot: the countdown
    // shows it on its first frame.
    GameObject* timer = ui::MakePanel(h.mainCanvas, "Timer", TopRight({-165, kTop - 112}, {220, 80}), kHudPanel);
    gsh.timerText = ui::MakeLabel(timer, "Time", "", Place::Fill(6), {.fontSize = 48, .color = Color::white(), .bold = true});
    timer->SetActive(false);

    BuildAim(h);
    BuildTutorialHints(h);

    // A red edge over everything while a hit's flash lasts.
    Image* hurt = ui::MakeImage(h.mainCanvas, "Hurt Flash", Icons::Ring(256, 0.5f), Place::Fill(), {0.9f, 0.05f, 0.05f, 0});
    hurt->raycastTarget = false;
    h.health->flash = hurt;

    GameObject* headShot = ui::MakeRect(h.mainCanvas, "Head Shot", Place::Center({0, 250}, {700, 120}));
    ui::MakeLabel(headShot, "Text", "HEADSHOT!", Place::Fill(), {.fontSize = 86, .color = kGoldText, .bold = true});
    headShot->SetActive(false);
    objective.headShot = headShot;

    h.targetCanvas = ui::MakeCanvas("Target Markers", 1);
    h.targetCanvas->AddComponent<fps::TargetIndicatorCanvas>();

    gsh.MainCanvas = h.mainCanvas;
    gsh.gameplayCanvases = {h.hud, h.controls};
    gsh.runObject = h.runButton;
    gsh.joystickObject = h.joystick;
    gsh.fireButton = h.fireButton;
    gsh.targetIndicatorCanvas = h.targetCanvas;
    gsh.tutorialOverlay = h.tutorial;
    return h;
}

}  // namespace quiver::level_scene
