/*
 * Drives the menu's header counters, its power dialog and the cash and gold effects, and checks
 * the stored balances against what the screen shows. Starting gold and experience go into
 * Constants before the menu opens and reads them. Power is held both by the time manager and in
 * the store, so the purchases check both. Cash and gold gains land only when their effect has
 * played, which is why the tests step real seconds before reading the new balance.
 */
#include <gtest/gtest.h>

#include "tests/progression/menu_fixture.h"

using namespace engine;
using namespace quiver;

namespace {

class Counters : public menu_tests::MenuFixture {
protected:
    // The power dialog open with `bars` of power and `gold` gold.
    void PowerDialog(int bars, int gold) {
        // Gold is stored before the menu opens, but power is set after it, because SetPower needs
        // the running time manager. SetPower touches no text, so the refresh below brings the
        // header up to date.
        Constants::SetGold(gold);
        OpenMenu();
        SetPower(bars);
        econ().DataRefreshManager();
        // A full meter opens no dialog, so with 8 bars the helper stops at the menu.
        if (bars < 8) {
            ASSERT_TRUE(Press("MenuCanvas/Header/Power"));
            ASSERT_TRUE(Shown("MenuCanvas/PowerDialog"));
        }
    }
    std::string Feedback() { return econ().economyUI.feedbackActionText->text; }
};

TEST_F(Counters, AFreshInstallShowsItsStartingBalances) {
    OpenMenu();
    EXPECT_EQ(Text("MenuCanvas/Header/Cash/Value"), "5000");
    EXPECT_EQ(Text("MenuCanvas/Header/Gold/Value"), "0");
    EXPECT_EQ(Text("MenuCanvas/Header/XP/Level"), "XP   1");
    EXPECT_EQ(econ().economyUI.userLevelProgress->fillAmount, 0.f);
    EXPECT_EQ(Text("MenuCanvas/Header/Power/Bars"), "8");
    EXPECT_EQ(econ().economyUI.userPowerFiller->fillAmount, 1.f);
}

TEST_F(Counters, TheExperienceBarShowsProgressTowardsTheNextLevel) {
    Constants::SetUserLevel(2);
    Constants::SetUserLevelProgress(50);
    OpenMenu();
    EXPECT_EQ(Text("MenuCanvas/Header/XP/Level"), "XP   2");
    // Level 2 needs 125 points, so 50 of them fill 0.4 of the bar.
    EXPECT_FLOAT_EQ(econ().economyUI.userLevelProgress->fillAmount, 50.f / 125.f);
}

TEST_F(Counters, GoldPurchasesOfPowerAndTheirRefusals) {
    struct Case {
        const char* name;
        int bars, gold;
        const char* button;
        int barsAfter, goldAfter;
        const char* message;  // empty: no message
    } cases[] = {
        {"4 gold is short of one bar", 6, 4, "OneBar", 6, 4, "YOU HAVE INSUFFICIENT COINS"},
        {"5 gold buys one bar", 6, 5, "OneBar", 7, 0, ""},
        {"31 gold is short of the refill", 6, 31, "FullPower", 6, 31, "YOU HAVE INSUFFICIENT COINS"},
        {"the refill charges 32 in full at 7 of 8", 7, 40, "FullPower", 8, 8, ""},
    };
    // The cases share one engine and store; PowerDialog reloads the menu and overwrites gold and
    // power, so no case inherits the balance of the one before.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PowerDialog(c.bars, c.gold);
        ASSERT_TRUE(Press(std::string("MenuCanvas/PowerDialog/Box/") + c.button));
        EXPECT_EQ(tm().currentUserPower, c.barsAfter);
        EXPECT_EQ(Constants::GetUserPower(), c.barsAfter);
        EXPECT_EQ(Constants::GetGold(), c.goldAfter);
        EXPECT_EQ(Text("MenuCanvas/Header/Gold/Value"), std::to_string(c.goldAfter));
        if (*c.message) {
            EXPECT_TRUE(Shown("MenuCanvas/Feedback"));
            EXPECT_EQ(Feedback(), c.message);
        } else {
            EXPECT_FALSE(Shown("MenuCanvas/Feedback"));
        }
    }
}

