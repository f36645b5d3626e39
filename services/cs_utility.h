#pragma once
// The service hub: the one object that talks to the ad network, analytics and remote settings. It
// is created in the start scene and survives every scene load. Game code reaches it only through
// Instance() and skips its call when there is no hub, so a scene started on its own runs without
// ads or analytics.
//
// Start-up: analytics dependency check, remote defaults, (with the fetch switch on) the remote fetch
// with a 12-hour cache and activation, then the start-up open-ad step. The ad network starts from
// initCSUtility, which the menu's consent step calls. Every asynchronous answer arrives on the main
// thread before the hub acts on it.
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <memory>
#include <variant>
#include <vector>

#include "platform/ads.h"
#include "platform/analytics.h"
#include "platform/engine.h"

namespace quiver {

// Where a banner is anchored on screen (the game uses Top, BottomLeft and BottomRight).
enum class BannerPosition { Top, Bottom, TopLeft, TopRight, BottomLeft, BottomRight, Center };

// Banner sizes the game asks for: the smart banner (full width, height chosen by the ad network)
// for the standard banner, the medium rectangle (300 x 250) for every big banner.
enum class AdSize { Banner, SmartBanner, MediumRectangle };

class RewardedInterPanel;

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

    // ---- settings (built-in values; the start scene sets the scene-settable ones) -------------
    bool EnableLogs = false;
    bool EnableTestMode = false;
    bool UseTrippleIDs = false;
    bool DoubleBannerAds = false;
    bool EnableOpenAds = true;
    bool ShowMultipleOpenAds = true;
    bool EnableCrossPromo = false;
    bool EnableCrossPromoIcon = false;
    int32_t CrossPromoCount = 2;
    bool EnableQualityControl = false;
    std::string SDK_CP_Data;
    int32_t adTimerInter = 30;  // seconds
    bool FetchRemoteValues = false;  // the fetch switch: off, no remote values are fetched
    bool EnableBannerOnInit = false;
    bool EnableRewardedInterestitial = false;
    std::string SplashSceneName, MainMenuSceneName;
    std::string OpenAdIDHigh, OpenAdIDMed, OpenAdIDLow;
    std::string SimpleBannerIdHigh, SimpleBannerIdMed, SimpleBannerIdLow;
    std::string BigBannerIdHigh, BigBannerIdMed, BigBannerIdLow;
    std::string InterestitialIdHigh, InterestitialIdMed, InterestitialIdLow;
    std::string RewardedVideoIdHigh, RewardedVideoIdMed, RewardedVideoIdLow;
    std::string RewardedInterestitialIdHigh, RewardedInterestitialIdMed, RewardedInterestitialIdLow;
    std::string StoreDetailsPageUrl;  // the store's details page; a promoted app is its "id" parameter

    // Scene objects set on the hub in the start scene.
    engine::Ref<engine::GameObject> OpenAdBG;        // backdrop behind an opening app-open ad
    engine::Ref<RewardedInterPanel> RewardPanel;     // the offer panel in front of rewarded interstitials

    // ---- start-up state ---------------------------------------------------------------------------
    static constexpr const char* sdkVersion = "4.0";
    bool _Consent = true;  // personalised content
    bool AdsSDKInitialized = false;
    bool analyticsReady() const { return analyticsReady_; }
    using Defaults = analytics::Defaults;
    const Defaults& defaults() const { return defaults_; }

    // Shared timestamps (UTC): the last full-screen ad or promotion, and the held app-open ad's load.
    engine::DateTime lastAdShownTime;
    engine::DateTime loadTime;

    // ---- start-up and remote settings ---------------------------------------------------------
    void setCustomRemoteValues(std::function<void(Defaults&)> callback) { customDefaults_ = std::move(callback); }
    void setSDKInitCallback(std::function<void()> callback) { sdkInitCallback_ = std::move(callback); }
    void FetchComplete(const analytics::FetchOutcome& outcome);
    void initCSUtility(bool PersonalizedContent, AdSize DefaultBannerSize, BannerPosition DefaultBannerPosition,
                       bool isDefaultBannerAdaptive);

    // ---- log and analytics --------------------------------------------------------------------
    void log(std::string_view msg);
    // Analytics: an event without parameters.
    virtual void logSimpleEvent(std::string_view eventName);
    void logParameterizedEvent(std::string_view eventName, std::string_view parameterName, std::string_view parameterValue);

    analytics::ConfigValue getRemoteValue(std::string_view key);
    int64_t getRemoteLong(std::string_view key, int64_t DefaultValue);
    bool getRemoteValuebool(std::string_view key, bool DefaultValue);
    double getValueDouble(std::string_view key, double DefaultValue);
    std::string getValueString(std::string_view key, std::string_view DefaultValue);

    // ---- ad placements ------------------------------------------------------------------------
    // A standard banner at that place, replacing any earlier one; remembered when asked for before
    // the ad network has started.
    virtual void ShowBanner(AdSize adSize, BannerPosition bannerPosition, bool isBannerAdaptive);
    void hideBanner();
    // A medium-rectangle banner at that place, replacing any earlier one.
    virtual void showBigBanner(BannerPosition bigBannerPosition);
    // Removes the big banner, also one that finishes loading later.
    virtual void hideBigBanner();
    bool canShowDoubleBanners() const { return DoubleBannerAds; }
    // An interstitial or a promotion may show now (never inside the time gate between ads).
    virtual void ShowInterestitial();
    bool canShowInterBecauseOfTimeCheck();
    // rewardedAdCompleted runs once, on the main thread, in the first frame after the video closes,
    // and only when the reward was earned; rewardedFailedCallback may be empty.
    virtual void showRewardedVideoAds(std::function<void()> rewardedAdCompleted,
                                      std::function<void()> rewardedFailedCallback);
    // With a rewarded interstitial held: the offer panel counts down, then plays it, and Reward runs
    // after it closes with the reward earned. With none held and NoThanksAd set: a held
    // interstitial shows at once instead.
    virtual void ShowRewardedInterStitialHandler(std::function<void()> Reward, std::string_view msg, bool NoThanksAd);
    void showRewardedIntertitial(std::function<void()> rewardedInterestitalCompleted,
                                 std::function<void()> rewardedInterestitalNotCompleted,
                                 std::function<void()> rewardedInterFailedCallback);
    bool isRewardedVideoAdAvailable() const;
    bool isRewardedIntertitialAvailable() const;

