#pragma once
// Every value the game keeps between runs: the stored key texts, their typed accessors and defaults,
// and the experience table. Nothing is cached: every accessor is one read or one write of the store,
// so a value written by one scene is seen by the next at once.
//
// Composite keys are the key text followed directly by the decimal numbers: "LEVEL_CARD_STARS_EARNED_"
// and level 12 give LEVEL_CARD_STARS_EARNED_12; a card and an objective number are run together
// (card 12, objective 0: LEVEL_CARD_OBJECTIVE_NUMBER_AMOUNT_120); weapon keys put "_" between the
// type and the number (bow 3: WEAPON_LOCK_STATUS_0_3).
//
// Key texts must never change, not even a typo ("SHOW_RATE_DAIALOG_"): saved progress is read back
// only under exactly these texts.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/engine/datetime.h"

namespace quiver {

class Constants {
public:
    Constants() = delete;

    // The stored single-player mode (0 bow levels, 1 gun levels) under the key "Mode". The game reads
    // and writes it like a field: `if (Constants::Mode == 1)`, `Constants::Mode = 0;`. It is a
    // stateless stand-in for the stored value, not a copy of it: every read and every assignment goes
    // to the store.
    struct ModeField {
        static constexpr std::string_view key = "Mode";
        operator int() const;  // the stored mode, 0 when none is stored
        ModeField& operator=(int value);
        ModeField& operator=(const ModeField& other) { return *this = static_cast<int>(other); }
    };
    static inline ModeField Mode{};

    // Key texts.
    static constexpr std::string_view APPLICATION_VERSION = "APPLICATION_VERSION_";
    static constexpr std::string_view CURRENT_COINS = "CURRENT_COINS";
    static constexpr std::string_view CURRENT_GOLD = "CURRENT_GOLD";
    static constexpr std::string_view BOW_NUMBER = "BOW_NUMBER_";
    static constexpr std::string_view ARROW_NUMBER = "ARROW_NUMBER_";
    static constexpr std::string_view USER_LEVEL = "USER_LEVEL_";
    static constexpr std::string_view USER_LEVEL_PROGRESS = "USER_LEVEL_PROGRESS_";
    static constexpr std::string_view UNLOCKED_CHAPTERS = "UNLOCKED_CHAPTERS_";
    static constexpr std::string_view NEXT_CHAPTER = "NEXT_CHAPTER_";
    static constexpr std::string_view TOTAL_CHAPTERS = "TOTAL_CHAPTERS_";
    static constexpr std::string_view UNLOCKED_LEVELS = "UNLOCKED_LEVELS_";
    static constexpr std::string_view UNLOCKED_LEVELS1 = "UNLOCKED_LEVELS_1";
    static constexpr std::string_view TOTAL_LEVELS = "TOTAL_LEVELS_";
    static constexpr std::string_view LEVEL_CARD_STARS_EARNED = "LEVEL_CARD_STARS_EARNED_";
    static constexpr std::string_view LEVEL_CARD_STARS_EARNED2 = "LEVEL_CARD_STARS_EARNED2_";
    static constexpr std::string_view CHAPTER_EARNED_STARS = "CHAPTER_EARNED_STARS_";
    static constexpr std::string_view CHAPTER_REQUIRED_STARS = "CHAPTER_REQUIRED_STARS_";
    static constexpr std::string_view CHAPTER_READY_TO_UNLOCK = "CHAPTER_READY_TO_UNLOCK_";
    static constexpr std::string_view CHAPTER_TIMER_START = "CHAPTER_TIMER_STARTER";
    static constexpr std::string_view LEVEL_CARD_LEVEL_STATUS = "LEVEL_CARD_LEVEL_STATUS_";
    static constexpr std::string_view SAVED_TIME = "SAVED_TIME";
    static constexpr std::string_view SAVED_READY_TO_UNLOCK_TIME = "SAVED_READY_TO_UNLOCK_TIME_";
    static constexpr std::string_view USER_POWER = "USER_POWER_";
    static constexpr std::string_view MAX_USER_POWER = "MAX_USER_POWER_";
    static constexpr std::string_view USER_POWER_SAVED_SECONDS = "USER_POWER_SAVED_SECONDS_";
    static constexpr std::string_view LEVEL_OBJECTIVE_MAIN = "LEVEL_OBJECTIVE_MAIN_";
    static constexpr std::string_view LEVEL_CARD_OBJECTIVE_NUMBER_STATUS = "LEVEL_CARD_OBJECTIVE_NUMBER_STATUS_";
    static constexpr std::string_view LEVEL_CARD_OBJECTIVE_NUMBER_STATUS2 = "LEVEL_CARD_OBJECTIVE_NUMBER_STATUS2_";
    static constexpr std::string_view LEVEL_CARD_OBJECTIVE_NUMBER_AMOUNT = "LEVEL_CARD_OBJECTIVE_NUMBER_AMOUNT_";
    static constexpr std::string_view LEVEL_CARD_OBJECTIVE_NUMBER_TYPE = "LEVEL_CARD_OBJECTIVE_NUMBER_TYPE_";
    static constexpr std::string_view LEVEL_CARD_USER_LEVEL = "LEVEL_CARD_USER_LEVEL_";
    static constexpr std::string_view LEVEL_CARD_REWARD_COINS = "LEVEL_CARD_REWARD_COINS_";
    static constexpr std::string_view LEVEL_CARD_REWARD_GOLD = "LEVEL_CARD_REWARD_GOLD_";
    static constexpr std::string_view WEAPON_LOCK_STATUS = "WEAPON_LOCK_STATUS_";
    static constexpr std::string_view WEAPON_NEXT_UPGRADE_INDEX = "WEAPON_NEXT_UPGRADE_INDEX_";
    static constexpr std::string_view GO_TO_POWER_DIALOG = "GO_TO_POWER_DIALOG";
    static constexpr std::string_view CURRENT_WEAPON = "CURRENT_WEAPON_";
    static constexpr std::string_view DAILY_BONUS_DONT_SHOW_AGAIN = "DAILY_BONUS_DONT_SHOW_AGAIN";
    static constexpr std::string_view DAILY_BONUS_NUMBER = "DAILY_BONUS_NUMBER_";
    static constexpr std::string_view DAILY_BONUS_LAST_TIME = "DAILY_BONUS_LAST_TIME_";
    static constexpr std::string_view SOUND_STATUS = "SOUND_STATUS_";
    static constexpr std::string_view MUSIC_STATUS = "MUSIC_STATUS_";
    static constexpr std::string_view CURRENT_LEVEL_SELECTED = "CURRENT_LEVEL_SELECTED_";
    static constexpr std::string_view SHOW_RATE_DIALOG = "SHOW_RATE_DAIALOG_";
    static constexpr std::string_view GO_TO_NEXT_LEVEL = "GO_TO_NEXT_LEVEL_";

