#pragma once
// The house ad network behind platform/ads.h: the game's own ads, drawn by the engine. Units come
// from content/ads.json (fill rate, load latency, show failures, expiry, creative, duration,
// reward, paid amount), so any unit can be made to fail, load slowly or fill. Answers arrive on the
// main thread at the start of a frame after the unit's latency in real time. Draws come from one
// random stream seeded at start, so a run with the same seed meets the same ads.
//
// On screen: one persistent canvas "HouseAds" above everything. A full-screen ad is
// "HouseAds/FullScreen" with its creative, a countdown ("HouseAds/FullScreen/Countdown") and the
// close control "HouseAds/FullScreen/Close"; banners are "HouseAds/Banner1", "HouseAds/Banner2" ...
#include <memory>
#include <random>
#include <vector>

#include "platform/ads.h"
#include "platform/engine.h"
#include "runtime/ads/house_units.h"
#include "runtime/core/engine.h"

namespace ads {

class HouseFullScreenAd;
class HouseBanner;

class HouseNetwork final : public engine::EngineSystem {
public:
    HouseNetwork(engine::Engine& engine, HouseContent content, unsigned seed);
    ~HouseNetwork() override;
    HouseNetwork(const HouseNetwork&) = delete;
    HouseNetwork& operator=(const HouseNetwork&) = delete;
    static HouseNetwork* Current();

    void PollInput(engine::InputState&) override;

    // What was asked of the network, for tests.
    struct LoadRecord {
        AdFormat format;
        std::string unitId;
        AdRequest request;
    };
    const std::vector<LoadRecord>& loads() const { return loads_; }
    int LoadCount(AdFormat format) const;
    // The full-screen ad on screen, or null.
    HouseFullScreenAd* showing() const { return showing_.get(); }
    // Closes the full-screen ad as the player's press on its close control would.
    bool CloseShowing();
    HouseContent& content() { return content_; }

    // The platform calls.
    void Initialize(std::function<void(const InitializationStatus&)> done);
    bool initialized() const { return initialized_; }
    RequestConfiguration requestConfiguration;
    void Load(AdFormat format, std::string_view unitId, const AdRequest& request, LoadCallback done);
    BannerViewPtr CreateBanner(std::string_view unitId, AdSize size, AdPosition position);
    void Subscribe(std::function<void(AppState)> listener) { appStateListeners_.push_back(std::move(listener)); }
    void UnsubscribeAll() { appStateListeners_.clear(); }

    // Used by the ads it hands out.
    void Present(const std::shared_ptr<HouseFullScreenAd>& ad, std::function<void(const Reward&)> onReward);
    void LoadBanner(const std::shared_ptr<HouseBanner>& banner);
    void Later(double seconds, std::function<void()> run);
    engine::GameObject* Overlay();
    double Draw();  // 0..1

private:
    void UpdateShowing();

    engine::Engine& engine_;
    HouseContent content_;
    std::mt19937 random_;
    bool initialized_ = false;
    std::vector<LoadRecord> loads_;
    struct Due {
        double at;
        std::function<void()> run;
    };
    std::vector<Due> due_;
    std::vector<std::function<void(AppState)>> appStateListeners_;
    bool wasPaused_ = false;
    engine::Ref<engine::GameObject> overlay_;
    std::shared_ptr<HouseFullScreenAd> showing_;
    std::function<void(const Reward&)> onReward_;
    double shownAt_ = 0;
    int bannerCount_ = 0;
};

class HouseFullScreenAd final : public FullScreenAd, public std::enable_shared_from_this<HouseFullScreenAd> {
public:
    HouseFullScreenAd(HouseUnit unit, int64_t loadedUtcTicks) : unit_(std::move(unit)), loadedAt_(loadedUtcTicks) {}
    AdFormat format() const override { return unit_.format; }
    const std::string& unitId() const override { return unit_.id; }
    bool CanShowAd() const override;
    void Show(std::function<void(const Reward&)> onReward) override;
    void Destroy() override { destroyed_ = true; }

    const HouseUnit& unit() const { return unit_; }
    bool shown = false;
    bool watched = false;  // ran to its end while on screen

private:
    HouseUnit unit_;
    int64_t loadedAt_;
    bool destroyed_ = false;
};

}  // namespace ads
