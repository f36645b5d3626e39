/*
 * Writes events as JSON lines to a local file and, when a collector is set, posts them to it in
 * batches. Add only queues an event and wakes the worker thread; Run does all the writing and
 * posting. Once started, the worker alone touches collectorQueue_ and the retry times, so it uses
 * them without the lock, and queueSizeShared_ is the copy that other threads read. With a
 * directory set, a queue file mirrors the unsent events so that they outlast the process.
 */
#include "runtime/analytics/event_log.h"

#include <fstream>
#include <system_error>

#include <nlohmann/json.hpp>

#include "platform/engine/datetime.h"
#include "runtime/core/log.h"

namespace analytics {
namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {
constexpr const char* kLogFile = "analytics.jsonl";
constexpr const char* kQueueFile = "collector-queue.jsonl";

std::chrono::milliseconds Millis(double seconds) {
    return std::chrono::milliseconds(static_cast<long long>(seconds * 1000));
}
}  // namespace

// The compact dump escapes line breaks inside names and values, so an event takes exactly one
// line. The files and the queue reader depend on that.
std::string EventLine(int64_t utcTicks, const std::string& name,
                      const std::optional<std::pair<std::string, std::string>>& parameter) {
    nlohmann::json line = nlohmann::json::object();
    line["time"] = engine::DateTime{utcTicks, engine::DateTimeKind::Utc}.ToIsoString();
    line["name"] = name;
    if (parameter) {
        line["parameter"] = nlohmann::json::object({{parameter->first, parameter->second}});
    } else {
        line["parameter"] = nullptr;
    }
    // Names and values come from the game; invalid UTF-8 is replaced rather than refused.
    return line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

EventLog::EventLog(EventLogConfig config) : config_(std::move(config)) {
    if (!config_.directory.empty()) {
        std::error_code ec;
        fs::create_directories(config_.directory, ec);
        if (ec) engine::Log::Write(engine::LogLevel::Warning, "analytics: cannot create " + config_.directory.string() + ": " + ec.message());
    }
    if (!config_.collectorUrl.empty()) {
        engine::Log::Write(engine::LogLevel::Info, "analytics: events are posted to " + config_.collectorUrl);
        if (!config_.directory.empty()) {
            std::ifstream in(config_.directory / kQueueFile);
            std::string line;
            // Lines that are not valid JSON, such as one cut short, are skipped: PostBatch joins
            // lines unparsed, and a broken one would spoil the whole body.
            while (std::getline(in, line))
                if (nlohmann::json::accept(line)) collectorQueue_.push_back(line);
        }
        queueSizeShared_ = collectorQueue_.size();
    }
    // Started last, because Run uses everything set up above without further checks.
    worker_ = std::thread([this] { Run(); });
}

EventLog::~EventLog() {
    {
        std::lock_guard lock(mutex_);
        // Set under the lock so that the worker cannot miss it between testing its condition and
        // going to sleep.
        stopping_ = true;
    }
    cancel_ = true;  // a post in flight gives up; the last attempt follows
    wake_.notify_all();
    worker_.join();
}

void EventLog::Add(int64_t utcTicks, std::string name, std::optional<std::pair<std::string, std::string>> parameter) {
    {
        std::lock_guard lock(mutex_);
        incoming_.push_back({utcTicks, std::move(name), std::move(parameter)});
        // Counts every event ever added; Flush compares it with done_.
        ++added_;
    }
    wake_.notify_one();
}

void EventLog::Flush() {
    std::unique_lock lock(mutex_);
    // Fixed at the call, so events added later do not prolong the wait. With 7 added and 5 done it
    // returns once done_ reaches 7. It waits for the writing, not for the collector.
    const uint64_t target = added_;
    written_.wait(lock, [&] { return done_ >= target; });
}

size_t EventLog::CollectorQueueSize() {
    std::lock_guard lock(mutex_);
    return queueSizeShared_;
}

// Holds the lock except while writing or posting, so Add is not held up by the disk or the
// network. New events come first, then the request to stop, then posting.
void EventLog::Run() {
    const bool collecting = !config_.collectorUrl.empty();
    std::unique_lock lock(mutex_);
    for (;;) {
        if (!incoming_.empty()) {
            std::vector<Pending> batch;
            batch.swap(incoming_);
            lock.unlock();
            std::vector<std::string> lines;
            lines.reserve(batch.size());
            for (const Pending& p : batch) lines.push_back(EventLine(p.ticks, p.name, p.parameter));
            WriteLines(lines);
            lock.lock();
            // Raised only after WriteLines has returned; otherwise Flush could come back before
            // the lines are written.
            done_ += batch.size();
            queueSizeShared_ = collectorQueue_.size();
            written_.notify_all();
            continue;
        }
        // Tested only when nothing is waiting, so events added before the stop are still written.
        if (stopping_) break;
        if (collecting && !collectorQueue_.empty()) {
            if (Clock::now() >= nextPost_) {
                lock.unlock();
                const bool ok = PostBatch(config_.collectorLimits);
                lock.lock();
                queueSizeShared_ = collectorQueue_.size();
                if (ok) {
                    retrySeconds_ = 0;
                } else {
                    // The wait doubles up to the maximum: starting from 5 with a maximum of 60 it
                    // runs 5, 10, 20, 40, 60. A success sets it back to 0.
                    retrySeconds_ = retrySeconds_ == 0 ? config_.firstRetrySeconds
                                                       : std::min(retrySeconds_ * 2, config_.maxRetrySeconds);
                    nextPost_ = Clock::now() + Millis(retrySeconds_);
                }
                continue;
            }
            // A new event also ends this wait, but nextPost_ stays as it is, so busy logging does
            // not shorten the pause between attempts.
            wake_.wait_until(lock, nextPost_, [&] { return !incoming_.empty() || stopping_; });
        } else {
            wake_.wait(lock, [&] { return !incoming_.empty() || stopping_; });
        }
    }
    lock.unlock();
    if (collecting && !collectorQueue_.empty()) {
        cancel_ = false;
        HttpLimits last = config_.collectorLimits;
        // One batch with a short limit, so quitting is not held up: 2 seconds give 2000 ms in
        // total, and connecting may not take longer than that.
        last.totalMs = static_cast<long>(config_.quitAttemptSeconds * 1000);
        last.connectMs = std::min(last.connectMs, last.totalMs);
        PostBatch(last);
    }
    std::lock_guard done(mutex_);
    queueSizeShared_ = collectorQueue_.size();
}

void EventLog::WriteLines(const std::vector<std::string>& lines) {
    if (config_.directory.empty()) {
        // Without a directory the queue lives in memory only and ends with the process.
        if (!config_.collectorUrl.empty()) collectorQueue_.insert(collectorQueue_.end(), lines.begin(), lines.end());
        return;
    }
    std::string text;
    for (const std::string& l : lines) text += l + "\n";
    {
        std::ofstream out(config_.directory / kLogFile, std::ios::app | std::ios::binary);
        out << text;
        if (!out) engine::Log::Write(engine::LogLevel::Warning, "analytics: cannot write " + (config_.directory / kLogFile).string());
    }
    if (!config_.collectorUrl.empty()) {
        collectorQueue_.insert(collectorQueue_.end(), lines.begin(), lines.end());
        // Appending is enough for new events; the file is rewritten only when a batch leaves the
        // front of the queue.
        std::ofstream queue(config_.directory / kQueueFile, std::ios::app | std::ios::binary);
        queue << text;
    }
}

// Posts the oldest events as one JSON array. With 120 queued and a batch size of 50, three
// successful calls send 50, 50 and 20. On failure the queue stays untouched.
bool EventLog::PostBatch(const HttpLimits& limits) {
    const size_t n = std::min(collectorQueue_.size(), config_.batchSize);
    std::string body = "[";
    for (size_t i = 0; i < n; ++i) {
        if (i) body += ",";
        body += collectorQueue_[i];
    }
    body += "]";
    const HttpResult r = HttpPostJson(config_.collectorUrl, body, limits, &cancel_);
    if (!r.ok) {
        // Zero means the previous attempt did not fail, so a long outage is logged once and not at
        // every retry.
        if (retrySeconds_ == 0)
            engine::Log::Write(engine::LogLevel::Warning, "analytics: collector " + config_.collectorUrl + ": " + r.error +
                                                              "; the events stay queued and are posted again later");
        return false;
    }
    collectorQueue_.erase(collectorQueue_.begin(), collectorQueue_.begin() + static_cast<long>(n));
    // The file follows only after the collector has accepted the batch. A stop between the two
    // sends those events again at the next start instead of losing them.
    RewriteQueueFile();
    return true;
}

// Writes what is left to a second file and renames it over the first, so a stop halfway through
// the writing leaves the old list readable.
void EventLog::RewriteQueueFile() {
    if (config_.directory.empty()) return;
    const fs::path file = config_.directory / kQueueFile;
    const fs::path temp = config_.directory / (std::string(kQueueFile) + ".new");
    {
        std::ofstream out(temp, std::ios::trunc | std::ios::binary);
        for (const std::string& l : collectorQueue_) out << l << "\n";
        if (!out) return;
    }
    // The block above has closed the stream by now, so its buffered lines are handed over before
    // the rename.
    std::error_code ec;
    fs::rename(temp, file, ec);
}

}  // namespace analytics
