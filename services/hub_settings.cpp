/*
 * Turns a JSON file into a settings struct, compares the struct's ad unit ids with what the ad
 * network serves, and copies the struct into the hub. Loading checks only the file itself, so it
 * does not ask the network anything; the id lookup is a separate step on the loaded struct. Both
 * steps treat the same formats as switched off, and copying into the hub does no checking of its
 * own.
 */
#include "services/hub_settings.h"

#include "platform/ads.h"
#include "platform/engine/json_content.h"
#include "services/cs_utility.h"

namespace quiver {

using engine::JsonValue;

namespace {

// Gives the format names used in UnknownUnit's message. The switch has no default, so a compiler
// that warns about unhandled enumerators can point out a newly added format.
const char* FormatName(ads::AdFormat f) {
    switch (f) {
        case ads::AdFormat::Banner: return "banner";
        case ads::AdFormat::Interstitial: return "interstitial";
        case ads::AdFormat::Rewarded: return "rewarded";
        case ads::AdFormat::RewardedInterstitial: return "rewardedInterstitial";
        case ads::AdFormat::AppOpen: return "appOpen";
    }
    // Reached only for a value without a case above; the message still gets a valid string to
    // append.
    return "?";
}

// A unit id: non-empty for an enabled format.
std::string UnitId(const JsonValue& root, const char* member, bool enabled) {
    const JsonValue v = root[member];
    // The switch decides how strictly the id is read: a disabled format may leave its id empty, an
    // enabled one may not.
    return enabled ? v.NonEmptyText() : v.Text();
}

}  // namespace

// The result holds either a full set of settings with an empty error, or no value and the error
// text. A JsonError in any read abandons the half-filled struct; other exceptions pass through to
// the caller.
HubSettingsResult LoadHubSettings(const std::string& file) {
    try {
        const auto doc = engine::JsonDocument::Read(file);
        const JsonValue r = doc.Root();
        // These names match the reads below one for one. A new setting needs its name here, a read
        // below, a struct member and, if the hub uses it, a line in ApplyTo.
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
        // Must be read before the OpenAdID members, whose check depends on it. The struct's
        // default is true, so reading the ids first would demand them even where the file turns
        // open ads off.
        s.EnableOpenAds = r["EnableOpenAds"].Bool();
        s.EnableCrossPromo = r["EnableCrossPromo"].Bool();
        s.EnableCrossPromoIcon = r["EnableCrossPromoIcon"].Bool();
        s.CrossPromoCount = r["CrossPromoCount"].Int();
        s.FetchRemoteValues = r["FetchRemoteValues"].Bool();
        s.EnableBannerOnInit = r["EnableBannerOnInit"].Bool();
        s.EnableRewardedInterestitial = r["EnableRewardedInterestitial"].Bool();
        s.SplashSceneName = r["SplashSceneName"].NonEmptyText();
        s.MainMenuSceneName = r["MainMenuSceneName"].NonEmptyText();
        s.OpenAdIDHigh = UnitId(r, "OpenAdIDHigh", s.EnableOpenAds);
        s.OpenAdIDMed = UnitId(r, "OpenAdIDMed", s.EnableOpenAds);
        s.OpenAdIDLow = UnitId(r, "OpenAdIDLow", s.EnableOpenAds);
        // Banners, interstitials and rewarded videos have no switch among these settings, so their
        // ids are required in every file.
        s.SimpleBannerIdHigh = UnitId(r, "SimpleBannerIdHigh", true);
        s.SimpleBannerIdMed = UnitId(r, "SimpleBannerIdMed", true);
        s.SimpleBannerIdLow = UnitId(r, "SimpleBannerIdLow", true);
        s.BigBannerIdHigh = UnitId(r, "BigBannerIdHigh", true);
        s.BigBannerIdMed = UnitId(r, "BigBannerIdMed", true);
        s.BigBannerIdLow = UnitId(r, "BigBannerIdLow", true);
        s.InterestitialIdHigh = UnitId(r, "InterestitialIdHigh", true);
        s.InterestitialIdMed = UnitId(r, "InterestitialIdMed", true);
        s.InterestitialIdLow = UnitId(r, "InterestitialIdLow", true);
        s.RewardedVideoIdHigh = UnitId(r, "RewardedVideoIdHigh", true);
        s.RewardedVideoIdMed = UnitId(r, "RewardedVideoIdMed", true);
        s.RewardedVideoIdLow = UnitId(r, "RewardedVideoIdLow", true);
        const bool ri = s.EnableRewardedInterestitial;
        s.RewardedInterestitialIdHigh = UnitId(r, "RewardedInterestitialIdHigh", ri);
        s.RewardedInterestitialIdMed = UnitId(r, "RewardedInterestitialIdMed", ri);
        s.RewardedInterestitialIdLow = UnitId(r, "RewardedInterestitialIdLow", ri);
        // Read with Text, not NonEmptyText, so an empty address or link does not refuse the file.
        s.StoreDetailsPageUrl = r["StoreDetailsPageUrl"].Text();
        s.PrivacyPolicyLink = r["PrivacyPolicyLink"].Text();
        s.TermConditionsLink = r["TermConditionsLink"].Text();
        return {s, {}};
    } catch (const engine::JsonError& e) {
        // The text is copied into the result's string here, while the exception still exists.
        return {std::nullopt, e.what()};
    }
}

// Goes through the table in order and reports the first mismatch only, so a file with several
// wrong ids shows them one run at a time. The file argument is used just as the message's prefix;
// nothing is read again.
std::string HubSettings::UnknownUnit(const std::string& file) const {
    using F = ads::AdFormat;
    const struct {
        const char* member;
        // Refers to this object's own strings without copying them, which is fine because the
        // table lives no longer than the call.
        const std::string& id;
        F format;
        // Has to agree with the flag LoadHubSettings passes to UnitId for the same member. If it
        // were true for a format that the loader treats as disabled, an empty id accepted there
        // would be reported here.
        bool enabled;
    } ids[] = {
        {"OpenAdIDHigh", OpenAdIDHigh, F::AppOpen, EnableOpenAds},
        {"OpenAdIDMed", OpenAdIDMed, F::AppOpen, EnableOpenAds},
        {"OpenAdIDLow", OpenAdIDLow, F::AppOpen, EnableOpenAds},
        {"SimpleBannerIdHigh", SimpleBannerIdHigh, F::Banner, true},
        {"SimpleBannerIdMed", SimpleBannerIdMed, F::Banner, true},
        {"SimpleBannerIdLow", SimpleBannerIdLow, F::Banner, true},
        {"BigBannerIdHigh", BigBannerIdHigh, F::Banner, true},
        {"BigBannerIdMed", BigBannerIdMed, F::Banner, true},
        {"BigBannerIdLow", BigBannerIdLow, F::Banner, true},
        {"InterestitialIdHigh", InterestitialIdHigh, F::Interstitial, true},
        {"InterestitialIdMed", InterestitialIdMed, F::Interstitial, true},
        {"InterestitialIdLow", InterestitialIdLow, F::Interstitial, true},
        {"RewardedVideoIdHigh", RewardedVideoIdHigh, F::Rewarded, true},
        {"RewardedVideoIdMed", RewardedVideoIdMed, F::Rewarded, true},
        {"RewardedVideoIdLow", RewardedVideoIdLow, F::Rewarded, true},
        {"RewardedInterestitialIdHigh", RewardedInterestitialIdHigh, F::RewardedInterstitial, EnableRewardedInterestitial},
        {"RewardedInterestitialIdMed", RewardedInterestitialIdMed, F::RewardedInterstitial, EnableRewardedInterestitial},
        {"RewardedInterestitialIdLow", RewardedInterestitialIdLow, F::RewardedInterstitial, EnableRewardedInterestitial},
    };
    for (const auto& u : ids) {
        if (!u.enabled) continue;
        const std::optional<F> served = ads::MobileAds::UnitFormat(u.id);
        // An empty optional never equals a format, so an id the network does not know and an id of
        // another format both go on to the message.
        if (served == u.format) continue;
        // For example, SimpleBannerIdHigh holding "x1", which is served as an interstitial, gives:
        // file: $.SimpleBannerIdHigh: expected the id of an ad unit of format "banner"
        // (content/ads.json), got "x1" (a unit of format "interstitial").
        return file + ": $." + u.member + ": expected the id of an ad unit of format \"" + FormatName(u.format) +
               "\" (content/ads.json), got \"" + u.id + "\"" +
               (served ? std::string(" (a unit of format \"") + FormatName(*served) + "\")" : std::string(" (no such unit)"));
    }
    return {};
}

// Overwrites the hub's fields one by one. It should run before the hub's start-up work, because
// the start scene check, the menu switch and the open ad loading read these fields when they run.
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