TEST_F(Counters, WithFullPowerTheGoldIsKeptAndTheMessageSaysSo) {
    PowerDialog(8, 5);
    // Called directly because a full meter offers no buy button to press.
    econ().GetUserPowerWithCoins();
    EXPECT_EQ(Constants::GetGold(), 5);
    EXPECT_EQ(Feedback(), "POWER IS ALREADY FULL");
    // The extra 0.05 seconds is about three frames of 1/64 second, enough to pass the end of the
    // clip.
    h->StepRealSeconds(menu().feedbackAnimation->length + 0.05);
    EXPECT_FALSE(Shown("MenuCanvas/Feedback")) << "the message goes once its clip has played";
    ASSERT_TRUE(Press("MenuCanvas/Header/Power"));
    EXPECT_FALSE(Shown("MenuCanvas/PowerDialog")) << "a full meter has no dialog";
    EXPECT_EQ(Feedback(), "POWER IS ALREADY FULL");
}

TEST_F(Counters, AddingOneBarBelowTheTopPlaysThePowerEffectAndTheLastBarDoesNot) {
    OpenMenu();
    SetPower(6);
    tm().AddUserPowerBars(1, false);
    EXPECT_TRUE(Shown("MenuCanvas/PowerEffect"));
    h->StepRealSeconds(menu().powerAddAnimation->length + 0.05);
    EXPECT_FALSE(Shown("MenuCanvas/PowerEffect"));
    EXPECT_EQ(sound().SoundAudioSourceOne->clip, sound().powerAddSoundClip) << "its sound comes as the effect ends";
    // 7 bars plus 8 would be 15; the count stops at 8, and reaching the top shows no effect.
    tm().AddUserPowerBars(8, false);
    EXPECT_EQ(tm().currentUserPower, 8);
    EXPECT_FALSE(Shown("MenuCanvas/PowerEffect"));
}

TEST_F(Counters, WithoutTheAdServiceTheVideoButtonSaysNoVideoIsAvailable) {
    PowerDialog(6, 0);
    ASSERT_TRUE(Press("MenuCanvas/PowerDialog/Box/Video"));
    EXPECT_EQ(tm().currentUserPower, 6);
    EXPECT_TRUE(Shown("MenuCanvas/NoRewarded"));
    econ().RewardedVideoComplete();  // what a finished video pays
    EXPECT_EQ(tm().currentUserPower, 7);
}

TEST_F(Counters, CashAndGoldGainsPlayTheirEffectAndLandWhenItEnds) {
    OpenMenu();
    econ().AddCashAnimation(500);
    econ().AddCoinsAnimation(5);
    EXPECT_TRUE(Shown("MenuCanvas/CashEffect"));
    EXPECT_TRUE(Shown("MenuCanvas/GoldEffect"));
    EXPECT_EQ(Text("MenuCanvas/CashEffect/Amount"), "500");
    EXPECT_EQ(Text("MenuCanvas/GoldEffect/Amount"), "5");
    // The effects are running but nothing is paid yet.
    EXPECT_EQ(Constants::GetCoins(), 5000);
    h->StepRealSeconds(1.25);
    EXPECT_EQ(Constants::GetCoins(), 5500);
    EXPECT_EQ(Constants::GetGold(), 5);
    EXPECT_EQ(Text("MenuCanvas/Header/Cash/Value"), "5500");
    EXPECT_EQ(Text("MenuCanvas/Header/Gold/Value"), "5");
    EXPECT_FALSE(Shown("MenuCanvas/CashEffect"));
    EXPECT_EQ(econ().pendingCurrencyChanges(), 0);
}

TEST_F(Counters, ChangesRunningAtOnceAllTakeEffect) {
    OpenMenu();
    econ().AddCashAnimation(300);
    h->StepRealSeconds(0.5);
    Constants::SetCoins(Constants::GetCoins() - 1000);  // spent meanwhile
    econ().AddCashAnimation(200);
    h->StepRealSeconds(1.3);
    // 5000 + 300 - 1000 + 200 = 4500. A gain must be added to the balance found when it lands;
    // writing back a total worked out at the start would undo the spending.
    EXPECT_EQ(Constants::GetCoins(), 4500);
}

}  // namespace
