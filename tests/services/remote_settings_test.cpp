// Remote settings fetched from a real HTTP server on loopback: applied values, failures, the
// 12-hour cache and the fetch limits.
#include <chrono>
#include <thread>

#include "tests/services/hub_fixture.h"
#include "tests/services/loopback_server.h"

namespace services_test {
namespace {

// Boots the hub against a loopback server whose answer each test shapes through status, delayMs
// and body before booting. BootFetching then runs the start-up until the fetch has ended, so the
// applied values, or the untouched defaults, can be read at once.
class RemoteSettings : public HubFixture {
protected:
    void SetUp() override {
        HubFixture::SetUp();
        server.http.Get("/settings", [this](const httplib::Request&, httplib::Response& res) {
            ++requests;
            if (delayMs > 0) std::this_thread::sleep_for(std::chrono::milliseconds(delayMs));
            res.status = status;
            res.set_content(body, "application/json");
        });
        server.Start();
        // Tests can point this elsewhere before booting, as the file address test does.
        settings = {{"remoteSettingsUrl", server.Url("/settings")}};
    }
    // The start time is a parameter because the age of the cache is measured between boots; the
    // fixed default keeps the other tests independent of the real date.
    void BootFetching(DateTime start = DateTime::FromCivil(2026, 12, 23, 12, 0, 0)) {
        Boot([](CSUtility& hub) { hub.FetchRemoteValues = true; }, Units(), start);
        StepThroughFetch();
    }
    // A failed fetch is recognised by its analytics event, so this reads what was reported and not
    // the settings themselves.
    bool Faulted() {
        const auto names = EventNames();
        return std::find(names.begin(), names.end(), "SDK_FetchTaskIsCanceledOrFaulted") != names.end();
    }

    // Atomic because the server's handler counts on its own thread while the test reads.
    std::atomic<int> requests{0};
    int status = 200;
    int delayMs = 0;
    // The two large counts are 2^32 + 3 and 2^32 + 45, so their low 32 bits are 3 and 45.
    // SDK_CP_Data is JSON carried inside a string, and SomethingElse checks that an unknown key of
    // another type does not fail the document.
    std::string body = R"({"SDKEnableLogs": true, "SDKUseTrippleIDs": true, "SDKCrossPromoCount": 4294967299,
                           "SDK_adTimerInter": 4294967341, "SDK_CP_Data": "{\"iconAdsdata\": []}",
                           "SDKEnableOpenAds": false, "SomethingElse": [1, 2]})";
    // Last, so it stops (and its handlers end) before the answers they read are gone.
    LoopbackServer server;
};

TEST_F(RemoteSettings, AGoodDocumentIsAppliedWithLongValuesKeepingTheirLow32Bits) {
    BootFetching();
    EXPECT_EQ(requests, 1);
    EXPECT_FALSE(Faulted());
    EXPECT_TRUE(hub().UseTrippleIDs);
    EXPECT_EQ(hub().CrossPromoCount, 3);
    EXPECT_EQ(hub().adTimerInter, 45);
    EXPECT_EQ(hub().SDK_CP_Data, R"({"iconAdsdata": []})");
    EXPECT_FALSE(hub().EnableOpenAds);
    EXPECT_TRUE(hub().ShowMultipleOpenAds) << "a key the document leaves out keeps its default";
    // The stored remote value stays whole; only the copy into the hub's 32-bit setting is cut down
    // to 3.
    EXPECT_EQ(hub().getRemoteLong("SDKCrossPromoCount", 0), 4294967299LL);
    // Open ads off remotely: the start-up step leaves the start scene at once.
    EXPECT_EQ(Scene(), "Main Menu Forest");
    EXPECT_TRUE(Logged("CustomUtilitiesSettings: Open Ads are disabled. Cannot Show."));
    EXPECT_TRUE(fs::exists(dir / "cache" / "remote-settings.json"));
}

TEST_F(RemoteSettings, TheFirstInterstitialMayShowAtOnceAfterAFetch) {
    body = R"({"SDK_adTimerInter": 30})";
    BootFetching();
    StartAds();
    h->StepRealSeconds(0.3);  // the interstitial loads
    ASSERT_TRUE(hub().interstitial);
    // lastAdShownTime is left alone here. With a 30-second gap and only about 0.3 s since the
    // start-up, showing proves that the gap is not counted from the start.
    hub().ShowInterestitial();
    EXPECT_NE(network->showing(), nullptr);
}

