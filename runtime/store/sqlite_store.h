#pragma once
// The SQLite backend: progress.db in the data directory (layout in runtime/store/README.md).
//
// Writes are readable at once: they are kept in memory until Commit() puts all the writes of a frame
// into the file as one transaction. A commit that fails (a full disk, a busy file) leaves them in
// memory, where reads still find them, and the next commit tries again; SQLite rolling its
// transaction back on such errors cannot make the game read older values. Reads outside the kept
// writes share one reading transaction per frame, which makes them cheap. The file runs in WAL mode
// with synchronous=NORMAL: a committed frame survives the process being killed. Another process sees
// the frame's writes after its commit, and this one sees another's after its own next commit.
//
// The file's format is its user_version. An older format is brought up to date in place, in one
// transaction, after a copy of the file is kept beside it; a newer one is refused and left alone.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <variant>

#include "platform/engine/store.h"

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

class SqliteStore final : public KeyValueStore {
public:
    static constexpr const char* FileName = "progress.db";
    static constexpr int FormatVersion = 1;  // PRAGMA user_version of the files this code writes

    // A format of the file: its number and the SQL steps that bring each older format up to it
    // (upgrades[0] turns format 1 into 2, upgrades[1] 2 into 3 ...). Every format keeps the prefs
    // table of the layout; a step changes what the rows hold.
    struct Format {
        int version = FormatVersion;
        std::span<const char* const> upgrades;
    };
    static Format GameFormat();  // the format this game writes

    // Receives the store's log lines (one line each, no newline). Unset: they go to stderr.
    using LogSink = std::function<void(std::string_view line)>;

    // Opens progress.db in `directory`, creating both if needed. A file that is not a usable store
    // (not a database, failing the integrity check, a table of another shape or no format mark) is
    // logged and moved aside under a timestamped name; the store then starts empty. A file of an
    // older format is upgraded after a copy of it is kept as progress.db.format-N (N its format).
    // Throws StoreError, leaving the file as it was, when the directory cannot be created or
    // written, when the file cannot be read or written (permissions, another owner, a failing disk),
    // when it is busy, when it comes from a newer version of the game, when its upgrade fails, or
    // when a damaged file cannot be moved aside.
    explicit SqliteStore(const std::filesystem::path& directory, LogSink log = {}, Format format = GameFormat());
    ~SqliteStore() override;  // commits what is pending, then closes
    SqliteStore(const SqliteStore&) = delete;
    SqliteStore& operator=(const SqliteStore&) = delete;

    std::optional<int32_t> GetInt(std::string_view key) override;
    std::optional<std::string> GetString(std::string_view key) override;
    void SetInt(std::string_view key, int32_t value) override;
    void SetString(std::string_view key, std::string_view value) override;
    bool HasKey(std::string_view key) override;
    void DeleteKey(std::string_view key) override;
    void DeleteAll() override;
    void Commit() override;

    const std::filesystem::path& path() const { return path_; }
    // Where a damaged file was moved at open; empty when the file was fine or new.
    const std::filesystem::path& movedAsideTo() const { return movedAsideTo_; }
    // The copy kept before an older file was upgraded at open; empty when nothing was upgraded.
    const std::filesystem::path& backupPath() const { return backupPath_; }
    // True between the first write after a successful commit and the next successful commit.
    bool hasPendingWrites() const { return clearAll_ || !pending_.empty(); }

private:
    struct Damage {
        std::string reason;
    };
    // Each gives nothing when all is well and throws StoreError on errors that are not damage.
    std::optional<Damage> OpenFile();
    std::optional<Damage> CheckFile(bool& fresh, int& fileFormat);
    void OpenForWriting(bool fresh);
    void Upgrade(int fileFormat);
    void KeepCopy(int fileFormat);
    [[noreturn]] void Refuse(const std::string& doing, const std::string& reason);
    void Prepare();
    void CloseFile();
    void MoveAside(const std::string& reason);

    // A kept write: a value, or the key deleted.
    struct Deleted {};
    using Kept = std::variant<Deleted, int32_t, std::string>;
    struct KeyHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const noexcept { return std::hash<std::string_view>{}(s); }
    };
    const Kept* FindKept(std::string_view key) const;  // null: the file has the answer
    void Keep(std::string_view key, Kept value);
    bool WriteKept();  // the kept writes into the file as one transaction; false when that failed

    sqlite3_stmt* PrepareOne(const char* sql);
    bool Find(std::string_view key);  // steps the select to the key's row; the caller resets it
    void BeginReading();
    void EndReading();
    void Report(std::string_view what, std::string_view key);
    void Log(const std::string& line);

    std::filesystem::path path_;
    std::filesystem::path movedAsideTo_;
    std::filesystem::path backupPath_;
    LogSink log_;
    Format format_;
    std::unordered_map<std::string, Kept, KeyHash, std::equal_to<>> pending_;
    bool clearAll_ = false;      // DeleteAll() since the last commit: the file's rows no longer count
    bool commitFailing_ = false;  // the last commit failed (logged once until one succeeds)
    sqlite3* db_ = nullptr;
    sqlite3_stmt* select_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    sqlite3_stmt* delete_ = nullptr;
    sqlite3_stmt* deleteAll_ = nullptr;
    sqlite3_stmt* beginRead_ = nullptr;
    sqlite3_stmt* beginWrite_ = nullptr;
    sqlite3_stmt* commit_ = nullptr;
    int errorsLogged_ = 0;
};

}  // namespace engine
