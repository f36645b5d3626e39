// The ad network's start-up: test ids, quality control, the request configuration, the network's
// initialisation and what follows its report.
#include "platform/quality.h"
#include "services/cs_utility.h"

namespace quiver {

using namespace engine;

// Stores the player's choice and the default banner's size, place and type before starting the
// network, because OnAdsInitialized reads the banner fields later. A repeat call still overwrites
// these fields, but the guard in initAdsSDKs stops a second start.
void CSUtility::initCSUtility(bool PersonalizedContent, AdSize DefaultBannerSize, BannerPosition DefaultBannerPosition,
                              bool isDefaultBannerAdaptive) {
    Debug::Log(std::string("SDK VERSION: ") + sdkVersion);
    _Consent = PersonalizedContent;
    CurrentSimpleBannerSize = DefaultBannerSize;
    CurrentSimpleBannerPosition = DefaultBannerPosition;
    CurrentBannerTypeIsAdaptive = isDefaultBannerAdaptive;
    initAdsSDKs();
}

void CSUtility::initAdsSDKs() {
    // Pending covers the time between the Initialize call and its report, initialized the time
    // after it. Together they keep a second consent step from repeating the set-up and adding the
    // click listeners twice.
    if (AdsSDKInitialized || adsInitPending_) return;
    adsInitPending_ = true;
    // Overwrites the configured ids in place, so it has to run before Initialize: the loads begin
    // in OnAdsInitialized. The high, med and low ids of a format all become the same test id.
    if (EnableTestMode) {
        const std::string banner = ads::MobileAds::TestUnitId(ads::AdFormat::Banner);
        for (std::string* id : {&SimpleBannerIdHigh, &SimpleBannerIdMed, &SimpleBannerIdLow, &BigBannerIdHigh,
                                &BigBannerIdMed, &BigBannerIdLow})
            *id = banner;
        const std::string inter = ads::MobileAds::TestUnitId(ads::AdFormat::Interstitial);
        InterestitialIdHigh = InterestitialIdMed = InterestitialIdLow = inter;
        const std::string rewardedInter = ads::MobileAds::TestUnitId(ads::AdFormat::RewardedInterstitial);
        RewardedInterestitialIdHigh = RewardedInterestitialIdMed = RewardedInterestitialIdLow = rewardedInter;
        const std::string rewarded = ads::MobileAds::TestUnitId(ads::AdFormat::Rewarded);
        RewardedVideoIdHigh = RewardedVideoIdMed = RewardedVideoIdLow = rewarded;
        const std::string open = ads::MobileAds::TestUnitId(ads::AdFormat::AppOpen);
        OpenAdIDHigh = OpenAdIDMed = OpenAdIDLow = open;
    }
    if (EnableQualityControl) {
        quality::QualityControl::create();
        quality::QualityControl::start();
        log("QC Started");
    }
    if (!_Consent) {
        // Edits a copy of the current configuration, so its other settings survive, and sets it
        // before Initialize so that it is in force before the first load.
        ads::RequestConfiguration c = ads::MobileAds::GetRequestConfiguration();
        c.sameAppKeyEnabled = false;
        ads::MobileAds::SetRequestConfiguration(c);
        log("Personalized Ads Disabled.");
    }
    Ref<CSUtility> self(this);
    ads::MobileAds::Initialize([self](const ads::InitializationStatus&) {
        if (CSUtility* hub = self.get()) hub->OnAdsInitialized();
    });
    // The promotions come from SDK_CP_Data and do not depend on the network's report.
    fetchCPData();
    if (Button* close = CPAdClose.get()) close->onClick.AddListener([self] {
        if (self) self->onCPAdClosed();
    });
    if (Button* image = CPImageClickable.get()) image->onClick.AddListener([self] {
        if (self) self->onAdCPClicked();
    });
}

void CSUtility::OnAdsInitialized() {
    adsInitPending_ = false;
    // Set before ShowBanner, which only remembers a request made before the network has started.
    AdsSDKInitialized = true;
    log("Ads SDK Initialized");
    if (EnableBannerOnInit || bannerCalledBeforeInit) {
        // The requested type is saved first because the field is cleared before the call;
        // ShowBanner receives it as an argument.
        const bool adaptive = CurrentBannerTypeIsAdaptive;
        CurrentBannerTypeIsAdaptive = false;
        ShowBanner(CurrentSimpleBannerSize, CurrentSimpleBannerPosition, adaptive);
        bannerCalledBeforeInit = false;
        if (sdkInitCallback_) sdkInitCallback_();
    }
    loadInterestitials();
    if (EnableRewardedInterestitial) loadRewardedInterestitial();
    loadRewardedVideoAds();
}

}  // namespace quiver
