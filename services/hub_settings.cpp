#include "services/hub_settings.h"

#include "platform/ads.h"
#include "platform/engine/json_content.h"
#include "services/cs_utility.h"

namespace quiver {

using engine::JsonValue;

namespace {

const char* FormatName(ads::AdFormat f) {
    switch (f) {
        case ads::AdFormat::Banner: return "banner";
        case ads::AdFormat::Interstitial: return "interstitial";
        case ads::AdFormat::Rewarded: return "rewarded";
        case ads::AdFormat::RewardedInterstitial: return "rewardedInterstitial";
        case ads::AdFormat::AppOpen: return "appOpen";
    }
    return "?";
}

// A unit id: for an enabled format a non-empty id the network serves as that format.
std::string UnitId(const JsonValue& root, const char* member, ads::AdFormat format, bool enabled) {
    const JsonValue v = root[member];
    if (!enabled) return v.Text();
    std::string id = v.NonEmptyText();
    const std::optional<ads::AdFormat> served = ads::MobileAds::UnitFormat(id);
    // Without a running network there is no catalogue to check against.
    if (!ads::MobileAds::TestUnitId(format).empty()) {
        if (!served) v.Expected(std::string("the id of a ") + FormatName(format) + " unit of content/ads.json");
        if (*served != format) v.Expected(std::string("the id of a ") + FormatName(format) + " unit, not of a " + FormatName(*served) + " unit");
    }
    return id;
}

}  // namespace

HubSettingsResult LoadHubSettings(const std::string& file) {
    try {
        const auto doc = engine::JsonDocument::Read(file);
        const JsonValue r = doc.Root();
        r.OnlyFields({"EnableLogs", "UseTrippleIDs", "DoubleBannerAds", "EnableOpenAds", "EnableCrossPromo",
                      "EnableCrossPromoIcon", "CrossPromoCount", "FetchRemoteValues", "EnableBannerOnInit",
                      "EnableRewardedInterestitial", "SplashSceneName", "MainMenuSceneName", "OpenAdIDHigh",
                      "OpenAdIDMed", "OpenAdIDLow", "SimpleBannerIdHigh", "SimpleBannerIdMed", "SimpleBannerIdLow",
                      "BigBannerIdHigh", "BigBannerIdMed", "BigBannerIdLow", "InterestitialIdHigh",
                      "InterestitialIdMed", "InterestitialIdLow", "RewardedVideoIdHigh", "RewardedVideoIdMed",
                      "RewardedVideoIdLow", "RewardedInterestitialIdHigh", "RewardedInterestitialIdMed",
                      "RewardedInterestitialIdLow", "StoreDetailsPageUrl", "PrivacyPolicyLink", "TermConditionsLink"});
        HubSettings s;
        s.EnableLogs = r["EnableLogs"].Bool();
        s.UseTrippleIDs = r["UseTrippleIDs"].Bool();
        s.DoubleBannerAds = r["DoubleBannerAds"].Bool();
        s.EnableOpenAds = r["EnableOpenAds"].Bool();
        s.EnableCrossPromo = r["EnableCrossPromo"].Bool();
        s.EnableCrossPromoIcon = r["EnableCrossPromoIcon"].Bool();
        s.CrossPromoCount = r["CrossPromoCount"].Int();
        s.FetchRemoteValues = r["FetchRemoteValues"].Bool();
        s.EnableBannerOnInit = r["EnableBannerOnInit"].Bool();
        s.EnableRewardedInterestitial = r["EnableRewardedInterestitial"].Bool();
        s.SplashSceneName = r["SplashSceneName"].NonEmptyText();
        s.MainMenuSceneName = r["MainMenuSceneName"].NonEmptyText();
        using F = ads::AdFormat;
        s.OpenAdIDHigh = UnitId(r, "OpenAdIDHigh", F::AppOpen, s.EnableOpenAds);
        s.OpenAdIDMed = UnitId(r, "OpenAdIDMed", F::AppOpen, s.EnableOpenAds);
        s.OpenAdIDLow = UnitId(r, "OpenAdIDLow", F::AppOpen, s.EnableOpenAds);
        s.SimpleBannerIdHigh = UnitId(r, "SimpleBannerIdHigh", F::Banner, true);
        s.SimpleBannerIdMed = UnitId(r, "SimpleBannerIdMed", F::Banner, true);
        s.SimpleBannerIdLow = UnitId(r, "SimpleBannerIdLow", F::Banner, true);
        s.BigBannerIdHigh = UnitId(r, "BigBannerIdHigh", F::Banner, true);
        s.BigBannerIdMed = UnitId(r, "BigBannerIdMed", F::Banner, true);
        s.BigBannerIdLow = UnitId(r, "BigBannerIdLow", F::Banner, true);
        s.InterestitialIdHigh = UnitId(r, "InterestitialIdHigh", F::Interstitial, true);
        s.InterestitialIdMed = UnitId(r, "InterestitialIdMed", F::Interstitial, true);
        s.InterestitialIdLow = UnitId(r, "InterestitialIdLow", F::Interstitial, true);
        s.RewardedVideoIdHigh = UnitId(r, "RewardedVideoIdHigh", F::Rewarded, true);
        s.RewardedVideoIdMed = UnitId(r, "RewardedVideoIdMed", F::Rewarded, true);
        s.RewardedVideoIdLow = UnitId(r, "RewardedVideoIdLow", F::Rewarded, true);
        const bool ri = s.EnableRewardedInterestitial;
        s.RewardedInterestitialIdHigh = UnitId(r, "RewardedInterestitialIdHigh", F::RewardedInterstitial, ri);
        s.RewardedInterestitialIdMed = UnitId(r, "RewardedInterestitialIdMed", F::RewardedInterstitial, ri);
        s.RewardedInterestitialIdLow = UnitId(r, "RewardedInterestitialIdLow", F::RewardedInterstitial, ri);
        s.StoreDetailsPageUrl = r["StoreDetailsPageUrl"].NonEmptyText();
        s.PrivacyPolicyLink = r["PrivacyPolicyLink"].Text();
        s.TermConditionsLink = r["TermConditionsLink"].NonEmptyText();
        return {s, {}};
    } catch (const engine::JsonError& e) {
        return {std::nullopt, e.what()};
    }
}

void HubSettings::ApplyTo(CSUtility& hub) const {
    hub.EnableLogs = EnableLogs;
    hub.UseTrippleIDs = UseTrippleIDs;
    hub.DoubleBannerAds = DoubleBannerAds;
    hub.EnableOpenAds = EnableOpenAds;
    hub.EnableCrossPromo = EnableCrossPromo;
    hub.EnableCrossPromoIcon = EnableCrossPromoIcon;
    hub.CrossPromoCount = CrossPromoCount;
    hub.FetchRemoteValues = FetchRemoteValues;
    hub.EnableBannerOnInit = EnableBannerOnInit;
    hub.EnableRewardedInterestitial = EnableRewardedInterestitial;
    hub.SplashSceneName = SplashSceneName;
    hub.MainMenuSceneName = MainMenuSceneName;
    hub.OpenAdIDHigh = OpenAdIDHigh;
    hub.OpenAdIDMed = OpenAdIDMed;
    hub.OpenAdIDLow = OpenAdIDLow;
    hub.SimpleBannerIdHigh = SimpleBannerIdHigh;
    hub.SimpleBannerIdMed = SimpleBannerIdMed;
    hub.SimpleBannerIdLow = SimpleBannerIdLow;
    hub.BigBannerIdHigh = BigBannerIdHigh;
    hub.BigBannerIdMed = BigBannerIdMed;
    hub.BigBannerIdLow = BigBannerIdLow;
    hub.InterestitialIdHigh = InterestitialIdHigh;
    hub.InterestitialIdMed = InterestitialIdMed;
    hub.InterestitialIdLow = InterestitialIdLow;
    hub.RewardedVideoIdHigh = RewardedVideoIdHigh;
    hub.RewardedVideoIdMed = RewardedVideoIdMed;
    hub.RewardedVideoIdLow = RewardedVideoIdLow;
    hub.RewardedInterestitialIdHigh = RewardedInterestitialIdHigh;
    hub.RewardedInterestitialIdMed = RewardedInterestitialIdMed;
    hub.RewardedInterestitialIdLow = RewardedInterestitialIdLow;
    hub.StoreDetailsPageUrl = StoreDetailsPageUrl;
}

}  // namespace quiver
