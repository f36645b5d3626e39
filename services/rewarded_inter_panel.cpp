/*
 * Counts down in the panel's text and then shows a rewarded interstitial, unless the player
 * declines first. Both ways out set the counter back to 5 and hide the panel, so the next opening
 * starts afresh.
 */
#include "services/rewarded_inter_panel.h"

#include <string>

#include "services/cs_utility.h"

namespace quiver {

using namespace engine;

namespace {
constexpr int kLevelSceneBuildIndex = 2;  // the single-player level scene
}

void RewardedInterPanel::OnEnable() { timer_ = StartRoutine(StartTimer()); }

Routine RewardedInterPanel::StartTimer() {
    while (i > 0) {
        if (Text* t = msg.get()) t->SetText(std::to_string(i));
        co_await WaitForSecondsRealtime(1);
        --i;
    }
    // Cleared before the panel is hidden, since this routine is ending by itself.
    timer_ = 0;
    CSUtility* hub = CSUtility::Instance();
    if (hub) hub->showRewardedIntertitial(Reward, {}, {});
    i = 5;
    gameObject()->SetActive(false);
    if (hub && SceneManager::GetActiveScene().buildIndex == kLevelSceneBuildIndex) hub->showBigBanner(BannerPosition::BottomRight);
}

void RewardedInterPanel::Nothanks() {
    // Without this the countdown could still reach zero and show the declined ad.
    if (timer_ != 0) StopRoutine(timer_);
    timer_ = 0;
    i = 5;
    CSUtility* hub = CSUtility::Instance();
    if (NothankAd && hub) hub->ShowInterestitial();
    gameObject()->SetActive(false);
    if (hub) hub->showBigBanner(BannerPosition::BottomRight);
}

}  // namespace quiver

