/*
 * Carries a level scene from loading to its result and on to the next scene. Awake reads the
 * stored level number, activates the matching root and starts the loading routine, which leads to
 * the objective dialog or, on a tutorial level, to the overlay. The last kill or a death comes
 * back through LevelOver, and levelCompleteFailEvent lets just the first result through. Waits in
 * game time all but stop while a pause or notice holds the time scale near zero, so steps that
 * must still happen then wait in real time.
 */
#include "level/gameplay_script_handler.h"

#include <functional>
#include <utility>

#include "level/enemy_enabler.h"
#include "level/level_model.h"
#include "level/objective.h"
#include "level/time_script.h"
#include "platform/engine/cursor.h"
#include "platform/engine/ui_null_safe.h"
#include "progression/text_case.h"
#include "progression/time_management.h"
#include "services/cs_utility.h"
#include "services/sound_manager.h"
#include "store/constants.h"

namespace quiver {

using namespace engine;

namespace {

// Game time frozen without a zero time scale.
constexpr float kFrozenTimeScale = 0.0000001f;
constexpr int kDeviceMemoryForShadowsMB = 2600;

// Can be null, so callers test the result before using it.
SoundManager* Sound() { return SoundManager::instance.get(); }
}  // namespace

// The integer division puts six levels in a chapter, counted from level 0: level 5 gives "Chapter
// 1Level5" and level 6 gives "Chapter 2Level6".
std::string Gameplay_Script_Handler::LevelEventName(int level) {
    return "Chapter " + std::to_string(level / 6 + 1) + "Level" + std::to_string(level);
}

// Mode 0 picks from totalLevels and mode 1 from Shooting_Levels. Another mode, or a number outside
// the chosen list, gives null, which Awake reports as an error instead of indexing past the end.
GameObject* Gameplay_Script_Handler::CurrentLevelRoot() const {
    const std::vector<GameObject*>* roots = Constants::Mode == 0 ? &totalLevels : Constants::Mode == 1 ? &Shooting_Levels : nullptr;
    if (!roots || selectedLevel < 0 || selectedLevel >= static_cast<int>(roots->size())) return nullptr;
    return (*roots)[static_cast<size_t>(selectedLevel)];
}

void Gameplay_Script_Handler::Awake() {
    // Set before the level root is activated below, so code that runs during that activation can
    // already find the handler.
    gsh = this;
    const int mode = Constants::Mode;
    if (mode == 1) currentWeapon = Gun;
    PlayerPrefs::SetInt(Constants::COMING_FROM_OTHER_SCENE, 1);

    const bool richDevice = SystemInfo::systemMemorySize() > kDeviceMemoryForShadowsMB;
    if (dayLight) dayLight->shadows = richDevice ? LightShadows::Soft : LightShadows::None;
    for (GameObject* dust : dustParticles) Show(dust, richDevice);

    if (SoundManager* sm = Sound()) {
        sm->SetMusicVolume(0.4f, Constants::GetMusicStatus() == 0);
        sm->playMusic_Sound(sm->GP);
    }

    // In a debug run the level set on this component is stored first, so the read on the next line
    // returns it in place of the player's last choice.
    if (isdebug) Constants::SetCurrentLevelSelected(selectedLevel);
    selectedLevel = Constants::GetCurrentLevelSelected();
    LogLevelEvent();
    Time::SetTimeScale(1);

    if (mode == 0 || mode == 1) {
        // The mode doubles as the index into both icon lists; a list too short for it leaves its
        // icon as the scene has it.
        const size_t icon = static_cast<size_t>(mode);
        if (objectiveArrowIcon && icon < objectiveArrowIconSprites.size())
            objectiveArrowIcon->sprite = objectiveArrowIconSprites[icon];
        if (arrowCountIcon && icon < arrowCountIconSprites.size()) arrowCountIcon->sprite = arrowCountIconSprites[icon];
        // Showing the root brings its level model to life at once.
        if (GameObject* root = CurrentLevelRoot())
            root->SetActive(true);
        else
            Debug::LogError("the level scene has no level " + std::to_string(selectedLevel) + " in mode " +
                            std::to_string(mode));
    }

    StartRoutine(LoadScreen());
    ShowGPButtons();
    // Looked up only now, because the model comes to life when its root is shown above. An earlier
    // lookup could miss the tutorial flag.
    LevelModel* model = LevelModel::instance.get();
    const std::string line = model && model->isTutorialLevel ? std::string() : Constants::GetLevelObjectiveMain(selectedLevel);
    SetText(objectiveTextGP, line);
    // Without a mission line (a tutorial level) its panel would stand empty over the level.
    if (objectiveTextGP) Show(objectiveTextGP->gameObject()->parent(), !line.empty());
}

void Gameplay_Script_Handler::OnEnable() {
    if (CSUtility* hub = CSUtility::Instance()) {
        hub->hideBigBanner();
        hub->ShowBanner(AdSize::SmartBanner, BannerPosition::Top, false);
    }
}

// The two result panels are not tested one by one: levelCompleteFailEvent is set before either is
// shown and stands for both, and for the rating dialog that follows a win.
bool Gameplay_Script_Handler::DialogUp() const {
    auto shown = [](const GameObject* g) { return g && g->activeInHierarchy(); };
    return levelCompleteFailEvent || shown(loadingScreenObject) || shown(objective_dailoug) || shown(pause_dailoug) ||
           shown(NoticeDialog);
}

bool Gameplay_Script_Handler::InPlay() const { return allowMouseInput && !DialogUp(); }

void Gameplay_Script_Handler::Update() {
    auto shown = [](const GameObject* g) { return g && g->activeInHierarchy(); };
    // The loading panel covers the level: a pause under it would be found only when it lifts.
    if (!levelCompleteFailEvent && Input::BackKeyPressed() && !shown(loadingScreenObject)) PauseGP();
    // On a desktop the mouse turns the view while the level is in play; the loading panel and
    // every dialog free it for their buttons, and hide the hints, which would read through them.
    Cursor::SetLocked(InPlay());
    // LoadScreen sets tutorialShown_ on a tutorial level, so the overlay is left alone until then
    // and on ordinary levels.
    if (tutorialShown_) Show(tutorialOverlay, !DialogUp());
}

// The same event name is logged at the start of a level, on failure and on completion, so the name
// alone does not tell these apart.
void Gameplay_Script_Handler::LogLevelEvent() {
    if (CSUtility* hub = CSUtility::Instance()) hub->logSimpleEvent(LevelEventName(selectedLevel));
}

// ---- start -----------------------------------------------------------------------------------

Routine Gameplay_Script_Handler::LoadScreen() {
    HideGPButtons();
    co_await WaitForSeconds(0.001);
    // Started without being awaited: the loading panel runs its five seconds while the lines below
    // already prepare the overlay or the objective dialog.
    StartRoutine(loading_penal());
    LevelModel* model = LevelModel::instance.get();
    if (model && model->isTutorialLevel) {
        tutorialShown_ = true;
        Show(tutorialOverlay, !DialogUp());
        ShowGPButtons();
    } else {
        initializeObjective_Text();
    }
}

Routine Gameplay_Script_Handler::loading_penal() {
    Show(loadingScreenObject, true);
    if (CSUtility* hub = CSUtility::Instance()) hub->showBigBanner(BannerPosition::BottomLeft);
    // This is game time, so the panel lifts on schedule only at a time scale of 1. The leaving
    // buttons that start this routine also restore the scale.
    co_await WaitForSeconds(5);
    Show(loadingScreenObject, false);
    if (CSUtility* hub = CSUtility::Instance()) hub->hideBigBanner();
}

// Reached from LoadScreen on ordinary levels and from EnemyEnabler on tutorial levels, where the
// dialog's OK then brings the first enemy group.
void Gameplay_Script_Handler::initializeObjective_Text() {
    objective_text(Constants::GetLevelObjectiveMain(selectedLevel));
    Show(objective_dailoug, true);
}

void Gameplay_Script_Handler::objective_text(const std::string& temp) {
    // The sentence is found by position: the second child of the dialog's third child. Reordering
    // those objects in the scene leaves the mission line untyped, with no error.
    GameObject* holder = objective_dailoug ? objective_dailoug->GetChild(2) : nullptr;
    GameObject* sentence = holder ? holder->GetChild(1) : nullptr;
    if (Text* t = sentence ? sentence->GetComponent<Text>() : nullptr) StartRoutine(TypeWriter(t, temp));

    LevelModel* model = LevelModel::instance.get();
    if (hintText) {
        hintText->SetText("HINT: " + UpperCase(model ? model->hintText : std::string()));
        hintText->gameObject()->SetActive(model && model->isHint);
    }
    SetText(firstObjectiveStarText, Objective::GetObjectiveString(0));
    SetText(secondObjectiveStarText, Objective::GetObjectiveString(1));
    SetText(thirdObjectiveStarText, Objective::GetObjectiveString(2));
    if (model) {
        SetText(objectiveArrowText, std::to_string(model->ammoCount));
        SetText(objectiveEnemyText, std::to_string(model->TotalNoEnemies));
    }
}

// Takes the string by value because a routine outlives the call that created it; a reference to
// the caller's temporary would dangle after the first wait.
Routine Gameplay_Script_Handler::TypeWriter(Text* textComponent, std::string textToWrite) {
    const std::string letters = UpperCase(textToWrite);
    Ref<Text> text = textComponent;
    text->SetText("");
    co_await WaitForSeconds(0.5);
    if (SoundManager* sm = Sound()) sm->TypingSound(false);
    for (char c : letters) {
        // The text object can be destroyed during a wait, so the Ref is tested again before each
        // letter.
        if (!text) co_return;
        text->text.push_back(c);
        // Waiting for the length of the last frame reveals roughly one letter per frame, so the
        // typing speed follows the frame rate.
        co_await WaitForSeconds(Time::deltaTime());
    }
    if (SoundManager* sm = Sound()) sm->TypingSound(true);
}

void Gameplay_Script_Handler::Ok_dailoug_pressed() {
    if (SoundManager* sm = Sound()) sm->buttonClickSound();
    Show(objective_dailoug, false);
    StartRoutine(ShowGPButtonsAfter(0.5));
    // From this press on the player can be hurt; the half-second wait for the buttons does not
    // delay it.
    if (player) {
        player->invulnerable = false;
        player->blockState = 0;
    }
    LevelModel* model = LevelModel::instance.get();
    if (!model) return;
    model->isUnlimitedArrow = false;
    if (model->isDelayedHunt) StartRoutine(DelayedHunt());
    // On a tutorial level the enabler opened this dialog instead of bringing a group, so the first
    // group has to be requested here. With no kills yet the enabler's even-count test passes.
    if (model->isTutorialLevel && model->enemyEnabler) model->enemyEnabler->EnableNextEnemy();
}

Routine Gameplay_Script_Handler::ShowGPButtonsAfter(double gameSeconds) {
    co_await WaitForSeconds(gameSeconds);
    ShowGPButtons();
}

Routine Gameplay_Script_Handler::DelayedHunt() {
    co_await WaitForSeconds(2);
    // Looked up again after the wait, since the level model may have gone during the two seconds.
    LevelModel* model = LevelModel::instance.get();
    if (!model) co_return;
    if (model->Enemies)
        if (auto* countdown = model->Enemies->GetComponent<TimeScript>()) countdown->SetEnabled(true);
    for (fps::EnemyAI* ai : model->enemies)
        if (ai) ai->huntPlayer = true;
}

void Gameplay_Script_Handler::ShowGPButtons() {
    for (GameObject* c : gameplayCanvases) Show(c, true);
}

void Gameplay_Script_Handler::HideGPButtons() {
    for (GameObject* c : gameplayCanvases) Show(c, false);
}

// ---- pause and notices -----------------------------------------------------------------------

void Gameplay_Script_Handler::SetEnemiesEnabled(bool enabled, bool respawn) {
    LevelModel* model = LevelModel::instance.get();
    if (!model || !model->Enemies) return;
    for (fps::EnemyAI* ai : model->Enemies->GetComponentsInChildren<fps::EnemyAI>()) {
        // Set before the enable, so whatever the enemy does on being enabled already sees the
        // flag.
        if (respawn) ai->spawned = true;
        ai->SetEnabled(enabled);
    }
}

void Gameplay_Script_Handler::PauseGP() {
    if (SoundManager* sm = Sound()) {
        sm->buttonClickSound();
        sm->GPStopMusic();
    }
    allowMouseInput = false;
    HideGPButtons();
    SetEnemiesEnabled(false, false);
    if (player) player->SetEnabled(false);
    // Replaces a stop still waiting from an earlier pause, so timeStop_ refers to the one pending
    // routine and ResumeGP can cancel it.
    if (timeStop_) StopRoutine(timeStop_);
    timeStop_ = StartRoutine(DelayedTimeStop());
    if (player) player->paused = true;
    Show(pause_dailoug, true);
    if (CSUtility* hub = CSUtility::Instance()) {
        hub->hideBigBanner();
        hub->showBigBanner(BannerPosition::BottomRight);
    }
    // The wait inside runs on real time, so the ad still comes after game time has been frozen.
    StartRoutine(ShowAdDelay(false));
}

Routine Gameplay_Script_Handler::DelayedTimeStop() {
    co_await WaitForSeconds(0.5);
    Time::SetTimeScale(kFrozenTimeScale);
    // Zero means that no stop is pending; PauseGP and ResumeGP test it before calling StopRoutine.
    timeStop_ = 0;
}

void Gameplay_Script_Handler::ResumeGP() {
    // Lets the next pause or the end of the level show an ad again; without this the first pause
    // would use up the only one.
    displayAdsOnce = false;
    if (CSUtility* hub = CSUtility::Instance()) {
        hub->hideBigBanner();
        hub->ShowBanner(AdSize::SmartBanner, BannerPosition::Top, false);
    }
    if (SoundManager* sm = Sound()) {
        sm->buttonClickSound();
        sm->gp_Sound_Resume();
    }
    // A time stop still waiting from the pause must not freeze the game after it resumed.
    if (timeStop_) StopRoutine(timeStop_);
    timeStop_ = 0;
    Time::SetTimeScale(1);
    SetEnemiesEnabled(true, true);
    if (player) player->SetEnabled(true);
    Show(pause_dailoug, false);
    if (player) player->paused = false;
    ShowGPButtons();
    // InPlay stays false until this routine sets allowMouseInput, so the cursor remains free for
    // another half second of real time after the resume.
    StartRoutine(AllowMouseInputAfter(0.5));
}

Routine Gameplay_Script_Handler::AllowMouseInputAfter(double realSeconds) {
    co_await WaitForSecondsRealtime(realSeconds);
    allowMouseInput = true;
}

// Freezes game time at once, where PauseGP leaves half a second before the freeze. The pause panel
// is shown together with the notice.
void Gameplay_Script_Handler::OpenNoticeDialog(const std::string& textToDisplay) {
    HideGPButtons();
    SetEnemiesEnabled(false, false);
    allowMouseInput = false;
    if (player) {
        player->SetEnabled(false);
        player->paused = true;
    }
    Time::SetTimeScale(kFrozenTimeScale);
    Show(pause_dailoug, true);
    SetText(NoticeDialogText, textToDisplay);
    Show(NoticeDialog, true);
}

// ---- the end of the level --------------------------------------------------------------------

void Gameplay_Script_Handler::AllEnemiesKilled() { StartRoutine(LevelOver(true)); }

// Passes through LevelOver, which fails the level without a reason, so the dialog shows a hint and
// not the out-of-time text.
void Gameplay_Script_Handler::PlayerDied() { StartRoutine(LevelOver(false)); }

// Waits two seconds of game time before the dialog. If a win and a death both start this routine,
// the dialog that opens first sets levelCompleteFailEvent and the other returns early.
Routine Gameplay_Script_Handler::LevelOver(bool isComplete) {
    HideGPButtons();
    co_await WaitForSeconds(2);
    if (isComplete)
        level_complete_dailoug();
    else
        level_fail_dailoug(false);
}

// A level without a timer has nothing to stop, so the function returns before touching the sound.
void Gameplay_Script_Handler::StopCountdown() {
    LevelModel* model = LevelModel::instance.get();
    if (!model || !model->timerScript) return;
    if (SoundManager* sm = Sound()) sm->beepSound(true);
    model->timerScript->Stop = true;
}

void Gameplay_Script_Handler::HideLevelRoot() {
    if (LevelModel* model = LevelModel::instance.get()) model->gameObject()->SetActive(false);
}

void Gameplay_Script_Handler::ShowLevelRoot() {
    if (LevelModel* model = LevelModel::instance.get()) model->gameObject()->SetActive(true);
}

// Runs the routine on the handler when there is one, so it does not depend on an owner inside the
// level root, which HideLevelRoot deactivates. EnemyEnabler starts its delayed groups this way.
RoutineId Gameplay_Script_Handler::StartLevelRoutine(Component& owner, Routine routine) {
    if (Gameplay_Script_Handler* g = gsh.get()) return g->StartRoutine(std::move(routine));
    return owner.StartRoutine(std::move(routine));
}

std::string Gameplay_Script_Handler::HintGenerator() {
    if (gameHints.empty()) return {};
    // Steps first and then wraps: with three hints, index 2 is followed by 0. The empty list is
    // handled above because the remainder by zero would be undefined.
    hintIndex = (hintIndex + 1) % static_cast<int>(gameHints.size());
    return gameHints[static_cast<size_t>(hintIndex)];
}

void Gameplay_Script_Handler::level_fail_dailoug(bool isReason) {
    if (levelCompleteFailEvent) return;
    if (CSUtility* hub = CSUtility::Instance()) hub->hideBigBanner();
    LogLevelEvent();
    levelCompleteFailEvent = true;
    if (failureReasonText) {
        // A hint is drawn only when there is no reason to show, so running out of time does not
        // advance the hint cycle.
        failureReasonText->SetText(isReason ? kOutOfTimeText : HintGenerator());
        failureReasonText->gameObject()->SetActive(true);
    }
    StopCountdown();
    if (SoundManager* sm = Sound()) {
        sm->GPStopMusic();
        sm->levelFail_Or_CompleteSound(sm->levelFail);
    }
    HideGPButtons();
    Handheld::Vibrate();
    Show(level_fail, true);
    if (CSUtility* hub = CSUtility::Instance()) hub->showBigBanner(BannerPosition::BottomRight);
    HideLevelRoot();
    StartRoutine(ShowAdDelay(false));
}

void Gameplay_Script_Handler::level_complete_dailoug() {
    Show(targetIndicatorCanvas, false);
    // The indicator canvas is hidden before this test, so it goes away even when a result has
    // already been shown.
    if (levelCompleteFailEvent) return;
    if (CSUtility* hub = CSUtility::Instance()) hub->hideBigBanner();
    levelCompleteFailEvent = true;
    Time::SetTimeScale(1);
    LogLevelEvent();
    StopCountdown();
    HideGPButtons();
    // Runs while the level root is still active; HideLevelRoot follows further down.
    if (Objective* o = Objective::instance.get()) o->OnLevelComplete();
    Show(level_complete, true);
    Show(targetIndicatorCanvas, false);
    Show(MainCanvas, false);
    LevelModel* model = LevelModel::instance.get();
    // The stored value must be 1 for the dialog to appear, and never_rate writes 0.
    if (model && model->isRatingLevel && Constants::GetShowRateDialog() == 1) Show(rate_us_dialoug, true);
    HideLevelRoot();
    StartRoutine(ShowAdDelay(true));
}

Routine Gameplay_Script_Handler::ShowAdDelay(bool isRewardeIntersital) {
    co_await WaitForSecondsRealtime(0.85);
    // Tested after the wait, so when several of these routines overlap, the first to wake claims
    // the ad and the others end.
    if (displayAdsOnce) co_return;
    displayAdsOnce = true;
    CSUtility* hub = CSUtility::Instance();
    if (!hub) co_return;
    if (isRewardeIntersital)
        hub->ShowRewardedInterStitialHandler(
            [] {
                // The handler is looked up when the reward arrives, not captured, because the
                // scene may have been left while the ad was showing.
                if (Gameplay_Script_Handler* g = gsh.get()) g->onRewardedComplete();
            },
            "GET 2X COINS", true);
    else
        hub->ShowInterestitial();
}

void Gameplay_Script_Handler::onRewardedComplete() {
    // The offer reads "GET 2X COINS": it pays what the double-cash video pays, unless that was taken.
    Objective* o = Objective::instance.get();
    // The button being active is the sign that the double-cash offer is still open, which keeps
    // the coins from being doubled by both routes.
    if (o && o->watchVideoForDoubleCoins && o->watchVideoForDoubleCoins->activeSelf()) o->DoubleCoinsReward();
}

void Gameplay_Script_Handler::UpdateTotalKills(int TotalNoEnemies, int RemainingNoEnemies) {
    // With 5 targets and 2 remaining the text reads "3 / 5".
    SetText(TargetsKilled, std::to_string(TotalNoEnemies - RemainingNoEnemies) + " / " + std::to_string(TotalNoEnemies));
}

void Gameplay_Script_Handler::EnableRagdolls(const std::vector<fps::EnemyDamage*>& allEnemies) {
    for (fps::EnemyDamage* enemy : allEnemies) {
        if (!enemy) continue;
        enemy->EnableRagdoll();
        // Reports one kill for each enemy that is not null, so a list of three with one empty
        // entry counts two.
        if (LevelModel* model = LevelModel::instance.get()) model->EnemiesKilled();
    }
}

// ---- leaving ---------------------------------------------------------------------------------

void Gameplay_Script_Handler::restart_game_play() {
    if (SoundManager* sm = Sound()) sm->buttonClickSound();
    // A restart from the pause dialog finds time almost frozen; the scale must be back at 1 before
    // the loading panel's game-time wait.
    Time::SetTimeScale(1);
    if (CSUtility* hub = CSUtility::Instance()) hub->hideBigBanner();
    PowerManager();
}

void Gameplay_Script_Handler::PowerManager() {
    const int scene = SceneManager::GetActiveScene().buildIndex;
    TimeManagement* keeper = TimeManagement::instance.get();
    // A level scene started on its own has no timekeeper; the stored power stands in for its count.
    const int power = keeper ? keeper->currentUserPower : Constants::GetUserPower();
    // A restart costs 2 power: a player with 2 restarts and is left with 0, while one with 1 pays
    // nothing and is sent to the previous scene in the build order.
    if (power > 1) {
        if (keeper)
            keeper->currentUserPower -= 2;
        else
            Constants::SetUserPower(power - 2);
        StartRoutine(loading_penal());
        SceneManager::LoadScene(scene);
    } else {
        // Stored before the load, so that the scene loaded next can read it.
        Constants::SetGoToPowerDialog(1);
        SceneManager::LoadScene(scene - 1);
    }
}

void Gameplay_Script_Handler::home() {
    if (SoundManager* sm = Sound()) sm->buttonClickSound();
    StartRoutine(loading_penal());
    if (CSUtility* hub = CSUtility::Instance()) hub->hideBigBanner();
    Time::SetTimeScale(1);
    SceneManager::LoadScene(SceneManager::GetActiveScene().buildIndex - 1);
}

void Gameplay_Script_Handler::next_button_pressed() {
    if (SoundManager* sm = Sound()) {
        sm->buttonClickSound();
        sm->Stop_levelFail_Or_CompleteSound();
    }
    Time::SetTimeScale(1);
    if (CSUtility* hub = CSUtility::Instance()) hub->hideBigBanner();
    // On the last level nothing is stored: with 30 levels, index 29 fails this test and the
    // selection stays where it is.
    if (selectedLevel + 1 < Constants::GetTotalLevels()) {
        Constants::SetCurrentLevelSelected(selectedLevel + 1);
        Constants::SetGoToNextLevel(1);
    }
    // Only the stored choice has moved on; selectedLevel still holds the finished level. Finishing
    // index 4 reloads this scene, whose Awake reads 5, while finishing index 5 goes to the scene
    // before it.
    const int scene = SceneManager::GetActiveScene().buildIndex;
    // The first five levels follow one another at once, without spending power.
    SceneManager::LoadScene(selectedLevel <= 4 ? scene : scene - 1);
}

void Gameplay_Script_Handler::rateUSButton() {
    if (SoundManager* sm = Sound()) sm->buttonClickSound();
    if (CSUtility* hub = CSUtility::Instance()) hub->logSimpleEvent("User Rated from Gameplay");
    if (!storePageAddress.empty()) Application::OpenURL(storePageAddress);
}

void Gameplay_Script_Handler::not_now_rate() {
    if (SoundManager* sm = Sound()) sm->buttonClickSound();
    Show(rate_us_dialoug, false);
    Show(level_complete, true);
    Show(targetIndicatorCanvas, false);
}

void Gameplay_Script_Handler::never_rate() {
    // Stored before the shared closing steps, so later rating levels skip the dialog.
    Constants::SetShowRateDialog(0);
    not_now_rate();
}

void Gameplay_Script_Handler::showbanner() {
    if (CSUtility* hub = CSUtility::Instance()) hub->ShowBanner(AdSize::SmartBanner, BannerPosition::Top, false);
}
void Gameplay_Script_Handler::hidebanner() {
    if (CSUtility* hub = CSUtility::Instance()) hub->hideBigBanner();
}
void Gameplay_Script_Handler::showlargebannerRight() {
    if (CSUtility* hub = CSUtility::Instance()) hub->showBigBanner(BannerPosition::BottomRight);
}
void Gameplay_Script_Handler::showlargebannerLeft() {
    if (CSUtility* hub = CSUtility::Instance()) hub->showBigBanner(BannerPosition::BottomLeft);
}
void Gameplay_Script_Handler::showintersitial() {
    if (CSUtility* hub = CSUtility::Instance()) hub->ShowInterestitial();
}

// ---- weather ---------------------------------------------------------------------------------

void Gameplay_Script_Handler::SetWeather(bool day) {
    RenderSettings::skybox = day ? daySkybox : nightSkybox;
    RenderSettings::ambientLight = day ? dayColor : nightColor;
    if (dayLight) {
        // Both the light's object and its component are switched, so daylight returns even if
        // either had been turned off alone.
        dayLight->gameObject()->SetActive(day);
        dayLight->SetEnabled(day);
    }
    if (nightLight) nightLight->gameObject()->SetActive(!day);
    RenderSettings::fog = !day;
    // Colour and density are written for the day as well; they have no visible effect while fog is
    // off.
    RenderSettings::fogColor = NightFogColor;
    RenderSettings::fogDensity = NightFogIntensity;
    if (ambianceSource) {
        ambianceSource->clip = day ? daySound : nightSound;
        ambianceSource->loop = true;
        // With music off the ambience still plays, but muted.
        ambianceSource->mute = Constants::GetMusicStatus() == 0;
        ambianceSource->Play();
    }
}
}  // namespace quiver
