// Stars, rewards, experience, the chapter check and the rewarded offers of a won (or lost) level.
#include <limits>

#include "level_fixture.h"
#include "level/enemy_enabler.h"

namespace level_test {
namespace {

using OC = ObjectiveCategory;

// One star objective against the statistics of a level won.
struct StarCase {
    const char* name;
    OC category;
    int amount;
    // Copied straight into the objective's counters, so a case needs no real shots or kills.
    int shots, kills, headShots;
    float health;      // of 100
    float timeTaken;   // game seconds
    bool met;
    // The text expected on the second star's line, whether or not the star was earned.
    const char* wording;
};

// Runs the one test body below for each StarCase, on a fresh fixture each time.
class Stars : public LevelTest, public testing::WithParamInterface<StarCase> {};

TEST_P(Stars, AreEarnedByTheirObjective) {
    const StarCase& c = GetParam();
    // The objective under test takes the middle slot, index 1, between two MissionClear ones that
    // a win earns by itself. The total is therefore 3 stars when the case is met and 2 when it is
    // not, and a wrong result can come from the middle star alone.
    PrepareCard(0, {{{{OC::MissionClear, 0}, {c.category, c.amount}, {OC::MissionClear, 0}}}, 0, 0, 0, ""});
    Play(0, 0);
    StartPlaying();
    // The statistics are set after StartPlaying and just before the completion call, with no step
    // between, so no frame of play can change them.
    objective().bulletsFired = c.shots;
    objective().enemiesKilled = c.kills;
    objective().headshotCount = c.headShots;
    gsh().player->hitPoints = c.health;
    // Moving the start back stands in for playing time: 59.5 gives a level that lasted 59.5 s and
    // beats a limit of 60, while 61 misses it.
    objective().timeLevelStarted = Time::time() - c.timeTaken;
    // Called directly, so the case doesn't have to wait for the delay that follows a last kill.
    gsh().level_complete_dailoug();

    EXPECT_EQ(Constants::GetLevelObjectiveNumberStatus(0, 1), c.met ? 1 : 0) << c.name;
    EXPECT_EQ(objective().earnedStarsCount, c.met ? 3 : 2) << c.name;
    EXPECT_EQ(objective().starsObjectLevelComplete[1]->activeSelf(), c.met) << c.name;
    EXPECT_EQ(objective().objectiveStarsText[1]->text, c.wording) << c.name;
    EXPECT_EQ(Constants::GetLevelCardEarnedStars(0), c.met ? 3 : 2);
}

// The limits are tested from both sides. 8 kills from 10 shots are 80% and meet an 80% objective,
// 7 from 10 are 70% and miss it, and 3 kills with no shot count as full accuracy. The wording
// varies as well: 100% drops the word ABOVE, and an amount of 1 gives HEADSHOT without the S. The
// lambda turns each name into part of a test name, so names must be unique and made of letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Objectives, Stars,
    testing::Values(StarCase{"AccuracyMet", OC::Accuracy, 80, 10, 8, 0, 100, 30, true, "HIT ACCURACY ABOVE 80%"},
                    StarCase{"AccuracyMissed", OC::Accuracy, 80, 10, 7, 0, 100, 30, false, "HIT ACCURACY ABOVE 80%"},
                    StarCase{"NoShotsAllKnockedDown", OC::Accuracy, 100, 0, 3, 0, 100, 30, true, "HIT ACCURACY 100%"},
                    StarCase{"HeadshotsShort", OC::Headshot, 2, 5, 3, 1, 100, 30, false, "2 HEADSHOTS"},
                    StarCase{"HeadshotMet", OC::Headshot, 1, 5, 3, 1, 100, 30, true, "1 HEADSHOT"},
                    StarCase{"HealthLow", OC::PlayerHP, 50, 5, 3, 0, 45, 30, false, "PLAYER HEALTH ABOVE 50%"},
                    StarCase{"HealthEnough", OC::PlayerHP, 50, 5, 3, 0, 60, 30, true, "PLAYER HEALTH ABOVE 50%"},
                    StarCase{"InTime", OC::Time, 60, 5, 3, 0, 100, 59.5f, true, "CLEAR WITHIN 60 SECONDS"},
                    StarCase{"TooSlow", OC::Time, 60, 5, 3, 0, 100, 61, false, "CLEAR WITHIN 60 SECONDS"}),
    [](const testing::TestParamInfo<StarCase>& i) { return std::string(i.param.name); });

// Targets can fall without a shot, which would leave accuracy with a zero divisor. The shot count
// is expected to end equal to the kills, here 3 of 3, so a 100% objective is met.
TEST_F(LevelTest, NoShotsCountAsOneShotPerKill) {
    PrepareCard(0, {{{{OC::Accuracy, 100}, {OC::MissionClear, 0}, {OC::MissionClear, 0}}}, 0, 0, 0, ""});
    Play(0, 0);
    StartPlaying();
    Kill(3);
    // The level completes 2 s after the last kill; the extra 0.1 s steps past that moment. The
    // other wins below wait the same way.
    h.StepSeconds(2.1);
    EXPECT_EQ(objective().bulletsFired, 3);
    EXPECT_EQ(Constants::GetLevelObjectiveNumberStatus(0, 0), 1);
}

TEST_F(LevelTest, EveryWinPaysTheRewardsButTheBestStarsStayAndTheStatesFollowTheLastWin) {
    // The numbers after the objectives are cash, gold and experience. The store starts with 5000
    // coins and no gold, so the first win leads to 5300 and 2, and the second to 5600 and 4.
    PrepareCard(0, {{{{OC::MissionClear, 0}, {OC::MissionClear, 0}, {OC::MissionClear, 0}}}, 300, 2, 20, ""});
    Play(0, 0);
    StartPlaying();
    Kill(3);
    h.StepSeconds(2.1);
    EXPECT_EQ(Constants::GetCoins(), 5300);
    EXPECT_EQ(Constants::GetGold(), 2);
    EXPECT_EQ(Constants::GetUserLevelProgress(), 20);
    // The reward lines show the balance after payment, not the amount won: 5300 rather than 300.
    EXPECT_EQ(h.TextAt("Dialog Canvas/Level Complete/Rewards/Cash/Amount"), "5300");
    EXPECT_EQ(h.TextAt("Dialog Canvas/Level Complete/Rewards/Gold/Amount"), "2");
    EXPECT_EQ(h.TextAt("Dialog Canvas/Level Complete/Rewards/Experience/Amount"), "20");
    EXPECT_EQ(Constants::GetLevelCardEarnedStars(0), 3);
    // The count starts at 1, which makes level 0 the newest level, and winning it raises the count
    // to 2. When level 0 is won again below, it is no longer the newest and the count stays.
    EXPECT_EQ(Constants::GetUnlockedLevels(), 2) << "the newest level was won";
    EXPECT_FALSE(gsh().MainFPS->activeSelf()) << "the rig hides";

    // A one-star win of the same level.
    PrepareCard(0, {{{{OC::MissionClear, 0}, {OC::Headshot, 5}, {OC::Headshot, 5}}}, 300, 2, 20, ""});
    Play(0, 0);
    StartPlaying();
    Kill(3);
    h.StepSeconds(2.1);
    // The two records follow different rules: the star total keeps the best result, 3, while the
    // status of each objective is overwritten by the latest win and falls back to 0 for the two
    // headshot objectives.
    EXPECT_EQ(Constants::GetLevelCardEarnedStars(0), 3);
    EXPECT_EQ(Constants::GetLevelObjectiveNumberStatus(0, 1), 0);
    EXPECT_EQ(Constants::GetLevelObjectiveNumberStatus(0, 2), 0);
    EXPECT_EQ(Constants::GetCoins(), 5600);
    EXPECT_EQ(Constants::GetGold(), 4);
    EXPECT_EQ(Constants::GetUnlockedLevels(), 2) << "winning an older level unlocks nothing";
    EXPECT_EQ(Constants::GetLevelCardEarnedStars2(0), 0) << "mode 1 keeps its own stars";
}

// Each counter starts so close to the 32-bit limit that a plain addition would overflow, which is
// undefined for a signed int. Coins are 100 below it and gain 300, gold is at it and gains 2, and
// progress is 5 below it and gains 20.
TEST_F(LevelTest, AWinAtTheLimitOfTheCountersKeepsThemAtTheLimit) {
    constexpr int Max = std::numeric_limits<int32_t>::max();
    PrepareCard(0, {{{{OC::MissionClear, 0}, {OC::MissionClear, 0}, {OC::MissionClear, 0}}}, 300, 2, 20, ""});
    Constants::SetCoins(Max - 100);
    Constants::SetGold(Max);
    Constants::SetUserLevelProgress(Max - 5);
    Constants::SetUserLevel(Max);
    Play(0, 0);
    StartPlaying();
    Kill(3);
    h.StepSeconds(2.1);
    EXPECT_EQ(Constants::GetCoins(), Max);
    EXPECT_EQ(Constants::GetGold(), Max);
    EXPECT_EQ(Constants::GetUserLevel(), Max);
    // Progress is held to a loose bound: a sum that wrapped would show up as a negative number,
    // and the exact remainder is left open.
    EXPECT_GE(Constants::GetUserLevelProgress(), 0);
    EXPECT_EQ(h.TextAt("Dialog Canvas/Level Complete/Rewards/Cash/Amount"), std::to_string(Max));
}

TEST_F(LevelTest, GunLevelsKeepTheirOwnStarsStatesAndUnlocks) {
    // Three kills without a headshot earn both MissionClear stars and miss the 9 headshots, hence
    // 2 stars, with status 1 at index 0 and status 0 at index 2.
    PrepareCard(1, {{{{OC::MissionClear, 0}, {OC::MissionClear, 0}, {OC::Headshot, 9}}}, 100, 0, 0, ""});
    // With 2 levels unlocked, level 1 is the newest of this mode, so winning it must raise the
    // count to 3.
    Constants::SetUnlockedLevels1(2);
    Play(1, 1);
    StartPlaying();
    Kill(3);
    h.StepSeconds(2.1);
    EXPECT_EQ(Constants::GetLevelCardEarnedStars2(1), 2);
    EXPECT_EQ(Constants::GetLevelObjectiveNumberStatus2(1, 0), 1);
    EXPECT_EQ(Constants::GetLevelObjectiveNumberStatus2(1, 2), 0);
    EXPECT_EQ(Constants::GetUnlockedLevels1(), 3);
    // The bow mode's records for the same level number must stay as they were: no stars and one
    // unlocked level.
    EXPECT_EQ(Constants::GetLevelCardEarnedStars(1), 0);
    EXPECT_EQ(Constants::GetUnlockedLevels(), 1);
}

// The cases show what a level costs: 70 points at level 1 (60 + 20 = 80 leaves 10), 125 at level 2
// (130 leaves 5) and 1000 at level 19 (990 + 20 leaves 10). Gaining 200 at level 1 leaves 130,
// which would pay for level 2 as well, but one call raises the level once and keeps the rest. The
// fourth case goes on from there: adding 0 points is enough to take the next level.
TEST_F(LevelTest, ExperienceGainsAtMostOneUserLevelPerWin) {
    struct {
        int progress, level, points, levelAfter, progressAfter;
    } cases[] = {{60, 1, 20, 2, 10}, {30, 1, 20, 1, 50}, {0, 1, 200, 2, 130}, {130, 2, 0, 3, 5}, {990, 19, 20, 20, 10}};
    Play(0, 0);  // an engine with a store
    for (const auto& c : cases) {
        Constants::SetUserLevelProgress(c.progress);
        Constants::SetUserLevel(c.level);
        Objective::AddUserPoints(c.points);
        EXPECT_EQ(Constants::GetUserLevel(), c.levelAfter) << c.progress << " + " << c.points;
        EXPECT_EQ(Constants::GetUserLevelProgress(), c.progressAfter) << c.progress << " + " << c.points;
    }
}

TEST_F(LevelTest, TheWinThatReachesTheNextChapterStarsStartsItsCountdownOnce) {
    // A total of 1 means that one chapter follows the first, since 0 stands for a menu with a
    // single chapter. Chapter 1 is that next chapter and asks for 12 stars.
    Constants::SetTotalChapters(1);
    Constants::SetChapterRequiredStars(1, 12);
    for (int level = 1; level <= 5; ++level) Constants::SetLevelCardEarnedStars(level, 2);  // 10 stars
    Constants::SetLevelCardEarnedStars(6, 3);  // the next chapter's stars do not count
    // The win of level 0 earns 3 stars, which with the 10 stored above makes 13 and passes the 12
    // required.
    Play(0, 0);
    StartPlaying();
    Kill(3);
    h.StepSeconds(2.1);
    EXPECT_EQ(Constants::GetChapterReadyToUnlock(1), 1);
    EXPECT_EQ(Constants::GetNextChapter(), 1);
    EXPECT_EQ(Constants::GetChapterTimerStart(), 1);
    const auto stamp = Constants::GetSavedReadyToUnlockTime();
    ASSERT_TRUE(stamp.has_value());
    // Both times are brought to UTC before subtracting, so the local time zone can't shift the
    // difference.
    EXPECT_LT((DateTime::UtcNow() - stamp->ToUniversalTime()).TotalSeconds(), 0.5) << "stamped at the win";

    // GetChapterReadyToUnlock(1) is still 1 from the first win. That mark, not the cleared start
    // flag, must keep the second win from starting the countdown again.
    Constants::SetChapterTimerStart(0);  // the timekeeper ran the countdown
    Play(0, 0);
    StartPlaying();
    Kill(3);
    h.StepSeconds(2.1);
    EXPECT_EQ(Constants::GetChapterTimerStart(), 0) << "a chapter already marked is left alone";
}

TEST_F(LevelTest, TooFewStarsOrNoNextChapterStartNoCountdown) {
    Constants::SetTotalChapters(1);
    Constants::SetChapterRequiredStars(1, 12);
    Play(0, 0);
    StartPlaying();
    Kill(3);
    h.StepSeconds(2.1);
    EXPECT_EQ(Constants::GetChapterReadyToUnlock(1), 0) << "3 stars of 12";

    Constants::SetTotalChapters(0);  // a menu with one chapter: nothing follows it
    // With 0 stars required the star condition is met at once, so the missing next chapter is the
    // one thing that can hold the countdown back.
    Constants::SetChapterRequiredStars(1, 0);
    Play(0, 0);
    StartPlaying();
    Kill(3);
    h.StepSeconds(2.1);
    EXPECT_EQ(Constants::GetChapterTimerStart(), 0);
}

// ---- rewarded offers -------------------------------------------------------------------------

class Offers : public LevelTest {
protected:
    void SetUp() override {
        LevelTest::SetUp();
        // Must be set before Play, which each test calls itself. The hub records the requests for
        // rewarded videos, and a test decides when one has been watched by calling FinishVideo.
        withHub = true;
        PrepareCard(0, {{{{OC::MissionClear, 0}, {OC::MissionClear, 0}, {OC::MissionClear, 0}}}, 300, 2, 0, ""});
    }
};

TEST_F(Offers, ReviveHealsThePlayerAndLetsTheLevelEndAgain) {
    Play(0, 0);
    StartPlaying();
    // Damage of 99.5 is enough to lose the level; the player's health doesn't have to be used up
    // to the last half point.
    gsh().player->ApplyDamage(99.5f);
    ASSERT_TRUE(Shown("Dialog Canvas/Level Failed"));
    ASSERT_TRUE(h.Press("Dialog Canvas/Level Failed/Revive"));
    ASSERT_EQ(hub->rewardedCallbacks.size(), 1u);
    EXPECT_TRUE(Shown("Dialog Canvas/Level Failed")) << "nothing until the video is watched";
    hub->FinishVideo(0);
    EXPECT_FALSE(Shown("Dialog Canvas/Level Failed"));
    // While this flag is set the level counts as ended. Revive has to clear it, or the win at the
    // end of this test could not happen.
    EXPECT_FALSE(gsh().levelCompleteFailEvent);
    EXPECT_TRUE(gsh().player->invulnerable);
    EXPECT_EQ(gsh().player->hitPoints, 100.f);
    EXPECT_TRUE(Shown("Main Canvas/HUD"));
    EXPECT_EQ(objective().watchVideoToRevivePlayer->activeSelf(), false);
    h.StepRealSeconds(2.1);
    EXPECT_FALSE(gsh().player->invulnerable) << "vulnerable again after 2 s";
    // The level was not reloaded, so the same three targets still stand and the win follows from
    // the state before the fail.
    Kill(3);
    h.StepSeconds(2.1);
    EXPECT_TRUE(Shown("Dialog Canvas/Level Complete")) << "the level can end again";
}

// A level with enemy groups (the groups fixture: six targets in three groups a second apart),
// failed while a group is on its way, revived, and played on to its end.
TEST_F(Offers, ARevivedLevelPlaysOnAsBeforeTheFailUntilItIsWon) {
    PrepareCard(3, {{{{OC::MissionClear, 0}, {OC::MissionClear, 0}, {OC::MissionClear, 0}}}, 300, 2, 0, ""});
    Play(0, 3);
    StartPlaying();
    EnemyEnabler& enabler = *model().enemyEnabler;
    ASSERT_EQ(enabler.enemies.size(), 3u);
    // A group comes one second after it is called for, so 1.1 s is just enough for the first one.
    h.StepRealSeconds(1.1);
    ASSERT_TRUE(enabler.enemies[0]->activeSelf());
    // Two kills are an even number, which calls the next group; failing at once puts the fail
    // inside that group's one-second wait.
    Kill(2);  // the second group is on its way ...
    gsh().player->ApplyDamage(99.5f);  // ... when the level is lost
    ASSERT_TRUE(Shown("Dialog Canvas/Level Failed"));
    ASSERT_TRUE(h.Press("Dialog Canvas/Level Failed/Revive"));
    hub->FinishVideo(0);
    ASSERT_FALSE(gsh().levelCompleteFailEvent);

    h.StepRealSeconds(1.1);
    EXPECT_TRUE(enabler.enemies[1]->activeSelf()) << "the group on its way at the fail still comes";
    // The wave is counted from zero, so 1 is the second group. A restarted enabler would be back
    // at 0.
    EXPECT_EQ(enabler.currentWave, 1) << "the enabler goes on from where it was";
    Kill(2);
    h.StepRealSeconds(1.1);
    EXPECT_TRUE(enabler.enemies[2]->activeSelf()) << "and so does the last group";

    // The arrow offer works as before the fail.
    model().currentWeapon->ammo = 1;
    // Calls the check directly instead of loosing an arrow; the notice follows after the same 2 s
    // wait.
    model().CheckWeaponAmmo();
    h.StepRealSeconds(2.1);
    ASSERT_TRUE(Shown("Dialog Canvas/Notice"));
    // The notice all but stops game time, and the completion below is waited for in game seconds,
    // so it has to be closed first.
    objective().CloseNoticeDialog();

    Kill(2);
    h.StepSeconds(2.1);
    EXPECT_TRUE(Shown("Dialog Canvas/Level Complete")) << "the revived level is won";
    // One level is unlocked, so the newest is level 0, and winning level 3 leaves the count alone.
    EXPECT_EQ(Constants::GetUnlockedLevels(), 1) << "level 3 was not the newest; its rewards are paid all the same";
    EXPECT_EQ(Constants::GetCoins(), 5300);
}

TEST_F(Offers, DoubleCashPaysTheLevelsCashASecondTime) {
    Play(0, 0);
    StartPlaying();
    Kill(3);
    h.StepSeconds(2.1);
    // The win has already paid 300, giving 5300; the video pays the same 300 once more, giving
    // 5600.
    ASSERT_TRUE(h.Press("Dialog Canvas/Level Complete/Double Cash"));
    hub->FinishVideo(0);
    EXPECT_EQ(Constants::GetCoins(), 5600);
    EXPECT_EQ(Constants::GetGold(), 2) << "gold is not doubled";
    EXPECT_EQ(h.TextAt("Dialog Canvas/Level Complete/Rewards/Cash/Amount"), "5300") << "the text stays";
    EXPECT_FALSE(Shown("Dialog Canvas/Level Complete/Double Cash"));
    // Calls the reward callback again without a new request, as a late or repeated completion
    // would. The coins must stay at 5600.
    gsh().onRewardedComplete();  // the after-completion offer cannot pay it again
    EXPECT_EQ(Constants::GetCoins(), 5600);
}

TEST_F(Offers, MoreArrowsAreOfferedWhenTheQuiverIsNearlyEmptyAndSetTwoArrows) {
    Play(0, 0);
    StartPlaying();
    fps::Weapon& bow = *model().currentWeapon;
    bow.ammo = 1;
    // Opening and then closing the aiming display is what starts the ammunition check here;
    // nothing calls CheckWeaponAmmo directly in this test.
    bow.aimingDisplay->SetActive(true);  // a shot drawn ...
    bow.aimingDisplay->SetActive(false);  // ... and loosed: the aiming display closes
    // The two waits straddle the 2 s delay: nothing at 1.9 s, the notice at 2.1 s. They are real
    // seconds, so the time scale has no part in them.
    h.StepRealSeconds(1.9);
    EXPECT_FALSE(Shown("Dialog Canvas/Notice"));
    h.StepRealSeconds(0.2);
    ASSERT_TRUE(Shown("Dialog Canvas/Notice"));
    // The one arrow left is on the bow: the HUD shows it, and so does the notice.
    EXPECT_EQ(h.TextAt("Dialog Canvas/Notice/Text"), "You have 1 arrow left.\nWatch Video to get more arrows.");
    // Compared with a small bound because the frozen scale need not be exactly zero.
    EXPECT_LT(Time::timeScale(), 0.001f) << "play is frozen at once";
    ASSERT_TRUE(h.Press("Dialog Canvas/Notice/Watch Video"));
    hub->FinishVideo(0);
    EXPECT_EQ(bow.ammo, 2) << "set to two, not added";
    EXPECT_FALSE(Shown("Dialog Canvas/Notice"));
    EXPECT_EQ(Time::timeScale(), 1.f);
}

TEST_F(Offers, TheLastArrowThatWinsTheLevelBringsNoNotice) {
    Play(0, 0);
    StartPlaying();
    fps::Weapon& bow = *model().currentWeapon;
    bow.ammo = 0;
    bow.aimingDisplay->SetActive(true);
    bow.aimingDisplay->SetActive(false);  // the last arrow is loosed ...
    // The offer falls due 2 s after the shot. The kills come at 0.5 s and the notice is looked for
    // at 2.2 s, when the offer is past due but the complete dialog, due at 2.5 s, is not yet open.
    // The last wait reaches 2.6 s, so a notice could not hide behind the dialog.
    h.StepRealSeconds(0.5);
    Kill(3);  // ... and it kills the last target before the offer's wait is over
    h.StepRealSeconds(1.7);
    EXPECT_FALSE(Shown("Dialog Canvas/Notice")) << "the level is won: nothing to offer";
    h.StepSeconds(0.4);  // the level's own 2 s after the last kill
    EXPECT_TRUE(Shown("Dialog Canvas/Level Complete")) << "the complete dialog waits for nothing";
    EXPECT_FALSE(Shown("Dialog Canvas/Notice"));
}

TEST_F(Offers, AnEmptyQuiverIsOfferedArrowsWithTheNoticesOwnText) {
    Play(0, 0);
    StartPlaying();
    model().currentWeapon->ammo = 0;
    model().CheckWeaponAmmo();
    h.StepRealSeconds(2.1);
    ASSERT_TRUE(Shown("Dialog Canvas/Notice"));
    // Zero takes the plural, arrows, where a single arrow took the singular.
    EXPECT_EQ(h.TextAt("Dialog Canvas/Notice/Text"), "You have 0 arrows left.\nWatch Video to get more arrows.");
}

TEST_F(Offers, NoArrowOfferWithoutTargetsLeftOrInGunLevels) {
    // Each pass removes one condition. In mode 0 the bow is empty but no target is left; in mode 1
    // targets are left but the weapon is a gun. Ammunition is 0 in both, so it can't be the reason
    // that no notice appears.
    for (int mode : {0, 1}) {
        Play(mode, mode == 0 ? 0 : 1);
        StartPlaying();
        fps::Weapon& weapon = *model().currentWeapon;
        weapon.ammo = 0;
        // Sets the count without killing anybody, so no completion is started that could hide the
        // result.
        if (mode == 0) model().RemainingNoEnemies = 0;
        model().CheckWeaponAmmo();
        h.StepRealSeconds(2.5);
        EXPECT_FALSE(Shown("Dialog Canvas/Notice")) << "mode " << mode;
    }
}

TEST_F(Offers, TheLastOfferPressedIsTheOnePaid) {
    Play(0, 0);
    StartPlaying();
    model().currentWeapon->ammo = 0;
    // Both requests are made before a video finishes, and the second replaces the reward of the
    // first. Finishing one video then pays the card's 300 cash, from 5000 to 5300, and the bow
    // stays empty.
    objective().WatchVideoToGetArrows();
    objective().WatchVideoToDoubleCoins();
    hub->FinishVideo(0);
    EXPECT_EQ(Constants::GetCoins(), 5300);
    EXPECT_EQ(model().currentWeapon->ammo, 0);
}

}  // namespace
}  // namespace level_test
