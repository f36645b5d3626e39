/*
 * Carries the hub from its creation to applied remote settings, and hands finished ads back to the
 * game. Awake starts a chain of asynchronous steps: dependency check, defaults, fetch, activation
 * and FetchComplete, which copies the values into the hub's fields. analyticsReady_ turns true
 * once the defaults are set; until then events are dropped and the getters that take a default
 * return it. Update turns the flags left by closed ads into callbacks on the frame step.
 */
#include "services/cs_utility.h"

#include <string>

namespace quiver {

using namespace engine;

namespace {
// 12 * 3600 is 43200 seconds.
constexpr double kFetchCacheSeconds = 12 * 3600;
const char* TrueFalse(bool b) { return b ? "True" : "False"; }
}  // namespace

// Both timestamps begin at the hub's creation, so the gap between ads is measured from there until
// an ad is shown or remote values arrive. Comparing with Instance() keeps a second hub from
// starting the services again.
void CSUtility::Awake() {
    lastAdShownTime = DateTime::UtcNow();
    loadTime = lastAdShownTime;
    // The first hub registers itself and outlives scene loads; it starts its services as soon as it
    // exists, so their first answers arrive in the first frame.
    if (Instance() == this && startsServices()) StartServices();
}

// ---- start-up ---------------------------------------------------------------------------------

void CSUtility::StartServices() {
    log("Start Method Called.");
    Screen::SetKeepAwake(true);
    Ref<CSUtility> self(this);
    analytics::Service::CheckAndFixDependenciesAsync([self](analytics::DependencyStatus status) {
        if (CSUtility* hub = self.get()) hub->OnDependencies(status);
    });
    // Starts without waiting for the dependency check, so the start scene's wait runs alongside
    // the chain. The id is kept so that the wait can be recognised as running.
    waitRoutine_ = StartRoutine(MaxWaitToSwitchScenes());
}

// When dependencies are lacking, analyticsReady_ stays false and the built-in settings remain, but
// the open-ad step is still taken so that start-up goes on.
void CSUtility::OnDependencies(analytics::DependencyStatus status) {
    if (status != analytics::DependencyStatus::Available) {
        Debug::LogError("Could not resolve all analytics dependencies: " + std::string(analytics::StatusName(status)));
        showOpeanAdOnStartup();
        return;
    }
    // The defaults are the fields' present values, so what the start scene set is what gets
    // registered. The keys must match those read in FetchComplete; a new setting needs an entry in
    // both places.
    defaults_ = {
        {"SDKEnableLogs", EnableLogs},
        {"SDKTestMode", EnableTestMode},
        {"SDKUseTrippleIDs", UseTrippleIDs},
        {"SDKDoubleBannerAds", DoubleBannerAds},
        {"SDKEnableOpenAds", EnableOpenAds},
        {"SDKMultipleOpenAds", ShowMultipleOpenAds},
        {"SDKEnableCrossPromo", EnableCrossPromo},
        {"SDKEnableCrossPromoIcon", EnableCrossPromoIcon},
        {"SDKCrossPromoCount", static_cast<int64_t>(CrossPromoCount)},
        {"SDKEnableQualityControl", EnableQualityControl},
        {"SDK_CP_Data", SDK_CP_Data},
        {"SDK_adTimerInter", static_cast<int64_t>(adTimerInter)},
    };
    // Runs before the defaults are handed over, so the game can add or change entries.
    // FetchComplete does not copy added keys into fields; the game reads them through the getters.
    if (customDefaults_) customDefaults_(defaults_);
    Ref<CSUtility> self(this);
    analytics::RemoteConfig::SetDefaultsAsync(defaults_, [self] {
        CSUtility* hub = self.get();
        if (!hub) return;
        // Set before the fetch, so the getters already answer from the defaults while it runs or
        // when the fetch switch is off.
        hub->analyticsReady_ = true;
        hub->log("Analytics Service is Ready.");
        if (!hub->FetchRemoteValues) return;
        analytics::RemoteConfig::FetchAsync(kFetchCacheSeconds, [self](analytics::FetchOutcome outcome) {
            if (!self) return;
            analytics::RemoteConfig::ActivateAsync([self, outcome](bool activated) {
                // Values are applied only after activation has succeeded; the fetch outcome is
                // carried along for FetchComplete to judge.
                if (CSUtility* h = self.get(); h && activated) h->FetchComplete(outcome);
            });
        });
    });
}

// A failed fetch leaves the settings untouched and still takes the open-ad step. After a success,
// lastAdShownTime is moved back by the new gap: with 30 seconds, a hub created at 12:00:00 counts
// as having shown an ad at 11:59:30.
void CSUtility::FetchComplete(const analytics::FetchOutcome& outcome) {
    if (outcome.status != analytics::FetchStatus::Success) {
        showOpeanAdOnStartup();
        logSimpleEvent("SDK_FetchTaskIsCanceledOrFaulted");
        return;
    }
    using analytics::RemoteConfig;
    EnableLogs = RemoteConfig::GetValue("SDKEnableLogs").BooleanValue();
    EnableTestMode = RemoteConfig::GetValue("SDKTestMode").BooleanValue();
    UseTrippleIDs = RemoteConfig::GetValue("SDKUseTrippleIDs").BooleanValue();
    DoubleBannerAds = RemoteConfig::GetValue("SDKDoubleBannerAds").BooleanValue();
    EnableOpenAds = RemoteConfig::GetValue("SDKEnableOpenAds").BooleanValue();
    ShowMultipleOpenAds = RemoteConfig::GetValue("SDKMultipleOpenAds").BooleanValue();
    EnableCrossPromo = RemoteConfig::GetValue("SDKEnableCrossPromo").BooleanValue();
    EnableCrossPromoIcon = RemoteConfig::GetValue("SDKEnableCrossPromoIcon").BooleanValue();
    // Long values keep their low 32 bits.
    CrossPromoCount = static_cast<int32_t>(RemoteConfig::GetValue("SDKCrossPromoCount").LongValue());
    EnableQualityControl = RemoteConfig::GetValue("SDKEnableQualityControl").BooleanValue();
    SDK_CP_Data = RemoteConfig::GetValue("SDK_CP_Data").StringValue();
    // A long of 4294967326, which is 2^32 + 30, would arrive here as 30.
    adTimerInter = static_cast<int32_t>(RemoteConfig::GetValue("SDK_adTimerInter").LongValue());
    log(std::string("Remote Values Applied: Logs: ") + TrueFalse(EnableLogs) + ", TestMode: " + TrueFalse(EnableTestMode) +
        ", TrippleIDs: " + TrueFalse(UseTrippleIDs) + ", DoubleBanners: " + TrueFalse(DoubleBannerAds) +
        ", CrossPromo: " + TrueFalse(EnableCrossPromo) + ", CrossPromoCount: " + std::to_string(CrossPromoCount) +
        ", MultipleOpenAds: " + TrueFalse(ShowMultipleOpenAds) + ", QualityControl: " + TrueFalse(EnableQualityControl) +
        ", OpenAds: " + TrueFalse(EnableOpenAds) + ", IconPromo: " + TrueFalse(EnableCrossPromoIcon) +
        ", InterTimer: " + std::to_string(adTimerInter) + "S");
    // The first interstitial is not held back by the gap.
    lastAdShownTime = lastAdShownTime - TimeSpan::FromSeconds(adTimerInter);
    // Comes last, so that the open-ad step sees the remote switches and not the built-in ones.
    showOpeanAdOnStartup();
}

// ---- log and analytics --------------------------------------------------------------------------

void CSUtility::log(std::string_view msg) {
    // With logs off, the first message is replaced by a single notice and later ones are silent.
    // Remote values can change EnableLogs, so output may start or stop during a run.
    if (EnableLogs) {
        Debug::Log("CustomUtilitiesSettings: " + std::string(msg));
    } else if (logOnce_) {
        logOnce_ = false;
        Debug::Log("CustomUtilitiesSettings: All Logs are Disabled");
    }
}

void CSUtility::logSimpleEvent(std::string_view eventName) {
    // Events sent too early are dropped, not queued for later.
    if (!analyticsReady_) {
        log("Analytics is not Ready. Event dropped: " + std::string(eventName));
        return;
    }
    analytics::Analytics::LogEvent(eventName);
    log("Event Logged: " + std::string(eventName));
}

void CSUtility::logParameterizedEvent(std::string_view eventName, std::string_view parameterName,
                                      std::string_view parameterValue) {
    if (!analyticsReady_) {
        log("Analytics is not Ready. Event dropped: " + std::string(eventName));
        return;
    }
    // An empty name or value does not lose the event; it is sent without the parameter.
    if (parameterName.empty() || parameterValue.empty()) {
        analytics::Analytics::LogEvent(eventName);
        return;
    }
    analytics::Analytics::LogEvent(eventName, parameterName, parameterValue);
    log(std::string(eventName) + " " + std::string(parameterName) + " " + std::string(parameterValue));
}

// Unlike the getters below, this has no readiness test and no default, so call it only once
// analyticsReady() is true.
analytics::ConfigValue CSUtility::getRemoteValue(std::string_view key) {
    analytics::ConfigValue v = analytics::RemoteConfig::GetValue(key);
    log("Getting Remote Value for Key: " + std::string(key) + " Value:" + v.StringValue());
    return v;
}

int64_t CSUtility::getRemoteLong(std::string_view key, int64_t DefaultValue) {
    // DefaultValue counts only until the defaults are registered. After that RemoteConfig alone
    // decides, even for a key it does not know, so such a key belongs in setCustomRemoteValues.
    if (!analyticsReady_) return DefaultValue;
    const int64_t v = analytics::RemoteConfig::GetValue(key).LongValue();
    log("Getting Remote Value for Key: " + std::string(key) + " Value:" + std::to_string(v));
    return v;
}

bool CSUtility::getRemoteValuebool(std::string_view key, bool DefaultValue) {
    if (!analyticsReady_) return DefaultValue;
    const bool v = analytics::RemoteConfig::GetValue(key).BooleanValue();
    log("Getting Remote Value for Key: " + std::string(key) + " Value:" + TrueFalse(v));
    return v;
}

double CSUtility::getValueDouble(std::string_view key, double DefaultValue) {
    if (!analyticsReady_) return DefaultValue;
    const double v = analytics::RemoteConfig::GetValue(key).DoubleValue();
    log("Getting Remote Value for Key: " + std::string(key) + " Value:" + analytics::ConfigValue(DefaultValue).StringValue());
    return v;
}

std::string CSUtility::getValueString(std::string_view key, std::string_view DefaultValue) {
    if (!analyticsReady_) return std::string(DefaultValue);
    std::string v = analytics::RemoteConfig::GetValue(key).StringValue();
    log("Getting Remote Value for Key: " + std::string(key) + " Value:" + std::string(DefaultValue));
    return v;
}

// ---- the per-frame step -------------------------------------------------------------------------

void CSUtility::Update() {
    // The closed flags are one-shot signals: each is cleared before its callback runs, so an ad
    // started from inside the callback can raise it again without being wiped out afterwards.
    if (rewardedVideoAdClosed) {
        if (rewardedVideoAdCallbackAction && rewardedVideoAdisCompleted) {
            rewardedVideoAdisCompleted = false;
            rewardedVideoAdClosed = false;
            // Calls a copy, so the callback may assign a new action to the field without
            // destroying the function that is running.
            auto callback = rewardedVideoAdCallbackAction;
            callback();
        } else {
            rewardedVideoAdClosed = false;
            log("Rewarded Video Ad is not completed or callback is Null.");
        }
    }
    if (rewardedInterAdClosed) {
        rewardedInterAdClosed = false;
        if (rewardedInterAdCompleted) {
            if (rewardedInterCompletedCallBack) {
                // Moved out and then emptied, because a moved-from std::function has an
                // unspecified state. Doing this before the call lets the callback register a new
                // one that is not erased, and makes each registration run at most once.
                auto callback = std::move(rewardedInterCompletedCallBack);
                rewardedInterCompletedCallBack = {};
                rewardedInterAdCompleted = false;
                callback();
            } else {
                log("Rewarded Inter Ad is not completed or callback is Null.");
            }
        } else if (rewardedInterNotCompletedCallBack) {
            auto callback = std::move(rewardedInterNotCompletedCallBack);
            rewardedInterNotCompletedCallBack = {};
            callback();
        } else {
            log("Rewarded Inter Ad is not completed or callback is Null.");
        }
    }
    // The backdrop is removed here, on the frame step, and not at the moment of dismissal.
    if (OpenAdDismissed) {
        OpenAdDismissed = false;
        if (GameObject* bg = OpenAdBG.get()) bg->SetActive(false);
    }
}

}  // namespace quiver
