// The hub's start-up: the dependency check, defaults, the fetch switch, the diagnostic log and the
// analytics operations.
#include "tests/services/hub_fixture.h"

namespace services_test {
namespace {

using HubStartup = HubFixture;

TEST_F(HubStartup, WithTheFetchSwitchOffNothingIsFetchedAndTheWaitLeavesTheStartScene) {
    // An address is supplied on purpose: the absence of any remote settings line then comes from
    // the switch and not from having nowhere to fetch from.
    settings = {{"remoteSettingsUrl", "http://127.0.0.1:1/never"}};
    Boot([](CSUtility& hub) { hub.FetchRemoteValues = false; });
    // The wait is pinned from both sides. At 6.9 seconds the start scene is still active, and 0.2
    // seconds later, at 7.1, the menu is.
    h->StepSeconds(6.9);
    EXPECT_EQ(Scene(), "Start");
    EXPECT_TRUE(hub().analyticsReady());
    EXPECT_EQ(network->LoadCount(ads::AdFormat::AppOpen), 0) << "no start-up open-ad step";
    EXPECT_EQ(CountStartingWith("remote settings:"), 0);
    h->StepSeconds(0.2);
    EXPECT_EQ(Scene(), "Main Menu Forest");
    EXPECT_TRUE(Logged("CustomUtilitiesSettings: Scene Switched after Waiting for Ad."));
}

TEST_F(HubStartup, WithLogsOffOnlyTheDisabledNoticeAndTheVersionLineAreWritten) {
    Boot([](CSUtility& hub) { hub.EnableLogs = false; });
    h->Step(3);
    hub().logSimpleEvent("Something");
    StartAds();
    // The disabled notice carries this prefix itself, so a count of 1 leaves no room for another
    // line from the hub. The version line has no prefix and is looked for separately.
    EXPECT_EQ(CountStartingWith("CustomUtilitiesSettings: "), 1);
    EXPECT_TRUE(Logged("CustomUtilitiesSettings: All Logs are Disabled"));
    EXPECT_TRUE(Logged("SDK VERSION: 4.0"));
}

TEST_F(HubStartup, TheDefaultsAreTheTwelveKeysInOrderWithTheHubsValues) {
    Boot([](CSUtility& hub) {
        hub.CrossPromoCount = 5;
        // The callback appends to the list, so GameKey lands at index 12, after the twelve
        // built-in keys.
        hub.setCustomRemoteValues([](CSUtility::Defaults& d) { d.push_back({"GameKey", std::string("x")}); });
    });
    h->Step(3);
    const auto& d = hub().defaults();
    const std::vector<std::string> keys = {"SDKEnableLogs", "SDKTestMode", "SDKUseTrippleIDs", "SDKDoubleBannerAds",
                                           "SDKEnableOpenAds", "SDKMultipleOpenAds", "SDKEnableCrossPromo",
                                           "SDKEnableCrossPromoIcon", "SDKCrossPromoCount", "SDKEnableQualityControl",
                                           "SDK_CP_Data", "SDK_adTimerInter", "GameKey"};
    ASSERT_EQ(d.size(), keys.size());
    for (size_t i = 0; i < keys.size(); ++i) EXPECT_EQ(d[i].first, keys[i]);
    // Index 8 is SDKCrossPromoCount, set to 5 above. Reading it as int64_t also checks the stored
    // type, since std::get throws for any other alternative.
    EXPECT_EQ(std::get<int64_t>(d[8].second), 5);
    EXPECT_EQ(hub().getValueString("GameKey", "none"), "x") << "a custom default reaches the service";
}

TEST_F(HubStartup, EventsBeforeTheDefaultsAreStoredAreDroppedAndAnEmptyParameterSendsAPlainEvent) {
    Boot();
    // No frame has been stepped since Boot, so the hub is not ready yet.
    hub().logSimpleEvent("TooEarly");
    EXPECT_EQ(hub().getRemoteLong("SDK_adTimerInter", 99), 99) << "getters give their default until ready";
    h->Step(3);
    ASSERT_TRUE(hub().analyticsReady());
    hub().logSimpleEvent("Plain");
    hub().logParameterizedEvent("WithEmpty", "level", "");
    hub().logParameterizedEvent("WithValue", "level", "3");
    const auto events = Events();
    // Three events and not four: TooEarly was dropped, not held back and written once the hub
    // became ready.
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0]["name"], "Plain");
    EXPECT_TRUE(events[0]["parameter"].is_null());
    EXPECT_EQ(events[1]["name"], "WithEmpty");
    EXPECT_TRUE(events[1]["parameter"].is_null());
    EXPECT_EQ(events[2]["parameter"], nlohmann::json({{"level", "3"}}));
    // The clock starts at 12:00:00 and the few frames stepped stay within that second.
    EXPECT_EQ(events[2]["time"], "2026-12-23T12:00:00Z");
    EXPECT_TRUE(Logged("CustomUtilitiesSettings: WithValue level 3"));
    // The empty value takes the plain event's path, so the line that names a parameter is not
    // written.
    EXPECT_FALSE(Logged("CustomUtilitiesSettings: WithEmpty level "));
}

