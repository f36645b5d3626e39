/*
 * Answers ad requests from inside the game loop. A load looks up its unit, draws once against the
 * fill rate and queues its answer with Later; PollInput runs the queued answers as they fall due
 * and then moves on the ad on screen. Banners and full-screen ads reach the network through
 * HouseNetwork::Current(), and so do the static platform calls at the end. A full-screen ad
 * occupies showing_ from Present until CloseShowing, which keeps a second one out. Both kinds are
 * drawn under the same overlay canvas.
 */
#include "runtime/ads/house_network.h"

#include <algorithm>
#include <cmath>

#include "runtime/ads/house_creatives.h"
#include "runtime/core/log.h"

namespace ads {

using namespace engine;

namespace {
// The last network constructed is the one found here.
HouseNetwork* gCurrent = nullptr;
constexpr float kPointsToCanvas = 2;  // ad sizes are in points; the canvas is 1920 x 1080 units

const char* FormatName(AdFormat f) {
    switch (f) {
        case AdFormat::Banner: return "banner";
        case AdFormat::Interstitial: return "interstitial";
        case AdFormat::Rewarded: return "rewarded";
        case AdFormat::RewardedInterstitial: return "rewardedInterstitial";
        case AdFormat::AppOpen: return "appOpen";
    }
    return "?";
}
}  // namespace

// ---- banners ------------------------------------------------------------------------------------

class HouseBanner final : public BannerView, public std::enable_shared_from_this<HouseBanner> {
public:
    // Has to be owned by a shared_ptr, as CreateBanner arranges, because LoadAd calls
    // shared_from_this. The number only names the view's object.
    HouseBanner(std::string unitId, AdSize size, AdPosition position, int number)
        : unitId_(std::move(unitId)), size_(size), position_(position), number_(number) {}
    // Dropping the last pointer to a banner also takes it off the screen.
    ~HouseBanner() override { RemoveView(); }

    void LoadAd(const AdRequest&) override {
        if (destroyed_) return;
        if (HouseNetwork* n = HouseNetwork::Current()) n->LoadBanner(shared_from_this());
    }
    // Before the load has answered this only records the wish, which Apply carries out once Loaded
    // runs. The wish starts as true, so a banner appears on loading without a call to Show.
    void Show() override {
        wantVisible_ = true;
        Apply();
    }
    void Hide() override {
        wantVisible_ = false;
        Apply();
    }
    // Final: destroyed_ is not cleared again, so later loads, shows and late answers are ignored.
    void Destroy() override {
        destroyed_ = true;
        RemoveView();
    }
    bool visible() const override { return view_ && view_->activeSelf(); }

    void Loaded(const HouseUnit& unit) {
        if (destroyed_) return;
        unit_ = unit;
        loaded_ = true;
        Apply();
    }
    const std::string& unitId() const { return unitId_; }
    AdSize size() const { return size_; }
    bool destroyed() const { return destroyed_; }

private:
    // Brings the view in line with the flags, so Show, Hide and Loaded may come in any order. The
    // view is built on the first call after a load, even when it is then switched off at once.
    void Apply() {
        if (destroyed_ || !loaded_) return;
        if (!view_) Build();
        if (view_) view_->SetActive(wantVisible_);
    }
    void Build() {
        HouseNetwork* n = HouseNetwork::Current();
        GameObject* overlay = n ? n->Overlay() : nullptr;
        // view_ stays empty here, so the next Apply tries to build again.
        if (!overlay) return;
        GameObject* g = GameObject::Create("Banner" + std::to_string(number_), overlay);
        auto* rt = g->AddComponent<RectTransform>();
        Vector2 anchor{0.5f, 0.5f};
        switch (position_) {
            case AdPosition::Top: anchor = {0.5f, 1}; break;
            case AdPosition::Bottom: anchor = {0.5f, 0}; break;
            case AdPosition::TopLeft: anchor = {0, 1}; break;
            case AdPosition::TopRight: anchor = {1, 1}; break;
            case AdPosition::BottomLeft: anchor = {0, 0}; break;
            case AdPosition::BottomRight: anchor = {1, 0}; break;
            case AdPosition::Center: break;
        }
        // Anchor and pivot are the same point, which keeps the banner inside the screen whatever
        // its size: with {0.5, 0} its bottom centre sits on the bottom centre of the overlay.
        rt->anchorMin = rt->anchorMax = rt->pivot = anchor;
        // A banner of 320 x 50 points becomes 640 x 100 canvas units.
        rt->sizeDelta = {size_.width * kPointsToCanvas, size_.height * kPointsToCanvas};
        // With the anchors at both sides, sizeDelta.x is what is added to the distance between
        // them, so 0 means exactly the overlay's width. The height and the vertical anchor stay as
        // set above.
        if (size_.fullWidth) {
            rt->anchorMin.x = 0;
            rt->anchorMax.x = 1;
            rt->sizeDelta.x = 0;
        }
        // The height is in points here: 250 counts as big, 100 does not.
        BuildBannerCreative(g, unit_.creative, size_.height >= 200);
        view_ = g;
        // A full-screen ad covers every banner, also one that loads while it shows.
        if (GameObject* full = overlay->FindChild("FullScreen")) full->SetAsLastSibling();
    }
    // Runs from Destroy and again from the destructor; emptying view_ makes the second call
    // harmless.
    void RemoveView() {
        if (GameObject* g = view_.get()) Object::Destroy(g);
        view_ = {};
    }

