// App-open ads and the start scene's switch to the menu.
#include "tests/services/hub_fixture.h"

namespace services_test {
namespace {

// Runs the start-up open-ad step. Every test boots through BootWithOpenAds and then moves time in
// steps chosen around three waits: the load's answer, the 0.2 s before a ready ad shows, and the 7
// s the start scene waits for a launch ad.
class OpenAds : public HubFixture {
protected:
    // The fetch fails at once (no address), so the start-up open-ad step runs in the first frames.
    void BootWithOpenAds(std::function<void(CSUtility&)> more = {}, ads::HouseContent units = Units()) {
        Boot(
            [more](CSUtility& hub) {
                // Set before `more` runs, so a test's own settings come last and win.
                hub.FetchRemoteValues = true;
                if (more) more(hub);
            },
            std::move(units));
    }
};

TEST_F(OpenAds, AReadyAdLeavesTheStartSceneAndShowsOverTheLoadingMenu) {
    BootWithOpenAds();
    h->StepRealSeconds(0.2);  // the load answers
    EXPECT_TRUE(Logged("CustomUtilitiesSettings: Open Ad ID: 1 Loaded."));
    // The ad is ready but not yet due: these two frames leave the start scene with the backdrop
    // up, and the 0.25 s further down carries the run past the 0.2 s show delay.
    h->Step(2);
    EXPECT_EQ(Scene(), "Main Menu Forest");
    EXPECT_TRUE(h->Find("CSUtility/OpenAdBG")) << "the backdrop covers the menu while the ad opens";
    EXPECT_EQ(network->showing(), nullptr) << "the ad shows after 0.2 s";
    h->StepRealSeconds(0.25);
    ASSERT_NE(network->showing(), nullptr);
    EXPECT_TRUE(hub().isShowingOpenAd);
    EXPECT_TRUE(h->Find("HouseAds/FullScreen/Close"));
    ASSERT_TRUE(h->Press("HouseAds/FullScreen/Close"));
    EXPECT_TRUE(Logged("CustomUtilitiesSettings: Closed app open ad"));
    h->Step();
    EXPECT_FALSE(h->Find("CSUtility/OpenAdBG")) << "the backdrop goes in the first frame after the close";
    EXPECT_EQ(network->LoadCount(ads::AdFormat::AppOpen), 2) << "multiple open ads: the next one loads";
}

TEST_F(OpenAds, WhenEveryIdFailsTheMenuLoadsAtOnceAfterThreeAttempts) {
    BootWithOpenAds({}, Units(0));
    // One second leaves room for all three answers, one after the other, and stays well below the
    // 7-second wait.
    h->StepRealSeconds(1);
    EXPECT_EQ(network->LoadCount(ads::AdFormat::AppOpen), 3);
    std::vector<std::string> ids;
    // Collects loads of every format, so the comparison also shows that no interstitial, video or
    // banner loads before the ad start-up.
    for (const auto& l : network->loads()) ids.push_back(l.unitId);
    EXPECT_EQ(ids, (std::vector<std::string>{"openHigh", "openMed", "openLow"}));
    EXPECT_TRUE(Logged("CustomUtilitiesSettings: Tried 3 Open Ads None Available; Returning."));
    EXPECT_EQ(Scene(), "Main Menu Forest");
    // The scene has changed before the 7-second wait could end, so the third failure moved it on
    // and not the timeout.
    EXPECT_LT(Time::time(), 7);
    // Back at the first id, so a later round of attempts begins with openHigh again.
    EXPECT_EQ(hub().CurrentOpenAdID, 1);
}

TEST_F(OpenAds, DisabledOpenAdsLeaveTheStartSceneAtOnceAndNeverShowOnReturn) {
    BootWithOpenAds([](CSUtility& hub) { hub.EnableOpenAds = false; });
    h->Step(6);
    EXPECT_EQ(Scene(), "Main Menu Forest");
    EXPECT_TRUE(Logged("CustomUtilitiesSettings: Open Ads are disabled. Cannot Show."));
    // Five minutes is far past the 30-second gap between full-screen ads, so on the return below
    // only the disabled switch can keep an ad away.
    h->wallClock().Advance(TimeSpan::FromMinutes(5));
    h->engine().Pause();
    h->Step();
    h->engine().Resume();
    // Longer than the 0.2 s show delay; a shorter step would find nothing showing even if an ad
    // were on its way.
    h->StepRealSeconds(0.5);
    EXPECT_EQ(network->LoadCount(ads::AdFormat::AppOpen), 0);
    EXPECT_EQ(network->showing(), nullptr);
}

TEST_F(OpenAds, ALaunchAdArrivingAfterTheWaitIsHeldAndShownOnTheNextReturnToTheForeground) {
    ads::HouseContent slow = Units(1, 8);  // loads take 8 s: the 7-second wait moves on first
    BootWithOpenAds({}, std::move(slow));
    // Just past the 7-second wait and still before the answer at 8 s, so the scene switch comes
    // from the wait alone.
    h->StepSeconds(7.1);
    EXPECT_EQ(Scene(), "Main Menu Forest");
    EXPECT_TRUE(Logged("CustomUtilitiesSettings: Scene Switched after Waiting for Ad."));
    // Now about 8.6 s in, after the load's answer: the ad has arrived too late for the launch and
    // is kept in Openad.
    h->StepSeconds(1.5);
    ASSERT_TRUE(hub().Openad);
    EXPECT_EQ(network->showing(), nullptr) << "only held";

    // Background and back within 30 s of the last full-screen ad: no ad, and the line says why.
    hub().lastAdShownTime = DateTime::UtcNow();
    h->engine().Pause();
    h->Step();
    h->engine().Resume();
    h->Step();
    // The exact text fixes all four logged flags, of which the second alone is False. The same
    // pause and resume shows the ad once the clock has moved on.
    EXPECT_TRUE(Logged("CustomUtilitiesSettings: Cannot Show Open Ads on State Changed.True : False : True : True"));

    // Moves the wall clock one second past the 30-second gap without running frames, so the gap is
    // the one thing that differs from the refused return above.
    h->wallClock().Advance(TimeSpan::FromSeconds(31));
    h->engine().Pause();
    h->Step();
    h->engine().Resume();
    h->Step();
    EXPECT_TRUE(Logged("CustomUtilitiesSettings: Showing OpenAd on State Changed."));
    h->StepRealSeconds(0.25);
    EXPECT_NE(network->showing(), nullptr);
}

TEST_F(OpenAds, AnAdOlderThanFourHoursIsNeverShown) {
    ads::HouseContent slow = Units(1, 8);
    BootWithOpenAds({}, std::move(slow));
    // Past both the 7-second wait and the 8-second load, so the ad is held without having been
    // shown.
    h->StepSeconds(9);
    ASSERT_TRUE(hub().Openad);
    h->wallClock().Advance(TimeSpan::FromHours(4));
    EXPECT_FALSE(hub().IsOpenAdAvailable());
    hub().showOpenAd();
    EXPECT_TRUE(Logged("CustomUtilitiesSettings: Open Ad is not Available at the moment."));
    // Outlasts the 0.2 s show delay, so a show that was merely postponed would be caught here.
    h->StepRealSeconds(0.3);
    EXPECT_EQ(network->showing(), nullptr);
}

TEST_F(OpenAds, ABannerTakenDownByTheAdComesBackWhenItCloses) {
    ads::HouseContent slow = Units(1, 8);
    BootWithOpenAds({}, std::move(slow));
    // The launch ad must be held before the ad start-up, so that showOpenAd has one ready once the
    // banner is up.
    h->StepSeconds(9);
    StartAds();
    hub().ShowBanner(quiver::AdSize::SmartBanner, quiver::BannerPosition::Top, false);
    // The banner uses the same slow units, so it too needs more than 8 s before it appears.
    h->StepSeconds(8.5);
    ASSERT_TRUE(h->Find("HouseAds/Banner1"));
    hub().showOpenAd();
    h->StepRealSeconds(0.25);
    ASSERT_NE(network->showing(), nullptr);
    EXPECT_FALSE(hub().bannerBeingShown);
    // Remembers that a banner was up when the ad took it down; the close reads this to bring the
    // banner back and then clears it.
    EXPECT_TRUE(hub().CpClosedBannerWasBeingShown);
    // A second call while the ad is up is refused with a log line and leaves the showing ad in
    // place.
    hub().showOpenAd();
    EXPECT_TRUE(Logged("CustomUtilitiesSettings: Open Ad Not Available, Already Showing. Returning."));
    // Closes through the network with no frame stepped afterwards, so both flags must change
    // inside the close itself.
    ASSERT_TRUE(network->CloseShowing());
    EXPECT_TRUE(hub().bannerBeingShown);
    EXPECT_FALSE(hub().CpClosedBannerWasBeingShown);
}

}  // namespace
}  // namespace services_test
