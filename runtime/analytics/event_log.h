#pragma once
// The analytics event log: every event as one JSON line in analytics.jsonl, written by a worker
// thread, and, when the player names a collector, posted in batches as a JSON array of the same
// objects. A batch leaves the collector's queue only when the collector answered 2xx; the queue is
// kept in a file beside the log, so it survives a restart. Failed posts retry with back-off.
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "runtime/analytics/http_client.h"

namespace analytics {

struct EventLogConfig {
    std::filesystem::path directory;  // analytics.jsonl and collector-queue.jsonl; empty: nothing written
    std::string collectorUrl;         // empty: nothing is posted
    HttpLimits collectorLimits{3000, 5000, 64 * 1024};
    double firstRetrySeconds = 1;
    double maxRetrySeconds = 60;
    double quitAttemptSeconds = 1;  // the last post at shutdown
    size_t batchSize = 100;
};

// {"time": "2026-12-23T12:00:00Z", "name": ..., "parameter": {name: value} or null}
std::string EventLine(int64_t utcTicks, const std::string& name, const std::optional<std::pair<std::string, std::string>>& parameter);

class EventLog {
public:
    explicit EventLog(EventLogConfig config);
    ~EventLog();  // writes what is queued, makes the last post, stops the worker
    EventLog(const EventLog&) = delete;
    EventLog& operator=(const EventLog&) = delete;

    // Frame thread: queues the event and returns.
    void Add(int64_t utcTicks, std::string name, std::optional<std::pair<std::string, std::string>> parameter);
    // Waits until every event added so far is in the file (tests, quit).
    void Flush();
    // Events still waiting for the collector's 2xx.
    size_t CollectorQueueSize();

private:
    struct Pending {
        int64_t ticks;
        std::string name;
        std::optional<std::pair<std::string, std::string>> parameter;
    };
    void Run();
    void WriteLines(const std::vector<std::string>& lines);
    bool PostBatch(const HttpLimits& limits);
    void RewriteQueueFile();

    EventLogConfig config_;
    std::mutex mutex_;
    std::condition_variable wake_, written_;
    std::vector<Pending> incoming_;
    uint64_t added_ = 0, done_ = 0;
    bool stopping_ = false;

    // Worker-only state.
    std::deque<std::string> collectorQueue_;  // lines not yet acknowledged
    size_t queueSizeShared_ = 0;             // guarded by mutex_
    std::chrono::steady_clock::time_point nextPost_{};
    double retrySeconds_ = 0;
    std::atomic<bool> cancel_{false};
    std::thread worker_;
};

}  // namespace analytics
