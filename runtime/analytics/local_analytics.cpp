/*
 * Serves remote settings and analytics events. A settings call queues its callback with Post, and
 * PollInput runs it later on the frame thread; answers_ is shared with the fetch thread under a
 * mutex. SetDefaults names the keys and their types, Fetch fills fetched_ from the cache or the
 * network, and Activate copies that to active_, which Value reads before the defaults. Defaults
 * must therefore be set before a fetch, which drops keys they don't name, and the fetch's answer
 * must have run before Activate can use its values. Events go straight to the EventLog.
 */
#include "runtime/analytics/local_analytics.h"

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <system_error>

#include <nlohmann/json.hpp>

#include "platform/engine/datetime.h"
#include "platform/engine/settings.h"
#include "runtime/core/log.h"

namespace analytics {
namespace fs = std::filesystem;

namespace {
LocalAnalytics* gCurrent = nullptr;
constexpr const char* kCacheFile = "remote-settings.json";

// A relative path in the variable is ignored and the fallback under HOME is used. With the
// variable at /data the result is /data/quiver. An empty result makes the users of the path skip
// their files.
fs::path XdgDirectory(const char* variable, const char* fallbackUnderHome) {
    const char* v = std::getenv(variable);
    if (v && v[0] == '/') return fs::path(v) / "quiver";
    const char* home = std::getenv("HOME");
    if (home && home[0]) return fs::path(home) / fallbackUnderHome / "quiver";
    return {};
}

void Warn(const std::string& line) { engine::Log::Write(engine::LogLevel::Warning, line); }

std::string Expectation(const DefaultValue& d) {
    if (std::holds_alternative<bool>(d)) return "true or false";
    if (std::holds_alternative<int64_t>(d)) return "a whole number";
    return "a text";
}

// Shortens a value for an error message: anything over 60 bytes becomes its first 57 plus three
// dots. The replace handler substitutes invalid UTF-8, where dump would otherwise throw.
std::string Shown(const nlohmann::json& v) {
    std::string s = v.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    if (s.size() > 60) s = s.substr(0, 57) + "...";
    return s;
}
}  // namespace

fs::path DefaultStateDirectory() { return XdgDirectory("XDG_STATE_HOME", ".local/state"); }
fs::path DefaultCacheDirectory() { return XdgDirectory("XDG_CACHE_HOME", ".cache"); }

LocalAnalytics::LocalAnalytics(engine::Engine& engine, AnalyticsConfig config)
    : engine_(engine), config_(std::move(config)) {
    EventLogConfig ec = config_.events;
    ec.directory = config_.stateDirectory;
    // The player's address wins over the one in the config; when it is missing or empty, the
    // config's stays. It is read once here, so a later change needs a new object, unlike the
    // settings address, which each Fetch reads again.
    if (auto url = engine::PlayerSettings::GetString("analyticsCollectorUrl"); url && !url->empty()) ec.collectorUrl = *url;
    events_ = std::make_unique<EventLog>(std::move(ec));
    engine_.AddSystem(this);
    gCurrent = this;
}

LocalAnalytics::~LocalAnalytics() {
    // Set before the join: the running request sees the flag in its progress callback and stops
    // early, so the join need not wait for the full time limit. The join in turn comes before any
    // member goes away, because the worker uses this object up to its last Post. An answer it
    // queues now is destroyed without being run.
    cancel_ = true;
    if (fetchThread_.joinable()) fetchThread_.join();
    engine_.RemoveSystem(this);
    // A newer instance may have taken over the pointer; it is left in place then.
    if (gCurrent == this) gCurrent = nullptr;
    events_.reset();  // the last collector attempt happens here
}

LocalAnalytics* LocalAnalytics::Current() { return gCurrent; }

void LocalAnalytics::Post(std::function<void()> answer) {
    std::lock_guard lock(answersMutex_);
    answers_.push_back(std::move(answer));
}

void LocalAnalytics::PollInput(engine::InputState&) {
    // An answer may ask the next question at once (check, defaults, fetch, activation): answers
    // that are ready meanwhile run in the same frame, a bounded number of rounds.
    for (int round = 0; round < 8; ++round) {
        std::vector<std::function<void()>> ready;
        {
            std::lock_guard lock(answersMutex_);
            if (answers_.empty()) return;
            // The batch is taken out under the lock and run without it, since an answer may call
            // Post, which takes the same mutex.
            ready.swap(answers_);
        }
        for (auto& answer : ready) answer();
    }
}

// Waits for the thread alone. The outcome is then queued, and `done` runs at the next PollInput.
void LocalAnalytics::WaitForFetch() {
    if (fetchThread_.joinable()) fetchThread_.join();
}

// Reports the status set in the config and probes nothing. It still answers through Post, so the
// callback never runs inside the call.
void LocalAnalytics::CheckDependencies(std::function<void(DependencyStatus)> done) {
    const DependencyStatus status = config_.dependencyStatus;
    Post([done = std::move(done), status] { done(status); });
}

void LocalAnalytics::SetDefaults(Defaults defaults, std::function<void()> done) {
    defaults_ = std::move(defaults);
    Post(std::move(done));
}

// Starts at most one fetch at a time. A missing address or a fetch in progress is answered through
// the queue as well, so callers get an outcome in the same way in each case.
void LocalAnalytics::Fetch(double maxCacheAgeSeconds, std::function<void(FetchOutcome)> done) {
    const std::optional<std::string> url = engine::PlayerSettings::GetString("remoteSettingsUrl");
    if (!url || url->empty()) {
        FetchOutcome o;
        o.error = "no remote settings address (\"remoteSettingsUrl\" in the player's settings)";
        Post([done = std::move(done), o] { done(o); });
        return;
    }
    if (fetching_) {
        FetchOutcome o;
        o.status = FetchStatus::Canceled;
        o.error = "a fetch is already running";
        Post([done = std::move(done), o] { done(o); });
        return;
    }
    engine::Log::Write(engine::LogLevel::Info, "remote settings: fetching " + *url);
    // The previous worker has already posted its answer, as fetching_ is false here, so this join
    // is brief. It is required: assigning to a std::thread that is still joinable ends the
    // program.
    if (fetchThread_.joinable()) fetchThread_.join();
    fetching_ = true;
    const int64_t now = engine::DateTime::UtcNow().ticks;
    fetchThread_ = std::thread([this, url = *url, maxCacheAgeSeconds, now, done = std::move(done)]() mutable {
        // A std::function must be copyable, so the values are shared by pointer between the worker
        // and the queued answer.
        auto values = std::make_shared<Values>();
        FetchOutcome outcome = FetchOnWorker(url, maxCacheAgeSeconds, now, *values);
        if (outcome.status != FetchStatus::Success) Warn("remote settings: " + outcome.error);
        else engine::Log::Write(engine::LogLevel::Info, std::string("remote settings: ") + (outcome.fromCache ? "taken from the cache" : "fetched from ") + (outcome.fromCache ? "" : url));
        Post([this, outcome, values, done = std::move(done)] {
            // Cleared on the frame thread, not by the worker, so a fetch counts as running until
            // its values are in place. fetched_ and haveFetched_ are thus touched by the frame
            // thread alone and need no lock. A failed fetch leaves the earlier values as they
            // were.
            fetching_ = false;
            if (outcome.status == FetchStatus::Success) {
                fetched_ = std::move(*values);
                haveFetched_ = true;
            }
            done(outcome);
        });
    });
}

// Runs on the fetch thread and hands its results back through `out` and the outcome. `out` holds
// values only on success. A failed request does not fall back to a cached document that is too
// old.
FetchOutcome LocalAnalytics::FetchOnWorker(const std::string& url, double maxAgeSeconds, int64_t nowTicks, Values& out) {
    FetchOutcome outcome;
    const int64_t nowUnix = (nowTicks - engine::DateTime::UnixEpochTicks) / engine::TimeSpan::TicksPerSecond;
    const fs::path cache = config_.cacheDirectory.empty() ? fs::path() : config_.cacheDirectory / kCacheFile;

    // A cached document of the same address, younger than the accepted age, stands for a fetch.
    if (!cache.empty()) {
        std::ifstream in(cache, std::ios::binary);
        if (in) {
            std::stringstream text;
            text << in.rdbuf();
            // With exceptions turned off, a damaged cache parses to a discarded value, which is no
            // object, so the code goes on to the network.
            const nlohmann::json c = nlohmann::json::parse(text.str(), nullptr, false);
            if (c.is_object() && c.value("url", "") == url && c.contains("fetchedUnixSeconds") &&
                c["fetchedUnixSeconds"].is_number_integer() && c.contains("document")) {
                const int64_t age = nowUnix - c["fetchedUnixSeconds"].get<int64_t>();
                // Stored at 1000 and read at 1600, the age is 600 and a limit of 3600 accepts it.
                // A limit of 0 always leads to a request, and so does a negative age, which
                // appears when the clock was set back. The document is checked again because the
                // defaults may have changed since it was stored.
                if (age >= 0 && static_cast<double>(age) < maxAgeSeconds &&
                    CheckDocument(c["document"], cache.string(), out).empty()) {
                    outcome.status = FetchStatus::Success;
                    outcome.fromCache = true;
                    return outcome;
                }
                // A check that fails midway leaves the keys before the bad one in `out`.
                out.clear();
            }
        }
    }

    HttpResult r = HttpGet(url, config_.fetchLimits, &cancel_);
    if (!r.ok) {
        outcome.error = url + ": " + r.error;
        return outcome;
    }
    const nlohmann::json doc = nlohmann::json::parse(r.body, nullptr, false);
    if (doc.is_discarded()) {
        outcome.error = url + ": not valid JSON";
        return outcome;
    }
    if (const std::string bad = CheckDocument(doc, url, out); !bad.empty()) {
        out.clear();
        outcome.error = bad;
        return outcome;
    }
    outcome.status = FetchStatus::Success;

    if (!cache.empty()) {
        std::error_code ec;
        fs::create_directories(cache.parent_path(), ec);
        // Written under a second name and then renamed over the cache, so a write that stops
        // halfway leaves the old cache readable. The inner scope closes the file before the
        // rename.
        const fs::path temp = cache.string() + ".new";
        nlohmann::json c = {{"url", url},
                            {"fetched", engine::DateTime{nowTicks, engine::DateTimeKind::Utc}.ToIsoString()},
                            {"fetchedUnixSeconds", nowUnix},
                            {"document", doc}};
        {
            std::ofstream o(temp, std::ios::trunc | std::ios::binary);
            o << c.dump(2);
            if (!o) {
                Warn("remote settings: cannot write the cache " + temp.string());
                // The outcome is already a success: the values are usable even when they cannot be
                // cached.
                return outcome;
            }
        }
        fs::rename(temp, cache, ec);
        if (ec) Warn("remote settings: cannot write the cache " + cache.string() + ": " + ec.message());
    }
    return outcome;
}

// Goes by the defaults, not the document: keys without a default are ignored, and a default
// missing from the document is skipped, so Value falls back to it. The first value of the wrong
// type, null included, rejects the whole document. Returns an empty text when all is well; on an
// error `out` may be partly filled and the caller clears it.
std::string LocalAnalytics::CheckDocument(const nlohmann::json& doc, const std::string& source, Values& out) const {
    if (!doc.is_object()) return source + ": $: expected one JSON object of remote settings, got " + Shown(doc);
    for (const auto& [key, def] : defaults_) {
        auto it = doc.find(key);
        if (it == doc.end()) continue;
        const nlohmann::json& v = *it;
        const std::string where = source + ": $." + key + ": expected " + Expectation(def) + ", got " + Shown(v);
        if (std::holds_alternative<bool>(def)) {
            if (!v.is_boolean()) return where;
            out[key] = v.get<bool>();
        } else if (std::holds_alternative<int64_t>(def)) {
            // The JSON library stores 42 as unsigned and -3 as signed, hence two branches. 3.0 is
            // a floating-point number there and is refused.
            if (v.is_number_unsigned()) out[key] = static_cast<int64_t>(v.get<uint64_t>());
            else if (v.is_number_integer()) out[key] = v.get<int64_t>();
            else return where;
        } else {
            if (!v.is_string()) return where;
            out[key] = v.get<std::string>();
        }
    }
    return {};
}

// Answers false while a fetch is running, up to the moment its answer has run. Otherwise the copy
// is made when the queued answer runs, so values change between frames' calls to PollInput and not
// in the middle of this call. True does not mean that new values arrived: with nothing fetched,
// the active set stays as it is.
void LocalAnalytics::Activate(std::function<void(bool)> done) {
    if (fetching_) {
        Post([done = std::move(done)] { done(false); });
        return;
    }
    Post([this, done = std::move(done)] {
        if (haveFetched_) active_ = fetched_;
        done(true);
    });
}

// Looks in the activated values, then in the defaults. A key found in neither gives an empty
// ConfigValue, whose conversions return false, 0 or an empty text. Values fetched but not
// activated are not visible here.
ConfigValue LocalAnalytics::Value(std::string_view key) const {
    if (auto it = active_.find(key); it != active_.end()) return ConfigValue(it->second);
    for (const auto& [k, d] : defaults_) {
        if (k != key) continue;
        return std::visit([](const auto& v) { return ConfigValue(ConfigValue::Held(v)); }, d);
    }
    return {};
}

void LocalAnalytics::Event(std::string_view name, std::optional<std::pair<std::string, std::string>> parameter) {
    // The time is taken now, so an event carries the moment it was logged and not the moment the
    // worker writes it.
    events_->Add(engine::DateTime::UtcNow().ticks, std::string(name), std::move(parameter));
}

// ---- the platform calls -------------------------------------------------------------------------

namespace {
// Returns null when no service exists and warns the first time only. The callers then do nothing,
// so a `done` callback passed to them is never run.
LocalAnalytics* Backend() {
    LocalAnalytics* a = LocalAnalytics::Current();
    static bool warned = false;
    if (!a && !warned) {
        warned = true;
        Warn("analytics: no analytics service is running; calls are dropped");
    }
    return a;
}
}  // namespace

std::string_view StatusName(DependencyStatus status) {
    switch (status) {
        case DependencyStatus::Available: return "Available";
        case DependencyStatus::UnavailableDisabled: return "UnavailableDisabled";
        case DependencyStatus::UnavailableMissing: return "UnavailableMissing";
        case DependencyStatus::UnavailableUpdateRequired: return "UnavailableUpdateRequired";
        case DependencyStatus::UnavailableOther: return "UnavailableOther";
    }
    // Reached by a number outside the enum. The switch has no default, which lets the compiler
    // warn about a newly added status.
    return "UnavailableOther";
}

bool ConfigValue::BooleanValue() const {
    if (auto* b = std::get_if<bool>(&value_)) return *b;
    // The comparison is exact: "True" and "yes" count as false.
    if (auto* s = std::get_if<std::string>(&value_)) return *s == "true" || *s == "1";
    if (auto* i = std::get_if<int64_t>(&value_)) return *i != 0;
    return false;
}

// A text must be a whole decimal number to its end: "42" gives 42, while "42x" and "4.5" give 0. A
// double loses its fraction, so 2.9 becomes 2.
int64_t ConfigValue::LongValue() const {
    if (auto* i = std::get_if<int64_t>(&value_)) return *i;
    if (auto* d = std::get_if<double>(&value_)) return static_cast<int64_t>(*d);
    if (auto* b = std::get_if<bool>(&value_)) return *b ? 1 : 0;
    if (auto* s = std::get_if<std::string>(&value_)) {
        char* end = nullptr;
        const long long v = std::strtoll(s->c_str(), &end, 10);
        // An empty text also leaves `end` at the terminator, so it needs its own test.
        return end && *end == '\0' && !s->empty() ? v : 0;
    }
    return 0;
}

// Follows the rule of LongValue for texts but also takes exponents: "1e3" gives 1000, "1e3x" gives
// 0.
double ConfigValue::DoubleValue() const {
    if (auto* d = std::get_if<double>(&value_)) return *d;
    if (auto* i = std::get_if<int64_t>(&value_)) return static_cast<double>(*i);
    if (auto* b = std::get_if<bool>(&value_)) return *b ? 1 : 0;
    if (auto* s = std::get_if<std::string>(&value_)) {
        char* end = nullptr;
        const double v = std::strtod(s->c_str(), &end);
        return end && *end == '\0' && !s->empty() ? v : 0;
    }
    return 0;
}

std::string ConfigValue::StringValue() const {
    if (auto* s = std::get_if<std::string>(&value_)) return *s;
    if (auto* b = std::get_if<bool>(&value_)) return *b ? "true" : "false";
    if (auto* i = std::get_if<int64_t>(&value_)) return std::to_string(*i);
    if (auto* d = std::get_if<double>(&value_)) {
        // A stream prints 1.5 as "1.5", where std::to_string would give "1.500000"; it keeps six
        // significant digits.
        std::ostringstream o;
        o << *d;
        return o.str();
    }
    return "";
}

void Service::CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> done) {
    if (LocalAnalytics* a = Backend()) a->CheckDependencies(std::move(done));
}
void RemoteConfig::SetDefaultsAsync(Defaults defaults, std::function<void()> done) {
    if (LocalAnalytics* a = Backend()) a->SetDefaults(std::move(defaults), std::move(done));
}
void RemoteConfig::FetchAsync(double maxCacheAgeSeconds, std::function<void(FetchOutcome)> done) {
    if (LocalAnalytics* a = Backend()) a->Fetch(maxCacheAgeSeconds, std::move(done));
}
void RemoteConfig::ActivateAsync(std::function<void(bool)> done) {
    if (LocalAnalytics* a = Backend()) a->Activate(std::move(done));
}
ConfigValue RemoteConfig::GetValue(std::string_view key) {
    // Asks Current directly, so reading a value without a service gives an empty one and logs no
    // warning.
    LocalAnalytics* a = LocalAnalytics::Current();
    return a ? a->Value(key) : ConfigValue();
}
void Analytics::LogEvent(std::string_view name) {
    if (LocalAnalytics* a = Backend()) a->Event(name, std::nullopt);
}
void Analytics::LogEvent(std::string_view name, std::string_view parameterName, std::string_view parameterValue) {
    if (LocalAnalytics* a = Backend())
        a->Event(name, std::make_pair(std::string(parameterName), std::string(parameterValue)));
}

}  // namespace analytics
