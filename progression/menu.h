#pragma once
// The menu scene's controller: starts the scene (time settings, menu music, the copy of the
// current mode's level and chapter data into the store), moves between the menu's panels, checks
// power and the required bow before it loads a level, and owns the small shared animations the
// economy uses (feedback message, side-bar slide, chapter switch, the cash, gold and power effects).
// One per menu scene, reachable as `instance` while the menu is loaded.
#include <memory>
#include <string>
#include <vector>

#include "platform/engine.h"
#include "progression/level_card.h"

namespace quiver {

class SoundManager;

class Menu : public engine::Component {
public:
    using ClipRef = std::shared_ptr<const engine::AnimationClip>;
    using SpriteRef = std::shared_ptr<const engine::Sprite>;

    static inline engine::Ref<Menu> instance;

    engine::Template Environment;  // 3D backdrop, made once at every menu start
    engine::GameObject* MainMenu = nullptr;
    engine::GameObject* ModeSelection = nullptr;
    engine::GameObject* LevelSelection = nullptr;
    engine::GameObject* Upgrades = nullptr;
    engine::GameObject* Loading = nullptr;
    engine::GameObject* PVPMenu = nullptr;
    engine::GameObject* exit_dialogue = nullptr;
    engine::GameObject* thisCanvas = nullptr;
    engine::GameObject* anotherCanvas = nullptr;  // only the chapter-unlock effect uses it
    engine::GameObject* weaponCamera = nullptr;   // shown when the armory opens, never hidden again
    engine::GameObject* UserPowerUI = nullptr;    // the power dialog
    SpriteRef toggleOnSprite, toggleOffSprite;
    engine::Image* musicImage = nullptr;
    engine::Image* soundImage = nullptr;
    ClipRef powerAddAnimation, coinAddAnimation, cashAddAnimation;
    engine::Animation* powerAnimator = nullptr;
    engine::Animation* coinAddAnimator = nullptr;
    engine::Animation* cashAddAnimator = nullptr;
    ClipRef feedbackAnimation;
    engine::Animation* FeedbackAnimationComponent = nullptr;
    ClipRef feedbackAnimationOtherCanvas;
    engine::Animation* FeedbackAnimationComponentOtherCanvas = nullptr;
    std::string fullPowerString = "POWER IS ALREADY FULL";
    std::string insufficientCoinsStrings = "YOU HAVE INSUFFICIENT COINS";
    std::string needRequiredCashString = "YOU NEED ATLEAST 250 CASH";
    // The buttons the back key presses (every panel's BACK, every dialog's close): of those that
    // can be pressed, the one drawn in front. With none, the main menu asks to quit.
    std::vector<engine::Button*> backButtons;
    int currentID = 0;  // where the armory was entered from: 0 main menu, 1 level selection
    // Pages the store links open.
    std::string storePageUrl, developerPageUrl, privacyPolicyUrl;

    void OnEnable() override;  // menu start
    void Update() override;    // the back key

    // Buttons.
    void GoToLevelSelection();
    void ModeSelected(int mode);
    void GoBackToMainMenu();
    void GoToUpgrades();
    void BackFromUpgrades();
    void PlayTheGame();
    void Ignore();
    void GoToUpgradeFromRequiredWeaponDialog();
    void RateButton();
    void MoreGamesButton();
    void PrivacyLink();
    void Music();
    void Sound();
    // What a flip of a switch does, without the click: the image, the stored status and the mute of
    // the sound manager's group (the settings screen's volume sliders turn a switch on and off).
    void SetMusicSwitch(bool on);
    void SetSoundSwitch(bool on);
    engine::Button* AddBackButton(engine::Button* button);  // returns `button`
    void ObjectEnabler(engine::GameObject* object);
    void ObjectDisabler(engine::GameObject* object);
    void OpenPVPMenu();
    void PlayPvP();
    void exitGame();
    void PowerUIManager();
    // Hides the power dialog, whatever closes it (its close button, a full meter), and shows the
    // panel it took the place of when no panel is left showing.
    void ClosePowerDialog();
    void ChapterUnlockEffect(const std::string& text);
    void showbanner();
    void showlargebanner();
    void hidebanner();
    void showintersitial();

    // Used by the economy and the timekeeper.
    void PlayFeebackActionAnimation(const std::string& text, bool primaryCanvas);
    void PlayPowerAnimation();
    void PlayCoinAnimation();
    void PlayCashAnimation();
    void AnimateSideBar(engine::RectTransform* targetTransform, int index);
    void AnimateChapters(int previousChapter, int nextChapter);
    void LoadTheGameplay();
    void ShowRequiredWeaponDialog(bool isWeaponUpgrade);
    // The level data copy of every menu start.
    void CopyLevelData();
    // The copy itself: objective categories and amounts, rewards and main sentences of every card,
    // the chapters' required stars, and the level and chapter counts.
    static void CopyLevelData(const LevelCardList& cards, const ChapterList& chapters);

    // Game seconds the loading panel stays up.
    static constexpr double loadingSeconds = 5;

private:
    engine::Routine loading_penal();
    engine::Routine PowerDialogAfterLevel();
    engine::Routine BannerAndChapterTimer();
    engine::Routine FeedbackRoutine(engine::Ref<engine::GameObject> player, double seconds);
    engine::Routine ChapterUnlockRoutine();
    engine::Routine EffectRoutine(engine::Ref<engine::GameObject> player, double seconds);
    engine::Routine SideBarSlide(engine::Ref<engine::RectTransform> target);
    engine::Routine ChapterSwitch(int nextChapter);
    void Switch(engine::Image* image, bool music);
    void SetSwitch(engine::Image* image, bool music, bool on);
    void PlayEffect(engine::Animation* player, const ClipRef& clip, void (SoundManager::*cue)(float, bool));

    engine::RoutineId sideBarRoutine_ = 0;
    engine::RoutineId chapterRoutine_ = 0;
};

}  // namespace quiver
