/*
 * Loads the game's menu content and then damaged copies of it, and checks that a failure says
 * which file, where in the JSON and what was expected. The fixture copies the content into a
 * scratch directory, a test damages the copy, and LoadMenuContent returns either the content or an
 * error text. The last two tests go a step further: they build the menu scene on the damaged copy
 * and catch the error log through a sink, which must be taken down before its list of lines is
 * gone.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "progression/economy_content.h"
#include "progression/menu.h"
#include "runtime/core/log.h"
#include "scenes/menu_scene.h"
#include "store/constants.h"
#include "tests/support/harness.h"
#include "tests/support/scratch_directory.h"

using namespace quiver;
namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// A copy of the game's menu content in a directory of its own, to be damaged file by file.
class ContentCopy : public testing::Test {
protected:
    void SetUp() override {
        dir = testing_support::ScratchDirectory("menu-content");
        // copy_file throws when the target exists, so each call needs a scratch directory without
        // an earlier copy.
        for (const char* f : files) fs::copy_file(fs::path(GameContentDirectory()) / f, dir / f);
        // Without the recursive option this copies the files directly in levels, not any folders
        // below it.
        fs::copy(fs::path(GameContentDirectory()) / "levels", dir / "levels");
    }
    void TearDown() override { fs::remove_all(dir); }
    // Parsing throws on text that is not JSON, so this is only for files still intact.
    json Read(const std::string& file) {
        std::ifstream in(dir / file);
        return json::parse(in);
    }
    // The stream is a temporary, closed at the end of the statement, so the file is complete
    // before the loader opens it.
    void Write(const std::string& file, const json& j) { std::ofstream(dir / file) << j.dump(2); }
    void WriteText(const std::string& file, const std::string& text) { std::ofstream(dir / file) << text; }

    // The seven files sitting directly in the content directory; the level files are copied apart
    // from them. A new file that the loader needs must be added here as well, or loads from the
    // copy would fail for the wrong reason.
    static constexpr const char* files[] = {"level_cards_mode0.json", "level_cards_mode1.json", "chapters_mode0.json", "chapters_mode1.json",
                                            "bows.json",              "arrows.json",            "daily_bonus.json"};
    fs::path dir;
};

TEST_F(ContentCopy, TheGamesContentLoadsWithEverythingTheMenuNeeds) {
    auto loaded = LoadMenuContent(GameContentDirectory());
    ASSERT_TRUE(loaded) << loaded.error;
    const MenuContent& c = *loaded.value;
    // Four bow chapters and two gun chapters of six levels, each mode ending on a coming-soon page.
    ASSERT_EQ(c.levelCards1.size(), 24u);
    ASSERT_EQ(c.levelCards2.size(), 12u);
    for (const LevelCardList* cards : {&c.levelCards1, &c.levelCards2}) {
        for (const auto& card : *cards) {
            EXPECT_FALSE(card->levelMainObjective.empty());
            // The weapon number is an index into the bows, so with five bows it may be 0 to 4.
            EXPECT_LT(card->requiredWeaponNumber, static_cast<int>(c.bowEconomy.size()));
        }
    }
    ASSERT_EQ(c.chaptersList1.size(), 5u);
    ASSERT_EQ(c.chaptersList2.size(), 3u);
    for (const ChapterList* chapters : {&c.chaptersList1, &c.chaptersList2}) {
        EXPECT_EQ((*chapters)[0]->starsRequired, 0);
        // Goes over every chapter but the last. Writing k + 1 < size avoids size - 1, which would
        // wrap around for an empty list.
        for (size_t k = 0; k + 1 < chapters->size(); ++k) {
            EXPECT_FALSE((*chapters)[k]->isComingSoon);
            // Two stars on most levels of the chapter before open the next one.
            EXPECT_LE((*chapters)[k]->starsRequired, 12);
        }
        EXPECT_TRUE(chapters->back()->isComingSoon) << "a coming-soon page after the last real chapter";
    }
    for (const auto& card : c.levelCards2) EXPECT_EQ(card->requiredWeaponNumber, 0) << "gun levels need no bow";
    EXPECT_GE(c.bowEconomy.size(), 5u);
    EXPECT_GE(c.arrowEconomy.size(), 4u);
    for (const ArrowEconomy& a : c.arrowEconomy) EXPECT_FALSE(a.upgrades.empty());
    EXPECT_EQ(c.bowEconomy[0].bowUnlockPrice, 0);
    EXPECT_EQ(c.dailyBonuses.size(), 7u);
}

TEST_F(ContentCopy, ADamagedFileFailsWithItsNameTheJsonPathAndWhatWasExpected) {
    struct Case {
        const char* name;
        const char* file;
        std::function<void(json&)> damage;
        std::string expected;
    };
    // The cases run from wrong types and ranges to rules across entries. Erasing one card leaves
    // 23 where 4 chapters of 6 need 24; weapon 9 lies beyond the five bows, numbered 0 to 4;
    // swapping the last two chapters of the second mode puts a real chapter at index 2, where the
    // coming-soon page belongs.
    const std::vector<Case> cases = {
        {"a missing field", "bows.json", [](json& j) { j["bows"][2]["upgrades"][0].erase("upgradeCost"); },
         "bows.json: $.bows[2].upgrades[0].upgradeCost: expected a value (the field is missing)"},
        {"a text for a number", "level_cards_mode0.json", [](json& j) { j["cards"][3]["cashReward"] = "lots"; },
         "level_cards_mode0.json: $.cards[3].cashReward: expected an integer"},
        {"a negative price", "arrows.json", [](json& j) { j["arrows"][1]["arrowPrice"] = -5; },
         "arrows.json: $.arrows[1].arrowPrice: expected an integer from 0 to 2147483647"},
        {"a reward that alone would overflow the cash", "level_cards_mode0.json",
         [](json& j) { j["cards"][3]["cashReward"] = 2147483647; },
         "level_cards_mode0.json: $.cards[3].cashReward: expected an integer from 0 to 1000000"},
        {"a gold bonus beyond any purchase", "daily_bonus.json", [](json& j) { j["days"][2]["bonusAmount"] = 2000000000; },
         "daily_bonus.json: $.days[2].bonusAmount: expected an integer from 0 to 10000"},
        {"an unknown category", "level_cards_mode1.json", [](json& j) { j["cards"][0]["objectives"][2]["category"] = "Speed"; },
         "level_cards_mode1.json: $.cards[0].objectives[2].category: expected one of \"MissionClear\", \"Accuracy\", \"Headshot\", \"Time\", \"PlayerHP\""},
        {"two star objectives", "level_cards_mode0.json", [](json& j) { j["cards"][1]["objectives"].erase(2); },
         "level_cards_mode0.json: $.cards[1].objectives: expected an array of at least 3 entries"},
        {"an arrow without upgrade steps", "arrows.json", [](json& j) { j["arrows"][0]["upgrades"] = json::array(); },
         "arrows.json: $.arrows[0].upgrades: expected an array of at least 1 entries"},
        {"a bonus of no kind", "daily_bonus.json", [](json& j) { j["days"][4]["bonusType"] = "Gems"; },
         "daily_bonus.json: $.days[4].bonusType: expected one of \"Cash\", \"Gold\""},
        {"a flag as a number", "chapters_mode0.json", [](json& j) { j["chapters"][1]["isComingSoon"] = 1; },
         "chapters_mode0.json: $.chapters[1].isComingSoon: expected true or false"},
        {"five cards for a chapter", "level_cards_mode0.json", [](json& j) { j["cards"].erase(5); },
         "level_cards_mode0.json: $.cards: expected 24 cards, six for each of the 4 chapters with levels"},
        {"a bow that does not exist", "level_cards_mode0.json", [](json& j) { j["cards"][2]["requiredWeaponNumber"] = 9; },
         "level_cards_mode0.json: $.cards[2].requiredWeaponNumber: expected a bow number below 5"},
        {"a coming-soon page before a real one", "chapters_mode1.json",
         [](json& j) { j["chapters"] = json::array({j["chapters"][0], j["chapters"][2], j["chapters"][1]}); },
         "chapters_mode1.json: $.chapters[2]: expected a coming-soon chapter"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // SetUp runs again for each case to give it an undamaged copy; otherwise the damage of an
        // earlier case could be reported first.
        SetUp();
        json j = Read(c.file);
        c.damage(j);
        Write(c.file, j);
        auto loaded = LoadMenuContent(dir.string());
        EXPECT_FALSE(loaded);
        // The expected text is searched for within the message, because the message puts the
        // directory in front of the file name.
        EXPECT_NE(loaded.error.find(c.expected), std::string::npos) << loaded.error;
        EXPECT_NE(loaded.error.find((dir / c.file).string()), std::string::npos) << "the file is named in full";
    }
}

TEST_F(ContentCopy, AFileThatIsNotJsonOrIsMissingIsNamed) {
    WriteText("bows.json", "{ \"bows\": [ ");
    auto broken = LoadMenuContent(dir.string());
    EXPECT_NE(broken.error.find("bows.json: not valid JSON"), std::string::npos) << broken.error;
    fs::remove(dir / "daily_bonus.json");
    // Puts the good file back, or the loader could stop at it before reaching the missing one. The
    // overwrite option is needed because the broken file is still there.
    fs::copy_file(fs::path(GameContentDirectory()) / "bows.json", dir / "bows.json", fs::copy_options::overwrite_existing);
    auto missing = LoadMenuContent(dir.string());
    EXPECT_NE(missing.error.find("daily_bonus.json: cannot be read"), std::string::npos) << missing.error;
}

TEST_F(ContentCopy, TheMenuBuiltOnBadContentLogsWhyAndStillWorks) {
    json j = Read("bows.json");
    j["bows"][0]["attack"] = "strong";
    Write("bows.json", j);
    std::vector<std::string> errors;
    // The sink keeps a reference to errors, and the line is only a view, so its text is copied
    // into the list at once.
    engine::Log::SetSink([&](engine::LogLevel level, std::string_view line) {
        if (level == engine::LogLevel::Error) errors.emplace_back(line);
    });
    {
        // The inner block ends the engine while the sink is still in place, so errors logged
        // during shutdown are caught too.
        testing_support::Harness h;
        engine::PlayerPrefs::SetInt(Constants::CONSENT_ACCEPTED, 1);  // past the consent dialog
        h.RegisterScene(1, "Main Menu Forest", [this] { BuildMenuScene(dir.string()); });
        h.RegisterScene(2, "Level", [] {});
        ASSERT_TRUE(h.LoadScene(1));
        h.StepSeconds(2);
        EXPECT_TRUE(h.Press("MenuCanvas/MainMenu/Play"));
        EXPECT_TRUE(h.Press("MenuCanvas/ModeSelection/Bow"));
        // The press itself succeeds; the load of scene 2 must not follow.
        EXPECT_TRUE(h.Press("MenuCanvas/LevelSelection/SideBar/Play"));
        h.Step();
        EXPECT_EQ(engine::SceneManager::GetActiveScene().buildIndex, 1) << "no level to play";
        Menu::instance->GoToUpgrades();  // an armory without bows
        h.StepSeconds(0.5);
        EXPECT_NE(h.Find("MenuCanvas/Upgrades"), nullptr);
    }
    // Removes the sink before errors goes out of scope; a later log line would otherwise write to
    // a dead list.
    engine::Log::SetSink({});
    ASSERT_FALSE(errors.empty());
    EXPECT_NE(errors[0].find("bows.json: $.bows[0].attack: expected a number"), std::string::npos) << errors[0];
}

TEST_F(ContentCopy, ACardWithoutItsLevelFileIsAnErrorAtLoadNotABlankCard) {
    // Level files count from 1 and levels from 0, so gun-6 belongs to card index 5 of mode 1.
    fs::remove(dir / "levels" / "gun-6.json");
    std::vector<std::string> errors;
    engine::Log::SetSink([&](engine::LogLevel level, std::string_view line) {
        if (level == engine::LogLevel::Error) errors.emplace_back(line);
    });
    {
        testing_support::Harness h;
        h.RegisterScene(1, "Main Menu Forest", [this] { BuildMenuScene(dir.string()); });
        ASSERT_TRUE(h.LoadScene(1));
        h.Step();
    }
    engine::Log::SetSink({});
    ASSERT_FALSE(errors.empty());
    EXPECT_NE(errors[0].find((dir / "level_cards_mode1.json").string() + ": $.cards[5]: expected a level file for mode 1 level 5"),
              std::string::npos)
        << errors[0];
}

}  // namespace
