/*
 * Maps each accessor here onto one PlayerPrefs entry. A single value goes straight to Read or
 * Write under its fixed key text; a value kept per level, chapter or weapon first gets its numbers
 * appended in a temporary Key. A getter and its setter share nothing but that key, so both must
 * build it the same way. Defaults live in the getters, and setters store the number exactly as
 * given, so range limits are up to the caller. UserPointsForLevel and SaturatingAdd are pure
 * arithmetic and never touch the store.
 */
#include "store/constants.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <limits>

#include "platform/engine/store.h"

namespace quiver {
using engine::PlayerPrefs;

namespace {

// A composite key put together on the stack, so an accessor call allocates nothing.
class Key {
public:
    // Explicit, so a plain text is not turned into a Key by accident. The initialiser of size_ has
    // already run when Append starts writing at offset 0.
    explicit Key(std::string_view text) { Append(text); }
    // Delegating first puts the text in place, so the number lands directly behind it:
    // "BOW_NUMBER_" and 3 give BOW_NUMBER_3.
    Key(std::string_view text, int number) : Key(text) { Append(number); }
    // A level card and an objective number run together: card 12, objective 0 -> "...120".
    Key(std::string_view text, int levelCardID, int objectiveNumber) : Key(text, levelCardID) { Append(objectiveNumber); }
    // A named function because the constructor taking a text and two numbers already means the
    // run-together form. The "_" keeps pairs distinct: type 1, number 12 gives 1_12 and type 11,
    // number 2 gives 11_2, where both would otherwise read 112.
    static Key Weapon(std::string_view text, int weaponType, int weaponNumber) {
        Key key(text, weaponType);
        key.Append("_");
        key.Append(weaponNumber);
        return key;
    }
    // The view points into this object's own buffer and has no terminating zero. A temporary Key
    // lives until the end of the full expression, so it can be passed directly to a store call,
    // but the view must not be kept beyond that.
    operator std::string_view() const { return {text_, size_}; }

private:
    void Append(std::string_view part) {
        // Copies no more than the space left. A longer text would be cut silently, and two keys
        // cut at the same place could become equal, so the buffer has to stay larger than the
        // longest key.
        const size_t n = std::min(part.size(), sizeof text_ - size_);
        std::memcpy(text_ + size_, part.data(), n);
        size_ += n;
    }
    void Append(int number) {  // decimal, "-" for negatives, no leading zeros
        // to_chars writes in place without a terminator and returns the position after the last
        // character; the new length is taken from there. With 11 characters present, appending 12
        // ends at offset 13.
        const auto result = std::to_chars(text_ + size_, text_ + sizeof text_, number);
        size_ = static_cast<size_t>(result.ptr - text_);
    }

