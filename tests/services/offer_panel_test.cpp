// The offer panel in front of a rewarded interstitial and the rewarded callbacks.
#include "services/rewarded_inter_panel.h"
#include "tests/services/hub_fixture.h"

namespace services_test {
namespace {

// Every test starts with the panel closed and a rewarded interstitial already loaded. A failed
// assertion in SetUp keeps the test body from running, so the tests can rely on both.
class OfferPanel : public HubFixture {
protected:
    void SetUp() override {
        HubFixture::SetUp();
        Boot([](CSUtility& hub) {
            hub.EnableRewardedInterestitial = true;
            GameObject* panelObject = GameObject::Create("RewardPanel", hub.gameObject());
            auto* panel = panelObject->AddComponent<quiver::RewardedInterPanel>();
            panel->msg = GameObject::Create("Countdown", panelObject)->AddComponent<Text>();
            panel->RewardMsg = GameObject::Create("Offer", panelObject)->AddComponent<Text>();
            // Closed until the hub offers it, since the countdown belongs to the open panel.
            panelObject->SetActive(false);
            hub.RewardPanel = panel;
        });
        h->Step(3);
        StartAds();
        // Extra time on top of StartAds, so that the rewarded interstitial has loaded before it is
        // checked.
        h->StepRealSeconds(0.3);
        ASSERT_TRUE(hub().rewardedInterstitialAd);
    }
};

TEST_F(OfferPanel, CountsDownFiveSecondsOfRealTimeThenPlaysTheAdAndRewardsAfterItClosesWatched) {
    int rewarded = 0;
    hub().ShowRewardedInterStitialHandler([&] { ++rewarded; }, "GET 2X COINS", true);
    EXPECT_EQ(h->TextAt("CSUtility/RewardPanel/Offer"), "GET 2X COINS");
    EXPECT_EQ(h->TextAt("CSUtility/RewardPanel/Countdown"), "5");
    Time::SetTimeScale(0.0000001f);  // a paused level: the countdown runs in real time
    // Just over one second, so exactly one count has passed: 5 becomes 4. The next 4.1 seconds
    // bring the total to 5.12, past the end of the countdown.
    h->StepRealSeconds(1.02);
    EXPECT_EQ(h->TextAt("CSUtility/RewardPanel/Countdown"), "4");
    h->StepRealSeconds(4.1);
    EXPECT_FALSE(h->Find("CSUtility/RewardPanel"));
    ASSERT_NE(network->showing(), nullptr);
    EXPECT_EQ(network->showing()->format(), ads::AdFormat::RewardedInterstitial);
    EXPECT_TRUE(hub().AdShowingAtTheMoment);
    h->StepRealSeconds(3.1);  // watched to the end
    ASSERT_TRUE(h->Press("HouseAds/FullScreen/Close"));
    EXPECT_EQ(rewarded, 0) << "the reward waits for the frame after the close";
    h->Step();
    EXPECT_EQ(rewarded, 1);
    EXPECT_FALSE(hub().AdShowingAtTheMoment);
}

TEST_F(OfferPanel, ClosedBeforeItsEndTheAdGivesNoReward) {
    int rewarded = 0;
    hub().showRewardedIntertitial([&] { ++rewarded; }, {}, {});
    ASSERT_NE(network->showing(), nullptr);
    // One second of an ad that lasts three, so it is closed before the reward is earned.
    h->StepRealSeconds(1);
    ASSERT_TRUE(network->CloseShowing());
    // Two frames, one more than a reward needs after a close, so a late one would be caught.
    h->Step(2);
    EXPECT_EQ(rewarded, 0);
    EXPECT_TRUE(Logged("CustomUtilitiesSettings: Rewarded Inter Ad is not completed or callback is Null."));
}

TEST_F(OfferPanel, DeclineInsideTheTimeGateShowsNoInterstitialButBringsBackTheBigBanner) {
    hub().ShowRewardedInterStitialHandler([] {}, "GET 2X COINS", true);
    h->StepRealSeconds(2.1);
    hub().RewardPanel->Nothanks();
    EXPECT_FALSE(h->Find("CSUtility/RewardPanel"));
    EXPECT_TRUE(Logged("CustomUtilitiesSettings: Cannot Show Ads because of time."));
    EXPECT_EQ(network->showing(), nullptr);
    EXPECT_TRUE(hub().BigbannerBeingShown);
    // Declining puts the count back to 5 for the next offer, although about two seconds had
    // already gone.
    EXPECT_EQ(hub().RewardPanel->i, 5);
}

TEST_F(OfferPanel, ACountdownCutShortResumesFromTheSecondsLeft) {
    hub().ShowRewardedInterStitialHandler([] {}, "GET 2X COINS", true);
    h->StepRealSeconds(2.05);
    hub().RewardPanel->gameObject()->SetActive(false);
    // Two whole seconds have passed, so 5 less 2 leaves 3. Merely hiding the panel keeps that
    // number, whereas declining resets it.
    EXPECT_EQ(hub().RewardPanel->i, 3);
    hub().RewardPanel->gameObject()->SetActive(true);
    EXPECT_EQ(h->TextAt("CSUtility/RewardPanel/Countdown"), "3");
}

TEST_F(OfferPanel, WithNoRewardedInterstitialHeldTheHandlerShowsAnInterstitialEvenInsideTheGate) {
    // Dropping the held ad forces the handler onto its fallback. The interstitial must be present,
    // or there would be nothing to fall back on.
    hub().rewardedInterstitialAd.reset();
    ASSERT_TRUE(hub().interstitial);
    hub().ShowRewardedInterStitialHandler([] {}, "GET 2X COINS", true);
    EXPECT_FALSE(h->Find("CSUtility/RewardPanel"));
    // Declining the offer this early shows no interstitial; this path does, so it does not go
    // through the time gate.
    ASSERT_NE(network->showing(), nullptr);
    EXPECT_EQ(network->showing()->format(), ads::AdFormat::Interstitial);
    EXPECT_EQ(hub().adCounter, 0);
}

}  // namespace
}  // namespace services_test
