#pragma once
// The ad network as the game's service hub speaks to it: start-up, banner views and the four
// full-screen formats (interstitial, rewarded, rewarded interstitial, app-open), the request
// configuration and the app-state notifier. Every event and load result is delivered on the main
// thread, at the start of a frame; nothing here blocks.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace ads {

enum class AdFormat { Banner, Interstitial, Rewarded, RewardedInterstitial, AppOpen };
enum class AdPosition { Top, Bottom, TopLeft, TopRight, BottomLeft, BottomRight, Center };
enum class ScreenOrientation { Landscape, Portrait };
enum class AppState { Background, Foreground };

// A banner's size in screen points; fullWidth banners span the screen.
struct AdSize {
    int width = 320, height = 50;
    bool fullWidth = false;
    static AdSize Banner() { return {320, 50, false}; }
    static AdSize SmartBanner() { return {0, 50, true}; }
    static AdSize MediumRectangle() { return {300, 250, false}; }
    // The anchored adaptive size at full width for the orientation.
    static AdSize AnchoredAdaptive(ScreenOrientation o) { return {0, o == ScreenOrientation::Landscape ? 60 : 90, true}; }
    bool operator==(const AdSize&) const = default;
};

struct AdRequest {
    std::vector<std::pair<std::string, std::string>> extras;  // "npa" = "1" asks for non-personalised ads
    std::string Extra(std::string_view key) const {
        for (const auto& [k, v] : extras)
            if (k == key) return v;
        return {};
    }
};

struct AdError {
    std::string message;
};

// What an ad earned, as the network reports it: a currency code and a whole amount in micros.
struct AdValue {
    std::string currencyCode;
    int64_t value = 0;
};

struct Reward {
    std::string type;
    double amount = 0;
};

struct RequestConfiguration {
    bool sameAppKeyEnabled = true;  // off: requests carry no personalisation key
};

// Start-up report; one entry per adapter (the house network has one).
struct InitializationStatus {
    std::vector<std::pair<std::string, std::string>> adapters;  // name, state
};

class MobileAds {
public:
    static void Initialize(std::function<void(const InitializationStatus&)> done);
    static bool Initialized();
    static void SetRequestConfiguration(RequestConfiguration configuration);
    static RequestConfiguration GetRequestConfiguration();
    // The network's own test unit id for a format.
    static std::string TestUnitId(AdFormat format);
    // The format of a unit id the network serves; nothing for an id it does not know, or when no
    // network is running.
    static std::optional<AdFormat> UnitFormat(std::string_view unitId);
};

// Events of a full-screen ad; each may be left empty.
struct FullScreenEvents {
    std::function<void()> opened, closed, impression, clicked;
    std::function<void(const AdError&)> failedToShow;
    std::function<void(const AdValue&)> paid;
};

// One loaded full-screen ad. Show() takes the screen until the player closes it.
class FullScreenAd {
public:
    virtual ~FullScreenAd() = default;
    virtual AdFormat format() const = 0;
    virtual const std::string& unitId() const = 0;
    virtual bool CanShowAd() const = 0;  // loaded, not yet shown, not expired
    // Rewarded formats call onReward once the ad was watched to its end.
    virtual void Show(std::function<void(const Reward&)> onReward = {}) = 0;
    virtual void Destroy() = 0;
    FullScreenEvents events;
};
using FullScreenAdPtr = std::shared_ptr<FullScreenAd>;
using LoadCallback = std::function<void(FullScreenAdPtr ad, std::optional<AdError> error)>;

class InterstitialAd {
public:
    static void Load(std::string_view unitId, const AdRequest& request, LoadCallback done);
};
class RewardedAd {
public:
    static void Load(std::string_view unitId, const AdRequest& request, LoadCallback done);
};
class RewardedInterstitialAd {
public:
    static void Load(std::string_view unitId, const AdRequest& request, LoadCallback done);
};
class AppOpenAd {
public:
    static void Load(std::string_view unitId, ScreenOrientation orientation, const AdRequest& request, LoadCallback done);
};

// A banner on top of the game's UI at its anchor. A new view is hidden until it has loaded.
class BannerView {
public:
    virtual ~BannerView() = default;
    static std::shared_ptr<BannerView> Create(std::string_view unitId, AdSize size, AdPosition position);
    virtual void LoadAd(const AdRequest& request) = 0;
    virtual void Show() = 0;
    virtual void Hide() = 0;
    virtual void Destroy() = 0;
    virtual bool visible() const = 0;
    struct Events {
        std::function<void()> loaded, impression, clicked, opened, closed;
        std::function<void(const AdError&)> loadFailed;
        std::function<void(const AdValue&)> paid;
    } events;
};
using BannerViewPtr = std::shared_ptr<BannerView>;

// Background and foreground changes of the app (on a desktop: the window minimised or hidden, and
// shown again).
class AppStateEventNotifier {
public:
    static void Subscribe(std::function<void(AppState)> listener);
    static void UnsubscribeAll();
};

}  // namespace ads
