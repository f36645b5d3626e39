// Leaving a level: the next level, a restart that costs power, home; and the rate dialog.
#include "level_fixture.h"
#include "platform/engine/settings.h"

namespace level_test {
namespace {

class Leaving : public LevelTest {
protected:
    void Complete() {
        StartPlaying();
        // Takes the count from the level, so the helper works for levels with different numbers of
        // targets.
        Kill(model().TotalNoEnemies);
        // Just past the 2 s between the last kill and the dialog.
        h.StepSeconds(2.1);
        ASSERT_TRUE(Shown("Dialog Canvas/Level Complete"));
    }
};

struct NextCase {
    // The level counts from 0, the total from 1, so level 6 of 7 is the last.
    int level, totalLevels;
    int sceneAfter;    // the level scene again, or the menu
    int storedLevel;   // CURRENT_LEVEL_SELECTED_ afterwards
    int goToNext;      // GO_TO_NEXT_LEVEL_ afterwards
};

class NextLevel : public Leaving, public testing::WithParamInterface<NextCase> {};

TEST_P(NextLevel, FollowsAtOnceWithinTheFirstFiveLevelsAndOtherwiseGoesHome) {
    const NextCase& c = GetParam();
    // Stored before the level is played, because it decides whether a next level exists.
    Constants::SetTotalLevels(c.totalLevels);
    Play(0, c.level);
    Complete();
    // Read after the win and before the press, so that only the cost of going on is measured.
    const int power = TimeManagement::instance->currentUserPower;
    ASSERT_TRUE(h.Press("Dialog Canvas/Level Complete/Next"));
    h.Step();
    EXPECT_EQ(SceneIndex(), c.sceneAfter);
    EXPECT_EQ(Constants::GetCurrentLevelSelected(), c.storedLevel);
    EXPECT_EQ(Constants::GetGoToNextLevel(), c.goToNext);
    EXPECT_EQ(TimeManagement::instance->currentUserPower, power) << "the next level costs no power";
    if (c.sceneAfter == quiver::kLevelBuildIndex) {
        // The new scene gets one more frame before its handler is asked which level it took. For
        // level 4 that is 5; for the last of four it is 3 again.
        h.Step();
        EXPECT_EQ(gsh().selectedLevel, c.storedLevel);
        // The win had hidden the level's root, so this shows that a new one is in play.
        EXPECT_TRUE(model().gameObject()->activeSelf());
    }
}

INSTANTIATE_TEST_SUITE_P(Levels, NextLevel,
                         testing::Values(NextCase{4, 7, quiver::kLevelBuildIndex, 5, 1},  // level 5 plays at once
                                         NextCase{5, 7, 1, 6, 1},                          // level 6 waits in the menu
                                         NextCase{6, 7, 1, 6, 0},                          // the last level stores nothing
                                         NextCase{3, 4, quiver::kLevelBuildIndex, 3, 0}));  // the last of four replays

TEST_F(Leaving, ARestartSpendsTwoBarsOrSendsThePlayerToThePowerDialog) {
    Play(0, 2);
    StartPlaying();
    // Used again after the restart, so the test relies on the timekeeper outliving the level
    // scene.
    TimeManagement& keeper = *TimeManagement::instance;
    // Exactly the price of a restart: 2 - 2 leaves 0, which must still be allowed.
    keeper.currentUserPower = 2;
    const int stored = Constants::GetUserPower();
    gsh().PauseGP();
    ASSERT_TRUE(h.Press("Dialog Canvas/Pause/Restart"));
    h.Step();
    EXPECT_EQ(SceneIndex(), quiver::kLevelBuildIndex);
    EXPECT_EQ(keeper.currentUserPower, 0);
    EXPECT_EQ(Constants::GetUserPower(), stored) << "only the timekeeper's count changes";
    EXPECT_EQ(Time::timeScale(), 1.f);
    h.Step();
    EXPECT_EQ(gsh().selectedLevel, 2) << "the same level again";

    StartPlaying();
    // One bar is too few. The restart then loads the menu, sets the flag for its power dialog and
    // takes nothing.
    keeper.currentUserPower = 1;
    gsh().level_fail_dailoug(false);
    ASSERT_TRUE(h.Press("Dialog Canvas/Level Failed/Restart"));
    h.Step();
    EXPECT_EQ(SceneIndex(), 1);
    EXPECT_EQ(Constants::GetGoToPowerDialog(), 1);
    EXPECT_EQ(keeper.currentUserPower, 1);
}

TEST_F(Leaving, HomeLoadsTheMenuAtNormalSpeed) {
    Play(0, 0);
    StartPlaying();
    gsh().PauseGP();
    // Gives the pause time to stop the clock; otherwise the normal speed checked at the end would
    // prove nothing.
    h.StepRealSeconds(0.6);
    ASSERT_LT(Time::timeScale(), 0.001f);
    ASSERT_TRUE(h.Press("Dialog Canvas/Pause/Home"));
    h.Step();
    EXPECT_EQ(SceneIndex(), 1);
    EXPECT_EQ(Time::timeScale(), 1.f);
}

TEST_F(Leaving, TheRateDialogSitsOverTheCompleteDialogUntilAnsweredAndNeverStaysAnswered) {
    // The hub is created by the first Play only; later ones find it in place, so its events add up
    // over all three runs.
    withHub = true;
    Play(0, 0);
    Complete();
    EXPECT_TRUE(Shown("Dialog Canvas/Rate"));
    EXPECT_FALSE(Shown("Dialog Canvas/Rate/Rate")) << "no store page in the settings: nothing to open";

    // Set before the level is loaded again, so that this run's dialog has its Rate button.
    engine::PlayerSettings::SetString("storePageUrl", "https://store.test/quiver");
    Play(0, 0);  // the fixture's level 0 asks for a rating
    Complete();
    EXPECT_TRUE(Shown("Dialog Canvas/Rate"));
    ASSERT_TRUE(h.Press("Dialog Canvas/Rate/Rate"));
    // Taken out again at once, so the address does not reach later tests.
    engine::PlayerSettings::Remove("storePageUrl");
    EXPECT_EQ(hub->events.back(), "User Rated from Gameplay");
    ASSERT_EQ(h.app().openedUrls, std::vector<std::string>{"https://store.test/quiver"});
    EXPECT_TRUE(Shown("Dialog Canvas/Rate")) << "the dialog stays";
    ASSERT_TRUE(h.Press("Dialog Canvas/Rate/Never"));
    EXPECT_FALSE(Shown("Dialog Canvas/Rate"));
    EXPECT_TRUE(Shown("Dialog Canvas/Level Complete"));
    // The answer is stored as 0, and the last run shows that it holds after a reload of the level.
    EXPECT_EQ(Constants::GetShowRateDialog(), 0);

    Play(0, 0);
    Complete();
    EXPECT_FALSE(Shown("Dialog Canvas/Rate")) << "never means never";
}

}  // namespace
}  // namespace level_test
