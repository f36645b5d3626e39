#pragma once
// The level scene on the fixture levels of tests/level/fixtures, booted headless, with a recording
// service hub and a stand-in menu scene to return to.
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "level/gameplay_script_handler.h"
#include "level/level_model.h"
#include "level/objective.h"
#include "level/time_script.h"
#include "progression/time_management.h"
#include "scenes/level_scene.h"
#include "services/cs_utility.h"
#include "services/sound_manager.h"
#include "store/constants.h"
#include "tests/support/harness.h"

namespace level_test {

using namespace engine;
using namespace quiver;

// Records what the level asks of the ads and analytics; rewarded videos end when the test says.
class RecordingHub : public CSUtility {
public:
    std::vector<std::string> events;
    int interstitials = 0;
    int bigBanners = 0;
    std::vector<std::function<void()>> rewardedCallbacks;

    void logSimpleEvent(std::string_view eventName) override { events.emplace_back(eventName); }
    void ShowBanner(AdSize, BannerPosition, bool) override {}
    void showBigBanner(BannerPosition) override { ++bigBanners; }
    void hideBigBanner() override {}
    void ShowInterestitial() override { ++interstitials; }
    void showRewardedVideoAds(std::function<void()> completed, std::function<void()>) override {
        rewardedCallbacks.push_back(std::move(completed));
    }
    std::vector<std::string> offers;  // rewarded-interstitial offers, by message
    std::function<void()> offerReward;
    void ShowRewardedInterStitialHandler(std::function<void()> reward, std::string_view msg, bool) override {
        offers.emplace_back(msg);
        offerReward = std::move(reward);
    }
    // The video of the n-th request was watched to the end.
    void FinishVideo(size_t n) { rewardedCallbacks.at(n)(); }
};

struct Card {
    std::array<std::pair<ObjectiveCategory, int>, 3> objectives{};
    int cash = 0, gold = 0, experience = 0;
    std::string main;
};

class LevelTest : public testing::Test {
protected:
    void SetUp() override {
        Gameplay_Script_Handler::hintIndex = -1;
        h.RegisterScene(1, "Main Menu Forest", [] { GameObject::Create("Menu Stand-in"); });
        h.RegisterScene(quiver::kLevelBuildIndex, quiver::kLevelSceneName, [this] {
            if (withHub && !CSUtility::Instance()) hub = GameObject::Create("Hub")->AddComponent<RecordingHub>();
            // No cards to copy: the tests store the card data they need (PrepareCard).
            BuildLevelScene({LEVEL_FIXTURES, QUIVER_CONTENT_DIR "/bows.json", {}});
        });
    }

    // What the menu stores for a level before loading it.
    static void PrepareCard(int level, const Card& c) {
        for (int n = 0; n < 3; ++n) {
            Constants::SetLevelObjectiveNumberType(level, n, static_cast<int>(c.objectives[static_cast<size_t>(n)].first));
            Constants::SetLevelCardObjectiveNumberAmount(level, n, c.objectives[static_cast<size_t>(n)].second);
        }
        Constants::SetLevelCardRewardCash(level, c.cash);
        Constants::SetLevelCardRewardGold(level, c.gold);
        Constants::SetLevelCardUserLevel(level, c.experience);
        Constants::SetLevelObjectiveMain(level, c.main);
    }

    // Loads the level scene on this level and runs its first frame.
    void Play(int mode, int level) {
        Constants::Mode = mode;
        Constants::SetCurrentLevelSelected(level);
        ASSERT_TRUE(h.LoadScene(quiver::kLevelBuildIndex));
        h.Step();
    }
    // Past the loading panel, then the objective dialog's OK.
    void StartPlaying() {
        h.StepSeconds(5.1);
        ASSERT_TRUE(h.Press("Dialog Canvas/Objective Dialog/OK"));
        h.StepSeconds(0.6);
    }
    void Kill(int n = 1) {
        for (int i = 0; i < n; ++i) model().EnemiesKilled();
    }

    static std::vector<fps::EnemyDamage*> EnemiesOf(LevelModel& m) {
        return m.Enemies->GetComponentsInChildren<fps::EnemyDamage>();
    }
    static fps::HitZone* HeadOf(fps::EnemyDamage& enemy) {
        GameObject* head = enemy.gameObject()->FindChild("Head");
        return head ? head->GetComponent<fps::HitZone>() : nullptr;
    }

    Gameplay_Script_Handler& gsh() { return *Gameplay_Script_Handler::gsh; }
    LevelModel& model() { return *LevelModel::instance; }
    Objective& objective() { return *Objective::instance; }
    bool Shown(std::string_view path) { return h.Find(path) != nullptr; }
    int SceneIndex() { return SceneManager::GetActiveScene().buildIndex; }

    bool withHub = false;
    RecordingHub* hub = nullptr;
    testing_support::Harness h;
};

}  // namespace level_test
