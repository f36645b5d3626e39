/*
 * Drives the game's menu in its own scene: tests open it, press controls by their path, step the
 * engine, then check which panels show, what Constants has stored and which scene is active. A
 * press takes effect at once, while a scene load shows only after the next step, so checks placed
 * between the two see what was stored before the change. Values that the menu reads at its start,
 * such as the mode or the go-to flags, have to be written before OpenMenu or the scene load.
 * Amounts changed later go through SetPower, or are followed by DataRefreshManager.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <iterator>

#include "platform/engine/settings.h"
#include "runtime/core/app_services.h"
#include "tests/progression/menu_fixture.h"

using namespace engine;
using namespace quiver;
using menu_tests::MenuFixture;

namespace {

using Menu_ = MenuFixture;

// Goes in through the start scene, so it also shows that both instances exist once the menu is up.
// They are asserted because the sound checks below need a sound manager to read from.
TEST_F(Menu_, TheStartSceneMakesTheKeepersAndMovesOnToTheMenu) {
    StartGame();
    ASSERT_TRUE(TimeManagement::instance);
    ASSERT_TRUE(SoundManager::instance);
    EXPECT_TRUE(Shown("MenuCanvas/MainMenu"));
    EXPECT_TRUE(Shown("Environment/Main Camera")) << "the forest backdrop is made at menu start";
    EXPECT_EQ(sound().MusicAudioSource->clip, sound().MM);
    EXPECT_EQ(sound().MusicAudioSource->volume, 1.f);
    EXPECT_TRUE(sound().MusicAudioSource->isPlaying());
    EXPECT_EQ(Time::timeScale(), 1.f);
    EXPECT_FLOAT_EQ(Time::fixedDeltaTime(), 0.02f);
}

// The store is compared with the cards themselves, apart from the totals, so editing a card does
// not break the test. In the objective getters the second argument picks the star: 1 is the two
// star objective, 2 the three star one. levelCards1 holds mode 0's cards and levelCards2 mode 1's.
TEST_F(Menu_, EveryMenuStartCopiesTheCurrentModesCardsIntoTheStore) {
    OpenMenu();
    EXPECT_EQ(Constants::GetTotalLevels(), 24);
    EXPECT_EQ(Constants::GetTotalChapters(), 4);
    EXPECT_EQ(Constants::GetChapterRequiredStars(1), 10);
    const LevelCard& card = *econ().levelCards1[1];
    EXPECT_EQ(Constants::GetLevelObjectiveNumberType(1, 1), static_cast<int>(card.twoStarObjective));
    EXPECT_EQ(Constants::GetLevelObjectiveNumberAmount(1, 1), card.twoStarObjectiveAmount);
    EXPECT_EQ(Constants::GetLevelObjectiveNumberAmount(1, 2), card.threeStarObjectiveAmount);
    EXPECT_EQ(Constants::GetLevelCardRewardCash(1), card.cashReward);
    EXPECT_EQ(Constants::GetLevelCardRewardGold(1), card.goldReward);
    EXPECT_EQ(Constants::GetLevelObjectiveMain(1), card.levelMainObjective);

    // The copy is made as the menu starts, so the mode has to be set before OpenMenu. Card 1 is
    // read again, which exposes values left over from mode 0 wherever the two cards differ.
    Constants::Mode = 1;
    OpenMenu();
    const LevelCard& gunCard = *econ().levelCards2[1];
    EXPECT_EQ(Constants::GetLevelObjectiveMain(1), gunCard.levelMainObjective) << "the next start copies mode 1's cards";
    EXPECT_EQ(Constants::GetLevelCardRewardCash(1), gunCard.cashReward);
    EXPECT_EQ(Constants::GetLevelObjectiveNumberType(1, 1), static_cast<int>(gunCard.twoStarObjective));
}

TEST_F(Menu_, ALevelStartedAfterAModeSwitchInTheMenuGetsItsOwnModesCards) {
    OpenMenu();  // copies mode 0's cards
    ToLevelSelection(1);
    // At this point the store still holds mode 0's cards, so Play has to copy again for mode 1.
    // Without that the level would run with the bow card's objectives and rewards. No step
    // follows, so the checks see the store as it is before the scene changes.
    ASSERT_TRUE(Press("MenuCanvas/LevelSelection/SideBar/Play"));
    const LevelCard& gunCard = *econ().levelCards2[0];
    EXPECT_EQ(Constants::GetLevelObjectiveMain(0), gunCard.levelMainObjective);
    EXPECT_EQ(Constants::GetLevelCardRewardCash(0), gunCard.cashReward);
    EXPECT_EQ(Constants::GetLevelObjectiveNumberType(0, 1), static_cast<int>(gunCard.twoStarObjective));
    EXPECT_EQ(Constants::GetLevelCardUserLevel(0), gunCard.userLevelReward);
}

TEST_F(Menu_, PlayWithTooLittlePowerOpensThePowerDialogAndLoadsNothing) {
    // A level costs two bars, so 0 and 1 are the amounts that fall short. The menu is opened anew
    // for each, which keeps the first pass's dialog out of the second.
    for (int bars : {0, 1}) {
        SCOPED_TRACE(bars);
        OpenMenu();
        ToLevelSelection();
        SetPower(bars);
        ASSERT_TRUE(Press("MenuCanvas/LevelSelection/SideBar/Play"));
        EXPECT_TRUE(Shown("MenuCanvas/PowerDialog"));
        EXPECT_FALSE(Shown("MenuCanvas/LevelSelection"));
        EXPECT_TRUE(Shown("MenuCanvas/Loading"));
        // The loading panel goes up even though nothing loads. Waiting slightly past its time
        // shows that it goes away by itself, and the unchanged scene and power show that a refused
        // Play neither loads late nor charges.
        h->StepSeconds(Menu::loadingSeconds + 0.1);
        EXPECT_FALSE(Shown("MenuCanvas/Loading"));
        EXPECT_EQ(ActiveScene(), kMenuBuildIndex);
        EXPECT_EQ(Constants::GetUserPower(), bars);
        ASSERT_TRUE(Press("MenuCanvas/PowerDialog/Box/Close"));
        EXPECT_TRUE(Shown("MenuCanvas/LevelSelection")) << "closing the dialog goes back where it came from";
    }
}

TEST_F(Menu_, APowerDialogClosedByAFullMeterGoesBackToTheLevelSelection) {
    OpenMenu();
    ToLevelSelection();
    SetPower(1);
    Constants::SetGold(40);
    // The gold was written straight to the store, so the economy is told to read it again before
    // the purchase relies on it.
    econ().DataRefreshManager();
    ASSERT_TRUE(Press("MenuCanvas/LevelSelection/SideBar/Play"));
    ASSERT_TRUE(Shown("MenuCanvas/PowerDialog"));
    // Lets the loading panel that Play put up run out before the dialog under test is used.
    h->StepSeconds(Menu::loadingSeconds + 0.1);
    ASSERT_TRUE(Press("MenuCanvas/PowerDialog/Box/FullPower"));
    EXPECT_FALSE(Shown("MenuCanvas/PowerDialog")) << "a full meter closes the dialog";
    EXPECT_TRUE(Shown("MenuCanvas/LevelSelection"));
    EXPECT_TRUE(Shown("MenuCanvas/LevelSelection/SideBar"));
    ASSERT_TRUE(Press("MenuCanvas/LevelSelection/SideBar/Play")) << "the player can play on";
    // The press only asks for the level; the scene changes in the next step.
    h->Step();
    EXPECT_EQ(ActiveScene(), 2);
}

// Two bars is the exact price, so this is the lowest amount that works: 2 - 2 leaves 0. The power
// is checked in the store before the step and in the time manager after it, which shows that the
// load does not bring the spent bars back.
TEST_F(Menu_, PlayWithTwoBarsAndTheRequiredBowSpendsThemAndLoadsTheLevel) {
    OpenMenu();
    ToLevelSelection();
    SetPower(2);
    ASSERT_TRUE(Press("MenuCanvas/LevelSelection/SideBar/Play"));
    EXPECT_EQ(Constants::GetUserPower(), 0) << "stored before the scene changes";
    EXPECT_EQ(Constants::GetCurrentLevelSelected(), 0);
    EXPECT_EQ(Constants::GetLevelCardUserLevel(0), econ().levelCards[0]->userLevelReward);
    h->Step();
    EXPECT_EQ(ActiveScene(), 2);
    EXPECT_EQ(tm().currentUserPower, 0);
}

TEST_F(Menu_, AWeakerBowOpensTheRequiredWeaponDialogInBowModeAndIgnoreStillPlays) {
    Constants::SetUnlockedLevels(6);
    OpenMenu();
    ToLevelSelection();
    // Cards are indexed from 0 but their objects are named from 1, so index 5 is Card6. Six levels
    // must be unlocked for it to be playable, and that is stored before the menu opens.
    const int card = 5;  // needs bow 2
    ASSERT_TRUE(Press("MenuCanvas/LevelSelection/Pages/Chapter1/Cards/Card6"));
    ASSERT_EQ(econ().currentLevel, card);
    ASSERT_TRUE(Press("MenuCanvas/LevelSelection/SideBar/Play"));
    EXPECT_TRUE(Shown("MenuCanvas/RequiredWeapon"));
    EXPECT_EQ(Text("MenuCanvas/RequiredWeapon/Box/Heading"), "REQUIRED WEAPON");
    EXPECT_EQ(Text("MenuCanvas/RequiredWeapon/Box/Text"), "LONGBOW\nIS REQUIRED TO SUCCESSFULLY COMPLETE THIS LEVEL.");
    // Opening the dialog charges nothing and loads nothing. The price is taken only when Ignore
    // goes ahead with the level: 8 - 2 = 6.
    EXPECT_EQ(Constants::GetUserPower(), 8);
    EXPECT_EQ(ActiveScene(), kMenuBuildIndex);

    ASSERT_TRUE(Press("MenuCanvas/RequiredWeapon/Box/Ignore"));
    EXPECT_EQ(Constants::GetUserPower(), 6);
    EXPECT_EQ(Constants::GetCurrentLevelSelected(), card);
    h->Step();
    EXPECT_EQ(ActiveScene(), 2);
}

TEST_F(Menu_, TheRequiredWeaponDialogOpensTheArmoryOnTheRequiredBowAndBackReturnsToTheSelection) {
    Constants::SetUnlockedLevels(6);
    OpenMenu();
    ToLevelSelection();
    ASSERT_TRUE(Press("MenuCanvas/LevelSelection/Pages/Chapter1/Cards/Card6"));
    ASSERT_TRUE(Press("MenuCanvas/LevelSelection/SideBar/Play"));
    ASSERT_TRUE(Press("MenuCanvas/RequiredWeapon/Box/Armory"));
    EXPECT_TRUE(Shown("MenuCanvas/Upgrades"));
    // The bow index also starts at 0 while the display objects start at 1, so bow 2 is shown by
    // Bow3. The armory opens on the bow the card asked for, not on the one in use.
    EXPECT_EQ(econ().currentBow, 2);
    EXPECT_TRUE(Shown("WeaponShowcase/WeaponCamera"));
    EXPECT_TRUE(Shown("WeaponShowcase/Bows/Bow3"));
    // Back has to return to the screen the armory was opened from. From the main menu the same
    // button would lead there instead, as the back key cases below check for both routes.
    ASSERT_TRUE(Press("MenuCanvas/Upgrades/Back"));
    EXPECT_TRUE(Shown("MenuCanvas/LevelSelection"));
    EXPECT_FALSE(Shown("MenuCanvas/Upgrades"));
    EXPECT_FALSE(Shown("WeaponShowcase")) << "the weapon display goes with the armory";
}

TEST_F(Menu_, InGunModeAWeakerBowOnlyHidesTheSelectionBehindTheLoadingPanel) {
    // No gun card needs a bow; make one that does.
    Constants::Mode = 1;
    OpenMenu();
    // Changes the card the economy is holding, so it has to come after OpenMenu and before Play
    // looks at the requirement.
    econ().levelCards2[0]->requiredWeaponNumber = 3;
    ToLevelSelection(1);
    ASSERT_TRUE(Press("MenuCanvas/LevelSelection/SideBar/Play"));
    EXPECT_FALSE(Shown("MenuCanvas/RequiredWeapon"));
    EXPECT_FALSE(Shown("MenuCanvas/LevelSelection"));
    EXPECT_TRUE(Shown("MenuCanvas/Loading"));
    // The step gives a requested load the chance to happen. The scene stays the menu and all 8
    // bars are kept, so in this mode the weaker bow stops Play before anything is spent.
    h->Step();
    EXPECT_EQ(ActiveScene(), kMenuBuildIndex);
    EXPECT_EQ(Constants::GetUserPower(), 8);
}

// The limit includes 2000 itself: 1999 gives only the message and 2000 opens the duel menu. After
// each direct write to the store DataRefreshManager is called, so that the button judges the new
// amount.
TEST_F(Menu_, TheDuelNeeds2000CashAndAConnectionThatCannotBeMadeGivesTheFeeBack) {
    OpenMenu();
    Constants::SetCoins(1999);
    econ().DataRefreshManager();
    ASSERT_TRUE(Press("MenuCanvas/MainMenu/Duel"));
    EXPECT_FALSE(Shown("MenuCanvas/PVPMenu"));
    EXPECT_EQ(Text("MenuCanvas/Feedback"), "YOU NEED ATLEAST 2000 CASH");

    Constants::SetCoins(2000);
    econ().DataRefreshManager();
    ASSERT_TRUE(Press("MenuCanvas/MainMenu/Duel"));
    ASSERT_TRUE(Shown("MenuCanvas/PVPMenu"));
    ASSERT_TRUE(Press("MenuCanvas/PVPMenu/Box/Controls/Connect"));
    EXPECT_EQ(Constants::GetCoins(), 2000) << "the fee waits for the cash clip";
    // This harness has no room service: the connection fails at once and the fee comes back
    // (the duel tests take it through a real server).
    EXPECT_EQ(econ().pendingCurrencyChanges(), 0);
    EXPECT_EQ(econ().economyUI.cashToAddText->text, "2000");
    EXPECT_TRUE(econ().economyUI.pvpConnectButton->interactable);
    // Waits past the end of the cash clip, the point at which a fee still pending would be taken.
    // The cash is 2000 before and after, in the store and in the header, so the fee and its return
    // cancel out.
    h->StepRealSeconds(menu().cashAddAnimation->length + 0.05);
    EXPECT_EQ(Constants::GetCoins(), 2000);
    EXPECT_EQ(Text("MenuCanvas/Header/Cash/Value"), "2000");
}

TEST_F(Menu_, ACurrencyChangeStillWaitingWhenTheMenuUnloadsTakesEffect) {
    OpenMenu();
    // The change is queued behind its animation, and the scene is replaced before that can finish.
    // The unload has to apply it: 3000 is the 5000 the menu started with less 2000. If it were
    // dropped, the player would keep money already spent.
    econ().AddCashAnimation(-2000);
    SceneManager::LoadScene(2);  // the duel or a level loads before the effect ends
    h->Step();
    EXPECT_EQ(Constants::GetCoins(), 3000);
}

TEST_F(Menu_, TheSettingsSwitchFollowsItsImageAndMutesItsChannels) {
    OpenMenu();
    Image* music = menu().musicImage;
    ASSERT_EQ(music->sprite, menu().toggleOnSprite) << "a first start shows the switches on";
    ASSERT_TRUE(Press("MenuCanvas/Header/Settings"));
    ASSERT_TRUE(Press("MenuCanvas/Settings/Box/General/Music/Toggle"));
    EXPECT_EQ(Constants::GetMusicStatus(), 0);
    EXPECT_EQ(music->sprite, menu().toggleOffSprite);
    EXPECT_TRUE(sound().MusicAudioSource->mute);
    // The music switch must leave the effects channels alone; the sound switch further down is the
    // one that mutes them.
    EXPECT_FALSE(sound().SoundAudioSourceOne->mute);

    // The stored value does not matter, only what the switch showed.
    Constants::SetMusicStatus(1);
    // The switch shows off while the store was just set to 1. Going by the store, the press would
    // turn the music off and leave 0; going by the image it turns it on, and 1 is what is
    // expected.
    ASSERT_TRUE(Press("MenuCanvas/Settings/Box/General/Music/Toggle"));
    EXPECT_EQ(Constants::GetMusicStatus(), 1);
    EXPECT_FALSE(sound().MusicAudioSource->mute);
    EXPECT_EQ(sound().MusicAudioSource->volume, 1.f);

    ASSERT_TRUE(Press("MenuCanvas/Settings/Box/General/Sound/Toggle"));
    EXPECT_EQ(Constants::GetSoundStatus(), 0);
    // Muting does not stop a source. The press that turns sound off still starts its own click, so
    // the clip is set and playing while nothing is heard.
    EXPECT_TRUE(sound().SoundAudioSourceOne->mute);
    EXPECT_TRUE(sound().SoundAudioSourceThree->mute);
    EXPECT_EQ(sound().SoundAudioSourceOne->clip, sound().buttonClick) << "the click still plays, silently";
    EXPECT_TRUE(sound().SoundAudioSourceOne->isPlaying());
}

TEST_F(Menu_, ThePowerDialogFlagOfTheLevelOpensTheDialogASecondAfterTheMenuStarts) {
    StartGame();
    // The power is set in the running time manager as well as in the store, because that object
    // outlives the scene load and would otherwise still hold its earlier amount.
    tm().currentUserPower = 1;
    Constants::SetUserPower(1);
    Constants::SetGoToPowerDialog(1);
    Constants::SetGoToNextLevel(1);
    SceneManager::LoadScene(kMenuBuildIndex);
    h->Step();
    // Both flags are cleared as soon as the menu starts, before the dialog shows, so they work
    // once and a later menu start does not open the dialog again.
    EXPECT_EQ(Constants::GetGoToPowerDialog(), 0);
    EXPECT_EQ(Constants::GetGoToNextLevel(), 0);
    EXPECT_FALSE(Shown("MenuCanvas/PowerDialog"));
    h->StepSeconds(1.05);
    EXPECT_TRUE(Shown("MenuCanvas/PowerDialog"));
    EXPECT_EQ(Text("MenuCanvas/Header/Power/Bars"), "1");

    // Refilled meanwhile: the message instead of the dialog.
    Constants::SetGoToPowerDialog(1);
    SceneManager::LoadScene(kMenuBuildIndex);
    h->Step();
    // The bars arrive after the flag was read but before the second is over. Getting the message
    // shows that the power is judged when the dialog is due, not when the menu starts.
    tm().AddUserPowerBars(8, false);
    h->StepSeconds(1.05);
    EXPECT_FALSE(Shown("MenuCanvas/PowerDialog"));
    EXPECT_EQ(Text("MenuCanvas/Feedback"), "POWER IS ALREADY FULL");
}

TEST_F(Menu_, AFullMeterClosesThePowerDialog) {
    OpenMenu();
    // The meter is full at 8. Starting from 6, the first bar makes 7 and the dialog stays; the
    // second makes 8 and closes it without a press.
    SetPower(6);
    ASSERT_TRUE(Press("MenuCanvas/Header/Power"));
    ASSERT_TRUE(Shown("MenuCanvas/PowerDialog"));
    tm().AddUserPowerBars(1, false);
    EXPECT_TRUE(Shown("MenuCanvas/PowerDialog"));
    tm().AddUserPowerBars(1, false);
    EXPECT_FALSE(Shown("MenuCanvas/PowerDialog"));
}

TEST_F(Menu_, StoreLinksOpenThePagesTheSettingsName) {
    // Written before OpenMenu, since the menu decides from these members which links it offers, as
    // the next test shows.
    PlayerSettings::SetString("storePageUrl", "https://store.test/quiver");
    PlayerSettings::SetString("developerPageUrl", "https://store.test/maker");
    PlayerSettings::SetString("privacyPolicyUrl", "https://maker.test/privacy");
    OpenMenu();
    ASSERT_TRUE(Press("MenuCanvas/MainMenu/Links/Rate"));
    ASSERT_TRUE(Press("MenuCanvas/MainMenu/Links/MoreGames"));
    ASSERT_TRUE(Press("MenuCanvas/MainMenu/Links/Privacy"));
    EXPECT_EQ(h->app().openedUrls, (std::vector<std::string>{"https://store.test/quiver", "https://store.test/maker",
                                                              "https://maker.test/privacy"}));
    // The settings are shared by the whole process, and the next test needs them absent.
    for (const char* member : {"storePageUrl", "developerPageUrl", "privacyPolicyUrl"}) PlayerSettings::Remove(member);
}

TEST_F(Menu_, WithoutAddressesOnlyPrivacyIsOfferedAndOpensTheGamesOwnNotice) {
    OpenMenu();
    EXPECT_FALSE(Shown("MenuCanvas/MainMenu/Links/Rate")) << "nothing to open";
    EXPECT_FALSE(Shown("MenuCanvas/MainMenu/Links/MoreGames")) << "nothing to open";
    ASSERT_TRUE(Press("MenuCanvas/MainMenu/Links/Privacy"));
    ASSERT_EQ(h->app().openedUrls.size(), 1u);
    const std::string notice = h->app().openedUrls[0];
    ASSERT_EQ(notice.rfind("file://", 0), 0u) << notice;
    std::ifstream page(notice.substr(7));
    // The extra parentheses around the first iterator are needed: without them the line would
    // declare a function called text instead of reading the page.
    const std::string text((std::istreambuf_iterator<char>(page)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("What it sends"), std::string::npos) << "the notice is shipped with the game: " << notice;
    // Only the game's own pages open from the file system.
    EXPECT_FALSE(engine::IsOpenableAddress("file:///etc/passwd"));
    // This address begins with the notice's own but climbs out of its folder, so comparing
    // beginnings alone would accept it.
    EXPECT_FALSE(engine::IsOpenableAddress(notice + "/../../../etc/passwd"));
}

TEST_F(Menu_, TheBackKeyOnTheMainMenuAsksToQuit) {
    OpenMenu();
    h->input().SetKey(KeyCode::Escape, true);
    // The key has to be down during a step for the menu to see it, and is let go afterwards so
    // that it does not count as held later on.
    h->Step();
    h->input().SetKey(KeyCode::Escape, false);
    ASSERT_TRUE(Shown("MenuCanvas/ExitDialog"));
    ASSERT_TRUE(Press("MenuCanvas/ExitDialog/Box/No"));
    EXPECT_FALSE(Shown("MenuCanvas/ExitDialog"));
    ASSERT_TRUE(Press("MenuCanvas/MainMenu/Links/Exit"));
    ASSERT_TRUE(Press("MenuCanvas/ExitDialog/Box/Yes"));
    EXPECT_TRUE(Application::quitRequested());
}

// The back key does what the front screen's back or close button does.
TEST_F(Menu_, TheBackKeyClosesTheFrontScreenOrDialog) {
    // One way of bringing up a screen, with the panel that one back press must hide and the panel
    // that must then be showing. open runs on a freshly opened main menu.
    struct Case {
        const char* name;
        std::function<void()> open;
        const char* closed;  // hidden after the back key
        const char* shown;   // showing after it
    };
    // Gives back an action for later instead of pressing now. A failed assertion inside it leaves
    // only that action, so the loop below has to look for the failure itself.
    auto press = [this](const char* path) { return [this, path] { ASSERT_TRUE(Press(path)); }; };
    // Choosing a mode shows the loading panel for a while before the selection can be used.
    auto toLevelSelection = [this] {
        ToLevelSelection();
        h->StepSeconds(Menu::loadingSeconds);
    };
    const Case cases[] = {
        {"armory", press("MenuCanvas/MainMenu/Armory"), "MenuCanvas/Upgrades", "MenuCanvas/MainMenu"},
        {"mode selection", press("MenuCanvas/MainMenu/Play"), "MenuCanvas/ModeSelection", "MenuCanvas/MainMenu"},
        {"level selection", toLevelSelection, "MenuCanvas/LevelSelection", "MenuCanvas/MainMenu"},
        {"armory from the required weapon",
         [this, toLevelSelection] {
             Constants::SetUnlockedLevels(6);
             toLevelSelection();
             ASSERT_TRUE(Press("MenuCanvas/LevelSelection/Pages/Chapter1/Cards/Card6"));
             ASSERT_TRUE(Press("MenuCanvas/LevelSelection/SideBar/Play"));
             ASSERT_TRUE(Press("MenuCanvas/RequiredWeapon/Box/Armory"));
             // Play put up the loading panel, and the back key does nothing while that covers a
             // screen, so it has to run out first.
             h->StepSeconds(Menu::loadingSeconds);
         },
         "MenuCanvas/Upgrades", "MenuCanvas/LevelSelection"},
        {"settings", press("MenuCanvas/Header/Settings"), "MenuCanvas/Settings", "MenuCanvas/MainMenu"},
        {"duel", press("MenuCanvas/MainMenu/Duel"), "MenuCanvas/PVPMenu", "MenuCanvas/MainMenu"},
        {"power", [this] { SetPower(3); ASSERT_TRUE(Press("MenuCanvas/Header/Power")); }, "MenuCanvas/PowerDialog",
         "MenuCanvas/MainMenu"},
        {"no video over power",
         [this] {
             // Three bars keep the meter below full, since a full one closes the dialog. The video
             // notice then stands over the power dialog, and back may close only the notice.
             SetPower(3);
             ASSERT_TRUE(Press("MenuCanvas/Header/Power"));
             ASSERT_TRUE(Press("MenuCanvas/PowerDialog/Box/Video"));
         },
         "MenuCanvas/NoRewarded", "MenuCanvas/PowerDialog"},
        {"required weapon over the loading panel",
         [this, toLevelSelection] {
             Constants::SetUnlockedLevels(6);
             toLevelSelection();
             ASSERT_TRUE(Press("MenuCanvas/LevelSelection/Pages/Chapter1/Cards/Card6"));
             ASSERT_TRUE(Press("MenuCanvas/LevelSelection/SideBar/Play"));
             // There is no wait here, unlike the armory case: a dialog in front of the loading
             // panel must still answer the back key.
             ASSERT_TRUE(Shown("MenuCanvas/Loading"));
         },
         "MenuCanvas/RequiredWeapon", "MenuCanvas/LevelSelection"},
        {"daily bonus", [this] { menu().ObjectEnabler(FindObjectOfType<DailyBonus>()->dailyBonusUIObject); },
         "MenuCanvas/DailyBonus", "MenuCanvas/MainMenu"},
        {"exit question asked by the back key", [this] { Back(); }, "MenuCanvas/ExitDialog", "MenuCanvas/MainMenu"},
        {"exit question", press("MenuCanvas/MainMenu/Links/Exit"), "MenuCanvas/ExitDialog", "MenuCanvas/MainMenu"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new run for each case, so that power, unlocked levels and open panels do not carry
        // over from the one before.
        Boot();
        // Today's bonus was taken: its dialog would come up over the screen a second in.
        Constants::SetDailyBonusDontShowAgain(0);
        OpenMenu();
        c.open();
        // Assertions inside open do not end this function. Without this line a screen that failed
        // to open would be followed by a back press on the wrong one.
        if (HasFatalFailure()) return;
        ASSERT_TRUE(Shown(c.closed));
        Back();
        EXPECT_FALSE(Shown(c.closed));
        EXPECT_TRUE(Shown(c.shown));
        EXPECT_FALSE(Shown("MenuCanvas/ExitDialog")) << "one press goes back one step";
        EXPECT_FALSE(Application::quitRequested());
    }
}

// Compare the required weapon case above: here nothing stands in front of the loading panel, so
// the press must be ignored. No time is stepped after the mode is chosen, which keeps the panel
// up.
TEST_F(Menu_, TheBackKeyDoesNothingUnderTheLoadingPanel) {
    OpenMenu();
    ASSERT_TRUE(Press("MenuCanvas/MainMenu/Play"));
    ASSERT_TRUE(Press("MenuCanvas/ModeSelection/Bow"));
    ASSERT_TRUE(Shown("MenuCanvas/Loading"));
    Back();
    EXPECT_TRUE(Shown("MenuCanvas/LevelSelection")) << "the panel under the loading panel stays";
    EXPECT_FALSE(Shown("MenuCanvas/ExitDialog"));
}

TEST_F(Menu_, TheSideBarSlidesInFromTheRightAndStopsAtZero) {
    OpenMenu();
    ToLevelSelection();
    RectTransform* bar = econ().economyUI.levelSelectionSideBar;
    // Choosing a card starts the slide over from 300, whatever position the opening left the bar
    // in.
    econ().ChangeLevelCard(0);
    EXPECT_EQ(bar->anchoredPosition.x, 300.f);
    h->StepSeconds(0.1);
    EXPECT_GT(bar->anchoredPosition.x, 0.f);
    EXPECT_LT(bar->anchoredPosition.x, 300.f);
    // 0.4 seconds in all is past the end of the slide. The comparison is exact, so the bar has to
    // be set to 0 at the end and may neither overshoot nor merely come close.
    h->StepSeconds(0.3);
    EXPECT_EQ(bar->anchoredPosition.x, 0.f);
}

}  // namespace