    std::string unitId_;
    AdSize size_;
    AdPosition position_;
    int number_;
    HouseUnit unit_;
    bool loaded_ = false, destroyed_ = false, wantVisible_ = true;
    Ref<GameObject> view_;
};

// ---- full-screen ads ----------------------------------------------------------------------------

bool HouseFullScreenAd::CanShowAd() const {
    // An ad can be shown once. Its age is taken from the UTC clock and has to be below the limit:
    // with 3600 seconds, an ad loaded exactly an hour ago is refused.
    if (destroyed_ || shown) return false;
    const double age = (DateTime::UtcNow() - DateTime{loadedAt_, DateTimeKind::Utc}).TotalSeconds();
    return age < unit_.expirySeconds;
}

// Passes a shared pointer so that the network can keep the ad alive on screen after the caller has
// let go of it.
void HouseFullScreenAd::Show(std::function<void(const Reward&)> onReward) {
    if (HouseNetwork* n = HouseNetwork::Current()) n->Present(shared_from_this(), std::move(onReward));
}

// ---- the network --------------------------------------------------------------------------------

HouseNetwork::HouseNetwork(engine::Engine& engine, HouseContent content, unsigned seed)
    : engine_(engine), content_(std::move(content)), random_(seed) {
    engine_.AddSystem(this);
    // Taken now so that the first PollInput reports a change of state, not the state the engine
    // started in.
    wasPaused_ = engine_.paused();
    gCurrent = this;
}

HouseNetwork::~HouseNetwork() {
    engine_.RemoveSystem(this);
    // A newer network may have taken the place already and must keep it.
    if (gCurrent == this) gCurrent = nullptr;
}

HouseNetwork* HouseNetwork::Current() { return gCurrent; }

// Every call moves the random stream on, so adding, dropping or reordering draws changes what a
// given seed produces afterwards.
double HouseNetwork::Draw() { return std::uniform_real_distribution<double>(0, 1)(random_); }

// Never calls run itself, not even for 0 seconds; it waits for a round of PollInput. Callers can
// therefore finish their own work before the answer arrives.
void HouseNetwork::Later(double seconds, std::function<void()> run) {
    due_.push_back({Time::realtimeSinceStartup() + seconds, std::move(run)});
}

void HouseNetwork::PollInput(InputState&) {
    // The app-state notifier: minimised or hidden is the background.
    if (engine_.paused() != wasPaused_) {
        wasPaused_ = engine_.paused();
        const AppState state = wasPaused_ ? AppState::Background : AppState::Foreground;
        // A copy, because a listener may subscribe or unsubscribe while it is being called, which
        // would change the list under the loop.
        const auto listeners = appStateListeners_;
        for (const auto& l : listeners) l(state);
    }
    // An answer may lead to another request that is due at once: bounded rounds in the same frame.
    for (int round = 0; round < 8 && !due_.empty(); ++round) {
        // Read anew each round, so an answer queued with no delay by the previous round is already
        // due. After eight rounds the rest waits for the next frame.
        const double now = Time::realtimeSinceStartup();
        std::vector<Due> ready;
        // Due entries leave the list before any of them runs, since an answer may call Later and
        // so reallocate due_.
        for (auto it = due_.begin(); it != due_.end();) {
            if (it->at <= now) {
                ready.push_back(std::move(*it));
                it = due_.erase(it);
            } else {
                ++it;
            }
        }
        if (ready.empty()) break;
        // After a slow frame several answers can be due together. One due at 1.25 runs before one
        // due at 1.30, and equal times keep the order of the requests.
        std::stable_sort(ready.begin(), ready.end(), [](const Due& a, const Due& b) { return a.at < b.at; });
        for (auto& d : ready) d.run();
    }
    // Comes after the answers, so an ad shown or closed by one of them is already accounted for.
    UpdateShowing();
}

// Counts requests, including those that failed.
int HouseNetwork::LoadCount(AdFormat format) const {
    return static_cast<int>(std::count_if(loads_.begin(), loads_.end(), [&](const LoadRecord& r) { return r.format == format; }));
}

void HouseNetwork::Initialize(std::function<void(const InitializationStatus&)> done) {
    Later(0.1, [this, done = std::move(done)] {
        // Set before the callback, which may ask whether the network is initialized.
        initialized_ = true;
        InitializationStatus status;
        status.adapters.push_back({"HouseAds", "Ready"});
        if (done) done(status);
    });
}

void HouseNetwork::Load(AdFormat format, std::string_view unitId, const AdRequest& request, LoadCallback done) {
    // Recorded before the lookup, so requests for unknown units show up in loads() as well.
    loads_.push_back({format, std::string(unitId), request});
    Log::Write(LogLevel::Debug, std::string("house ads: loading ") + FormatName(format) + " unit \"" + std::string(unitId) + "\"");
    const HouseUnit* unit = content_.Find(std::string(unitId));
    // The unit has to match the format asked for: a banner's id passed to a rewarded load fails
    // with its own message. No draw is made on this path.
    if (!unit || unit->format != format) {
        const std::string message = unit ? "Ad unit \"" + std::string(unitId) + "\" is not a " + FormatName(format) + " unit."
                                         : "Unknown ad unit \"" + std::string(unitId) + "\".";
        Later(0.05, [done = std::move(done), message] { done(nullptr, AdError{message}); });
        return;
    }
    // Drawn when asked, not when answered, so the outcome depends on the order of requests and not
    // on latencies. Draw stays below 1, so a rate of 1 always fills and a rate of 0 never does.
    const bool fills = Draw() < unit->fillRate;
    // The unit is copied because the pointer leads into content_, which can be changed through
    // content() before the answer is due.
    Later(unit->loadLatency, [done = std::move(done), u = *unit, fills] {
        if (!fills) {
            done(nullptr, AdError{"No fill."});
            return;
        }
        // The loading time is that of the answer, so the latency does not eat into the expiry
        // time.
        done(std::make_shared<HouseFullScreenAd>(u, DateTime::UtcNow().ticks), std::nullopt);
    });
}

BannerViewPtr HouseNetwork::CreateBanner(std::string_view unitId, AdSize size, AdPosition position) {
    // Counted up first, so the first banner is "Banner1".
    return std::make_shared<HouseBanner>(std::string(unitId), size, position, ++bannerCount_);
}

void HouseNetwork::LoadBanner(const std::shared_ptr<HouseBanner>& banner) {
    loads_.push_back({AdFormat::Banner, banner->unitId(), {}});
    const HouseUnit* unit = content_.Find(banner->unitId());
    // The queued answer must not keep the banner alive. One that was dropped or destroyed in the
    // meantime gets no events.
    std::weak_ptr<HouseBanner> weak = banner;
    if (!unit || unit->format != AdFormat::Banner) {
        const std::string message = "Unknown banner unit \"" + banner->unitId() + "\".";
        Later(0.05, [weak, message] {
            if (auto b = weak.lock(); b && !b->destroyed() && b->events.loadFailed) b->events.loadFailed(AdError{message});
        });
        return;
    }
    const bool fills = Draw() < unit->fillRate;
    Later(unit->loadLatency, [weak, u = *unit, fills] {
        auto b = weak.lock();
        if (!b || b->destroyed()) return;
        if (!fills) {
            if (b->events.loadFailed) b->events.loadFailed(AdError{"No fill."});
            return;
        }
        // The view is set up before the events, so a handler for loaded can already show, hide or
        // query it.
        b->Loaded(u);
        if (b->events.loaded) b->events.loaded();
        if (b->events.impression) b->events.impression();
        if (u.paid.value > 0 && b->events.paid) b->events.paid(u.paid);
    });
}

// Built on first use, then shared by all ads and kept across scene changes.
GameObject* HouseNetwork::Overlay() {
    if (GameObject* g = overlay_.get()) return g;
    GameObject* g = GameObject::Create("HouseAds");
    auto* canvas = g->AddComponent<Canvas>();
    canvas->sortingOrder = 30000;  // over every scene's UI
    canvas->scaleMode = Canvas::ScaleMode::Expand;  // scaled as the game's own UI, which leaves room for the banners
    g->AddComponent<RectTransform>()->Stretch();
    Object::DontDestroyOnLoad(g);
    overlay_ = g;
    return g;
}

void HouseNetwork::Present(const std::shared_ptr<HouseFullScreenAd>& ad, std::function<void(const Reward&)> onReward) {
    std::string failure;
    // The first reason that applies is reported. The draw comes last, so a show refused for
    // another reason leaves the random stream where it was.
    if (showing_) failure = "Another ad is already on screen.";
    else if (ad->shown) failure = "The ad has already been shown.";
    else if (!ad->CanShowAd()) failure = "The ad has expired.";
    else if (Draw() < ad->unit().showFailureRate) failure = "The house ad could not be shown.";
    if (!failure.empty()) {
        std::weak_ptr<HouseFullScreenAd> weak = ad;
        // Reported through the queue, so failedToShow does not fire while the caller is still
        // inside Show.
        Later(0, [weak, failure] {
            if (auto a = weak.lock(); a && a->events.failedToShow) a->events.failedToShow(AdError{failure});
        });
        return;
    }
    // All of this has to be set before the screen is built and the events fire: UpdateShowing
    // needs showing_ and shownAt_, and a handler that calls Show again has to be refused.
    ad->shown = true;
    showing_ = ad;
    onReward_ = std::move(onReward);
    shownAt_ = Time::realtimeSinceStartup();
    BuildFullScreen(Overlay(), ad->unit().creative, ad->format(), [this] { CloseShowing(); },
                    [this] {
                        // Looks at showing_ again at the time of the press, as the ad may have
                        // been closed by then.
                        if (showing_ && showing_->events.clicked) showing_->events.clicked();
                    });
    // Puts the right number on the countdown at once instead of a frame later.
    UpdateShowing();
    // The events go through ad and not showing_, because a handler may close the ad and empty
    // showing_ before the next event.
    if (ad->events.opened) ad->events.opened();
    if (ad->events.impression) ad->events.impression();
    if (ad->unit().paid.value > 0 && ad->events.paid) ad->events.paid(ad->unit().paid);
}

void HouseNetwork::UpdateShowing() {
    if (!showing_) return;
    const double left = showing_->unit().duration - (Time::realtimeSinceStartup() - shownAt_);
    if (left <= 0) showing_->watched = true;
    if (GameObject* g = overlay_.get()) {
        if (GameObject* c = g->FindChild("FullScreen/Countdown")) {
            Text* t = c->GetComponent<Text>();
            const bool rewarded = showing_->format() == AdFormat::Rewarded || showing_->format() == AdFormat::RewardedInterstitial;
            const std::string text = left <= 0 ? (rewarded ? "Reward earned" : "")
                                               : (rewarded ? "Reward in " : "") + std::to_string(static_cast<int>(std::ceil(left)));
            // The text is touched only when it changes, about once a second, not every frame.
            if (t && t->text != text) t->SetText(text);
        }
    }
}

bool HouseNetwork::CloseShowing() {
    if (!showing_) return false;
    // The time may have run out since the last frame; without this, a press at that moment would
    // lose the reward.
    UpdateShowing();
    // The state is emptied before any callback runs, so a handler for the reward or the close can
    // show the next ad without being told that one is still on screen.
    std::shared_ptr<HouseFullScreenAd> ad = std::move(showing_);
    showing_.reset();
    auto onReward = std::move(onReward_);
    onReward_ = {};
    if (GameObject* g = overlay_.get())
        if (GameObject* f = g->FindChild("FullScreen")) Object::Destroy(f);
    const bool rewarded = ad->format() == AdFormat::Rewarded || ad->format() == AdFormat::RewardedInterstitial;
    // The reward comes before closed. Leaving a 5 second rewarded ad after 3 seconds gives no
    // reward, but closed still fires.
    if (rewarded && ad->watched && onReward) onReward(ad->unit().reward);
    if (ad->events.closed) ad->events.closed();
    return true;
}

// ---- the platform calls -------------------------------------------------------------------------

namespace {
// For calls that ask for something to be done. The warning is logged once per process; plain
// queries use Current() and stay quiet.
HouseNetwork* Network() {
    HouseNetwork* n = HouseNetwork::Current();
    static bool warned = false;
    if (!n && !warned) {
        warned = true;
        Log::Write(LogLevel::Warning, "ads: no ad network is running; ad calls are dropped");
    }
    return n;
}

// Without a network the request is dropped and done is not called.
void LoadFullScreen(AdFormat f, std::string_view unitId, const AdRequest& request, LoadCallback done) {
    if (HouseNetwork* n = Network()) n->Load(f, unitId, request, std::move(done));
}
}  // namespace

void MobileAds::Initialize(std::function<void(const InitializationStatus&)> done) {
    if (HouseNetwork* n = Network()) n->Initialize(std::move(done));
}
bool MobileAds::Initialized() {
    HouseNetwork* n = HouseNetwork::Current();
    return n && n->initialized();
}
void MobileAds::SetRequestConfiguration(RequestConfiguration configuration) {
    if (HouseNetwork* n = Network()) n->requestConfiguration = configuration;
}
RequestConfiguration MobileAds::GetRequestConfiguration() {
    HouseNetwork* n = HouseNetwork::Current();
    return n ? n->requestConfiguration : RequestConfiguration{};
}
std::string MobileAds::TestUnitId(AdFormat format) {
    HouseNetwork* n = HouseNetwork::Current();
    // The format's numeric value is the index, the same mapping ReadHouseContent uses to fill the
    // array.
    return n ? n->content().testIds[static_cast<size_t>(format)] : std::string();
}

// Empty for an unknown id and also when there is no network.
std::optional<AdFormat> MobileAds::UnitFormat(std::string_view unitId) {
    HouseNetwork* n = HouseNetwork::Current();
    const HouseUnit* u = n ? n->content().Find(std::string(unitId)) : nullptr;
    if (!u) return std::nullopt;
    return u->format;
}

void InterstitialAd::Load(std::string_view unitId, const AdRequest& request, LoadCallback done) {
    LoadFullScreen(AdFormat::Interstitial, unitId, request, std::move(done));
}
void RewardedAd::Load(std::string_view unitId, const AdRequest& request, LoadCallback done) {
    LoadFullScreen(AdFormat::Rewarded, unitId, request, std::move(done));
}
void RewardedInterstitialAd::Load(std::string_view unitId, const AdRequest& request, LoadCallback done) {
    LoadFullScreen(AdFormat::RewardedInterstitial, unitId, request, std::move(done));
}
// The orientation is not used.
void AppOpenAd::Load(std::string_view unitId, ScreenOrientation, const AdRequest& request, LoadCallback done) {
    LoadFullScreen(AdFormat::AppOpen, unitId, request, std::move(done));
}

BannerViewPtr BannerView::Create(std::string_view unitId, AdSize size, AdPosition position) {
    if (HouseNetwork* n = Network()) return n->CreateBanner(unitId, size, position);
    // Without a network a view exists but never loads.
    struct Inert final : BannerView {
        void LoadAd(const AdRequest&) override {}
        void Show() override {}
        void Hide() override {}
        void Destroy() override {}
        bool visible() const override { return false; }
    };
    // Callers get a real object either way and need no null check.
    return std::make_shared<Inert>();
}

void AppStateEventNotifier::Subscribe(std::function<void(AppState)> listener) {
    if (HouseNetwork* n = Network()) n->Subscribe(std::move(listener));
}
void AppStateEventNotifier::UnsubscribeAll() {
    if (HouseNetwork* n = HouseNetwork::Current()) n->UnsubscribeAll();
}

}  // namespace ads
