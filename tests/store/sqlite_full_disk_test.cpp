// A commit that fails, as on a full disk, loses nothing: what the game reads is what it wrote, the
// writes reach the file at the first commit that works, and what was committed before stays.
#include <gmock/gmock.h>

#include <string>

#include "sqlite_files.h"
#include "store_fixture.h"

namespace quiver::testing {
namespace {
using engine::SqliteStore;

// Every connection opened while this lives is held to SQLite's own size limit: pages beyond it fail
// with SQLITE_FULL, as a full disk would. `Free` lets the last connection opened before `Hold` grow
// again: the store's own, which it opens last.
class SizeLimit {
public:
    explicit SizeLimit(int pages) {
        limitPages = pages;
        holding = false;
        sqlite3_auto_extension(reinterpret_cast<void (*)()>(&Apply));
    }
    ~SizeLimit() { sqlite3_cancel_auto_extension(reinterpret_cast<void (*)()>(&Apply)); }
    static void Hold() { holding = true; }
    static void Free() {
        sqlite3_exec(lastOpened, "PRAGMA max_page_count = 1000000", nullptr, nullptr, nullptr);
    }

private:
    static int Apply(sqlite3* db, char**, const void*) {
        const std::string pragma = "PRAGMA max_page_count = " + std::to_string(limitPages);
        sqlite3_exec(db, pragma.c_str(), nullptr, nullptr, nullptr);
        if (!holding) lastOpened = db;
        return SQLITE_OK;
    }
    static inline int limitPages = 0;
    static inline sqlite3* lastOpened = nullptr;
    static inline bool holding = false;
};

TEST(StoreSqlite, AFailedCommitKeepsTheWritesReadableAndWritesThemLater) {
    TempDir dir;
    {
        SqliteStore store(dir.path());
        store.SetInt("CURRENT_COINS", 5000);
        store.SetInt("CURRENT_LEVEL_SELECTED_", 0);
        store.SetString("PLAYER_NAME", "Robin");
    }
    std::vector<std::string> log;
    {
        SizeLimit limit(3);  // the few pages the file has now, and no more
        SqliteStore store(dir.path(), [&](std::string_view line) { log.emplace_back(line); });
        SizeLimit::Hold();
        // A frame's writes, large enough to need pages the limit does not give.
        store.SetInt("CURRENT_LEVEL_SELECTED_", 1);
        store.SetInt("CURRENT_COINS", 7250);
        for (int i = 0; i < 400; ++i) store.SetString("FILLER_" + std::to_string(i), std::string(100, 'f'));
        store.DeleteKey("PLAYER_NAME");
        store.Commit();
        ASSERT_THAT(log, ::testing::Contains(::testing::HasSubstr("full"))) << "the limit did not bite";
        EXPECT_TRUE(store.hasPendingWrites());

        // What the game wrote is what it reads, frame after frame, while the disk stays full.
        for (int frame = 0; frame < 3; ++frame) {
            EXPECT_EQ(store.GetInt("CURRENT_LEVEL_SELECTED_"), 1);
            EXPECT_EQ(store.GetInt("CURRENT_COINS"), 7250);
            EXPECT_FALSE(store.HasKey("PLAYER_NAME"));
            EXPECT_EQ(store.GetString("FILLER_399"), std::string(100, 'f'));
            store.SetInt("USER_POWER_", 6 - frame);
            store.Commit();
        }
        // Another program still reads the last commit that worked.
        EXPECT_THAT(Rows(dir.path() / "progress.db", "SELECT value FROM prefs WHERE key = 'CURRENT_COINS'"),
                    ::testing::ElementsAre("5000"));

        SizeLimit::Free();  // space again: the next commit writes everything kept
        store.Commit();
        EXPECT_FALSE(store.hasPendingWrites());
        EXPECT_THAT(log.back(), ::testing::HasSubstr("takes writes again"));
    }
    SqliteStore reopened(dir.path());
    EXPECT_EQ(reopened.GetInt("CURRENT_LEVEL_SELECTED_"), 1);
    EXPECT_EQ(reopened.GetInt("CURRENT_COINS"), 7250);
    EXPECT_EQ(reopened.GetInt("USER_POWER_"), 4);
    EXPECT_FALSE(reopened.HasKey("PLAYER_NAME"));
    EXPECT_EQ(reopened.GetString("FILLER_0"), std::string(100, 'f'));
}

TEST(StoreSqlite, DeletingEverythingIsKeptTooWhenItsCommitFails) {
    TempDir dir;
    {
        SqliteStore store(dir.path());
        for (int i = 0; i < 50; ++i) store.SetInt("OLD_" + std::to_string(i), i);
    }
    SizeLimit limit(2);
    SqliteStore store(dir.path(), [](std::string_view) {});
    SizeLimit::Hold();
    store.DeleteAll();
    for (int i = 0; i < 400; ++i) store.SetString("NEW_" + std::to_string(i), std::string(100, 'n'));
    store.Commit();
    ASSERT_TRUE(store.hasPendingWrites());
    EXPECT_FALSE(store.HasKey("OLD_7"));
    EXPECT_EQ(store.GetInt("OLD_7"), std::nullopt);
    EXPECT_TRUE(store.HasKey("NEW_7"));
    SizeLimit::Free();
    store.Commit();
    EXPECT_FALSE(store.hasPendingWrites());
    EXPECT_THAT(Rows(dir.path() / "progress.db", "SELECT count(*) FROM prefs WHERE key LIKE 'OLD%'"),
                ::testing::ElementsAre("0"));
}

}  // namespace
}  // namespace quiver::testing
