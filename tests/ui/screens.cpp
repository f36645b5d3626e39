/*
 * Holds the recipes that bring up the screens for the UI tests, each a name with a function that
 * drives a harness there. Building the lists runs none of the recipes; a test calls one later,
 * after RegisterGameScenes, because LoadScene needs the scene numbers registered there. The
 * recipes build on each other: OpenMenu leads to the level selection and the armory, StartLevel to
 * Play and Complete, and DuelHud to Result. Some screens are reached by pressing buttons, others
 * by setting game state or calling the game's code directly. A failed ASSERT in a helper leaves
 * only that helper, so its caller still runs on.
 */
#include "tests/ui/screens.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "app/level_start.h"
#include "duel/player_name_input.h"
#include "duel/player_ui.h"
#include "level/gameplay_script_handler.h"
#include "level/objective.h"
#include "platform/engine.h"
#include "platform/engine/settings.h"
#include "progression/economy_content.h"
#include "progression/economy_manager.h"
#include "progression/menu.h"
#include "progression/time_management.h"
#include "scenes/duel_scene.h"
#include "scenes/duel_scene_parts.h"
#include "scenes/level_scene.h"
#include "scenes/menu_scene.h"
#include "store/constants.h"

namespace ui_tests {

using namespace engine;
using namespace quiver;
using testing_support::Harness;

namespace {

// Reports a missing button without stopping, so the path in the message is the first thing to look
// at when a later step fails too.
void Press(Harness& h, std::string_view path) { EXPECT_TRUE(h.Press(path)) << "no button to press at " << path; }

// The menu as a returning player sees it: consent answered, today's bonus taken.
void OpenMenu(Harness& h, bool consentAnswered = true) {
    // Written before the scene loads, so that the menu finds the answer when it comes up.
    if (consentAnswered) PlayerPrefs::SetInt(Constants::CONSENT_ACCEPTED, 1);
    ASSERT_TRUE(h.LoadScene(1));
    h.StepSeconds(1.5);  // the daily bonus comes after a second
    // The bonus dialog is closed only when it is there; otherwise this helper has nothing left to
    // do.
    if (h.Find("MenuCanvas/DailyBonus")) Press(h, "MenuCanvas/DailyBonus/Box/Later");
}
// The mode is the name of a button under ModeSelection, \"Bow\" or \"Gun\", not the mode number
// the level helpers take.
void ToLevelSelection(Harness& h, const char* mode) {
    OpenMenu(h);
    Press(h, "MenuCanvas/MainMenu/Play");
    Press(h, std::string("MenuCanvas/ModeSelection/") + mode);
    h.StepSeconds(0.6);  // the side bar slides in
}
void ToArmory(Harness& h) {
    OpenMenu(h);
    Press(h, "MenuCanvas/MainMenu/Armory");
    h.StepSeconds(0.6);
}
// Usable only once the menu scene is loaded, since it dereferences the live instance.
Menu& menu() { return *Menu::instance; }

// The card with the longest mission sentence of a mode: the objective dialog's hardest case.
int LongestMission(int mode) {
    auto cards = LoadLevelCards(Application::contentDirectory() + "/level_cards_mode" + std::to_string(mode) + ".json");
    // When the cards cannot be loaded the search falls back to the first level.
    if (!cards) return 0;
    const auto& list = *cards.value;
    // Length is counted in bytes, and of equally long sentences the first wins.
    const auto longest = std::max_element(list.begin(), list.end(), [](const auto& a, const auto& b) {
        return a->levelMainObjective.size() < b->levelMainObjective.size();
    });
    // The position in the card file serves as the level number in StartLevel, so the list must not
    // be sorted or filtered first.
    return static_cast<int>(longest - list.begin());
}

// The level is chosen before the scene is loaded, and an empty string from PrepareLevelStart means
// success. Only one frame is stepped, which leaves the loading panel up for the recipe that wants
// it.
void StartLevel(Harness& h, int mode, int level) {
    ASSERT_EQ(app::PrepareLevelStart(mode, level, Application::contentDirectory()), "");
    ASSERT_TRUE(h.LoadScene(2));
    h.Step();
}
Gameplay_Script_Handler& gsh() { return *Gameplay_Script_Handler::gsh; }
// Past the loading panel and the typed mission, then into play.
void Play(Harness& h, int mode, int level) {
    StartLevel(h, mode, level);
    // The same wait as in the objective dialog's recipe: the OK button pressed next belongs to
    // that dialog.
    h.StepSeconds(12);
    Press(h, "Dialog Canvas/Objective Dialog/OK");
    h.StepSeconds(1);
}
void Complete(Harness& h, int mode) {
    Play(h, mode, 0);
    // Reports the kills directly instead of playing the level through; the four seconds after it
    // give the result time to come up.
    gsh().AllEnemiesKilled();
    h.StepSeconds(4);
}

// Builds the list for one mode, 0 for the bow and 1 for the gun. The lambdas capture the mode by
// value because they outlive this call. The prefix keeps names apart once both lists are joined,
// as the test names are made from them and must be unique.
std::vector<Screen> LevelScreensOf(int mode) {
    const std::string m = mode == 0 ? "bow " : "gun ";
    return {
        {m + "loading panel", [mode](Harness& h) { StartLevel(h, mode, 0); }},
        {m + "objective dialog", [mode](Harness& h) {
             StartLevel(h, mode, LongestMission(mode));
             h.StepSeconds(12);  // the sentence is typed out
         }},
        {m + "HUD in play", [mode](Harness& h) { Play(h, mode, 0); }},
        {m + "pause", [mode](Harness& h) {
             Play(h, mode, 0);
             Press(h, "Main Canvas/HUD/Pause");
             h.StepRealSeconds(1);
         }},
        {m + "out of arrows", [mode](Harness& h) {
             Play(h, mode, 0);
             // Opens the dialog with its text given here, so no arrows have to be shot first.
             gsh().OpenNoticeDialog("YOU HAVE 0 ARROWS LEFT. WATCH A VIDEO FOR 2 MORE, OR PLAY ON.");
         }},
        {m + "mission failed", [mode](Harness& h) {
             Play(h, mode, 0);
             // The longest of the hints the failure shows.
             const auto& hints = gsh().gameHints;
             const auto longest = std::max_element(hints.begin(), hints.end(), [](auto& a, auto& b) { return a.size() < b.size(); });
             // Set one short of the wanted hint: the longest at position 3 gives 2, at position 0
             // gives -1. This relies on the failure moving the index on by one before reading it,
             // and must stay ahead of the call below.
             Gameplay_Script_Handler::hintIndex = static_cast<int>(longest - hints.begin()) - 1;
             gsh().level_fail_dailoug(false);
             h.Step();
         }},
        {m + "out of time", [mode](Harness& h) {
             Play(h, mode, 0);
             gsh().level_fail_dailoug(true);
             h.Step();
         }},
        {m + "mission complete", [mode](Harness& h) { Complete(h, mode); }},
        {m + "double cash info", [mode](Harness& h) {
             Complete(h, mode);
             // Complete has to come first, as this dialog is opened over a finished mission.
             Objective::instance->checkdialogbox();
             h.Step();
         }},
    };
}

}  // namespace

// The settings are written before any scene is built: registering only hands over a builder for
// each number, and the numbers are the ones the recipes pass to LoadScene.
void RegisterGameScenes(Harness& h) {
    PlayerSettings::SetString("storePageUrl", "https://example.org/store/quiver");
    PlayerSettings::SetString("developerPageUrl", "https://example.org/store/maker");
    h.RegisterScene(1, kMenuSceneName, [] { BuildMenuScene(); });
    h.RegisterScene(2, kLevelSceneName, [] { BuildLevelScene(DefaultLevelSceneOptions()); });
    h.RegisterScene(kDuelBuildIndex, kDuelSceneName, [] { BuildDuelScene(); });
}

// The list is made on the first call and lives until exit, so the reference stays good. Test
// suites ask for it while they are being set up, before a harness exists, so code outside the
// lambdas must not touch the engine.
const std::vector<Screen>& MenuScreens() {
    static const std::vector<Screen> screens = [] {
        std::vector<Screen> all = {
        {"consent", [](Harness& h) {
             // Goes around OpenMenu, which would answer the consent question and so hide this
             // screen.
             ASSERT_TRUE(h.LoadScene(1));
             h.Step();
         }},
        {"daily bonus", [](Harness& h) {
             // Consent is answered here but the bonus is left open, where OpenMenu would close it.
             PlayerPrefs::SetInt(Constants::CONSENT_ACCEPTED, 1);
             ASSERT_TRUE(h.LoadScene(1));
             h.StepSeconds(1.5);
         }},
        {"main menu", [](Harness& h) { OpenMenu(h); }},
        {"mode selection", [](Harness& h) {
             OpenMenu(h);
             Press(h, "MenuCanvas/MainMenu/Play");
         }},
        {"bow levels", [](Harness& h) { ToLevelSelection(h, "Bow"); }},
        {"gun levels", [](Harness& h) { ToLevelSelection(h, "Gun"); }},
        {"locked chapter", [](Harness& h) {
             ToLevelSelection(h, "Bow");
             Press(h, "MenuCanvas/LevelSelection/ChapterButtons/Next");
             h.StepSeconds(0.5);
         }},
        {"required weapon", [](Harness& h) {
             ToLevelSelection(h, "Bow");
             // Set after the level selection is up, because the manager's instance must exist by
             // then; the level's number is forced without playing up to it.
             EconomyManager::instance->currentLevel = 17;  // the bow it asks for has the longest name
             menu().ShowRequiredWeaponDialog(false);
         }},
        {"required upgrade", [](Harness& h) {
             ToLevelSelection(h, "Bow");
             EconomyManager::instance->currentLevel = 17;
             // The flag picks the dialog's variant: true for the upgrade here, false for the
             // weapon above.
             menu().ShowRequiredWeaponDialog(true);
         }},
        {"armory bows", [](Harness& h) { ToArmory(h); }},
        {"armory arrows", [](Harness& h) {
             ToArmory(h);
             Press(h, "MenuCanvas/Upgrades/Tabs/Arrow");
             h.StepSeconds(0.6);
         }},
        {"settings", [](Harness& h) {
             OpenMenu(h);
             Press(h, "MenuCanvas/Header/Settings");
         }},
        {"settings controls", [](Harness& h) {
             OpenMenu(h);
             Press(h, "MenuCanvas/Header/Settings");
             // The tab lies inside the settings box, so the box has to be opened first.
             Press(h, "MenuCanvas/Settings/Box/ControlsTab");
         }},
        {"online duel", [](Harness& h) {
             OpenMenu(h);
             Press(h, "MenuCanvas/MainMenu/Duel");
         }},
        {"power", [](Harness& h) {
             OpenMenu(h);
             // Both the manager's own count and the one behind Constants go to zero before the
             // dialog opens.
             TimeManagement::instance->currentUserPower = 0;
             Constants::SetUserPower(0);
             Press(h, "MenuCanvas/Header/Power");
         }},
        {"no video", [](Harness& h) {
             OpenMenu(h);
             EconomyManager::instance->NoRewardedPanelActive();
         }},
        {"exit question", [](Harness& h) {
             OpenMenu(h);
             Press(h, "MenuCanvas/MainMenu/Links/Exit");
         }},
        {"loading", [](Harness& h) {
             ToLevelSelection(h, "Bow");
             // Play is expected to raise the power dialog, which is closed next so that it does
             // not cover the loading screen.
             TimeManagement::instance->currentUserPower = 1;
             Press(h, "MenuCanvas/LevelSelection/SideBar/Play");
             Press(h, "MenuCanvas/PowerDialog/Box/Close");
         }},
        {"feedback", [](Harness& h) {
             OpenMenu(h);
             menu().PlayFeebackActionAnimation(menu().insufficientCoinsStrings, true);
             // The layout is read at this point of the animation, so another wait would check
             // another moment of it.
             h.StepRealSeconds(0.3);
         }},
        {"chapter unlocked", [](Harness& h) {
             OpenMenu(h);
             menu().ChapterUnlockEffect("CHAPTER 2 IS UNLOCKED");
             h.StepRealSeconds(0.3);
         }},
        {"cash, gold and power added", [](Harness& h) {
             OpenMenu(h);
             // All three start with no frame between them, so they are on screen together and a
             // clash between them can be seen.
             menu().PlayCashAnimation();
             menu().PlayCoinAnimation();
             menu().PlayPowerAnimation();
             h.StepRealSeconds(0.3);
         }},
        };
        for (Screen& s : all) s.topBanner = true;
        return all;
    }();
    return screens;
}

const std::vector<Screen>& LevelScreens() {
    static const std::vector<Screen> screens = [] {
        std::vector<Screen> all = LevelScreensOf(0);
        // The temporary list lives as long as the loop, so its entries can be moved out; the gun
        // screens follow the bow ones.
        for (Screen& s : LevelScreensOf(1)) all.push_back(std::move(s));
        for (Screen& s : all) s.topBanner = true;  // the menu's banner stays on in the level
        return all;
    }();
    return screens;
}

namespace {

// The duel scene with the HUD the local player's object makes, filled as a match shows it. The
// names are the longest the room keeps, in wide letters, as the HUD shows them.
PlayerUI& DuelHud(Harness& h) {
    // EXPECT rather than ASSERT, because ASSERT needs a function that returns void and this one
    // returns the HUD.
    EXPECT_TRUE(h.LoadScene(kDuelBuildIndex));
    // Needs the loaded scene, whose canvas becomes the HUD's parent.
    GameObject* hud = Instantiate(duel_scene::HudTemplate(), GameObject::Find("Canvas"));
    // Lets the new HUD run a frame before its texts are filled in below.
    h.Step();
    PlayerUI& ui = *hud->GetComponent<PlayerUI>();
    const std::string name = PlayerNameInput::Shown(std::string(24, 'W'));
    ui.PlayerNameText->SetText(name);
    ui.enemyNameText->SetText(name);
    // The longest line of the HUD: the full name with the turn's wording added.
    ui.activePlayerText->SetText(name + "'s Turn");
    ui.PlayerScoreText->SetText("10");
    ui.EnemtScoreText->SetText("10");
    ui.waitingUI->SetActive(false);
    return ui;
}
// The banner is a pointer to a member of PlayerUI, so one helper serves the won, lost and draw
// screens. It starts from the filled HUD and changes only what a result changes.
void Result(Harness& h, GameObject* PlayerUI::*banner, const char* text) {
    PlayerUI& ui = DuelHud(h);
    ui.activePlayerText->SetText("");
    ui.turnPanel->SetActive(false);  // as the game leaves it under the result
    ui.endGamePanel->SetActive(true);
    (ui.*banner)->SetActive(true);
    ui.resultText->SetText(text);
    h.Step();
}

}  // namespace

const std::vector<Screen>& DuelScreens() {
    static const std::vector<Screen> screens = [] {
        std::vector<Screen> all = {
            {"duel waiting", [](Harness& h) {
                 PlayerUI& ui = DuelHud(h);
                 ui.activePlayerText->SetText("WAITING ...");
                 ui.EnemtScoreText->SetText("waiting");
                 // Turns back on what DuelHud switched off, after replacing the texts it had
                 // filled in.
                 ui.waitingUI->SetActive(true);
                 h.Step();
             }},
            {"duel opponent's turn", [](Harness& h) { DuelHud(h); }},
            {"duel won", [](Harness& h) { Result(h, &PlayerUI::wonUI, "SETS WON 2 : 0\n+4000 CASH"); }},
            {"duel lost", [](Harness& h) { Result(h, &PlayerUI::loseUI, "SETS WON 0 : 2\nNO CASH"); }},
            {"duel draw", [](Harness& h) { Result(h, &PlayerUI::drawUI, "SETS WON 1 : 1\n+2000 CASH"); }},
        };
        for (Screen& s : all) s.topBanner = true;  // the menu's banner stays on over the duel
        return all;
    }();
    return screens;
}

}  // namespace ui_tests
