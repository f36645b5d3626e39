#pragma once
// The pieces of the menu scene builder, one file each, sharing what the builder has made so far.
#include <memory>
#include <string>

#include "platform/engine.h"
#include "progression/daily_bonus.h"
#include "progression/economy_content.h"
#include "progression/economy_manager.h"
#include "progression/menu.h"
#include "scenes/ui_builder.h"

namespace quiver::menu_scene {

// The menu's top banner covers this much of the top of the screen; the header and the panels
// start below it.
inline constexpr float kTopBanner = ui::kTopBannerBand;
// The header strip below the banner: its plates' top edge and height.
inline constexpr float kHeaderTop = kTopBanner + 12, kHeaderHeight = 76;

struct Build {
    MenuContent content;
    Menu* menu = nullptr;
    EconomyManager* econ = nullptr;
    DailyBonus* bonus = nullptr;
    engine::GameObject* canvas = nullptr;  // the menu canvas (Menu::thisCanvas)
    EconomyUI& ui() const { return econ->economyUI; }
};

// The forest backdrop the menu makes at every start: terrain, trees, rocks, sun, sky and camera.
engine::Template ForestEnvironment();
// The armory's bow and arrow models with their own camera, shown while the armory is.
void BuildWeaponShowcase(Build& b);

void BuildHeader(Build& b);
void BuildMainMenu(Build& b);      // main menu, mode selection, duel entry
void BuildSettings(Build& b);      // the settings screen the header's gear opens
void BuildLevelSelection(Build& b);
void BuildArmory(Build& b);
void BuildDialogs(Build& b);       // loading, power, no video, required weapon, daily bonus, exit
void BuildEffects(Build& b);       // feedback messages, added-currency effects, the second canvas

// Animation clips of the effects (their length is how long an effect stays up).
std::shared_ptr<engine::AnimationClip> PopClip(std::string name, float length);
std::shared_ptr<engine::AnimationClip> FadeClip(std::string name, float length);

}  // namespace quiver::menu_scene
