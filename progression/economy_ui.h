#pragma once
// The widgets the economy manager, the menu and the timekeeper write to, wired by the menu scene's
// builder. Every member may be left empty; the code that uses one skips it then.
#include <memory>
#include <vector>

#include "platform/engine.h"

namespace quiver {

using SpriteRef = std::shared_ptr<const engine::Sprite>;

// The experience shown in the header, as last read from the store.
struct PlayerData {
    int userLevel = 1;
    int userLevelProgress = 0;
};

struct EconomyUI {
    // Level selection: the side bar of the selected card.
    engine::Text* levelLabelText = nullptr;
    engine::Text* levelObjectiveDescriptionText = nullptr;
    engine::Text* oneStarLevelObjectiveText = nullptr;
    engine::Text* twoStarLevelObjectiveText = nullptr;
    engine::Text* threeStarLevelObjectiveText = nullptr;
    engine::Text* levelCashRewardsText = nullptr;
    engine::Text* levelGoldRewardsText = nullptr;
    engine::Text* userLevelRewardsText = nullptr;
    engine::Image* oneStarLevelObjectiveImage = nullptr;
    engine::Image* twoStarLevelObjectiveImage = nullptr;
    engine::Image* threeStarLevelObjectiveImage = nullptr;
    engine::Button* levelSelectionPlayButton = nullptr;
    engine::RectTransform* levelSelectionSideBar = nullptr;
    SpriteRef levelCardEmptyStarSprite, levelCardFilledStarSprite;
    SpriteRef levelObjectiveEmptyStarSprite, levelObjectiveFilledStarSprite;
    SpriteRef threeStarCompletedLevelStatusSprite, lessThanThreeStarCompletedLevelStatusSprite;
    engine::Color levelObjectiveCompletedColor{1, 0.85f, 0.25f, 1};
    engine::Color levelObjectiveIncompleteColor = engine::Color::white();
    // Level selection: the chapter pages.
    engine::Text* chapterTitleText = nullptr;
    engine::Text* chapterEarnedStarsText = nullptr;
    engine::GameObject* NextChapterButton = nullptr;  // shares its parent with the previous button
    engine::GameObject* PreviousChapterButton = nullptr;
    std::vector<engine::Text*> chapterTimerText;  // one per chapter index

    // Armory, bow tab.
    engine::Image* bowAttackFiller = nullptr;
    engine::Image* bowSpeedFiller = nullptr;
    engine::Image* bowStabilityFiller = nullptr;
    engine::Image* bowConvergentFiller = nullptr;
    engine::Image* bowPowerFiller = nullptr;
    engine::Image* bowAttackUpgradeFiller = nullptr;
    engine::Image* bowSpeedUpgradeFiller = nullptr;
    engine::Image* bowStabilityUpgradeFiller = nullptr;
    engine::Image* bowConvergentUpgradeFiller = nullptr;
    engine::Image* bowLockImage = nullptr;
    engine::Text* bowUnlockPriceText = nullptr;  // its parent is the buy button
    engine::Text* bowUpgradeText = nullptr;      // its parent is the upgrade button
    engine::Text* bowNameText = nullptr;
    engine::Text* bowStatusText = nullptr;
    engine::GameObject* equipButton = nullptr;
    engine::GameObject* NextBowButton = nullptr;
    engine::GameObject* PreviousBowButton = nullptr;
    engine::GameObject* bowButtons = nullptr;
    // Armory, arrow tab.
    engine::Image* arrowAttackFiller = nullptr;
    engine::Image* arrowCriticalFiller = nullptr;
    engine::Image* arrowAttackUpgradeFiller = nullptr;
    engine::Image* arrowCriticalUpgradeFiller = nullptr;
    engine::Text* arrowUnlockPriceText = nullptr;
    engine::Text* arrowUpgradeText = nullptr;
    engine::Text* arrowNameText = nullptr;
    engine::Text* arrowDescriptionHeadingText = nullptr;
    engine::Text* arrowDescriptionText = nullptr;
    engine::Text* arrowStatusText = nullptr;
    engine::GameObject* arrowButtons = nullptr;
    // Armory tabs.
    engine::GameObject* bowEconomyUI = nullptr;
    engine::GameObject* arrowEconomyUI = nullptr;
    engine::Image* weaponBowImage = nullptr;
    engine::Image* weaponArrowImage = nullptr;
    SpriteRef weaponBowOnSprite, weaponBowOffSprite, weaponArrowOnSprite, weaponArrowOffSprite;
    engine::GameObject* weaponShineEffect = nullptr;
    engine::RectTransform* upgradeSideBar = nullptr;

    // Header counters.
    engine::Text* CashText = nullptr;
    engine::Text* GoldCoinsText = nullptr;
    engine::Text* userLevelText = nullptr;
    engine::Image* userLevelProgress = nullptr;  // fill
    engine::Image* userPowerFiller = nullptr;    // fill
    engine::Text* userPowerBatteryText = nullptr;
    engine::Text* powerTimerText = nullptr;
    engine::Text* cashToAddText = nullptr;
    engine::Text* goldCoinsToAddText = nullptr;

    // Menu dialogs and messages.
    engine::Text* feedbackActionText = nullptr;
    engine::Text* feedbackActionTextOtherCanvas = nullptr;
    engine::GameObject* requiredWeaponDialog = nullptr;
    engine::Text* requiredWeaponHeadingText = nullptr;
    engine::Text* requiredWeaponText = nullptr;
    engine::Button* pvpConnectButton = nullptr;
};

}  // namespace quiver
