// The analytics log and its collector, against a real HTTP server on loopback.
#include <chrono>
#include <fstream>
#include <mutex>
#include <sstream>
#include <thread>

#include "runtime/analytics/event_log.h"
#include "runtime/analytics/http_client.h"
#include "tests/services/hub_fixture.h"
#include "tests/services/loopback_server.h"
#include "tests/support/mapped_library.h"

namespace services_test {
namespace {

// The server's thread runs the handler while the test body reads the same counters and batches, so
// both sides take the mutex. A test sets failuresLeft before it creates a log, when no post can be
// under way yet.
class Collector : public HubFixture {
protected:
    void SetUp() override {
        HubFixture::SetUp();
        // Each post is counted first, then refused while failuresLeft lasts. With failuresLeft at
        // 2, posts one and two get 503 and the third is stored and gets 204. A refused body is not
        // kept, so received holds accepted batches only.
        server.http.Post("/collect", [this](const httplib::Request& req, httplib::Response& res) {
            std::lock_guard lock(mutex);
            ++posts;
            if (failuresLeft > 0) {
                --failuresLeft;
                res.status = 503;
                return;
            }
            received.push_back(nlohmann::json::parse(req.body));
            res.status = 204;
        });
        // Started after the route is in place, so no post can reach the server before its handler
        // exists.
        server.Start();
    }
    analytics::EventLogConfig Config() {
        analytics::EventLogConfig c;
        c.directory = dir / "state";
        c.collectorUrl = server.Url("/collect");
        c.firstRetrySeconds = 0.05;
        c.maxRetrySeconds = 0.1;
        return c;
    }
    int64_t Ticks(int second) { return DateTime::FromCivil(2026, 12, 23, 12, 0, second).ticks; }
    // Counts events rather than batches: one batch of two and two batches of one both give 2. It
    // takes the mutex itself, so a caller must not already hold it.
    size_t Received() {
        std::lock_guard lock(mutex);
        size_t n = 0;
        for (const auto& batch : received) n += batch.size();
        return n;
    }
    // Polls for about four seconds (400 times 10 ms) and then returns without failing, so callers
    // test the condition again afterwards.
    void WaitFor(std::function<bool()> done) {
        for (int i = 0; i < 400 && !done(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }

    std::mutex mutex;
    int posts = 0, failuresLeft = 0;
    std::vector<nlohmann::json> received;
    // Last, so it stops (and its handlers end) before what they write to is gone.
    LoopbackServer server;
};

TEST_F(Collector, BatchesArePostedAsArraysOfTheLogLinesAndLeaveTheQueueOnlyOn2xx) {
    failuresLeft = 2;
    analytics::EventLog log(Config());
    log.Add(Ticks(1), "Level 1 Started", std::nullopt);
    log.Add(Ticks(2), "Shop", std::make_pair(std::string("item"), std::string("bow 2")));
    log.Flush();
    WaitFor([&] { return log.CollectorQueueSize() == 0; });
    EXPECT_EQ(log.CollectorQueueSize(), 0u);
    // Locked only after the wait. Holding the mutex while waiting would block the handler, and the
    // queue could not empty.
    std::lock_guard lock(mutex);
    EXPECT_GE(posts, 3) << "two refusals, then the batch again";
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0], nlohmann::json::parse(R"([
        {"time": "2026-12-23T12:00:01Z", "name": "Level 1 Started", "parameter": null},
        {"time": "2026-12-23T12:00:02Z", "name": "Shop", "parameter": {"item": "bow 2"}}])"));
}

TEST_F(Collector, TheQueueSurvivesARestartWhileTheCollectorIsDown) {
    analytics::EventLogConfig down = Config();
    down.collectorUrl = "http://127.0.0.1:9/collect";  // nothing listens on the discard port
    {
        analytics::EventLog log(down);
        log.Add(Ticks(1), "A", std::nullopt);
        log.Add(Ticks(2), "B", std::nullopt);
        log.Flush();
    }  // the last attempt at quit fails too
    EXPECT_EQ(Received(), 0u);
    {
        // This log is given no events of its own, so what it posts comes from the state directory
        // the first log left behind.
        analytics::EventLog log(Config());
        WaitFor([&] { return log.CollectorQueueSize() == 0; });
        EXPECT_EQ(log.CollectorQueueSize(), 0u);
    }
    EXPECT_EQ(Received(), 2u);
    std::ifstream file(dir / "state" / "analytics.jsonl");
    int count = 0;
    for (std::string l; std::getline(file, l);) ++count;
    EXPECT_EQ(count, 2) << "the log has every event once";
}

// Boot sets only the retry delays of the event configuration and settings is empty here, so the
// run has no collector address. The count is read after Shutdown, so a post made while quitting
// would show as well.
TEST_F(Collector, AHubRunPostsNothingWithoutACollectorAddress) {
    Boot();
    h->Step(3);
    hub().logSimpleEvent("Quiet");
    Shutdown();
    std::lock_guard lock(mutex);
    EXPECT_EQ(posts, 0);
    EXPECT_FALSE(fs::exists(dir / "state" / "collector-queue.jsonl"));
}

bool CurlMapped() { return testing_support::LibraryMapped("libcurl"); }

TEST_F(Collector, TheWebClientIsLoadedByTheFirstRequestOnly) {
    // ctest runs each test in a process of its own; run together, an earlier test may have loaded it.
    if (CurlMapped()) GTEST_SKIP() << "an earlier request of this process loaded the web client";
    server.http.Get("/ping", [](const httplib::Request&, httplib::Response& res) { res.set_content("pong", "text/plain"); });
    Boot();
    h->Step(3);
    hub().logSimpleEvent("Quiet");
    EXPECT_FALSE(CurlMapped()) << "a run that makes no request never maps libcurl";
    // The library is looked for just before and just after this request, which ties its loading to
    // the request and not to the boot or the logged event.
    const analytics::HttpResult r = analytics::HttpGet(server.Url("/ping"), {});
    EXPECT_TRUE(r.ok) << r.error;
    EXPECT_EQ(r.body, "pong");
    EXPECT_TRUE(CurlMapped());
    Shutdown();
}

}  // namespace
}  // namespace services_test
