#pragma once
// The hub's scene values, from content/hub.json: its switches, the scene names, the 18 unit ids,
// the store's details-page address and the consent dialog's policy and terms links. Checked like
// all content; a unit id of an enabled format must not be empty.
#include <optional>
#include <string>

namespace quiver {

class CSUtility;

struct HubSettings {
    bool EnableLogs = false, UseTrippleIDs = false, DoubleBannerAds = false, EnableOpenAds = true;
    bool EnableCrossPromo = false, EnableCrossPromoIcon = false, FetchRemoteValues = false;
    bool EnableBannerOnInit = false, EnableRewardedInterestitial = false;
    int CrossPromoCount = 2;
    std::string SplashSceneName, MainMenuSceneName;
    std::string OpenAdIDHigh, OpenAdIDMed, OpenAdIDLow;
    std::string SimpleBannerIdHigh, SimpleBannerIdMed, SimpleBannerIdLow;
    std::string BigBannerIdHigh, BigBannerIdMed, BigBannerIdLow;
    std::string InterestitialIdHigh, InterestitialIdMed, InterestitialIdLow;
    std::string RewardedVideoIdHigh, RewardedVideoIdMed, RewardedVideoIdLow;
    std::string RewardedInterestitialIdHigh, RewardedInterestitialIdMed, RewardedInterestitialIdLow;
    std::string StoreDetailsPageUrl;  // promoted apps' pages: this address with an "id" query parameter
    std::string PrivacyPolicyLink, TermConditionsLink;

    void ApplyTo(CSUtility& hub) const;
    // "file: $.member: expected ..." for the first unit id of an enabled format that the running ad
    // network does not serve as that format; empty when all are served.
    std::string UnknownUnit(const std::string& file) const;
};

struct HubSettingsResult {
    std::optional<HubSettings> value;
    std::string error;  // "file: JSON path: expected ..." when the file was refused
};

HubSettingsResult LoadHubSettings(const std::string& file);

}  // namespace quiver