    // Ad placement state.
    AdSize CurrentSimpleBannerSize = AdSize::Banner;
    BannerPosition CurrentSimpleBannerPosition = BannerPosition::Top;
    bool CurrentBannerTypeIsAdaptive = false;
    bool bannerBeingShown = false, bannerCalledBeforeInit = false, CpClosedBannerWasBeingShown = false;
    BannerPosition CurrentBigBannerPosition = BannerPosition::BottomLeft;
    bool BigbannerBeingShown = false, bigBannerHideCallSent = false, CpClosedBigBannerWasBeingShown = false;
    int32_t currentBannerID = 1, currentBigBannerID = 1, currrentInterID = 1, currentRewardedAdID = 1,
            currentRewardedInterID = 1;
    std::string currentRewardVideoAdID;
    int32_t adCounter = 0;
    bool cpHasFailed = false;
    bool AdShowingAtTheMoment = false;
    bool CPisBeingShown = false;
    bool rewardedVideoAdisCompleted = false, rewardedVideoAdClosed = false;
    bool rewardedInterAdCompleted = false, rewardedInterAdClosed = false;
    ads::BannerViewPtr SimplebannerView, BigBannerView;
    ads::FullScreenAdPtr interstitial, rewardedVideoAd, rewardedInterstitialAd;

    // ---- cross-promotion ----------------------------------------------------------------------
    // A promotion ready to show: its image, the promoted app's store package and its id.
    struct CPTexture {
        std::shared_ptr<const engine::Texture2D> mTexture;
        std::string appPackage, id;
    };
    std::vector<CPTexture> interCPFinalData, IconCPFinalData;
    bool CPDataReady = false;
    int32_t CpInterIndex = 0;
    int32_t timer = 0;  // seconds before the close cross shows
    static constexpr size_t kMaxPromotions = 20;  // entries taken from each list of the data
    // The promotion screen, set in the start scene.
    engine::Ref<engine::GameObject> CPInter, crossImage, CrossAdTimer;
    engine::Ref<engine::Image> CPImage;
    engine::Ref<engine::Button> CPImageClickable, CPAdClose;
    engine::Ref<engine::Text> timerText;

    void fetchCPData();
    void setCPTexture(const std::string& url, std::function<void(std::shared_ptr<const engine::Texture2D>)> callback);
    const std::vector<CPTexture>* getIconCPData() const { return IconCPFinalData.empty() ? nullptr : &IconCPFinalData; }
    // The store's details page of the promoted app.
    std::string getLink(const CPTexture& promotion) const;
    void showCPAd();
    void onAdCPShown();
    void onCPAdClosed();
    void onAdCPClicked();

    // ---- app-open ads and the start-scene switch ----------------------------------------------
    ads::FullScreenAdPtr Openad;
    bool isShowingOpenAd = false;
    bool OpenAdDismissed = false;
    int32_t CurrentOpenAdID = 1;
    std::string _OpenAdID;
    bool openAdIsShownOnceOnStart = false;
    static constexpr double kMaxWaitToSwitchScenes = 7;  // seconds of game time

    void showOpeanAdOnStartup();
    bool IsOpenAdAvailable();
    void LoadOpenAd();
    void showOpenAd();
    void OnAppStateChanged(ads::AppState state);
    bool startSceneWaitRunning() const { return waitRoutine_ != 0; }

    void Awake() override;
    void Update() override;

protected:
    // Tests and stand-ins that derive from the hub skip the service start-up.
    virtual bool startsServices() const { return true; }

private:
    void StartServices();
    engine::Routine MaxWaitToSwitchScenes();
    engine::Routine startAdCloseTimer();
    engine::Routine ShowOpenAdAfterDelay();
    void GoToMainMenu();
    void OnDependencies(analytics::DependencyStatus status);
    void initAdsSDKs();
    void OnAdsInitialized();
    std::string UnitId(const std::string& high, const std::string& med, const std::string& low, int32_t& attempt);
    ads::AdRequest FullScreenRequest() const;
    void loadInterestitials();
    void loadRewardedVideoAds();
    void loadRewardedInterestitial();
    void StopStartSceneWait();
    bool ActiveSceneIsStart() const;
    void RestoreBanners();

    bool analyticsReady_ = false;
    bool logOnce_ = true;
    bool adsInitPending_ = false;
    bool appStateSubscribed_ = false;
    Defaults defaults_;
    std::function<void(Defaults&)> customDefaults_;
    std::function<void()> sdkInitCallback_;
    engine::RoutineId waitRoutine_ = 0;
    std::function<void()> rewardedVideoAdCallbackAction;
    std::function<void()> rewardedInterCompletedCallBack, rewardedInterNotCompletedCallBack;

    static inline engine::Ref<CSUtility> registered_;
};

}  // namespace quiver
