#pragma once
// The SQLite backend: progress.db in the data directory (layout in runtime/store/README.md).
//
// Writes are readable at once. The first access after a commit opens the frame's transaction (reads
// share it, which makes them cheap; the first write makes it a writing one) and Commit() ends it, so
// all the writes of one frame reach the disk as one transaction. The file runs in WAL mode with
// synchronous=NORMAL: a committed frame survives the process being killed. Another process sees the
// frame's writes after its commit, and this one sees another's after its own next commit.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/engine/store.h"

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

class SqliteStore final : public KeyValueStore {
public:
    static constexpr const char* FileName = "progress.db";
    static constexpr int FormatVersion = 1;  // PRAGMA user_version of the files this code writes

    // Receives the store's log lines (one line each, no newline). Unset: they go to stderr.
    using LogSink = std::function<void(std::string_view line)>;

    // Opens progress.db in `directory`, creating both if needed. A file that is not a usable store
    // (not a database, failing the integrity check, unreadable, a table of another shape or an
    // unknown format) is logged and moved aside under a timestamped name; the store then starts
    // empty. Throws StoreError when the directory cannot be created or written, when a damaged file
    // cannot be moved aside, or when the file is busy or the disk fails.
    explicit SqliteStore(const std::filesystem::path& directory, LogSink log = {});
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
    // True between the first write after a commit and the next commit.
    bool hasPendingWrites() const;

private:
    struct Damage {
        std::string reason;
    };
    // Each gives nothing when all is well and throws StoreError on errors that are not damage.
    std::optional<Damage> OpenFile();
    std::optional<Damage> CheckFile(bool& fresh);
    std::optional<Damage> OpenForWriting(bool fresh);
    void Prepare();
    void CloseFile();
    void MoveAside(const std::string& reason);

    sqlite3_stmt* PrepareOne(const char* sql);
    bool Find(std::string_view key);  // steps the select to the key's row; the caller resets it
    void BeginReading();
    bool BeginWriting(std::string_view key);
    bool EndTransaction();  // false when the commit failed
    void Report(std::string_view what, std::string_view key);
    void Log(const std::string& line);

    std::filesystem::path path_;
    std::filesystem::path movedAsideTo_;
    LogSink log_;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* select_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    sqlite3_stmt* delete_ = nullptr;
    sqlite3_stmt* deleteAll_ = nullptr;
    sqlite3_stmt* beginRead_ = nullptr;
    sqlite3_stmt* beginWrite_ = nullptr;
    sqlite3_stmt* commit_ = nullptr;
    bool writing_ = false;  // the open transaction has taken the write lock
    int errorsLogged_ = 0;
};

}  // namespace engine
