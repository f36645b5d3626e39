/*
 * Drives the main menu scene: it switches between panels and dialogs, checks power and bow before
 * a level starts, and plays the shared effects. On enable it copies the economy manager's cards
 * and chapters into the store, where a level reads them, and a level start copies them again
 * before loading the scene. Timed work runs in routines; the side bar and chapter switches keep
 * their routine id so that a new one replaces the old. The economy, time, sound and ad objects are
 * looked up at each use and skipped when absent.
 */
#include "progression/menu.h"

#include <algorithm>

#include "platform/engine/cursor.h"
#include "platform/engine/ui_null_safe.h"
#include "progression/economy_manager.h"
#include "progression/text_case.h"
#include "progression/time_management.h"
#include "services/cs_utility.h"
#include "services/sound_manager.h"
#include "store/constants.h"

namespace quiver {

using namespace engine;

namespace {

// May return null, so callers test the pointer before playing a cue.
SoundManager* Sounds() { return SoundManager::instance.get(); }
void Click() {
    if (SoundManager* s = Sounds()) s->buttonClickSound();
}
void LogEvent(std::string_view name) {
    if (CSUtility* hub = CSUtility::Instance()) hub->logSimpleEvent(name);
}
// Where an object is drawn: the sibling indices from the root down; a later path is drawn over
// an earlier one.
std::vector<int> DrawPath(const GameObject* g) {
    // Paths compare lexicographically, and a longer path beats its own prefix. So {0,2,1}, a
    // child, counts as drawn over its parent {0,2}, and {0,3} over both. A null object gives an
    // empty path, which is below each real one.
    std::vector<int> path;
    for (; g; g = g->parent()) path.push_back(g->GetSiblingIndex());
    std::reverse(path.begin(), path.end());
    return path;
}
// A missing clip counts as zero seconds, so an effect without a clip is hidden after a zero wait
// instead of staying on screen.
float ClipLength(const Menu::ClipRef& clip) { return clip ? clip->length : 0.f; }
}  // namespace

// ---- menu start -------------------------------------------------------------------------------

void Menu::OnEnable() {
    // Set first, so that code reached from the rest of this method can already find the menu
    // through `instance`.
    instance = this;
    if (Environment.build) Instantiate(Environment, Vector3::zero(), Quaternion::identity());
    LogEvent("User entered main menu");
    Time::SetTimeScale(1);
    Time::SetFixedDeltaTime(0.02f);
    if (TimeManagement* tm = TimeManagement::instance.get()) tm->RefreshData();
    currentID = 0;
    // Only copies what the economy manager holds at this moment. Without a manager the store keeps
    // its earlier values.
    CopyLevelData();
    if (SoundManager* s = Sounds()) {
        // The second argument is true when the stored music status is 0, the same convention
        // SetSwitch uses.
        s->SetMusicVolume(1, Constants::GetMusicStatus() == 0);
        s->playMusic_Sound(s->MM);
    }
    if (Constants::GetGoToPowerDialog() == 1) {
        // The request is cleared before the routine starts, so it opens the dialog once and not
        // again at the next menu start.
        Constants::SetGoToPowerDialog(0);
        StartRoutine(PowerDialogAfterLevel());
    }
    if (Constants::GetGoToNextLevel() == 1) Constants::SetGoToNextLevel(0);
    StartRoutine(BannerAndChapterTimer());
    Cursor::SetLocked(false);  // a level may have left the pointer locked
}

void Menu::CopyLevelData() {
    if (const EconomyManager* econ = EconomyManager::instance.get()) CopyLevelData(econ->levelCards, econ->chaptersList);
}

// Writes the cards under their list index, each with three objectives: card 3 fills (3,0), (3,1)
// and (3,2) with its one, two and three star goals. Entries beyond the end of the list are not
// erased, so after a change to a mode with fewer cards the old ones remain, and the stored totals
// tell where the valid entries end.
void Menu::CopyLevelData(const LevelCardList& cards, const ChapterList& chapters) {
    for (int i = 0; i < static_cast<int>(cards.size()); ++i) {
        const LevelCard& card = *cards[static_cast<size_t>(i)];
        const int amounts[3] = {card.oneStarObjectiveAmount, card.twoStarObjectiveAmount, card.threeStarObjectiveAmount};
        const ObjectiveCategory types[3] = {card.oneStarObjective, card.twoStarObjective, card.threeStarObjective};
        for (int n = 0; n < 3; ++n) {
            Constants::SetLevelCardObjectiveNumberAmount(i, n, amounts[n]);
            // The category is stored as its integer value, so reordering ObjectiveCategory would
            // change the meaning of numbers already stored.
            Constants::SetLevelObjectiveNumberType(i, n, static_cast<int>(types[n]));
        }
        Constants::SetLevelCardRewardCash(i, card.cashReward);
        Constants::SetLevelCardRewardGold(i, card.goldReward);
        Constants::SetLevelObjectiveMain(i, card.levelMainObjective);
    }
    for (int c = 0; c < static_cast<int>(chapters.size()); ++c)
        Constants::SetChapterRequiredStars(c, chapters[static_cast<size_t>(c)]->starsRequired);
    Constants::SetTotalLevels(static_cast<int>(cards.size()));
    // One less than the list size, which is the index of the last chapter: five chapters store 4,
    // an empty list stores -1.
    Constants::SetTotalChapters(static_cast<int>(chapters.size()) - 1);
}

Routine Menu::PowerDialogAfterLevel() {
    co_await WaitForSeconds(1);
    PowerUIManager();
}

Routine Menu::BannerAndChapterTimer() {
    if (CSUtility* hub = CSUtility::Instance()) hub->hideBigBanner();
    co_await WaitForSecondsRealtime(2);
    // Looked up after the wait, not before it, because the object could disappear during those two
    // seconds.
    TimeManagement* tm = TimeManagement::instance.get();
    if (Constants::GetChapterTimerStart() == 1 && tm && !tm->chapterTimerOnce) {
        // Marked before the countdown starts, so a later menu start that finds the same time
        // manager does not start a second countdown.
        tm->chapterTimerOnce = true;
        tm->StartChapterCountdown();
    }
    if (CSUtility* hub = CSUtility::Instance()) hub->ShowBanner(AdSize::SmartBanner, BannerPosition::Top, false);
}

// Finds the back button drawn in front and presses it, so stacked dialogs close from the top down,
// one per key press. The exit dialog is offered only when no button answers, nothing is loading
// and the main menu is visible.
void Menu::Update() {
    if (!Input::BackKeyPressed()) return;
    // The loading panel covers what is under it: only a dialog drawn over it still answers.
    const bool loading = Loading && Loading->activeInHierarchy();
    Button* front = nullptr;
    // This is the path a button must beat. While loading it is the loading panel's own path, which
    // leaves out buttons drawn beneath it. Otherwise it is empty, so the first usable button wins
    // until one in front of it turns up.
    std::vector<int> frontPath = loading ? DrawPath(Loading) : std::vector<int>();
    for (Button* b : backButtons) {
        if (!b || !b->IsInteractable()) continue;
        std::vector<int> path = DrawPath(b->gameObject());
        if (path > frontPath) front = b, frontPath = std::move(path);
    }
    if (front)
        front->Press();
    else if (!loading && MainMenu && MainMenu->activeInHierarchy())
        Show(exit_dialogue, true);
}

// Returns the same button, so the registration can be wrapped around the expression that creates
// it. The menu keeps a plain pointer.
Button* Menu::AddBackButton(Button* button) {
    backButtons.push_back(button);
    return button;
}

// ---- panels -----------------------------------------------------------------------------------

void Menu::GoToLevelSelection() {
    Click();
    // 1 makes BackFromUpgrades and ClosePowerDialog return to the level selection, any other value
    // to the main menu.
    currentID = 1;
    Show(LevelSelection, true);
    Show(ModeSelection, false);
    if (EconomyManager* econ = EconomyManager::instance.get()) econ->OpenLevelSelectionScene();
}

// Records the mode and shows the loading panel, but does not rewrite the stored level data.
// LoadTheGameplay does that before the level loads.
void Menu::ModeSelected(int mode) {
    Constants::Mode = mode;
    StartRoutine(loading_penal());
}

void Menu::GoBackToMainMenu() {
    Click();
    currentID = 0;
    if (Showing(MainMenu)) {
        Show(LevelSelection, false);
    } else if (Showing(LevelSelection)) {
        Show(MainMenu, false);
        Show(LevelSelection, true);
    }
}

void Menu::GoToUpgrades() {
    Click();
    Show(Upgrades, true);
    Show(MainMenu, false);
    Show(weaponCamera, true);
    // Coming from the main menu, the way back must lead there, even if the level selection was
    // visited earlier.
    currentID = 0;
    if (EconomyManager* econ = EconomyManager::instance.get()) {
        Show(econ->economyUI.arrowEconomyUI, false);
        Show(econ->economyUI.bowEconomyUI, true);
        econ->ChangeBow(0);
    }
}

void Menu::BackFromUpgrades() {
    Click();
    Show(currentID == 1 ? LevelSelection : MainMenu, true);
    Show(Upgrades, false);
}

void Menu::ObjectEnabler(GameObject* object) {
    Click();
    Show(object, true);
}

void Menu::ObjectDisabler(GameObject* object) {
    Click();
    Show(object, false);
}

void Menu::exitGame() { Application::Quit(); }

// ---- level start ------------------------------------------------------------------------------

void Menu::PlayTheGame() {
    Click();
    EconomyManager* econ = EconomyManager::instance.get();
    const TimeManagement* tm = TimeManagement::instance.get();
    // The time manager's running value comes first; the stored one serves only when there is no
    // manager.
    const int power = tm ? tm->currentUserPower : Constants::GetUserPower();
    // Stays null without an economy manager or when the selected level is outside the list, and
    // the branches below then do not read the card.
    const LevelCard* card = econ && econ->currentLevel >= 0 && econ->currentLevel < static_cast<int>(econ->levelCards.size())
                                ? econ->levelCards[static_cast<size_t>(econ->currentLevel)].get()
                                : nullptr;
    // A start costs two bars, so 0 or 1 bar leads to the power dialog and 2 is just enough. Power
    // is tested before the bow, so the weapon dialog appears only when the level could be paid
    // for.
    if (power < 2)
        PowerUIManager();
    else if (card && econ->currentEquippedBow >= card->requiredWeaponNumber)
        LoadTheGameplay();
    else if (card && Constants::Mode == 0)
        ShowRequiredWeaponDialog(false);
    Show(LevelSelection, false);
    StartRoutine(loading_penal());
}

// Does nothing without a valid selected level. The required number indexes bowEconomy directly,
// and a number outside that list leaves the name empty while the dialog still opens.
void Menu::ShowRequiredWeaponDialog(bool isWeaponUpgrade) {
    EconomyManager* econ = EconomyManager::instance.get();
    if (!econ || econ->currentLevel < 0 || econ->currentLevel >= static_cast<int>(econ->levelCards.size())) return;
    EconomyUI& ui = econ->economyUI;
    const int required = econ->levelCards[static_cast<size_t>(econ->currentLevel)]->requiredWeaponNumber;
    const std::string name = required >= 0 && required < static_cast<int>(econ->bowEconomy.size())
                                 ? UpperCase(econ->bowEconomy[static_cast<size_t>(required)].WeaponName)
                                 : std::string();
    if (ui.requiredWeaponHeadingText)
        ui.requiredWeaponHeadingText->SetText(isWeaponUpgrade ? "REQUIRED WEAPON UPGRADE" : "REQUIRED WEAPON");
    Show(ui.requiredWeaponDialog, true);
    if (ui.requiredWeaponText)
        ui.requiredWeaponText->SetText(isWeaponUpgrade
                                           ? "AN UPGRADE IS REQUIRED FOR " + name + "\n" + "TO SUCCESSFULLY COMPLETE THIS LEVEL."
                                           : name + "\nIS REQUIRED " + "TO SUCCESSFULLY COMPLETE THIS LEVEL.");
}

// Starts the level with the weaker bow. Power is not tested again here, as PlayTheGame did so
// before it showed the dialog.
void Menu::Ignore() {
    Click();
    if (EconomyManager* econ = EconomyManager::instance.get()) Show(econ->economyUI.requiredWeaponDialog, false);
    LoadTheGameplay();
}

void Menu::GoToUpgradeFromRequiredWeaponDialog() {
    Click();
    EconomyManager* econ = EconomyManager::instance.get();
    if (!econ) return;
    Show(econ->economyUI.requiredWeaponDialog, false);
    // The dialog belongs to a level start, so leaving the armory must lead back to the level
    // selection.
    currentID = 1;
    Show(Upgrades, true);
    Show(MainMenu, false);
    Show(weaponCamera, true);
    Show(econ->economyUI.arrowEconomyUI, false);
    Show(econ->economyUI.bowEconomyUI, true);
    if (econ->currentLevel >= 0 && econ->currentLevel < static_cast<int>(econ->levelCards.size()))
        econ->ChangeBow(econ->levelCards[static_cast<size_t>(econ->currentLevel)]->requiredWeaponNumber);
}

// Pays for the level and hands it its data, then changes scene. Callers must have checked that at
// least two bars are left, because the subtraction is not limited here.
void Menu::LoadTheGameplay() {
    TimeManagement* tm = TimeManagement::instance.get();
    if (tm) {
        tm->currentUserPower -= 2;
        // The running value and the stored one change together before the refresh: 5 bars become 3
        // in both.
        Constants::SetUserPower(tm->currentUserPower);
        tm->RefreshData();
    } else {
        Constants::SetUserPower(Constants::GetUserPower() - 2);
    }
    StartRoutine(loading_penal());
    if (CSUtility* hub = CSUtility::Instance()) hub->ShowInterestitial();
    if (tm && tm->currentUserPower == tm->maxUserPower) {
        // Power was just refilled by an app update: the refill timer starts afresh.
        tm->AddUserPowerBars(0, false);
        PlayerPrefs::DeleteKey(Constants::SAVED_TIME);
        PlayerPrefs::DeleteKey(Constants::USER_POWER_SAVED_SECONDS);
    }
    // The mode may have changed since the menu started: the level reads the cards of the mode
    // it is played in.
    CopyLevelData();
    if (const EconomyManager* econ = EconomyManager::instance.get()) {
        const int level = econ->currentLevel;
        // Tells the level which of the indexed entries written by CopyLevelData is its own. It has
        // to be stored before the scene changes.
        Constants::SetCurrentLevelSelected(level);
        if (level >= 0 && level < static_cast<int>(econ->levelCards.size()))
            Constants::SetLevelCardUserLevel(level, econ->levelCards[static_cast<size_t>(level)]->userLevelReward);
    }
    SceneManager::LoadScene(2);
}

// Keeps the loading panel up for `loadingSeconds`, whether or not a scene is being loaded. Update
// treats the panel as a cover for what lies under it during that time.
Routine Menu::loading_penal() {
    Show(Loading, true);
    if (CSUtility* hub = CSUtility::Instance()) hub->showBigBanner(BannerPosition::BottomLeft);
    co_await WaitForSeconds(loadingSeconds);
    if (CSUtility* hub = CSUtility::Instance()) hub->hideBigBanner();
    Show(Loading, false);
}

// Opens the power dialog only when there is room for more power. At or above the maximum a message
// appears instead.
void Menu::PowerUIManager() {
    const TimeManagement* tm = TimeManagement::instance.get();
    const int power = tm ? tm->currentUserPower : Constants::GetUserPower();
    const int maxPower = tm ? tm->maxUserPower : Constants::GetMaxUserPower();
    if (power >= maxPower) {
        PlayFeebackActionAnimation(fullPowerString, true);
        return;
    }
    Click();
    LogEvent("User entered power dialog");
    Show(UserPowerUI, true);
    if (EconomyManager* econ = EconomyManager::instance.get())
        if (Text* battery = econ->economyUI.userPowerBatteryText) battery->SetText(std::to_string(power));
}

void Menu::ClosePowerDialog() {
    Show(UserPowerUI, false);
    // If one of these panels is still switched on beneath the dialog, closing the dialog is
    // enough. Showing another would put two on screen.
    for (const GameObject* panel : {MainMenu, ModeSelection, LevelSelection, Upgrades})
        if (panel && panel->activeSelf()) return;
    // Opened from the play button, the dialog took the level selection's place.
    Show(currentID == 1 ? LevelSelection : MainMenu, true);
}

// ---- settings and links -----------------------------------------------------------------------

void Menu::Music() { Switch(musicImage, true); }
void Menu::Sound() { Switch(soundImage, false); }

void Menu::SetMusicSwitch(bool on) { SetSwitch(musicImage, true, on); }
void Menu::SetSoundSwitch(bool on) { SetSwitch(soundImage, false, on); }

// Reads the state from the sprite: exactly `toggleOnSprite` means on, and any other sprite means
// off, so the next press turns it on.
void Menu::Switch(Image* image, bool music) {
    Click();
    if (!image) return;
    // The image is the switch's state; the stored value follows it.
    SetSwitch(image, music, image->sprite != toggleOnSprite);
}

// Changes the sprite, the stored status and the live volume together, so that they agree. Without
// an image nothing is changed, not even the stored status.
void Menu::SetSwitch(Image* image, bool music, bool on) {
    if (!image) return;
    image->sprite = on ? toggleOnSprite : toggleOffSprite;
    const int status = on ? 1 : 0;
    if (music)
        Constants::SetMusicStatus(status);
    else
        Constants::SetSoundStatus(status);
    if (SoundManager* s = Sounds()) {
        if (music)
            s->SetMusicVolume(1, status == 0);
        else
            s->SetEffectsVolume(1, status == 0);
    }
}

void Menu::RateButton() {
    Click();
    LogEvent("User clicked rate button from main menu");
    if (!storePageUrl.empty()) Application::OpenURL(storePageUrl);
}

void Menu::MoreGamesButton() {
    Click();
    LogEvent("User clicked more games from main menu");
    if (!developerPageUrl.empty()) Application::OpenURL(developerPageUrl);
}

void Menu::PrivacyLink() {
    Click();
    if (!privacyPolicyUrl.empty()) Application::OpenURL(privacyPolicyUrl);
}

// ---- duel entry -------------------------------------------------------------------------------

void Menu::OpenPVPMenu() {
    Click();
    const EconomyManager* econ = EconomyManager::instance.get();
    // Uses the economy manager's running cash and falls back to the stored amount when there is no
    // manager.
    const int cash = econ ? econ->currentCash : Constants::GetCoins();
    // Exactly 2000 is enough and 1999 is refused. Nothing is taken here: the cash goes in PlayPvP.
    if (cash < 2000) {
        PlayFeebackActionAnimation(needRequiredCashString, true);
        return;
    }
    LogEvent("Multiplayer button pressed");
    Show(PVPMenu, true);
}

void Menu::PlayPvP() {
    Click();
    EconomyManager* econ = EconomyManager::instance.get();
    // Disabled before the cash is taken, so a second press on the button cannot charge another
    // 2000.
    if (econ && econ->economyUI.pvpConnectButton) econ->economyUI.pvpConnectButton->interactable = false;
    if (econ) econ->AddCashAnimation(-2000);
    LogEvent("Multiplayer Name entered");
}

// ---- ads --------------------------------------------------------------------------------------

void Menu::showbanner() {
    if (CSUtility* hub = CSUtility::Instance()) hub->ShowBanner(AdSize::SmartBanner, BannerPosition::Top, false);
}
void Menu::showlargebanner() {
    if (CSUtility* hub = CSUtility::Instance()) hub->showBigBanner(BannerPosition::BottomRight);
}
void Menu::hidebanner() {
    if (CSUtility* hub = CSUtility::Instance()) hub->hideBigBanner();
}
void Menu::showintersitial() {
    if (CSUtility* hub = CSUtility::Instance()) hub->ShowInterestitial();
}

// ---- shared animations ------------------------------------------------------------------------

void Menu::PlayFeebackActionAnimation(const std::string& text, bool primaryCanvas) {
    const EconomyManager* econ = EconomyManager::instance.get();
    Text* label = econ ? (primaryCanvas ? econ->economyUI.feedbackActionText : econ->economyUI.feedbackActionTextOtherCanvas) : nullptr;
    Animation* player = primaryCanvas ? FeedbackAnimationComponent : FeedbackAnimationComponentOtherCanvas;
    const ClipRef& clip = primaryCanvas ? feedbackAnimation : feedbackAnimationOtherCanvas;
    if (label) {
        label->SetText(UpperCase(text));
        label->gameObject()->SetActive(true);
    }
    if (!primaryCanvas)
        if (SoundManager* s = Sounds()) s->ChapterUnlockSound();
    if (!player) return;
    if (clip) player->Play(clip->name);
    StartRoutine(FeedbackRoutine(player->gameObject(), ClipLength(clip)));
}

// Holds a Ref and looks the object up again after the wait, so one destroyed in the meantime is
// skipped. Real time is used, so a changed time scale does not delay the hiding.
Routine Menu::FeedbackRoutine(Ref<GameObject> player, double seconds) {
    co_await WaitForSecondsRealtime(seconds);
    if (GameObject* g = player.get()) g->SetActive(false);
}

// Swaps the canvases for the message and back after two seconds. The other canvas is switched on
// before the animation is played on it.
void Menu::ChapterUnlockEffect(const std::string& text) {
    Show(thisCanvas, false);
    Show(anotherCanvas, true);
    PlayFeebackActionAnimation(text, false);
    StartRoutine(ChapterUnlockRoutine());
}

Routine Menu::ChapterUnlockRoutine() {
    co_await WaitForSecondsRealtime(2);
    Show(thisCanvas, true);
    Show(anotherCanvas, false);
}

void Menu::PlayPowerAnimation() { PlayEffect(powerAnimator, powerAddAnimation, &SoundManager::PowerAddSound); }
void Menu::PlayCoinAnimation() { PlayEffect(coinAddAnimator, coinAddAnimation, &SoundManager::CoinAddSound); }
void Menu::PlayCashAnimation() { PlayEffect(cashAddAnimator, cashAddAnimation, &SoundManager::CashAddSound); }

// Common path for the power, gold and cash effects, which differ only in player, clip and sound
// method. The object is activated before its clip plays, and EffectRoutine hides it after the
// clip's length. Without a player the sound is still requested with the same delay.
void Menu::PlayEffect(Animation* player, const ClipRef& clip, void (SoundManager::*cue)(float, bool)) {
    const float length = ClipLength(clip);
    if (player) {
        player->gameObject()->SetActive(true);
        if (clip) player->Play(clip->name);
    }
    // The sound comes when the effect ends.
    if (SoundManager* s = Sounds()) (s->*cue)(length, false);
    if (player) StartRoutine(EffectRoutine(player->gameObject(), length));
}

Routine Menu::EffectRoutine(Ref<GameObject> player, double seconds) {
    co_await WaitForSecondsRealtime(seconds);
    if (GameObject* g = player.get()) g->SetActive(false);
}

// Moves the bar 300 units aside, refreshes its content there and slides it in, so the new values
// arrive with the bar. The index picks the content: 1 bow, 2 arrow, 3 level card; other values
// slide the bar without a refresh.
void Menu::AnimateSideBar(RectTransform* targetTransform, int index) {
    // Two slides running at once would both move the bar and double its speed, so the earlier one
    // is stopped first.
    if (sideBarRoutine_) StopRoutine(sideBarRoutine_);
    sideBarRoutine_ = 0;
    if (targetTransform) targetTransform->anchoredPosition.x = 300;
    if (EconomyManager* econ = EconomyManager::instance.get()) {
        if (index == 1) econ->bowUIManager();
        if (index == 2) econ->arrowUIManager();
        if (index == 3) econ->LevelSideBarDataRefresher();
    }
    if (SoundManager* s = Sounds()) s->WhooshSound();
    if (targetTransform) sideBarRoutine_ = StartRoutine(SideBarSlide(targetTransform));
}

Routine Menu::SideBarSlide(Ref<RectTransform> target) {
    // This wait also lets StartRoutine return and its id be stored before the slide can end and
    // reset the id to 0.
    co_await WaitForSeconds(0.05);
    for (;;) {
        RectTransform* rt = target.get();
        if (!rt) co_return;
        // Speed is tied to frame time, not frame count: 300 units at 1200 per second take a
        // quarter of a second. At 60 frames per second that is 20 units a frame, or 15 frames.
        rt->anchoredPosition.x -= 1200 * Time::deltaTime();
        if (rt->anchoredPosition.x <= 0) {
            // The last step can overshoot, for example from 10 to -10, so the position is set to
            // exactly 0.
            rt->anchoredPosition.x = 0;
            sideBarRoutine_ = 0;
            co_return;
        }
        co_await NextFrame{};
    }
}

// Hides the old page and the page buttons, then leaves the new page to ChapterSwitch.
void Menu::AnimateChapters(int previousChapter, int nextChapter) {
    // A switch still waiting is cancelled, so its page is not shown on top of the one now
    // requested.
    if (chapterRoutine_) StopRoutine(chapterRoutine_);
    chapterRoutine_ = 0;
    const EconomyManager* econ = EconomyManager::instance.get();
    if (!econ) return;
    // The next and previous buttons share this parent, so hiding it keeps both from being pressed
    // until the new page is up.
    if (GameObject* next = econ->economyUI.NextChapterButton) Show(next->parent(), false);
    if (previousChapter >= 0 && previousChapter < static_cast<int>(econ->chaptersList.size()))
        Show(econ->chaptersList[static_cast<size_t>(previousChapter)]->chapterObject, false);
    if (SoundManager* s = Sounds()) s->WhooshSound();
    chapterRoutine_ = StartRoutine(ChapterSwitch(nextChapter));
}

Routine Menu::ChapterSwitch(int nextChapter) {
    // Waits about six frames, judged by the length of the current one: roughly 0.1 seconds at 60
    // frames per second, 0.2 at 30.
    co_await WaitForSeconds(6.0 * Time::deltaTime());
    chapterRoutine_ = 0;
    const EconomyManager* econ = EconomyManager::instance.get();
    if (!econ) co_return;
    // An index outside the list shows no page, but the buttons below still come back, so the
    // player can move on.
    if (nextChapter >= 0 && nextChapter < static_cast<int>(econ->chaptersList.size()))
        Show(econ->chaptersList[static_cast<size_t>(nextChapter)]->chapterObject, true);
    if (GameObject* next = econ->economyUI.NextChapterButton) Show(next->parent(), true);
}
}  // namespace quiver
