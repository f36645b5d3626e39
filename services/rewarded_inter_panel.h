#pragma once
// The offer panel in front of a rewarded interstitial: a five-second countdown in real time, then
// the ad plays; "no thanks" declines (and may show an interstitial instead).
#include <cstdint>
#include <functional>

#include "platform/engine.h"

namespace quiver {

class RewardedInterPanel : public engine::Component {
public:
    engine::Ref<engine::Text> msg;        // the countdown digit
    engine::Ref<engine::Text> RewardMsg;  // the offer, set by the hub
    int32_t i = 5;                        // seconds left
    std::function<void()> Reward;
    bool NothankAd = true;

    void OnEnable() override;
    void Nothanks();

private:
    engine::Routine StartTimer();
    engine::RoutineId timer_ = 0;
};

}  // namespace quiver
