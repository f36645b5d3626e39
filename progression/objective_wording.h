#pragma once
// The star objective categories of a level and how they are worded for the player. The level's
// objective dialogs and the menu's level side bar show the same sentences.
#include <string>

namespace quiver {

// Stored by number (LEVEL_CARD_OBJECTIVE_NUMBER_TYPE_).
enum class ObjectiveCategory { MissionClear = 0, Accuracy = 1, Headshot = 2, Time = 3, PlayerHP = 4 };

// Upper-cased sentence for a star objective: (80, Accuracy) gives "HIT ACCURACY ABOVE 80%",
// (3, Headshot) "3 HEADSHOTS". A category number outside the list gives the empty text.
std::string ObjectiveWording(int amount, int category);
inline std::string ObjectiveWording(int amount, ObjectiveCategory category) {
    return ObjectiveWording(amount, static_cast<int>(category));
}

}  // namespace quiver