    // Keys the game uses literally, without accessors.
    static constexpr std::string_view COMING_FROM_OTHER_SCENE = "Coming_From_OtherScene";  // 1 when a level scene starts
    static constexpr std::string_view CONSENT_ACCEPTED = "ConsentAccepted";  // the consent dialog was answered
    static constexpr std::string_view CONSENT_PERSONALIZED = "ConsentPersonalized";  // 1 yes, 0 no to personalised ads
    static constexpr std::string_view PLAYER_NAME = "PLAYER_NAME";           // the duel player's name (text)
    // 1 while a duel entry fee taken from the stored cash waits for its match: a game stopped
    // meanwhile gives it back at its next menu start.
    static constexpr std::string_view DUEL_FEE_HELD = "DUEL_FEE_HELD";

    // Experience points needed to leave user levels 1 to 19; entry k-1 belongs to level k.
    static constexpr std::array<int, 19> USER_POINTS_PER_LEVEL_ARRAY = {
        70, 125, 175, 225, 300, 350, 400, 450, 500, 550, 600, 650, 700, 750, 800, 850, 900, 950, 1000};
    // The points needed to leave `userLevel`. Levels above 19 keep needing the last entry (1000);
    // levels below 1 count as level 1.
    static int UserPointsForLevel(int userLevel);

    // `balance` + `amount`, held within the 32-bit range of the stored integers: every addition to a
    // stored currency or counter goes through it, so a balance at the limit stays there rather
    // than wrapping round to a negative one.
    static int SaturatingAdd(int balance, int amount);

