/*
 * Builds one headless run of the services per Boot call and lets a test step it, search its log
 * lines and read back the events it wrote. A test first fills the members Boot reads, such as
 * settings or dependencyStatus, then boots, steps the harness and calls StartAds if it needs ads.
 * Boot gives the harness's engine to the analytics, ad and download services, so these must go
 * before the harness does. The directory, the store and the collected lines belong to the fixture
 * and outlast a run, so a second Boot in the same test starts from what the first one saved.
 */
#pragma once
// A run of the game's services headless: the real hub in a start scene with stand-in menu and level
// scenes, the real analytics service writing into a temporary directory, and the house ad network
// on units the test chooses.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "runtime/ads/house_network.h"
#include "runtime/analytics/downloads.h"
#include "runtime/analytics/local_analytics.h"
#include "runtime/core/log.h"
#include "services/cs_utility.h"
#include "tests/support/harness.h"
#include "tests/support/scratch_directory.h"

namespace services_test {

using namespace engine;
using quiver::CSUtility;
namespace fs = std::filesystem;

// Every unit of the hub fills at once unless the test says otherwise.
inline ads::HouseContent Units(double fill = 1, double latency = 0.1) {
    ads::HouseContent c;
    c.testIds = {"test-banner", "test-inter", "test-rewarded", "test-rewarded-inter", "test-open"};
    // Every unit made here shares the caller's fill rate and latency. Ids are kind plus level,
    // "inter" and "High" giving "interHigh", and must match the ids Boot assigns to the hub, or
    // the hub would ask for units that do not exist.
    auto add = [&](const std::string& id, ads::AdFormat f) {
        ads::HouseUnit u;
        u.id = id;
        u.format = f;
        u.fillRate = fill;
        u.loadLatency = latency;
        // A test that wants an ad watched to its end has to step more than these three seconds.
        u.duration = 3;
        c.units.push_back(u);
    };
    for (const char* level : {"High", "Med", "Low"}) {
        add(std::string("open") + level, ads::AdFormat::AppOpen);
        add(std::string("banner") + level, ads::AdFormat::Banner);
        add(std::string("big") + level, ads::AdFormat::Banner);
        add(std::string("inter") + level, ads::AdFormat::Interstitial);
        add(std::string("video") + level, ads::AdFormat::Rewarded);
        add(std::string("rinter") + level, ads::AdFormat::RewardedInterstitial);
    }
    // The position in testIds is cast to the ad format, so the list must keep the order of the
    // enum. Reordering it would pair a test id with another format.
    for (size_t f = 0; f < c.testIds.size(); ++f) c.units.push_back(ads::TestUnit(static_cast<ads::AdFormat>(f), c.testIds[f]));
    return c;
}

class HubFixture : public testing::Test {
protected:
    void SetUp() override {
        dir = testing_support::ScratchDirectory("services");
        // The sink holds a pointer to this fixture, so TearDown has to replace it before the
        // fixture goes. Debug lines are dropped here and cannot be asserted on.
        Log::SetSink([this](LogLevel level, std::string_view line) {
            if (level != LogLevel::Debug) lines.emplace_back(line);
        });
    }
    void TearDown() override {
        if (HasFailure())
            for (const std::string& l : lines) std::cerr << "log: " << l << "\n";
        // The run ends before the sink is cleared and the directory removed, so whatever the
        // services log or write while closing still has somewhere to go.
        Shutdown();
        Log::SetSink({});
        fs::remove_all(dir);
    }

