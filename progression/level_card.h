#pragma once
// The level selection's records: one LevelCard per level of a mode and one Chapter per page of six
// cards. Data fields come from content/level_cards_mode*.json and content/chapters_mode*.json;
// state fields are filled from the store by the economy manager at every refresh. Cards and
// chapters are shared: the working list and its mode's list hold the same records.
#include <memory>
#include <string>
#include <vector>

#include "platform/engine.h"
#include "progression/objective_wording.h"

namespace quiver {

struct LevelCard {
    // Loaded from the store.
    bool levelStatus = false;  // LEVEL_CARD_LEVEL_STATUS_ is 1
    int starsEarned = 0;       // best stars of the current mode, 0..3
    bool oneStarLevelObjectiveStatus = false;
    bool twoStarLevelObjectiveStatus = false;
    bool threeStarLevelObjectiveStatus = false;
    // Built: "1-1 MISSION 1".
    std::string levelLabel;
    // Found in the card's object (children: 0 status image, 1 star holder, 2 highlight, 3 lock).
    engine::Transform* LevelCardObject = nullptr;
    engine::Image* levelStatusImage = nullptr;
    engine::Image* firstStarImage = nullptr;
    engine::Image* secondStarImage = nullptr;
    engine::Image* thirdStarImage = nullptr;

    // Content.
    int requiredWeaponNumber = 0;  // lowest bow number that should be equipped
    std::string levelMainObjective;
    ObjectiveCategory oneStarObjective = ObjectiveCategory::MissionClear;
    ObjectiveCategory twoStarObjective = ObjectiveCategory::MissionClear;
    ObjectiveCategory threeStarObjective = ObjectiveCategory::MissionClear;
    int oneStarObjectiveAmount = 0;
    int twoStarObjectiveAmount = 0;
    int threeStarObjectiveAmount = 0;
    int cashReward = 0;
    int goldReward = 0;
    int userLevelReward = 0;  // experience points
};

struct Chapter {
    bool chapterUnlocked = false;  // chapter 0: computed from its stars; others: content
    int starsEarned = 0;           // computed: sum over its six cards
    bool isComingSoon = false;     // a placeholder page without levels
    int starsRequired = 0;         // stars the previous chapter must hold
    engine::GameObject* chapterObject = nullptr;         // the page; child 0 holds the card objects
    engine::GameObject* chapterLockedUIObject = nullptr;  // the locked panel; child 0 carries a text
};

using LevelCardList = std::vector<std::shared_ptr<LevelCard>>;
using ChapterList = std::vector<std::shared_ptr<Chapter>>;

// The label of level index i: chapter "-" position " MISSION " number, e.g. "3-4 MISSION 16".
std::string LevelLabel(int i);

}  // namespace quiver