    // Accessors. Getters return the stored value or the default; setters overwrite.
    static std::string GetApplicationVersion();  // "1.0" when none is stored
    static void SetApplicationVersion(std::string_view value);
    static int GetCoins();  // 5000 on a fresh install
    static void SetCoins(int coins);
    static int GetGold();
    static void SetGold(int gold);
    static int GetBow(int id);  // bow 0 counts as bought before anything is stored
    static void SetBow(int id, int value);
    static int GetArrow(int id);  // arrow type 0 counts as bought before anything is stored
    static void SetArrow(int id, int value);
    static int GetUserLevel();  // from 1
    static void SetUserLevel(int value);
    static int GetUserLevelProgress();
    static void SetUserLevelProgress(int value);
    static int GetUnlockedChapters();  // 1
    static void SetUnlockedChapters(int value);
    static int GetNextChapter();
    static void SetNextChapter(int value);
    static int GetTotalChapters();
    static void SetTotalChapters(int value);
    static int GetUnlockedLevels();  // mode 0; 1
    static void SetUnlockedLevels(int value);
    static int GetUnlockedLevels1();  // mode 1; 1
    static void SetUnlockedLevels1(int value);
    static int GetTotalLevels();
    static void SetTotalLevels(int value);
    static int GetLevelCardEarnedStars(int id);  // mode 0
    static void SetLevelCardEarnedStars(int id, int value);
    static int GetLevelCardEarnedStars2(int id);  // mode 1
    static void SetLevelCardEarnedStars2(int id, int value);
    static int GetChapterEarnedStars(int chapterIndex);
    static void SetChapterEarnedStars(int chapterIndex, int value);
    static int GetChapterRequiredStars(int chapterIndex);
    static void SetChapterRequiredStars(int chapterIndex, int value);
    static int GetChapterReadyToUnlock(int chapterNumber);  // chapter 0 counts as ready
    static void SetChapterReadyToUnlock(int chapterNumber, int value);
    static int GetChapterTimerStart();
    static void SetChapterTimerStart(int value);
    static int GetLevelCardLevelStatus(int id);
    static void SetLevelCardLevelStatus(int id, int value);
    static int GetUserPower();  // 8
    static void SetUserPower(int value);
    static int GetMaxUserPower();  // 8
    static void SetMaxUserPower(int value);
    static int GetUserPowerSeconds();
    static void SetUserPowerSeconds(int value);
    static std::string GetLevelObjectiveMain(int levelNumber);  // empty for a level never prepared
    static void SetLevelObjectiveMain(int levelNumber, std::string_view objective);
    static int GetLevelObjectiveNumberStatus(int levelCardID, int objectiveNumber);  // mode 0
    static void SetLevelCardObjectiveNumberStatus(int levelCardID, int objectiveNumber, int value);
    static int GetLevelObjectiveNumberStatus2(int levelCardID, int objectiveNumber);  // mode 1
    static void SetLevelCardObjectiveNumberStatus2(int levelCardID, int objectiveNumber, int value);
    static int GetLevelObjectiveNumberAmount(int levelCardID, int objectiveNumber);
    static void SetLevelCardObjectiveNumberAmount(int levelCardID, int objectiveNumber, int value);
    static int GetLevelObjectiveNumberType(int levelCardID, int objectiveNumber);
    static void SetLevelObjectiveNumberType(int levelCardID, int objectiveNumber, int value);
    static int GetLevelCardUserLevel(int levelCardID);
    static void SetLevelCardUserLevel(int levelCardID, int value);
    static int GetLevelCardRewardCash(int levelCardID);
    static void SetLevelCardRewardCash(int levelCardID, int value);
    static int GetLevelCardRewardGold(int levelCardID);
    static void SetLevelCardRewardGold(int levelCardID, int value);
    static int GetWeaponLockStatus(int weaponType, int weaponNumber);  // weapon number 0 counts as unlocked
    static void SetWeaponLockStatus(int weaponType, int weaponNumber, int value);
    static int GetWeaponNextUpgrade(int weaponType, int weaponNumber);
    static void SetWeaponNextUpgrade(int weaponType, int weaponNumber, int value);
    static int GetGoToPowerDialog();
    static void SetGoToPowerDialog(int value);
    static int GetCurrentWeapon();
    static void SetCurrentWeapon(int value);
    static int GetDailyBonusDontShowAgain();  // 1
    static void SetDailyBonusDontShowAgain(int value);
    static int GetDailyBonusNumber();
    static void SetDailyBonusNumber(int value);
    static int GetSoundStatus();  // 1
    static void SetSoundStatus(int value);
    static int GetMusicStatus();  // 1
    static void SetMusicStatus(int value);
    static int GetCurrentLevelSelected();
    static void SetCurrentLevelSelected(int value);
    static int GetShowRateDialog();  // 1
    static void SetShowRateDialog(int value);
    static int GetGoToNextLevel();
    static void SetGoToNextLevel(int value);

    // Date-times. A reading is stored as the decimal text of its date code (DateTime::ToBinary) in
    // local form, so it denotes the same instant wherever and whenever it is read back; reading gives
    // local time in the time zone then in force. Getters give nothing when the key is absent, or
    // when its text is not a date code (that case is logged): callers treat both as "not stored".
    static std::optional<engine::DateTime> GetTime();
    static void SetTime(engine::DateTime timeToSet);
    static std::optional<engine::DateTime> GetSavedReadyToUnlockTime();
    static void SetSavedReadyToUnlockTime(engine::DateTime timeToSet);
    static std::optional<engine::DateTime> GetDailyBonusLastTime();
    static void SetDailyBonusLastTime(engine::DateTime value);

    // The date helpers behind those accessors, for any key.
    static std::optional<engine::DateTime> GetDate(std::string_view key);
    static void SetDate(std::string_view key, engine::DateTime value);
};

}  // namespace quiver
