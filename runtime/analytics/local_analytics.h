#pragma once
// The Linux analytics service behind platform/analytics.h. One exists while the app (or a test)
// runs; it registers itself as the service the platform calls reach and as an engine system, so
// that every answer is handed to the frame thread at the start of a frame.
//
// Remote settings: the address under "remoteSettingsUrl" in the player's settings, fetched on a
// worker thread within the limits; the last good document is cached with its fetch time in
// remote-settings.json. Events: see EventLog.
#include <atomic>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/analytics.h"
#include "runtime/analytics/event_log.h"
#include "runtime/analytics/http_client.h"
#include "runtime/core/engine.h"

namespace analytics {

struct AnalyticsConfig {
    std::filesystem::path stateDirectory;  // the event log; empty: events are not written
    std::filesystem::path cacheDirectory;  // remote-settings.json; empty: no cache
    DependencyStatus dependencyStatus = DependencyStatus::Available;
    HttpLimits fetchLimits;                // about 3 s to connect, 5 s in all, 256 KiB
    EventLogConfig events;                 // directory and collector address are filled in here
};

// $XDG_STATE_HOME/quiver (else ~/.local/state/quiver) and $XDG_CACHE_HOME/quiver (else
// ~/.cache/quiver); empty when neither variable nor HOME is set.
std::filesystem::path DefaultStateDirectory();
std::filesystem::path DefaultCacheDirectory();

class LocalAnalytics final : public engine::EngineSystem {
public:
    LocalAnalytics(engine::Engine& engine, AnalyticsConfig config);
    ~LocalAnalytics() override;
    LocalAnalytics(const LocalAnalytics&) = delete;
    LocalAnalytics& operator=(const LocalAnalytics&) = delete;

    void PollInput(engine::InputState&) override;  // runs the answers that have arrived

    EventLog& events() { return *events_; }
    // Blocks until a running fetch has answered (tests only).
    void WaitForFetch();

    // The platform calls.
    void CheckDependencies(std::function<void(DependencyStatus)> done);
    void SetDefaults(Defaults defaults, std::function<void()> done);
    void Fetch(double maxCacheAgeSeconds, std::function<void(FetchOutcome)> done);
    void Activate(std::function<void(bool)> done);
    ConfigValue Value(std::string_view key) const;
    void Event(std::string_view name, std::optional<std::pair<std::string, std::string>> parameter);

    static LocalAnalytics* Current();

private:
    using Values = std::map<std::string, ConfigValue::Held, std::less<>>;
    void Post(std::function<void()> answer);  // any thread
    FetchOutcome FetchOnWorker(const std::string& url, double maxAgeSeconds, int64_t nowTicks, Values& out);
    std::string CheckDocument(const nlohmann::json& doc, const std::string& source, Values& out) const;

    engine::Engine& engine_;
    AnalyticsConfig config_;
    std::unique_ptr<EventLog> events_;

    std::mutex answersMutex_;
    std::vector<std::function<void()>> answers_;

    Defaults defaults_;
    Values fetched_, active_;
    bool haveFetched_ = false;
    std::thread fetchThread_;
    std::atomic<bool> fetching_{false}, cancel_{false};
};

}  // namespace analytics
