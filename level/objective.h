#pragma once
// The level's star objectives and rewards. Gathers what the objectives need (shots, kills, head
// shots, time, health), words them for the dialogs, and when the level is won decides the stars,
// pays cash, gold and experience, unlocks the next level and starts the next chapter's countdown
// when its star requirement is met. Also runs the three rewarded-video offers of the level.
#include <array>
#include <string>
#include <vector>

#include "platform/engine.h"
#include "platform/fpskit.h"
#include "progression/objective_wording.h"

namespace quiver {

enum class RewardType { MoreArrows = 0, DoubleCoins = 1, RevivePlayer = 2 };

class Objective : public engine::Component {
public:
    static inline engine::Ref<Objective> instance;

    int headshotCount = 0;
    int bulletsFired = 0;
    int enemiesKilled = 0;
    fps::Player* playerController = nullptr;
    engine::GameObject* headShot = nullptr;  // shown for 1 s on a head shot
    float timeLevelStarted = 0;  // the game clock at level start; the time taken after completion
    int earnedStarsCount = 0;
    std::array<engine::Text*, 3> objectiveStarsText{};
    std::vector<engine::Text*> objectiveStarsPausedText;
    std::array<engine::GameObject*, 3> starsObjectLevelComplete{};
    engine::GameObject* watchVideoForDoubleCoins = nullptr;
    engine::GameObject* watchVideoToRevivePlayer = nullptr;
    engine::GameObject* noVideoNote = nullptr;  // shown when a video button finds no video to play
    engine::Image* userPowerFiller = nullptr;
    int userPower = 0, maxUserPower = 0;
    RewardType rewardType = RewardType::MoreArrows;
    engine::GameObject* dialogbox = nullptr;

    void OnEnable() override;  // level start

    // The wording of star objective `starNumber` (0..2) of the level being played. It reads only
    // the store, so the controller may ask before this component has woken.
    static std::string GetObjectiveString(int starNumber);
    static std::string TranslateObjectiveCategory(int amount, int category);

    void OnLevelComplete();
    void EnableEnemyShotEffect(int index);
    void CloseNoticeDialog();

    // Buttons.
    void WatchVideoToGetArrows();
    void WatchVideoToDoubleCoins();
    void WatchVideoToRevivePlayer();
    void checkdialogbox();

    // Pays the reward of the pending rewarded video.
    void RewardedVideoComplete();
    void RevivePlayer();
    void DoubleCoinsReward();
    static void AddUserPoints(int pointsToAdd);
    static void CheckNextChapter(int level, int mode);

private:
    void StarResult(int n, int amount, int category);
    void ShowRewardedVideo(RewardType type);
    engine::Routine HeadShotEffect();
    engine::Routine VulnerableAfter(double realSeconds);
};

}  // namespace quiver
