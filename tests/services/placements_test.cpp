// The ad placements: the interstitial's time gate and rotation, the three-id fallback, rewarded
// callbacks and the banners.
#include "tests/services/hub_fixture.h"

namespace services_test {
namespace {

// Shared boot for the placement tests. BootStarted ends with the ad start-up done and the first
// loads answered, so with filling units a test may show an ad directly. Showing still depends on
// lastAdShownTime, which tests move back to get past the time gate.
class Placements : public HubFixture {
protected:
    void BootStarted(std::function<void(CSUtility&)> configure = {}, ads::HouseContent units = Units()) {
        Boot(configure, std::move(units));
        h->Step(3);
        StartAds();
        h->StepRealSeconds(0.3);  // the first loads answer
    }
    // The assertion inside leaves only this helper, not the calling test. The wait after the close
    // lets the replacement load answer, so the caller can show again straight away.
    void CloseAd() {
        ASSERT_NE(network->showing(), nullptr);
        network->CloseShowing();
        h->StepRealSeconds(0.3);  // the next one loads
    }
};

TEST_F(Placements, NothingShowsInsideTheTimeGateAndTheFirstSecondPastItShows) {
    BootStarted();
    ASSERT_TRUE(hub().interstitial);
    // The gap is 30 s. An ad 29 s ago is refused, one 30 s ago is refused too because the
    // comparison is strict, and one 31 s ago lets the next show.
    hub().lastAdShownTime = DateTime::UtcNow() - TimeSpan::FromSeconds(29);
    hub().ShowInterestitial();
    EXPECT_EQ(network->showing(), nullptr);
    hub().lastAdShownTime = DateTime::UtcNow() - TimeSpan::FromSeconds(30);
    hub().ShowInterestitial();
    EXPECT_EQ(network->showing(), nullptr) << "exactly the gap is still inside it";
    EXPECT_EQ(CountStartingWith("CustomUtilitiesSettings: Cannot Show Ads because of time."), 2);
    hub().lastAdShownTime = DateTime::UtcNow() - TimeSpan::FromSeconds(31);
    hub().ShowInterestitial();
    EXPECT_NE(network->showing(), nullptr);
    // The two refused calls did not count; only the ad that showed raises the counter.
    EXPECT_EQ(hub().adCounter, 1);
}

TEST_F(Placements, TheRotationTriesAPromotionEveryCrossPromoCountInterstitialsAndFallsBackInTheSameCall) {
    // 2 puts a promotion on the third call; 0 means no promotion is tried although
    // EnableCrossPromo is on.
    for (int count : {2, 0}) {
        SCOPED_TRACE(count);
        BootStarted([count](CSUtility& hub) {
            hub.EnableCrossPromo = true;
            hub.CrossPromoCount = count;
        });
        std::vector<bool> shown;
        for (int i = 0; i < 3; ++i) {
            // Well past the 30-second gap, so the time gate does not decide any of the three
            // calls.
            hub().lastAdShownTime = DateTime::UtcNow() - TimeSpan::FromSeconds(60);
            hub().ShowInterestitial();
            // Recorded before CloseAd, which takes the ad down and waits for the next load.
            shown.push_back(network->showing() != nullptr);
            if (network->showing()) CloseAd();
        }
        // With 2, the third call tries a promotion; none can show, so an interstitial stands in.
        EXPECT_EQ(shown, (std::vector<bool>{true, true, true}));
        // With 2, calls one and two show interstitials and call three logs one failed promotion
        // before its interstitial. With 0 the line must be absent.
        EXPECT_EQ(CountStartingWith("CustomUtilitiesSettings: CP has Failed trying to show other Ad"), count == 2 ? 1 : 0);
        // Without this the failure line of the first pass would still be counted in the second.
        lines.clear();
    }
}

TEST_F(Placements, AFullScreenAdCoversTheBannersAlsoThoseThatLoadWhileItShows) {
    BootStarted();
    hub().ShowBanner(quiver::AdSize::SmartBanner, quiver::BannerPosition::Top, false);
    h->StepRealSeconds(0.3);
    hub().lastAdShownTime = DateTime::UtcNow() - TimeSpan::FromSeconds(60);
    hub().ShowInterestitial();
    ASSERT_NE(network->showing(), nullptr);
    // Asked for while the interstitial is up, so this banner joins the overlay after the ad. The
    // child order below shows that it still ends up beneath it.
    hub().showBigBanner(quiver::BannerPosition::BottomLeft);
    h->StepRealSeconds(0.3);
    GameObject* overlay = h->Find("HouseAds");
    ASSERT_NE(overlay, nullptr);
    ASSERT_EQ(overlay->childCount(), 3) << "two banners and the ad";
    EXPECT_EQ(overlay->GetChild(2)->name, "FullScreen") << "drawn last, over both banners";
}

TEST_F(Placements, TripleIdsMakeExactlyThreeLoadsThenGiveUpAndStartAgainFromHigh) {
    BootStarted([](CSUtility& hub) { hub.UseTrippleIDs = true; }, Units(0));
    h->StepRealSeconds(1);
    // The count stays at three after a further second, so the hub does not begin another round by
    // itself.
    EXPECT_EQ(network->LoadCount(ads::AdFormat::Interstitial), 3);
    EXPECT_EQ(network->LoadCount(ads::AdFormat::Rewarded), 3);
    EXPECT_TRUE(Logged("CustomUtilitiesSettings: Tried 3 Inters, None Available."));
    EXPECT_TRUE(Logged("CustomUtilitiesSettings: Not Loading Inters Any More."));
    // Reset to the first id, so the next request starts from interHigh again.
    EXPECT_EQ(hub().currrentInterID, 1);
    const auto names = EventNames();
    EXPECT_NE(std::find(names.begin(), names.end(), "SDK_3_InterFailtoLoad"), names.end());
    EXPECT_NE(std::find(names.begin(), names.end(), "SDK_3_RewardedVideoFailtoLoad"), names.end());
    std::vector<std::string> ids;
    // The list also holds the rewarded loads, whose answers may fall between these; filtering
    // keeps just the interstitial order.
    for (const auto& l : network->loads())
        if (l.format == ads::AdFormat::Interstitial) ids.push_back(l.unitId);
    EXPECT_EQ(ids, (std::vector<std::string>{"interHigh", "interMed", "interLow"}));
}

TEST_F(Placements, WithoutTripleIdsOneLoadOfTheLowIdAndTheOffEvent) {
    BootStarted({}, Units(0));
    h->StepRealSeconds(1);
    // A failed load of the single id is not repeated, even after the extra second.
    EXPECT_EQ(network->LoadCount(ads::AdFormat::Rewarded), 1);
    EXPECT_TRUE(Logged("CustomUtilitiesSettings: Tripple Ads Not Enabled. Discontinuing RewardedAds"));
    const auto names = EventNames();
    EXPECT_NE(std::find(names.begin(), names.end(), "SDK_RewardedVideoFailedtoLoad"), names.end());
    for (const auto& l : network->loads())
        if (l.format == ads::AdFormat::Rewarded) EXPECT_EQ(l.unitId, "videoLow");
}

TEST_F(Placements, ARewardedVideoRewardsInTheFrameAfterItClosesOnlyWhenWatchedOrPaid) {
    BootStarted();
    ASSERT_TRUE(hub().rewardedVideoAd);
    int completed = 0;
    hub().showRewardedVideoAds([&] { ++completed; }, {});
    h->StepRealSeconds(1);  // closed early: no reward
    // CloseAd also waits for the next video, which the second half of the test needs.
    CloseAd();
    h->Step();
    EXPECT_EQ(completed, 0);
    EXPECT_TRUE(Logged("CustomUtilitiesSettings: Rewarded Video Ad is not completed or callback is Null."));

    hub().showRewardedVideoAds([&] { ++completed; }, {});
    // Long enough to count as watched, where the 1 s above was not.
    h->StepRealSeconds(3.1);
    // Closes directly rather than through CloseAd, whose wait would run frames and hide that the
    // reward comes one frame later.
    network->CloseShowing();
    EXPECT_EQ(completed, 0) << "not inside the close";
    h->Step();
    EXPECT_EQ(completed, 1);

    // A paid event counts as earned.
    ads::HouseContent paid = Units();
    for (auto& u : paid.units) u.paid = {"USD", 500};
    BootStarted({}, std::move(paid));
    int paidCompleted = 0;
    hub().showRewardedVideoAds([&] { ++paidCompleted; }, {});
    // Closed after 0.5 s, sooner than the unpaid video that earned nothing at 1 s, so the paid
    // event alone accounts for the reward.
    h->StepRealSeconds(0.5);
    network->CloseShowing();
    h->Step();
    EXPECT_EQ(paidCompleted, 1);
}

TEST_F(Placements, AVideoThatCannotShowRunsTheFailureCallbackInsideTheCallAndLoadsAgain) {
    BootStarted();
    // Keeps hold of this ad past its show, so it can be put back later as one that is already used
    // up.
    auto spent = hub().rewardedVideoAd;
    ASSERT_TRUE(spent);
    hub().showRewardedVideoAds([] {}, {});
    // Waits for the replacement video first; otherwise its load could be mixed up with the one
    // counted below.
    CloseAd();
    hub().rewardedVideoAd = spent;  // held: one already shown, which cannot show again
    // Baseline after the replacement's load, so the failed show must account for exactly one more.
    const int loads = network->LoadCount(ads::AdFormat::Rewarded);
    int failed = 0;
    hub().showRewardedVideoAds([] {}, [&] { ++failed; });
    EXPECT_EQ(failed, 1);
    EXPECT_EQ(network->showing(), nullptr);
    EXPECT_EQ(network->LoadCount(ads::AdFormat::Rewarded), loads + 1);
}

TEST_F(Placements, ABannerAskedForBeforeStartUpShowsAtStartUpWithTheInitValues) {
    // Plain Boot instead of BootStarted, because the banner has to be asked for before StartAds.
    Boot();
    h->Step(3);
    hub().ShowBanner(quiver::AdSize::Banner, quiver::BannerPosition::BottomLeft, false);
    EXPECT_TRUE(hub().bannerCalledBeforeInit);
    EXPECT_TRUE(Logged("CustomUtilitiesSettings: SDK is not Initialized. Make sure you have called init funtion."));
    StartAds();
    EXPECT_FALSE(hub().bannerCalledBeforeInit);
    // The early call asked for a Banner at BottomLeft. Start-up replaces both with its own
    // position and size: what survives of the call is the wish for a banner.
    EXPECT_EQ(hub().CurrentSimpleBannerPosition, quiver::BannerPosition::Top);
    EXPECT_EQ(hub().CurrentSimpleBannerSize, quiver::AdSize::SmartBanner);
    h->StepRealSeconds(0.3);
    EXPECT_TRUE(h->Find("HouseAds/Banner1"));
}

TEST_F(Placements, ABigBannerHiddenWhileLoadingNeverShows) {
    BootStarted();
    hub().showBigBanner(quiver::BannerPosition::BottomRight);
    // The load is still under way, so there is no banner to take down yet. The flag records the
    // hide, and the answer that arrives later respects it.
    hub().hideBigBanner();
    EXPECT_TRUE(hub().bigBannerHideCallSent);
    h->StepRealSeconds(0.5);
    EXPECT_FALSE(h->Find("HouseAds/Banner1"));
    EXPECT_FALSE(hub().BigbannerBeingShown);
    hub().showBigBanner(quiver::BannerPosition::BottomRight);
    // A new show cancels the earlier hide; if the flag stayed set, this banner would be held back
    // as well.
    EXPECT_FALSE(hub().bigBannerHideCallSent);
    h->StepRealSeconds(0.3);
    EXPECT_TRUE(h->Find("HouseAds/Banner2"));
}

}  // namespace
}  // namespace services_test
