#pragma once
// The analytics service and its remote settings, as the game's service hub speaks to them. Every
// answer (dependency check, defaults stored, fetch, activation) comes back through its callback on
// the main thread, at the start of a later frame; nothing here blocks a frame.
//
// Remote values: the service holds defaults (set by the hub), the last fetched document and the
// active values. A fetch reads one JSON object whose members are remote keys; activation makes the
// fetched values the ones GetValue reads. A key with no active value reads as its default.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace analytics {

enum class DependencyStatus { Available, UnavailableDisabled, UnavailableMissing, UnavailableUpdateRequired, UnavailableOther };
// "Available", "UnavailableDisabled" ...
std::string_view StatusName(DependencyStatus status);

// A remote default: a bool, a whole number or a text.
using DefaultValue = std::variant<bool, int64_t, std::string>;
using Defaults = std::vector<std::pair<std::string, DefaultValue>>;

// A remote value readable as any of the four kinds; kinds that do not fit read as false, 0 or "".
class ConfigValue {
public:
    using Held = std::variant<std::monostate, bool, int64_t, double, std::string>;
    ConfigValue() = default;
    explicit ConfigValue(Held v) : value_(std::move(v)) {}
    bool BooleanValue() const;
    int64_t LongValue() const;
    double DoubleValue() const;
    std::string StringValue() const;  // bools as "true"/"false", numbers in decimal
    const Held& held() const { return value_; }

private:
    Held value_;
};

enum class FetchStatus { Success, Failure, Canceled };
struct FetchOutcome {
    FetchStatus status = FetchStatus::Failure;
    std::string error;  // why it failed; empty on success
    bool fromCache = false;
};

class Service {
public:
    // Checks (and where it can, repairs) what the service needs.
    static void CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> done);
};

class RemoteConfig {
public:
    static void SetDefaultsAsync(Defaults defaults, std::function<void()> done);
    // Fetches the document, or takes the cached one when it is younger than maxCacheAgeSeconds.
    static void FetchAsync(double maxCacheAgeSeconds, std::function<void(FetchOutcome)> done);
    // Makes the last fetched values active; done(false) when activation failed.
    static void ActivateAsync(std::function<void(bool)> done);
    static ConfigValue GetValue(std::string_view key);
};

class Analytics {
public:
    static void LogEvent(std::string_view name);
    static void LogEvent(std::string_view name, std::string_view parameterName, std::string_view parameterValue);
};

}  // namespace analytics
