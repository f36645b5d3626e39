/*
 * Plays the daily bonus row over several runs of the game on one store, moving the clock between
 * them. The row offers one day at a time; a claim is remembered with its time, and the next run
 * compares that time with the clock to offer nothing, the following day or day zero again. A run
 * has to reach the menu and wait out the delayed check before the offer can be read.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "tests/progression/menu_fixture.h"

using namespace engine;
using namespace quiver;

namespace {

class DailyBonusTest : public menu_tests::MenuFixture {
protected:
    DailyBonus& bonus() { return *FindObjectOfType<DailyBonus>(); }
    // A run of the game started `hoursLater` after kStart, up to the bonus check (a missed day
    // resets the row and checks again a second later).
    void PlayAt(double hoursLater) {
        // Hours count from kStart, not from the run before: PlayAt(25) and then PlayAt(26) are one
        // hour apart.
        Boot(menu_tests::kStart + TimeSpan::FromHours(hoursLater));
        StartGame();
        h->StepSeconds(2.05);
    }
    bool Offered() { return Shown("MenuCanvas/DailyBonus"); }
    void Claim(int day) {
        // Days count from 0 but their buttons from Day1, so Claim(0) presses Day1.
        ASSERT_TRUE(Press("MenuCanvas/DailyBonus/Box/Days/Day" + std::to_string(day + 1)));
        h->StepRealSeconds(1.3);  // the cash or gold lands when its effect ends
    }
};

TEST_F(DailyBonusTest, AFreshInstallOffersDayZeroASecondAfterTheMenuLoads) {
    StartGame();
    EXPECT_FALSE(Offered());
    h->StepSeconds(1.05);
    ASSERT_TRUE(Offered());
    EXPECT_EQ(bonus().currentBonus, 0);
    for (size_t i = 0; i < bonus().dailyBonuses.size(); ++i) {
        SCOPED_TRACE(i);
        const Bonus& day = bonus().dailyBonuses[i];
        EXPECT_EQ(day.bonusButton->interactable, i == 0);
        EXPECT_EQ(day.bonusAmountText->text, std::to_string(day.bonusAmount));
        Image* glow = day.bonusButton->gameObject()->GetChild(0)->GetComponent<Image>();
        EXPECT_EQ(glow->enabled(), i == 0);
        EXPECT_EQ(day.bonusButton->GetComponent<Image>()->color, i == 0 ? bonus().offeredDayColor : bonus().otherDayColor);
        const bool gold = day.bonusType == BonusType::Gold;
        EXPECT_EQ(glow->sprite, gold ? bonus().goldImageEffect : bonus().cashImageEffect);
        Image* picture = day.bonusButton->gameObject()->GetChild(0)->GetChild(0)->GetComponent<Image>();
        EXPECT_EQ(picture->color, day.bonusButton->GetComponent<Image>()->color) << "every image of the day";
        // With seven days 7 / 2 is 3, so indices 0 to 2 use the first sprites and 3 to 6 the
        // second.
        const bool firstHalf = i < bonus().dailyBonuses.size() / 2;
        EXPECT_EQ(picture->sprite, gold ? (firstHalf ? bonus().goldSprite01 : bonus().goldSprite02)
                                        : (firstHalf ? bonus().cashSprite01 : bonus().cashSprite02));
    }
    EXPECT_FALSE(Press("MenuCanvas/DailyBonus/Box/Days/Day2")) << "only the offered day can be pressed";
}

TEST_F(DailyBonusTest, DaysNotYetReachedShowTheirRewardDimmedNotAsBlackShapes) {
    StartGame();
    h->StepSeconds(1.05);
    ASSERT_TRUE(Offered());
    const Color dim = bonus().otherDayColor;
    EXPECT_GE(std::min({dim.r, dim.g, dim.b}), 0.35f) << "a black tint turns every picture into a silhouette";
    EXPECT_GE(dim.a, 0.8f);
    EXPECT_LT(std::max({dim.r, dim.g, dim.b}), 0.8f) << "still darker than the offered day";
}

TEST_F(DailyBonusTest, ComingBackTheNextDayOffersTheNextDayAndMissingADayStartsAgain) {
    struct Case {
        double hoursLater;
        bool offered;
        int day;
    } cases[] = {{5, false, 0}, {30, true, 1}, {50, true, 0}};
    // From noon UTC, 5 hours later is the same day, 30 hours is 18:00 the next day, and 50 hours
    // is 14:00 two days on, with one day missed.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hoursLater);
        // Each case starts as a fresh install; StartGame stores the consent answer again after the
        // wipe.
        store.DeleteAll();
        PlayAt(0);
        Claim(0);
        EXPECT_EQ(Constants::GetCoins(), 5000 + bonus().dailyBonuses[0].bonusAmount);
        EXPECT_FALSE(Offered());
        Quit();

        PlayAt(c.hoursLater);
        EXPECT_EQ(Offered(), c.offered);
        if (c.offered) {
            EXPECT_EQ(bonus().currentBonus, c.day);
        }
        Quit();
    }
}

TEST_F(DailyBonusTest, AfterTheLastDayTheRowStartsOverTheSameDay) {
    PlayAt(0);
    const int last = static_cast<int>(bonus().dailyBonuses.size()) - 1;
    // The day before the last was claimed in this run.
    Constants::SetDailyBonusNumber(last);
    // Stamps the claim with this run's clock, so the run at 25 hours finds it made the day before.
    Constants::SetDailyBonusLastTime(DateTime::Now());
    Quit();
    PlayAt(25);
    ASSERT_TRUE(Offered());
    ASSERT_EQ(bonus().currentBonus, last);
    const int gold = Constants::GetGold();
    Claim(last);
    EXPECT_EQ(Constants::GetGold(), gold + bonus().dailyBonuses[static_cast<size_t>(last)].bonusAmount) << "the last day pays gold";
    // Claiming the last day clears the time but leaves the number, so it is the empty time, not
    // the number, that restarts the row.
    EXPECT_FALSE(Constants::GetDailyBonusLastTime());
    EXPECT_EQ(Constants::GetDailyBonusNumber(), last);
    Quit();

    PlayAt(26);  // the same day
    ASSERT_TRUE(Offered());
    EXPECT_EQ(bonus().currentBonus, 0);
}

TEST_F(DailyBonusTest, LeavingWithoutClaimingOffersTheSameDayAtTheNextMenuLoad) {
    PlayAt(0);
    ASSERT_TRUE(Offered());
    ASSERT_TRUE(Press("MenuCanvas/DailyBonus/Box/Later"));
    EXPECT_FALSE(Offered());
    // Reloading the scene in the same run builds the menu anew and runs the check again.
    SceneManager::LoadScene(kMenuBuildIndex);
    h->Step();
    h->StepSeconds(1.05);
    ASSERT_TRUE(Offered());
    EXPECT_EQ(bonus().currentBonus, 0);
}

TEST_F(DailyBonusTest, AfterAClaimNothingIsOfferedUntilTheAppWasPausedOrClosed) {
    PlayAt(0);
    Claim(0);
    SceneManager::LoadScene(kMenuBuildIndex);
    h->Step();
    h->StepSeconds(1.05);
    EXPECT_FALSE(Offered());
    EXPECT_EQ(Constants::GetDailyBonusDontShowAgain(), 0);
    // The clock jumps between pause and resume, 26 hours to 14:00 the next day; the pause is what
    // lets the check offer again within the same run.
    h->engine().Pause();
    h->wallClock().Advance(TimeSpan::FromHours(26));
    h->engine().Resume();
    SceneManager::LoadScene(kMenuBuildIndex);
    h->Step();
    h->StepSeconds(1.05);
    ASSERT_TRUE(Offered());
    EXPECT_EQ(bonus().currentBonus, 1);
}

}  // namespace