    // Boots a run; `configure` sets the hub's scene values before it starts.
    void Boot(std::function<void(CSUtility&)> configure = {}, ads::HouseContent units = Units(),
              DateTime startUtc = DateTime::FromCivil(2026, 12, 23, 12, 0, 0)) {
        // Ends an earlier run first, which lets a test boot twice. On the first call there is
        // nothing to release and this does nothing.
        Shutdown();
        testing_support::HarnessOptions o;
        o.store = &store;
        o.startUtc = startUtc;
        h = std::make_unique<testing_support::Harness>(o);
        // Set before any service or scene is built, so code that reads the settings while starting
        // finds the test's values.
        for (const auto& [member, value] : settings) PlayerSettings::SetString(member, value);
        analytics::AnalyticsConfig ac;
        ac.stateDirectory = dir / "state";
        ac.cacheDirectory = dir / "cache";
        ac.dependencyStatus = dependencyStatus;
        ac.fetchLimits = fetchLimits;
        ac.events.firstRetrySeconds = 0.05;
        ac.events.maxRetrySeconds = 0.2;
        analyticsService = std::make_unique<analytics::LocalAnalytics>(h->engine(), ac);
        network = std::make_unique<ads::HouseNetwork>(h->engine(), std::move(units), 7);
        downloads = std::make_unique<analytics::Downloads>(h->engine(), downloadLimits);
        // A test's own buildStart replaces the whole start scene, and configure is then not
        // called.
        if (buildStart) h->RegisterScene(0, "Start", buildStart);
        else h->RegisterScene(0, "Start", [configure] {
            auto* hub = GameObject::Create("CSUtility")->AddComponent<CSUtility>();
            hub->SplashSceneName = "Start";
            hub->MainMenuSceneName = "Main Menu Forest";
            hub->OpenAdIDHigh = "openHigh", hub->OpenAdIDMed = "openMed", hub->OpenAdIDLow = "openLow";
            hub->SimpleBannerIdHigh = "bannerHigh", hub->SimpleBannerIdMed = "bannerMed", hub->SimpleBannerIdLow = "bannerLow";
            hub->BigBannerIdHigh = "bigHigh", hub->BigBannerIdMed = "bigMed", hub->BigBannerIdLow = "bigLow";
            hub->InterestitialIdHigh = "interHigh", hub->InterestitialIdMed = "interMed", hub->InterestitialIdLow = "interLow";
            hub->RewardedVideoIdHigh = "videoHigh", hub->RewardedVideoIdMed = "videoMed", hub->RewardedVideoIdLow = "videoLow";
            hub->RewardedInterestitialIdHigh = "rinterHigh", hub->RewardedInterestitialIdMed = "rinterMed",
            hub->RewardedInterestitialIdLow = "rinterLow";
            hub->EnableLogs = true;
            auto* bg = GameObject::Create("OpenAdBG", hub->gameObject());
            bg->SetActive(false);
            hub->OpenAdBG = bg;
            // Runs after the values above, so a test can override any of them, EnableLogs
            // included.
            if (configure) configure(*hub);
        });
        h->RegisterScene(1, "Main Menu Forest", [] { GameObject::Create("MenuStandIn"); });
        h->RegisterScene(2, "Level", [] { GameObject::Create("LevelStandIn"); });
        // A failed assertion here returns from Boot only; the calling test goes on to its next
        // line.
        ASSERT_TRUE(h->LoadScene(0));
    }
    // Services go first and the harness last, because they were built on its engine. Resetting an
    // empty pointer does nothing, so calling this twice or without a Boot is fine.
    void Shutdown() {
        downloads.reset();
        network.reset();
        analyticsService.reset();
        h.reset();
    }

    // Needs a live hub, so call it between Boot and Shutdown.
    CSUtility& hub() { return *CSUtility::Instance(); }
    std::string Scene() { return SceneManager::GetActiveScene().name; }
    // Steps until the remote fetch has answered and its result is applied.
    void StepThroughFetch() {
        // These frames let the hub get as far as asking for the remote values. The wait then
        // blocks for the answer, and the later frames let the run act on it.
        h->Step(3);
        analyticsService->WaitForFetch();
        h->Step(3);
    }
    // Matches a whole line, prefix included; CountStartingWith is the one for partial matches.
    bool Logged(std::string_view line) const { return std::find(lines.begin(), lines.end(), line) != lines.end(); }
    int CountStartingWith(std::string_view prefix) const {
        return static_cast<int>(std::count_if(lines.begin(), lines.end(), [&](const std::string& l) { return l.starts_with(prefix); }));
    }
    // The events written so far, one JSON object each.
    std::vector<nlohmann::json> Events() {
        // Flushed first so that events still held by the log are in the file. After Shutdown there
        // is no service left and the file is read as it stands; a missing file gives an empty
        // list.
        if (analyticsService) analyticsService->events().Flush();
        std::vector<nlohmann::json> out;
        std::ifstream in(dir / "state" / "analytics.jsonl");
        std::string line;
        while (std::getline(in, line)) out.push_back(nlohmann::json::parse(line));
        return out;
    }
    std::vector<std::string> EventNames() {
        std::vector<std::string> names;
        for (const auto& e : Events()) names.push_back(e["name"].get<std::string>());
        return names;
    }
    // The ad start-up as the consent step asks for it, stepped until the network has reported.
    void StartAds(bool personalized = true) {
        hub().initCSUtility(personalized, quiver::AdSize::SmartBanner, quiver::BannerPosition::Top, false);
        // Longer than the 0.1 second load latency Units gives by default, so first loads have time
        // to finish.
        h->StepRealSeconds(0.3);
    }

    fs::path dir;
    MemoryStore store;
    std::vector<std::pair<std::string, std::string>> settings;  // the player's settings members
    std::function<void()> buildStart;  // a start scene of the test's own in place of the stand-in hub
    analytics::DependencyStatus dependencyStatus = analytics::DependencyStatus::Available;
    analytics::HttpLimits fetchLimits{3000, 5000, 256 * 1024};
    std::vector<std::string> lines;
    // Declared before the services, so that even plain member destruction, which runs in reverse
    // order, removes them before the harness.
    std::unique_ptr<testing_support::Harness> h;
    std::unique_ptr<analytics::LocalAnalytics> analyticsService;
    std::unique_ptr<ads::HouseNetwork> network;
    analytics::DownloadLimits downloadLimits;
    std::unique_ptr<analytics::Downloads> downloads;
};

}  // namespace services_test
