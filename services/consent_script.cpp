/*
 * Shows the consent dialog until an answer is stored, then opens the menu and starts the ad
 * network. Start on a later visit and Answer on the first one both end in InitilizedSDKs, which
 * reads the choice back from PlayerPrefs instead of taking it as an argument. The answer must
 * therefore be stored before that routine starts.
 */
#include "services/consent_script.h"

#include "services/cs_utility.h"
#include "store/constants.h"

namespace quiver {

using namespace engine;

void ConsentScript::Start() {
    // The dialog has to stay the first child in the scene, since it is found by position.
    dilog = gameObject()->GetChild(0);
    if (PlayerPrefs::GetInt(Constants::CONSENT_ACCEPTED, 0) != 0) {
        StartRoutine(InitilizedSDKs());
        if (GameObject* d = dilog.get()) d->SetActive(false);
        if (GameObject* m = mainmenuscript.get()) m->SetActive(true);
        return;
    }
    // Filled in before the dialog shows, because openPrivacyPolicy opens this field without
    // testing for empty.
    if (PrivacyPolicyLink.empty()) PrivacyPolicyLink = builtInPrivacyPolicy;
    Debug::Log("Consent accepted 0");
    if (GameObject* d = dilog.get()) d->SetActive(true);
}

void ConsentScript::Yes() { Answer(true); }
void ConsentScript::No() { Answer(false); }

// For a "no" this stores 1 for accepted and 0 for personalised; InitilizedSDKs then reads 0, and 0
// == 1 passes false to the hub.
void ConsentScript::Answer(bool personalized) {
    PlayerPrefs::SetInt(Constants::CONSENT_ACCEPTED, 1);
    PlayerPrefs::SetInt(Constants::CONSENT_PERSONALIZED, personalized ? 1 : 0);
    StartRoutine(InitilizedSDKs());
    if (GameObject* m = mainmenuscript.get()) m->SetActive(true);
    if (GameObject* d = dilog.get()) d->SetActive(false);
}

void ConsentScript::openPrivacyPolicy() { Application::OpenURL(PrivacyPolicyLink); }
void ConsentScript::openTermPolicy() {
    if (!TermConditionsLink.empty()) Application::OpenURL(TermConditionsLink);
}

Routine ConsentScript::InitilizedSDKs() {
    if (CSUtility* hub = CSUtility::Instance()) {
        // Personalised only where the player said yes; a profile answered before the answer was
        // kept has no "ConsentPersonalized" and keeps its personalised requests.
        const bool personalized = PlayerPrefs::GetInt(Constants::CONSENT_PERSONALIZED, 1) == 1;
        hub->initCSUtility(personalized, AdSize::SmartBanner, BannerPosition::Top, false);
    }
    Debug::Log("Ad Initialization Called");
    co_await WaitForSecondsRealtime(1);
}

}  // namespace quiver
