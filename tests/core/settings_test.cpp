/*
 * Checks the settings document at two levels: SettingsFile, which keeps one JSON object on disk,
 * and PlayerSettings, the typed static calls that start out empty with each harness engine. The
 * file tests write into a scratch directory and open the same path again to see what was really
 * stored. Log lines are caught in a vector, so tests can count and search the messages about wrong
 * kinds and broken files.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "platform/engine.h"
#include "runtime/core/log.h"
#include "runtime/core/settings_file.h"
#include "tests/support/harness.h"
#include "tests/support/scratch_directory.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// Removes the whole directory at the end of the scope, also when a failed ASSERT leaves the test
// early. Declare it before the SettingsFile that uses it, so that it is destroyed last.
struct TempDir {
    fs::path path = testing_support::ScratchDirectory("settings");
    ~TempDir() { fs::remove_all(path); }
};

std::string ReadAll(const fs::path& p) {
    std::ifstream in(p);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The sink holds a pointer to this object, so the object must not be copied or moved, and the
// destructor has to take the sink off before the vector is gone. Only lines logged after
// construction are caught.
struct LogCapture {
    std::vector<std::string> lines;
    LogCapture() {
        Log::SetSink([this](LogLevel, std::string_view l) { lines.emplace_back(l); });
    }
    ~LogCapture() { Log::SetSink({}); }
};

TEST(PlayerSettings, MembersRoundTripThroughTheFileAndKeepTheOthers) {
    TempDir dir;
    // The test does not create the "quiver" directory; SettingsFile has to.
    const fs::path file = dir.path / "quiver" / "settings.json";
    {
        SettingsFile settings(file);
        settings.Set("quality", "High");
        settings.Set("mouseSensitivity", 0.06);
        settings.Set("bindings", nlohmann::json::parse(R"({"Fire": ["Mouse Left"]})"));
    }
    // Another program's member survives a write of ours.
    {
        std::ifstream in(file);
        nlohmann::json doc = nlohmann::json::parse(in);
        doc["theirs"] = 7;
        // The unnamed stream truncates the file and closes it at the end of the statement, so the
        // text is on disk before the file is opened again.
        std::ofstream(file) << doc.dump();
    }
    SettingsFile reopened(file);
    reopened.Set("quality", "Low");
    SettingsFile last(file);
    ASSERT_NE(last.Find("quality"), nullptr);
    EXPECT_EQ(*last.Find("quality"), "Low");
    EXPECT_EQ(*last.Find("mouseSensitivity"), 0.06);
    EXPECT_EQ(*last.Find("theirs"), 7);
    EXPECT_EQ((*last.Find("bindings"))["Fire"][0], "Mouse Left");
    // A finished write leaves no temporary file beside the settings.
    EXPECT_FALSE(fs::exists(file.string() + ".tmp"));
}

TEST(PlayerSettings, TheFacadeReadsTypedMembersAndNamesAWrongKindOnce) {
    testing_support::Harness h;
    LogCapture log;
    PlayerSettings::SetString("remoteSettingsUrl", "file:///tmp/remote.json");
    PlayerSettings::SetNumber("mouseSensitivity", 0.05);
    PlayerSettings::SetBool("vsync", true);
    PlayerSettings::SetJson("bindings", R"({"Fire": "Mouse Left"})");
    EXPECT_EQ(PlayerSettings::GetString("remoteSettingsUrl"), "file:///tmp/remote.json");
    EXPECT_EQ(PlayerSettings::GetNumber("mouseSensitivity"), 0.05);
    EXPECT_EQ(PlayerSettings::GetBool("vsync"), true);
    // The text comes back in compact form, without the space that was passed in after the colon.
    EXPECT_EQ(PlayerSettings::GetJson("bindings"), R"({"Fire":"Mouse Left"})");
    EXPECT_EQ(PlayerSettings::GetNumber("absent"), std::nullopt);

    // Wrong kinds: nothing comes back, and the member is named in one line however often it is read.
    EXPECT_EQ(PlayerSettings::GetNumber("remoteSettingsUrl"), std::nullopt);
    EXPECT_EQ(PlayerSettings::GetNumber("remoteSettingsUrl"), std::nullopt);
    EXPECT_EQ(PlayerSettings::GetString("vsync"), std::nullopt);
    // Three wrong reads but two members, so two lines; reading the absent member logged nothing.
    ASSERT_EQ(log.lines.size(), 2u);
    EXPECT_NE(log.lines[0].find("\"remoteSettingsUrl\": expected a finite number"), std::string::npos) << log.lines[0];

    // Values that would corrupt the document are refused; the old value stands.
    PlayerSettings::SetNumber("mouseSensitivity", std::numeric_limits<double>::quiet_NaN());
    PlayerSettings::SetJson("bindings", "{not json");
    EXPECT_EQ(PlayerSettings::GetNumber("mouseSensitivity"), 0.05);
    EXPECT_EQ(PlayerSettings::GetJson("bindings"), R"({"Fire":"Mouse Left"})");
    PlayerSettings::Remove("vsync");
    EXPECT_EQ(PlayerSettings::GetBool("vsync"), std::nullopt);
}

TEST(PlayerSettings, EachEngineStartsWithItsOwnMemorySettings) {
    { testing_support::Harness h; PlayerSettings::SetString("quality", "Ultra"); }
    testing_support::Harness h;
    EXPECT_EQ(PlayerSettings::GetString("quality"), std::nullopt);
}

TEST(PlayerSettings, ABrokenFileIsSetAsideAndDefaultsStand) {
    // The first text breaks off after the colon and cannot be parsed; the second is valid JSON but
    // an array. Each needs its own message.
    const struct {
        const char* text;
        const char* says;
    } cases[] = {{"{\"quality\": ", "not valid JSON"}, {"[1, 2]", "expected one JSON object"}};
    for (auto& c : cases) {
        TempDir dir;
        const fs::path file = dir.path / "settings.json";
        std::ofstream(file) << c.text;
        // In place before the file is opened, because the complaint comes from the constructor.
        LogCapture log;
        SettingsFile settings(file);
        EXPECT_EQ(settings.Find("quality"), nullptr);
        ASSERT_EQ(log.lines.size(), 1u);
        EXPECT_NE(log.lines[0].find(c.says), std::string::npos) << log.lines[0];
        EXPECT_NE(log.lines[0].find(file.string()), std::string::npos) << log.lines[0];
        EXPECT_EQ(ReadAll(file.string() + ".bad"), c.text);  // the player's text is kept
        settings.Set("quality", "Medium");
        // A fresh SettingsFile shows that the value reached the disk under the original path; the
        // temporary lives until the comparison is done.
        EXPECT_EQ(*SettingsFile(file).Find("quality"), "Medium");
    }
}

TEST(PlayerSettings, TheDefaultPathFollowsTheXdgRules) {
    EXPECT_EQ(DefaultSettingsPath("/cfg", "/home/p"), fs::path("/cfg/quiver/settings.json"));
    // A relative configuration directory is ignored just like a missing one, and the home
    // directory is used instead.
    EXPECT_EQ(DefaultSettingsPath("relative", "/home/p"), fs::path("/home/p/.config/quiver/settings.json"));
    EXPECT_EQ(DefaultSettingsPath(nullptr, "/home/p"), fs::path("/home/p/.config/quiver/settings.json"));
    // With neither directory known there is no path at all, so callers must expect an empty one.
    EXPECT_EQ(DefaultSettingsPath(nullptr, nullptr), fs::path());
}

}  // namespace
