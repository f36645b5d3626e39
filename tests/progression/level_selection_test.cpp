/*
 * Checks the level selection page: which cards are locked, selected and starred, what the side bar
 * says, and how chapters open. Progress is usually written to the store first, then the menu is
 * opened and a mode chosen, which makes the economy manager fill its working list of cards and
 * redraw. Where a test changes the store with the page already open, it calls the manager's
 * refresh methods itself. Levels and chapters count from 0 in code and store, but from 1 in object
 * names and labels.
 */
#include <gtest/gtest.h>

#include "progression/text_case.h"
#include "tests/progression/menu_fixture.h"

using namespace engine;
using namespace quiver;

namespace {

class LevelSelection : public menu_tests::MenuFixture {
protected:
    // levelCards is the working list of the chosen mode, so these helpers follow a mode switch.
    // They need the menu loaded and a level within the list.
    GameObject* CardObject(int level) { return econ().levelCards[static_cast<size_t>(level)]->LevelCardObject->gameObject(); }
    // The helpers depend on the child order of a card: 0 is the status mark, 1 the row of stars, 2
    // the highlight and 3 the lock. A reordered card would make them read the wrong part.
    bool LockShown(int level) { return CardObject(level)->GetChild(3)->activeSelf(); }
    bool StatusShown(int level) { return CardObject(level)->GetChild(0)->activeSelf(); }
    bool HighlightShown(int level) { return CardObject(level)->GetChild(2)->activeSelf(); }
    int FilledStars(int level) {
        int n = 0;
        for (GameObject* star : CardObject(level)->GetChild(1)->children())
            n += star->GetComponent<Image>()->sprite == econ().economyUI.levelCardFilledStarSprite;
        return n;
    }
    bool PlayInteractable() { return econ().economyUI.levelSelectionPlayButton->interactable; }
};

TEST_F(LevelSelection, AFreshInstallOpensOnTheFirstCardWithEverythingElseLocked) {
    OpenMenu();
    ToLevelSelection();
    EXPECT_TRUE(Shown("MenuCanvas/LevelSelection/Pages/Chapter1"));
    EXPECT_FALSE(Shown("MenuCanvas/LevelSelection/Pages/Chapter2"));
    EXPECT_EQ(Text("MenuCanvas/LevelSelection/ChapterTitle"), "Chapter 1");
    EXPECT_EQ(econ().currentLevel, 0);
    EXPECT_TRUE(HighlightShown(0));
    EXPECT_EQ(Text("MenuCanvas/LevelSelection/SideBar/Label"), "1-1 MISSION 1");
    EXPECT_TRUE(PlayInteractable());
    EXPECT_FALSE(LockShown(0));
    for (int level = 0; level < 6; ++level) {
        SCOPED_TRACE(level);
        EXPECT_EQ(LockShown(level), level > 0);
        EXPECT_FALSE(StatusShown(level));
        EXPECT_EQ(FilledStars(level), 0);
    }
    EXPECT_FALSE(Shown("MenuCanvas/LevelSelection/ChapterButtons/Previous"));
    EXPECT_TRUE(Shown("MenuCanvas/LevelSelection/ChapterButtons/Next"));
}

TEST_F(LevelSelection, CardsAreLabelledByChapterPositionAndNumber) {
    // Six levels make a chapter: for 15, 15 / 6 = 2 gives chapter 3, the remainder 3 gives place
    // 4, and the mission number is 15 + 1 = 16.
    EXPECT_EQ(LevelLabel(0), "1-1 MISSION 1");
    EXPECT_EQ(LevelLabel(5), "1-6 MISSION 6");
    EXPECT_EQ(LevelLabel(6), "2-1 MISSION 7");
    EXPECT_EQ(LevelLabel(15), "3-4 MISSION 16");
    OpenMenu();
    ToLevelSelection();
    EXPECT_EQ(econ().levelCards[4]->levelLabel, "1-5 MISSION 5");
    EXPECT_EQ(Text("MenuCanvas/LevelSelection/Pages/Chapter1/Cards/Card5/Label"), "1-5 MISSION 5");
}

TEST_F(LevelSelection, StarsStatusAndLocksFollowTheStoreAndTheChapterSumsThem) {
    Constants::SetUnlockedLevels(4);  // levels 0..2 won, level 3 newly open
    Constants::SetLevelCardEarnedStars(0, 3);
    Constants::SetLevelCardEarnedStars(1, 2);
    Constants::SetLevelCardEarnedStars(2, 1);
    Constants::SetLevelCardEarnedStars2(0, 3);  // the other mode's stars do not count here
    OpenMenu();
    ToLevelSelection();
    EXPECT_EQ(econ().currentLevel, 3) << "the newest unlocked card is selected";
    EXPECT_EQ(FilledStars(0), 3);
    EXPECT_EQ(FilledStars(1), 2);
    EXPECT_EQ(FilledStars(2), 1);
    EXPECT_EQ(FilledStars(3), 0);
    for (int level = 0; level < 6; ++level) {
        SCOPED_TRACE(level);
        EXPECT_EQ(StatusShown(level), level + 1 < 4) << "completed levels";
        EXPECT_EQ(LockShown(level), level >= 4);
    }
    EXPECT_EQ(econ().levelCards[0]->levelStatusImage->sprite, econ().economyUI.lessThanThreeStarCompletedLevelStatusSprite);
    // 3 + 2 + 1 = 6; adding the three stars of the other mode would give 9.
    EXPECT_EQ(econ().chaptersList[0]->starsEarned, 6);
    EXPECT_EQ(Constants::GetChapterEarnedStars(0), 6);
    EXPECT_EQ(Text("MenuCanvas/LevelSelection/ChapterStars/Value"), "6");
    EXPECT_EQ(Constants::GetUnlockedChapters(), 1);

    // Card5 is level index 4, the first locked one. Pressing it still selects it and moves the
    // highlight, but turns the play button off.
    ASSERT_TRUE(Press("MenuCanvas/LevelSelection/Pages/Chapter1/Cards/Card5"));
    EXPECT_FALSE(PlayInteractable()) << "a locked card cannot be played";
    EXPECT_TRUE(HighlightShown(4));
    EXPECT_FALSE(HighlightShown(3));
}

TEST_F(LevelSelection, WithEveryLevelOpenTheLastCardIsSelected) {
    Constants::SetUnlockedLevels(7);
    OpenMenu();
    ToLevelSelection();
    // Seven unlocked levels would point to index 6, the first card of chapter 2; the selection
    // stays on index 5, the last card of chapter 1.
    EXPECT_EQ(econ().currentLevel, 5);
    EXPECT_TRUE(PlayInteractable());
    for (int level = 0; level < 6; ++level) EXPECT_FALSE(LockShown(level));
}

TEST_F(LevelSelection, TheComingSoonPageSaysSoAndAddsNothing) {
    Constants::SetLevelCardEarnedStars(0, 3);
    OpenMenu();
    ToLevelSelection();
    EXPECT_EQ(econ().unlockedChapters, 1) << "the coming-soon chapter is not counted";
    // The bow levels' four chapters, then the coming-soon page.
    for (int page = 1; page <= 4; ++page) {
        ASSERT_TRUE(Press("MenuCanvas/LevelSelection/ChapterButtons/Next")) << page;
        h->Step();  // the page switch waits a few frames
        h->StepSeconds(0.2);
    }
    EXPECT_EQ(econ().currentChapter, 4);
    EXPECT_FALSE(Shown("MenuCanvas/LevelSelection/Pages/Chapter1"));
    EXPECT_TRUE(Shown("MenuCanvas/LevelSelection/Pages/Chapter5/Locked"));
    EXPECT_EQ(Text("MenuCanvas/LevelSelection/Pages/Chapter5/Locked/Text"), "MORE LEVELS COMING SOON.");
    EXPECT_EQ(Text("MenuCanvas/LevelSelection/ChapterTitle"), "Chapter 5");
    EXPECT_EQ(Text("MenuCanvas/LevelSelection/ChapterStars/Value"), "0");
    EXPECT_FALSE(Shown("MenuCanvas/LevelSelection/ChapterButtons/Next"));
    EXPECT_TRUE(Shown("MenuCanvas/LevelSelection/ChapterButtons/Previous"));
    EXPECT_EQ(econ().chaptersList[4]->starsEarned, 0);
    EXPECT_EQ(Constants::GetChapterEarnedStars(4), 0);
}

TEST_F(LevelSelection, TheSideBarWordsTheObjectivesAndShowsWhichWereMet) {
    // The arguments are the level, the objective and its status; a status of 1 marks it met.
    Constants::SetLevelCardObjectiveNumberStatus(0, 0, 1);
    Constants::SetLevelCardObjectiveNumberStatus(0, 1, 2);  // anything but 1 is not met
    OpenMenu();
    ToLevelSelection();
    const LevelCard& card = *econ().levelCards[0];
    const EconomyUI& ui = econ().economyUI;
    EXPECT_EQ(Text("MenuCanvas/LevelSelection/SideBar/Objectives/Objective1/Text"), "CLEAR MISSION");
    EXPECT_EQ(Text("MenuCanvas/LevelSelection/SideBar/Objectives/Objective2/Text"),
              ObjectiveWording(card.twoStarObjectiveAmount, card.twoStarObjective));
    EXPECT_EQ(ui.oneStarLevelObjectiveImage->sprite, ui.levelObjectiveFilledStarSprite);
    EXPECT_EQ(ui.oneStarLevelObjectiveText->color, ui.levelObjectiveCompletedColor);
    EXPECT_EQ(ui.twoStarLevelObjectiveImage->sprite, ui.levelObjectiveEmptyStarSprite);
    EXPECT_EQ(ui.twoStarLevelObjectiveText->color, ui.levelObjectiveIncompleteColor);
    EXPECT_EQ(Text("MenuCanvas/LevelSelection/SideBar/Objective"), "CLEAR THE BANDIT CAMP AT THE EDGE OF THE FOREST.");
    EXPECT_EQ(Text("MenuCanvas/LevelSelection/SideBar/Rewards/Cash/Value"), std::to_string(card.cashReward));
    EXPECT_EQ(Text("MenuCanvas/LevelSelection/SideBar/Rewards/Gold/Value"), std::to_string(card.goldReward));
    EXPECT_EQ(Text("MenuCanvas/LevelSelection/SideBar/Rewards/XP/Value"), std::to_string(card.userLevelReward));
}

TEST_F(LevelSelection, ObjectivesAreWordedAsTheLevelWordsThem) {
    struct Case {
        int amount, category;
        const char* text;
    } cases[] = {{0, 0, "CLEAR MISSION"},        {80, 1, "HIT ACCURACY ABOVE 80%"},  {100, 1, "HIT ACCURACY 100%"},
                 {1, 2, "1 HEADSHOT"},           {3, 2, "3 HEADSHOTS"},              {60, 3, "CLEAR WITHIN 60 SECONDS"},
                 {50, 4, "PLAYER HEALTH ABOVE 50%"}, {5, 9, ""}};
    // An accuracy of 100 drops the word ABOVE, since nothing lies above it; one headshot is
    // singular; category 9 is unknown and gives an empty text.
    for (const Case& c : cases) EXPECT_EQ(ObjectiveWording(c.amount, c.category), c.text);
}

TEST_F(LevelSelection, SwitchingTheModeShowsTheOtherModesCardsStarsAndUnlocks) {
    // The second mode's keys do not share a suffix: unlocks end in 1, stars in 2. Giving level 1
    // two stars here and three in the first mode shows which set is read.
    Constants::SetUnlockedLevels1(3);
    Constants::SetLevelCardEarnedStars2(1, 2);
    Constants::SetLevelCardEarnedStars(1, 3);
    OpenMenu();
    ToLevelSelection(1);
    EXPECT_EQ(econ().unlockedLevels, 3);
    EXPECT_EQ(econ().currentLevel, 2);
    EXPECT_EQ(FilledStars(1), 2);
    // Compares pointers, so equality means the same record, not an equal copy.
    EXPECT_EQ(econ().levelCards[1], econ().levelCards2[1]) << "the working list holds the mode's own records";
    ASSERT_TRUE(Press("MenuCanvas/LevelSelection/Pages/Chapter1/Cards/Card2"));
    EXPECT_EQ(Text("MenuCanvas/LevelSelection/SideBar/Objective"), UpperCase(econ().levelCards2[1]->levelMainObjective));
    EXPECT_EQ(Text("MenuCanvas/LevelSelection/SideBar/Rewards/XP/Value"), std::to_string(econ().levelCards2[1]->userLevelReward));
}

TEST_F(LevelSelection, AModeOtherThanZeroOrOneChangesNothing) {
    OpenMenu();
    ToLevelSelection();
    // The store now says 5, but with mode 7 the refresh must not take it over, so the count stays
    // 1.
    Constants::SetUnlockedLevels(5);
    Constants::Mode = 7;
    econ().RefreshLevelCardData();
    EXPECT_EQ(econ().unlockedLevels, 1);
    // Index 3 is locked with one level open, which in a known mode would turn the play button off;
    // here it stays on.
    econ().currentLevel = 3;
    econ().LevelSideBarDataRefresher();
    EXPECT_TRUE(PlayInteractable()) << "the play button keeps its state";
    EXPECT_EQ(econ().levelCards[0], econ().levelCards1[0]);
}

TEST_F(LevelSelection, AChapterIsLockedUntilItsCountdownHasRun) {
    // Content with a second real chapter: the page is locked while its countdown is pending.
    OpenMenu();
    auto& chapter = *econ().chaptersList[1];
    chapter.isComingSoon = false;
    Constants::SetChapterReadyToUnlock(1, 1);
    Constants::SetNextChapter(1);
    // The chapter is ready and next in line, but a timer value of 1 keeps the page locked; 0 opens
    // it.
    Constants::SetChapterTimerStart(1);
    econ().RefreshLevelCardData();
    EXPECT_TRUE(chapter.chapterLockedUIObject->activeSelf());
    Constants::SetChapterTimerStart(0);
    econ().RefreshLevelCardData();
    EXPECT_FALSE(chapter.chapterLockedUIObject->activeSelf());
    // Without the ready mark the chapter is locked even though no countdown is pending.
    Constants::SetChapterReadyToUnlock(1, 0);
    econ().RefreshLevelCardData();
    EXPECT_TRUE(chapter.chapterLockedUIObject->activeSelf());
    // The type is written in full because the fixture's Text method hides its name here.
    engine::Text* text = chapter.chapterLockedUIObject->GetChild(0)->GetComponent<engine::Text>();
    // A known text is planted so that an overwrite can be seen. Chapter 1 is still the next one,
    // so the first update must leave it; once the next chapter is 0, the same call writes the star
    // requirement.
    text->text = "THIS CHAPTER WILL BE UNLOCKED AFTER\n00:00:01";
    econ().UpdateChapterData(1);
    EXPECT_EQ(text->text, "THIS CHAPTER WILL BE UNLOCKED AFTER\n00:00:01") << "the chapter whose countdown runs keeps its text";
    Constants::SetNextChapter(0);
    econ().UpdateChapterData(1);
    EXPECT_EQ(text->text, "UNLOCK THIS CHAPTER BY EARNING ATLEAST 10 STARS IN THE PREVIOUS CHAPTER.");
}

}  // namespace
