// content/hub.json and content/ads.json: the shipped files agree, broken ones name file, path and
// what was expected.
#include <nlohmann/json.hpp>

#include "platform/engine/json_content.h"
#include "services/hub_settings.h"
#include "tests/services/hub_fixture.h"

namespace services_test {
namespace {

using nlohmann::json;

// The tests parse a shipped JSON file, change the parsed copy, write it under dir and load it
// again, so the shipped files stay as they are. LoadHubSettings returns either a value or an error
// text, while ReadHouseContent throws JsonError. Whether unit ids exist is a separate question,
// put to UnknownUnit after Boot has been given the content of ads.json.
class HubContent : public HubFixture {
protected:
    // If the file is missing or malformed, parse throws and the test fails right here.
    json Shipped(const char* name) {
        std::ifstream in(Application::contentDirectory() + "/" + name);
        return json::parse(in);
    }
    // The name is kept because the expected errors begin with it. The stream is a temporary that
    // closes at the end of its statement, so the file is complete when the path is returned.
    std::string Write(const char* name, const json& j) {
        const std::string file = (dir / name).string();
        std::ofstream(file) << j.dump(2);
        return file;
    }
};

TEST_F(HubContent, TheShippedHubNamesUnitsTheShippedNetworkServes) {
    Boot({}, ads::ReadHouseContent(Application::contentDirectory() + "/ads.json"));
    const auto loaded = quiver::LoadHubSettings(Application::contentDirectory() + "/hub.json");
    ASSERT_TRUE(loaded.value) << loaded.error;
    // An empty answer means that no id was found to be unknown.
    EXPECT_EQ(loaded.value->UnknownUnit("hub.json"), "");
    EXPECT_TRUE(loaded.value->FetchRemoteValues) << "the shipped hub fetches remote settings";
    EXPECT_EQ(loaded.value->SplashSceneName, "Start");
    EXPECT_EQ(loaded.value->MainMenuSceneName, "Main Menu Forest");
}

TEST_F(HubContent, ABrokenHubFileNamesTheFieldAndWhatWasExpected) {
    // The rows cover a wrong type, an empty id, a fraction where a count belongs, and a member
    // name the loader does not know.
    struct Case {
        const char* member;
        json value;
        const char* expected;
    } cases[] = {
        {"EnableLogs", "yes", "hub.json: $.EnableLogs: expected"},
        {"InterestitialIdHigh", "", "hub.json: $.InterestitialIdHigh: expected"},
        {"CrossPromoCount", 2.5, "hub.json: $.CrossPromoCount: expected"},
        {"EnableLogz", true, "EnableLogz"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.member);
        // Every row starts from a fresh copy, so an error can only come from its own change.
        json j = Shipped("hub.json");
        j[c.member] = c.value;
        const auto loaded = quiver::LoadHubSettings(Write("hub.json", j));
        EXPECT_FALSE(loaded.value);
        EXPECT_NE(loaded.error.find(c.expected), std::string::npos) << loaded.error;
    }
    // An empty id of a format that is off is fine.
    json j = Shipped("hub.json");
    // The format is switched off first; only then may its id be empty.
    j["EnableRewardedInterestitial"] = false;
    j["RewardedInterestitialIdMed"] = "";
    EXPECT_TRUE(quiver::LoadHubSettings(Write("hub.json", j)).value);
}

TEST_F(HubContent, AnIdTheNetworkDoesNotServeAsThatFormatIsAContentError) {
    Boot({}, ads::ReadHouseContent(Application::contentDirectory() + "/ads.json"));
    json j = Shipped("hub.json");
    j["OpenAdIDMed"] = "inter-low";
    j["InterestitialIdLow"] = "nowhere";
    // The file is well formed by itself, so loading succeeds. Two ids are wrong, but UnknownUnit
    // reports just one, the open-ad id that exists under another format.
    const auto loaded = quiver::LoadHubSettings(Write("hub.json", j));
    ASSERT_TRUE(loaded.value);
    EXPECT_EQ(loaded.value->UnknownUnit("hub.json"),
              "hub.json: $.OpenAdIDMed: expected the id of an ad unit of format \"appOpen\" (content/ads.json), got \"inter-low\" "
              "(a unit of format \"interstitial\")");
}

TEST_F(HubContent, ABrokenAdsFileNamesTheFieldAndWhatWasExpected) {
    // Each row damages one place. For the duplicate id the error points at units[2], the later of
    // the two, not at the entry it repeats.
    struct Case {
        const char* what;
        std::function<void(json&)> damage;
        const char* expected;
    } cases[] = {
        {"fill above 1", [](json& j) { j["units"][0]["fillRate"] = 2; }, "ads.json: $.units[0].fillRate: expected"},
        {"unknown format", [](json& j) { j["units"][1]["format"] = "video"; }, "ads.json: $.units[1].format: expected"},
        {"duplicate id", [](json& j) { j["units"][2]["id"] = j["units"][1]["id"]; }, "ads.json: $.units[2].id: expected"},
        {"missing test id", [](json& j) { j["testIds"].erase("appOpen"); }, "ads.json: $.testIds"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        json j = Shipped("ads.json");
        c.damage(j);
        const std::string file = Write("ads.json", j);
        try {
            ads::ReadHouseContent(file);
            // This records the failure without leaving the test, so the remaining rows still run.
            ADD_FAILURE() << "accepted";
        } catch (const JsonError& e) {
            EXPECT_NE(std::string(e.what()).find(c.expected), std::string::npos) << e.what();
        }
    }
}

}  // namespace
}  // namespace services_test
