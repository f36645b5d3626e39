/*
 * Shots, kills and head shots arrive through public counters, and the level's terms come from the
 * store. OnLevelComplete turns them into saved results in a fixed order: time and health first,
 * then stars, payments, unlocks and dialog texts, and last the chapter check, which reads the
 * stars just saved. It suits one call per enabling, because it overwrites the start time with the
 * time taken and only OnEnable clears the star count. The video offers keep their kind in
 * rewardType until RewardedVideoComplete pays it.
 */
#include "level/objective.h"

#include <algorithm>

#include "level/gameplay_script_handler.h"
#include "level/level_model.h"
#include "platform/engine/ui_null_safe.h"
#include "services/cs_utility.h"
#include "services/sound_manager.h"
#include "store/constants.h"

namespace quiver {

using namespace engine;

namespace {

// Falls back to the level stored by the menu when no controller exists, so the wording can be
// asked for early.
int CurrentLevel() {
    Gameplay_Script_Handler* g = Gameplay_Script_Handler::gsh.get();
    return g ? g->selectedLevel : Constants::GetCurrentLevelSelected();
}
}  // namespace

std::string Objective::TranslateObjectiveCategory(int amount, int category) { return ObjectiveWording(amount, category); }

std::string Objective::GetObjectiveString(int starNumber) {
    const int level = CurrentLevel();
    return TranslateObjectiveCategory(Constants::GetLevelObjectiveNumberAmount(level, starNumber),
                                      Constants::GetLevelObjectiveNumberType(level, starNumber));
}

void Objective::OnEnable() {
    instance = this;
    timeLevelStarted = Time::time();
    earnedStarsCount = 0;
    userPower = Constants::GetUserPower();
    maxUserPower = Constants::GetMaxUserPower();
    // An empty maximum would divide by zero, so it shows an empty bar; otherwise 30 of 120 fills
    // 0.25, and power above the maximum stays at a full bar.
    if (userPowerFiller)
        userPowerFiller->fillAmount =
            maxUserPower == 0 ? 0.f : std::clamp(static_cast<float>(userPower) / static_cast<float>(maxUserPower), 0.f, 1.f);
    for (size_t k = 0; k < objectiveStarsPausedText.size(); ++k)
        if (objectiveStarsPausedText[k]) objectiveStarsPausedText[k]->SetText(GetObjectiveString(static_cast<int>(k)));
}

// ---- completion ------------------------------------------------------------------------------

void Objective::OnLevelComplete() {
    const int level = CurrentLevel();
    const int mode = Constants::Mode;
    LevelModel* model = LevelModel::instance.get();
    playerController = model ? model->player : nullptr;
    // Counted from the start of the level scene: the loading panel and the objective dialog count.
    timeLevelStarted = Time::time() - timeLevelStarted;

    // Each call reads the time taken and the player set above and adds to earnedStarsCount, so the
    // star saving below must come after all three.
    for (int n = 0; n < 3; ++n)
        StarResult(n, Constants::GetLevelObjectiveNumberAmount(level, n), Constants::GetLevelObjectiveNumberType(level, n));

    const int experience = Constants::GetLevelCardUserLevel(level);
    AddUserPoints(experience);
    // Paid on every completion, whatever the stars.
    Constants::SetCoins(Constants::SaturatingAdd(Constants::GetCoins(), Constants::GetLevelCardRewardCash(level)));
    Constants::SetGold(Constants::SaturatingAdd(Constants::GetGold(), Constants::GetLevelCardRewardGold(level)));

    if (mode == 0) {
        // Only a better result is stored: replaying a 3-star level for 2 stars leaves 3.
        if (Constants::GetLevelCardEarnedStars(level) < earnedStarsCount) Constants::SetLevelCardEarnedStars(level, earnedStarsCount);
        // Only the newest unlocked level opens another. Levels count from 0, so winning level 4
        // with 5 unlocked gives 6, while replaying level 2 changes nothing.
        if (Constants::GetUnlockedLevels() == level + 1) Constants::SetUnlockedLevels(level + 2);
    } else if (mode == 1) {
        if (Constants::GetLevelCardEarnedStars2(level) < earnedStarsCount) Constants::SetLevelCardEarnedStars2(level, earnedStarsCount);
        if (Constants::GetUnlockedLevels1() == level + 1) Constants::SetUnlockedLevels1(level + 2);
    }

    Gameplay_Script_Handler* g = Gameplay_Script_Handler::gsh.get();
    if (g) {
        // Cash and gold are read back after the payment, so they show the new totals; experience
        // shows this level's gain alone.
        SetText(g->CompleteDialogueCashText, std::to_string(Constants::GetCoins()));
        SetText(g->CompleteDialogueGoldText, std::to_string(Constants::GetGold()));
        SetText(g->CompleteDialogueExpText, std::to_string(experience));
        if (g->NoticeDialog && g->NoticeDialog->activeInHierarchy()) CloseNoticeDialog();
    }

    Handheld::Vibrate();
    if (SoundManager* sm = SoundManager::instance.get()) {
        sm->GPStopMusic();
        sm->levelFail_Or_CompleteSound(sm->levelComplete);
    }
    if (model && model->MainFPS) model->MainFPS->SetActive(false);
    // Must follow the star saving, or this win's stars would be missing from the chapter's sum.
    CheckNextChapter(level, mode);
}

void Objective::StarResult(int n, int amount, int category) {
    bool met = false;
    switch (static_cast<ObjectiveCategory>(category)) {
        case ObjectiveCategory::MissionClear: met = true; break;
        case ObjectiveCategory::Accuracy: {
            // With no shot counted, the kills stand in as shots, so knock-downs alone score 100;
            // no shots and no kills score 0. Otherwise 6 kills from 8 shots give 75.
            if (bulletsFired == 0) bulletsFired = enemiesKilled;
            // Kills can exceed shots (one arrow through two targets, a knock-down): above 100 then.
            const float accuracy = bulletsFired == 0 ? 0.f : 100.f * static_cast<float>(enemiesKilled) / static_cast<float>(bulletsFired);
            met = accuracy >= static_cast<float>(amount);
            break;
        }
        case ObjectiveCategory::Headshot: met = headshotCount >= amount; break;
        case ObjectiveCategory::Time: met = timeLevelStarted <= static_cast<float>(amount); break;
        case ObjectiveCategory::PlayerHP: {
            // A percentage of the player's own maximum: 45 of 60 points is 75. A missing player or
            // a zero maximum counts as 0 health.
            const float health = playerController && playerController->maximumHitPoints != 0
                                     ? 100.f * playerController->hitPoints / playerController->maximumHitPoints
                                     : 0.f;
            met = health >= static_cast<float>(amount);
            break;
        }
        default:
            // An unknown category records and shows nothing.
            if (objectiveStarsText[static_cast<size_t>(n)])
                objectiveStarsText[static_cast<size_t>(n)]->SetText(TranslateObjectiveCategory(amount, category));
            return;
    }
    const int level = CurrentLevel();
    // The status is written even when the star is missed, so a replay can turn an earlier 1 back
    // to 0, unlike the star count, which keeps the best.
    if (Constants::Mode == 1)
        Constants::SetLevelCardObjectiveNumberStatus2(level, n, met ? 1 : 0);
    else
        Constants::SetLevelCardObjectiveNumberStatus(level, n, met ? 1 : 0);
    if (met) earnedStarsCount += 1;
    Show(starsObjectLevelComplete[static_cast<size_t>(n)], met);
    if (objectiveStarsText[static_cast<size_t>(n)])
        objectiveStarsText[static_cast<size_t>(n)]->SetText(TranslateObjectiveCategory(amount, category));
}

void Objective::AddUserPoints(int pointsToAdd) {
    const int progress = Constants::GetUserLevelProgress();
    const int userLevel = Constants::GetUserLevel();
    const int threshold = Constants::UserPointsForLevel(userLevel);
    // With progress 80, 50 points gained and a threshold of 100, reached is 130: the level rises
    // by one and 30 is kept. The sum saturates, so a huge gain cannot wrap to a negative progress.
    const int reached = Constants::SaturatingAdd(progress, pointsToAdd);
    // At most one user level per completion; a surplus stays in the progress.
    if (reached >= threshold) {
        Constants::SetUserLevel(Constants::SaturatingAdd(userLevel, 1));
        Constants::SetUserLevelProgress(reached - threshold);
    } else {
        Constants::SetUserLevelProgress(reached);
    }
}

void Objective::CheckNextChapter(int level, int mode) {
    // Six levels make a chapter: level 8 is in chapter 1, whose stars are summed over levels 6 to
    // 11, and chapter 2 is the one that may open.
    const int chapter = level / 6;
    const int next = chapter + 1;
    // No countdown for a chapter the menu does not have.
    if (next > Constants::GetTotalChapters()) return;
    int stars = 0;
    for (int i = 6 * chapter; i <= 6 * chapter + 5; ++i)
        stars += mode == 1 ? Constants::GetLevelCardEarnedStars2(i) : Constants::GetLevelCardEarnedStars(i);
    if (stars < Constants::GetChapterRequiredStars(next)) return;
    // A chapter already marked keeps its countdown; without this test every later win in the
    // chapter would restart the clock.
    if (Constants::GetChapterReadyToUnlock(next) != 0) return;
    Constants::SetChapterReadyToUnlock(next, 1);
    Constants::SetSavedReadyToUnlockTime(DateTime::Now());
    Constants::SetNextChapter(next);
    Constants::SetChapterTimerStart(1);
}

// ---- effects and notices ---------------------------------------------------------------------

void Objective::EnableEnemyShotEffect(int /*index*/) { StartRoutine(HeadShotEffect()); }

Routine Objective::HeadShotEffect() {
    Show(headShot, true);
    // Real time, so the effect lasts one second even while the game clock is slowed or stopped.
    co_await WaitForSecondsRealtime(1);
    Show(headShot, false);
}

void Objective::CloseNoticeDialog() {
    Gameplay_Script_Handler* g = Gameplay_Script_Handler::gsh.get();
    if (!g) return;
    Show(g->NoticeDialog, false);
    g->ResumeGP();
}

void Objective::checkdialogbox() { Show(dialogbox, true); }

// ---- rewarded videos -------------------------------------------------------------------------

// A button that can bring no video says so rather than doing nothing: without the service hub,
// or when the hub has none to play.
void Objective::ShowRewardedVideo(RewardType type) {
    // Kept in the component because the reward is paid later, from a callback that carries no
    // arguments.
    rewardType = type;
    CSUtility* hub = CSUtility::Instance();
    if (!hub) {
        Show(noVideoNote, true);
        return;
    }
    // The callbacks look the component up again instead of capturing this, since the video may end
    // after it is gone; the reward is then dropped.
    hub->showRewardedVideoAds(
        [] {
            if (Objective* o = instance.get()) o->RewardedVideoComplete();
        },
        [] {
            if (Objective* o = instance.get()) Show(o->noVideoNote, true);
        });
}

void Objective::WatchVideoToGetArrows() { ShowRewardedVideo(RewardType::MoreArrows); }
void Objective::WatchVideoToDoubleCoins() { ShowRewardedVideo(RewardType::DoubleCoins); }
void Objective::WatchVideoToRevivePlayer() { ShowRewardedVideo(RewardType::RevivePlayer); }

void Objective::RewardedVideoComplete() {
    // Pays what the last offer pressed asked for.
    switch (rewardType) {
        case RewardType::RevivePlayer:
            RevivePlayer();
            Show(watchVideoToRevivePlayer, false);
            break;
        case RewardType::DoubleCoins: DoubleCoinsReward(); break;
        case RewardType::MoreArrows: {
            LevelModel* model = LevelModel::instance.get();
            // Sets the ammo to 2 and does not add to it, so the result is the same whatever was
            // left.
            if (model && model->currentWeapon) model->currentWeapon->ammo = 2;
            CloseNoticeDialog();
            break;
        }
    }
}

void Objective::DoubleCoinsReward() {
    // The level's cash a second time; gold is not doubled and the dialog's cash text stays.
    Constants::SetCoins(Constants::SaturatingAdd(Constants::GetCoins(), Constants::GetLevelCardRewardCash(CurrentLevel())));
    Show(watchVideoForDoubleCoins, false);
}

void Objective::RevivePlayer() {
    LevelModel* model = LevelModel::instance.get();
    fps::Player* p = model ? model->player : nullptr;
    if (p) {
        // Protection goes on before healing and the return to play, so nothing can hurt the player
        // in between; VulnerableAfter takes it off.
        p->invulnerable = true;
        p->Heal(model->playerHealth);
    }
    if (Gameplay_Script_Handler* g = Gameplay_Script_Handler::gsh.get()) {
        Show(g->level_fail, false);
        g->ShowLevelRoot();
        // The clock has to run at normal speed again before play goes on, whatever scale the
        // failure left.
        Time::SetTimeScale(1);
        g->ShowGPButtons();
        g->levelCompleteFailEvent = false;
    }
    StartRoutine(VulnerableAfter(2));
}

Routine Objective::VulnerableAfter(double realSeconds) {
    co_await WaitForSecondsRealtime(realSeconds);
    // Looked up afresh after the wait, because the model or its player may have changed or gone in
    // those two seconds.
    LevelModel* model = LevelModel::instance.get();
    if (model && model->player) model->player->invulnerable = false;
}
}  // namespace quiver