    // A 32-bit number takes at most 11 characters with its sign, so the worst case is 36 + 3 * 11
    // = 69 of 96. Redo this sum when adding a longer key text or another number. Bytes from size_
    // onward are uninitialised.
    char text_[96];  // the longest key text (36) and three numbers fit with room to spare
    size_t size_ = 0;
};

int Read(std::string_view key, int defaultValue) { return PlayerPrefs::GetInt(key, defaultValue); }
void Write(std::string_view key, int value) { PlayerPrefs::SetInt(key, value); }

}  // namespace

Constants::ModeField::operator int() const { return Read(key, 0); }
// Assignment from another ModeField also ends here, after that one has been read as an int. The
// result is the field itself, so using it as a number reads the store again.
Constants::ModeField& Constants::ModeField::operator=(int value) {
    Write(key, value);
    return *this;
}

int Constants::UserPointsForLevel(int userLevel) {
    // Clamping comes before the subtraction so the index stays within 0 to 18: level 0 becomes 1
    // and gives 70, level 5 gives entry 4 (300), level 25 becomes 19 and gives 1000.
    const int level = std::clamp(userLevel, 1, static_cast<int>(USER_POINTS_PER_LEVEL_ARRAY.size()));
    return USER_POINTS_PER_LEVEL_ARRAY[static_cast<size_t>(level - 1)];
}

std::string Constants::GetApplicationVersion() { return PlayerPrefs::GetString(APPLICATION_VERSION, "1.0"); }
void Constants::SetApplicationVersion(std::string_view value) { PlayerPrefs::SetString(APPLICATION_VERSION, value); }

int Constants::GetCoins() { return Read(CURRENT_COINS, 5000); }
// Widening one operand first makes the whole addition 64-bit, so it cannot overflow before the
// clamp: 2147483000 + 1000 gives 2147483647. A negative amount is held only at the 32-bit minimum,
// not at zero: 100 and -300 give -200.
int Constants::SaturatingAdd(int balance, int amount) {
    const int64_t sum = int64_t{balance} + amount;
    return static_cast<int>(std::clamp<int64_t>(sum, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

void Constants::SetCoins(int coins) { Write(CURRENT_COINS, coins); }
int Constants::GetGold() { return Read(CURRENT_GOLD, 0); }
void Constants::SetGold(int gold) { Write(CURRENT_GOLD, gold); }

// The default depends on the id, so bow 0 is owned without anything being written at first start.
// A stored value takes precedence, even a stored 0 for bow 0.
int Constants::GetBow(int id) { return Read(Key(BOW_NUMBER, id), id == 0 ? 1 : 0); }
void Constants::SetBow(int id, int value) { Write(Key(BOW_NUMBER, id), value); }
int Constants::GetArrow(int id) { return Read(Key(ARROW_NUMBER, id), id == 0 ? 1 : 0); }
void Constants::SetArrow(int id, int value) { Write(Key(ARROW_NUMBER, id), value); }

int Constants::GetUserLevel() { return Read(USER_LEVEL, 1); }
void Constants::SetUserLevel(int value) { Write(USER_LEVEL, value); }
int Constants::GetUserLevelProgress() { return Read(USER_LEVEL_PROGRESS, 0); }
void Constants::SetUserLevelProgress(int value) { Write(USER_LEVEL_PROGRESS, value); }

int Constants::GetUnlockedChapters() { return Read(UNLOCKED_CHAPTERS, 1); }
void Constants::SetUnlockedChapters(int value) { Write(UNLOCKED_CHAPTERS, value); }
int Constants::GetNextChapter() { return Read(NEXT_CHAPTER, 0); }
void Constants::SetNextChapter(int value) { Write(NEXT_CHAPTER, value); }
int Constants::GetTotalChapters() { return Read(TOTAL_CHAPTERS, 0); }
void Constants::SetTotalChapters(int value) { Write(TOTAL_CHAPTERS, value); }

int Constants::GetUnlockedLevels() { return Read(UNLOCKED_LEVELS, 1); }
void Constants::SetUnlockedLevels(int value) { Write(UNLOCKED_LEVELS, value); }
// This fixed text, UNLOCKED_LEVELS_1, is also what Key(UNLOCKED_LEVELS, 1) would produce. Building
// numbered keys from UNLOCKED_LEVELS would therefore overwrite the mode 1 counter.
int Constants::GetUnlockedLevels1() { return Read(UNLOCKED_LEVELS1, 1); }
void Constants::SetUnlockedLevels1(int value) { Write(UNLOCKED_LEVELS1, value); }
int Constants::GetTotalLevels() { return Read(TOTAL_LEVELS, 0); }
void Constants::SetTotalLevels(int value) { Write(TOTAL_LEVELS, value); }

int Constants::GetLevelCardEarnedStars(int id) { return Read(Key(LEVEL_CARD_STARS_EARNED, id), 0); }
void Constants::SetLevelCardEarnedStars(int id, int value) { Write(Key(LEVEL_CARD_STARS_EARNED, id), value); }
// The 2 stands before the underscore in the key text, so card 12 is stored under EARNED2_12 here
// and EARNED_12 in mode 0, and the two modes never share an entry.
int Constants::GetLevelCardEarnedStars2(int id) { return Read(Key(LEVEL_CARD_STARS_EARNED2, id), 0); }
void Constants::SetLevelCardEarnedStars2(int id, int value) { Write(Key(LEVEL_CARD_STARS_EARNED2, id), value); }

int Constants::GetChapterEarnedStars(int chapterIndex) { return Read(Key(CHAPTER_EARNED_STARS, chapterIndex), 0); }
void Constants::SetChapterEarnedStars(int chapterIndex, int value) {
    Write(Key(CHAPTER_EARNED_STARS, chapterIndex), value);
}
int Constants::GetChapterRequiredStars(int chapterIndex) {
    return Read(Key(CHAPTER_REQUIRED_STARS, chapterIndex), 0);
}
void Constants::SetChapterRequiredStars(int chapterIndex, int value) {
    Write(Key(CHAPTER_REQUIRED_STARS, chapterIndex), value);
}
// Only chapter 0 defaults to 1; later chapters read 0 until something is stored for them.
int Constants::GetChapterReadyToUnlock(int chapterNumber) {
    return Read(Key(CHAPTER_READY_TO_UNLOCK, chapterNumber), chapterNumber == 0 ? 1 : 0);
}
void Constants::SetChapterReadyToUnlock(int chapterNumber, int value) {
    Write(Key(CHAPTER_READY_TO_UNLOCK, chapterNumber), value);
}
int Constants::GetChapterTimerStart() { return Read(CHAPTER_TIMER_START, 0); }
void Constants::SetChapterTimerStart(int value) { Write(CHAPTER_TIMER_START, value); }

int Constants::GetLevelCardLevelStatus(int id) { return Read(Key(LEVEL_CARD_LEVEL_STATUS, id), 0); }
void Constants::SetLevelCardLevelStatus(int id, int value) { Write(Key(LEVEL_CARD_LEVEL_STATUS, id), value); }

// Power and its maximum are separate entries that both default to 8, so a new player starts full.
// Neither setter looks at the other value, so a caller must keep power within the maximum itself.
int Constants::GetUserPower() { return Read(USER_POWER, 8); }
void Constants::SetUserPower(int value) { Write(USER_POWER, value); }
int Constants::GetMaxUserPower() { return Read(MAX_USER_POWER, 8); }
void Constants::SetMaxUserPower(int value) { Write(MAX_USER_POWER, value); }
int Constants::GetUserPowerSeconds() { return Read(USER_POWER_SAVED_SECONDS, 0); }
void Constants::SetUserPowerSeconds(int value) { Write(USER_POWER_SAVED_SECONDS, value); }

std::string Constants::GetLevelObjectiveMain(int levelNumber) {
    return PlayerPrefs::GetString(Key(LEVEL_OBJECTIVE_MAIN, levelNumber));
}
void Constants::SetLevelObjectiveMain(int levelNumber, std::string_view objective) {
    PlayerPrefs::SetString(Key(LEVEL_OBJECTIVE_MAIN, levelNumber), objective);
}

// Card and objective run together, so objective numbers must stay single digits for keys to be
// unique: card 1 with objective 20 would give 120, the same as card 12 with objective 0.
int Constants::GetLevelObjectiveNumberStatus(int levelCardID, int objectiveNumber) {
    return Read(Key(LEVEL_CARD_OBJECTIVE_NUMBER_STATUS, levelCardID, objectiveNumber), 0);
}
void Constants::SetLevelCardObjectiveNumberStatus(int levelCardID, int objectiveNumber, int value) {
    Write(Key(LEVEL_CARD_OBJECTIVE_NUMBER_STATUS, levelCardID, objectiveNumber), value);
}
int Constants::GetLevelObjectiveNumberStatus2(int levelCardID, int objectiveNumber) {
    return Read(Key(LEVEL_CARD_OBJECTIVE_NUMBER_STATUS2, levelCardID, objectiveNumber), 0);
}
void Constants::SetLevelCardObjectiveNumberStatus2(int levelCardID, int objectiveNumber, int value) {
    Write(Key(LEVEL_CARD_OBJECTIVE_NUMBER_STATUS2, levelCardID, objectiveNumber), value);
}
// Unlike the status, the amount and the type have one key family for both modes: what is written
// for a card and objective in one mode is also what the other reads.
int Constants::GetLevelObjectiveNumberAmount(int levelCardID, int objectiveNumber) {
    return Read(Key(LEVEL_CARD_OBJECTIVE_NUMBER_AMOUNT, levelCardID, objectiveNumber), 0);
}
void Constants::SetLevelCardObjectiveNumberAmount(int levelCardID, int objectiveNumber, int value) {
    Write(Key(LEVEL_CARD_OBJECTIVE_NUMBER_AMOUNT, levelCardID, objectiveNumber), value);
}
int Constants::GetLevelObjectiveNumberType(int levelCardID, int objectiveNumber) {
    return Read(Key(LEVEL_CARD_OBJECTIVE_NUMBER_TYPE, levelCardID, objectiveNumber), 0);
}
void Constants::SetLevelObjectiveNumberType(int levelCardID, int objectiveNumber, int value) {
    Write(Key(LEVEL_CARD_OBJECTIVE_NUMBER_TYPE, levelCardID, objectiveNumber), value);
}

int Constants::GetLevelCardUserLevel(int levelCardID) { return Read(Key(LEVEL_CARD_USER_LEVEL, levelCardID), 0); }
void Constants::SetLevelCardUserLevel(int levelCardID, int value) {
    Write(Key(LEVEL_CARD_USER_LEVEL, levelCardID), value);
}
// The accessor says cash while the key text says COINS; the reward is stored under the latter, and
// that text has to stay.
int Constants::GetLevelCardRewardCash(int levelCardID) { return Read(Key(LEVEL_CARD_REWARD_COINS, levelCardID), 0); }
void Constants::SetLevelCardRewardCash(int levelCardID, int value) {
    Write(Key(LEVEL_CARD_REWARD_COINS, levelCardID), value);
}
int Constants::GetLevelCardRewardGold(int levelCardID) { return Read(Key(LEVEL_CARD_REWARD_GOLD, levelCardID), 0); }
void Constants::SetLevelCardRewardGold(int levelCardID, int value) {
    Write(Key(LEVEL_CARD_REWARD_GOLD, levelCardID), value);
}

// The default looks at the number alone, so the first weapon of every type starts unlocked, not
// just that of type 0.
int Constants::GetWeaponLockStatus(int weaponType, int weaponNumber) {
    return Read(Key::Weapon(WEAPON_LOCK_STATUS, weaponType, weaponNumber), weaponNumber == 0 ? 1 : 0);
}
void Constants::SetWeaponLockStatus(int weaponType, int weaponNumber, int value) {
    Write(Key::Weapon(WEAPON_LOCK_STATUS, weaponType, weaponNumber), value);
}
int Constants::GetWeaponNextUpgrade(int weaponType, int weaponNumber) {
    return Read(Key::Weapon(WEAPON_NEXT_UPGRADE_INDEX, weaponType, weaponNumber), 0);
}
void Constants::SetWeaponNextUpgrade(int weaponType, int weaponNumber, int value) {
    Write(Key::Weapon(WEAPON_NEXT_UPGRADE_INDEX, weaponType, weaponNumber), value);
}

int Constants::GetGoToPowerDialog() { return Read(GO_TO_POWER_DIALOG, 0); }
void Constants::SetGoToPowerDialog(int value) { Write(GO_TO_POWER_DIALOG, value); }
int Constants::GetCurrentWeapon() { return Read(CURRENT_WEAPON, 0); }
void Constants::SetCurrentWeapon(int value) { Write(CURRENT_WEAPON, value); }

// Since the default is 1, a caller cannot tell a stored 1 from a value never stored.
int Constants::GetDailyBonusDontShowAgain() { return Read(DAILY_BONUS_DONT_SHOW_AGAIN, 1); }
void Constants::SetDailyBonusDontShowAgain(int value) { Write(DAILY_BONUS_DONT_SHOW_AGAIN, value); }
int Constants::GetDailyBonusNumber() { return Read(DAILY_BONUS_NUMBER, 0); }
void Constants::SetDailyBonusNumber(int value) { Write(DAILY_BONUS_NUMBER, value); }

// SoundManager::Awake mutes the effects only when this is exactly 0, so the default of 1 starts
// them audible; the music status works likewise. The setters change only the stored value, and
// channels already playing need SetEffectsVolume or SetMusicVolume.
int Constants::GetSoundStatus() { return Read(SOUND_STATUS, 1); }
void Constants::SetSoundStatus(int value) { Write(SOUND_STATUS, value); }
int Constants::GetMusicStatus() { return Read(MUSIC_STATUS, 1); }
void Constants::SetMusicStatus(int value) { Write(MUSIC_STATUS, value); }

int Constants::GetCurrentLevelSelected() { return Read(CURRENT_LEVEL_SELECTED, 0); }
void Constants::SetCurrentLevelSelected(int value) { Write(CURRENT_LEVEL_SELECTED, value); }
int Constants::GetShowRateDialog() { return Read(SHOW_RATE_DIALOG, 1); }
void Constants::SetShowRateDialog(int value) { Write(SHOW_RATE_DIALOG, value); }
int Constants::GetGoToNextLevel() { return Read(GO_TO_NEXT_LEVEL, 0); }
void Constants::SetGoToNextLevel(int value) { Write(GO_TO_NEXT_LEVEL, value); }

}  // namespace quiver
