// The single-player loop through the real scenes: a new player passes the intro, picks a mode,
// plays level 1, sees the result and comes back to the menu with the new stars, cash and level.
#include <gtest/gtest.h>

#include "level/gameplay_script_handler.h"
#include "scenes/level_scene.h"
#include "tests/progression/menu_fixture.h"

using namespace engine;
using namespace quiver;

namespace {

// Boot and the harness `h` come from the menu fixture; the tests drive the menu scene first and
// reach the level through its Play button.
class FullLoop : public menu_tests::MenuFixture {
protected:
    void SetUp() override {
        Boot();
        // Play switches to the scene at kLevelBuildIndex, so the real level has to be registered
        // under that index before the test presses it.
        h->RegisterScene(kLevelBuildIndex, kLevelSceneName, [] { BuildLevelScene(DefaultLevelSceneOptions()); });
    }
};

TEST_F(FullLoop, ANewPlayerWinsLevelOneAndComesBackToTheMenuWithTheResult) {
    StartGame();
    h->StepSeconds(1.1);
    // The bonus is put off, so cash stays at 5000 and the later sums need to add just the level's
    // reward.
    ASSERT_TRUE(Press("MenuCanvas/DailyBonus/Box/Later"));
    ToLevelSelection(0);
    ASSERT_TRUE(Press("MenuCanvas/LevelSelection/SideBar/Play"));
    h->Step();
    ASSERT_EQ(ActiveScene(), kLevelBuildIndex);
    EXPECT_EQ(Constants::GetUserPower(), 6);
    const int cashReward = Constants::GetLevelCardRewardCash(0);
    ASSERT_GT(cashReward, 0) << "the menu prepared the level's data";

    Gameplay_Script_Handler* gsh = Gameplay_Script_Handler::gsh.get();
    ASSERT_NE(gsh, nullptr);
    h->StepSeconds(6);  // the loading panel and the objective dialog
    gsh->AllEnemiesKilled();
    // The win dialog opens some frames after the last kill. The cap of 2000 steps keeps a broken
    // win from hanging the test; the assertion below then reports it.
    for (int i = 0; i < 2000 && !(gsh->level_complete && gsh->level_complete->activeInHierarchy()); ++i) h->Step();
    ASSERT_TRUE(gsh->level_complete && gsh->level_complete->activeInHierarchy()) << "the complete dialog opens";
    EXPECT_EQ(Constants::GetUnlockedLevels(), 2);
    EXPECT_EQ(Constants::GetCoins(), 5000 + cashReward);
    // The star count depends on how the run went, so it is read here and compared with what the
    // menu shows later.
    const int stars = Constants::GetLevelCardEarnedStars(0);
    EXPECT_GE(stars, 1);

    gsh->home();
    for (int i = 0; i < 600 && ActiveScene() != kMenuBuildIndex; ++i) h->Step();
    ASSERT_EQ(ActiveScene(), kMenuBuildIndex);
    h->Step();
    EXPECT_EQ(Text("MenuCanvas/Header/Cash/Value"), std::to_string(5000 + cashReward));
    ToLevelSelection(0);
    // Levels count from 0 here, so 1 is the second level, while GetUnlockedLevels above is a count
    // and reads 2.
    EXPECT_EQ(econ().currentLevel, 1) << "the next level is selected and playable";
    EXPECT_TRUE(econ().economyUI.levelSelectionPlayButton->interactable);
    EXPECT_EQ(econ().levelCards[0]->starsEarned, stars);
    EXPECT_EQ(Text("MenuCanvas/LevelSelection/ChapterStars/Value"), std::to_string(stars));
    EXPECT_FALSE(econ().levelCards[1]->LevelCardObject->gameObject()->GetChild(3)->activeSelf()) << "level 2 unlocked";
    EXPECT_EQ(tm().currentUserPower, 6);
}

}  // namespace
