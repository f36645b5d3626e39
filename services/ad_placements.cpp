// The ad policy: the standard and big banners, the interstitial with its time gate and rotation,
// the rewarded video and the rewarded interstitial, each falling back over three unit ids.
#include <string>

#include "services/cs_utility.h"
#include "services/rewarded_inter_panel.h"

namespace quiver {

using namespace engine;

namespace {

// Shared by four of the show calls; showBigBanner logs its own wording.
constexpr const char* kNotInitialized = "SDK is not Initialized. Make sure you have called init funtion.";

// What a format logs and sends when its loads fail.
struct FallbackLines {
    const char* failure;        // + the network's message
    // Used only when the network's message is empty. If this is null too, failure is logged with
    // nothing after it.
    const char* failureBare;    // when the network gives no message
    const char* triple;         // nullptr: none
    // Logged after the new load has been asked for; after a first failure the number is 2.
    const char* retry;          // + the new attempt id
    const char* exhausted;
    const char* exhaustedMore;  // nullptr: none
    const char* exhaustedEvent; // nullptr: none
    // Logged when UseTrippleIDs is off, in which case a failed load is not retried.
    const char* off;
    const char* offEvent;       // nullptr: none
    // UnitId leaves the attempt at 3 while UseTrippleIDs is off. True puts it back to 1 after a
    // failure, so the chain starts at the high id if the switch is turned on later; false leaves
    // it at 3.
    bool offResetsAttempt;
};

const FallbackLines kBannerLines{"BannerHandleFailedToReceiveAd event received with message: ", nullptr,
                                 "Starting Tripple Ads Configuration.    ", "Showing Banner No.",
                                 "Tried 3 Banners, None Available.", nullptr, "SDK_3_BannerFailtoLoad",
                                 "Tripple Ads Not Enabled. Discontinuing Banner Ads", "SDK_BannerFailedtoLoad", false};
const FallbackLines kBigBannerLines{"BigBannerHandleFailedToReceiveAd event received with message: ", nullptr,
                                    "Starting Tripple Ads Configuration.    ", "Showing BigBanner No.",
                                    "Tried 3 BigBanners, None Available.", nullptr, "SDK_3_B_BanerFailtoLoad",
                                    "Tripple Ads Not Enabled. Discontinuing BigBanner Ads", "BigBanerFailedtoLoad", false};
// The one set with a second line for the exhausted chain. It sends no event when the fallback ids
// are off.
const FallbackLines kInterLines{"InterHandleFailedToReceiveAd event received with message: ",
                                "InterHandleFailedToReceiveAd event received", "Starting Tripple Ads Configuration.",
                                "Loading Inter No.", "Tried 3 Inters, None Available.", "Not Loading Inters Any More.",
                                "SDK_3_InterFailtoLoad", "Tripple IDs not enabled. Cannot move Forward.", nullptr, false};
const FallbackLines kRewardedLines{"HandleRewardedAdFailedToLoad event received with message: ",
                                   "HandleRewardedAdFailedToLoad event received", "Starting Tripple Ads Configuration.",
                                   "Loading RewardedVideoAd No.", "Tried 3 RewardedAds, None Available.", nullptr,
                                   "SDK_3_RewardedVideoFailtoLoad", "Tripple Ads Not Enabled. Discontinuing RewardedAds",
                                   "SDK_RewardedVideoFailedtoLoad", false};
// Sends no events at all, and is the one set that resets the attempt when the fallback ids are
// off.
const FallbackLines kRewardedInterLines{"Error in Loading adLoadCallback: ", nullptr, nullptr, "Showing RewardedInter No.",
                                        "Tried 3 RewardedInters, None Available.", nullptr, nullptr,
                                        "Halting Tripple Rewarded Inters: Its disabled.", nullptr, true};

// One failed load: the lines, then either one more load with the next id or the end of the chain.
void LoadFailed(CSUtility& hub, const FallbackLines& lines, int32_t& attempt, const std::string& message,
                const std::function<void()>& loadAgain) {
    // An empty message with kInterLines gives the bare line; with kBannerLines, which has none, it
    // gives the prefix alone.
    hub.log(message.empty() && lines.failureBare ? std::string(lines.failureBare) : lines.failure + message);
    if (hub.UseTrippleIDs) {
        if (lines.triple) hub.log(lines.triple);
        // attempt refers to the format's own counter in the hub, so the load started by loadAgain
        // sees the raised value through UnitId. Starting from 1, the first failure makes it 2 and
        // loads the med id, the second makes it 3 and loads the low id, and the third makes it 4,
        // which ends the chain.
        ++attempt;
        if (attempt <= 3) {
            loadAgain();
            hub.log(lines.retry + std::to_string(attempt));
            return;
        }
        // Back to 1 so that the next load starts at the high id again. None is started here: the
        // format stays without a new ad until something else asks for one.
        attempt = 1;
        hub.log(lines.exhausted);
        if (lines.exhaustedMore) hub.log(lines.exhaustedMore);
        if (lines.exhaustedEvent) hub.logSimpleEvent(lines.exhaustedEvent);
        return;
    }
    hub.log(lines.off);
    if (lines.offEvent) hub.logSimpleEvent(lines.offEvent);
    if (lines.offResetsAttempt) attempt = 1;
}

std::string PaidLine(const char* what, const ads::AdValue& v) {
    return std::string(what) + " (currency: " + v.currencyCode + ", value: " + std::to_string(v.value);
}

ads::AdPosition ToNetwork(BannerPosition p) {
    switch (p) {
        case BannerPosition::Top: return ads::AdPosition::Top;
        case BannerPosition::Bottom: return ads::AdPosition::Bottom;
        case BannerPosition::TopLeft: return ads::AdPosition::TopLeft;
        case BannerPosition::TopRight: return ads::AdPosition::TopRight;
        case BannerPosition::BottomLeft: return ads::AdPosition::BottomLeft;
        case BannerPosition::BottomRight: return ads::AdPosition::BottomRight;
        case BannerPosition::Center: return ads::AdPosition::Center;
    }
    // Reached only by a value outside the enumerators, such as one made by a cast.
    return ads::AdPosition::Top;
}

ads::AdSize ToNetwork(AdSize s) {
    switch (s) {
        case AdSize::Banner: return ads::AdSize::Banner();
        case AdSize::SmartBanner: return ads::AdSize::SmartBanner();
        case AdSize::MediumRectangle: return ads::AdSize::MediumRectangle();
    }
    // As with positions, a value outside the enumerators gets a default, here the standard banner
    // size.
    return ads::AdSize::Banner();
}

}  // namespace

// Chooses the unit id for an attempt: 1 or less gives high, 2 gives med, anything above gives low.
// With UseTrippleIDs off it uses low alone and writes 3 into the caller's counter. If the switch
// comes on before that load fails, LoadFailed raises the 3 to 4 and ends the chain instead of
// asking for low again.
std::string CSUtility::UnitId(const std::string& high, const std::string& med, const std::string& low, int32_t& attempt) {
    if (!UseTrippleIDs) {
        attempt = 3;
        return low;
    }
    if (attempt <= 1) return high;
    return attempt == 2 ? med : low;
}

// Builds the request for the interstitial and both rewarded formats. An npa of 1 asks for
// non-personalised ads, so it is sent whenever _Consent is false.
ads::AdRequest CSUtility::FullScreenRequest() const {
    ads::AdRequest r;
    r.extras.push_back({"npa", _Consent ? "0" : "1"});
    return r;
}

// ---- standard banner ------------------------------------------------------------------------------

void CSUtility::ShowBanner(AdSize adSize, BannerPosition bannerPosition, bool isBannerAdaptive) {
    // A call that comes too early leaves only this flag behind; its size and position are not
    // kept.
    if (!AdsSDKInitialized) {
        bannerCalledBeforeInit = true;
        log(kNotInitialized);
        return;
    }
    // The wish is recorded before the CP check, so a banner refused because a CP is up still
    // leaves the size and position that RestoreBanners passes back in here.
    bannerBeingShown = true;
    CurrentSimpleBannerSize = adSize;
    CurrentSimpleBannerPosition = bannerPosition;
    CurrentBannerTypeIsAdaptive = isBannerAdaptive;
    if (CPisBeingShown) {
        log("CP Being shown cannot show Banner.");
        return;
    }
    // An adaptive banner is sized for the landscape screen, and adSize then has no effect on the
    // view.
    const ads::AdSize size = isBannerAdaptive ? ads::AdSize::AnchoredAdaptive(ads::ScreenOrientation::Landscape)
                                              : ToNetwork(CurrentSimpleBannerSize);
    // The handlers are removed before the old view is destroyed. A late loadFailed from it would
    // otherwise raise currentBannerID and start a retry in the middle of the new view's chain.
    if (SimplebannerView) {
        SimplebannerView->events = {};
        SimplebannerView->Destroy();
    }
    SimplebannerView = ads::BannerView::Create(
        UnitId(SimpleBannerIdHigh, SimpleBannerIdMed, SimpleBannerIdLow, currentBannerID), size,
        ToNetwork(CurrentSimpleBannerPosition));
    // Each handler captures this Ref and tests it before touching the hub, since an ad event can
    // arrive long after this call has returned.
    Ref<CSUtility> self(this);
    SimplebannerView->events.loaded = [self] {
        if (self) self->log("BannerHandleAdLoaded event received");
    };
    SimplebannerView->events.opened = [self] {
        if (self) self->log("BannerHandleAdOpened event received");
    };
    SimplebannerView->events.closed = [self] {
        if (self) self->log("BannerHandleAdClosed event received");
    };
    // The retry goes through ShowBanner again, so it replaces the failed view and meets the same
    // checks. If a CP has come up meanwhile, the retry records the wish and stops without loading.
    SimplebannerView->events.loadFailed = [self](const ads::AdError& e) {
        CSUtility* hub = self.get();
        if (!hub) return;
        LoadFailed(*hub, kBannerLines, hub->currentBannerID, e.message, [hub] {
            hub->ShowBanner(hub->CurrentSimpleBannerSize, hub->CurrentSimpleBannerPosition, false);
        });
    };
    // Loading starts only once the handlers are in place, so no event of this load can be missed.
    SimplebannerView->LoadAd({});
}

void CSUtility::hideBanner() {
    if (!SimplebannerView) return;
    bannerBeingShown = false;
    SimplebannerView->events = {};
    SimplebannerView->Destroy();
    SimplebannerView.reset();
    // The next ShowBanner starts at the high id, however far the hidden banner's chain had got.
    currentBannerID = 1;
    log("Hiding BannerAds");
}

// ---- big banner -----------------------------------------------------------------------------------

void CSUtility::showBigBanner(BannerPosition bigBannerPosition) {
    // A new show cancels an earlier hide. This comes before the checks, so it holds even when the
    // call is then refused.
    bigBannerHideCallSent = false;
    if (!AdsSDKInitialized) {
        log("SDK is not Initialized. Make sure you have called init function.");
        return;
    }
    // Position and wish are stored before the CP check, as in ShowBanner, so RestoreBanners can
    // repeat the call.
    CurrentBigBannerPosition = bigBannerPosition;
    BigbannerBeingShown = true;
    if (CPisBeingShown) {
        log("CP Being shown cannot show BigBanner.");
        return;
    }
    if (BigBannerView) {
        BigBannerView->events = {};
        BigBannerView->Destroy();
    }
    BigBannerView = ads::BannerView::Create(UnitId(BigBannerIdHigh, BigBannerIdMed, BigBannerIdLow, currentBigBannerID),
                                            ads::AdSize::MediumRectangle(), ToNetwork(CurrentBigBannerPosition));
    Ref<CSUtility> self(this);
    BigBannerView->events.loaded = [self] {
        CSUtility* hub = self.get();
        if (!hub) return;
        hub->log("BigBannerHandleAdLoaded event received");
        // Takes the view down if a hide has been flagged since it was asked for. hideBigBanner
        // raises the flag itself, so the flag has to be cleared after the call, not before it.
        if (hub->bigBannerHideCallSent) {
            hub->hideBigBanner();
            hub->bigBannerHideCallSent = false;
        }
    };
    BigBannerView->events.opened = [self] {
        if (self) self->log("BigBannerHandleAdOpened event received");
    };
    BigBannerView->events.closed = [self] {
        if (self) self->log("BannerHandleAdClosed event received");
    };
    // A retry uses the last position asked for. It passes through showBigBanner, so it also clears
    // bigBannerHideCallSent.
    BigBannerView->events.loadFailed = [self](const ads::AdError& e) {
        CSUtility* hub = self.get();
        if (!hub) return;
        LoadFailed(*hub, kBigBannerLines, hub->currentBigBannerID, e.message,
                   [hub] { hub->showBigBanner(hub->CurrentBigBannerPosition); });
    };
    BigBannerView->LoadAd({});
}

void CSUtility::hideBigBanner() {
    // Raised before the view is checked, so the request to hide is noted even when there is no
    // view to destroy.
    bigBannerHideCallSent = true;
    if (!BigBannerView) return;
    BigbannerBeingShown = false;
    BigBannerView->events = {};
    BigBannerView->Destroy();
    BigBannerView.reset();
    currentBigBannerID = 1;
    log("Hiding BigBannerAds: ");
}

// ---- interstitial -----------------------------------------------------------------------------------

bool CSUtility::canShowInterBecauseOfTimeCheck() {
    const double elapsed = (DateTime::UtcNow() - lastAdShownTime).TotalSeconds();
    log("LastAdShow Time: " + std::to_string(static_cast<long long>(elapsed)) + "/" + std::to_string(adTimerInter));
    return elapsed > adTimerInter;
}

// Drops the interstitial held now and asks for a new one. Until the callback stores it,
// interstitial is null, and ShowInterestitial turns to showCPAd unless cpHasFailed is set.
void CSUtility::loadInterestitials() {
    if (interstitial) interstitial->Destroy();
    interstitial.reset();
    Ref<CSUtility> self(this);
    ads::InterstitialAd::Load(
        UnitId(InterestitialIdHigh, InterestitialIdMed, InterestitialIdLow, currrentInterID), FullScreenRequest(),
        [self](ads::FullScreenAdPtr ad, std::optional<ads::AdError> error) {
            CSUtility* hub = self.get();
            if (!hub) return;
            // A null ad is what marks a failure. The error is optional, and without one the empty
            // message makes LoadFailed log the bare line.
            if (!ad) {
                LoadFailed(*hub, kInterLines, hub->currrentInterID, error ? error->message : "",
                           [hub] { hub->loadInterestitials(); });
                return;
            }
            hub->log("InterHandleAdLoaded event received");
            hub->interstitial = ad;
            ad->events.opened = [self] {
                CSUtility* h = self.get();
                if (!h) return;
                h->log("InterHandleAdOpening event received");
                // Stamped here and again on closing, so the wait really runs from the close. An ad
                // opened at second 100 and closed at 120 with a limit of 30 holds back the next
                // one until after 150.
                h->lastAdShownTime = DateTime::UtcNow();
                h->AdShowingAtTheMoment = true;
            };
            ad->events.closed = [self] {
                CSUtility* h = self.get();
                if (!h) return;
                h->log("InterHandleAdClosed event received");
                h->lastAdShownTime = DateTime::UtcNow();
                // Must come before the load, which chooses its unit id from this counter; a shown
                // ad thus starts the next chain at the high id.
                h->currrentInterID = 1;
                h->loadInterestitials();
                h->AdShowingAtTheMoment = false;
            };
            ad->events.impression = [self] {
                if (self) self->log("InterHandleAdRecorded event received");
            };
            ad->events.clicked = [self] {
                if (self) self->log("InterHandleAdClicked event received");
            };
            ad->events.failedToShow = [self](const ads::AdError& e) {
                if (self) self->log("InterHandleAdFailedToShowAd event received with error: " + e.message);
            };
            ad->events.paid = [self](const ads::AdValue& v) {
                if (self) self->log(PaidLine("InterHandleAdOnAdPaid event received", v));
            };
        });
}

// Decides between the loaded interstitial and a CP. The time check comes first and holds for both.
// Then come, in order, a CP that has failed, no interstitial held, the CP's turn in the rotation,
// and last the interstitial itself. adCounter rises only when an interstitial is shown from here.
void CSUtility::ShowInterestitial() {
    if (!AdsSDKInitialized) {
        log(kNotInitialized);
        return;
    }
    if (!canShowInterBecauseOfTimeCheck()) {
        log("Cannot Show Ads because of time.");
        return;
    }
    // The flag is used up by one call. This branch never calls showCPAd, so a failed CP does not
    // lead straight to another one; it shows the interstitial, or starts a new load from the high
    // id.
    if (cpHasFailed) {
        cpHasFailed = false;
        log("CP has Failed trying to show other Ad");
        if (interstitial && interstitial->CanShowAd()) {
            interstitial->Show();
            ++adCounter;
        } else {
            log("Inter Ad Failed to Show.");
            currrentInterID = 1;
            loadInterestitials();
        }
        return;
    }
    if (!interstitial) {
        log("InterAd is Null or No InterAd availebl at the moment.");
        showCPAd();
        return;
    }
    // Gives a CP its turn after every CrossPromoCount interstitials. With 3, three shows bring
    // adCounter to 3, and the fourth call shows the CP and sets it back to 0. The test for a
    // positive counter keeps a CP from coming first, since 0 % 3 is also 0, and the test for zero
    // prevents a division by zero.
    if (EnableCrossPromo && adCounter > 0 && CrossPromoCount != 0 && adCounter % CrossPromoCount == 0) {
        showCPAd();
        adCounter = 0;
        return;
    }
    if (interstitial->CanShowAd()) {
        interstitial->Show();
        ++adCounter;
        return;
    }
    // An interstitial is held but can no longer be shown. The CP takes its place, and the load
    // below destroys the stale ad and starts again at the high id.
    currrentInterID = 1;
    showCPAd();
    loadInterestitials();
}

// ---- rewarded video -------------------------------------------------------------------------------

void CSUtility::loadRewardedVideoAds() {
    if (rewardedVideoAd) rewardedVideoAd->Destroy();
    rewardedVideoAd.reset();
    // The chosen id is also kept in the hub; a retry overwrites it with the id of its own attempt.
    currentRewardVideoAdID = UnitId(RewardedVideoIdHigh, RewardedVideoIdMed, RewardedVideoIdLow, currentRewardedAdID);
    Ref<CSUtility> self(this);
    ads::RewardedAd::Load(currentRewardVideoAdID, FullScreenRequest(), [self](ads::FullScreenAdPtr ad, std::optional<ads::AdError> error) {
        CSUtility* hub = self.get();
        if (!hub) return;
        if (!ad) {
            LoadFailed(*hub, kRewardedLines, hub->currentRewardedAdID, error ? error->message : "",
                       [hub] { hub->loadRewardedVideoAds(); });
            return;
        }
        hub->log("HandleRewardedVideoAdLoaded event received");
        hub->rewardedVideoAd = ad;
        ad->events.opened = [self] {
            CSUtility* h = self.get();
            if (!h) return;
            h->log("HandleRewardedAdOpening event received");
            // All three full-screen formats stamp the same time, so a rewarded video also holds
            // back the next interstitial.
            h->lastAdShownTime = DateTime::UtcNow();
            h->AdShowingAtTheMoment = true;
        };
        ad->events.closed = [self] {
            CSUtility* h = self.get();
            if (!h) return;
            h->log("HandleRewardedVideoAdClosed event received");
            h->lastAdShownTime = DateTime::UtcNow();
            // Reset before the load, so the replacement is asked for with the high id.
            h->currentRewardedAdID = 1;
            h->loadRewardedVideoAds();
            h->AdShowingAtTheMoment = false;
            // Only a flag is raised on closing; the callback stored by showRewardedVideoAds is not
            // run from this handler.
            h->rewardedVideoAdClosed = true;
        };
        ad->events.impression = [self] {
            if (self) self->log("HandleRewardedVideoAdImpressionRecorded event received");
        };
        ad->events.clicked = [self] {
            if (self) self->log("HandleRewardedVideoAdClicked event received");
        };
        ad->events.failedToShow = [self](const ads::AdError& e) {
            if (self) self->log("HandleRewardedAdFailedToShow event received with message: " + e.message);
        };
        ad->events.paid = [self](const ads::AdValue& v) {
            CSUtility* h = self.get();
            if (!h) return;
            h->log(PaidLine("HandleRewardedAdPaid event received", v));
            h->rewardedVideoAdisCompleted = true;
        };
    });
}

// Shows the loaded rewarded video and keeps the completion callback for later.
// rewardedFailedCallback runs only when an ad is held but cannot be shown; the other refusals just
// log and return.
void CSUtility::showRewardedVideoAds(std::function<void()> rewardedAdCompleted, std::function<void()> rewardedFailedCallback) {
    if (!AdsSDKInitialized) {
        log(kNotInitialized);
        return;
    }
    if (!rewardedVideoAd) {
        log("Rewarded Ad is Null or SDK Not Initialized, Returning.");
        return;
    }
    // The caller is told first, then the load destroys the unusable ad and asks for another. The
    // completion callback has not been stored yet, so one kept from an earlier show stays as it
    // was.
    if (!rewardedVideoAd->CanShowAd()) {
        if (rewardedFailedCallback) rewardedFailedCallback();
        loadRewardedVideoAds();
        return;
    }
    rewardedVideoAdCallbackAction = std::move(rewardedAdCompleted);
    Ref<CSUtility> self(this);
    // Earning the reward raises a flag; it does not call rewardedVideoAdCallbackAction.
    rewardedVideoAd->Show([self](const ads::Reward&) {
        if (self) self->rewardedVideoAdisCompleted = true;
    });
}

// False while a load is under way, because loadRewardedVideoAds empties the pointer first.
bool CSUtility::isRewardedVideoAdAvailable() const { return rewardedVideoAd && rewardedVideoAd->CanShowAd(); }

// ---- rewarded interstitial ------------------------------------------------------------------------

void CSUtility::loadRewardedInterestitial() {
    Ref<CSUtility> self(this);
    ads::RewardedInterstitialAd::Load(
        UnitId(RewardedInterestitialIdHigh, RewardedInterestitialIdMed, RewardedInterestitialIdLow, currentRewardedInterID),
        FullScreenRequest(), [self](ads::FullScreenAdPtr ad, std::optional<ads::AdError> error) {
            CSUtility* hub = self.get();
            if (!hub) return;
            if (!ad) {
                LoadFailed(*hub, kRewardedInterLines, hub->currentRewardedInterID, error ? error->message : "",
                           [hub] { hub->loadRewardedInterestitial(); });
                return;
            }
            hub->rewardedInterstitialAd = ad;
            ad->events.failedToShow = [self](const ads::AdError& e) {
                if (self) self->log("Rewarded interstitial ad has failed to present. " + e.message);
            };
            ad->events.opened = [self] {
                CSUtility* h = self.get();
                if (!h) return;
                h->log("Rewarded interstitial ad has presented.");
                h->lastAdShownTime = DateTime::UtcNow();
                h->AdShowingAtTheMoment = true;
            };
            ad->events.closed = [self] {
                CSUtility* h = self.get();
                if (!h) return;
                h->log("Rewarded interstitial ad has dismissed presentation.");
                // As with the other formats, the counter goes back to 1 before the load reads it.
                h->currentRewardedInterID = 1;
                h->lastAdShownTime = DateTime::UtcNow();
                h->loadRewardedInterestitial();
                h->AdShowingAtTheMoment = false;
                // Closing and completion are separate flags, so that a dismissed ad can be told
                // from one that earned its reward.
                h->rewardedInterAdClosed = true;
            };
            ad->events.paid = [self](const ads::AdValue&) {
                CSUtility* h = self.get();
                if (!h) return;
                h->log("Rewarded interstitial ad has received a paid event.");
                h->rewardedInterAdCompleted = true;
            };
        });
}

// Keeps both outcome callbacks and shows the ad if one is held. Without an ad it reports the
// failure and starts a load, but it does not show that ad when it arrives; the caller has to ask
// again.
void CSUtility::showRewardedIntertitial(std::function<void()> rewardedInterestitalCompleted,
                                        std::function<void()> rewardedInterestitalNotCompleted,
                                        std::function<void()> rewardedInterFailedCallback) {
    if (!AdsSDKInitialized) {
        log(kNotInitialized);
        return;
    }
    // Stored before the switch is checked, so even a call refused as disabled replaces the
    // callbacks of an earlier one.
    rewardedInterCompletedCallBack = std::move(rewardedInterestitalCompleted);
    rewardedInterNotCompletedCallBack = std::move(rewardedInterestitalNotCompleted);
    if (!EnableRewardedInterestitial) {
        log("Rewarded Intertitial is disabled or SDK not Initiailized. Returning.");
        return;
    }
    log("Calling Rewarded Intertitial.");
    if (rewardedInterstitialAd) {
        Ref<CSUtility> self(this);
        // The reward only sets rewardedInterAdCompleted; neither stored callback is run from here.
        rewardedInterstitialAd->Show([self](const ads::Reward&) {
            if (self) self->rewardedInterAdCompleted = true;
        });
        return;
    }
    if (rewardedInterFailedCallback) rewardedInterFailedCallback();
    log("rewardedInterstitialAd is Null");
    // This load is a new request rather than a retry, so it starts at the high id.
    currentRewardedInterID = 1;
    loadRewardedInterestitial();
}

bool CSUtility::isRewardedIntertitialAvailable() const { return rewardedInterstitialAd && rewardedInterstitialAd->CanShowAd(); }

// Offers a rewarded interstitial through the panel when one is held. Otherwise Reward is dropped
// without being run, and a plain interstitial is shown only if NoThanksAd is set.
void CSUtility::ShowRewardedInterStitialHandler(std::function<void()> Reward, std::string_view msg, bool NoThanksAd) {
    if (rewardedInterstitialAd) {
        if (RewardedInterPanel* panel = RewardPanel.get()) {
            panel->Reward = std::move(Reward);
            if (Text* t = panel->RewardMsg.get()) t->SetText(std::string(msg));
            panel->NothankAd = NoThanksAd;
            // The panel is switched on last, so its reward, message and NothankAd are already set
            // when it appears.
            panel->gameObject()->SetActive(true);
        }
        return;
    }
    // Calls Show directly, so neither the time check nor the CP rotation applies, and adCounter
    // does not change.
    if (NoThanksAd && interstitial) interstitial->Show();
}

// Brings back the banners marked as closed for a CP. CPisBeingShown must be false by now: both
// show calls stop at that check, and the marks are cleared all the same, so a second call would
// not try again.
void CSUtility::RestoreBanners() {
    if (CpClosedBannerWasBeingShown) {
        ShowBanner(CurrentSimpleBannerSize, CurrentSimpleBannerPosition, false);
        CpClosedBannerWasBeingShown = false;
    }
    if (CpClosedBigBannerWasBeingShown) {
        showBigBanner(CurrentBigBannerPosition);
        CpClosedBigBannerWasBeingShown = false;
    }
}

}  // namespace quiver
