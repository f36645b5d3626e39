#pragma once
// What the golden save (golden/progress-format-1.db) holds: every key text of the game, composite
// keys with their numbers, and the three dates, each with a value no default has. The file was
// written by format 1 of the store through the game's accessors; it must load unchanged in every
// later version of the game.
#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include "platform/engine/datetime.h"

namespace quiver::testing {

struct GoldenValue {
    const char* key;
    std::variant<int32_t, std::string> value;
};

inline const std::vector<GoldenValue>& GoldenValues() {
    static const std::vector<GoldenValue> values = {
        {"Mode", 1},
        {"APPLICATION_VERSION_", std::string("1.3")},
        {"CURRENT_COINS", 2147483000},
        {"CURRENT_GOLD", 41},
        {"BOW_NUMBER_0", 1},
        {"BOW_NUMBER_3", 1},
        {"ARROW_NUMBER_0", 1},
        {"ARROW_NUMBER_2", 1},
        {"USER_LEVEL_", 7},
        {"USER_LEVEL_PROGRESS_", 123},
        {"UNLOCKED_CHAPTERS_", 2},
        {"NEXT_CHAPTER_", 1},
        {"TOTAL_CHAPTERS_", 1},
        {"UNLOCKED_LEVELS_", 8},
        {"UNLOCKED_LEVELS_1", 3},
        {"TOTAL_LEVELS_", 12},
        {"LEVEL_CARD_STARS_EARNED_0", 3},
        {"LEVEL_CARD_STARS_EARNED_11", 2},
        {"LEVEL_CARD_STARS_EARNED2_2", 1},
        {"CHAPTER_EARNED_STARS_0", 17},
        {"CHAPTER_REQUIRED_STARS_1", 10},
        {"CHAPTER_READY_TO_UNLOCK_0", 1},
        {"CHAPTER_READY_TO_UNLOCK_1", 1},
        {"CHAPTER_TIMER_STARTER", 1},
        {"LEVEL_CARD_LEVEL_STATUS_4", 1},
        {"USER_POWER_", 5},
        {"MAX_USER_POWER_", 8},
        {"USER_POWER_SAVED_SECONDS_", 47},
        {"LEVEL_OBJECTIVE_MAIN_11", std::string("Kill all the bandits before they reach the gate")},
        {"LEVEL_CARD_OBJECTIVE_NUMBER_STATUS_12", 1},
        {"LEVEL_CARD_OBJECTIVE_NUMBER_STATUS_120", 0},
        {"LEVEL_CARD_OBJECTIVE_NUMBER_STATUS2_21", 1},
        {"LEVEL_CARD_OBJECTIVE_NUMBER_AMOUNT_112", 60},
        {"LEVEL_CARD_OBJECTIVE_NUMBER_TYPE_112", 3},
        {"LEVEL_CARD_USER_LEVEL_11", 40},
        {"LEVEL_CARD_REWARD_COINS_11", 1500},
        {"LEVEL_CARD_REWARD_GOLD_11", 4},
        {"WEAPON_LOCK_STATUS_0_3", 1},
        {"WEAPON_LOCK_STATUS_1_2", 1},
        {"WEAPON_NEXT_UPGRADE_INDEX_0_3", 2},
        {"GO_TO_POWER_DIALOG", 1},
        {"CURRENT_WEAPON_", 3},
        {"DAILY_BONUS_DONT_SHOW_AGAIN", 0},
        {"DAILY_BONUS_NUMBER_", 4},
        {"SOUND_STATUS_", 0},
        {"MUSIC_STATUS_", 0},
        {"CURRENT_LEVEL_SELECTED_", 11},
        {"SHOW_RATE_DAIALOG_", 0},
        {"GO_TO_NEXT_LEVEL_", 1},
        {"Coming_From_OtherScene", 1},
        {"ConsentAccepted", 1},
        {"PLAYER_NAME", std::string("Robin of Löxley 🏹")},
    };
    return values;
}

// The instants of the three stored dates (UTC), written while the local offset was +01:00.
inline const engine::DateTime GoldenSavedTime = engine::DateTime::FromCivil(2026, 12, 23, 1, 52, 36);
inline const engine::DateTime GoldenUnlockTime = engine::DateTime::FromCivil(2026, 12, 22, 23, 0, 5);
inline const engine::DateTime GoldenBonusTime = engine::DateTime::FromCivil(2026, 12, 21, 8, 30, 0);
constexpr int GoldenUtcOffsetSeconds = 3600;

}  // namespace quiver::testing
