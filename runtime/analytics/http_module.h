#pragma once
// What the web client module (libquiver-http.so, linked against libcurl) exports. The game loads
// it on its first request and keeps it for the rest of the run (requests come from worker threads
// at any time); a run that never goes online never maps libcurl.
#include <atomic>
#include <string>

#include "runtime/analytics/http_client.h"

// One request: a GET when `postJson` is null, else a POST of it. Exported alone (see
// runtime/core/loaded_module.h).
extern "C" __attribute__((visibility("default"))) void quiver_http_perform(const std::string* url, const std::string* postJson,
                                                                           const analytics::HttpLimits* limits,
                                                                           const std::atomic<bool>* cancel,
                                                                           analytics::HttpResult* result);
using QuiverHttpPerform = void (*)(const std::string*, const std::string*, const analytics::HttpLimits*, const std::atomic<bool>*,
                                   analytics::HttpResult*);
inline constexpr const char* kQuiverHttpPerformSymbol = "quiver_http_perform";
