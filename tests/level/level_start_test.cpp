// A level scene loaded without the menu (the game started on it) reads the cards the menu would
// have copied; a level the menu started keeps what the menu stored.
#include <gtest/gtest.h>

#include "progression/economy_content.h"
#include "scenes/level_scene.h"
#include "store/constants.h"
#include "tests/support/harness.h"

namespace {

using namespace quiver;

// Loads the level scene straight from the content directory and checks what Constants holds
// afterwards. SetUp registers the scene's builder with the harness, and Play selects the mode and
// level before loading, so whatever a test stored in Constants earlier is already there when the
// scene is built. One test stores nothing and compares the result with the card file; the other
// stores its own values first and expects them back.
class LevelStart : public testing::Test {
protected:
    void SetUp() override {
        h.RegisterScene(kLevelBuildIndex, kLevelSceneName, [] {
            BuildLevelScene({QUIVER_CONTENT_DIR "/levels", QUIVER_CONTENT_DIR "/bows.json", QUIVER_CONTENT_DIR});
        });
    }
    void Play(int mode, int level) {
        Constants::Mode = mode;
        Constants::SetCurrentLevelSelected(level);
        ASSERT_TRUE(h.LoadScene(kLevelBuildIndex));
        h.Step();
    }
    testing_support::Harness h;
};

TEST_F(LevelStart, WithoutTheMenuTheLevelReadsTheCardsTheMenuWouldHaveCopied) {
    auto cards = LoadLevelCards(QUIVER_CONTENT_DIR "/level_cards_mode1.json");
    ASSERT_TRUE(cards) << cards.error;
    // Levels and cards are both counted from zero, so index 2 here and the 2 given to Play and the
    // getters mean the same card.
    const LevelCard& card = *(*cards.value)[2];
    Play(1, 2);
    EXPECT_EQ(Constants::GetTotalLevels(), static_cast<int>(cards.value->size()));
    EXPECT_EQ(Constants::GetLevelObjectiveMain(2), card.levelMainObjective);
    // Objective 1 is the card's two-star objective, because the index also starts at zero.
    EXPECT_EQ(Constants::GetLevelObjectiveNumberType(2, 1), static_cast<int>(card.twoStarObjective));
    EXPECT_EQ(Constants::GetLevelObjectiveNumberAmount(2, 1), card.twoStarObjectiveAmount);
    EXPECT_EQ(Constants::GetLevelCardRewardCash(2), card.cashReward);
    EXPECT_EQ(Constants::GetLevelCardUserLevel(2), card.userLevelReward);
}

TEST_F(LevelStart, AfterTheMenuTheLevelKeepsWhatTheMenuStored) {
    Constants::SetTotalLevels(3);
    Constants::SetLevelObjectiveMain(0, "The menu's own words.");
    Constants::SetLevelCardRewardCash(0, 7);
    Play(0, 0);
    EXPECT_EQ(Constants::GetTotalLevels(), 3);
    EXPECT_EQ(Constants::GetLevelObjectiveMain(0), "The menu's own words.");
    EXPECT_EQ(Constants::GetLevelCardRewardCash(0), 7);
}

}  // namespace
