// Saves of other formats: today's golden save loads unchanged; an older format is brought up to date
// in place after a copy is kept; a failed upgrade leaves the file as it was.
#include <gmock/gmock.h>

#include <array>
#include <string>

#include "golden_values.h"
#include "runtime/store/store_error.h"
#include "sqlite_files.h"
#include "store/constants.h"
#include "store_fixture.h"

namespace quiver::testing {
namespace {
namespace fs = std::filesystem;
using engine::SqliteStore;

const fs::path GoldenSave = fs::path(QUIVER_STORE_GOLDEN_DIR) / "progress-format-1.db";

// The golden save in a directory of its own, as a player's data directory would hold it.
fs::path CopyGolden(const TempDir& dir) {
    const fs::path file = dir.path() / SqliteStore::FileName;
    fs::copy_file(GoldenSave, file);
    return file;
}

// Every golden key reads back as written, and nothing else is stored beside the three dates.
void ExpectGoldenValues(engine::KeyValueStore& store) {
    for (const auto& g : GoldenValues()) {
        SCOPED_TRACE(g.key);
        if (const auto* n = std::get_if<int32_t>(&g.value)) EXPECT_EQ(store.GetInt(g.key), *n);
        else EXPECT_EQ(store.GetString(g.key), std::get<std::string>(g.value));
    }
    // Read at another offset: the same instants.
    engine::VirtualWallClock clock{GoldenSavedTime.ticks, -5 * 3600};
    const auto saved = engine::detail::context();
    engine::detail::context().store = &store;
    engine::detail::context().wallClock = &clock;
    EXPECT_EQ(Constants::GetTime().value().ToUniversalTime().ticks, GoldenSavedTime.ticks);
    EXPECT_EQ(Constants::GetSavedReadyToUnlockTime().value().ToUniversalTime().ticks, GoldenUnlockTime.ticks);
    EXPECT_EQ(Constants::GetDailyBonusLastTime().value().ToUniversalTime().ticks, GoldenBonusTime.ticks);
    engine::detail::context() = saved;
}

std::string RowCount(const fs::path& file) { return Rows(file, "SELECT count(*) FROM prefs").at(0); }

TEST(StoreFormat, TheGoldenSaveLoadsUnchanged) {
    TempDir dir;
    const fs::path file = CopyGolden(dir);
    std::vector<std::string> log;
    {
        SqliteStore store(dir.path(), [&](std::string_view line) { log.emplace_back(line); });
        EXPECT_TRUE(store.movedAsideTo().empty());
        ExpectGoldenValues(store);
    }
    EXPECT_THAT(log, ::testing::IsEmpty());
    EXPECT_EQ(RowCount(file), std::to_string(GoldenValues().size() + 3));
}

// A later format of the same layout, two steps away from format 1.
constexpr std::array<const char*, 2> LaterSteps = {
    "UPDATE prefs SET value = value * 10 WHERE key = 'CURRENT_GOLD'",  // 1 -> 2
    "INSERT INTO prefs(key, value) VALUES ('FORMAT_3_KEY', 3)",         // 2 -> 3
};

TEST(StoreFormat, AnOlderSaveIsUpgradedInPlaceAfterACopyIsKept) {
    TempDir dir;
    const fs::path file = CopyGolden(dir);
    const SqliteStore::Format later{3, LaterSteps};
    std::vector<std::string> log;
    {
        SqliteStore store(dir.path(), [&](std::string_view line) { log.emplace_back(line); }, later);
        EXPECT_TRUE(store.movedAsideTo().empty());
        EXPECT_EQ(store.backupPath(), dir.path() / "progress.db.format-1");
        EXPECT_EQ(store.GetInt("CURRENT_GOLD"), 410);
        EXPECT_EQ(store.GetInt("FORMAT_3_KEY"), 3);
        EXPECT_EQ(store.GetInt("CURRENT_COINS"), 2147483000);
        EXPECT_EQ(store.GetString("PLAYER_NAME"), "Robin of Löxley 🏹");
    }
    ASSERT_EQ(log.size(), 1u);
    EXPECT_THAT(log[0], ::testing::HasSubstr("from format 1 to 3"));
    EXPECT_THAT(Rows(file, "PRAGMA user_version"), ::testing::ElementsAre("3"));

    // The copy is the save as it was, and opens as one.
    const fs::path copy = dir.path() / "progress.db.format-1";
    EXPECT_THAT(Rows(copy, "PRAGMA user_version"), ::testing::ElementsAre("1"));
    EXPECT_EQ(Rows(copy, "SELECT key, value FROM prefs ORDER BY key"),
              Rows(GoldenSave, "SELECT key, value FROM prefs ORDER BY key"));

    // Once upgraded, the file opens as it is: no second upgrade, no second copy.
    log.clear();
    SqliteStore again(dir.path(), [&](std::string_view line) { log.emplace_back(line); }, later);
    EXPECT_TRUE(again.backupPath().empty());
    EXPECT_EQ(again.GetInt("CURRENT_GOLD"), 410);
    EXPECT_THAT(log, ::testing::IsEmpty());
}

TEST(StoreFormat, AFailedUpgradeLeavesTheSaveAsItWas) {
    TempDir dir;
    const fs::path file = CopyGolden(dir);
    constexpr std::array<const char*, 1> broken = {"UPDATE no_such_table SET value = 1"};
    try {
        SqliteStore store(dir.path(), [](std::string_view) {}, SqliteStore::Format{2, broken});
        FAIL() << "a failed upgrade opened the store";
    } catch (const engine::StoreError& e) {
        EXPECT_THAT(e.what(), ::testing::HasSubstr(file.string()));
        EXPECT_THAT(e.what(), ::testing::HasSubstr("from format 1 to 2"));
        EXPECT_THAT(e.what(), ::testing::HasSubstr("no_such_table"));
    }
    EXPECT_THAT(Rows(file, "PRAGMA user_version"), ::testing::ElementsAre("1"));
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir.path())) names.push_back(entry.path().filename().string());
    EXPECT_THAT(names, ::testing::Each(::testing::Not(::testing::HasSubstr("damaged"))));
    EXPECT_THAT(names, ::testing::Each(::testing::Not(::testing::HasSubstr("format-"))));
    SqliteStore store(dir.path());  // this version still plays it
    ExpectGoldenValues(store);
}

}  // namespace
}  // namespace quiver::testing
