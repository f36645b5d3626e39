// The game's key table: key texts, defaults, composite keys, the mode field, the experience table and
// stored dates, run on both backends.
#include <gmock/gmock.h>

#include <charconv>
#include <functional>
#include <string>
#include <vector>

#include "platform/engine/store.h"
#include "store/constants.h"
#include "store_fixture.h"

namespace quiver::testing {
namespace {
using engine::DateTime;
using engine::DateTimeKind;
using engine::PlayerPrefs;
using engine::TimeSpan;

// One row ties a key text to the accessor pair that should use it. The tests write through set and
// read the key straight from PlayerPrefs, so a wrong spelling in Constants cannot hide behind a
// getter that shares it.
struct IntAccessor {
    std::string key;  // the stored key, spelled out as the saves have it
    std::function<int()> get;
    std::function<void(int)> set;
    int fresh;  // what a fresh install reads
};

// Built on the first call and shared by the tests that walk it. The rows hold functions and no
// stored values, so the same table serves both backends. Keys must be unique here, because one
// test writes a different number through each row and then expects all of them back.
const std::vector<IntAccessor>& IntAccessors() {
    using C = Constants;
    // Accessors without a number are listed directly; numbered ones need a lambda that fixes their
    // arguments, and Mode needs one because it is used like a field. Number 0 has rows of its own
    // where its default differs: bow 0 starts at 1, bow 3 at 0. Where two numbers are joined
    // without a separator, (1, 2) ends in 12 and (12, 0) in 120.
    static const std::vector<IntAccessor> rows = {
        {"Mode", [] { return static_cast<int>(C::Mode); }, [](int v) { C::Mode = v; }, 0},
        {"CURRENT_COINS", C::GetCoins, C::SetCoins, 5000},
        {"CURRENT_GOLD", C::GetGold, C::SetGold, 0},
        {"BOW_NUMBER_0", [] { return C::GetBow(0); }, [](int v) { C::SetBow(0, v); }, 1},
        {"BOW_NUMBER_3", [] { return C::GetBow(3); }, [](int v) { C::SetBow(3, v); }, 0},
        {"ARROW_NUMBER_0", [] { return C::GetArrow(0); }, [](int v) { C::SetArrow(0, v); }, 1},
        {"ARROW_NUMBER_2", [] { return C::GetArrow(2); }, [](int v) { C::SetArrow(2, v); }, 0},
        {"USER_LEVEL_", C::GetUserLevel, C::SetUserLevel, 1},
        {"USER_LEVEL_PROGRESS_", C::GetUserLevelProgress, C::SetUserLevelProgress, 0},
        {"UNLOCKED_CHAPTERS_", C::GetUnlockedChapters, C::SetUnlockedChapters, 1},
        {"NEXT_CHAPTER_", C::GetNextChapter, C::SetNextChapter, 0},
        {"TOTAL_CHAPTERS_", C::GetTotalChapters, C::SetTotalChapters, 0},
        {"UNLOCKED_LEVELS_", C::GetUnlockedLevels, C::SetUnlockedLevels, 1},
        {"UNLOCKED_LEVELS_1", C::GetUnlockedLevels1, C::SetUnlockedLevels1, 1},
        {"TOTAL_LEVELS_", C::GetTotalLevels, C::SetTotalLevels, 0},
        {"LEVEL_CARD_STARS_EARNED_12", [] { return C::GetLevelCardEarnedStars(12); },
         [](int v) { C::SetLevelCardEarnedStars(12, v); }, 0},
        {"LEVEL_CARD_STARS_EARNED_-1", [] { return C::GetLevelCardEarnedStars(-1); },
         [](int v) { C::SetLevelCardEarnedStars(-1, v); }, 0},
        {"LEVEL_CARD_STARS_EARNED2_5", [] { return C::GetLevelCardEarnedStars2(5); },
         [](int v) { C::SetLevelCardEarnedStars2(5, v); }, 0},
        {"CHAPTER_EARNED_STARS_2", [] { return C::GetChapterEarnedStars(2); },
         [](int v) { C::SetChapterEarnedStars(2, v); }, 0},
        {"CHAPTER_REQUIRED_STARS_1", [] { return C::GetChapterRequiredStars(1); },
         [](int v) { C::SetChapterRequiredStars(1, v); }, 0},
        {"CHAPTER_READY_TO_UNLOCK_0", [] { return C::GetChapterReadyToUnlock(0); },
         [](int v) { C::SetChapterReadyToUnlock(0, v); }, 1},
        {"CHAPTER_READY_TO_UNLOCK_1", [] { return C::GetChapterReadyToUnlock(1); },
         [](int v) { C::SetChapterReadyToUnlock(1, v); }, 0},
        {"CHAPTER_TIMER_STARTER", C::GetChapterTimerStart, C::SetChapterTimerStart, 0},
        {"LEVEL_CARD_LEVEL_STATUS_4", [] { return C::GetLevelCardLevelStatus(4); },
         [](int v) { C::SetLevelCardLevelStatus(4, v); }, 0},
        {"USER_POWER_", C::GetUserPower, C::SetUserPower, 8},
        {"MAX_USER_POWER_", C::GetMaxUserPower, C::SetMaxUserPower, 8},
        {"USER_POWER_SAVED_SECONDS_", C::GetUserPowerSeconds, C::SetUserPowerSeconds, 0},
        {"LEVEL_CARD_OBJECTIVE_NUMBER_STATUS_12", [] { return C::GetLevelObjectiveNumberStatus(1, 2); },
         [](int v) { C::SetLevelCardObjectiveNumberStatus(1, 2, v); }, 0},
        {"LEVEL_CARD_OBJECTIVE_NUMBER_STATUS_120", [] { return C::GetLevelObjectiveNumberStatus(12, 0); },
         [](int v) { C::SetLevelCardObjectiveNumberStatus(12, 0, v); }, 0},
        {"LEVEL_CARD_OBJECTIVE_NUMBER_STATUS2_71", [] { return C::GetLevelObjectiveNumberStatus2(7, 1); },
         [](int v) { C::SetLevelCardObjectiveNumberStatus2(7, 1, v); }, 0},
        {"LEVEL_CARD_OBJECTIVE_NUMBER_AMOUNT_120", [] { return C::GetLevelObjectiveNumberAmount(12, 0); },
         [](int v) { C::SetLevelCardObjectiveNumberAmount(12, 0, v); }, 0},
        {"LEVEL_CARD_OBJECTIVE_NUMBER_TYPE_32", [] { return C::GetLevelObjectiveNumberType(3, 2); },
         [](int v) { C::SetLevelObjectiveNumberType(3, 2, v); }, 0},
        {"LEVEL_CARD_USER_LEVEL_6", [] { return C::GetLevelCardUserLevel(6); },
         [](int v) { C::SetLevelCardUserLevel(6, v); }, 0},
        {"LEVEL_CARD_REWARD_COINS_6", [] { return C::GetLevelCardRewardCash(6); },
         [](int v) { C::SetLevelCardRewardCash(6, v); }, 0},
        {"LEVEL_CARD_REWARD_GOLD_6", [] { return C::GetLevelCardRewardGold(6); },
         [](int v) { C::SetLevelCardRewardGold(6, v); }, 0},
        {"WEAPON_LOCK_STATUS_0_0", [] { return C::GetWeaponLockStatus(0, 0); },
         [](int v) { C::SetWeaponLockStatus(0, 0, v); }, 1},
        {"WEAPON_LOCK_STATUS_1_0", [] { return C::GetWeaponLockStatus(1, 0); },
         [](int v) { C::SetWeaponLockStatus(1, 0, v); }, 1},
        {"WEAPON_LOCK_STATUS_0_3", [] { return C::GetWeaponLockStatus(0, 3); },
         [](int v) { C::SetWeaponLockStatus(0, 3, v); }, 0},
        {"WEAPON_LOCK_STATUS_1_3", [] { return C::GetWeaponLockStatus(1, 3); },
         [](int v) { C::SetWeaponLockStatus(1, 3, v); }, 0},
        {"WEAPON_NEXT_UPGRADE_INDEX_0_2", [] { return C::GetWeaponNextUpgrade(0, 2); },
         [](int v) { C::SetWeaponNextUpgrade(0, 2, v); }, 0},
        {"GO_TO_POWER_DIALOG", C::GetGoToPowerDialog, C::SetGoToPowerDialog, 0},
        {"CURRENT_WEAPON_", C::GetCurrentWeapon, C::SetCurrentWeapon, 0},
        {"DAILY_BONUS_DONT_SHOW_AGAIN", C::GetDailyBonusDontShowAgain, C::SetDailyBonusDontShowAgain, 1},
        {"DAILY_BONUS_NUMBER_", C::GetDailyBonusNumber, C::SetDailyBonusNumber, 0},
        {"SOUND_STATUS_", C::GetSoundStatus, C::SetSoundStatus, 1},
        {"MUSIC_STATUS_", C::GetMusicStatus, C::SetMusicStatus, 1},
        {"CURRENT_LEVEL_SELECTED_", C::GetCurrentLevelSelected, C::SetCurrentLevelSelected, 0},
        {"SHOW_RATE_DAIALOG_", C::GetShowRateDialog, C::SetShowRateDialog, 1},
        {"GO_TO_NEXT_LEVEL_", C::GetGoToNextLevel, C::SetGoToNextLevel, 0},
        {"ConsentAccepted", [] { return PlayerPrefs::GetInt(C::CONSENT_ACCEPTED, 0); },
         [](int v) { PlayerPrefs::SetInt(C::CONSENT_ACCEPTED, v); }, 0},
    };
    return rows;
}

// The base depends on Backend, so the test bodies must reach its members through this->, as in
// this->clock.
template <class Backend>
class StoreConstants : public StoreFixture<Backend> {};
TYPED_TEST_SUITE(StoreConstants, Backends, BackendNames);

// The getters run first and the keys are checked afterwards, so a getter that stored its default
// while reading would be caught by the second half.
TYPED_TEST(StoreConstants, FreshInstallReadsTheDefaultsAndWritesNothing) {
    for (const auto& row : IntAccessors()) EXPECT_EQ(row.get(), row.fresh) << row.key;
    EXPECT_EQ(Constants::GetApplicationVersion(), "1.0");
    EXPECT_EQ(Constants::GetLevelObjectiveMain(9), "");
    EXPECT_EQ(Constants::GetTime(), std::nullopt);
    EXPECT_EQ(Constants::GetSavedReadyToUnlockTime(), std::nullopt);
    EXPECT_EQ(Constants::GetDailyBonusLastTime(), std::nullopt);
    // These two keys are plain constants with no accessor in use here, so only their absence is
    // checked.
    for (auto key : {Constants::COMING_FROM_OTHER_SCENE, Constants::PLAYER_NAME}) EXPECT_FALSE(PlayerPrefs::HasKey(key));

    // This has to stay a second pass over the whole table, after the last getter has run.
    for (const auto& row : IntAccessors()) EXPECT_FALSE(PlayerPrefs::HasKey(row.key)) << row.key;
    EXPECT_FALSE(PlayerPrefs::HasKey("APPLICATION_VERSION_"));
    EXPECT_FALSE(PlayerPrefs::HasKey("LEVEL_OBJECTIVE_MAIN_9"));
}

// Writes through all setters before reading anything, so that a setter landing on another row's
// key destroys a value that is checked later.
TYPED_TEST(StoreConstants, EveryAccessorUsesItsOwnKeyText) {
    const auto& rows = IntAccessors();
    // Row i gets 1000 + i: Mode 1000, CURRENT_COINS 1001, CURRENT_GOLD 1002. None of these equals
    // a default in the table, so a getter that falls back to its default fails too.
    for (size_t i = 0; i < rows.size(); ++i) rows[i].set(1000 + static_cast<int>(i));
    Constants::SetApplicationVersion("2.3");
    Constants::SetLevelObjectiveMain(9, "Kill 3 wolves");
    // Distinct values: a key shared by two accessors or spelled differently shows up here.
    for (size_t i = 0; i < rows.size(); ++i) {
        // The fallback of -1 is a number no row writes, so a missing key is told apart from a
        // wrong value.
        EXPECT_EQ(PlayerPrefs::GetInt(rows[i].key, -1), 1000 + static_cast<int>(i)) << rows[i].key;
        EXPECT_EQ(rows[i].get(), 1000 + static_cast<int>(i)) << rows[i].key;
    }
    EXPECT_EQ(PlayerPrefs::GetString("APPLICATION_VERSION_"), "2.3");
    EXPECT_EQ(Constants::GetApplicationVersion(), "2.3");
    EXPECT_EQ(PlayerPrefs::GetString("LEVEL_OBJECTIVE_MAIN_9"), "Kill 3 wolves");
    EXPECT_EQ(Constants::GetLevelObjectiveMain(9), "Kill 3 wolves");
    // 90 begins with the digit 9 but is a different key, so it still reads the empty default.
    EXPECT_EQ(Constants::GetLevelObjectiveMain(90), "");
    EXPECT_EQ(Constants::COMING_FROM_OTHER_SCENE, "Coming_From_OtherScene");
    EXPECT_EQ(Constants::PLAYER_NAME, "PLAYER_NAME");
}

// Joined numbers form different keys as long as their digits differ: (1, 2) gives 12 and (12, 0)
// gives 120. The two writes carry different values, so a mix-up shows in either direction.
TYPED_TEST(StoreConstants, CompositeKeysOfNeighbouringNumbersStayApart) {
    Constants::SetLevelCardObjectiveNumberStatus(1, 2, 1);
    Constants::SetLevelCardObjectiveNumberStatus(12, 0, 0);
    EXPECT_EQ(PlayerPrefs::GetInt("LEVEL_CARD_OBJECTIVE_NUMBER_STATUS_12", -1), 1);
    // The stored value is 0, which is also the getter's default; the -1 fallback proves that the
    // zero was really written.
    EXPECT_EQ(PlayerPrefs::GetInt("LEVEL_CARD_OBJECTIVE_NUMBER_STATUS_120", -1), 0);
    EXPECT_EQ(Constants::GetLevelObjectiveNumberStatus(1, 2), 1);
    EXPECT_EQ(Constants::GetLevelObjectiveNumberStatus(12, 0), 0);

    // In this key the first number picks the kind, 0 for bows and 1 for arrows, and the second
    // picks the item.
    Constants::SetWeaponLockStatus(0, 3, 1);  // bow 3
    EXPECT_TRUE(PlayerPrefs::HasKey("WEAPON_LOCK_STATUS_0_3"));
    EXPECT_FALSE(PlayerPrefs::HasKey("WEAPON_LOCK_STATUS_1_3"));
    EXPECT_EQ(Constants::GetWeaponLockStatus(1, 3), 0);  // arrow type 3 stays locked
    Constants::SetWeaponLockStatus(1, 3, 1);
    EXPECT_EQ(Constants::GetWeaponLockStatus(1, 3), 1);
}

// A stored 0 is a value, not an absence. An accessor that took 0 to mean unset would return the
// default 1 for these items.
TYPED_TEST(StoreConstants, StoredValuesOverrideTheNumberZeroDefaults) {
    Constants::SetBow(0, 0);
    Constants::SetArrow(0, 0);
    Constants::SetChapterReadyToUnlock(0, 0);
    Constants::SetWeaponLockStatus(1, 0, 0);
    EXPECT_EQ(Constants::GetBow(0), 0);
    EXPECT_EQ(Constants::GetArrow(0), 0);
    EXPECT_EQ(Constants::GetChapterReadyToUnlock(0), 0);
    EXPECT_EQ(Constants::GetWeaponLockStatus(1, 0), 0);
    // Bow 0 was not written here, so it keeps its default of 1 although arrow 0 was just set to 0.
    EXPECT_EQ(Constants::GetWeaponLockStatus(0, 0), 1);
    // Deleting the key brings the default back, so the default is chosen at each read and not
    // saved on the first one.
    PlayerPrefs::DeleteKey("BOW_NUMBER_0");
    EXPECT_EQ(Constants::GetBow(0), 1);
}

TYPED_TEST(StoreConstants, ModeReadsAndWritesLikeAField) {
    EXPECT_TRUE(Constants::Mode == 0);
    Constants::Mode = 1;
    EXPECT_TRUE(Constants::Mode == 1);
    EXPECT_EQ(PlayerPrefs::GetInt("Mode"), 1);
    PlayerPrefs::SetInt("Mode", 0);  // no copy is kept: the field sees the store change at once
    EXPECT_EQ(static_cast<int>(Constants::Mode), 0);
}

TYPED_TEST(StoreConstants, ExperienceTableAndLevelsBeyondIt) {
    const auto& table = Constants::USER_POINTS_PER_LEVEL_ARRAY;
    // Stops the test on a wrong size, since the lines below take the first five entries and index
    // from 4 upward.
    ASSERT_EQ(table.size(), 19u);
    EXPECT_THAT(std::vector<int>(table.begin(), table.begin() + 5), ::testing::ElementsAre(70, 125, 175, 225, 300));
    // From entry 5 on, the steps are 50: entry 5 is 300 + 50 = 350, and entry 18, the last, is 300
    // + 14 * 50 = 1000.
    for (size_t k = 5; k < table.size(); ++k) EXPECT_EQ(table[k], table[k - 1] + 50) << k;
    // Levels count from 1 and entries from 0, so level 2 reads entry 1, which is 125. Levels below
    // 1 get the first entry and levels above 19 get the last, so -3 gives 70 and 500 gives 1000.
    const std::pair<int, int> levels[] = {{-3, 70}, {0, 70}, {1, 70}, {2, 125}, {5, 300},
                                          {18, 950}, {19, 1000}, {20, 1000}, {500, 1000}};
    for (auto [level, points] : levels) EXPECT_EQ(Constants::UserPointsForLevel(level), points) << level;
}

// One move of the device between time zones: 3600 is +01:00, -8 * 3600 is -08:00, and 5 * 3600 +
// 1800 is +05:30.
struct OffsetCase {
    int64_t writtenAt, readAt;  // UTC offsets in seconds
    bool writeUtc;              // hand SetTime a UTC reading instead of a local one
};

// Writes a date at one offset, moves the clock to another and reads it back. The instant must
// survive, while the local reading must follow the new offset.
TYPED_TEST(StoreConstants, ADateReadAtAnotherOffsetDenotesTheSameInstant) {
    const OffsetCase cases[] = {{3600, -8 * 3600, false}, {-8 * 3600, 3600, false}, {3600, -8 * 3600, true},
                                {5 * 3600 + 1800, 0, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.writtenAt << " -> " << c.readAt << (c.writeUtc ? " (utc)" : ""));
        // Set again on each pass, because the pass before moved the clock on by 90 minutes.
        this->clock.SetUtcNow(TestNowUtc);
        this->clock.SetUtcOffsetSeconds(c.writtenAt);
        Constants::SetTime(c.writeUtc ? DateTime::UtcNow() : DateTime::Now());

        // Stored as the decimal text of the local code: a negative number.
        const std::string text = PlayerPrefs::GetString("SAVED_TIME");
        int64_t code = 0;
        ASSERT_EQ(std::from_chars(text.data(), text.data() + text.size(), code).ec, std::errc()) << text;
        EXPECT_LT(code, 0);
        // Holds for the UTC case as well, so SetTime turns a UTC reading into local time before
        // storing it. The comparison needs the clock and offset to be as they were at the write,
        // so it must come before the changes below.
        EXPECT_EQ(code, DateTime::Now().ToBinary());

        // Changed after the write and before the read, so the getter has to convert with the
        // offset in force now, not the one used for writing.
        this->clock.SetUtcOffsetSeconds(c.readAt);
        this->clock.Advance(TimeSpan::FromMinutes(90));
        const auto read = Constants::GetTime();
        ASSERT_TRUE(read.has_value());
        EXPECT_EQ(read->kind, DateTimeKind::Local);
        EXPECT_EQ(read->ToUniversalTime(), TestNowUtc);
        // The local reading is the UTC ticks shifted by the new offset. At -08:00 that is 28800
        // seconds less, and at offset 0 it equals the UTC ticks.
        EXPECT_EQ(read->ticks, TestNowUtc.ticks + c.readAt * TimeSpan::TicksPerSecond);
        // Both sides are local readings at the same offset, so the difference is just the 90
        // minutes advanced, with no trace of the zone change.
        EXPECT_EQ((DateTime::Now() - *read).TotalMinutes(), 90);
    }
    // 01:52:36 UTC read at -08:00 is 17:52:36 of the day before.
    this->clock.SetUtcOffsetSeconds(-8 * 3600);
    Constants::SetDailyBonusLastTime(TestNowUtc);
    const auto bonus = Constants::GetDailyBonusLastTime();
    ASSERT_TRUE(bonus.has_value());
    EXPECT_EQ(bonus->ToIsoString(), "2026-12-22T17:52:36");
}

TYPED_TEST(StoreConstants, DatesAreAbsentUntilWrittenAndAfterDeletion) {
    EXPECT_EQ(Constants::GetSavedReadyToUnlockTime(), std::nullopt);
    Constants::SetSavedReadyToUnlockTime(DateTime::Now());
    // Exact equality works because the test clock stands still between the two Now calls.
    EXPECT_EQ(Constants::GetSavedReadyToUnlockTime(), DateTime::Now());
    PlayerPrefs::DeleteKey(Constants::SAVED_READY_TO_UNLOCK_TIME);
    EXPECT_EQ(Constants::GetSavedReadyToUnlockTime(), std::nullopt);
}

TYPED_TEST(StoreConstants, AStoredDateThatIsNotADateCodeReadsAsAbsentWithALogLine) {
    // The whole text has to be a number that fits: 12x has a tail, the 19-digit value is one above
    // the int64_t maximum, and the last but one starts with a space. Others parse as numbers yet
    // name no valid date.
    const char* texts[] = {"", "yesterday", "-8584", "12x", "9223372036854775808", " -8584000000000000000",
                           "-1" /* an instant past year 9999 */};
    for (const char* text : texts) {
        SCOPED_TRACE(text);
        PlayerPrefs::SetString("SAVED_TIME", text);
        ::testing::internal::CaptureStderr();
        // Only the getter runs between capture and release, so the log text checked below comes
        // from this read.
        EXPECT_EQ(Constants::GetTime(), std::nullopt);
        const std::string log = ::testing::internal::GetCapturedStderr();
        EXPECT_THAT(log, ::testing::HasSubstr("SAVED_TIME"));
        EXPECT_THAT(log, ::testing::HasSubstr("not a date code"));
    }
    // An int sits under a key that should hold text. The getter must report absence and name the
    // key, as it does for unreadable text.
    PlayerPrefs::SetInt("DAILY_BONUS_LAST_TIME_", 7);  // the wrong kind of value
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(Constants::GetDailyBonusLastTime(), std::nullopt);
    EXPECT_THAT(::testing::internal::GetCapturedStderr(), ::testing::HasSubstr("DAILY_BONUS_LAST_TIME_"));
    // A key that is simply absent is not worth a line.
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(Constants::GetSavedReadyToUnlockTime(), std::nullopt);
    // Compared with the empty string, not searched for a key, so output of any kind fails the
    // test.
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
}

}  // namespace
}  // namespace quiver::testing
