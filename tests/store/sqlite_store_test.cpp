// The SQLite file: reopening, the frame transaction, the file layout, damaged files, directories.
#include <gmock/gmock.h>

#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include "runtime/store/data_directory.h"
#include "runtime/store/store_error.h"
#include "sqlite_files.h"
#include "store_fixture.h"

namespace quiver::testing {
namespace {
namespace fs = std::filesystem;
using engine::SqliteStore;
using engine::StoreError;
using ::testing::HasSubstr;

// Keeps the log lines for later checks. The sink captures this object's address, so a Logged must
// outlive each store that was given its sink.
struct Logged {
    std::vector<std::string> lines;
    SqliteStore::LogSink sink() {
        return [this](std::string_view line) { lines.emplace_back(line); };
    }
};

TEST(StoreSqlite, ReopenedStoreHoldsWhatWasWrittenBeforeClosing) {
    TempDir dir;
    {
        SqliteStore store(dir.path());
        store.SetInt("CURRENT_COINS", 7250);
        store.SetString("PLAYER_NAME", "Robin");
        store.SetInt("GONE", 1);
        store.Commit();
        // GONE is already committed with the value 1, so the delete is a pending write of its own
        // and reaches the file only through the commit on closing.
        store.DeleteKey("GONE");
        store.SetInt("CURRENT_GOLD", 12);  // not committed by hand: closing commits it
    }
    SqliteStore store(dir.path());
    EXPECT_EQ(store.GetInt("CURRENT_COINS"), 7250);
    EXPECT_EQ(store.GetString("PLAYER_NAME"), "Robin");
    EXPECT_EQ(store.GetInt("CURRENT_GOLD"), 12);
    EXPECT_FALSE(store.HasKey("GONE"));
    // An empty path means the existing file was accepted and nothing was moved aside.
    EXPECT_TRUE(store.movedAsideTo().empty());
}

TEST(StoreSqlite, WritesReachOtherReadersOnlyWithTheCommit) {
    TempDir dir;
    SqliteStore game(dir.path());
    // A second connection to the same file, standing in for another reader.
    SqliteStore other(dir.path());
    EXPECT_FALSE(game.hasPendingWrites());
    game.SetInt("USER_POWER_", 6);
    // The second write to a key within one frame wins: the read below gives 5, not 6.
    game.SetInt("USER_POWER_", 5);
    EXPECT_TRUE(game.hasPendingWrites());
    EXPECT_EQ(game.GetInt("USER_POWER_"), 5);
    EXPECT_FALSE(other.HasKey("USER_POWER_"));
    game.Commit();
    EXPECT_FALSE(game.hasPendingWrites());
    EXPECT_FALSE(other.HasKey("USER_POWER_"));  // the other keeps its frame's view until its own commit
    // The other store has written nothing, yet it has to commit too: that ends its old view, and
    // the next read finds the 5.
    other.Commit();
    EXPECT_EQ(other.GetInt("USER_POWER_"), 5);
    // Both write in turn, each frame waiting for the other's commit.
    other.SetInt("USER_POWER_", 4);
    // SQLite lets one connection write at a time, and both stores run on this thread. This commit
    // has to come before the game's next write, since nothing could release the lock while the
    // game waited for it.
    other.Commit();
    game.SetInt("CURRENT_GOLD", 1);
    EXPECT_EQ(game.GetInt("USER_POWER_"), 4);
    game.Commit();
    EXPECT_FALSE(game.hasPendingWrites());
}

TEST(StoreSqlite, FileLayoutIsTheDocumentedOne) {
    TempDir dir;
    const fs::path file = dir.path() / "progress.db";
    {
        SqliteStore store(dir.path());
        store.SetInt("CURRENT_COINS", 5000);
        store.SetString("SAVED_TIME", "-8584");
    }
    EXPECT_THAT(Rows(file, "PRAGMA user_version"), ::testing::ElementsAre("1"));
    EXPECT_THAT(Rows(file, "PRAGMA journal_mode"), ::testing::ElementsAre("wal"));
    // SAVED_TIME is text that looks like a number. A column with numeric affinity would turn it
    // into an integer, so the storage class is compared along with the value.
    EXPECT_THAT(Rows(file, "SELECT key, typeof(value), value FROM prefs ORDER BY key"),
                ::testing::ElementsAre("CURRENT_COINS|integer|5000", "SAVED_TIME|text|-8584"));
    // Rows written by another program under the same layout are read back.
    Sql(file, "INSERT INTO prefs(key, value) VALUES ('CURRENT_GOLD', 40), ('APPLICATION_VERSION_', '1.2')");
    SqliteStore store(dir.path());
    EXPECT_EQ(store.GetInt("CURRENT_GOLD"), 40);
    EXPECT_EQ(store.GetString("APPLICATION_VERSION_"), "1.2");
}

// The make function runs in a fresh directory, so it has to create whatever stands at the path
// itself.
struct DamageCase {
    const char* name;
    void (*make)(const fs::path& file);
    const char* reason;  // part of the log line
};

void Garbage(const fs::path& file) {
    std::ofstream(file, std::ios::binary) << std::string(3000, '\x5a') << "not a database";
    // SQLite looks for a database's write-ahead log under this name. It has to move away with the
    // damaged file, or it would lie beside the new progress.db.
    std::ofstream(file.string() + "-wal", std::ios::binary) << "leftover journal";
}
// A sound SQLite file whose user_version is still the default 0. The table in it is what tells it
// from a new, empty database.
void OtherDatabase(const fs::path& file) { Sql(file, "CREATE TABLE scores(player, points)"); }
// The format number is the current one, so only the column names give this file away.
void WrongShape(const fs::path& file) { Sql(file, "CREATE TABLE prefs(name, val); PRAGMA user_version = 1"); }
// Here the columns have the right names and only the number is wrong. A negative format counts as
// damage, while one above the known format stops the start, as sqlite_refusal_test.cpp checks.
void UnknownFormat(const fs::path& file) {
    Sql(file, "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, value NOT NULL); PRAGMA user_version = -3");
}
void BrokenPages(const fs::path& file) {
    {
        // The inner scope closes the store before the overwrite, so the rows are committed and no
        // connection is open on the file when its bytes change.
        SqliteStore store(file.parent_path(), [](std::string_view) {});
        // The values alone take 3000 * 40 = 120000 bytes, so the table reaches well past the 12288
        // bytes that the damage below extends to.
        for (int i = 0; i < 3000; ++i) store.SetString("KEY_" + std::to_string(i), std::string(40, 'v'));
    }
    // Opening with in and out together keeps the contents; out alone would empty the file and lose
    // the header too.
    std::fstream f(file, std::ios::binary | std::ios::in | std::ios::out);
    f.seekp(4096);  // page 2 onwards: the table's pages, with the header page intact
    f << std::string(8192, '\x7f');
}
void ADirectory(const fs::path& file) { fs::create_directory(file); }

const DamageCase DamageCases[] = {
    {"garbage", Garbage, "not a database"},
    {"other database", OtherDatabase, "something else"},
    {"wrong shape", WrongShape, "another shape"},
    {"unknown format", UnknownFormat, "unknown format -3"},
    {"broken pages", BrokenPages, "integrity check"},
    {"directory", ADirectory, "not a regular file"},
};

TEST(StoreSqlite, DamagedFileIsMovedAsideAndTheStoreStartsEmpty) {
    for (const auto& c : DamageCases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const fs::path file = dir.path() / "progress.db";
        c.make(file);
        const bool wasDirectory = fs::is_directory(file);
        // Read before the store touches the file. A directory has no bytes to compare, so for that
        // case only its kind is checked later.
        const std::string before = wasDirectory ? "" : ReadFile(file);

        Logged log;
        {
            SqliteStore store(dir.path(), log.sink());
            // KEY_1 was written only in the broken pages case, where it shows that no rows are
            // carried over from the damaged file.
            EXPECT_FALSE(store.HasKey("KEY_1"));
            EXPECT_EQ(store.GetInt("CURRENT_COINS"), std::nullopt);
            store.SetInt("CURRENT_COINS", 10);

            const fs::path moved = store.movedAsideTo();
            // regex_match has to cover the whole name: the old file name, then eight digits, a
            // hyphen and six digits, with nothing after them.
            EXPECT_TRUE(std::regex_match(moved.filename().string(),
                                         std::regex(R"(progress\.db\.damaged-\d{8}-\d{6})")))
                << moved;
            if (wasDirectory) {
                EXPECT_TRUE(fs::is_directory(moved));
            } else {
                EXPECT_EQ(ReadFile(moved), before);  // kept byte for byte
            }
            // Only this case leaves a journal. It takes the moved file's new name plus -wal, so
            // the two still belong together.
            if (c.make == Garbage) {
                EXPECT_EQ(ReadFile(moved.string() + "-wal"), "leftover journal");
            }

            ASSERT_EQ(log.lines.size(), 1u);
            EXPECT_EQ(log.lines[0].find('\n'), std::string::npos) << log.lines[0];
            EXPECT_THAT(log.lines[0], HasSubstr(file.string()));
            EXPECT_THAT(log.lines[0], HasSubstr("damaged"));
            EXPECT_THAT(log.lines[0], HasSubstr(c.reason));
            EXPECT_THAT(log.lines[0], HasSubstr(moved.string()));
        }
        // The first store is closed by now. Both opens share one log, so a count that is still 1
        // shows the replacement file was accepted without complaint.
        SqliteStore reopened(dir.path(), log.sink());
        EXPECT_EQ(reopened.GetInt("CURRENT_COINS"), 10);
        EXPECT_EQ(log.lines.size(), 1u);
    }
}

TEST(StoreSqlite, TwoDamagedFilesInARowAreBothKept) {
    TempDir dir;
    const fs::path file = dir.path() / "progress.db";
    std::vector<fs::path> moved;
    for (int i = 0; i < 2; ++i) {
        // On the second pass this overwrites the healthy file that the first pass's store left
        // behind.
        std::ofstream(file, std::ios::binary | std::ios::trunc) << "garbage " << i << std::string(200, '#');
        SqliteStore store(dir.path(), [](std::string_view) {});
        moved.push_back(store.movedAsideTo());
    }
    // The two moves follow each other closely, so a name made from the time alone could repeat and
    // the second file would replace the first.
    EXPECT_NE(moved[0], moved[1]);
    EXPECT_THAT(ReadFile(moved[0]), ::testing::StartsWith("garbage 0"));
    EXPECT_THAT(ReadFile(moved[1]), ::testing::StartsWith("garbage 1"));
}

TEST(StoreSqlite, ADirectoryThatCannotBeCreatedIsAClearError) {
    TempDir dir;
    std::ofstream(dir.path() / "plain-file") << "x";
    // A path below a regular file cannot be created; the system reports that as "Not a directory",
    // which the message has to pass on.
    const fs::path wanted = dir.path() / "plain-file" / "quiver";
    try {
        SqliteStore store(wanted);
        FAIL() << "opened a store under a plain file";
    } catch (const StoreError& e) {
        EXPECT_THAT(e.what(), HasSubstr(wanted.string()));
        EXPECT_THAT(e.what(), HasSubstr("Not a directory"));
    }
}

TEST(StoreDataDirectory, FollowsXdgDataHomeElseHome) {
    struct Case {
        const char *xdg, *home, *expected;
    };
    // Null stands for an unset variable. Both values are passed in, so the environment stays
    // untouched; with neither of them the result is an empty path.
    const Case cases[] = {
        {"/data", "/home/ann", "/data/quiver"},
        {nullptr, "/home/ann", "/home/ann/.local/share/quiver"},
        {"", "/home/ann", "/home/ann/.local/share/quiver"},
        {"relative/dir", "/home/ann", "/home/ann/.local/share/quiver"},  // relative values are ignored
        {nullptr, nullptr, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(engine::DataDirectoryFor(c.xdg, c.home), fs::path(c.expected)) << (c.xdg ? c.xdg : "(unset)");
}

TEST(StoreDataDirectory, DefaultDirectoryIsCreated) {
    TempDir dir;
    const char* old = std::getenv("XDG_DATA_HOME");
    // Copied, because the setenv below may invalidate the pointer that getenv returned.
    const std::string saved = old ? old : "";
    // The share folder does not exist yet, so two levels have to be created.
    setenv("XDG_DATA_HOME", (dir.path() / "share").c_str(), 1);
    const fs::path made = engine::DefaultDataDirectory();
    // Restored before the checks. A variable that was unset is removed again, not left behind as
    // an empty one.
    if (old) setenv("XDG_DATA_HOME", saved.c_str(), 1);
    else unsetenv("XDG_DATA_HOME");
    EXPECT_EQ(made, dir.path() / "share" / "quiver");
    EXPECT_TRUE(fs::is_directory(made));
}

}  // namespace
}  // namespace quiver::testing
