/*
 * Sends HTTP requests through a separately loaded module, so the caller links to no web library.
 * The first request loads the module and looks up one function; later requests reuse that pointer
 * or, if loading failed, return the same stored error. The function and its caller exchange C++
 * strings and structs by address, so both sides must be built with matching layouts.
 */
#include "runtime/analytics/http_client.h"

#include <memory>
#include <mutex>

#include "runtime/core/loaded_module.h"
#include "runtime/analytics/http_module.h"

namespace analytics {
namespace {

struct Client {
    // Holding this keeps the code behind `perform` mapped.
    std::shared_ptr<engine::LoadedModule> module;  // kept for the rest of the run
    QuiverHttpPerform perform = nullptr;
    std::string error;  // why there is none
};

// Worker threads may arrive here together: call_once lets one load while the others wait. A
// failure is remembered too, so a missing module is not tried again in this run.
const Client& TheClient() {
    static Client client;
    static std::once_flag once;
    std::call_once(once, [] {
        std::string why;
        client.module = engine::LoadedModule::Load(QUIVER_BUILD_HTTP_MODULE, QUIVER_INSTALLED_HTTP_MODULE, why);
        if (!client.module) {
            client.error = "cannot load the web client (" + why + ")";
            return;
        }
        client.perform = reinterpret_cast<QuiverHttpPerform>(client.module->Symbol(kQuiverHttpPerformSymbol));
        if (!client.perform) client.error = "the web client " + client.module->path() + " has no " + kQuiverHttpPerformSymbol;
    });
    return client;
}

HttpResult Perform(const std::string& url, const std::string* postJson, const HttpLimits& limits, const std::atomic<bool>* cancel) {
    const Client& client = TheClient();
    HttpResult result;
    if (!client.perform) {
        result.error = client.error;
        return result;
    }
    client.perform(&url, postJson, &limits, cancel, &result);
    return result;
}

}  // namespace

HttpResult HttpGet(const std::string& url, const HttpLimits& limits, const std::atomic<bool>* cancel) {
    return Perform(url, nullptr, limits, cancel);
}

HttpResult HttpPostJson(const std::string& url, const std::string& json, const HttpLimits& limits,
                        const std::atomic<bool>* cancel) {
    return Perform(url, &json, limits, cancel);
}

}  // namespace analytics
