// Cross-promotion: the promoted apps' images downloaded from a real HTTP server on loopback, the
// full-screen promotion in place of an interstitial, its close countdown, its click.
#include "tests/services/promotion_fixture.h"

namespace services_test {
namespace {

// The tests serve images from a loopback server, give the hub its promotion data through BootWith
// and then look at the accepted list, the log and the full-screen promotion. The number of images
// that should arrive goes into expected before BootWith is called, as do special routes and
// limits. Accepted images are appended to interCPFinalData as they come in, and showCPAd picks
// from that list by CpInterIndex, so a position there need not match the position in the JSON.
TEST_F(CrossPromotion, ImagesArriveInTheirOwnOrderAndFailuresAreLeftOut) {
    expected = 2;
    BootWith(R"({"iconAdsdata": [], "InterstatialAdsdata": [)" + Entry("slow", "/img/slow.png") + "," +
             Entry("fast", "/img/fast.png") + "," + Entry("missing", "/nothing.png") + "," + Entry("text", "/text") + "]}");
    ASSERT_EQ(hub().interCPFinalData.size(), 2u);
    EXPECT_EQ(hub().interCPFinalData[0].id, "fast") << "the first image to arrive is the first shown";
    EXPECT_EQ(hub().interCPFinalData[1].id, "slow");
    EXPECT_TRUE(hub().CPDataReady);
    // A count of exactly 1 also shows that a failed image is reported once and not again and
    // again.
    EXPECT_EQ(CountStartingWith("CustomUtilitiesSettings: " + server.Url("/nothing.png") + ": HTTP status 404"), 1);
    EXPECT_EQ(CountStartingWith("CustomUtilitiesSettings: " + server.Url("/text") + ": not an image"), 1);
}

TEST_F(CrossPromotion, OversizedStalledHugeAndUnreachableImagesAreLoggedAndLeftOut) {
    // The last value caps an answer at 65536 bytes. The pixel limit is 16,777,216, which an image
    // of 5000 x 5000, or 25,000,000 pixels, exceeds.
    downloadLimits.http = {1000, 500, 64 * 1024};
    downloadLimits.maxPixels = 4096 * 4096;
    // Endless: more than the size cap, a piece at a time.
    server.http.Get("/endless", [](const httplib::Request&, httplib::Response& res) {
        // A chunked answer announces no length, so the cap can only be noticed while reading. Four
        // pieces of 16384 bytes make exactly 65536, and the fifth goes over.
        res.set_chunked_content_provider("image/png", [](size_t, httplib::DataSink& sink) {
            static const std::string piece(16 * 1024, 'x');
            return sink.write(piece.data(), piece.size());
        });
    });
    // A first piece, then nothing past the time limit.
    server.http.Get("/stalls", [](const httplib::Request&, httplib::Response& res) {
        // The first call sends 8 bytes. The next one sleeps for up to 40 x 50 ms, two seconds, but
        // stops early once the client has gone, so the server's thread is not held longer than
        // needed.
        res.set_chunked_content_provider("image/png", [](size_t offset, httplib::DataSink& sink) {
            if (offset == 0) return sink.write(kPng.data(), 8);
            for (int i = 0; i < 40 && sink.is_writable(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(50));
            return false;
        });
    });
    // A PNG header that claims 5000 x 5000 pixels.
    server.http.Get("/huge", [](const httplib::Request&, httplib::Response& res) {
        std::string png = kPng;
        // In a PNG, width and height follow the 8-byte signature and the chunk's 4-byte length and
        // 4-byte type, so they start at byte 16, high byte first. 0x1388 is 5000. The explicit
        // length 8 is needed because the array contains zero bytes.
        const char size[8] = {0, 0, 0x13, static_cast<char>(0x88), 0, 0, 0x13, static_cast<char>(0x88)};
        png.replace(16, 8, size, 8);
        res.set_content(png, "image/png");
    });
    // A port nobody listens on any more.
    std::string closed;
    {
        // The inner block ends this server's life but keeps its address, which leaves a port that
        // was valid a moment ago.
        LoopbackServer gone;
        gone.Start();
        closed = gone.Url("/img/closed.png");
    }
    expected = 1;
    BootWith(R"({"InterstatialAdsdata": [)" + Entry("endless", "/endless") + "," + Entry("stalls", "/stalls") + "," +
             Entry("huge", "/huge") + R"(, {"package": "p", "ImageLink": ")" + closed + R"(", "id": "closed"}, )" +
             Entry("good", "/img/good.png") + "]}");
    // The good image can arrive well before the stalled one is given up, so this waits up to 200 x
    // 10 ms more for that log line and steps the game in between.
    for (int i = 0; i < 200 && CountStartingWith("CustomUtilitiesSettings: " + server.Url("/stalls")) == 0; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        h->Step();
    }
    ASSERT_EQ(hub().interCPFinalData.size(), 1u);
    EXPECT_EQ(hub().interCPFinalData[0].id, "good");
    EXPECT_EQ(CountStartingWith("CustomUtilitiesSettings: " + server.Url("/endless") + ": the answer is larger than 65536 bytes"), 1);
    EXPECT_EQ(CountStartingWith("CustomUtilitiesSettings: " + server.Url("/stalls") + ": "), 1) << "the time limit ends it";
    EXPECT_EQ(CountStartingWith("CustomUtilitiesSettings: " + server.Url("/huge") + ": an image of 5000x5000 pixels is too large"), 1);
    EXPECT_EQ(CountStartingWith("CustomUtilitiesSettings: " + closed + ": "), 1) << "an unreachable host";
}

TEST_F(CrossPromotion, TenThousandEntriesAreCutToTheFirstTwenty) {
    std::string entries;
    // All entries share one image path but have ids of their own, p0 to p9999.
    for (int i = 0; i < 10000; ++i) entries += (i ? "," : "") + Entry("p" + std::to_string(i), "/img/p.png");
    expected = CSUtility::kMaxPromotions;
    BootWith(R"({"InterstatialAdsdata": [)" + entries + "]}");
    EXPECT_TRUE(Logged("CustomUtilitiesSettings: CP Data: \"InterstatialAdsdata\" has 10000 entries; the first 20 are used."));
    EXPECT_EQ(hub().interCPFinalData.size(), CSUtility::kMaxPromotions);
    // Counting the fetches shows that the list is cut before downloading and not afterwards.
    EXPECT_EQ(CountStartingWith("image: fetching "), 20) << "no more downloads than that";
}

TEST_F(CrossPromotion, APromotionPausesTheAudioAndItsCrossShowsAfterThreeRealSecondsEvenWhilePaused) {
    expected = 2;
    BootWith(R"({"InterstatialAdsdata": [)" + Entry("one", "/img/one.png") + "," + Entry("two", "/img/slow.png") + "]}");
    ASSERT_EQ(hub().interCPFinalData.size(), 2u);
    // At this scale three real seconds are only 0.0000003 seconds of game time, so a countdown on
    // scaled time would not finish here.
    Time::SetTimeScale(0.0000001f);
    hub().showCPAd();
    EXPECT_TRUE(h->Find("CSUtility/CPInter"));
    EXPECT_TRUE(hub().CPisBeingShown);
    EXPECT_TRUE(AudioListener::pause());
    EXPECT_FALSE(h->Find("CSUtility/CPInter/CPAdClose/Cross"));
    EXPECT_FALSE(h->Press("CSUtility/CPInter/CPAdClose")) << "not before the countdown";
    // After 2.1 of the 3 seconds, 0.9 is left and the text shows it rounded up to 1. The next 1.1
    // bring the total to 3.2, past the end of the countdown.
    h->StepRealSeconds(2.1);
    EXPECT_EQ(h->TextAt("CSUtility/CPInter/CPAdClose/CrossAdTimer/Text"), "1");
    h->StepRealSeconds(1.1);
    EXPECT_TRUE(h->Find("CSUtility/CPInter/CPAdClose/Cross"));
    ASSERT_TRUE(h->Press("CSUtility/CPInter/CPAdClose"));
    EXPECT_FALSE(h->Find("CSUtility/CPInter"));
    EXPECT_FALSE(AudioListener::pause());
    EXPECT_EQ(hub().CpInterIndex, 1) << "the next promotion is the other one";
    // The promotion shown was the one at index 0. Either image may have arrived first, so the
    // event name is built from the list and not from a fixed id.
    const auto names = EventNames();
    EXPECT_NE(std::find(names.begin(), names.end(), "CP_Inter_" + hub().interCPFinalData[0].id + "_Shown"), names.end());
}

TEST_F(CrossPromotion, AClickOpensTheStorePageOfThePromotedApp) {
    expected = 1;
    BootWith(R"({"InterstatialAdsdata": [)" + Entry("one", "/img/one.png") + "]}");
    hub().showCPAd();
    // One press on the image does two things: it opens the page and takes the promotion away.
    ASSERT_TRUE(h->Press("CSUtility/CPInter/CPImage"));
    EXPECT_EQ(h->app().openedUrls, std::vector<std::string>{"https://quiver.example/store/details?id=com.example.one"});
    EXPECT_FALSE(h->Find("CSUtility/CPInter"));
    const auto names = EventNames();
    EXPECT_NE(std::find(names.begin(), names.end(), "CP_Inter_one_Clicked"), names.end());
}

TEST_F(CrossPromotion, IconsOnlyOrBadDataNeverShowAFullScreenPromotion) {
    // A null line means that the row expects no particular log message.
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
        // The log is emptied for every row, so a line left by an earlier one cannot satisfy the
        // check.
        lines.clear();
        // Only the icon row has an image to wait for. The name is turned into a std::string
        // because comparing the bare pointers would not compare the text.
        expected = std::string(c.what) == "icons only" ? 1 : 0;
        BootWith(c.data);
        h->StepRealSeconds(0.2);
        EXPECT_FALSE(hub().CPDataReady);
        if (c.line) EXPECT_TRUE(Logged(c.line));
        // The call is made although nothing is ready: it has to log its refusal and leave the
        // screen as it was.
        hub().showCPAd();
        EXPECT_FALSE(h->Find("CSUtility/CPInter"));
        EXPECT_TRUE(Logged("CustomUtilitiesSettings: There no Data for CP or CP is Disabled. Stoping execution "));
    }
}

}  // namespace
}  // namespace services_test
