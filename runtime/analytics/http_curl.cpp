// The web client, built as a module of its own (runtime/analytics/http_module.h): libcurl and the
// TLS, name and compression libraries it pulls in are mapped only once the game makes a request.
#include <mutex>

#include <curl/curl.h>

#include "runtime/analytics/http_module.h"

namespace analytics {
namespace {

// Lives on Perform's stack and is handed to curl by address, which works because curl_easy_perform
// blocks until the last callback has returned.
struct Transfer {
    std::string body;
    size_t maxBytes = 0;
    bool tooLarge = false;
    const std::atomic<bool>* cancel = nullptr;
};

// Checks the cap before appending, so the body never grows past it: with a cap of 65536 and 65000
// bytes held, a chunk of 600 is refused. A body of exactly the cap passes.
size_t OnBody(char* data, size_t size, size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    const size_t n = size * count;
    if (t->body.size() + n > t->maxBytes) {
        t->tooLarge = true;
        return 0;  // curl stops with a write error
    }
    t->body.append(data, n);
    return n;
}

// curl calls this during the transfer, also while no data arrives; a nonzero return aborts it.
// This is how a thread waiting to join the worker can cut a request short.
int OnProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    auto* t = static_cast<Transfer*>(user);
    return t->cancel && t->cancel->load() ? 1 : 0;
}

HttpResult Perform(const std::string& url, const std::string* postJson, const HttpLimits& limits,
                   const std::atomic<bool>* cancel) {
    static std::once_flag once;
    // Global setup has to come before any handle is used, and requests may start on several
    // threads at once.
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });

    HttpResult result;
    CURL* curl = curl_easy_init();
    if (!curl) {
        result.error = "the HTTP client could not start";
        return result;
    }
    Transfer t;
    t.maxBytes = limits.maxBytes;
    t.cancel = cancel;
    char errorText[CURL_ERROR_SIZE] = {0};
    curl_slist* headers = nullptr;

    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, postJson ? "http,https" : "http,https,file");
    curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(curl, CURLOPT_MAXREDIRS, 3L);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, limits.connectMs);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, limits.totalMs);
    // Keeps curl from using signals for its timeouts, which would be unsafe in a program with
    // several threads.
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, OnBody);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &t);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, OnProgress);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &t);
    // Progress callbacks are off by default; without this line OnProgress would not run and
    // `cancel` would have no effect.
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errorText);
    curl_easy_setopt(curl, CURLOPT_USERAGENT, "quiver");
    if (postJson) {
        // Replaces the form content type that curl sends with a POST by default.
        headers = curl_slist_append(headers, "Content-Type: application/json");
        curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
        // Setting the fields also turns the request into a POST. curl keeps the pointer without
        // copying the text, so `postJson` must stay unchanged until the transfer ends.
        curl_easy_setopt(curl, CURLOPT_POSTFIELDS, postJson->c_str());
        curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE, static_cast<long>(postJson->size()));
    }

    const CURLcode code = curl_easy_perform(curl);
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &result.status);
    // Tested first, because curl itself would report the refused chunk merely as a write error.
    if (t.tooLarge) {
        result.error = "the answer is larger than " + std::to_string(limits.maxBytes) + " bytes";
    } else if (code != CURLE_OK) {
        // The buffer holds the more detailed message but may be left empty; the general text for
        // the code then stands in.
        result.error = errorText[0] ? errorText : curl_easy_strerror(code);
    } else if (result.status != 0 && (result.status < 200 || result.status > 299)) {
        result.error = "HTTP status " + std::to_string(result.status);
    } else {
        result.ok = true;
        result.body = std::move(t.body);
    }
    // The handle refers to this list during the transfer, so it is freed after it; a null list
    // from a GET is accepted.
    curl_slist_free_all(headers);
    curl_easy_cleanup(curl);
    return result;
}

}  // namespace
}  // namespace analytics

extern "C" void quiver_http_perform(const std::string* url, const std::string* postJson, const analytics::HttpLimits* limits,
                                    const std::atomic<bool>* cancel, analytics::HttpResult* result) {
    *result = analytics::Perform(*url, postJson, *limits, cancel);
}
