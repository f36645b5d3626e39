// A player's way through the bow chapters in one sitting, through the real menu and level scenes on
// virtual clocks: each chapter's page stays shut until the previous chapter holds its stars and the
// unlock countdown has run, and a player who earns two stars on most levels gets to chapter 4.
#include <gtest/gtest.h>

#include <string>

#include "level/gameplay_script_handler.h"
#include "level/level_model.h"
#include "level/objective.h"
#include "runtime/core/ui_hit_test.h"
#include "scenes/level_scene.h"
#include "tests/progression/menu_fixture.h"

using namespace engine;
using namespace quiver;

namespace {

constexpr Vector2 kScreen{1920, 1080};

std::string PagePath(int chapter) { return "MenuCanvas/LevelSelection/Pages/Chapter" + std::to_string(chapter + 1); }
std::string CardPath(int level) { return PagePath(level / 6) + "/Cards/Card" + std::to_string(level % 6 + 1); }

class ChapterPath : public menu_tests::MenuFixture {
protected:
    void SetUp() override {
        Boot();
        h->RegisterScene(kLevelBuildIndex, kLevelSceneName, [] { BuildLevelScene(DefaultLevelSceneOptions()); });
    }

    // A click at the middle of the object, as the pointer delivers it: false when something else
    // (a chapter's locked panel) is on top there.
    bool Click(const std::string& path) {
        GameObject* g = h->Find(path);
        auto* rect = g ? g->GetComponent<RectTransform>() : nullptr;
        if (!rect) return false;
        const Rect r = rect->ScreenRect(kScreen);
        Selectable* target = HitTestUi(kScreen, {r.x + r.width / 2, r.y + r.height / 2}).target;
        auto* button = dynamic_cast<Button*>(target);
        return button && button->gameObject() == g && button->Press();
    }

    bool PageOpen(int chapter) { return !econ().chaptersList[static_cast<size_t>(chapter)]->chapterLockedUIObject->activeSelf(); }

    // The level selection from the main menu, turned to the chapter of `level`.
    void SelectionAt(int level) {
        ToLevelSelection(0);
        for (int i = 0; i < 600 && Shown("MenuCanvas/Loading"); ++i) h->Step();  // the mode's loading panel
        while (econ().currentChapter < level / 6) {
            ASSERT_TRUE(Press("MenuCanvas/LevelSelection/ChapterButtons/Next"));
            h->StepSeconds(0.5);  // the pages slide
        }
    }

