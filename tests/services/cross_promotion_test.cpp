// Cross-promotion: the promoted apps' images downloaded from a real HTTP server on loopback, the
// full-screen promotion in place of an interstitial, its close countdown, its click.
#include <chrono>
#include <thread>

#include "scenes/service_hub.h"
#include "tests/services/hub_fixture.h"
#include "tests/services/loopback_server.h"

namespace services_test {
namespace {

// A 1 x 1 PNG.
const std::string kPng("\x89PNG\r\n\x1a\n\0\0\0\rIHDR\0\0\0\x01\0\0\0\x01\x08\x06\0\0\0\x1f\x15\xc4\x89\0\0\0\rIDATx\x9c"
                       "c\xf8\xcf\xc0\xf0\x1f\0\x05\0\x01\xff\x89\x99=\x1d\0\0\0\0IEND\xae" "B`\x82",
                       70);

class CrossPromotion : public HubFixture {
protected:
    void SetUp() override {
        HubFixture::SetUp();
        server.http.Get(R"(/img/(\w+)\.png)", [](const httplib::Request& req, httplib::Response& res) {
            if (req.matches[1] == "slow") std::this_thread::sleep_for(std::chrono::milliseconds(300));
            res.set_content(kPng, "image/png");
        });
        server.http.Get("/text", [](const httplib::Request&, httplib::Response& res) { res.set_content("hello", "text/plain"); });
        server.Start();
    }
    std::string Entry(const std::string& id, const std::string& path) {
        return R"({"package": "com.example.)" + id + R"(", "ImageLink": ")" + server.Url(path) + R"(", "id": ")" + id + R"("})";
    }
    // The real hub object of the start scene, with the promotion screen, on these data.
    void BootWith(const std::string& data) {
        buildStart = [data] {
            quiver::BuildServiceHub("Start", "Main Menu Forest", "/nonexistent");
            CSUtility* hub = CSUtility::Instance();
            hub->SDK_CP_Data = data;
            hub->EnableCrossPromo = true;
            hub->EnableLogs = true;
            hub->StoreDetailsPageUrl = "https://quiver.example/store/details";
        };
        Boot();
        h->Step(3);
        StartAds();
        for (int i = 0; i < 100 && hub().interCPFinalData.size() + hub().IconCPFinalData.size() < expected; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            h->Step();
        }
    }

    LoopbackServer server;
    size_t expected = 0;
};

TEST_F(CrossPromotion, ImagesArriveInTheirOwnOrderAndFailuresAreLeftOut) {
    expected = 2;
    BootWith(R"({"iconAdsdata": [], "InterstatialAdsdata": [)" + Entry("slow", "/img/slow.png") + "," +
             Entry("fast", "/img/fast.png") + "," + Entry("missing", "/nothing.png") + "," + Entry("text", "/text") + "]}");
    ASSERT_EQ(hub().interCPFinalData.size(), 2u);
    EXPECT_EQ(hub().interCPFinalData[0].id, "fast") << "the first image to arrive is the first shown";
    EXPECT_EQ(hub().interCPFinalData[1].id, "slow");
    EXPECT_TRUE(hub().CPDataReady);
    EXPECT_EQ(CountStartingWith("CustomUtilitiesSettings: " + server.Url("/nothing.png") + ": HTTP status 404"), 1);
    EXPECT_EQ(CountStartingWith("CustomUtilitiesSettings: " + server.Url("/text") + ": not an image"), 1);
}

TEST_F(CrossPromotion, APromotionPausesTheAudioAndItsCrossShowsAfterThreeRealSecondsEvenWhilePaused) {
    expected = 2;
    BootWith(R"({"InterstatialAdsdata": [)" + Entry("one", "/img/one.png") + "," + Entry("two", "/img/slow.png") + "]}");
    ASSERT_EQ(hub().interCPFinalData.size(), 2u);
    Time::SetTimeScale(0.0000001f);
    hub().showCPAd();
    EXPECT_TRUE(h->Find("CSUtility/CPInter"));
    EXPECT_TRUE(hub().CPisBeingShown);
    EXPECT_TRUE(AudioListener::pause());
    EXPECT_FALSE(h->Find("CSUtility/CPInter/CPAdClose/Cross"));
    EXPECT_FALSE(h->Press("CSUtility/CPInter/CPAdClose")) << "not before the countdown";
    h->StepRealSeconds(2.1);
    EXPECT_EQ(h->TextAt("CSUtility/CPInter/CPAdClose/CrossAdTimer/Text"), "1");
    h->StepRealSeconds(1.1);
    EXPECT_TRUE(h->Find("CSUtility/CPInter/CPAdClose/Cross"));
    ASSERT_TRUE(h->Press("CSUtility/CPInter/CPAdClose"));
    EXPECT_FALSE(h->Find("CSUtility/CPInter"));
    EXPECT_FALSE(AudioListener::pause());
    EXPECT_EQ(hub().CpInterIndex, 1) << "the next promotion is the other one";
    const auto names = EventNames();
    EXPECT_NE(std::find(names.begin(), names.end(), "CP_Inter_" + hub().interCPFinalData[0].id + "_Shown"), names.end());
}

TEST_F(CrossPromotion, AClickOpensTheStorePageOfThePromotedApp) {
    expected = 1;
    BootWith(R"({"InterstatialAdsdata": [)" + Entry("one", "/img/one.png") + "]}");
    hub().showCPAd();
    ASSERT_TRUE(h->Press("CSUtility/CPInter/CPImage"));
    EXPECT_EQ(h->app().openedUrls, std::vector<std::string>{"https://quiver.example/store/details?id=com.example.one"});
    EXPECT_FALSE(h->Find("CSUtility/CPInter"));
    const auto names = EventNames();
    EXPECT_NE(std::find(names.begin(), names.end(), "CP_Inter_one_Clicked"), names.end());
}

TEST_F(CrossPromotion, IconsOnlyOrBadDataNeverShowAFullScreenPromotion) {
    struct Case {
        const char* what;
        std::string data;
        const char* line;
    } cases[] = {
        {"icons only", R"({"iconAdsdata": [)" + Entry("icon", "/img/icon.png") + "]}", nullptr},
        {"short", "{}", "CustomUtilitiesSettings: There is no CP Data to load. Check configurations."},
        {"not JSON", "{\"iconAdsdata\": [", "CustomUtilitiesSettings: CP Data is not a JSON object; no promotions this run."},
        {"wrong types", R"({"InterstatialAdsdata": [{"package": 3, "ImageLink": "x", "id": "y"}]})", nullptr},
        {"other schemes", R"({"InterstatialAdsdata": [{"package": "p", "ImageLink": "file:///etc/passwd", "id": "y"}]})",
         "CustomUtilitiesSettings: file:///etc/passwd: only http and https addresses are fetched"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        lines.clear();
        expected = std::string(c.what) == "icons only" ? 1 : 0;
        BootWith(c.data);
        h->StepRealSeconds(0.2);
        EXPECT_FALSE(hub().CPDataReady);
        if (c.line) EXPECT_TRUE(Logged(c.line));
        hub().showCPAd();
        EXPECT_FALSE(h->Find("CSUtility/CPInter"));
        EXPECT_TRUE(Logged("CustomUtilitiesSettings: There no Data for CP or CP is Disabled. Stoping execution "));
    }
}

}  // namespace
}  // namespace services_test