TEST_F(HubStartup, AFailedDependencyCheckLeavesAnalyticsOffAndStillRunsTheOpenAdStep) {
    // Has to be set before Boot, which copies it into the analytics configuration.
    dependencyStatus = analytics::DependencyStatus::UnavailableMissing;
    Boot();
    h->Step(3);
    EXPECT_TRUE(Logged("Could not resolve all analytics dependencies: UnavailableMissing"));
    EXPECT_FALSE(hub().analyticsReady());
    EXPECT_EQ(network->LoadCount(ads::AdFormat::AppOpen), 1);
    hub().logSimpleEvent("Dropped");
    EXPECT_TRUE(Events().empty());
    // The hub never becomes ready in this run, so the getter hands back the argument it was given.
    EXPECT_TRUE(hub().getRemoteValuebool("SDKEnableOpenAds", true));
}

TEST_F(HubStartup, WithNoRemoteAddressTheFetchFailsAtOnceDownTheFailurePath) {
    // The switch is on but settings is empty, so the hub tries to fetch and has no address to use.
    Boot([](CSUtility& hub) { hub.FetchRemoteValues = true; });
    h->Step(6);
    // The failure is recorded as an event, which shows that analytics itself is ready here, unlike
    // after a failed dependency check. It is also the only event of the run.
    EXPECT_EQ(EventNames(), std::vector<std::string>{"SDK_FetchTaskIsCanceledOrFaulted"});
    EXPECT_EQ(network->LoadCount(ads::AdFormat::AppOpen), 1) << "the open-ad step runs after a failed fetch";
    EXPECT_EQ(hub().adTimerInter, 30);
}

TEST_F(HubStartup, TheAdStartUpUsesTestIdsQualityControlAndNonPersonalisedRequestsAsSet) {
    Boot([](CSUtility& hub) {
        hub.EnableTestMode = true;
        hub.EnableQualityControl = true;
    });
    h->Step(3);
    StartAds(false);
    EXPECT_TRUE(hub().AdsSDKInitialized);
    EXPECT_TRUE(Logged("CustomUtilitiesSettings: QC Started"));
    EXPECT_TRUE(Logged("CustomUtilitiesSettings: Personalized Ads Disabled."));
    EXPECT_TRUE(Logged("CustomUtilitiesSettings: Ads SDK Initialized"));
    EXPECT_FALSE(ads::MobileAds::GetRequestConfiguration().sameAppKeyEnabled);
    // Boot gave the hub "interHigh"; test mode has replaced it. The three ids checked are of
    // different levels (High, Low, Med), and the big banner takes the same test id as other
    // banners because it shares their format.
    EXPECT_EQ(hub().InterestitialIdHigh, "test-inter");
    EXPECT_EQ(hub().BigBannerIdLow, "test-banner");
    EXPECT_EQ(hub().OpenAdIDMed, "test-open");
    // The loads after start-up: an interstitial and a rewarded video, non-personalised.
    ASSERT_EQ(network->LoadCount(ads::AdFormat::Interstitial), 1);
    // The assertion above guarantees one interstitial load. Without it this loop could find
    // nothing to check and still pass.
    for (const auto& l : network->loads())
        if (l.format == ads::AdFormat::Interstitial) EXPECT_EQ(l.request.Extra("npa"), "1");
    // A second call only repeats the version line and the banner values.
    hub().initCSUtility(true, quiver::AdSize::SmartBanner, quiver::BannerPosition::Top, false);
    // As long as the first start-up was given, so a repeated load would have had time to appear in
    // the count.
    h->StepRealSeconds(0.3);
    EXPECT_EQ(network->LoadCount(ads::AdFormat::Interstitial), 1);
    EXPECT_EQ(CountStartingWith("SDK VERSION: 4.0"), 2);
}

}  // namespace
}  // namespace services_test
