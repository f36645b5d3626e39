#pragma once
// The level controller: runs the single-player level scene. It picks the stored level and shows its
// root, sets lights, sky and ambience, covers the start with the loading panel and the objective
// dialog, shows and hides the gameplay controls, pauses and resumes, opens notices, ends the level
// with the complete or fail dialog, and leaves by restart, next level or home. The rules of the
// level itself live in LevelModel, Objective, TimeScript and the scripted components.
#include <memory>
#include <string>
#include <vector>

#include "platform/engine.h"
#include "platform/fpskit.h"

namespace quiver {

class Gameplay_Script_Handler : public engine::Component {
public:
    using Clip = std::shared_ptr<const engine::AudioClip>;
    using SpriteRef = std::shared_ptr<const engine::Sprite>;

    // The controller of the loaded level scene.
    static inline engine::Ref<Gameplay_Script_Handler> gsh;

    // Starts a timed routine of one of the level's own components (the model, the group enabler)
    // on this controller, which stays active for the whole level scene: a fail hides the level
    // root, and the routines a revived level still needs (a group on its way, the kill shot, the
    // arrow offer) must not end with it. Without a controller the owner runs it.
    static engine::RoutineId StartLevelRoutine(engine::Component& owner, engine::Routine routine);
    // Shows the level root a fail hid, so a revived level plays on as before the fail.
    void ShowLevelRoot();
    // The fail dialog's hints rotate through the whole app run.
    static inline int hintIndex = -1;

    // State.
    int selectedLevel = 0;  // with isdebug set, the scene's preset is played
    bool isdebug = false;
    bool levelCompleteFailEvent = false;  // the level has ended: the first end wins
    bool displayAdsOnce = false;          // an ad was asked for since the last resume
    bool allowMouseInput = true;          // look and aim input is read only while set

    // Dialogs and panels.
    engine::GameObject* loadingScreenObject = nullptr;
    engine::GameObject* pause_dailoug = nullptr;
    engine::GameObject* level_fail = nullptr;
    engine::GameObject* level_complete = nullptr;
    engine::GameObject* rate_us_dialoug = nullptr;
    engine::GameObject* MainCanvas = nullptr;
    engine::GameObject* NoticeDialog = nullptr;
    engine::GameObject* objective_dailoug = nullptr;  // child 1 of child 2 carries the typed sentence
    engine::GameObject* tutorialOverlay = nullptr;
    engine::GameObject* targetIndicatorCanvas = nullptr;
    std::vector<engine::GameObject*> gameplayCanvases;

    // Texts.
    engine::Text* failureReasonText = nullptr;
    engine::Text* CompleteDialogueCashText = nullptr;
    engine::Text* CompleteDialogueGoldText = nullptr;
    engine::Text* CompleteDialogueExpText = nullptr;
    engine::Text* TargetsKilled = nullptr;
    engine::Text* NoticeDialogText = nullptr;
    engine::Text* objectiveTextGP = nullptr;
    engine::Text* firstObjectiveStarText = nullptr;
    engine::Text* secondObjectiveStarText = nullptr;
    engine::Text* thirdObjectiveStarText = nullptr;
    engine::Text* objectiveArrowText = nullptr;
    engine::Text* objectiveEnemyText = nullptr;
    engine::Text* hintText = nullptr;
    engine::Text* timerText = nullptr;

    // Level roots by level index: mode 0 and mode 1.
    std::vector<engine::GameObject*> totalLevels;
    std::vector<engine::GameObject*> Shooting_Levels;

    // The player.
    fps::Player* player = nullptr;
    engine::GameObject* MainFPS = nullptr;
    fps::Weapon* currentWeapon = nullptr;  // the bow; the gun in mode 1
    fps::Weapon* Gun = nullptr;

    // Controls shown per level.
    engine::GameObject* runObject = nullptr;
    engine::GameObject* joystickObject = nullptr;
    engine::GameObject* fireButton = nullptr;

    // Environment.
    std::vector<engine::GameObject*> dustParticles;
    engine::Light* dayLight = nullptr;
    engine::Light* nightLight = nullptr;
    engine::Color dayColor{0.55f, 0.58f, 0.62f};
    engine::Color nightColor{0.12f, 0.14f, 0.22f};
    engine::Skybox daySkybox = engine::Skybox::Day;
    engine::Skybox nightSkybox = engine::Skybox::Night;
    engine::Color NightFogColor{0.08f, 0.10f, 0.16f};
    float NightFogIntensity = 0.02f;
    engine::AudioSource* ambianceSource = nullptr;
    Clip daySound, nightSound;

    std::vector<std::string> gameHints;

    // Mode icons: entry 0 of each sprite list for mode 0, entry 1 for mode 1.
    engine::Image* objectiveArrowIcon = nullptr;
    engine::Image* arrowCountIcon = nullptr;
    std::vector<SpriteRef> objectiveArrowIconSprites;
    std::vector<SpriteRef> arrowCountIconSprites;

    std::string storePageAddress;  // the game's store page (rateUSButton); empty: none to open

    void Awake() override;  // controller creation
    void OnEnable() override;
    void Update() override;
    // A loading panel, dialog or result is over the level: the tutorial hints step aside for it.
    bool DialogUp() const;
    // The level is being played: no loading panel, dialog or result over it. Only then does the
    // level hold a desktop player's pointer and take the fire control.
    bool InPlay() const;

    // Called by the level's components.
    void AllEnemiesKilled();
    void PlayerDied();
    void level_fail_dailoug(bool isReason);
    void level_complete_dailoug();
    void UpdateTotalKills(int TotalNoEnemies, int RemainingNoEnemies);
    void EnableRagdolls(const std::vector<fps::EnemyDamage*>& allEnemies);
    void OpenNoticeDialog(const std::string& textToDisplay);
    void initializeObjective_Text();
    void objective_text(const std::string& temp);
    void SetWeather(bool day);
    void ShowGPButtons();
    void HideGPButtons();
    std::string HintGenerator();

    // Buttons.
    void Ok_dailoug_pressed();
    void PauseGP();
    void ResumeGP();
    void restart_game_play();
    void home();
    void next_button_pressed();
    void rateUSButton();
    void not_now_rate();
    void never_rate();
    void showbanner();
    void hidebanner();
    void showlargebannerRight();
    void showlargebannerLeft();
    void showintersitial();

    // The reward of the rewarded interstitial offered after a completion.
    void onRewardedComplete();

    // The analytics event of this level: "Chapter 2Level7" for level index 7.
    static std::string LevelEventName(int level);
    engine::GameObject* CurrentLevelRoot() const;

    static constexpr const char* kOutOfTimeText = "YOU RAN OUT OF TIME!";

private:
    engine::Routine LoadScreen();
    engine::Routine loading_penal();
    engine::Routine TypeWriter(engine::Text* textComponent, std::string textToWrite);
    engine::Routine ShowGPButtonsAfter(double gameSeconds);
    engine::Routine DelayedHunt();
    engine::Routine DelayedTimeStop();
    engine::Routine AllowMouseInputAfter(double realSeconds);
    engine::Routine LevelOver(bool isComplete);
    engine::Routine ShowAdDelay(bool isRewardeIntersital);

    void PowerManager();
    void SetEnemiesEnabled(bool enabled, bool respawn);
    void LogLevelEvent();
    void HideLevelRoot();
    void StopCountdown();

    engine::RoutineId timeStop_ = 0;  // the pause's delayed time stop, while it waits
    bool tutorialShown_ = false;      // a tutorial level: its hints show whenever no dialog is up
};

}  // namespace quiver
