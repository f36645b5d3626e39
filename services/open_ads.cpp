// App-open ads at launch and on return to the foreground, and the start scene's switch to the menu.
#include <string>

#include "services/cs_utility.h"

namespace quiver {

using namespace engine;

namespace {
// Hours after loading during which an open ad may still be shown.
constexpr double kOpenAdValidHours = 4;
// Least number of seconds between an open ad closing and the next one on return to the foreground.
constexpr double kForegroundGapSeconds = 30;
}  // namespace

bool CSUtility::ActiveSceneIsStart() const { return SceneManager::GetActiveScene().name == SplashSceneName; }

// A handle of 0 means no wait is running, so calling this twice does no harm.
void CSUtility::StopStartSceneWait() {
    if (waitRoutine_ != 0) StopRoutine(waitRoutine_);
    waitRoutine_ = 0;
}

// Does nothing outside the start scene, so an ad that fails to load later in the game does not
// throw the player back to the menu.
void CSUtility::GoToMainMenu() {
    if (!ActiveSceneIsStart()) return;
    StopStartSceneWait();
    SceneManager::LoadSceneAsync(MainMenuSceneName);
}

// The upper limit on the start scene's wait: if no ad has loaded or finally failed by then, the
// menu opens anyway.
Routine CSUtility::MaxWaitToSwitchScenes() {
    co_await WaitForSeconds(kMaxWaitToSwitchScenes);
    // The routine is about to end by itself, so its handle is cleared and StopStartSceneWait will
    // not try to stop it later.
    waitRoutine_ = 0;
    if (ActiveSceneIsStart()) {
        log("Scene Switched after Waiting for Ad.");
        SceneManager::LoadScene(MainMenuSceneName);
    }
}

void CSUtility::showOpeanAdOnStartup() {
    if (!EnableOpenAds) {
        if (ActiveSceneIsStart()) {
            StopStartSceneWait();
            log("Open Ads are disabled. Cannot Show.");
            SceneManager::LoadScene(MainMenuSceneName);
        }
        return;
    }
    if (!IsOpenAdAvailable()) {
        LoadOpenAd();
        log("Call sent to load OpenAds.");
    }
    // The flag keeps repeated calls from subscribing twice, which would handle each return to the
    // foreground twice.
    if (ShowMultipleOpenAds && !appStateSubscribed_) {
        appStateSubscribed_ = true;
        Ref<CSUtility> self(this);
        ads::AppStateEventNotifier::Subscribe([self](ads::AppState state) {
            if (CSUtility* hub = self.get()) hub->OnAppStateChanged(state);
        });
    }
}

// An ad counts as available when it is present and less than four hours old: 3.9 hours passes,
// exactly 4 does not.
bool CSUtility::IsOpenAdAvailable() {
    const double hours = (DateTime::UtcNow() - loadTime).TotalHours();
    log("IsOpenAdAvailable Values: " + std::to_string(hours));
    log(Openad ? "OpenAd is not Null." : "OpenAd is Null.");
    return Openad && hours < kOpenAdValidHours;
}

void CSUtility::LoadOpenAd() {
    log("Loading Open Ads. ");
    const ads::AdRequest request;
    // Attempts go High, Med, Low as in every other format.
    _OpenAdID = CurrentOpenAdID <= 1 ? OpenAdIDHigh : CurrentOpenAdID == 2 ? OpenAdIDMed : OpenAdIDLow;
    Ref<CSUtility> self(this);
    // The callback may come after the hub is gone, so it holds a Ref and checks it before touching
    // anything.
    ads::AppOpenAd::Load(_OpenAdID, ads::ScreenOrientation::Landscape, request,
                         [self](ads::FullScreenAdPtr ad, std::optional<ads::AdError> error) {
                             CSUtility* hub = self.get();
                             if (!hub) return;
                             if (!ad) {
                                 hub->log("Failed to load the open ad. (reason: {0}) " + (error ? error->message : std::string()));
                                 if (!hub->UseTrippleIDs && hub->AdsSDKInitialized) {
                                     hub->log("Tripple IDs are not enabled. Returning.");
                                 } else {
                                     // With all three ids failing, the number goes from 1 to 2
                                     // (Med), 3 (Low) and 4, which ends the round and puts it back
                                     // to 1. Each retry returns early, so the menu opens only
                                     // after the last failure.
                                     ++hub->CurrentOpenAdID;
                                     if (hub->CurrentOpenAdID <= 3) {
                                         hub->log("Trying OpenAd No: " + std::to_string(hub->CurrentOpenAdID));
                                         hub->LoadOpenAd();
                                         return;
                                     }
                                     hub->CurrentOpenAdID = 1;
                                     hub->log("Tried 3 Open Ads None Available; Returning.");
                                 }
                                 hub->GoToMainMenu();
                                 return;
                             }
                             hub->log("Open Ad ID: " + std::to_string(hub->CurrentOpenAdID) + " Loaded.");
                             hub->Openad = ad;
                             hub->loadTime = DateTime::UtcNow();
                             // Only the first ad that arrives while the start scene is still
                             // active is shown at once. One that arrives later stays in Openad for
                             // a return to the foreground.
                             if (hub->ActiveSceneIsStart() && !hub->openAdIsShownOnceOnStart) {
                                 // Stopped first, or the running wait could load the menu a second
                                 // time.
                                 hub->StopStartSceneWait();
                                 SceneManager::LoadSceneAsync(hub->MainMenuSceneName);
                                 hub->openAdIsShownOnceOnStart = true;
                                 hub->showOpenAd();
                             }
                         });
}

void CSUtility::showOpenAd() {
    if (!IsOpenAdAvailable()) {
        log("Open Ad is not Available at the moment.");
        return;
    }
    log("Open Ad Show call Started.");
    if (isShowingOpenAd) {
        log("Open Ad Not Available, Already Showing. Returning.");
        return;
    }
    Ref<CSUtility> self(this);
    ads::FullScreenEvents& e = Openad->events;
    // Clears handlers left on this ad by an earlier show call before the new ones are set.
    e = {};
    e.opened = [self] {
        CSUtility* hub = self.get();
        if (!hub) return;
        if (hub->bannerBeingShown) {
            // Noted before hiding, so the record does not depend on what hideBanner changes.
            hub->CpClosedBannerWasBeingShown = true;
            hub->hideBanner();
        }
        if (hub->BigbannerBeingShown) {
            hub->CpClosedBigBannerWasBeingShown = true;
            hub->hideBigBanner();
        }
        hub->isShowingOpenAd = true;
        hub->log("Displayed app open ad");
    };
    e.closed = [self] {
        CSUtility* hub = self.get();
        if (!hub) return;
        hub->log("Closed app open ad");
        hub->Openad.reset();
        hub->isShowingOpenAd = false;
        // Must come before LoadOpenAd, which picks its id by this number; the next ad then starts
        // again from High.
        hub->CurrentOpenAdID = 1;
        // Starts the gap that OnAppStateChanged measures.
        hub->lastAdShownTime = DateTime::UtcNow();
        if (hub->ShowMultipleOpenAds) hub->LoadOpenAd();
        hub->RestoreBanners();
        hub->OpenAdDismissed = true;
    };
    e.failedToShow = [self](const ads::AdError& error) {
        CSUtility* hub = self.get();
        if (!hub) return;
        hub->log("Failed to present the ad (reason: {0}) " + error.message);
        hub->Openad.reset();
        hub->LoadOpenAd();
        hub->RestoreBanners();
        hub->OpenAdDismissed = true;
    };
    e.impression = [self] {
        if (self) self->log("Recorded ad impression");
    };
    e.paid = [self](const ads::AdValue& v) {
        if (self) self->log("Received paid event. (currency: {0}, value: {1} " + v.currencyCode + ":" + std::to_string(v.value));
    };
    if (GameObject* bg = OpenAdBG.get()) bg->SetActive(true);
    StartRoutine(ShowOpenAdAfterDelay());
}

Routine CSUtility::ShowOpenAdAfterDelay() {
    co_await WaitForSecondsRealtime(0.2);
    // Checked again because the ad may have been dropped during the 0.2 seconds.
    if (Openad) Openad->Show();
}

void CSUtility::OnAppStateChanged(ads::AppState state) {
    log(std::string("App State is ") + (state == ads::AppState::Foreground ? "Foreground" : "Background"));
    if (state != ads::AppState::Foreground) return;
    const double seconds = (DateTime::UtcNow() - lastAdShownTime).TotalSeconds();
    log("LastAdShow Time: " + std::to_string(static_cast<long long>(seconds)));
    // Strictly more: a return after exactly 30 seconds does not show an ad.
    const bool gapPassed = seconds > kForegroundGapSeconds;
    const bool noOtherAd = !AdShowingAtTheMoment;
    if (ShowMultipleOpenAds && gapPassed && noOtherAd && EnableOpenAds) {
        showOpenAd();
        log("Showing OpenAd on State Changed.");
        return;
    }
    auto tf = [](bool b) { return b ? "True" : "False"; };
    log(std::string("Cannot Show Open Ads on State Changed.") + tf(ShowMultipleOpenAds) + " : " + tf(gapPassed) + " : " +
        tf(noOtherAd) + " : " + tf(EnableOpenAds));
}

}  // namespace quiver
