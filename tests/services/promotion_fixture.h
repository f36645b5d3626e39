#pragma once
// Cross-promotion runs: the real hub object of the start scene with its promotion screen, on
// promotion data whose images a real HTTP server on loopback serves.
#include <chrono>
#include <functional>
#include <string>
#include <thread>

#include "scenes/service_hub.h"
#include "services/icon_ads.h"
#include "tests/services/hub_fixture.h"
#include "tests/services/loopback_server.h"

namespace services_test {

// A 1 x 1 PNG.
inline const std::string kPng("\x89PNG\r\n\x1a\n\0\0\0\rIHDR\0\0\0\x01\0\0\0\x01\x08\x06\0\0\0\x1f\x15\xc4\x89\0\0\0\rIDATx\x9c"
                              "c\xf8\xcf\xc0\xf0\x1f\0\x05\0\x01\xff\x89\x99=\x1d\0\0\0\0IEND\xae" "B`\x82",
                              70);

class CrossPromotion : public HubFixture {
protected:
    void SetUp() override {
        HubFixture::SetUp();
        // The icons' shared list and turn last for a run of the game; each test is one.
        quiver::IconAds::mList.clear();
        quiver::IconAds::cpIconIndex = 0;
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
    // The start scene with the hub on these data; `configure` sets more of its scene values.
    void BootHub(const std::string& data, std::function<void(CSUtility&)> configure = {}) {
        buildStart = [data, configure] {
            quiver::BuildServiceHub("Start", "Main Menu Forest", "/nonexistent");
            CSUtility* hub = CSUtility::Instance();
            hub->SDK_CP_Data = data;
            hub->EnableCrossPromo = true;
            hub->EnableLogs = true;
            hub->StoreDetailsPageUrl = "https://quiver.example/store/details";
            if (configure) configure(*hub);
        };
        Boot();
        h->Step(3);
    }
    // The ad start-up, stepped until `expected` images have arrived (or five seconds have passed).
    void StartAdsAndWaitForImages() {
        StartAds();
        for (int i = 0; i < 500 && hub().interCPFinalData.size() + hub().IconCPFinalData.size() < expected; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            h->Step();
        }
    }
    void BootWith(const std::string& data, std::function<void(CSUtility&)> configure = {}) {
        BootHub(data, std::move(configure));
        StartAdsAndWaitForImages();
    }

    LoopbackServer server;
    size_t expected = 0;
};

}  // namespace services_test