TEST_F(RemoteSettings, RemoteValuesAfterTheAdStartUpLeaveTestModeAndQualityControlAsTheyWere) {
    body = R"({"SDKTestMode": true, "SDKEnableQualityControl": true})";
    // Holds the answer back so that StartAds runs first; that order is what the test is about.
    delayMs = 300;
    Boot([](CSUtility& hub) { hub.FetchRemoteValues = true; });
    h->Step(3);
    StartAds();  // before the fetch has answered
    // Blocks until the answer is in; the frames after it give the hub the chance to apply the
    // values.
    analyticsService->WaitForFetch();
    h->Step(3);
    EXPECT_TRUE(hub().EnableTestMode);
    // The flag reads true, yet the interstitial id is unchanged: ids picked at the start-up are
    // not swapped by a later remote value.
    EXPECT_EQ(hub().InterestitialIdHigh, "interHigh");
    EXPECT_FALSE(Logged("CustomUtilitiesSettings: QC Started"));
}

TEST_F(RemoteSettings, MalformedWrongTypesErrorsAndSlowAnswersFailTheFetchAndKeepTheSettings) {
    // Each row has one reason to fail. The server error and the slow answer carry a valid body,
    // and the too-large one is plain spaces before a valid empty object.
    struct Case {
        const char* name;
        std::string body;
        int status, delayMs;
    } cases[] = {
        {"malformed", "{\"SDKEnableLogs\": tru", 200, 0},
        {"not an object", "[1, 2]", 200, 0},
        {"wrong type", R"({"SDKEnableOpenAds": "yes"})", 200, 0},
        {"fraction for a count", R"({"SDK_adTimerInter": 4.5})", 200, 0},
        {"server error", R"({"SDK_adTimerInter": 5})", 500, 0},
        {"slower than the limit", R"({"SDK_adTimerInter": 5})", 200, 1500},
        {"too large", std::string(300 * 1024, ' ') + "{}", 200, 0},
    };
    // Far below the 1500 ms of the slow row, and ample for the rows that answer without delay.
    fetchLimits.totalMs = 700;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        body = c.body;
        status = c.status;
        delayMs = c.delayMs;
        // Drops what an earlier boot left in the state directory, so that each row is judged from
        // the defaults.
        fs::remove_all(dir / "state");
        BootFetching();
        EXPECT_TRUE(Faulted());
        // Still the default 30: neither the 4.5 nor the 5 of the failing documents reached the
        // hub.
        EXPECT_EQ(hub().adTimerInter, 30);
        EXPECT_TRUE(hub().EnableOpenAds);
        EXPECT_EQ(network->LoadCount(ads::AdFormat::AppOpen), 1) << "the open-ad step runs after the failure";
        EXPECT_FALSE(fs::exists(dir / "cache" / "remote-settings.json"));
    }
}

TEST_F(RemoteSettings, ACacheYoungerThan12HoursStandsForTheFetchAndAnOlderOneDoesNot) {
    const DateTime start = DateTime::FromCivil(2026, 12, 23, 12, 0, 0);
    BootFetching(start);
    ASSERT_EQ(requests, 1);
    // From here a fetch can only fail, so values that still arrive must come from what the first
    // boot stored.
    server.Stop();  // the network is gone

    BootFetching(start + TimeSpan::FromHours(11.5));
    EXPECT_FALSE(Faulted());
    EXPECT_EQ(hub().adTimerInter, 45);

    // Removes the state but leaves the cache file, now 12.5 hours old. The fetch is tried, fails,
    // and the gap falls back from 45 to 30.
    fs::remove_all(dir / "state");
    BootFetching(start + TimeSpan::FromHours(12.5));
    EXPECT_TRUE(Faulted());
    EXPECT_EQ(hub().adTimerInter, 30);
}

TEST_F(RemoteSettings, AFileAddressWorksToo) {
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before the boot reads it.
    std::ofstream(dir / "remote.json") << R"({"SDK_adTimerInter": 12})";
    settings = {{"remoteSettingsUrl", "file://" + (dir / "remote.json").string()}};
    BootFetching();
    EXPECT_EQ(hub().adTimerInter, 12);
}

}  // namespace
}  // namespace services_test
