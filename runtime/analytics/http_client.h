#pragma once
// Blocking HTTP(S) requests for worker threads, through libcurl, with the limits every request of
// the services keeps: a connect time, a total time and a cap on the body. Never call it on the
// frame thread.
#include <atomic>
#include <cstddef>
#include <string>

namespace analytics {

struct HttpLimits {
    long connectMs = 3000;
    long totalMs = 5000;
    size_t maxBytes = 256 * 1024;
};

struct HttpResult {
    bool ok = false;      // a 2xx answer within the limits
    long status = 0;      // the HTTP status, 0 when none came (file: addresses give 0 too)
    std::string body;
    std::string error;    // why it failed, for the log
};

// GET: http, https and file addresses; redirects (at most three) only to http and https.
HttpResult HttpGet(const std::string& url, const HttpLimits& limits, const std::atomic<bool>* cancel = nullptr);
// POST of a JSON body: http and https only.
HttpResult HttpPostJson(const std::string& url, const std::string& json, const HttpLimits& limits,
                        const std::atomic<bool>* cancel = nullptr);

}  // namespace analytics
