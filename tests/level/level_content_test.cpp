// The level files: the game's own load cleanly and match the menu's cards; a broken file names
// itself, the field and what was expected, and the other levels still load.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "scenes/level_content.h"

namespace {

namespace fs = std::filesystem;
using quiver::content::LoadLevelDirectory;
using quiver::content::LoadLevelFile;

TEST(LevelContent, TheGamesLevelsLoadAndMatchTheMenusCards) {
    const auto set = LoadLevelDirectory(QUIVER_CONTENT_DIR "/levels");
    EXPECT_TRUE(set.errors.empty()) << testing::PrintToString(set.errors);
    for (int mode = 0; mode < 2; ++mode) {
        std::ifstream cards(std::string(QUIVER_CONTENT_DIR) + "/level_cards_mode" + std::to_string(mode) + ".json");
        // A missing or unreadable card file gives the parser empty input, which it answers with an
        // exception, so the test fails here instead of comparing against no cards.
        const auto doc = nlohmann::json::parse(cards);
        ASSERT_EQ(set.modes[mode].size(), doc["cards"].size()) << "mode " << mode << ": one level per card";
        // The size alone would not show a broken level, because its slot can stay in the list
        // without a value. The check also guards the dereference of the first level below.
        for (const auto& level : set.modes[mode]) ASSERT_TRUE(level.has_value());
    }
    EXPECT_TRUE(set.modes[0][0]->tutorial) << "the first bow level teaches";
}

class BrokenLevel : public testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes that run at the same time out of each other's files,
        // and the removal that follows clears what an aborted run with the same id left behind.
        dir = fs::temp_directory_path() / ("quiver-levels-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
        // One sound level lies beside the broken one, so the directory test can tell that a bad
        // file does not take its neighbours down.
        fs::copy_file(LEVEL_FIXTURES "/plain.json", dir / "plain.json");
        std::ifstream in(LEVEL_FIXTURES "/countdown.json");
        good = nlohmann::json::parse(in);
    }
    void TearDown() override { fs::remove_all(dir); }
    std::string ErrorOf(const nlohmann::json& level) {
        // The stream is a temporary: it is flushed and closed at the end of this statement, before
        // the loader opens the file.
        std::ofstream(dir / "broken.json") << level.dump(1);
        try {
            LoadLevelFile(dir / "broken.json");
        } catch (const quiver::content::ContentError& e) {
            return e.what();
        }
        // Reached when the level loads without complaint. An expected message starts with the
        // file's path, so an empty string cannot match one. An exception of another type passes
        // through and fails the test.
        return "";
    }
    fs::path dir;
    nlohmann::json good;
};

TEST_F(BrokenLevel, NamesTheFileTheFieldAndWhatWasExpected) {
    const std::string file = (dir / "broken.json").string();
    struct Case {
        std::function<void(nlohmann::json&)> damage;
        std::string message;
    } cases[] = {
        {[](nlohmann::json& j) { j.erase("ammo"); }, "$.ammo: expected a value (the field is missing)"},
        {[](nlohmann::json& j) { j["terrain"]["size"] = "big"; }, "$.terrain.size: expected a number, got the text \"big\""},
        {[](nlohmann::json& j) { j["enemies"][1]["hitPoints"] = -5; }, "$.enemies[1].hitPoints: expected a number from 1 to 10000, got the number -5"},
        {[](nlohmann::json& j) { j["terrain"]["water"] = {{{"kind", "lava"}, {"path", {{0, 0}}}, {"width", 5}, {"depth", 1}}}; },
         "$.terrain.water[0].kind: expected one of \"water\", \"ice\", got the text \"lava\""},
        {[](nlohmann::json& j) { j["weather"] = "hail"; }, "$.weather: expected one of \"day\", \"dusk\", \"night\", \"fog\", \"rain\", \"snow\", got the text \"hail\""},
        {[](nlohmann::json& j) { j["timer"]["minutesSeconds"] = 1; }, "$.timer.minutesSeconds: expected true or false, got the number 1"},
        {[](nlohmann::json& j) { j["player"]["health "] = 100; }, "$.player[\"health \"]: unknown field (expected one of: position, heading, health)"},
        {[](nlohmann::json& j) { j["targets"] = 5; }, "$.targets: expected 2: the enemies"},
        {[](nlohmann::json& j) { j["enemies"][1]["id"] = 0; }, "$.enemies[1].id: expected an id no other enemy of the level has"},
    };
    for (const Case& c : cases) {
        // A fresh copy for each case, so that a message can only come from the one field damaged
        // in it.
        nlohmann::json level = good;
        c.damage(level);
        EXPECT_EQ(ErrorOf(level), file + ": " + c.message);
    }
    // The text breaks off in the middle of an object. The syntax error has to arrive as a
    // ContentError too, not as the JSON library's own exception; the wording is left open.
    std::ofstream(dir / "broken.json") << "{ \"mode\": 0, ";
    EXPECT_THROW(LoadLevelFile(dir / "broken.json"), quiver::content::ContentError);
}

TEST_F(BrokenLevel, LeavesItsPlaceEmptyAndTheOtherLevelsLoad) {
    nlohmann::json level = good;
    // Level numbers count from 0 and give the slot: plain.json fills slot 0, this file would fill
    // slot 2.
    level["level"] = 2;
    level.erase("hint");
    std::ofstream(dir / "broken.json") << level.dump();
    const auto set = LoadLevelDirectory(dir);
    // The rejected file adds no slot of its own, so only plain.json counts.
    ASSERT_EQ(set.modes[0].size(), 1u);
    EXPECT_TRUE(set.modes[0][0].has_value());
    ASSERT_EQ(set.errors.size(), 1u);
    EXPECT_NE(set.errors[0].find("broken.json: $.hint: expected a value (the field is missing)"), std::string::npos) << set.errors[0];

    // With the hint restored the file loads; a hidden hint may have an empty text.
    level["hint"] = {{"show", false}, {"text", ""}};
    std::ofstream(dir / "broken.json") << level.dump();
    const auto gap = LoadLevelDirectory(dir);
    // The list reaches up to the highest level loaded, 2, which makes three slots. Slot 1 has no
    // file, stays empty and is reported as the only error.
    ASSERT_EQ(gap.modes[0].size(), 3u);
    EXPECT_FALSE(gap.modes[0][1].has_value());
    ASSERT_EQ(gap.errors.size(), 1u);
    EXPECT_NE(gap.errors[0].find("mode 0 has no usable level 1"), std::string::npos) << gap.errors[0];
}

}  // namespace
