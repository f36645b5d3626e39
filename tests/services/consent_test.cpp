// The consent dialog: asked on the first start, guarding the main menu; the answer decides
// personalised requests on this and every later start.
#include "platform/engine/settings.h"
#include "scenes/service_hub.h"
#include "store/constants.h"
#include "tests/services/hub_fixture.h"

namespace services_test {
namespace {

class Consent : public HubFixture {
protected:
    void BootToMenu() {
        Boot();
        LoadMenu();
    }
    void LoadMenu() {
        h->RegisterScene(1, "Main Menu Forest", [] {
            GameObject* controller = GameObject::Create("MenuController");
            quiver::BuildConsentDialog(controller, Application::contentDirectory());
        });
        h->Step(3);
        ASSERT_TRUE(h->LoadScene(1));
        h->Step();
    }
    std::string NpaOfLastInterstitialLoad() {
        std::string npa = "none";
        for (const auto& l : network->loads())
            if (l.format == ads::AdFormat::Interstitial) npa = l.request.Extra("npa");
        return npa;
    }
};

TEST_F(Consent, TheFirstStartAsksAndKeepsTheMenuWaitingAndNoMeansNonPersonalisedAdsFromThenOn) {
    BootToMenu();
    EXPECT_TRUE(h->Find("ConsentCanvas/Dialog"));
    EXPECT_FALSE(h->Find("MenuController")) << "the menu waits for the answer";
    EXPECT_TRUE(Logged("Consent accepted 0"));
    EXPECT_EQ(network->LoadCount(ads::AdFormat::Interstitial), 0) << "no ad start-up before the answer";

    ASSERT_TRUE(h->Press("ConsentCanvas/Dialog/Card/No"));
    EXPECT_TRUE(h->Find("MenuController"));
    EXPECT_FALSE(h->Find("ConsentCanvas/Dialog"));
    EXPECT_EQ(PlayerPrefs::GetInt(quiver::Constants::CONSENT_ACCEPTED), 1) << "No records consent like Yes";
    EXPECT_EQ(PlayerPrefs::GetInt(quiver::Constants::CONSENT_PERSONALIZED, -1), 0);
    EXPECT_TRUE(Logged("Ad Initialization Called"));
    h->StepRealSeconds(0.4);
    EXPECT_TRUE(Logged("CustomUtilitiesSettings: Personalized Ads Disabled."));
    EXPECT_EQ(NpaOfLastInterstitialLoad(), "1");

    // The next start: no dialog, the menu at once, and still non-personalised.
    lines.clear();
    BootToMenu();
    EXPECT_FALSE(h->Find("ConsentCanvas/Dialog"));
    EXPECT_TRUE(h->Find("MenuController"));
    EXPECT_FALSE(Logged("Consent accepted 0"));
    EXPECT_TRUE(Logged("SDK VERSION: 4.0"));
    h->StepRealSeconds(0.4);
    EXPECT_TRUE(hub().AdsSDKInitialized);
    EXPECT_EQ(NpaOfLastInterstitialLoad(), "1");
}

TEST_F(Consent, YesKeepsPersonalisedAdsAndEveryVisitAsksForTheAdStartUpAgain) {
    BootToMenu();
    ASSERT_TRUE(h->Press("ConsentCanvas/Dialog/Card/Yes"));
    EXPECT_EQ(PlayerPrefs::GetInt(quiver::Constants::CONSENT_PERSONALIZED, -1), 1);
    h->StepRealSeconds(0.4);
    EXPECT_EQ(NpaOfLastInterstitialLoad(), "0");
    EXPECT_FALSE(Logged("CustomUtilitiesSettings: Personalized Ads Disabled."));

    // Back to the menu in the same run: the start-up is asked for again but the network starts once.
    ASSERT_TRUE(h->LoadScene(1));
    h->StepRealSeconds(0.4);
    EXPECT_EQ(CountStartingWith("SDK VERSION: 4.0"), 2);
    EXPECT_EQ(CountStartingWith("CustomUtilitiesSettings: Ads SDK Initialized"), 1);
}

TEST_F(Consent, ThePolicyOpensThePagesTheMenuOpensAndTermsWithoutAnAddressAreHidden) {
    // The shipped settings name no page: privacy opens the notice shipped with the game, as the
    // menu's privacy button does, and the terms button has nothing to open.
    BootToMenu();
    EXPECT_FALSE(h->Find("ConsentCanvas/Dialog/Card/Terms"));
    ASSERT_TRUE(h->Press("ConsentCanvas/Dialog/Card/PrivacyPolicy"));
    ASSERT_EQ(h->app().openedUrls.size(), 1u);
    EXPECT_EQ(h->app().openedUrls[0], "file://" + Application::contentDirectory() + "/privacy.html");

    // The player's settings name the maker's policy: the dialog opens that one.
    Boot();
    PlayerSettings::SetString("privacyPolicyUrl", "https://maker.test/privacy");
    LoadMenu();
    ASSERT_TRUE(h->Press("ConsentCanvas/Dialog/Card/PrivacyPolicy"));
    EXPECT_EQ(h->app().openedUrls.back(), "https://maker.test/privacy");
}

TEST_F(Consent, WithoutAHubConsentIsStillRecordedAndTheMenuActivated) {
    testing_support::HarnessOptions o;
    o.store = &store;
    h = std::make_unique<testing_support::Harness>(o);
    h->RegisterScene(1, "Main Menu Forest", [] {
        quiver::BuildConsentDialog(GameObject::Create("MenuController"), Application::contentDirectory());
    });
    ASSERT_TRUE(h->LoadScene(1));
    h->Step();
    ASSERT_TRUE(h->Press("ConsentCanvas/Dialog/Card/Yes"));
    EXPECT_TRUE(h->Find("MenuController"));
    EXPECT_EQ(PlayerPrefs::GetInt(quiver::Constants::CONSENT_ACCEPTED), 1);
}

}  // namespace
}  // namespace services_test
