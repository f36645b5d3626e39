#pragma once
// The service hub: the one object that talks to the ad SDK, analytics and remote settings. It is
// created in the start scene and survives every scene load. Game code reaches it only through
// Instance() and skips its call when there is no hub, so a scene started on its own runs without
// ads or analytics.
//
// This header declares the operations the rest of the game calls, with their real signatures. The
// hub itself (its start-up, ad policy and analytics log) is built as a component deriving from this
// declaration; until it exists no hub object can be created, Instance() yields nothing and every
// caller skips its call.
#include <functional>
#include <string_view>

#include "platform/engine.h"

namespace quiver {

// Where a banner is anchored on screen (the game uses Top, BottomLeft and BottomRight).
enum class BannerPosition { Top, Bottom, TopLeft, TopRight, BottomLeft, BottomRight, Center };

// Banner sizes the game asks for: the smart banner (full width, height chosen by the ad SDK) for
// the standard banner, the medium rectangle (300 x 250) for every big banner.
enum class AdSize { Banner, SmartBanner, MediumRectangle };

class CSUtility : public engine::Component {
public:
    // The hub, or nullptr when none exists. The first hub found among the loaded objects is
    // registered and kept across scene loads.
    static CSUtility* Instance() {
        if (CSUtility* hub = registered_.get()) return hub;
        CSUtility* found = engine::FindObjectOfType<CSUtility>();
        if (found) {
            registered_ = found;
            engine::Object::DontDestroyOnLoad(found->gameObject());
        }
        return found;
    }

    // Analytics: an event without parameters.
    virtual void logSimpleEvent(std::string_view eventName) = 0;

    // A standard banner at that place, replacing any earlier one; remembered when asked for before
    // the ad SDK has started.
    virtual void ShowBanner(AdSize adSize, BannerPosition bannerPosition, bool isBannerAdaptive) = 0;
    // A medium-rectangle banner at that place, replacing any earlier one.
    virtual void showBigBanner(BannerPosition bigBannerPosition) = 0;
    // Removes the big banner, also one that finishes loading later.
    virtual void hideBigBanner() = 0;
    // An interstitial or a promotion may show now (never inside the time gate between ads).
    virtual void ShowInterestitial() = 0;
    // rewardedAdCompleted runs once, on the main thread, in the first frame after the video closes,
    // and only when the reward was earned; rewardedFailedCallback may be empty.
    virtual void showRewardedVideoAds(std::function<void()> rewardedAdCompleted,
                                      std::function<void()> rewardedFailedCallback) = 0;
    // With a rewarded interstitial held: the offer panel counts down, then plays it, and Reward runs
    // after it closes with the reward earned. With none held and NoThanksAd set: a held
    // interstitial shows at once instead.
    virtual void ShowRewardedInterStitialHandler(std::function<void()> Reward, std::string_view msg, bool NoThanksAd) = 0;

private:
    static inline engine::Ref<CSUtility> registered_;
};

}  // namespace quiver