    // Plays `level` from its card and wins it having met exactly `stars` of its star objectives
    // (the clear objective, then the others in card order), then goes home to the menu.
    void WinWithStars(int level, int stars) {
        SelectionAt(level);
        ASSERT_TRUE(Click(CardPath(level))) << "card " << level << " can be clicked";
        h->StepSeconds(0.5);
        ASSERT_TRUE(econ().economyUI.levelSelectionPlayButton->interactable) << "level " << level << " is playable";
        SetPower(8);  // the player waits for the power between levels
        ASSERT_TRUE(Press("MenuCanvas/LevelSelection/SideBar/Play"));
        h->Step();
        if (Shown("MenuCanvas/RequiredWeapon")) {
            ASSERT_TRUE(Press("MenuCanvas/RequiredWeapon/Box/Ignore"));
        }
        for (int i = 0; i < 600 && ActiveScene() != kLevelBuildIndex; ++i) h->Step();
        ASSERT_EQ(ActiveScene(), kLevelBuildIndex);
        h->StepSeconds(6);  // the loading panel and the objective dialog

        Gameplay_Script_Handler* gsh = Gameplay_Script_Handler::gsh.get();
        ASSERT_TRUE(gsh && Objective::instance && LevelModel::instance && LevelModel::instance->player);
        gsh->AllEnemiesKilled();
        Objective& o = *Objective::instance;
        fps::Player& player = *LevelModel::instance->player;
        for (int i = 0; i < 2000 && !gsh->level_complete->activeInHierarchy(); ++i) {
            for (int n = 0; n < 3; ++n) {
                const bool meet = n < stars;
                const int amount = Constants::GetLevelObjectiveNumberAmount(level, n);
                switch (static_cast<ObjectiveCategory>(Constants::GetLevelObjectiveNumberType(level, n))) {
                    case ObjectiveCategory::MissionClear: ASSERT_TRUE(meet) << "level " << level << " cannot be won without it"; break;
                    case ObjectiveCategory::Accuracy:
                        o.enemiesKilled = meet ? 4 : 1;
                        o.bulletsFired = meet ? 4 : 100;
                        break;
                    case ObjectiveCategory::Headshot: o.headshotCount = meet ? amount : 0; break;
                    case ObjectiveCategory::Time:
                        if (!meet) o.timeLevelStarted = static_cast<float>(Time::time()) - static_cast<float>(amount) - 60;
                        break;
                    case ObjectiveCategory::PlayerHP: player.hitPoints = meet ? player.maximumHitPoints : 1; break;
                }
            }
            h->Step();
        }
        ASSERT_TRUE(gsh->level_complete->activeInHierarchy()) << "level " << level << " is won";
        EXPECT_EQ(Constants::GetLevelCardEarnedStars(level), stars) << "level " << level;
        gsh->home();
        for (int i = 0; i < 600 && ActiveScene() != kMenuBuildIndex; ++i) h->Step();
        ASSERT_EQ(ActiveScene(), kMenuBuildIndex);
        h->Step();
    }
};

TEST_F(ChapterPath, TwoStarsOnMostLevelsOpenChaptersTwoThreeAndFourEachAfterItsCountdown) {
    StartGame();
    h->StepSeconds(1.1);
    ASSERT_TRUE(Press("MenuCanvas/DailyBonus/Box/Days/Day1")) << "the day's bonus is claimed, so it is not offered again";
    for (int chapter = 0; chapter < 3; ++chapter) {
        const int next = chapter + 1;
        const int required = econ().chaptersList[static_cast<size_t>(next)]->starsRequired;
        int stars = 0;
        for (int position = 0; position < 6; ++position) {
            const int level = 6 * chapter + position;
            const int earned = position == 2 ? 1 : 2;  // one level of each chapter goes badly
            ASSERT_NO_FATAL_FAILURE(WinWithStars(level, earned));
            stars += earned;
            if (stars < required) {
                SelectionAt(6 * next);
                EXPECT_FALSE(PageOpen(next)) << "chapter " << next + 1 << " with " << stars << " stars";
                EXPECT_FALSE(Click(CardPath(6 * next))) << "the locked page covers its cards";
                EXPECT_EQ(h->TextAt(PagePath(next) + "/Locked/Text"),
                          "UNLOCK THIS CHAPTER BY EARNING ATLEAST " + std::to_string(required) + " STARS IN THE PREVIOUS CHAPTER.");
                ASSERT_TRUE(Press("MenuCanvas/LevelSelection/Back"));
                h->StepSeconds(0.5);
            } else if (stars - earned < required) {
                // This win reached the requirement: the page opens once the countdown has run.
                EXPECT_EQ(Constants::GetNextChapter(), next);
                EXPECT_FALSE(PageOpen(next)) << "chapter " << next + 1 << " waits for its countdown";
                h->StepRealSeconds(2.0 + tm().chapterUnlockTime + 1.5);
                SelectionAt(6 * next);
                EXPECT_TRUE(PageOpen(next)) << "chapter " << next + 1 << " opens after its countdown; its lock says \""
                                            << (PageOpen(next) ? "" : h->TextAt(PagePath(next) + "/Locked/Text")) << '"';
                ASSERT_TRUE(Press("MenuCanvas/LevelSelection/Back"));
                h->StepSeconds(0.5);
                EXPECT_EQ(Constants::GetChapterTimerStart(), 0);
            }
        }
        ASSERT_GE(stars, required) << "chapter " << chapter + 1 << " holds too few stars for the next";
    }
    SelectionAt(18);
    EXPECT_TRUE(PageOpen(3));
    ASSERT_TRUE(Click(CardPath(18)));
    h->StepSeconds(0.5);
    EXPECT_EQ(econ().currentLevel, 18);
    EXPECT_TRUE(econ().economyUI.levelSelectionPlayButton->interactable) << "4-1 MISSION 19 can be played";
    EXPECT_EQ(Text("MenuCanvas/LevelSelection/ChapterTitle"), "Chapter 4");
}

}  // namespace
